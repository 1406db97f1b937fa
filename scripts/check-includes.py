#!/usr/bin/env python3
"""Fails when a header under src/ includes a header of a higher layer or of a peer.

Layers are the folders of src/, lowest first. A header may include its own layer and any layer below it.
The hosts are peers of one another above the framework: the rest of the library sees a host only through
fw::Host, so only start-up may include one.

With --cpp it also lists the .cpp files that include upward, as a report: they do not fail the check, but each is
worth a second look (a member of a higher matter is defined in the folder of that matter).
"""
import pathlib
import re
import sys

LAYERS = [
    "framework/core",
    "framework/streaming",
    "framework/data",
    "framework/drawing",
    "framework/controls",
    "framework/design",
    "foundation",
    "graphics",
    "style",
    "items",
    "document",
    "formatting",
    "platform",
    "viewer",
    "editor",
    "tables",
    "formats/text",
    "formats/rtf",
    "formats/html",
    "formats/docx",
    "formats/markdown",
    "printing",
    "spelling",
    "chat",
    "runtime",
    "report/data",
    "report/visuals",
    "report/generator",
    "design/folian",
    "design/tabulon",
]
HOSTS = ["hosts/headless", "hosts/gtk"]
SEES_HOSTS = {"runtime"}
TWO_LEVELS = {"framework", "hosts", "formats", "report", "design"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path, src):
    parts = path.relative_to(src).parts
    if len(parts) < 2:
        return None
    if parts[0] in TWO_LEVELS and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def allowed(source, target):
    if source == target:
        return True
    if target in HOSTS:
        return source in SEES_HOSTS
    if source in HOSTS:
        return target.startswith("framework/")
    return LAYERS.index(target) < LAYERS.index(source)


def resolve(name, header, src):
    for base in (src, header.parent):
        candidate = (base / name).resolve()
        if candidate.is_file() and src in candidate.parents:
            return candidate
    return None


def check(files, root, src):
    """The includes of `files` that point up or sideways, or that name a folder outside the layers."""
    known = set(LAYERS) | set(HOSTS)
    faults = []
    for path in files:
        source = layer_of(path, src)
        if source not in known:
            faults.append(f"{path.relative_to(root)}: folder {source} is not in the list of layers")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target_path = resolve(match.group(1), path, src)
            if target_path is None:
                continue
            target = layer_of(target_path, src)
            if target not in known:
                faults.append(f"{path.relative_to(root)}:{number}: {match.group(1)} is in no known layer")
            elif not allowed(source, target):
                faults.append(f"{path.relative_to(root)}:{number}: {source} includes {match.group(1)} of {target}")
    return faults


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    src = root / "src"
    if "--cpp" in sys.argv[1:]:
        notes = check(sorted(src.rglob("*.cpp")), root, src)
        for note in notes:
            print(note)
        print(f"{len(notes)} include(s) of .cpp files point up or sideways")
    faults = check(sorted(src.rglob("*.h")), root, src)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} include(s) point up or sideways", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
