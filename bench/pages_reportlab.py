#!/usr/bin/python3
"""The peer of the pages benchmark: the orders-by-country pages built with
ReportLab from the same rows, groups and totals, into an in-memory PDF.

The rows are those the report reads (order lines joined to their orders,
customers and products, of one year, in country and customer order),
fetched before the clock starts. The layout is the report's: letter pages
with the same margins and section heights (twips / 20 points), a report
header, a page header with the title, the print date and "Page N of M",
group headers with the group's name, a detail line of five fields, group
footers and the report footer with the count of lines and the sum of their
amounts, and a page footer; a section that does not fit starts the next
page. Pages are laid out once to learn their count, then drawn; the layout
cannot be timed apart from writing the PDF.

Usage: pages_reportlab.py DATABASE YEAR ROUNDS
Prints one line a round: "pages N seconds S".
"""

import datetime
import io
import sqlite3
import sys
import time

from reportlab.pdfgen import canvas

TWIP = 1 / 20.0
PAGE_WIDTH, PAGE_HEIGHT = 12240 * TWIP, 15840 * TWIP


def read_rows(database, year):
    connection = sqlite3.connect(database)
    rows = connection.execute(
        "SELECT c.country, c.company, o.order_id, o.order_date, p.product_name, l.quantity,"
        " l.quantity * l.unit_price * (1 - l.discount)"
        " FROM order_lines l JOIN orders o ON o.order_id = l.order_id"
        " JOIN customers c ON c.customer_id = o.customer_id JOIN products p ON p.product_id = l.product_id"
        " WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = ? ORDER BY c.country, c.company",
        (year,)).fetchall()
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
    return items


HEIGHTS = {"PH": 600, "PF": 600, "RH": 600, "RF": 600, "GH": 240, "GF": 240, "D": 240}
MARGIN = 240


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


def draw(pages, printed):
    out = io.BytesIO()
    pdf = canvas.Canvas(out, pagesize=(PAGE_WIDTH, PAGE_HEIGHT))
    total = len(pages)
    columns = {"D": [0, 1560, 3120, 4680, 7800], "GF": [4680, 7800], "RF": [4680, 7800], "GH": [0]}
    for number, page in enumerate(pages, start=1):
        y = MARGIN
        for kind, texts in page:
            top = PAGE_HEIGHT - (y + 200) * TWIP
            if kind == "PH":
                pdf.setFont("Helvetica-Bold", 14)
                pdf.drawString(MARGIN * TWIP, top, "Orders by country")
                pdf.setFont("Helvetica", 10)
                pdf.drawString((MARGIN + 6240) * TWIP, top, printed)
                pdf.drawString((MARGIN + 7800) * TWIP, top, "Page %d of %d" % (number, total))
            else:
                pdf.setFont("Helvetica-Bold" if kind != "D" else "Helvetica", 10)
                for left, text in zip(columns.get(kind, []), texts):
                    pdf.drawString((MARGIN + left) * TWIP, top, text)
            y += HEIGHTS[kind]
        pdf.showPage()
    pdf.save()
    return total, len(out.getvalue())


def main():
    database, year, rounds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rows = read_rows(database, year)
    printed = datetime.date.today().strftime("%y-%m-%d")
    for _ in range(rounds):
        start = time.perf_counter()
        count, size = draw(paginate(sections(rows)), printed)
        seconds = time.perf_counter() - start
        print("pages %d seconds %.6f bytes %d rows %d" % (count, seconds, size, len(rows)), flush=True)


if __name__ == "__main__":
    main()
