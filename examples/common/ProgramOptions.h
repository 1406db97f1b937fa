#pragma once

// The two options every example program answers alike: --help (or -h) prints the usage to standard
// output, --version prints the program's name and the version of the Folian library it runs with. Both
// end the program with status 0.

#include "foundation/fmxQXVersion.h"

#include <cstdio>
#include <string_view>

namespace examples {

/// True when the only argument asks for the usage or the version, which are then printed.
inline bool AnswerHelpOrVersion(int argc, char** argv, const char* program, const char* usage)
{
    if (argc != 2)
        return false;
    const std::string_view option = argv[1];
    if (option == "--help" || option == "-h") {
        std::fputs(usage, stdout);
        return true;
    }
    if (option == "--version") {
        std::printf("%s %s\n", program, folian::Version());
        return true;
    }
    return false;
}

} // namespace examples
