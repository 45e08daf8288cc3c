#!/usr/bin/env python3
"""Decodes an encapsulated page on its own, from the layout of its records.

It shares nothing with the engine's writer: every record header, field and
the order of the page's records are read here with struct. The decoder
checks the page's shape (which records may follow which) and that each
record it knows is read to its last byte, and prints what it read as JSON.

Usage: epf_decode.py PAGE [--out JSON]   (--out: the JSON goes to that file
instead of standard output).
Row, column and line numbers, grid row and column indexes and heading spans
are packed words, or packed values on a page written with wide numbers. The
page does not say which, so the decoder finds it from the records: a width
fits a record when the record reads to its last byte with it. Every such
record of a page must fit one width, the one the writer used for the whole
page; where both fit every record, the numbers are packed words.
Exit status 0 for a page read whole, 2 with a message for anything else.
"""
import json
import struct
import sys


class Bad(Exception):
    pass


class Fields:
    """The fields of one record's content."""

    def __init__(self, data, prefixed):
        self.data = data
        self.at = 0
        self.prefixed = prefixed

    def take(self, count):
        if self.at + count > len(self.data):
            raise Bad("field runs past its record")
        piece = self.data[self.at:self.at + count]
        self.at += count
        return piece

    def byte(self):
        return self.take(1)[0]

    def word(self):
        return struct.unpack(">H", self.take(2))[0]

    def short(self):
        return struct.unpack(">h", self.take(2))[0]

    def dword(self):
        return struct.unpack(">I", self.take(4))[0]

    def long(self):
        return struct.unpack(">i", self.take(4))[0]

    def double(self):
        return struct.unpack(">d", self.take(8))[0]

    def packed_word(self):
        first = self.byte()
        if first & 0x80:
            return ((first & 0x7F) << 8) | self.byte()
        return first

    def packed_value(self):
        first = self.take(2)
        if first[0] & 0x80:
            rest = self.take(2)
            return struct.unpack(">I", bytes([first[0] & 0x7F]) + first[1:] + rest)[0]
        return struct.unpack(">H", first)[0]

    def string(self):
        if self.prefixed:
            count = self.dword()
            if count == 0:
                return None
            raw = self.take(count)
            if raw[-1] != 0:
                raise Bad("counted string without its zero byte")
            return raw[:-1].decode("utf-8", "surrogatepass")
        end = self.data.find(b"\0", self.at)
        if end < 0:
            raise Bad("string without its zero byte")
        raw = self.data[self.at:end]
        self.at = end + 1
        return raw.decode("utf-8", "surrogatepass")

    def done(self, tag):
        if self.at != len(self.data):
            raise Bad("record %d has %d bytes left" % (tag, len(self.data) - self.at))


def records(data):
    """Each record: (tag, string-prefix flag, content bytes)."""
    at = 0
    while at < len(data):
        if at + 2 > len(data):
            raise Bad("record header past the end")
        flags = data[at]
        if flags & 0x04:
            if at + 4 > len(data):
                raise Bad("long tag past the end")
            tag = struct.unpack(">H", data[at + 2:at + 4])[0]
            at += 4
        else:
            tag = ((flags & 0x03) << 8) | data[at + 1]
            at += 2
        if flags & 0x08:
            raise Bad("a page is never scrambled")
        if flags & 0x20:
            at += 2
        size = (0, 1, 2, 4)[flags >> 6]
        if at + size > len(data):
            raise Bad("length past the end")
        length = int.from_bytes(data[at:at + size], "big") if size else 0
        at += size
        if at + length > len(data):
            raise Bad("record %d runs past the end" % tag)
        yield tag, bool(flags & 0x10), data[at:at + length]
        at += length


def object_part(f):
    """The report object part that opens every definition record."""
    return {"x": f.packed_value(), "y": f.packed_value(), "width": f.packed_value(),
            "height": f.packed_value(), "more": [f.packed_value() for _ in range(4)]}


def summarised(f):
    """A summarised field of a record 26: its name, kind byte and, for a
    summary, its group number."""
    out = {"name": f.string(), "kind": f.byte()}
    if out["kind"] & 0x0F == 6:
        out["group"] = f.packed_word()
    return out


