#!/usr/bin/python3
"""Reads the field records a test export built, from their byte layouts
alone, and prints one line per record with its fields.

The dump holds: u32 number of roots, per root u32 kind and u32 handle;
then u32 block count, per block u32 size and bytes. A handle is 0 for none,
else the 1-based index of a block; texts are UTF-16LE ending in a zero
unit. Every record must begin with its size, and that size must be the one
its layout gives and the whole block."""
import struct
import sys

SIZES = {"common": 18, "number": 112, "boolean": 12, "date": 82, "time": 68, "datetime": 20, "string": 44,
         "numberdisplay": 60, "booleandisplay": 16, "datedisplay": 24, "stringdisplay": 24, "font": 114,
         "definition": 24, "formulakind": 14, "summarykind": 12, "unboundkind": 10, "specialkind": 16,
         "groupkind": 16, "parameterkind": 8, "fieldformat": 34, "formatinfo": 18, "fieldobject": 42,
         "sectionoptions": 86, "section": 22, "object": 52, "objectformat": 80, "border": 70, "empty": 8,
         "text": 20, "paragraph": 26, "element": 12, "textrun": 14, "tabstop": 16, "line": 20, "point": 16,
         "report": 128, "sort": 12, "multicolumn": 24, "area": 30, "group": 24, "arealink": 12, "subreport": 18,
         "formattedvalue": 56, "recordposition": 14, "xmltags": 22, "xmltag": 26, "detail": 38, "olderarea": 30,
         "picture": 24, "lineofobjects": 34, "gridobject": 72, "gridheading": 28, "gridline": 32, "grid": 46,
         "gridrow": 24, "gridcell": 34, "olapheading": 16, "objectlist": 12}


class Dump:
    def __init__(self, data):
        (count,) = struct.unpack_from("<I", data, 0)
        at = 4
        self.roots = []
        for _ in range(count):
            self.roots.append(struct.unpack_from("<II", data, at))
            at += 8
        (blocks,) = struct.unpack_from("<I", data, at)
        at += 4
        self.blocks = []
        for _ in range(blocks):
            (size,) = struct.unpack_from("<I", data, at)
            at += 4
            self.blocks.append(data[at:at + size])
            at += size

    def record(self, handle, kind):
        raw = self.blocks[handle - 1]
        (size,) = struct.unpack_from("<H", raw, 0)
        if size != SIZES[kind] or len(raw) != size:
            raise SystemExit("%s record of %d bytes in a block of %d, not %d" % (kind, size, len(raw), SIZES[kind]))
        return raw

    def text(self, handle):
        if handle == 0:
            return "-"
        raw = self.blocks[handle - 1]
        end = next(i for i in range(0, len(raw), 2) if raw[i:i + 2] == b"\0\0")
        return "'" + raw[:end].decode("utf-16-le") + "'"


def fields(dump, raw, layout):
    """layout: (name, offset, struct code, is text)."""
    out = []
    for name, offset, code, is_text in layout:
        (value,) = struct.unpack_from("<" + code, raw, offset)
        out.append("%s=%s" % (name, dump.text(value) if is_text else value))
    return " ".join(out)


def option(name, offset, code, is_text=False):
    """An option and the formula text field after it."""
    return [(name, offset, code, is_text), (name + "F", offset + struct.calcsize(code), "I", True)]


