#!/usr/bin/env python3
"""Writes the line-breaking tables of the foundation.

    python3 gen_line_break.py classes [UCD] > ../../src/foundation/fmxQXLineBreakClasses.inc
    python3 gen_line_break.py pairs > ../../src/foundation/fmxQXLineBreakPairs.inc

classes: the class of every UTF-16 unit, from the Unicode Character Database in the folder UCD (by default
/usr/share/unicode, Debian's unicode-data; LineBreak.txt, DerivedAge.txt and UnicodeData.txt). The map is
that of the characters assigned up to Unicode 3.2, the data it was taken from: a character assigned later
is AL, so that a line of old text breaks where it always did. Their classes of the line-breaking algorithm
become the 24 classes of the formatter as CLASS_OF says, a Thai, Lao, Khmer or Myanmar mark (class SA,
category Mn or Mc) is CM, and the formatter's own choices follow: the ASCII brackets are OB, the
separators , . : ; with ! and the Armenian full stop are SP, and $ is glue. Where later versions of the
data changed the class of an old character, KEPT holds the class of the map. The run is checked against
version 15.0.0 of the data (that of ICU 72, which the library uses); another version may move KEPT.

pairs: the pair table, from the rows of PAIRS.
"""
import os
import sys

DATA_VERSION = "15.0.0"
ASSIGNED_BY = (3, 2)

CLASSES = ("OB OP CL QU GL NS EX SY IS PR PO NU AL SP ID IN HY BA BB B2 ZW CM LSG HSG").split()

# The algorithm's classes that have a class of the same meaning here; every other one (BK, CR, LF, NL, SP,
# SA, AI, XX, CB, ...) is AL.
CLASS_OF = {
    "OP": "OP", "CL": "CL", "CP": "CL", "QU": "QU", "GL": "GL", "WJ": "GL", "NS": "NS", "CJ": "NS",
    "EX": "EX", "SY": "SY", "IS": "IS", "PR": "PR", "PO": "PO", "NU": "NU", "ID": "ID", "H2": "ID",
    "H3": "ID", "JL": "ID", "JV": "CM", "JT": "CM", "IN": "IN", "HY": "HY", "BA": "BA", "BB": "BB",
    "B2": "B2", "ZW": "ZW", "CM": "CM", "ZWJ": "CM",
}

OWN = {0x0028: "OB", 0x005B: "OB", 0x007B: "OB", 0x0021: "SP", 0x002C: "SP", 0x002E: "SP", 0x003A: "SP",
       0x003B: "SP", 0x0589: "SP", 0x0024: "GL"}

KEPT = {
    "AL": "00A1 00BF 02DF 037E 05BE 060C 061B 061F 066A..066C 06D4 0964..0965 09F9 0F01..0F04 0F06..0F0A "
          "0F0D..0F12 0F14 0F34 0F85 0FBE..0FBF 104A..104B 16EB..16ED 1735..1736 1802..1805 1808..1809 "
          "1885..1886 1FFD 203D 2047..2049 2057 22EF 2308..230B 231A..231B 2600..2603 261A..261C 261E..261F "
          "2639..263B 2668 2701..2704 2708..2709 2764 FF66 FF71..FF9D FFA0..FFBE FFC2..FFC7 FFCA..FFCF "
          "FFD2..FFD7 FFDA..FFDC",
    "CL": "23B5 FD3F",
    "CM": "000B 0085 034F 0360..0362 06DD..06DE 070F 0F7F 180E",
    "ID": "3000 3035 30FC 30FE A015",
    "NS": "0E5A..0E5B 17D4 17D7..17DA 2044",
    "NU": "1369..1371",
    "OP": "23B4 FD3E",
    "PO": "2126",
    "PR": "09F2..09F3",
    "QU": "23B6",
}

