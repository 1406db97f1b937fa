#!/usr/bin/env bash
# scripts/tidy.sh [FOLDER...]   runs clang-tidy (the checks in .clang-tidy) over the sources of src/ or of
# the given folders below it, using the test preset's compile database (configuring it is enough; nothing
# is built). FOLIAN_JOBS sets the parallel jobs. Prints each finding once and exits 1 when there is one, or
# when a unit does not compile under clang.
source "$(dirname "$0")/common.sh"
cd "$FOLIAN_ROOT"
[ -f build/test/compile_commands.json ] || cmake --preset test >/dev/null
tidy=$(command -v clang-tidy-19 || command -v clang-tidy)
folders=("${@:-src}")
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
# Every finding is an error, so that a run with one fails, as does a unit that does not compile.
find "${folders[@]}" -name '*.cpp' -print0 | sort -z |
    xargs -0 -r -n 4 -P "${FOLIAN_JOBS:-3}" "$tidy" -p build/test --quiet --warnings-as-errors='*' \
        --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-invalid-pch >"$output" 2>/dev/null || status=$?
grep -E "^$FOLIAN_ROOT/src/.*: (warning|error):" "$output" | sort -u || true
count=$(grep -cE "^$FOLIAN_ROOT/src/.*: (warning|error):" "$output" || true)
if [ "$status" -ne 0 ] && [ "$count" -eq 0 ]; then
    # A failure outside src/: show what clang-tidy said.
    cat "$output"
fi
echo "clang-tidy: $(grep -E "^$FOLIAN_ROOT/src/.*: (warning|error):" "$output" | sort -u | wc -l) findings"
[ "$status" -eq 0 ]