LAYOUTS = {
    "common": [("zero", 2, "I", False)] + option("suppressIfDuplicated", 6, "i")
    + [("useSystemDefaults", 14, "i", False)],
    "number": [("zero", 2, "I", False)] + option("suppressIfZero", 6, "i") + option("negativeType", 14, "H")
    + option("thousands", 20, "i") + option("leadingZero", 28, "i") + option("decimals", 36, "H")
    + option("rounding", 42, "H") + option("currencySymbolType", 48, "H") + option("oneSymbol", 54, "i")
    + option("currencyPosition", 62, "H") + option("thousandSymbol", 68, "I", True) + option("decimalSymbol", 76, "I", True)
    + option("currencySymbol", 84, "I", True) + option("clipping", 92, "i") + option("reverseSign", 100, "i")
    + [("zeroValueText", 108, "I", True)],
    "boolean": [("zero", 2, "I", False)] + option("outputType", 6, "H"),
    "date": [("zero", 2, "I", False)] + option("windowsDefault", 6, "H") + option("order", 12, "H")
    + option("year", 18, "H") + option("month", 24, "H") + option("day", 30, "H") + option("leadingDay", 36, "H")
    + [(n, o, "I", True) for n, o in (("first", 42), ("firstF", 46), ("second", 50), ("secondF", 54),
                                      ("leadingDaySep", 58), ("leadingDaySepF", 62), ("prefix", 66),
                                      ("prefixF", 70), ("suffix", 74), ("suffixF", 78))],
    "time": [("zero", 2, "I", False)] + option("base", 6, "H") + option("amPm", 12, "H") + option("hour", 18, "H")
    + option("minute", 24, "H") + option("second", 30, "H")
    + [(n, o, "I", True) for n, o in (("am", 36), ("amF", 40), ("pm", 44), ("pmF", 48), ("hourMinute", 52),
                                      ("hourMinuteF", 56), ("minuteSecond", 60), ("minuteSecondF", 64))],
    "datetime": [("zero", 2, "I", False)] + option("order", 6, "H")
    + [("separator", 12, "I", True), ("separatorF", 16, "I", True)],
    "string": [("zero", 2, "I", False)] + option("wordWrap", 6, "I") + option("firstLineIndent", 14, "H")
    + option("leftIndent", 20, "H") + option("rightIndent", 26, "H") + option("maxLines", 32, "H")
    + option("textFormat", 38, "H"),
    "numberdisplay": [("zero", 2, "I", False), ("alignment", 6, "H", False), ("suppressIfZero", 8, "i", False),
                      ("negativeType", 12, "H", False), ("thousands", 14, "i", False),
                      ("leadingZero", 18, "i", False), ("decimals", 22, "H", False), ("rounding", 24, "H", False),
                      ("currencySymbolType", 26, "H", False), ("oneSymbol", 32, "i", False),
                      ("leading", 36, "i", False), ("insideNegative", 40, "i", False),
                      ("thousandChar", 44, "H", False), ("decimalChar", 46, "H", False),
                      ("currencySymbol", 48, "I", True)],
    "booleandisplay": [("zero", 4, "I", False), ("alignment", 8, "H", False), ("outputType", 10, "H", False)],
    "datedisplay": [("zero", 2, "I", False), ("alignment", 6, "H", False), ("order", 8, "H", False),
                    ("day", 10, "H", False), ("month", 12, "H", False), ("year", 14, "H", False),
                    ("first", 16, "I", True), ("second", 20, "I", True)],
    "stringdisplay": [("zero", 4, "I", False), ("alignment", 8, "H", False), ("canGrow", 12, "i", False),
                      ("zero16", 16, "H", False)],
}

LAYOUTS["font"] = [("zero", 2, "I", False), ("height", 6, "i", False), ("width", 10, "i", False),
                   ("escapement", 14, "i", False), ("orientation", 18, "i", False), ("weight", 22, "i", False),
                   ("italic", 26, "B", False), ("underline", 27, "B", False), ("strikeOut", 28, "B", False),
                   ("charSet", 29, "B", False), ("outPrecision", 30, "B", False), ("clipPrecision", 31, "B", False),
                   ("quality", 32, "B", False), ("pitchAndFamily", 33, "B", False), ("handle", 98, "I", False),
                   ("colour", 102, "I", False), ("colourFormula", 106, "I", True), ("size", 110, "I", False)]
LAYOUTS["formulakind"] = [("zero", 2, "I", False), ("text", 6, "I", True), ("uncompiled", 10, "i", False)]
LAYOUTS["unboundkind"] = [("zero", 2, "I", False), ("text", 6, "I", True)]
LAYOUTS["specialkind"] = [("zero", 4, "I", False), ("special", 8, "H", False)]
LAYOUTS["groupkind"] = [("zero", 4, "I", False), ("group", 8, "H", False)]
LAYOUTS["parameterkind"] = [("zero", 4, "I", False)]

