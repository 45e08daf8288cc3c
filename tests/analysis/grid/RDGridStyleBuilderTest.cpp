// The built-in grid styles written into a cross-tab expert's description:
// options and colours, the grid lines after the style, and the label and
// cell formats, each style against the values it is documented to give.
#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/grid/BuiltInGridStyles.h"
#include "analysis/grid/RDGridStyleBuilder.h"
#include "foundation/fonts/FontManager.h"
#include "report/sections/RDGroupOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Differs from 0xFFFFFF, which the tables use as a colour in its own right: a back colour of
// FFFFFF is printed by gridStyleFormatText, while this value is treated as no back colour and left
// out.
constexpr uint32_t gridStyleNone = 0xFFFFFFFF;

// The table rows fill this by position, so the order of the members is the order of the columns in
// the table. The last four are the colours of the first two row groups and the first two column
// groups, which is why the test that reads them builds two of each.
struct GridStyleOptionsRow {
    uint16_t margins, indentLabels;
    int32_t indent;
    uint16_t totalsOnTop, totalsOnLeft;
    uint32_t rowGrandTotal, columnGrandTotal, row0, row1, column0, column1;
};

// The options and colours each style leaves.
const GridStyleOptionsRow gridStyleOptionRows[18] = {
    {1, 0, 720, 0, 0, gridStyleNone, gridStyleNone, gridStyleNone, gridStyleNone, gridStyleNone, gridStyleNone},
    {0, 1, 0, 0, 0, 0x808080, 0x808080, 0xFF0000, 0xC0C0C0, 0xFF0000, 0xC0C0C0},
    {0, 1, 0, 0, 0, 0xBC7676, 0xBC7676, 0xD7ACAC, 0xF1E2E2, 0xD7ACAC, 0xF1E2E2},
    {0, 1, 0, 0, 0, 0xB77B00, 0xB77B00, 0xCD8B00, 0xE1E0DF, 0xCD8B00, 0xE1E0DF},
    {0, 1, 0, 0, 0, 0xA0A50A, 0xA0A50A, 0xC6CA0B, 0xE6E6C8, 0xC6CA0B, 0xE6E6C8},
    {0, 1, 0, 0, 0, 0x53D7FD, 0x53D7FD, 0x94E7FE, 0xA9EBFE, 0x94E7FE, 0xA9EBFE},
    {0, 1, 0, 0, 0, 0x565889, 0x565889, 0x7B7DAC, 0xB4B5CF, 0x7B7DAC, 0xB4B5CF},
    {0, 1, 0, 0, 0, 0x808080, 0x808080, 0xC0C0C0, 0xE8E8E8, 0xC0C0C0, 0xE8E8E8},
    {1, 1, 720, 1, 0, 0x94BCA9, 0xFFFFFF, 0xB9D2C7, gridStyleNone, gridStyleNone, gridStyleNone},
    {0, 1, 432, 0, 0, gridStyleNone, gridStyleNone, 0x94BCA9, gridStyleNone, gridStyleNone, gridStyleNone},
    {1, 1, 288, 0, 0, 0xB1B3BE, 0xFFFFFF, 0xC0C1CB, gridStyleNone, gridStyleNone, gridStyleNone},
    {1, 1, 288, 1, 0, 0xFFFFFF, gridStyleNone, gridStyleNone, 0xC0C1CB, gridStyleNone, gridStyleNone},
    {1, 1, 720, 1, 0, 0xFFFFFF, 0xFFFFFF, 0x5AD1FE, gridStyleNone, gridStyleNone, gridStyleNone},
    {0, 1, 432, 1, 0, gridStyleNone, gridStyleNone, 0x85DDFE, gridStyleNone, gridStyleNone, gridStyleNone},
    {1, 1, 288, 1, 0, 0xFFFFFF, gridStyleNone, gridStyleNone, gridStyleNone, 0xFF9844, gridStyleNone},
    {0, 1, 0, 0, 0, gridStyleNone, 0xF596B8, gridStyleNone, 0xFCDAE6, gridStyleNone, gridStyleNone},
    {1, 1, 288, 1, 0, 0xFFFFFF, gridStyleNone, gridStyleNone, gridStyleNone, 0x7E4703, gridStyleNone},
    {0, 1, 0, 0, 0, gridStyleNone, 0x3383FB, gridStyleNone, 0x3383FB, gridStyleNone, gridStyleNone},
};