def definition(tag, f):
    """Records 26 to 45 (those of a fixed layout) in records 7 ... 8."""
    out = object_part(f)
    if tag == 26:
        out.update({"formula": f.string(), "type": f.packed_word(), "kind": f.byte(),
                    "formulaText": f.string(), "name": f.string()})
        if out["kind"] & 0x0F == 6:
            summary = f.byte()
            out["summary"] = summary
            if summary & 0x0F == 1:
                out["operation"] = f.packed_word()
                out["group"] = f.packed_word()
                out["field"] = summarised(f)
                if summary & 0x10:
                    out["second"] = summarised(f)
        return out
    if tag in (27, 28, 39, 45, 84):
        out.update({"formulaText": f.string(), "name": f.string()})
        if tag == 28:
            # The whole text's lines follow inside the record.
            out["lines"] = [line for line, _, _ in records(f.take(len(f.data) - f.at))]
        return out
    if tag == 41:
        out.update({"blob": f.string(), "formulaText": f.string(), "name": f.string()})
        return out
    if tag == 42:
        out.update({"subreport": f.string(), "formulaText": f.string(), "name": f.string()})
        return out
    if tag in (43, 44):
        out.update({"flags": f.byte(), "name": f.string()})
        return out
    return None


def common_header(f):
    """The first fields of an object record."""
    out = {"flags": f.byte(), "format": f.packed_word(), "border": f.packed_word(), "object": f.packed_word()}
    if out["flags"] & 0x04:
        out.update({"x": f.packed_value(), "y": f.packed_value(), "width": f.packed_value(),
                    "height": f.packed_value()})
    return out


def report_part(f, out):
    """A record 107 that the object's record may hold at its end."""
    rest = f.take(len(f.data) - f.at)
    nested = list(records(rest))
    if [tag for tag, _, _ in nested] not in ([], [107]):
        raise Bad("an object record holds records other than 107")
    if nested:
        part = Fields(nested[0][2], nested[0][1])
        out["reportPart"] = {"uri": part.string(), "object": part.string(), "context": part.string()}
        part.done(107)


def data_value(f, value_type):
    if value_type in (0, 1):
        return f.byte()
    if value_type in (2, 8):
        return f.short()
    if value_type == 3:
        return f.word()
    if value_type in (4, 9, 10):
        return f.long()
    if value_type == 5:
        return f.dword()
    if value_type in (6, 7):
        return f.double()
    if value_type == 11:
        return f.string()
    if value_type == 15:
        return [f.long(), f.long()]
    return None


def field_record(f, types):
    """Record 48: header, field part, strings, data value."""
    out = common_header(f)
    out.update({"fieldFormat": f.packed_word(), "font": f.packed_word(), "pieces": f.word(),
                "fieldFlags": f.byte()})
    if out["object"] >= len(types):
        raise Bad("record 48 names object %d of %d" % (out["object"], len(types)))
    value_type = types[out["object"]]
    if out["fieldFlags"] & 0x04:
        out["parts"] = [f.string() for _ in range(10)]
    if out["flags"] & 0x08:
        count = 1 if value_type == 11 else out["pieces"]
        out["texts"] = [f.string() for _ in range(count)]
    out["toolTip"] = f.string()
    out["link"] = f.string()
    if out["fieldFlags"] & 0x08:
        out["value"] = data_value(f, value_type)
    report_part(f, out)
    return out


def text_record(f, wide):
    """Record 51: header, first and last line numbers, strings, the top of
    the first line."""
    number = f.packed_value if wide else f.packed_word
    out = common_header(f)
    out.update({"first": number(), "last": number(), "toolTip": f.string(), "link": f.string(),
                "top": f.packed_value(), "zero": f.byte()})
    report_part(f, out)
    return out


def grid_record(f):
    """Record 52: the common header, tool tip and link, the grid's place
    and size, and a record 107 when the object has a bookmark."""
    out = common_header(f)
    out.update({"toolTip": f.string(), "link": f.string(), "gridX": f.packed_value(), "gridY": f.packed_value(),
                "gridWidth": f.packed_value(), "gridHeight": f.packed_value()})
    report_part(f, out)
    return out