ROOT_KINDS = {1: "fieldformat", 2: "numberdisplay", 3: "booleandisplay", 4: "datedisplay", 5: "stringdisplay",
              6: "font", 7: "definition", 8: "formatinfo", 9: "fieldobject", 10: "sectionoptions", 11: "section", 12: "object",
              13: "report", 14: "area", 15: "olderarea", 16: "formattedvalue", 17: "recordposition", 18: "xmltags",
              19: "gridobject", 20: "grid"}
SECTION_FLAGS = ("visible", "newPageBefore", "newPageAfter", "keepTogether", "suppressIfBlank", "resetPageNumber",
                 "printAtBottom", "showArea", "underlay", "backColour")
LAYOUTS["sectionoptions"] = ([("zero", 2, "I", False)]
                             + [(n, 6 + 4 * i, "I" if n == "backColour" else "i", False)
                                for i, n in enumerate(SECTION_FLAGS)]
                             + [(n + "F", 46 + 4 * i, "I", True) for i, n in enumerate(SECTION_FLAGS)])
KIND_RECORDS = {1: "formulakind", 2: "summarykind", 3: "unboundkind", 4: "specialkind", 5: "groupkind",
                6: "parameterkind"}
DISPLAYS = {60: "numberdisplay", 16: "booleandisplay", 24: None}
TYPED = (("number", 10), ("boolean", 14), ("date", 18), ("time", 22), ("datetime", 26), ("string", 30))


def show(dump, handle, kind, indent=""):
    raw = dump.record(handle, kind)
    if show_tree(dump, raw, kind, indent):
        return
    if kind == "fieldformat":
        (zero, common) = struct.unpack_from("<II", raw, 2)
        print("%sfieldformat zero=%d" % (indent, zero))
        if common:
            show(dump, common, "common", indent + "  ")
        for name, offset in TYPED:
            (typed,) = struct.unpack_from("<I", raw, offset)
            if typed:
                show(dump, typed, name, indent + "  ")
        return
    if kind == "font":
        face = raw[34:98].decode("utf-16-le")
        if face[-1] != "\0":
            raise SystemExit("face name without its terminator")
        print("%sfont %s face='%s'" % (indent, fields(dump, raw, LAYOUTS[kind]), face.split("\0")[0]))
        return
    if kind == "definition":
        zero, name, code, kind_record, value_type, short, length = struct.unpack_from("<IIHIHHI", raw, 2)
        print("%sdefinition zero=%d name=%s kind=%d valueType=%d shortLength=%d length=%d"
              % (indent, zero, dump.text(name), code, value_type, short, length))
        if kind_record:
            show(dump, kind_record, KIND_RECORDS[code], indent + "  ")
        elif code != 0:
            raise SystemExit("kind %d without its record" % code)
        return
    if kind == "summarykind":
        zero, operation, summarised = struct.unpack_from("<IHI", raw, 2)
        print("%ssummarykind zero=%d operation=%d" % (indent, zero, operation))
        show(dump, summarised, "definition", indent + "  ")
        return
    if kind == "formatinfo":
        zero, font, format_record, definition = struct.unpack_from("<IIII", raw, 2)
        print("%sformatinfo zero=%d" % (indent, zero))
        show(dump, font, "font", indent + "  ")
        show(dump, format_record, "fieldformat", indent + "  ")
        show(dump, definition, "definition", indent + "  ")
        return
    if kind == "fieldobject":
        zero, left16, width, font, suppress, shown, defaults, display, definition, border, left = struct.unpack_from(
            "<IHHIiIiIIII", raw, 2)
        print("%sfieldobject zero=%d left16=%d width=%d suppressIfDuplicated=%d shown=%d useSystemDefaults=%d "
              "border=%d left=%d" % (indent, zero, left16, width, suppress, shown, defaults, border, left))
        if font:
            show(dump, font, "font", indent + "  ")
        if display:
            size = len(dump.blocks[display - 1])
            shown_kind = DISPLAYS.get(size)
            if shown_kind is None:  # the two 24-byte records: by the field's export value type
                shown_kind = "stringdisplay" if definition_is_text(dump, definition) else "datedisplay"
            show(dump, display, shown_kind, indent + "  ")
        show(dump, definition, "definition", indent + "  ")
        return
    print("%s%s %s" % (indent, kind, fields(dump, raw, LAYOUTS[kind])))