// The lines after each style, as "line:colour:width" for every line that is
// drawn or carries a colour or width; a drawn line is marked with "*".
const char* const gridStyleLineRows[18] = {
    "*0 *1 *2 *3 *4 *5 *6 *7 *8 *9 *10 *11 *12 *13 *14 *15 *16 *17 *18 *19",
    "*2 *3 *4 *5 *8 *9 *10 *11 *12 *13 *14 *15",
    "*2 *3 *4 *5 *8 *9 *10 *11 *12 *13 *14 *15",
    "*2 *3 *4 *5 *8 *9 *10 *11 *12 *13 *14 *15",
    "*2 *3 *4 *5 *8 *9 *10 *11 *12 *13 *14 *15",
    "*2 *3 *4 *5 *8 *9 *10 *11 *12 *13 *14 *15",
    "*2 *3 *4 *5 *8 *9 *10 *11 *12 *13 *14 *15",
    "*2 *3 *4 *5 *8 *9 *10 *11 *12 *13 *14 *15",
    "*0 *1 *3 *13 *14 *18 *19",
    "*2:52836A:40 *3:52836A:40 *8:52836A:40 9::40 *14:52836A:40",
    "1:400080:20 *2:400080:20 *3:400080:20 *4:400080:20 9::20 *11:400080:20 *13:400080:20 *14:400080:20 "
    "*15:400080:20 *18:400080:20 *19:400080:20",
    "1:400080:20 *2:B1B3BE:20 *3:400080:20 *4:B1B3BE:20 *5:B1B3BE:20 *6:B1B3BE:20 *7:B1B3BE:20 *8:B1B3BE:20 "
    "9::20 *10:B1B3BE:20 *11:B1B3BE:20 *12:B1B3BE:20 13:400080:20 *14:400080:20 *15:B1B3BE:20 16::20 17::20 "
    "*18:400080:20 *19:400080:20",
    "*0 *1 *2 *3 *4 *9 *13 *14 *15 *16 *18 *19",
    "*2:800000:40 *3:800000:40 *8:800000:40 9::40 *14:800000:40",
    "*2:FF9844:40 *3:FF9844:40 *4:FF9844:40 5::40 *8:FF9844:40 9::40 *10:FF9844:40 *11:FF9844:40 *14:FF9844:40 "
    "*15:FF9844:40",
    "*2 *3 *4 *8 *10 *11 *14 *15 *18 *19",
    "1:400080:20 *3:400080:20 13:400080:20 *14:400080:20 *18:400080:20 *19:400080:20",
    "*18 *19",
};

// Writes the lines as one string, so that a style's whole set is compared at once and a mismatch
// shows both sets in full. A drawn line with neither colour nor width gives "*2", an undrawn one
// with width 40 gives "9::40", and a drawn and coloured one gives "*2:52836A:40".
std::string gridStyleLinesOf(const RDGridObjectFormattingOptions& options)
{
    std::string out;
    for (int32_t line = 0; line < RDGridObjectFormattingOptions::LineCount; ++line) {
        const RDLineInGridObjectInfo& info = options.getLineInfo(line);
        // Checked here for all lines, before the skip below, because the style does not appear in
        // the returned text. Calling this helper is therefore a test in itself, not just a
        // conversion.
        EXPECT_EQ(info.style, 1u) << "line " << line;
        // An undrawn line without colour and width has nothing to report. An undrawn line that
        // does carry one of them goes on, since the styles are expected to leave such values
        // behind.
        if (!info.shown && info.colour == 0 && info.width == 0)
            continue;
        char text[40];
        // The three forms keep the cases apart: no attributes, a width without a colour, marked by
        // the empty field between two colons, and a colour with its width. A colour whose width is
        // 0 takes the last form and ends in ":0".
        if (info.colour == 0 && info.width == 0)
            std::snprintf(text, sizeof text, "%s%d", info.shown ? "*" : "", line);
        else if (info.colour == 0)
            std::snprintf(text, sizeof text, "%s%d::%d", info.shown ? "*" : "", line, info.width);
        else
            std::snprintf(text, sizeof text, "%s%d:%X:%d", info.shown ? "*" : "", line, info.colour, info.width);
        // The space goes in front of each entry except the first, so the text has no trailing
        // blank and matches the table strings exactly.
        out += (out.empty() ? "" : " ") + std::string(text);
    }
    return out;
}

