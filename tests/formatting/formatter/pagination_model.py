#!/usr/bin/env python3
"""A model of how a report of fixed-height sections falls into pages.

Written from the page rules alone, apart from the engine: the body of a
page is its height less the page footer; the page header stands above the
first section of a page that is not of the report header (a page the
report header fills has none), the page footer below the body. The report's sections come one
after another in record order: the report header at the first record, the
headers of the groups a record opens (outermost first), the details, the
footers of the groups it closes (innermost first), the report footer at
the last record. A section that does not fit in the room left is cut
there, and the next page goes on with the rest of it; with no room left
at all the next page starts with it. A section of a kind the layout lists
in "keep" (PH PF RH RF GH GF D) keeps together: when it does not fit and
something of the body stands above it, the next page starts with it
whole.

Usage: pagination_model.py FIXTURE.json
For each layout of the fixture it prints the report (page, sections,
records) and the pages expected, in lines the pagination test reads:

  case NAME
  page HEIGHT FOOTER
  section KIND GROUP HEIGHT      (KIND one of PH PF RH RF GH GF D)
  groups COUNT
  record KEY...                  (one per record, outermost group first)
  expect-page TEXT
  expect-next TEXT               ("-" after the last page)
  end
"""

import json
import sys


def records_of(tree, depth, path=()):
    """The group keys of each record of a nested list of group sizes."""
    if depth == 1:
        keys = []
        for index, size in enumerate(tree):
            keys.extend([path + (index,)] * size)
        return keys
    keys = []
    for index, subtree in enumerate(tree):
        keys.extend(records_of(subtree, depth - 1, path + (index,)))
    return keys


def first_change(a, b):
    for level, (x, y) in enumerate(zip(a, b), start=1):
        if x != y:
            return level
    return None


def body_sections(layout, records):
    """(label, record number, height) of every body section in order."""
    depth = len(layout["GH"])
    items = []

    def area(label, heights, record):
        for number, height in enumerate(heights):
            items.append((label + chr(ord("a") + number), record, height))

    count = len(records)
    for index, keys in enumerate(records):
        record = index + 1
        opens = 0 if index == 0 else first_change(records[index - 1], keys)
        closes = 0 if index == count - 1 else first_change(keys, records[index + 1])
        if opens is not None:
            if opens == 0:
                area("RH", layout["RH"], record)
            for level in range(max(opens, 1), depth + 1):
                area("GH%d" % (level - 1), layout["GH"][level - 1], record)
        area("D", layout["D"], record)
        if closes is not None:
            for level in range(depth, max(closes, 1) - 1, -1):
                area("GF%d" % (level - 1), layout["GF"][level - 1], record)
            if closes == 0:
                area("RF", layout["RF"], record)
    return items


def paginate(layout, records):
    footer = sum(layout["PF"])
    body = layout["page"] - footer
    items = body_sections(layout, records)
    pages, nexts = [], []
    at, offset = 0, 0
    while at < len(items):
        texts = []
        y = 0
        header_placed = False
        full = False

        def place_header(y):
            for number, height in enumerate(layout["PH"]):
                if y + height > body:
                    raise SystemExit("the page header does not fit where it goes")
                texts.append("PH%s:%d+%d" % (chr(ord("a") + number), y, height))
                y += height
            return y

        # Where the body starts: below the page header, or at the top of a
        # page the report header begins.
        body_top = 0
        while at < len(items):
            label, record, height = items[at]
            # The report header comes before the page header on its pages.
            if not header_placed and not label.startswith("RH"):
                y = place_header(y)
                header_placed = True
                if not texts or texts[0].startswith("PH"):
                    body_top = y
            rest = height - offset
            room = body - y
            if room <= 0:
                full = True
                break
            lead = "<" if offset else ""
            kind = label.rstrip("abcdefghijklmnopqrstuvwxyz").rstrip("0123456789")
            if rest > room and not offset and kind in layout.get("keep", []) and y > body_top:
                full = True
                break
            if rest <= room:
                texts.append("%s%s#%d:%d+%d" % (lead, label, record, y, rest))
                y += rest
                at, offset = at + 1, 0
                continue
            texts.append("%s%s#%d:%d+%d>" % (lead, label, record, y, room))
            offset += room
            full = True
            break
        if not header_placed and not full:
            y = place_header(y)
        y = body
        for number, height in enumerate(layout["PF"]):
            texts.append("PF%s:%d+%d" % (chr(ord("a") + number), y, height))
            y += height
        pages.append(" ".join(texts))
        if at < len(items):
            label, record, _ = items[at]
            nexts.append("%s@%d #%d" % (label, offset, record))
        else:
            nexts.append("-")
    return pages, nexts


def main():
    with open(sys.argv[1], encoding="utf-8") as fixture_file:
        fixture = json.load(fixture_file)
    for layout in fixture["layouts"]:
        tree = fixture["groups"][layout["records"]]
        depth = len(layout["GH"])
        records = records_of(tree, depth)
        pages, nexts = paginate(layout, records)
        print("case %s" % layout["name"])
        print("page %d %d" % (layout["page"], sum(layout["PF"])))
        for kind in ("PH", "PF", "RH", "RF", "D"):
            for height in layout[kind]:
                print("section %s 0 %d" % (kind, height))
        for kind in ("GH", "GF"):
            for group, heights in enumerate(layout[kind]):
                for height in heights:
                    print("section %s %d %d" % (kind, group, height))
        print("groups %d" % depth)
        for keys in records:
            print("record " + " ".join(str(key) for key in keys))
        for page, following in zip(pages, nexts):
            print("expect-page " + page)
            print("expect-next " + following)
        print("end")


if __name__ == "__main__":
    main()
