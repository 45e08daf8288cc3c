#!/usr/bin/env python3
"""Prints SummaryExpectations.inc: for every summary operation code over
small series, the expected result in hundredths, computed with Python's
statistics module independently of the engine (the percentile by its
position rule, which statistics does not offer).

Run:  tests/totals/summaries/summary_expectations.py > tests/totals/summaries/SummaryExpectations.inc
"""
import collections
import math
import statistics

# Series of values in units; the test stores them in hundredths (number
# fields) or as integers (integer fields, which the engine scales by 100).
ONE_TWO_THREE = [1, 2, 3]
ONE_TO_FOUR = [1, 2, 3, 4]
MODES = [1, 2, 2, 3, 3]
FIVES = [5, 5, 3]
MIXED = [4.25, -1.5, 10, 0.75, 3, 3, -2.5]
PAIRS_X = [1, 2, 3, 4, 5]
PAIRS_Y = [2, 4, 5, 4, 5]
CONSTANT_X = [3, 3, 3]
CONSTANT_Y = [7, 7, 7]
WEIGHTED_VALUES = [10, 20, 30]
WEIGHTS = [1, 2, 3]

ROWS = []


def row(name, operation, parameter, values, seconds, expected, field="Number"):
    has_value = expected is not None
    ROWS.append((name, operation, parameter, field, values, seconds, expected if has_value else 0.0, has_value))


def hundredths(value):
    return value * 100.0


def percentile(values, p):
    """The value at position (N + 1) p / 100 of the sorted values, clamped to
    1 ... N; between two values the mean of the two neighbours."""
    ordered = sorted(values)
    n = len(ordered)
    position = (n + 1) * (p / 100.0)
    position = n if position > n else max(position, 1.0)
    k = int(position)
    below = ordered[k - 1]
    if position == math.floor(position):
        return below
    # Equal neighbours give the value itself.
    return (below + ordered[k]) * 0.5


def nth_largest(values, n):
    ordered = sorted(values, reverse=True)
    return ordered[n - 1] if n <= len(ordered) else None


def nth_smallest(values, n):
    ordered = sorted(values)
    return ordered[n - 1] if n <= len(ordered) else None


def nth_most_frequent(values, n):
    counts = collections.Counter(values)
    ranked = sorted(counts.items(), key=lambda item: (-item[1], item[0]))
    return ranked[n - 1][0] if 0 < n <= len(ranked) else None


def population_covariance(xs, ys):
    return statistics.covariance(xs, ys) * (len(xs) - 1) / len(xs)


def correlation(xs, ys):
    if statistics.pvariance(xs) == 0 and statistics.pvariance(ys) == 0:
        return 1.0
    if statistics.pvariance(xs) == 0 or statistics.pvariance(ys) == 0:
        return 0.0
    return statistics.correlation(xs, ys)


