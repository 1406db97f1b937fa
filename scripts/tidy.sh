#!/usr/bin/env bash
# scripts/tidy.sh [FOLDER...]   runs clang-tidy (the checks in .clang-tidy) over the sources of src/ or of
# the given folders below it, using the test preset's compile database. FOLIAN_JOBS sets the parallel jobs.
source "$(dirname "$0")/common.sh"
cd "$FOLIAN_ROOT"
[ -f build/test/compile_commands.json ] || cmake --preset test >/dev/null
tidy=$(command -v clang-tidy-19 || command -v clang-tidy)
folders=("${@:-src}")
find "${folders[@]}" -name '*.cpp' -print0 |
    xargs -0 -r -n 4 -P "${FOLIAN_JOBS:-3}" "$tidy" -p build/test --quiet \
        --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-invalid-pch 2>/dev/null |
    grep -E "^$FOLIAN_ROOT/src/.*: (warning|error):" | sort -u
