#!/usr/bin/env bash
# Writes the C++ samples of the guide as the reader pastes them: the samples of each section ("## ..."), in
# order, become one source file that begins with them, so that they see only the headers they include.
# A section that builds on the samples of the one before it (its text says so) continues that section's
# file: "Building a document in code" takes its styles from "Styles". The section's tests,
# GuideSECTIONTest.h beside this script, follow them in the same file. A file is written only when its
# text changes, and the files of sections that are gone are removed.
#
#   guide-samples.sh GUIDE OUTDIR
set -eu
guide=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Section titles become names: "Building a document in code" is BuildingADocumentInCode.
awk -v out="$work" -v continues="BuildingADocumentInCode" '
    function name(title,    words, n, i, s) {
        n = split(title, words, /[^A-Za-z0-9]+/)
        s = ""
        for (i = 1; i <= n; i++)
            s = s toupper(substr(words[i], 1, 1)) substr(words[i], 2)
        return s
    }
    BEGIN { n = split(continues, list, " "); for (i = 1; i <= n; i++) joins[list[i]] = 1 }
    /^## / {
        title = name(substr($0, 4))
        if (!(title in joins)) section = title
        next
    }
    /^```cpp$/ {
        if (section == "") section = "Guide"
        file = out "/Guide" section ".cpp"
        if (!(file in seen)) {
            seen[file] = 1
            print "// Made from docs/guide.md by tests/examples/guide-samples.sh: edit the guide, not this file." > file
        }
        print "#line " NR + 1 " \"docs/guide.md\"" > file
        on = 1
        next
    }
    /^```$/ { on = 0; next }
    on { print > file }
' "$guide"

for file in "$work"/*.cpp; do
    [ -f "$file" ] || continue
    base=$(basename "$file" .cpp)
    if [ -f "$here/${base}Test.h" ]; then
        printf '\n#include "examples/%sTest.h"\n' "$base" >>"$file"
    fi
    cmp -s "$file" "$out/$base.cpp" || cp "$file" "$out/$base.cpp"
done
for file in "$out"/*.cpp; do
    [ -f "$file" ] || continue
    [ -f "$work/$(basename "$file")" ] || rm -f "$file"
done