// A format as "face points [bold] [italic] [#text] [left|centred|right]
// [lines LRTB] [shadow] [border #c] [back #c]".
std::string gridStyleFormatText(const ObjectInGridFmtOptions& format)
{
    // Turns a format into the text used in the expected tables. Attributes at their plain value
    // are left out, so the plain format reads just "Arial 10", and the parts follow in a fixed
    // order that the table entries have to keep.
    const CSFontDescription& font = format.font;
    // The size is divided by 20 to get points, so 240 prints as 12. The division drops a
    // remainder: 250 would print as 12 as well.
    std::string out = font.faceName.ToUtf8() + " " + std::to_string(font.size / 20);
    // Exactly 700 counts as bold here; another weight leaves no trace in the text.
    if (font.weight == 700)
        out += " bold";
    if (font.effects & CSFontDescription::EffectItalic)
        out += " italic";
    char text[64];
    // A text colour of 0 is left out. The number is printed without leading zeros, which is why
    // the tables contain a five-digit colour such as #7BAFE.
    if (format.colour) {
        std::snprintf(text, sizeof text, " #%X", format.colour);
        out += text;
    }
    // Indexed by the alignment value: 1 is left, 2 centred and 3 right, while 0 adds nothing and
    // so leaves the plain format short.
    const char* const alignments[] = {"", " left", " centred", " right", " justified"};
    out += alignments[format.horizontalAlignment & 3];
    const BorderAttributes& b = format.border;
    if (b.leftLineStyle || b.rightLineStyle || b.topLineStyle || b.bottomLineStyle) {
        std::snprintf(text, sizeof text, " lines %d%d%d%d", b.leftLineStyle, b.rightLineStyle, b.topLineStyle,
            b.bottomLineStyle);
        out += text;
    }
    if (b.hasDropShadow)
        out += " shadow";
    // Printed independently of the lines above, so a border colour shows even when no side has a
    // line, as one table entry expects. A border colour of 0 is left out.
    if (b.borderColor) {
        std::snprintf(text, sizeof text, " border #%X", b.borderColor);
        out += text;
    }
    if (b.backColor != gridStyleNone) {
        std::snprintf(text, sizeof text, " back #%X", b.backColor);
        out += text;
    }
    return out;
}

using GridStyleFormats = std::map<std::string, std::string>;

// Keys: R0T, R0F ... C2F for the label entries' text and field parts, c0 to
// c8 for the cells. Entries not given are the plain label and summary,
// "Arial 10".
GridStyleFormats gridStyleBasic(const char* grandTotal)
{
    // Styles 1 to 7 share their formats and differ in this back colour alone. The argument must be
    // spelled as %X prints it, in capitals and without leading zeros, because it is compared as
    // text. It repeats the row grand total colour from the options table for the same style.
    const std::string back = std::string("Arial 10 left back #") + grandTotal;
    // Names missing from this map, such as R1T or C2T, are not skipped by the test: it expects the
    // plain format for them.
    return {{"R0T", back}, {"R0F", back}, {"C0T", back}, {"C0F", back},
        {"R1F", "Arial 10 centred"}, {"C1F", "Arial 10 centred"}, {"R2F", "Arial 10 right"},
        {"C2F", "Arial 10 right"}, {"c0", "Arial 10 bold italic"}, {"c1", "Arial 10 bold italic"},
        {"c3", "Arial 10 bold italic"}, {"c4", "Arial 10 bold italic"}, {"c2", "Arial 10 italic back #FFFFFF"},
        {"c5", "Arial 10 italic back #FFFFFF"}, {"c6", "Arial 10 bold back #FFFFFF"},
        {"c7", "Arial 10 bold back #FFFFFF"}, {"c8", "Arial 10 back #FFFFFF"}};
}