def main():
    for values, field in ((ONE_TWO_THREE, "Number"), (ONE_TWO_THREE, "Int32"), (MIXED, "Number")):
        label = ",".join(str(v) for v in values) + " " + field
        row("sum of " + label, 0, 0, values, [], hundredths(sum(values)), field)
        row("average of " + label, 1, 0, values, [], hundredths(statistics.mean(values)), field)
        row("sample variance of " + label, 2, 0, values, [], hundredths(statistics.variance(values)), field)
        row("sample std dev of " + label, 3, 0, values, [], hundredths(statistics.stdev(values)), field)
        row("maximum of " + label, 4, 0, values, [], hundredths(max(values)), field)
        row("minimum of " + label, 5, 0, values, [], hundredths(min(values)), field)
        row("count of " + label, 6, 0, values, [], len(values), field)
        row("population variance of " + label, 7, 0, values, [], hundredths(statistics.pvariance(values)), field)
        row("population std dev of " + label, 8, 0, values, [], hundredths(statistics.pstdev(values)), field)
        row("distinct count of " + label, 9, 0, values, [], len(set(values)), field)
        row("median of " + label, 13, 0, values, [], hundredths(statistics.median(values)), field)

    row("sample variance of one value", 2, 0, [7], [], 0.0)
    row("population variance of one value", 7, 0, [7], [], 0.0)
    row("average of nothing", 1, 0, [], [], None)
    row("maximum of nothing", 4, 0, [], [], None)
    row("average of 10 and -10", 1, 0, [10, -10], [], 0.0)

    row("median of 1..4", 13, 0, ONE_TO_FOUR, [], hundredths(statistics.median(ONE_TO_FOUR)))
    row("median of 1,2,2,3,3", 13, 0, MODES, [], hundredths(statistics.median(MODES)))
    for p in (0, 25, 50, 75, 100):
        row("percentile %d of 1..4" % p, 14, p, ONE_TO_FOUR, [], hundredths(percentile(ONE_TO_FOUR, p)))
        row("percentile %d of mixed" % p, 14, p, MIXED, [], hundredths(percentile(MIXED, p)))
    row("percentile 0 is the minimum", 14, 0, MIXED, [], hundredths(min(MIXED)))
    row("percentile 100 is the maximum", 14, 100, MIXED, [], hundredths(max(MIXED)))
    row("percentile 50 is the median", 14, 50, MIXED, [], hundredths(statistics.median(MIXED)))

    for n in (1, 2, 3, 4):
        row("largest %d of 5,5,3" % n, 15, n, FIVES, [], None if nth_largest(FIVES, n) is None else hundredths(nth_largest(FIVES, n)))
        row("smallest %d of 5,5,3" % n, 16, n, FIVES, [], None if nth_smallest(FIVES, n) is None else hundredths(nth_smallest(FIVES, n)))
    row("largest 0 of 5,5,3", 15, 0, FIVES, [], None)

    row("mode of 1,2,2,3,3", 17, 0, MODES, [], hundredths(statistics.multimode(MODES)[0]))
    for n in (1, 2, 3, 4, 0):
        value = nth_most_frequent(MODES, n)
        row("most frequent %d of 1,2,2,3,3" % n, 18, n, MODES, [], None if value is None else hundredths(value))

    row("correlation of pairs", 10, 0, PAIRS_X, PAIRS_Y, 100 * correlation(PAIRS_X, PAIRS_Y))
    row("correlation of two constant series", 10, 0, CONSTANT_X, CONSTANT_Y, 100 * correlation(CONSTANT_X, CONSTANT_Y))
    row("correlation with one constant series", 10, 0, ONE_TWO_THREE, CONSTANT_Y, 100 * correlation(ONE_TWO_THREE, CONSTANT_Y))
    row("covariance of pairs", 11, 0, PAIRS_X, PAIRS_Y, hundredths(population_covariance(PAIRS_X, PAIRS_Y)))
    row("covariance of mixed with itself", 11, 0, MIXED, MIXED, hundredths(population_covariance(MIXED, MIXED)))
    row("weighted average", 12, 0, WEIGHTED_VALUES, WEIGHTS,
        hundredths(statistics.fmean(WEIGHTED_VALUES, weights=WEIGHTS)))
    row("weighted average of pairs", 12, 0, PAIRS_X, PAIRS_Y, hundredths(statistics.fmean(PAIRS_X, weights=PAIRS_Y)))

    print("// Made by summary_expectations.py; do not edit. Each row: name, operation,")
    print("// parameter, field type, values and second values in units, the expected")
    print("// result in hundredths (a count as a count) and whether there is one.")
    for name, operation, parameter, field, values, seconds, expected, has_value in ROWS:
        vs = ", ".join(repr(float(v)) for v in values)
        ss = ", ".join(repr(float(v)) for v in seconds)
        print('{"%s", %d, %d, DSValueType::%s, {%s}, {%s}, %r, %s},' % (
            name, operation, parameter, field, vs, ss, float(expected), "true" if has_value else "false"))


main()
