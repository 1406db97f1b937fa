#!/usr/bin/env bash
# scripts/tidy.sh [FOLDER...]   runs clang-tidy (the checks in .clang-tidy) over the sources of src/ or of
# the given folders below it, using the test preset's compile database (configured afresh each time, so that
# files added since the last configure are in it; nothing is built). FOLIAN_JOBS sets the parallel jobs. Prints each finding once and exits 1 when there is one, or
# when a unit does not compile under clang.
source "$(dirname "$0")/common.sh"
cd "$FOLIAN_ROOT"
cmake --preset test >/dev/null
folders=("${@:-src}")
exec python3 scripts/tidy.py "$FOLIAN_JOBS" "${folders[@]}"
