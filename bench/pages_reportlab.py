#!/usr/bin/python3
"""The peer of the pages benchmarks: the orders-by-country pages built with
ReportLab from the same rows, groups and totals (orders_pages.py lays them
out), into an in-memory PDF or into the file OUT.

The rows are fetched before the clock starts. Pages are laid out once to
learn their count, then drawn; the layout cannot be timed apart from
writing the PDF.

Usage: pages_reportlab.py DATABASE YEAR ROUNDS [OUT]
Prints one line a round: "pages N seconds S bytes B rows R".
"""

import io
import sys
import time

from reportlab.pdfgen import canvas

import orders_pages


def draw(pages, printed, out):
    pdf = canvas.Canvas(out, pagesize=(orders_pages.PAGE_WIDTH, orders_pages.PAGE_HEIGHT))
    for texts in orders_pages.runs(pages, printed):
        font = None
        for bold, size, x, baseline, text in texts:
            if font != (bold, size):
                font = (bold, size)
                pdf.setFont("Helvetica-Bold" if bold else "Helvetica", size)
            pdf.drawString(x, orders_pages.PAGE_HEIGHT - baseline, text)
        pdf.showPage()
    pdf.save()
    return len(pages)


def main():
    database, year, rounds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    path = sys.argv[4] if len(sys.argv) > 4 else None
    rows = orders_pages.read_rows(database, year)
    printed = orders_pages.print_date()
    for _ in range(rounds):
        start = time.perf_counter()
        out = open(path, "wb") if path else io.BytesIO()
        count = draw(orders_pages.paginate(orders_pages.sections(rows)), printed, out)
        size = out.tell()
        out.close()
        seconds = time.perf_counter() - start
        print("pages %d seconds %.6f bytes %d rows %d" % (count, seconds, size, len(rows)), flush=True)


if __name__ == "__main__":
    main()
