// Writes the seeds of every entry into <folder>/<name>/seed-<n>, replacing what seeds were there:
//     make-fuzz-corpus fuzz/corpus

#include "FuzzEntry.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// Returns 2 on a wrong argument count and 1 at the first seed seen to fail, with earlier entries
// already rewritten.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    for (const folian::fuzz::Entry* entry : folian::fuzz::Entry::All()) {
        std::filesystem::path folder = std::filesystem::path(argv[1]) / entry->Name;
        std::filesystem::create_directories(folder);
        // Old seeds go first, so that an entry with fewer seeds than before keeps no stale ones;
        // files with other names stay.
        for (const auto& file : std::filesystem::directory_iterator(folder))
            if (file.path().filename().string().starts_with("seed-"))
                std::filesystem::remove(file.path());
        int n = 0;
        for (const fw::RawByteString& seed : entry->Seeds()) {
            // Numbering starts at 1, so n ends as the count printed below.
            std::ofstream out(folder / ("seed-" + std::to_string(++n)), std::ios::binary);
            out.write(seed.data(), static_cast<std::streamsize>(seed.size()));
            // A failed open is caught here too: it sets failbit, which the write does not clear.
            if (!out) {
                std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
                return 1;
            }
        }
        std::printf("%-10s %d seeds\n", std::string(entry->Name).c_str(), n);
    }
    return 0;
}
