#!/usr/bin/env python3
"""Writes the list of the functions a command's start runs (scripts/start-order).

start-order.py PROGRAM MODULE LIST RUN.txt...: each RUN.txt is what
callgrind_annotate printed of one run (every function with a cost of its own,
as "COST (PERCENT) FILE:NAME [OBJECT]", the names mangled), in the order of
the runs. The functions of the program or the module each run ran are listed,
with every other name of the same code (a constructor's complete-object name
is an alias of its base-object one, whose section bears that name): those of
the first run, then those each later run adds, each group sorted.
"""
import collections
import re
import subprocess
import sys

program, module, out = sys.argv[1:4]
runs_text = sys.argv[4:]
line = re.compile(r"^\s*[\d,]+\s+\([\s\d.%]+\)\s+\S*?:(\S+)\s+\[(.+)\]\s*$")

# A program laid out by an earlier list is one whose functions callgrind may
# name without their file ("???"): those count too, when the program or the
# module defines them.
runs = []
for path in sorted(runs_text, key=lambda name: int(re.search(r"(\d+)\.txt$", name).group(1))):
    ran = set()
    with open(path, encoding="utf-8", errors="replace") as text:
        for entry in text:
            match = line.match(entry)
            if match and match.group(2) in (program, module, "???"):
                # A recursive call's cycle is marked "'2" after the name.
                ran.add(re.sub(r"'\d+$", "", match.group(1)))
    runs.append(ran)

# Every name of the code each defined function's name stands at.
aliases = collections.defaultdict(set)
for path in (program, module):
    defined = subprocess.run(["nm", "--defined-only", path], capture_output=True, text=True, check=True).stdout
    at = {}
    by_address = collections.defaultdict(set)
    for entry in defined.splitlines():
        parts = entry.split()
        if len(parts) == 3 and parts[1] in "tTWwi":
            address = int(parts[0], 16)
            at[parts[2]] = address
            by_address[address].add(parts[2])
    for name, address in at.items():
        aliases[name] |= by_address[address]

listed = []
seen = set()
for ran in runs:
    group = set()
    for name in ran:
        group |= aliases.get(name, set())
    listed += sorted(name for name in group - seen if re.fullmatch(r"[A-Za-z0-9_.$]+", name))
    seen |= group
with open(out, "w", encoding="utf-8") as listing:
    listing.write("# The functions a command's start runs, laid out together at the head of the\n"
                  "# program's and the module's code (cmake/LumoraStartOrder.cmake): those of\n"
                  "# `lumora info` of the blank sample report, then those `lumora --version`\n"
                  "# adds, then those `info` of orders-by-country adds, then those `info` of\n"
                  "# orders-country-charts adds. Made by scripts/start-order, one mangled\n"
                  "# name a line.\n")
    for name in listed:
        listing.write(name + "\n")
print(f"{len(listed)} functions written to {out}")
