#!/usr/bin/env python3
"""Prints PeriodTable.inc: a walk over dates after 1600 with, for each date,
the days since the previous one and whether it lies in the same week (weeks
starting on Sunday), half month, quarter and half year as the previous one,
all computed by Python's datetime independently of the engine.

Run:  tests/data/values/make-period-table.py > tests/data/values/PeriodTable.inc
"""
import datetime
import random


def week(d):
    # toordinal() 1 is Monday 1 January 0001, so day 7 is a Sunday: weeks
    # that start on Sunday are the ordinals divided by 7.
    return d.toordinal() // 7


def half_month(d):
    return (d.year, d.month, d.day > 15)


def quarter(d):
    return (d.year, (d.month - 1) // 3)


def half_year(d):
    return (d.year, d.month > 6)


def main():
    rng = random.Random(1601)
    day = datetime.date(1601, 1, 1)
    rows = [(day, 0, False, False, False, False)]
    while len(rows) < 4000:
        # Mostly short steps, so that both answers occur for every period.
        step = rng.choice([1, 1, 1, 2, 3, 5, 6, 7, 8, 13, 14, 15, 16, 30, 31, 45, 60, 91, 92, 183, 184, 400])
        following = day + datetime.timedelta(days=step)
        if following.year > 9000:
            break
        rows.append((following, step, week(day) == week(following), half_month(day) == half_month(following),
                     quarter(day) == quarter(following), half_year(day) == half_year(following)))
        day = following
    print("// Made by make-period-table.py; do not edit.")
    print("// year, month, day, days since the previous row, and whether the row lies in")
    print("// the previous row's week, half month, quarter and half year.")
    for d, step, same_week, same_half_month, same_quarter, same_half_year in rows:
        flags = ", ".join("true" if f else "false" for f in (same_week, same_half_month, same_quarter, same_half_year))
        print("{%d, %d, %d, %d, %s}," % (d.year, d.month, d.day, step, flags))


if __name__ == "__main__":
    main()
