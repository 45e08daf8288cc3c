#!/usr/bin/python3
"""The cells of one sheet of a workbook, read with openpyxl: one line per
sheet row, its cells separated by tabs, each empty for a blank cell,
"t:" and its text for a text (tabs, line feeds and backslashes written
\\t, \\n and \\\\) or "n:" and the number's repr for a number.
With --typed a Boolean is "b:True" or "b:False", a cell under a date or
time format "d:" and its ISO form (2021-03-27, 09:30:15 or
2021-03-27 09:30:15), and every cell not blank ends in "|" and its number
format.

    xlsx_sheet_cells.py BOOK SHEET [--typed]

Exits 77 without openpyxl, 1 with the reason when the sheet is missing.
"""

import datetime
import sys


def shown(cell, typed=False):
    if cell is None:
        return ""
    if typed and isinstance(cell, bool):
        return "b:" + str(cell)
    if typed and isinstance(cell, (datetime.datetime, datetime.date, datetime.time)):
        return "d:" + (cell.isoformat(sep=" ") if isinstance(cell, datetime.datetime) else cell.isoformat())
    if isinstance(cell, bool) or not isinstance(cell, (int, float)):
        text = str(cell).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
        return "t:" + text
    return "n:" + repr(float(cell))


def main():
    typed = sys.argv[3:] == ["--typed"]
    if len(sys.argv) != 3 and not typed:
        sys.exit("usage: xlsx_sheet_cells.py BOOK SHEET [--typed]")
    try:
        import openpyxl
    except ImportError:
        print("openpyxl is not installed (Debian package python3-openpyxl)", file=sys.stderr)
        sys.exit(77)
    book = openpyxl.load_workbook(sys.argv[1], read_only=True)
    if sys.argv[2] not in book.sheetnames:
        sys.exit("the sheets are %r" % book.sheetnames)
    out = []
    for row in book[sys.argv[2]].iter_rows():
        cells = []
        for cell in row:
            text = shown(cell.value, typed)
            cells.append(text + "|" + str(cell.number_format) if typed and text else text)
        out.append("\t".join(cells))
    book.close()
    sys.stdout.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