def decode_grid(tag, f, wide):
    """The records of a grid part: 52, its rows (54) and columns (55),
    labels (56) and line segments (88); None for other tags."""
    if tag == 52:
        return grid_record(f)
    number = f.packed_value if wide else f.packed_word
    if tag in (54, 55):
        return {"x": f.packed_value(), "y": f.packed_value(), "width": f.packed_value(),
                "height": f.packed_value(), "colour": f.dword(), "index": number(), "grandTotal": f.byte()}
    if tag == 56:
        out = {"x": f.packed_value(), "y": f.packed_value(), "width": f.packed_value(),
               "height": f.packed_value(), "colour": f.dword()}
        for name in ("firstRow", "firstColumn", "lastRow", "lastColumn"):
            out[name] = number()
        out["flags"] = f.byte()
        return out
    if tag == 88:
        return {"x1": f.packed_value(), "y1": f.packed_value(), "x2": f.packed_value(), "y2": f.packed_value(),
                "type": f.packed_word()}
    return None


def heading_record(f):
    """Record 85, an OLAP grid's section heading: the common header, the
    tool tip and link, and a record 107 when the object has a bookmark."""
    out = common_header(f)
    out.update({"toolTip": f.string(), "link": f.string()})
    report_part(f, out)
    return out


def decode_known(tag, f, wide):
    """The fields of the records whose layout is fixed; None for others."""
    grid = decode_grid(tag, f, wide)
    if grid is not None:
        return grid
    if tag == 85:
        return heading_record(f)
    if tag in (67, 68):
        out = {"x1": f.packed_value(), "y1": f.packed_value(), "x2": f.packed_value(), "y2": f.packed_value(),
               "object": f.packed_word(), "format": f.packed_word(), "border": f.packed_word()}
        if tag == 68:
            out["edges"] = f.byte()
        return out
    if tag == 51:
        return text_record(f, wide)
    if tag == 82:
        return {"flags": f.byte(), "scale": f.short()}
    if tag == 81:
        return {"driver": f.string(), "device": f.string(), "port": f.string(),
                "orientation": f.word(), "paper": f.word(), "length": f.word(), "width": f.word()}
    if tag == 93:
        return {"text": f.string()}
    if tag == 13:
        out = {"mask": f.dword(), "face": f.string(), "empty": f.string(), "one": f.byte(),
               "pitch": f.byte(), "type": f.dword(), "size": f.packed_value(), "height": f.packed_value(),
               "effects": f.dword(), "weight": f.dword(), "colour": f.dword(), "vertical": f.byte(),
               "further": f.dword()}
        return out
    if tag == 14:
        return {"flags": f.byte(), "alignment": f.packed_word(), "rotation": f.packed_word(),
                "css": f.short(), "option": f.dword()}
    if tag == 92:
        return {"css": f.short(), "value": f.dword()}
    if tag == 87:
        # The width follows the colour; an older record ends before it.
        out = {"style": f.packed_word(), "colour": f.dword()}
        out["width"] = f.long() if len(f.data) - f.at >= 4 else 0
        return out
    if tag in (94, 404):
        return {"groupPath": f.string(), "groupName": f.string(), "level": f.packed_word(),
                "report": f.string(), "containingPage": f.packed_value(), "containingPath": f.string(),
                "containingName": f.string(), "x": f.packed_value(), "y": f.packed_value()}
    if tag in (105, 405):
        return {"number": f.packed_word(), "process": f.packed_value(), "text": f.string(), "time": f.dword()}
    if tag == 3:
        return {"zero": f.packed_word(), "images": f.packed_word(), "groups": f.packed_word()}
    if tag == 5:
        return {"run": f.packed_word(), "images": f.packed_word(), "groups": f.packed_word()}
    if tag == 76:
        n = f.packed_word()
        return {"path": [f.packed_value() for _ in range(n)], "first": f.string(), "second": f.string()}
    if tag == 91:
        return {"name": f.string()}
    if tag == 9:
        names = ("contentWidth", "printableHeight", "left", "top", "right", "bottom", "page", "lastKnown")
        out = {name: f.packed_value() for name in names}
        out["flags"] = f.byte()
        out["subreports"] = f.packed_word()
        out["printableWidth2"] = f.packed_value()
        out["printableHeight2"] = f.packed_value()
        return out
    if tag == 46:
        out = {"x": f.packed_value(), "y": f.packed_value(), "width": f.packed_value(),
               "height": f.packed_value(), "background": f.dword(), "flags": f.byte()}
        if out["flags"] & 0x03:
            out["node"] = f.packed_word()
        out["section"] = f.packed_word()
        out["options"] = f.packed_word()
        out["level"] = f.packed_word()
        out["second"] = f.byte()
        if out["second"] & 0x01:
            out["detailNode"] = f.packed_word()
        return out
    if tag in (11, 70):
        return {"index": f.packed_word()}
    if tag == 63:
        # A chart: place, size, image index, tooltip and link.
        return {"x": f.packed_value(), "y": f.packed_value(), "width": f.packed_value(),
                "height": f.packed_value(), "image": f.packed_word(), "toolTip": f.string(), "link": f.string()}
    if tag == 72:
        return decode_bitmap(f)
    if tag == 106:
        index = f.packed_word()
        emf = f.take(len(f.data) - f.at)
        if len(emf) < 88 or struct.unpack("<I", emf[:4])[0] != 1 or emf[40:44] != b" EMF":
            raise Bad("record 106 holds no enhanced metafile")
        if struct.unpack("<I", emf[48:52])[0] != len(emf):
            raise Bad("the metafile's size is not the record's")
        return {"index": index, "bytes": len(emf)}
    if tag == 83:
        return {"x": f.packed_value(), "y": f.packed_value(), "width": f.packed_value(),
                "height": f.packed_value(), "name": f.string()}
    return None