def handles(dump, handle, count):
    if count == 0:
        return []
    return list(struct.unpack_from("<%dI" % count, dump.blocks[handle - 1], 0))


OBJECT_KINDS = {0: "formatinfo", 1: "empty", 2: "text", 3: "line", 4: "line", 5: "empty", 6: "subreport",
                7: "gridobject", 8: "empty", 9: "empty", 10: "olapheading"}
LAYOUTS["objectformat"] = ([("zero", 2, "I", False)] + option("shown", 6, "I") + option("horAlignment", 14, "H")
                           + option("verAlignment", 20, "H") + option("keepTogether", 26, "i")
                           + option("closeBorder", 34, "I") + option("canGrow", 42, "I")
                           + option("toolTip", 50, "I", True) + option("hyperlink", 58, "I", True)
                           + option("rotation", 66, "H") + option("displayString", 72, "I", True))
LAYOUTS["border"] = ([("zero", 2, "I", False), ("top", 6, "H", False), ("left", 8, "H", False),
                      ("right", 10, "H", False), ("bottom", 12, "H", False), ("tightHorizontal", 14, "I", False),
                      ("tightVertical", 18, "I", False), ("dropShadow", 22, "I", False),
                      ("borderColour", 26, "I", False), ("backColour", 30, "I", False)]
                     + [(n + "F", o, "I", True) for n, o in (("top", 34), ("left", 38), ("right", 42),
                                                             ("bottom", 46), ("tightHorizontal", 50))]
                     + [("zero54", 54, "I", False)]
                     + [(n + "F", o, "I", True) for n, o in (("dropShadow", 58), ("borderColour", 62),
                                                             ("backColour", 66))])
LAYOUTS["empty"] = [("zero", 4, "I", False)]
LAYOUTS["olapheading"] = [("reserved2", 2, "H", False), ("zero", 4, "I", False), ("above", 8, "I", False),
                          ("dimension", 12, "I", False)]
LAYOUTS["tabstop"] = [("zero", 4, "I", False), ("position", 8, "H", False), ("alignment", 10, "H", False)]
LAYOUTS["point"] = [("zero", 4, "I", False), ("section", 8, "H", False), ("left", 10, "H", False),
                    ("top", 12, "H", False)]


LAYOUTS["sort"] = [("zero", 2, "I", False), ("direction", 10, "H", False)]
LAYOUTS["multicolumn"] = [("zero", 2, "I", False), ("name", 6, "I", True), ("second", 10, "I", True),
                          ("detailWidth", 14, "H", False), ("detailHeight", 16, "H", False),
                          ("horizontalGap", 18, "H", False), ("verticalGap", 20, "H", False),
                          ("direction", 22, "H", False)]
LAYOUTS["detail"] = ([("zero", 2, "I", False), ("value", 6, "H", False), ("kind2", 8, "I", False)]
                     + [("zero%d" % o, o, "H", False) for o in range(12, 26, 2)]
                     + [("text26", 26, "I", True), ("text30", 30, "I", True), ("grid", 34, "I", False)])
LAYOUTS["recordposition"] = [("record", 2, "I", False), ("headers", 6, "H", False), ("footers", 8, "H", False),
                             ("last", 10, "I", False)]
LAYOUTS["formattedvalue"] = [("first", 2, "I", False), ("second", 6, "I", True), ("third", 10, "i", False),
                             ("empty14", 14, "I", True), ("seventh", 18, "I", False), ("eighth", 22, "I", True),
                             ("text", 26, "I", True), ("layout", 30, "H", False), ("ninth", 32, "I", False),
                             ("tenth", 36, "I", True), ("empty40", 40, "I", True), ("fourth", 44, "I", False),
                             ("fifth", 48, "I", True), ("sixth", 52, "i", False)]
LAYOUTS["picture"] = [("zero", 4, "I", False), ("top", 8, "H", False), ("left", 10, "H", False),
                      ("width", 12, "H", False), ("height", 14, "H", False), ("kind", 16, "H", False)]
