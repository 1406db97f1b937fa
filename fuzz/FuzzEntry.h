#pragma once

// The entries of the fuzz targets. Each fuzz_<name>.cpp registers one, at namespace scope:
//
//     const folian::fuzz::Entry entry("zip", Run, Seeds);
//
// `Seeds` makes a few valid inputs with the system's own writers; MakeCorpus.cpp keeps them as the seed
// corpus in corpus/<name>/. An entry feeds the bytes to a reader, uses a little of what loads, and answers. The
// reader's own errors (the fw::Exception family) are what hostile bytes should cause, so the entry catches them;
// anything else (a crash, a leak, a sanitizer report, another exception) is a finding. The fuzz target runs the one
// entry it is built with, and the replay test runs every entry over its kept inputs.

#include "framework/core/fwException.h"
#include "framework/core/fwString.h"

#include <string_view>
#include <utility>
#include <vector>

namespace folian::fuzz {

using EntryProc = void (*)(fw::ByteView data);
using SeedsProc = std::vector<fw::RawByteString> (*)();

class Entry {
public:
    Entry(std::string_view name, EntryProc run, SeedsProc seeds) : Name(name), Run(run), Seeds(seeds)
    {
        All().push_back(this);
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    const std::string_view Name; ///< The target is fuzz_<Name>; its inputs are kept under <Name>/.
    const EntryProc Run;
    const SeedsProc Seeds;

    /// The entries of the program, in the order in which they were registered.
    static std::vector<const Entry*>& All()
    {
        static std::vector<const Entry*> entries;
        return entries;
    }
};

/// Runs `read`, taking the reader's own errors as the answer to bad bytes.
template <class F> void Tolerate(F&& read)
{
    try {
        std::forward<F>(read)();
    } catch (const fw::Exception&) {
    }
}

} // namespace folian::fuzz