# Left class by right class, in the order of CLASSES: _ a break is allowed, % only with spaces between,
# ^ never, # never (a surrogate).
PAIRS = {
    "OB":  "^^^^^^^^^^^^^^^^^^^^^%##",
    "OP":  "^^^^^^^^^^^^^^^^^^^^^%##",
    "CL":  "__^%%^^^^_%__^__%%__^%##",
    "QU":  "^^^%%%^^^%%%%%%%%%%%^%##",
    "GL":  "%%^%%%^^^%%%%%%%%%%%^%##",
    "NS":  "__^%%%^^^_______%%__^%##",
    "EX":  "__^%%%^^^_______%%__^%##",
    "SY":  "__^%%%^^^__%%___%%__^%##",
    "IS":  "__^%%%^^^__%____%%__^%##",
    "PR":  "%%^%%%^^^__%%%%_%%__^%##",
    "PO":  "__^%%%^^^____%__%%__^%##",
    "NU":  "%_^%%%^^^%%%%%_%%%__^%##",
    "AL":  "%_^%%%^^^%_%%%_%%%__^%##",
    "SP":  "__^%%%^^^__%%^_%%%__^%##",
    "ID":  "__^%%%^^^_%____%%%__^%##",
    "IN":  "__^%%%^^^______%%%__^%##",
    "HY":  "__^%%%^^^_______%%__^%##",
    "BA":  "__^%%%^^^_______%%__^%##",
    "BB":  "%%^%%%^^^%%%%%%%%%%%^%##",
    "B2":  "__^%%%^^^_______%%_^^%##",
    "ZW":  "____________________^%##",
    "CM":  "__^%%%^^^__%%%_%%%__^%##",
    "LSG": "########################",
    "HSG": "######################^#",
}
PAIR_VALUES = {"_": 0, "%": 1, "^": 2, "#": 4}


def ranges(text):
    for item in text.split():
        first, _, last = item.partition("..")
        yield int(first, 16), int(last or first, 16)


def records(path):
    """The (first, last, value) of each line of a data file of the database."""
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.split("#")[0].strip()
            if not line:
                continue
            fields = [field.strip() for field in line.split(";")]
            first, _, last = fields[0].partition("..")
            yield int(first, 16), int(last or first, 16), fields[1]


def check_version(path):
    with open(path, encoding="utf-8") as lines:
        head = lines.readline()
    if DATA_VERSION not in head:
        sys.stderr.write("gen_line_break.py: %s is not of version %s; the map may differ\n" % (path, DATA_VERSION))


def unit_classes(ucd):
    line_break = os.path.join(ucd, "LineBreak.txt")
    check_version(line_break)
    assigned = set()
    for first, last, age in records(os.path.join(ucd, "DerivedAge.txt")):
        if tuple(int(part) for part in age.split(".")) <= ASSIGNED_BY:
            assigned.update(range(first, min(last, 0xFFFF) + 1))
    marks = set()
    with open(os.path.join(ucd, "UnicodeData.txt"), encoding="utf-8") as lines:
        for line in lines:
            fields = line.split(";")
            if fields[2] in ("Mn", "Mc"):
                marks.add(int(fields[0], 16))
    classes = ["AL"] * 0x10000
    for first, last, value in records(line_break):
        for unit in range(first, min(last, 0xFFFF) + 1):
            if unit in assigned:
                if value == "SA" and unit in marks:
                    value = "CM"
                classes[unit] = CLASS_OF.get(value, "AL")
    for unit, value in OWN.items():
        classes[unit] = value
    for value, text in KEPT.items():
        for first, last in ranges(text):
            classes[first:last + 1] = [value] * (last - first + 1)
    classes[0xD800:0xDC00] = ["HSG"] * 0x400
    classes[0xDC00:0xE000] = ["LSG"] * 0x400
    return classes


def write_classes(ucd):
    classes = unit_classes(ucd)
    print("// Generated by tools/linebreak/gen_line_break.py classes; do not edit.")
    print("// Line-breaking classes of UTF-16 units: {first, last, class}, sorted, inclusive. A unit in no row is")
    print("// qxu_lb_AL.")
    print("// clang-format off")
    unit = 0
    while unit < 0x10000:
        value = classes[unit]
        last = unit
        while last + 1 < 0x10000 and classes[last + 1] == value:
            last += 1
        if value != "AL":
            print("{0x%04X, 0x%04X, qxu_lb_%s}," % (unit, last, value))
        unit = last + 1


def write_pairs():
    print("// Generated by tools/linebreak/gen_line_break.py pairs; do not edit.")
    print("// Break values for [left class][right class]: 0 a break is allowed, 1 only with spaces between, 2 and 4 never.")
    print("// Columns: %s." % " ".join(CLASSES))
    print("// clang-format off")
    for left in CLASSES:
        row = PAIRS[left]
        assert len(row) == len(CLASSES), left
        print("    {%s}, // %s" % (", ".join(str(PAIR_VALUES[mark]) for mark in row), left))


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else ""
    if what == "classes":
        write_classes(sys.argv[2] if len(sys.argv) > 2 else "/usr/share/unicode")
    elif what == "pairs":
        write_pairs()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