REPORT_WORDS = [("zero", 2, "I", False), ("name", 6, "I", True), ("path", 10, "I", True),
                ("comments", 14, "I", True), ("word18", 18, "H", False), ("driver", 20, "I", True),
                ("device", 24, "I", True), ("port", 28, "I", True), ("right", 36, "H", False),
                ("left", 38, "H", False), ("bottom", 40, "H", False), ("top", 42, "H", False),
                ("olderAreas", 44, "H", False), ("word46", 46, "H", False), ("areas", 72, "H", False),
                ("version", 82, "I", False), ("one94", 94, "I", False), ("value98", 98, "i", False),
                ("value102", 102, "i", False), ("one110", 110, "I", False), ("word114", 114, "H", False),
                ("text116", 116, "I", True), ("buffer", 120, "I", False)]


def child(dump, handle, kind, indent):
    if handle:
        show(dump, handle, kind, indent)


def show_report(dump, raw, indent):
    print("%sreport %s" % (indent, fields(dump, raw, REPORT_WORDS)))
    inner = indent + "  "
    (devmode, temp) = struct.unpack_from("<II", raw, 32)[0], struct.unpack_from("<I", raw, 124)[0]
    if devmode:
        block = dump.blocks[devmode - 1]
        dm_size, dm_extra = struct.unpack_from("<HH", block, 68)
        if len(block) != dm_size + dm_extra:
            raise SystemExit("printer settings of %d bytes, not %d" % (len(block), dm_size + dm_extra))
        print("%sdevmode bytes=%d" % (inner, len(block)))
    print("%stempFolder=%s" % (inner, "set" if dump.text(temp) not in ("-", "''") else "none"))
    for offset, name in ((52, "recordSelection"), (56, "groupSelection")):
        (handle,) = struct.unpack_from("<I", raw, offset)
        if handle:
            print("%s%s" % (inner, name))
            show(dump, handle, "definition", inner + "  ")
    for count_at, fields_at, sorts_at in ((60, 62, 86), (66, 68, 90)):
        (count,) = struct.unpack_from("<H", raw, count_at)
        (field_array,) = struct.unpack_from("<I", raw, fields_at)
        (sort_array,) = struct.unpack_from("<I", raw, sorts_at)
        for field, sort in zip(handles(dump, field_array, count), handles(dump, sort_array, count)):
            sort_raw = dump.record(sort, "sort")
            (sorted_field,) = struct.unpack_from("<I", sort_raw, 6)
            if sorted_field != field:
                raise SystemExit("a sort record names another field record than its list")
            show(dump, sort, "sort", inner)
            show(dump, field, "definition", inner + "  ")
    (older_count,) = struct.unpack_from("<H", raw, 44)
    (area_count,) = struct.unpack_from("<H", raw, 72)
    (older, areas, multi) = (struct.unpack_from("<I", raw, o)[0] for o in (48, 74, 78))
    for handle in handles(dump, older, older_count if older else 0):
        show(dump, handle, "olderarea", inner)
    for handle in handles(dump, areas, area_count if areas else 0):
        show(dump, handle, "area", inner)
    child(dump, multi, "multicolumn", inner)
    child(dump, struct.unpack_from("<I", raw, 106)[0], "xmltags", inner)


LAYOUTS["gridheading"] = [("zero", 2, "I", False), ("condition", 10, "H", False), ("descending", 12, "H", False),
                          ("zero14", 14, "H", False), ("gridValue", 16, "i", False),
                          ("suppressSubtotal", 20, "I", False), ("suppressLabel", 24, "I", False)]
LAYOUTS["gridline"] = [("reserved2", 2, "H", False), ("zero", 4, "I", False), ("index", 8, "H", False),
                       ("reserved10", 10, "H", False), ("width", 12, "I", False), ("style", 16, "H", False),
                       ("reserved18", 18, "H", False), ("colour", 20, "I", False), ("shown", 24, "i", False),
                       ("reserved28", 28, "I", False)]
LAYOUTS["gridobject"] = [("zero", 2, "I", False), ("rowHeadings", 6, "H", False),
                         ("columnHeadings", 12, "H", False), ("summaries", 22, "H", False),
                         ("showGrid", 28, "I", False), ("lines", 32, "H", False), ("hasHeading", 38, "I", False),
                         ("olap", 46, "I", False), ("styleWord14", 50, "i", False), ("styleWord15", 54, "i", False),
                         ("suppressEmptyRows", 58, "i", False), ("suppressEmptyColumns", 62, "i", False),
                         ("layoutMode", 66, "H", False), ("layoutValue", 68, "i", False)]