const GridStyleFormats& gridStyleFormatRows(uint32_t style)
{
    // Built on the first call and kept, so the returned reference stays valid. The position in the
    // vector is the style number: an empty map for style 0, which expects plain formats
    // throughout, then the seven basic styles, then styles 8 to 17 in order. An entry put in
    // between would shift all the later ones.
    static const std::vector<GridStyleFormats> rows = {
        {},
        gridStyleBasic("808080"), gridStyleBasic("BC7676"), gridStyleBasic("B77B00"), gridStyleBasic("A0A50A"),
        gridStyleBasic("53D7FD"), gridStyleBasic("565889"), gridStyleBasic("808080"),
        {{"R0T", "Arial Black 12 #52836A left"}, {"R0F", "Arial Black 12 #52836A left"},
            {"R1T", "Arial 10 right"}, {"R1F", "Arial Black 12 #2C4539 left"},
            {"C0T", "Arial Black 12 #2C4539 centred"}, {"C0F", "Arial Black 12 #2C4539 centred"},
            {"C1T", "Arial 10 bold #52836A right"},
            {"C1F", "Arial Black 12 #2C4539 centred lines 1111 shadow border #52836A"},
            {"c0", "Arial 12 bold italic"}, {"c1", "Arial 11 bold italic"}, {"c2", "Arial 10 italic"}},
        {{"R0T", "Arial 10 left"}, {"R0F", "Arial 10 left"}, {"R1F", "Arial Black 12 left"},
            {"C0T", "Arial Black 14 bold #52836A centred lines 0001 border #2C4539"},
            {"C0F", "Arial Black 14 bold #52836A centred lines 0001 border #2C4539"},
            {"C1F", "Arial Black 12 centred back #B9D2C7"}, {"C2F", "Arial Black 12 centred back #B9D2C7"},
            {"c0", "Arial 11 bold italic"}, {"c1", "Arial 10 bold italic"}, {"c2", "Arial 10 bold italic"},
            {"c3", "Arial 10 bold"}, {"c4", "Arial 10 bold"}, {"c5", "Arial 10 bold"}},
        {{"R0T", "Arial 16 #364E74 left"}, {"R0F", "Arial 16 #364E74 left"},
            {"R1F", "Arial 16 italic #364E74 left"}, {"R2F", "Arial 14 #494241 lines 1111 shadow border #7B7E8A"},
            {"C0T", "Arial 18 #4D4E53 centred"}, {"C0F", "Arial 18 #4D4E53 centred"},
            {"C1T", "Arial 12 bold #364E74 centred"},
            {"C1F", "Arial 20 #554848 centred lines 1111 shadow border #7B7E8A"},
            {"C2F", "Arial 12 bold #364E74"}, {"c0", "Arial 10 bold italic"}, {"c1", "Arial 10 bold italic"},
            {"c2", "Arial 10 bold"}, {"c4", "Arial 10 italic"}, {"c7", "Arial 10 italic"}},
        {{"R0T", "Arial 12 #5E6068 left"}, {"R0F", "Arial 12 #5E6068 left"},
            {"R1F", "Arial 12 bold italic #364E74 left"}, {"R2F", "Arial 12 bold"},
            {"C0T", "Arial 14 #494241 centred"}, {"C0F", "Arial 14 #494241 centred"},
            {"C1T", "Arial 12 bold italic #364E74 right"}, {"C1F", "Arial 16 bold #494241 centred"},
            {"C2F", "Arial 12 bold #364E74"}, {"c0", "Arial 10 bold italic"}, {"c3", "Arial 10 bold italic"},
            {"c1", "Arial 10 italic"}},
        {{"R0T", "Arial Black 12 #7BAFE left"}, {"R0F", "Arial Black 12 #7BAFE left"},
            {"R1F", "Arial Black 12 left"}, {"C0T", "Arial Black 12 #7BAFE centred"},
            {"C0F", "Arial Black 12 #7BAFE centred"}, {"C1T", "Arial 10 bold #7BAFE right"},
            {"C1F", "Arial Black 12 centred lines 1111 shadow border #5AD1FE"}, {"c0", "Arial 11 bold"},
            {"c1", "Arial 11 bold italic"}, {"c2", "Arial 10 italic"}},
        {{"R0T", "Arial 10 left"}, {"R0F", "Arial 10 left"}, {"R1F", "Arial Black 12"},
            {"R2F", "Arial 10 left"}, {"C0T", "Arial Black 14 #5AD1FE centred lines 0001 border #800000"},
            {"C0F", "Arial Black 14 #5AD1FE centred lines 0001 border #800000"},
            {"C1F", "Arial Black 12 centred back #85DDFE"}, {"C2F", "Arial Black 12 centred back #85DDFE"},
            {"c0", "Arial 10 bold italic #BB0000"}, {"c1", "Arial 10 bold italic #BB0000"},
            {"c2", "Arial 10 bold italic #BB0000"}, {"c3", "Arial 10 bold italic #BB0000"},
            {"c4", "Arial 10 bold #BB0000"}, {"c5", "Arial 10 bold #BB0000"}, {"c6", "Arial 10 italic #BB0000"},
            {"c7", "Arial 10 #BB0000"}, {"c8", "Arial 10 #BB0000"}},
        {{"R0T", "Arial 12 #F06C00 left"}, {"R0F", "Arial 12 #F06C00 left"}, {"R1F", "Arial 12 bold #F06C00"},
            {"R2F", "Arial 10 bold italic #F06C00"}, {"C0T", "Arial 12 bold #F06C00 centred"},
            {"C0F", "Arial 12 bold #F06C00 centred"}, {"C1T", "Arial 12 bold #FFE8D5 right"},
            {"C1F", "Arial 14 bold #FFE8D5 centred"}, {"C2F", "Arial 10 bold #F06C00"},
            {"c1", "Arial 12 bold #FFE8D5"}, {"c4", "Arial 12 bold #FFE8D5"}, {"c7", "Arial 12 bold #FFE8D5"}},
        {{"R0T", "Arial 10 bold italic left"}, {"R0F", "Arial 10 bold italic left"},
            {"R1F", "Arial 12 bold italic"}, {"R2F", "Arial 12 left"}, {"C0T", "Arial 14 bold left back #F596B8"},
            {"C0F", "Arial 14 bold left back #F596B8"}, {"C1F", "Arial 16 bold left back #F596B8"},
            {"C2F", "Arial 16 bold left back #F596B8"}, {"c0", "Arial 10 left"}, {"c1", "Arial 10 left"},
            {"c2", "Arial 10 left"}, {"c3", "Arial 10 left"}, {"c4", "Arial 10 left"}, {"c5", "Arial 10 left"},
            {"c6", "Arial 10 left"}, {"c7", "Arial 10 bold left"}, {"c8", "Arial 10 bold left"}},
        {{"R0T", "Arial 10 #400080 left"}, {"R0F", "Arial 10 #400080 left"}, {"R1F", "Arial 12 bold #7E4703 left"},
            {"R2F", "Arial 10 bold italic #400080"}, {"C0T", "Arial Black 10 #400080 centred"},
            {"C0F", "Arial Black 10 #400080 centred"}, {"C1T", "Arial 10 bold #FCEDDA right"},
            {"C1F", "Arial Black 12 #FCEDDA centred lines 4444 border #FFFFFF"}, {"C2F", "Arial 10 bold #400080"},
            {"c1", "Arial 12 #FCEDDA"}, {"c4", "Arial 12 #FCEDDA"}, {"c7", "Arial 12 #FCEDDA"},
            {"c8", "Arial 12 bold #400080"}},
        {{"R0T", "Arial 10 bold left"}, {"R0F", "Arial 10 bold left"}, {"R1F", "Arial 12 bold #156DFF border #FFFFFF"},
            {"R2F", "Arial 12 bold left"}, {"C0T", "Arial 14 bold #D6E6FE left back #3383FB"},
            {"C0F", "Arial 14 bold #D6E6FE left back #3383FB"}, {"C1T", "Arial 10 centred"},
            {"C2T", "Arial 10 centred"}, {"C1F", "Arial 16 bold #D6E6FE left back #3383FB"},
            {"C2F", "Arial 16 bold #D6E6FE left back #3383FB"}, {"c0", "Arial 12 bold left"},
            {"c4", "Arial 12 left"}, {"c5", "Arial 12 left"}, {"c1", "Arial 10 left"}, {"c2", "Arial 10 left"},
            {"c3", "Arial 10 left"}, {"c6", "Arial 10 left"}, {"c7", "Arial 10 left"}, {"c8", "Arial 10 left"}},
    };
    // The index is not checked, so the caller must pass a style below 18, the number of maps in
    // the vector.
    return rows[style];
}

