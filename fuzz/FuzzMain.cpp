// What libFuzzer calls: the one entry that this target is built with.

#include "FuzzEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const folian::fuzz::Entry* entry = [] {
        auto& all = folian::fuzz::Entry::All();
        if (all.size() != 1) {
            std::fprintf(stderr, "A fuzz target needs exactly one entry; it has %zu\n", all.size());
            std::abort();
        }
        return all.front();
    }();
    entry->Run(fw::ByteView(reinterpret_cast<const char*>(data), size));
    return 0;
}