def decode_bitmap(f):
    """Record 72: an image index and a packed bitmap of 40 + 4 x colours +
    image size bytes, little-endian inside."""
    index = f.packed_word()
    dib = f.take(len(f.data) - f.at)
    if len(dib) < 40:
        raise Bad("record 72 bitmap header cut short")
    size, width, height, planes, bits, compression, image = struct.unpack("<IiiHHII", dib[:24])
    used = struct.unpack("<I", dib[32:36])[0]
    if size != 40 or planes != 1:
        raise Bad("record 72 bitmap header is not a 40-byte one")
    colours = used or {1: 2, 4: 16, 8: 256}.get(bits, 0)
    if image == 0:
        image = (bits * width + 31) // 32 * 4 * abs(height)
    if len(dib) != 40 + 4 * colours + image:
        raise Bad("record 72 holds %d bytes, its bitmap %d" % (len(dib), 40 + 4 * colours + image))
    return {"index": index, "width": width, "height": height, "bits": bits, "colours": colours}


EMPTY = {0, 1, 2, 4, 6, 7, 8, 10, 12, 16, 17, 29, 47, 53, 57, 71, 74, 75, 86, 89, 90}
HEADER = {82, 81, 93, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 92, 87, 94, 404, 105, 405}
# The object records a section may hold (their layout is the objects').
OBJECTS = set(range(48, 70)) | {79, 80, 83, 85, 86, 88, 96, 107}


# The records whose numbers take the page's width.
WIDTH_RECORDS = {51, 54, 55, 56}


def fits(tag, prefixed, content, wide):
    try:
        f = Fields(content, prefixed)
        decode_known(tag, f, wide)
        f.done(tag)
    except (Bad, UnicodeDecodeError):
        return False
    return True


def page_width(data):
    """True for packed values, False for packed words: the one width that
    every record with such numbers reads whole with."""
    widths = {False, True}
    for tag, prefixed, content in records(data):
        if tag not in WIDTH_RECORDS:
            continue
        widths &= {wide for wide in (False, True) if fits(tag, prefixed, content, wide)}
        if not widths:
            raise Bad("record %d reads whole with no width of numbers that the page's earlier records read with" % tag)
    return widths == {True}