// Holds the description that the builders write into. Each test starts with a new one and without
// groups, and adds as many as it needs.
class RDGridStyleBuilderTest : public ::testing::Test {
protected:
    // A description with `rows` row groupings and `columns` column groupings,
    // each coloured so that a reset shows.
    void addGroups(uint16_t rows, uint16_t columns)
    {
        // The same default options serve all the groups, as these tests look at the colours and
        // not at the grouping itself.
        RDGroupOptions options;
        // The colour 0x123456 appears in none of the expected rows, so a group that a style forgot
        // to write cannot pass by chance.
        for (uint16_t n = 0; n < rows; ++n)
            ASSERT_EQ(description.addRowGroup(options, 0x123456, CString()), 0u);
        for (uint16_t n = 0; n < columns; ++n)
            ASSERT_EQ(description.addColumnGroup(options, 0x123456, CString()), 0u);
    }
    // Makes the names used in the format tables: axis 'R', entry 1 and part 'F' give "R1F".
    static std::string key(char axis, size_t entry, char part)
    {
        return std::string(1, axis) + std::to_string(entry) + part;
    }

    FontManager fonts;
    CrossTabDescription description;
};

TEST_F(RDGridStyleBuilderTest, EveryStyleGivesItsOptionsColoursLinesAndFormats)
{
    addGroups(2, 2);
    // One description goes through all the styles in turn without being reset. Each style must
    // therefore overwrite whatever the one before it left, and a value it omits shows up as a
    // mismatch.
    for (uint32_t style = 0; style < BuiltInGridStyles::StyleCount; ++style) {
        // Adds the style number to each failure message inside the loop, including those raised in
        // the helpers.
        SCOPED_TRACE("style " + std::to_string(style));
        RDGridStyleBuilder builder(description, &fonts);
        // Zero means success. Stopping here avoids comparing a description that the style was not
        // applied to.
        ASSERT_EQ(builder.applyStyle(style), 0u);
        const GridStyleOptionsRow& row = gridStyleOptionRows[style];
        EXPECT_EQ(description.showCellMargins, row.margins);
        EXPECT_EQ(description.indentRowLabels, row.indentLabels);
        EXPECT_EQ(description.rowLabelIndent, row.indent);
        EXPECT_EQ(description.columnTotalsOnTop, row.totalsOnTop);
        EXPECT_EQ(description.rowTotalsOnLeft, row.totalsOnLeft);
        EXPECT_EQ(description.rowGrandTotalColour, row.rowGrandTotal);
        EXPECT_EQ(description.columnGrandTotalColour, row.columnGrandTotal);
        EXPECT_EQ(description.rowGroups[0]->colour, row.row0);
        EXPECT_EQ(description.rowGroups[1]->colour, row.row1);
        EXPECT_EQ(description.columnGroups[0]->colour, row.column0);
        EXPECT_EQ(description.columnGroups[1]->colour, row.column1);
        // The helper also checks the style of each line while it builds the text.
        EXPECT_EQ(gridStyleLinesOf(description.formattingOptions), gridStyleLineRows[style]);

        const GridStyleFormats& expected = gridStyleFormatRows(style);
        // A name without an entry in the table is expected to be plain, so the tables list just
        // the departures from "Arial 10" and the test still checks all the formats. The name goes
        // into the failure message, since the text alone does not say which format it came from.
        auto expect = [&](const std::string& name, const ObjectInGridFmtOptions& format) {
            const auto found = expected.find(name);
            EXPECT_EQ(gridStyleFormatText(format), found == expected.end() ? "Arial 10" : found->second) << name;
        };
        // Two groups on an axis need three label entries: entry 0 carries the grand total's format
        // and the others belong to the groups. The cells pair each row level with each column
        // level, 3 * 3 = 9. These are assertions because the loops below index the lists without a
        // further check.
        ASSERT_EQ(description.rowStyles.size(), 3u);
        ASSERT_EQ(description.columnStyles.size(), 3u);
        ASSERT_EQ(description.cellStyles.size(), 9u);
        EXPECT_TRUE(description.rowStylesEnabled && description.columnStylesEnabled && description.cellStylesEnabled);
        for (size_t entry = 0; entry < 3; ++entry) {
            // The first pair fixes the element type and the second is converted to it, so both
            // label lists must have the same type. The loop runs the same checks on rows and
            // columns, with the letter going into the key.
            for (auto [axis, list] : {std::pair{'R', &description.rowStyles}, {'C', &description.columnStyles}}) {
                const TextAndFieldLabelInGridFmt& label = *(*list)[entry];
                // Both parts must be marked as present in addition to having the right format,
                // even where the format is the plain one.
                EXPECT_EQ(label.textPartFlag, 1);
                EXPECT_EQ(label.fieldPartFlag, 1);
                expect(key(axis, entry, 'T'), label.textPart);
                expect(key(axis, entry, 'F'), label.fieldPart);
            }
        }
        // The cell names run from c0 to c8 in the order of the list.
        for (size_t cell = 0; cell < 9; ++cell)
            expect("c" + std::to_string(cell), *description.cellStyles[cell]);
    }
}

