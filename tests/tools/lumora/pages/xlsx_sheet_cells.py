#!/usr/bin/python3
"""The cells of one sheet of a workbook, read with openpyxl: one line per
sheet row, its cells separated by tabs, each empty for a blank cell,
"t:" and its text for a text (tabs, line feeds and backslashes written
\\t, \\n and \\\\) or "n:" and the number's repr for a number.

    xlsx_sheet_cells.py BOOK SHEET

Exits 77 without openpyxl, 1 with the reason when the sheet is missing.
"""

import sys


def shown(cell):
    if cell is None:
        return ""
    if isinstance(cell, bool) or not isinstance(cell, (int, float)):
        text = str(cell).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
        return "t:" + text
    return "n:" + repr(float(cell))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: xlsx_sheet_cells.py BOOK SHEET")
    try:
        import openpyxl
    except ImportError:
        print("openpyxl is not installed (Debian package python3-openpyxl)", file=sys.stderr)
        sys.exit(77)
    book = openpyxl.load_workbook(sys.argv[1], read_only=True)
    if sys.argv[2] not in book.sheetnames:
        sys.exit("the sheets are %r" % book.sheetnames)
    out = []
    for row in book[sys.argv[2]].iter_rows(values_only=True):
        out.append("\t".join(shown(cell) for cell in row))
    book.close()
    sys.stdout.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
