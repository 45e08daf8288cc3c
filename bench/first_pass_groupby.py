#!/usr/bin/python3
"""A peer of the first pass: the totals of the orders-by-country report
computed with Python's sqlite3 module and itertools.groupby, the order
lines of the year read in the groups' order (orders_pages.py) and each
line's amount computed here, as the report's formula computes it.

Usage: first_pass_groupby.py DATABASE YEAR wall|cpu
Prints "seconds S", its clock (wall or this thread's processor time) from
the connection to the last total, then a line a group, the report first
and each country before its customers: "LEVEL<TAB>COUNTRY<TAB>COMPANY<TAB>
COUNT<TAB>SUM", the sum with two decimals.
"""

import itertools
import operator
import sqlite3
import sys
import time

import orders_pages

COLUMNS = "c.country, c.company, l.quantity, l.unit_price, l.discount"


def totals(database, year):
    connection = sqlite3.connect(database)
    report = [0, 0.0]
    groups = [(0, "", "", report)]
    for country, lines in itertools.groupby(orders_pages.order_lines(connection, year, COLUMNS),
                                            operator.itemgetter(0)):
        by_country = [0, 0.0]
        groups.append((1, country, "", by_country))
        for company, company_lines in itertools.groupby(lines, operator.itemgetter(1)):
            by_company = [0, 0.0]
            groups.append((2, country, company, by_company))
            for _, _, quantity, price, discount in company_lines:
                amount = quantity * price * (1 - discount)
                for total in (report, by_country, by_company):
                    total[0] += 1
                    total[1] += amount
    connection.close()
    return groups


def main():
    database, year = sys.argv[1], int(sys.argv[2])
    clock = time.thread_time if sys.argv[3] == "cpu" else time.perf_counter
    start = clock()
    groups = totals(database, year)
    seconds = clock() - start
    print("seconds %.6f" % seconds)
    for level, country, company, (count, amount) in groups:
        print("%d\t%s\t%s\t%d\t%.2f" % (level, country, company, count, amount))


if __name__ == "__main__":
    main()