TEST_F(RDGridStyleBuilderTest, BasicBlueAfterDijonLeavesNothingOfDijon)
{
    addGroups(2, 2);
    RDGridStyleBuilder builder(description, &fonts);
    // Style 13 puts the column totals on top, indents the row labels by 432 and colours the cell
    // text BB0000. Style 1 expects 0, 0 and no text colour, so each check below fails if the
    // second call merely adds to the first.
    ASSERT_EQ(builder.applyStyle(13), 0u);
    ASSERT_EQ(builder.applyStyle(1), 0u);
    EXPECT_EQ(description.columnTotalsOnTop, 0);
    EXPECT_EQ(description.rowLabelIndent, 0);
    EXPECT_EQ(gridStyleLinesOf(description.formattingOptions), gridStyleLineRows[1]);
    EXPECT_EQ(gridStyleFormatText(*description.cellStyles[7]), "Arial 10 bold back #FFFFFF");
    EXPECT_EQ(gridStyleFormatText(description.columnStyles[0]->textPart), "Arial 10 left back #808080");
    // Under style 13 this entry is "Arial Black 12" aligned left, so face, size and alignment all
    // have to be replaced.
    EXPECT_EQ(gridStyleFormatText(description.rowStyles[1]->fieldPart), "Arial 10 centred");
}

