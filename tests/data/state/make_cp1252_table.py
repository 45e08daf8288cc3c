#!/usr/bin/env python3
"""Writes Cp1252Table.h: what each byte of a Western European (1252) 8-bit
string stands for in UTF-16, as Python's codec decodes it. Run once from
this folder; the table is committed beside the test that uses it.

Python's codec refuses the five bytes the code page leaves undefined (0x81,
0x8D, 0x8F, 0x90, 0x9D). The systems that wrote such strings, and the
platform's converter, keep them as the control characters of the same
number, so the table does too: a string read back and written again keeps
its bytes.
"""

import pathlib

units = []
undefined = []
for byte in range(256):
    try:
        text = bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        text = chr(byte)
        undefined.append(byte)
    assert len(text) == 1
    units.append(ord(text))

rows = []
for start in range(0, 256, 8):
    rows.append("    " + ", ".join(f"0x{unit:04X}" for unit in units[start:start + 8]) + ",")

header = f"""#pragma once
// Made by make_cp1252_table.py from Python's cp1252 codec: the UTF-16 unit
// of every byte of code page 1252. The bytes the codec leaves undefined
// ({", ".join(f"0x{b:02X}" for b in undefined)}) keep their own number. Do not edit; run the
// script again.
#include <array>

namespace statetest {{

constexpr std::array<char16_t, 256> kCp1252Units = {{
{chr(10).join(rows)}
}};

}} // namespace statetest
"""

pathlib.Path(__file__).with_name("Cp1252Table.h").write_text(header)
