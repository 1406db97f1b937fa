#!/usr/bin/env bash
# The code that the README and the guide show is the code that is built: the README's program is
# examples/embed/main.cpp, and every C++ sample of docs/guide.md begins with the headers it includes (the
# test program of tests/examples compiles and runs them as they stand, through guide-samples.sh).
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Writes the C++ blocks of a Markdown file to $work/<stem>.N, one file per block.
blocks() {
    awk -v out="$work/$2" '/^```cpp$/ {n++; on=1; next} /^```$/ {on=0; next} on {print > (out "." n)}' "$1"
}

blocks "$root/README.md" readme
if [ ! -f "$work/readme.1" ]; then
    echo "FAILED: README.md shows no C++ program"
    failed=1
elif ! diff -u "$root/examples/embed/main.cpp" "$work/readme.1"; then
    echo "FAILED: the README's program differs from examples/embed/main.cpp"
    failed=1
fi

blocks "$root/docs/guide.md" guide
count=0
for block in "$work"/guide.*; do
    [ -f "$block" ] || continue
    count=$((count + 1))
    # The tests compile the samples with the tests' own folder on the include path too: a sample may include
    # only what is installed, the headers below src/.
    for header in $(sed -n 's/^#include "\(.*\)"$/\1/p' "$block"); do
        if [ ! -f "$root/src/$header" ]; then
            echo "FAILED: a sample of docs/guide.md includes \"$header\", which is not an installed header"
            failed=1
        fi
    done
    if [ "$(head -c 9 "$block")" != "#include " ]; then
        echo "FAILED: this sample of docs/guide.md does not begin with its includes:"
        cat "$block"
        failed=1
    fi
done
[ "$count" -gt 0 ] || { echo "FAILED: docs/guide.md shows no C++ sample"; failed=1; }
# Only C++ fenced exactly as ```cpp, at the line's start, is compiled: C++ fenced in another way would be
# shown to the reader untried.
if grep -n -i -E '^[[:space:]]*(```|~~~)[[:space:]]*(cpp|c\+\+|cxx|cc|hpp)' "$root/docs/guide.md" | grep -v -E '^[0-9]+:```cpp$'; then
    echo "FAILED: these blocks of C++ in docs/guide.md are not fenced as \`\`\`cpp, and so are not compiled"
    failed=1
fi
exit $failed