TEST_F(RDGridStyleBuilderTest, ADrawnLineWidthReachesAnUndrawnPartner)
{
    RDGridStyleBuilder builder(description, &fonts);
    builder.setAllGridLines(0, 0, 0, 1);
    description.setGridLine(2, 1, 0x52836A, 40, 1);
    EXPECT_TRUE(description.formattingOptions.isShown(2));
    EXPECT_FALSE(description.formattingOptions.isShown(9));
    EXPECT_EQ(description.formattingOptions.getWidth(9), 40);
    EXPECT_EQ(description.formattingOptions.getColour(9), 0u);
}

TEST_F(RDGridStyleBuilderTest, AThirdRowGroupingGetsNoColour)
{
    // Three rows exceed the two row colours a style has, and the single column uses just the first
    // of the two column colours.
    addGroups(3, 1);
    RDGridStyleBuilder builder(description, &fonts);
    ASSERT_EQ(builder.applyStyle(1), 0u);
    EXPECT_EQ(description.rowGroups[0]->colour, 0xFF0000u);
    EXPECT_EQ(description.rowGroups[1]->colour, 0xC0C0C0u);
    // The third group does not keep the 0x123456 it was created with: it is reset to no colour, so
    // nothing is left over from an earlier state.
    EXPECT_EQ(description.rowGroups[2]->colour, gridStyleNone);
    EXPECT_EQ(description.columnGroups[0]->colour, 0xFF0000u);
}