LAYOUTS["grid"] = [("zero", 2, "I", False), ("rows", 6, "H", False), ("columns", 8, "H", False),
                   ("objectLists", 14, "H", False), ("levelRows", 20, "H", False), ("value22", 22, "i", False),
                   ("value26", 26, "i", False), ("reserved30", 30, "H", False), ("reserved32", 32, "H", False),
                   ("rowSpans", 34, "I", False), ("columnSpans", 38, "I", False), ("one", 42, "I", False)]
LAYOUTS["gridrow"] = [("zero", 2, "I", False), ("height", 6, "H", False), ("level", 12, "I", False),
                      ("value", 16, "H", False), ("kind", 18, "H", False), ("slots", 20, "I", False)]
LAYOUTS["gridcell"] = [("zero", 2, "I", False), ("left16", 6, "H", False), ("top", 8, "H", False),
                       ("width", 10, "H", False), ("height", 12, "H", False), ("left", 22, "I", False),
                       ("span", 26, "i", False), ("grouping", 30, "H", False), ("kind", 32, "H", False)]


def show_grid(dump, raw, kind, indent):
    """A grid object record with its headings, summaries and lines, or a
    grid record with its rows and their cells."""
    inner = indent + "  "
    print("%s%s %s" % (indent, kind, fields(dump, raw, LAYOUTS[kind])))
    if kind == "gridobject":
        for count_at, array_at, name in ((6, 8, "rows"), (12, 14, "columns")):
            (count,) = struct.unpack_from("<H", raw, count_at)
            (array,) = struct.unpack_from("<I", raw, array_at)
            for handle in handles(dump, array, count):
                heading = dump.record(handle, "gridheading")
                print("%sgridheading of=%s %s" % (inner, name, fields(dump, heading, LAYOUTS["gridheading"])))
                child(dump, struct.unpack_from("<I", heading, 6)[0], "definition", inner + "  ")
        first, count, summaries = struct.unpack_from("<IHI", raw, 18)
        listed = handles(dump, summaries, count)
        if (first != 0) != bool(listed) or (listed and listed[0] != first):
            raise SystemExit("the first summary is not the list's first")
        for handle in listed:
            show(dump, handle, "definition", inner)
        lines, line_array = struct.unpack_from("<HI", raw, 32)
        for number, handle in enumerate(handles(dump, line_array, lines)):
            line = dump.record(handle, "gridline")
            if struct.unpack_from("<H", line, 8)[0] != number:
                raise SystemExit("grid line %d out of its order" % number)
            show(dump, handle, "gridline", inner)
        has_heading, heading = struct.unpack_from("<II", raw, 38)
        if (has_heading == 1) != (heading != 0) or has_heading not in (0, 1):
            raise SystemExit("the heading switch disagrees with the heading object")
        if heading:
            print("%sheadingobject" % inner)
            show(dump, heading, "object", inner + "  ")
        return
    spans = []
    for at in (34, 38):
        (block,) = struct.unpack_from("<I", raw, at)
        words = dump.blocks[block - 1] if block else b""
        if len(words) % 2:
            raise SystemExit("a span array of odd length")
        spans.append(",".join(str(w) for (w,) in struct.iter_unpack("<H", words)) or "-")
    print("%sgridspans rows=%s columns=%s" % (inner, spans[0], spans[1]))
    list_count, lists = struct.unpack_from("<HI", raw, 14)
    if (list_count == 0) != (lists == 0):
        raise SystemExit("an object-list count without its array, or an array without a count")
    for number, handle in enumerate(handles(dump, lists, list_count)):
        listed = dump.record(handle, "objectlist")
        zero, count, objects = struct.unpack_from("<IHI", listed, 2)
        print("%sobjectlist number=%d zero=%d objects=%d" % (inner, number, zero, count))
        for obj in handles(dump, objects, count):
            show(dump, obj, "object", inner + "  ")
    count, columns, rows = struct.unpack_from("<HHI", raw, 6)
    for handle in handles(dump, rows, count):
        row = dump.record(handle, "gridrow")
        print("%sgridrow %s" % (inner, fields(dump, row, LAYOUTS["gridrow"])))
        slots, cells = struct.unpack_from("<I", row, 20)[0], struct.unpack_from("<I", row, 8)[0]
        for cell in handles(dump, cells, slots):
            if not cell:
                print("%s  none" % inner)
                continue
            cell_raw = dump.record(cell, "gridcell")
            (left16,) = struct.unpack_from("<H", cell_raw, 6)
            (left,) = struct.unpack_from("<I", cell_raw, 22)
            if left16 != left & 0xFFFF:
                raise SystemExit("a cell's two lefts disagree")
            (value,) = struct.unpack_from("<I", cell_raw, 18)
            shown = dump.blocks[value - 1].hex() if value else "-"
            print("%s  gridcell %s value=%s" % (inner, fields(dump, cell_raw, LAYOUTS["gridcell"]), shown))
            child(dump, struct.unpack_from("<I", cell_raw, 14)[0], "object", inner + "    ")


