#!/usr/bin/python3
"""Writes DataViewExpectedOrder.inc: a fixture of records with two keys and
the orders Python's stable sorted() gives them (absent values first when
ascending), with and without a filter, and bisect.bisect_right insertion
points. Run it from this folder: /usr/bin/python3 make_expected_order.py"""
import bisect
import random

RECORDS = 3500
rng = random.Random(72)

# (key1 or None, key2); the record number is the index.
records = []
for number in range(RECORDS):
    first = None if rng.random() < 0.1 else rng.randint(-20, 20)
    records.append((first, rng.randint(0, 49)))


def ascending_first(record):
    first = record[1][0]
    return (first is not None, first if first is not None else 0)


def order_by_first(items):
    return [number for number, _ in sorted(items, key=ascending_first)]


def order_by_first_then_second_descending(items):
    return [number for number, _ in sorted(items, key=lambda r: (ascending_first(r), -r[1][1]))]


def order_by_both_ascending(items):
    return [number for number, _ in sorted(items, key=lambda r: (ascending_first(r), r[1][1]))]


everything = list(enumerate(records))
# The filter passes records whose number is not 1 modulo 3, and none of
# batch 2 (records 2000 to 2999).
filtered = [(n, r) for n, r in everything if n % 3 != 1 and not 2000 <= n < 3000]

keys = sorted(rng.randint(0, 30) for _ in range(200))
probes = list(range(-2, 34))


def emit(out, name, values, kind='uint32_t'):
    out.write('inline constexpr %s %s[] = {\n' % (kind, name))
    for start in range(0, len(values), 16):
        out.write('    ' + ', '.join(str(v) for v in values[start:start + 16]) + ',\n')
    out.write('};\n')


with open('DataViewExpectedOrder.inc', 'w') as out:
    out.write('// Made by make_expected_order.py; do not edit.\n')
    out.write('inline constexpr uint32_t kFixtureRecords = %d;\n' % RECORDS)
    emit(out, 'kFirstPresent', [0 if r[0] is None else 1 for r in records], 'uint8_t')
    emit(out, 'kFirstKey', [0 if r[0] is None else r[0] for r in records], 'int32_t')
    emit(out, 'kSecondKey', [r[1] for r in records], 'int32_t')
    emit(out, 'kOrderByFirst', order_by_first(everything))
    emit(out, 'kOrderByFirstThenSecondDescending', order_by_first_then_second_descending(everything))
    emit(out, 'kOrderByBoth', order_by_both_ascending(everything))
    emit(out, 'kFilteredOrderByBoth', order_by_both_ascending(filtered))
    emit(out, 'kBisectKeys', keys, 'int32_t')
    emit(out, 'kBisectProbes', probes, 'int32_t')
    emit(out, 'kBisectRight', [bisect.bisect_right(keys, p) for p in probes])