TEST_F(RDGridStyleBuilderTest, WithoutAFontManagerTheLabelAndCellFormatsStay)
{
    addGroups(1, 1);
    // A single entry with a colour of its own acts as a marker. Had the formats been written, the
    // list would have another size or the colour would be gone.
    description.cellStyles.push_back(std::make_unique<ObjectInGridFmtOptions>());
    description.cellStyles[0]->colour = 0x42;
    // Style 0 sets the margins to 1, so starting from 0 makes it visible that the options were
    // applied.
    description.showCellMargins = 0;
    RDGridStyleBuilder builder(description, nullptr);
    // The missing font manager is not an error: options, group colours and lines are written, the
    // formats are skipped, and the result is still 0.
    ASSERT_EQ(builder.applyStyle(0), 0u);
    EXPECT_EQ(description.showCellMargins, 1);
    EXPECT_EQ(description.rowGroups[0]->colour, gridStyleNone);
    EXPECT_EQ(gridStyleLinesOf(description.formattingOptions), gridStyleLineRows[0]);
    ASSERT_EQ(description.cellStyles.size(), 1u);
    EXPECT_EQ(description.cellStyles[0]->colour, 0x42u);
    EXPECT_TRUE(description.rowStyles.empty());
    // The flag stays off along with the skipped formats, although the list already holds an entry.
    EXPECT_EQ(description.cellStylesEnabled, 0);
}

TEST_F(RDGridStyleBuilderTest, CustomChangesNothingAndShowGridLinesIsUntouched)
{
    addGroups(1, 1);
    description.showGrid = 0;
    // No style in the options table has an indent of 99, so finding it again proves that the
    // custom style wrote nothing there.
    description.rowLabelIndent = 99;
    RDGridStyleBuilder builder(description, &fonts);
    // The custom style is accepted with the success value even though it has no settings to apply.
    ASSERT_EQ(builder.applyStyle(BuiltInGridStyles::CustomStyle), 0u);
    EXPECT_EQ(description.rowLabelIndent, 99);
    // Applying a real style shows that showGrid is left alone by the builder itself and not just
    // because the custom style does nothing.
    ASSERT_EQ(builder.applyStyle(13), 0u);
    EXPECT_EQ(description.showGrid, 0);
}

TEST(RDGridStyleBuilderFamilyTest, FacesChooseTheirFamily)
{
    // Arial, Arial Black and Verdana share one value and Times New Roman has another. Courier New
    // belongs to neither group and gets 0.
    EXPECT_EQ(RDGridStyleBuilder::familyOf(u"Arial"), 0x20u);
    EXPECT_EQ(RDGridStyleBuilder::familyOf(u"Arial Black"), 0x20u);
    EXPECT_EQ(RDGridStyleBuilder::familyOf(u"Verdana"), 0x20u);
    EXPECT_EQ(RDGridStyleBuilder::familyOf(u"Times New Roman"), 0x10u);
    EXPECT_EQ(RDGridStyleBuilder::familyOf(u"Courier New"), 0u);
}

} // namespace