def show_tree(dump, raw, kind, indent):
    """The records that hold others: sections, objects, texts, lines."""
    if kind in ("gridobject", "grid"):
        show_grid(dump, raw, kind, indent)
        return True
    if kind == "report":
        show_report(dump, raw, indent)
        return True
    if kind == "area":
        zero, code, kind_record, options, count, sections, link, tags = struct.unpack_from("<IHIIHIII", raw, 2)
        print("%sarea zero=%d kind=%d sections=%d" % (indent, zero, code, count))
        inner = indent + "  "
        child(dump, kind_record, "group" if code in (2, 4) else "detail", inner)
        show(dump, options, "sectionoptions", inner)
        for handle in handles(dump, sections, count):
            show(dump, handle, "section", inner)
        show(dump, link, "arealink", inner)
        child(dump, tags, "xmltags", inner)
        return True
    if kind == "group":
        zero, number, condition, word1, word2, value1, value2 = struct.unpack_from("<IHIHHII", raw, 2)
        print("%sgroup zero=%d number=%d words=%d,%d values=%d,%d" % (indent, zero, number, word1, word2, value1,
                                                                        value2))
        child(dump, condition, "definition", indent + "  ")
        return True
    if kind == "arealink":
        zero, pair_kind, tags = struct.unpack_from("<IHI", raw, 2)
        print("%sarealink zero=%d pairKind=%d" % (indent, zero, pair_kind))
        child(dump, tags, "xmltags", indent + "  ")
        return True
    if kind == "subreport":
        zero, report, on_demand, font = struct.unpack_from("<IIiI", raw, 2)
        print("%ssubreport zero=%d onDemand=%d" % (indent, zero, on_demand))
        child(dump, report, "report", indent + "  ")
        child(dump, font, "font", indent + "  ")
        return True
    if kind == "xmltags":
        zero, flag, name, count, tags = struct.unpack_from("<IiIII", raw, 2)
        print("%sxmltags zero=%d flag=%d name=%s count=%d" % (indent, zero, flag, dump.text(name), count))
        for handle in handles(dump, tags, count):
            tag = dump.record(handle, "xmltag")
            zero, obj, name, value, third, refers, tag_kind = struct.unpack_from("<IIIIIHH", tag, 2)
            print("%s  xmltag zero=%d name=%s value=%s third=%s refersToObject=%d kind=%d"
                  % (indent, zero, dump.text(name), dump.text(value), dump.text(third), refers, tag_kind))
            if (obj != 0) != (refers == 1):
                raise SystemExit("a tag's object flag disagrees with its object")
            child(dump, obj, "object", indent + "    ")
        return True
    if kind == "olderarea":
        zero, code, kind_record, height, options, lines, line_array, pictures, picture_array = struct.unpack_from(
            "<IHIHIHIHI", raw, 2)
        print("%solderarea zero=%d kind=%d height=%d lines=%d pictures=%d"
              % (indent, zero, code, height, lines, pictures))
        inner = indent + "  "
        child(dump, kind_record, "group" if code in (2, 4) else "detail", inner)
        show(dump, options, "sectionoptions", inner)
        for handle in handles(dump, line_array, lines):
            show(dump, handle, "lineofobjects", inner)
        for handle in handles(dump, picture_array, pictures):
            show(dump, handle, "picture", inner)
        return True
    if kind == "lineofobjects":
        zero, height, height2, z10, z12, count, objects, z22, z24, z28, z30 = struct.unpack_from(
            "<IHHHIHIHIHI", raw, 2)
        if height != height2 or any((z10, z12, z22, z24, z28, z30)):
            raise SystemExit("a line of objects with unequal heights or reserved fields set")
        print("%slineofobjects zero=%d height=%d objects=%d" % (indent, zero, height, count))
        for handle in handles(dump, objects, count):
            if handle:
                obj = dump.record(handle, "fieldobject")
                (left,) = struct.unpack_from("<I", obj, 38)
                print("%s  fieldobject left=%d" % (indent, left))
            else:
                print("%s  none" % indent)
        return True
    if kind == "section":
        zero, height, options, count, objects, tags = struct.unpack_from("<IHIHII", raw, 2)
        print("%ssection zero=%d height=%d objects=%d xmlTags=%d" % (indent, zero, height, count, tags != 0))
        show(dump, options, "sectionoptions", indent + "  ")
        for handle in handles(dump, objects, count):
            show(dump, handle, "object", indent + "  ")
        child(dump, tags, "xmltags", indent + "  ")
        return True
    if kind == "object":
        (zero, top16, left16, width16, height16, format_record, border, code, kind_record, tags, name, top, left,
         width, height) = struct.unpack_from("<IHHHHIIHIIIIIII", raw, 2)
        print("%sobject zero=%d top16=%d left16=%d width16=%d height16=%d kind=%d xmlTags=%d name=%s top=%d "
              "left=%d width=%d height=%d" % (indent, zero, top16, left16, width16, height16, code, tags != 0,
                                               dump.text(name), top, left, width, height))
        show(dump, format_record, "objectformat", indent + "  ")
        show(dump, border, "border", indent + "  ")
        if kind_record:
            show(dump, kind_record, OBJECT_KINDS[code], indent + "  ")
        child(dump, tags, "xmltags", indent + "  ")
        return True
    if kind == "text":
        zero, count, paragraphs, suppress, option3 = struct.unpack_from("<IHIii", raw, 2)
        print("%stext zero=%d paragraphs=%d suppressIfDuplicated=%d textOption=%d"
              % (indent, zero, count, suppress, option3))
        for handle in handles(dump, paragraphs, count):
            show(dump, handle, "paragraph", indent + "  ")
        return True
    if kind == "paragraph":
        zero, alignment, first, left, right, count, elements, tabs, tab_array = struct.unpack_from(
            "<IHHHHHIHI", raw, 2)
        print("%sparagraph zero=%d alignment=%d firstLineIndent=%d leftIndent=%d rightIndent=%d elements=%d "
              "tabs=%d" % (indent, zero, alignment, first, left, right, count, tabs))
        for handle in handles(dump, elements, count):
            show(dump, handle, "element", indent + "  ")
        for handle in handles(dump, tab_array, tabs):
            show(dump, handle, "tabstop", indent + "  ")
        return True
    if kind == "element":
        zero, code, record = struct.unpack_from("<IHI", raw, 2)
        print("%selement zero=%d kind=%d" % (indent, zero, code))
        show(dump, record, "textrun" if code == 0 else "formatinfo", indent + "  ")
        return True
    if kind == "textrun":
        zero, font, text = struct.unpack_from("<III", raw, 2)
        print("%stextrun zero=%d text=%s" % (indent, zero, dump.text(text).replace("\n", "\\n")))
        show(dump, font, "font", indent + "  ")
        return True
    if kind == "line":
        zero, start, end, empty = struct.unpack_from("<IIII", raw, 4)
        print("%sline zero=%d" % (indent, zero))
        for handle, name in ((start, "point"), (end, "point"), (empty, "empty")):
            show(dump, handle, name, indent + "  ")
        return True
    return False


def definition_is_text(dump, handle):
    (value_type,) = struct.unpack_from("<H", dump.blocks[handle - 1], 16)
    return value_type in (10, 11)


def main():
    with open(sys.argv[1], "rb") as f:
        dump = Dump(f.read())
    for kind, handle in dump.roots:
        show(dump, handle, ROOT_KINDS[kind])


main()