def decode(data):
    wide = page_width(data)
    page = {"records": [], "fields": {}, "wide": wide}
    seq = []
    # The value types of the report objects of the latest records 7 ... 8,
    # by index: the objects that the records after them name.
    types = []
    in_definitions = False
    for tag, prefixed, content in records(data):
        if tag in EMPTY and content:
            raise Bad("record %d should be empty" % tag)
        f = Fields(content, prefixed)
        if tag in (7, 8):
            types = [] if tag == 7 else types
            in_definitions = tag == 7
        if in_definitions and tag not in (7, 8, 29):
            known = definition(tag, f)
            types.append(known["type"] if known and tag == 26 else None)
        elif tag == 48:
            known = field_record(f, types)
        else:
            known = decode_known(tag, f, wide)
        if known is not None:
            f.done(tag)
            page["fields"].setdefault(str(tag), []).append(known)
        seq.append(tag)
    page["records"] = seq
    check_order(seq)
    check_grids(seq, page["fields"])
    return page


def check_grids(seq, fields):
    """Each grid's records stand between its 52 and 53, a label's objects
    between its 56 and 57, an OLAP section heading's labels between its 85
    and 86, and every line names a line type of the page."""
    closers = {53: 52, 57: 56, 86: 85}
    depth = {52: 0, 56: 0, 85: 0}
    for tag in seq:
        if tag in depth:
            depth[tag] += 1
        elif tag in closers:
            opener = closers[tag]
            if depth[opener] == 0:
                raise Bad("record %d without its %d" % (tag, opener))
            depth[opener] -= 1
        elif tag in (54, 55, 88) and depth[52] == 0:
            raise Bad("record %d outside a grid" % tag)
    if any(depth.values()):
        raise Bad("a grid, label or heading record left open")
    types = len(fields.get("87", []))
    for line in fields.get("88", []):
        if line["type"] >= types:
            raise Bad("a grid line names type %d of %d" % (line["type"], types))


def check_order(seq):
    """The main page's order of records."""
    i = 0

    def expect(tag):
        nonlocal i
        if i >= len(seq) or seq[i] != tag:
            found = seq[i] if i < len(seq) else "the end"
            raise Bad("record %d expected at %d, found %s" % (tag, i, found))
        i += 1

    def run_of(tags):
        nonlocal i
        while i < len(seq) and seq[i] in tags:
            i += 1

    expect(1)
    run_of(HEADER)
    expect(2)
    expect(3)
    expect(7)
    run_of(set(range(26, 46)) | {78, 84})
    expect(8)
    expect(74)
    run_of({76})
    expect(75)
    expect(89)
    run_of({91})
    expect(90)
    expect(9)
    run_of({67, 68})
    while i < len(seq) and seq[i] == 46:
        i += 1
        # String fields inside grids carry their text layout records.
        run_of(OBJECTS | {30, 31, 32, 33, 34, 35, 36, 95})
        expect(47)
    expect(10)
    expect(4)
    while i < len(seq) and seq[i] == 5:
        i += 1
        expect(7)
        run_of(set(range(26, 46)) | {78, 84})
        expect(8)
        while i < len(seq) and seq[i] == 11:
            i += 1
            run_of({67, 68})
            while i < len(seq) and seq[i] == 46:
                i += 1
                run_of(OBJECTS)
                expect(47)
            expect(12)
        expect(6)
    while i < len(seq) and seq[i] == 70:
        i += 1
        run_of({72, 106})
        expect(71)
    expect(0)
    if i != len(seq):
        raise Bad("records after the end of the page")


def main():
    args = sys.argv[1:]
    out = None
    if "--out" in args:
        at = args.index("--out")
        if at + 1 >= len(args):
            print(__doc__, file=sys.stderr)
            return 2
        out = args[at + 1]
        del args[at:at + 2]
    paths = args
    if len(paths) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    with open(paths[0], "rb") as handle:
        data = handle.read()
    try:
        page = decode(data)
    except Bad as problem:
        print("%s: %s" % (paths[0], problem), file=sys.stderr)
        return 2
    if out:
        with open(out, "w") as handle:
            json.dump(page, handle)
    else:
        json.dump(page, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
