"""The orders-by-country pages as the peers of the benchmarks lay them out,
whatever library then draws them: the rows the report reads, its sections
with their texts and totals, and the sections of each page.

The rows are those the report reads (order lines joined to their orders,
customers and products, of one year, in country and customer order). The
layout is the report's: letter pages with the same margins and section
heights (twips / 20 points), a report header, a page header with the title,
the print date and "Page N of M", group headers with the group's name, a
detail line of five fields, group footers and the report footer with the
count of lines and the sum of their amounts, then its sections of the
chart and of the map, which take their room undrawn, and a page footer; a
section that does not fit starts the next page.

The other peers read the report's rows of a year through order_lines().
"""

import datetime
import sqlite3

TWIP = 1 / 20.0
PAGE_WIDTH, PAGE_HEIGHT = 12240 * TWIP, 15840 * TWIP
# RC and RM: the report footer's sections of the chart and the map.
HEIGHTS = {"PH": 600, "PF": 600, "RH": 600, "RF": 600, "RC": 3000, "RM": 4440, "GH": 240, "GF": 240, "D": 240}
MARGIN = 240
# The left edge of each text of a section, in twips from the margin.
COLUMNS = {"D": [0, 1560, 3120, 4680, 7800], "GF": [4680, 7800], "RF": [4680, 7800], "GH": [0]}
TITLE = "Orders by country"

# Where the report's rows of a year come from, in its groups' order.
ORDER_LINES_FROM = (
    " FROM order_lines l JOIN orders o ON o.order_id = l.order_id"
    " JOIN customers c ON c.customer_id = o.customer_id JOIN products p ON p.product_id = l.product_id"
    " WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = ? ORDER BY c.country, c.company")
AMOUNT = "l.quantity * l.unit_price * (1 - l.discount)"
# What the pages show of a row: its groups, then the detail line's fields.
PAGE_COLUMNS = "c.country, c.company, o.order_id, o.order_date, p.product_name, l.quantity, " + AMOUNT


def order_lines(connection, year, columns=PAGE_COLUMNS):
    """The `columns` of the report's rows of `year` as a cursor."""
    return connection.execute("SELECT " + columns + ORDER_LINES_FROM, (year,))


def read_rows(database, year):
    connection = sqlite3.connect(database)
    rows = order_lines(connection, year).fetchall()
    connection.close()
    return rows


def sections(rows):
    """(kind, texts) of every body section in print order, with the totals."""
    items = [("RH", [])]
    count = len(rows)
    totals = [[0, 0.0], [0, 0.0], [0, 0.0]]
    for index, row in enumerate(rows):
        country, company = row[0], row[1]
        opens = 1 if index == 0 or rows[index - 1][0] != country else (
            2 if rows[index - 1][1] != company else None)
        if opens == 1:
            items.append(("GH", [country]))
        if opens is not None:
            items.append(("GH", [company]))
        items.append(("D", ["{:,.2f}".format(row[2]), row[3][2:10], row[4], "{:,.2f}".format(row[5]),
                            "{:,.2f}".format(row[6])]))
        for level in range(3):
            totals[level][0] += 1
            totals[level][1] += row[6]
        last = index == count - 1
        closes = 1 if last or rows[index + 1][0] != country else (2 if rows[index + 1][1] != company else None)
        if closes is not None:
            for level in (2, 1) if closes == 1 else (2,):
                items.append(("GF", ["{:,.2f}".format(totals[level][0]), "{:,.2f}".format(totals[level][1])]))
                totals[level] = [0, 0.0]
    items.append(("RF", ["{:,.2f}".format(totals[0][0]), "{:,.2f}".format(totals[0][1])]))
    items += [("RC", []), ("RM", [])]
    return items


def paginate(items):
    """The sections of each page: the report header above the first page
    header, a page header on top of every other page."""
    body = 15840 - 2 * MARGIN - HEIGHTS["PF"]
    pages, page, y = [], [], 0
    for index, item in enumerate(items):
        if index == 0:
            page = [item, ("PH", [])] if item[0] == "RH" else [("PH", []), item]
            y = sum(HEIGHTS[kind] for kind, _ in page)
            continue
        height = HEIGHTS[item[0]]
        if y + height > body and len(page) > 1:
            pages.append(page)
            page, y = [("PH", [])], HEIGHTS["PH"]
        page.append(item)
        y += height
    pages.append(page)
    return pages


def print_date():
    return datetime.date.today().strftime("%y-%m-%d")


def runs(pages, printed):
    """What each page shows, page by page: (bold, size, x, baseline, text)
    of every text run, x and the baseline in points from the top left."""
    total = len(pages)
    for number, page in enumerate(pages, start=1):
        y = MARGIN
        texts = []
        for kind, values in page:
            top = (y + 200) * TWIP
            if kind == "PH":
                texts.append((True, 14, MARGIN * TWIP, top, TITLE))
                texts.append((False, 10, (MARGIN + 6240) * TWIP, top, printed))
                texts.append((False, 10, (MARGIN + 7800) * TWIP, top, "Page %d of %d" % (number, total)))
            else:
                for left, text in zip(COLUMNS.get(kind, []), values):
                    texts.append((kind != "D", 10, (MARGIN + left) * TWIP, top, text))
            y += HEIGHTS[kind]
        yield texts
