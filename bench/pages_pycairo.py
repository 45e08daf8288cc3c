#!/usr/bin/python3
"""A peer of the PDF export: the orders-by-country pages (orders_pages.py
lays them out as the ReportLab peer does) drawn with pycairo straight onto
a PDF surface writing the file OUT, each text run in Liberation Sans, the
face the report's text uses, with cairo's own text calls.

Usage: pages_pycairo.py DATABASE YEAR OUT
Prints "pages N seconds S bytes B rows R", its clock from the reading of
the rows to the file written.
"""

import os
import sys
import time

import cairo

import orders_pages

FACE = "Liberation Sans"


def draw(pages, printed, path):
    surface = cairo.PDFSurface(path, orders_pages.PAGE_WIDTH, orders_pages.PAGE_HEIGHT)
    context = cairo.Context(surface)
    faces = {bold: cairo.ToyFontFace(FACE, cairo.FONT_SLANT_NORMAL,
                                     cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
             for bold in (False, True)}
    for texts in orders_pages.runs(pages, printed):
        font = None
        for bold, size, x, baseline, text in texts:
            if font != (bold, size):
                font = (bold, size)
                context.set_font_face(faces[bold])
                context.set_font_size(size)
            context.move_to(x, baseline)
            context.show_text(text)
        context.show_page()
    surface.finish()
    return len(pages)


def main():
    database, year, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    start = time.perf_counter()
    rows = orders_pages.read_rows(database, year)
    count = draw(orders_pages.paginate(orders_pages.sections(rows)), orders_pages.print_date(), path)
    seconds = time.perf_counter() - start
    print("pages %d seconds %.6f bytes %d rows %d" % (count, seconds, os.path.getsize(path), len(rows)), flush=True)


if __name__ == "__main__":
    main()
