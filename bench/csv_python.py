#!/usr/bin/python3
"""A peer of the separated-values export: the order lines of the year that
the orders-by-country report exports (its detail line's fields, in its
groups' order; orders_pages.py) read with Python's sqlite3 module and
written with its csv module into the file OUT, under a heading line of
the names the export gives the fields.

Usage: csv_python.py DATABASE YEAR OUT
"""

import csv
import sqlite3
import sys

import orders_pages

COLUMNS = "o.order_id, o.order_date, p.product_name, l.quantity, " + orders_pages.AMOUNT
HEADING = ["orders.order_id", "orders.order_date", "products.product_name", "order_lines.quantity", "Amount"]


def main():
    database, year, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    connection = sqlite3.connect(database)
    with open(path, "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out)
        writer.writerow(HEADING)
        writer.writerows(orders_pages.order_lines(connection, year, COLUMNS))
    connection.close()


if __name__ == "__main__":
    main()
