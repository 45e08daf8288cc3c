/*
 * Chart styles are stored to a record or to an archive and read back, and the tests compare what
 * the new style holds with what went in. Some tests let a style store itself, while others build
 * record bytes field by field through earlyRecord, so that a record can stop at a chosen field or
 * hold a value out of range. The fixture's bridge stands between style and engine: it logs calls
 * by name and keeps stored graphs by object number. A style read from a record keeps its graph
 * pending until a handle or a font is asked for. Checks on the record's own fields therefore come
 * before getGraphHandle or getFont, and checks on what the graph brings come after.
 */
#include "analysis/chart/RDChartCurveInfo.h"
#include "analysis/chart/RDChartLegendAlias.h"
#include "analysis/chart/RDChartStyle.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/mfc/files/CArchive.h"
#include "tests/analysis/chart/ChartTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using charttest::ChartReport;

// Fixture with two ways to a read style: roundTrip, where a live style writes the record, and
// earlyRecord with readBack, where the test writes it by hand. Both reading helpers return a style
// owned by the caller, which may be null after a failed load, so the tests assert the pointer
// before using it.
class ChartStyleRecord : public ChartReport {
public:
    // Stores `style` and reads it back as a new style.
    std::unique_ptr<RDChartStyle> roundTrip(RDChartStyle& style)
    {
        // Storing changes the style passed in as well: it takes a new object number, and its graph
        // is saved under that number. This is why the parameter is not const.
        const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) { return style.store(archive); });
        auto archive = reader(bytes);
        // Starts as null so that a load which sets nothing gives the caller an empty pointer
        // instead of an undefined one.
        RDChartStyle* read = nullptr;
        // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand
        // in a function that returns one. The test goes on after a failure here, and the caller's
        // ASSERT_TRUE stops it.
        EXPECT_EQ(RDChartStyle::loadStyleRecord(*archive, read), Status::Ok);
        return std::unique_ptr<RDChartStyle>(read);
    }

    // Fields 1 to 53 of record 289 by hand, for `type`, with the face of
    // the title font `face`, pie size field 23 `pieSize`, data point
    // `dataPoint` and the first division number `divisions`; `more` writes
    // fields from 54 on.
    reporttest::Bytes earlyRecord(uint32_t type, const char16_t* face, uint32_t pieSize, uint32_t dataPoint,
        uint32_t divisions, const std::function<uint32_t(CSRecordArchive&)>& more = nullptr)
    {
        // The order of the writes is the record's layout: values carry no field number, so leaving
        // one out or changing its width would shift whatever follows it.
        return write([&](CSRecordArchive& archive) {
            uint32_t status = archive.beginRecord(RDChartStyle::RecordTag, 0x700, 4);
            // The helpers share one status: the first failing write sets it, and later ones are
            // skipped. The error that reaches the caller is thus the first one and not a
            // consequence of it.
            const auto packed = [&](uint32_t value) { status = status ? status : archive.writePackedWord(value); };
            const auto word = [&](uint16_t value) { status = status ? status : archive.writeWord(value); };
            const auto text = [&](const char16_t* value) { status = status ? status : archive.writeString(value); };
            packed(type);
            // The subtype is derived from the type, so type 3 gives 30 and type 0 gives 0. That is
            // why the test of an early record looks for the template 0/0.
            packed(type * 10);
            for (const char16_t* title : {u"Title", u"Sub", u"Foot", u"", u"", u"Groups", u"Data", u"Series"})
                text(title);
            // Eight faces are written here, though a style has ten fonts. The title font's comes
            // first, then seven times Tahoma; the two faces left over belong to the fields after
            // 53 and are absent from a record that ends there.
            text(face);
            for (int32_t n = 0; n < 7; ++n)
                text(u"Tahoma");
            word(0);       // legend hidden
            packed(2);     // legend at the bottom
            word(0);       // horizontal
            packed(1);     // bar size
            // Fields 23 and 24 are present for types 3 and 4 alone. The numbering counts them, and
            // field 52 below, even when they are left out, so the object number is field 53 for
            // every type.
            if (type == 3 || type == 4) {
                packed(pieSize);
                packed(1);
            }
            packed(3);
            packed(4);
            for (int32_t n = 0; n < 4; ++n)
                packed(1);
            // Writes 0, 10, 20, 30, 40 and 50, all different, so that values read in the wrong
            // order would not look alike.
            for (int32_t n = 0; n < 6; ++n)
                status = status ? status : archive.writeDouble(n * 10.0);
            for (int32_t n = 0; n < 9; ++n)
                packed(0);
            // Three division numbers in a row, each a double word. The first comes from the caller
            // so that a test can try a value out of range, such as 0; the second, 5, is checked to
            // show that its neighbour is left alone.
            status = status ? status : archive.writeDword(divisions);
            status = status ? status : archive.writeDword(5);
            status = status ? status : archive.writeDword(6);
            packed(1);         // black and white
            packed(dataPoint);
            packed(0);
            // Field 52 is present for types 5 and 6 alone.
            if (type == 5 || type == 6)
                packed(7);
            // The object number, under which the reading style looks for its graph. A record made
            // by hand stores no graph with the bridge, so making the graph of such a style ends
            // with the template.
            status = status ? status : archive.writeDword(42);
            // The later fields are written only while the status is still clear, since the
            // assignment would otherwise replace an earlier error.
            if (!status && more)
                status = more(archive);
            // The record is closed only when every write succeeded; otherwise the first error goes
            // back to write.
            return status ? status : archive.endRecord();
        });
    }
    // Reads bytes the test already holds, so that it can change the bridge between storing and
    // reading, for example by dropping the stored graphs.
    std::unique_ptr<RDChartStyle> readBack(const reporttest::Bytes& bytes)
    {
        auto archive = reader(bytes);
        RDChartStyle* read = nullptr;
        EXPECT_EQ(RDChartStyle::loadStyleRecord(*archive, read), Status::Ok);
        return std::unique_ptr<RDChartStyle>(read);
    }
};

// Most fields get a value other than a new style's, so that a field lost on the way shows up as
// the default.
TEST_F(ChartStyleRecord, EveryFieldRoundTripsWithTheGraph)
{
    RDChartStyle style(report.definition);
    style.graphType = 5;
    style.graphSubtype = 51;
    style.setTitle(u"Orders");
    style.setSeriesTitle(u"Years");
    style.setTitleByDefault(RDChartStyle::TitleText, 0);
    style.enableShowLegend = 0;
    style.legendPosition = 2;
    // The percentage and the marker value are set through the paired setters, which also set the
    // coarse level: 36 gives bar size 1 and 1250 gives marker size 4. Both halves are checked
    // after reading.
    style.setBarSizePercent(36);
    style.setMarkerSizeValue(1250);
    style.dataAxisGridline = 3;
    style.minDataAxisValue = -2.5;
    style.maxSeriesAxisValue = 1e6;
    style.seriesAxisDivisionNumber = 12;
    style.viewingAngle = 9;
    style.legendLayout = 2;
    style.engineOptionWord = 0x55;
    style.reserved72 = 0x77;
    style.transparentBackground = 1;
    style.savedSeriesColours() = {0x0000FF, 0x00FF00};
    LOGFONTW legend = style.getFont(RDChartStyle::LegendFont);
    legend.lfWeight = 600;
    legend.lfUnderline = 1;
    legend.lfCharSet = 2;
    style.setFont(RDChartStyle::LegendFont, legend);
    auto alias = std::make_unique<RDChartLegendAlias>(CString(u"NY"));
    alias->setAliasText(u"New York");
    style.addLegendAlias(std::move(alias));

    // Taken before the store, because storing replaces the number in the style itself.
    const uint32_t before = style.getObjectNumber();
    std::unique_ptr<RDChartStyle> read = roundTrip(style);
    ASSERT_TRUE(read);
    // The store took a new number and saved the graph under it.
    EXPECT_NE(style.getObjectNumber(), before);
    EXPECT_EQ(read->getObjectNumber(), style.getObjectNumber());
    EXPECT_EQ(bridge().graphs.count(style.getObjectNumber()), 1u);
    EXPECT_TRUE(bridge().called("applyLegendFont"));
    EXPECT_FALSE(bridge().called("loadTemplateForType 5/51"));
    EXPECT_EQ(read->graphType, 5u);
    EXPECT_EQ(read->graphSubtype, 51u);
    EXPECT_EQ(read->getTitle(RDChartStyle::TitleText), CString(u"Orders"));
    EXPECT_EQ(read->isTitleByDefault(RDChartStyle::TitleText), 0);
    EXPECT_EQ(read->isTitleByDefault(RDChartStyle::SeriesTitleText), 1);
    EXPECT_EQ(read->getTitle(RDChartStyle::SeriesTitleText), CString(u"Years"));
    EXPECT_EQ(read->enableShowLegend, 0);
    EXPECT_EQ(read->legendPosition, 2u);
    EXPECT_EQ(read->getBarSize(), 1u);
    EXPECT_EQ(read->getBarSizePercent(), 36);
    EXPECT_EQ(read->getMarkerSize(), 4u);
    EXPECT_EQ(read->getMarkerSizeValue(), 1250);
    EXPECT_EQ(read->dataAxisGridline, 3u);
    EXPECT_EQ(read->minDataAxisValue, -2.5);
    EXPECT_EQ(read->maxSeriesAxisValue, 1e6);
    EXPECT_EQ(read->seriesAxisDivisionNumber, 12u);
    EXPECT_EQ(read->viewingAngle, 9u);
    EXPECT_EQ(read->legendLayout, 2u);
    // The test does not set this flag. It reads 0 here from a full record, whereas a record ending
    // at the object number gives 1.
    EXPECT_EQ(read->enableAutoScaleDataAxis, 0);
    EXPECT_EQ(read->engineOptionWord, 0x55);
    EXPECT_EQ(read->reserved72, 0x77);
    EXPECT_EQ(read->transparentBackground, 1);
    // What the engine gives comes when the graph is made.
    EXPECT_FALSE(bridge().called("setLegendShown 0"));
    // This request makes the graph and must stay between the two groups of checks. The log is not
    // cleared in this test, so the absence of setLegendShown just above shows that neither storing
    // nor reading called it; its presence further down is then due to making the graph.
    EXPECT_NE(read->getGraphHandle(), 0u);
    EXPECT_EQ(read->engineStateWord, 0x1234);
    EXPECT_EQ(read->pendingLayout, 3u);
    // Checked after the graph is made, to show that reading the graph leaves the record's colours,
    // font attributes and aliases in place.
    EXPECT_EQ(read->getSavedSeriesColours(), (std::vector<uint32_t>{0x0000FF, 0x00FF00}));
    EXPECT_EQ(read->getFont(RDChartStyle::LegendFont).lfWeight, 600);
    EXPECT_EQ(read->getFont(RDChartStyle::LegendFont).lfUnderline, 1);
    EXPECT_EQ(read->getFont(RDChartStyle::LegendFont).lfCharSet, 2);
    ASSERT_NE(read->findLegendAlias(u"NY"), nullptr);
    EXPECT_EQ(read->findLegendAlias(u"NY")->aliasText(), CString(u"New York"));
    EXPECT_TRUE(bridge().called("setLegendShown 0"));
    EXPECT_TRUE(bridge().called("applyDataPointSetting 0"));
}

// The title and the data title begin with the prefix and are written without it, then read back
// whole. The subtitle begins with the same words and is written in full, and so is the footnote,
// whose flag says it was typed.
TEST_F(ChartStyleRecord, APercentagePrefixIsCutOnlyInTheCopyWritten)
{
    RDChartStyle style(report.definition);
    style.setTitle(u"Percentage of Sum of amount / country");
    style.setDataTitle(u"Percentage of Sum of amount");
    style.setSubTitle(u"Percentage of the subtitle");
    // A typed title keeps its text as it is.
    style.setFootnote(u"Percentage of typed");
    style.setTitleByDefault(RDChartStyle::FootnoteText, 0);
    std::unique_ptr<RDChartStyle> once = roundTrip(style);
    ASSERT_TRUE(once);
    EXPECT_EQ(style.getTitle(RDChartStyle::TitleText), CString(u"Percentage of Sum of amount / country"));
    // A second store of the same style must give the same titles. Had the first one cut the text
    // in the style instead of in a copy, the prefix would be missing from this result.
    std::unique_ptr<RDChartStyle> twice = roundTrip(style);
    ASSERT_TRUE(twice);
    for (RDChartStyle* read : {once.get(), twice.get()}) {
        EXPECT_EQ(read->getTitle(RDChartStyle::TitleText), CString(u"Percentage of Sum of amount / country"));
        EXPECT_EQ(read->getTitle(RDChartStyle::DataTitleText), CString(u"Percentage of Sum of amount"));
        EXPECT_EQ(read->getTitle(RDChartStyle::SubTitleText), CString(u"Percentage of the subtitle"));
        EXPECT_EQ(read->getTitle(RDChartStyle::FootnoteText), CString(u"Percentage of typed"));
    }
    // What is written is the text after the prefix.
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) { return style.store(archive); });
    // Looks for a text in the raw record bytes without knowing how strings are encoded there. It
    // tries the forms in turn and stops at the first match, so the checks below do not depend on
    // the archive's choice.
    const auto holds = [&](const std::u16string& text) {
        // The text is plain ASCII: UTF-8 or either byte order of UTF-16.
        for (int32_t form : {0, 1, 2}) {
            reporttest::Bytes pattern;
            for (char16_t c : text) {
                // For the letter P, 0x0050, form 0 looks for the byte 50, form 1 for 50 00 and
                // form 2 for 00 50.
                const auto high = static_cast<uint8_t>(c >> 8), low = static_cast<uint8_t>(c & 0xFF);
                if (form == 0) {
                    pattern.push_back(low);
                    continue;
                }
                pattern.push_back(form == 2 ? high : low);
                pattern.push_back(form == 2 ? low : high);
            }
            if (std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) != bytes.end())
                return true;
        }
        return false;
    };
    // A missing text proves little by itself, since a search for the wrong encoding would also
    // find nothing. The three positive checks that follow show that the search does find strings
    // in these bytes. The space before Sum stays in the record: the cut ends right after the word
    // "of".
    EXPECT_FALSE(holds(u"Percentage of Sum"));
    EXPECT_TRUE(holds(u" Sum of amount / country"));
    EXPECT_TRUE(holds(u"Percentage of typed"));
    EXPECT_TRUE(holds(u"Percentage of the subtitle"));
}

// Type 0 has neither the pie fields nor field 52, so the pie size passed here is not written.
// Whatever would follow field 53 has to come from defaults.
TEST_F(ChartStyleRecord, ARecordEndingAfterTheObjectNumberKeepsTheDefaults)
{
    std::unique_ptr<RDChartStyle> read = readBack(earlyRecord(0, u"Verdana", 0, 1, 2));
    ASSERT_TRUE(read);
    // Nothing is missed before the graph is made (asking for a font makes it).
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(read->getObjectNumber(), 42u);
    EXPECT_EQ(read->getTitle(RDChartStyle::GroupsTitleText), CString(u"Groups"));
    // A new style starts with these flags at 1. A record that ends before them gives 0 instead, so
    // its titles count as typed ones and keep their text.
    for (int32_t n = 0; n < RDChartStyle::TitleCount; ++n)
        EXPECT_EQ(read->isTitleByDefault(static_cast<RDChartStyle::Title>(n)), 0) << n;
    EXPECT_EQ(read->enableAutoScaleDataAxis, 1);
    EXPECT_EQ(read->enableAutoScaleData2Axis, 1);
    EXPECT_EQ(read->enableAutoScaleSeriesAxis, 1);
    // The record holds bar size 1, whose paired percentage would be 36. The percentage still reads
    // 81, a new style's default, because the record ends before that field and the level is not
    // used to derive it.
    EXPECT_EQ(read->getBarSizePercent(), 81);
    EXPECT_EQ(read->getMarkerSizeValue(), 750);
    EXPECT_EQ(read->legendLayout, 0u);
    EXPECT_EQ(read->getFont(RDChartStyle::SeriesTitleFont).lfWeight, 700);
    EXPECT_EQ(CString(reinterpret_cast<const char16_t*>(read->getFont(RDChartStyle::TitleFont).lfFaceName)),
        CString(u"Verdana"));
    EXPECT_EQ(read->graphColour, 1u);
    EXPECT_EQ(read->dataAxisDivisionNumber, 2u);
    // No graph was stored under 42: once the graph is made the template
    // stands in, with a warning.
    EXPECT_NE(read->getGraphHandle(), 0u);
    EXPECT_TRUE(bridge().called("loadTemplateForType 0/0"));
    // The font requests above and the handle request all need the graph, yet there is one warning,
    // since the graph is made once.
    EXPECT_EQ(warnings().size(), 1u);
}

// The graph read from the stream, once the style makes it, has the last
// word over the record's fields, also over those stored after the graph (the
// engine option, the bar width, the title flags); without a stream the
// record's stand.
TEST_F(ChartStyleRecord, AStyleReadsItsStoredGraphBackAfterTheWholeRecord)
{
    RDChartStyle style(report.definition);
    style.graphType = 1;
    style.graphSubtype = 11;
    style.engineOptionWord = 0x11;
    style.setBarSizePercent(36);
    style.setTitle(u"Stored");
    style.setTitleByDefault(RDChartStyle::TitleText, 1);
    // The callback plays the part of the settings held in the stored graph and runs when the
    // bridge reads a style from it. Each value differs from the one in the record, so every check
    // shows which of the two sources won.
    bridge().graphSettings = [](RDChartStyle& read) {
        read.graphType = 0;
        read.graphSubtype = 4;
        read.engineOptionWord = 0x2A;
        read.setBarSizePercent(99);
        read.setTitle(u"In the graph");
        read.setTitleByDefault(RDChartStyle::TitleText, 0);
    };
    struct Case {
        const char* name;
        bool streamKept;
        uint32_t family, code;
        uint16_t option, barPercent;
        const char16_t* title;
        uint16_t titleByDefault;
    } cases[] = {
        {"stream", true, 0, 4, 0x2A, 99, u"In the graph", 0},
        {"no stream", false, 1, 11, 0x11, 36, u"Stored", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bridge().calls.clear();
        // Stored anew for each case, so the graphs dropped in one case are not missed in another.
        const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) { return style.store(archive); });
        // The store puts the whole style into the graph it writes.
        const auto applied = std::find(bridge().calls.begin(), bridge().calls.end(), "applyStyle");
        const auto saved = std::find(bridge().calls.begin(), bridge().calls.end(), "saveGraphStream");
        EXPECT_LT(applied, saved);
        // With no stored graph left, making the graph falls back to the template, and readStyle
        // with its callback does not run.
        if (!c.streamKept)
            bridge().graphs.clear();
        // Drops the calls made while storing. Otherwise the checks that reading allocates no graph
        // and reads no style would also see the work done for the style that was stored.
        bridge().calls.clear();
        std::unique_ptr<RDChartStyle> read = readBack(bytes);
        ASSERT_TRUE(read);
        // Until the graph is needed the record's fields stand.
        EXPECT_TRUE(read->isGraphPending());
        EXPECT_FALSE(bridge().called("allocateGraph"));
        EXPECT_FALSE(bridge().called("readStyle"));
        EXPECT_EQ(read->graphSubtype, 11u);
        EXPECT_EQ(read->getTitle(RDChartStyle::TitleText), CString(u"Stored"));
        EXPECT_NE(read->getGraphHandle(), 0u);
        EXPECT_FALSE(read->isGraphPending());
        EXPECT_EQ(bridge().called("readStyle"), c.streamKept);
        EXPECT_EQ(read->graphType, c.family);
        EXPECT_EQ(read->graphSubtype, c.code);
        EXPECT_EQ(read->engineOptionWord, c.option);
        EXPECT_EQ(read->getBarSizePercent(), c.barPercent);
        EXPECT_EQ(read->getTitle(RDChartStyle::TitleText), CString(c.title));
        EXPECT_EQ(read->isTitleByDefault(RDChartStyle::TitleText), c.titleByDefault);
    }
    // The style that was stored is not touched by the reading.
    EXPECT_EQ(style.engineOptionWord, 0x11);
}

// Two numbers out of range move to the nearest bound: data point 4 becomes 3, and division number
// 0 becomes 1. The second division number, 5, is in range and stays.
TEST_F(ChartStyleRecord, StoredValuesOutsideTheirRangeReadBackAsTheNearestKept)
{
    const char16_t* longFace = u"A face name far longer than a font can hold";
    std::unique_ptr<RDChartStyle> read = readBack(earlyRecord(0, longFace, 0, 4, 0));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dataPoint, 3u);
    EXPECT_EQ(read->dataAxisDivisionNumber, 1u);
    EXPECT_EQ(read->data2AxisDivisionNumber, 5u);
    // LOGFONTW has room for 31 characters and a terminating zero, and this name has 43. It is not
    // cut to fit: the font reads as Arial, the face a new style has. The next font keeps its own
    // Tahoma, so the long string was read to its end.
    EXPECT_EQ(CString(reinterpret_cast<const char16_t*>(read->getFont(RDChartStyle::TitleFont).lfFaceName)),
        CString(u"Arial"));
    EXPECT_EQ(CString(reinterpret_cast<const char16_t*>(read->getFont(RDChartStyle::SubTitleFont).lfFaceName)),
        CString(u"Tahoma"));
}

TEST_F(ChartStyleRecord, APieEndingBeforeTheEnginePieSizeHasTheDefaultSize)
{
    // Fields 54 to 86: the legacy block with one discarded entry, two faces,
    // the character sets and pitches.
    const auto upTo86 = [](CSRecordArchive& archive) {
        uint32_t status = 0;
        for (int32_t n = 0; n < 8; ++n)
            status = status ? status : archive.writeWord(0);
        // The count of entries in the block. The three words and the double word after it are that
        // one entry; the reader has to step over them to find the two faces in the right place.
        // They have no field numbers of their own, which is how the block still ends at 86.
        status = status ? status : archive.writeWord(1);
        for (int32_t n = 0; n < 3; ++n)
            status = status ? status : archive.writeWord(9);
        status = status ? status : archive.writeDword(9);
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writeString(u"Courier");
        status = status ? status : archive.writeString(u"Courier");
        // Ten character sets followed by ten pitches, one of each per font. Font n gets character
        // set n and pitch 10 + n, so the subtitle font, at index 1, reads 1 and 11.
        for (int32_t n = 0; n < 20; ++n)
            status = status ? status : archive.writeByte(static_cast<uint8_t>(n));
        return status;
    };
    std::unique_ptr<RDChartStyle> read = readBack(earlyRecord(3, u"Arial", 48, 0, 1, upTo86));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->graphType, 3u);
    // The record gives 48 in field 23, but the size comes from the engine pie size that follows
    // field 86. As the record ends before it, the default of 16 stands, while the slice detachment
    // next to field 23 is taken as written.
    EXPECT_EQ(read->getPieSize(), 16u);
    EXPECT_EQ(read->sliceDetachment, 1u);
    EXPECT_EQ(CString(reinterpret_cast<const char16_t*>(read->getFont(RDChartStyle::SeriesLabelFont).lfFaceName)),
        CString(u"Courier"));
    EXPECT_EQ(read->getFont(RDChartStyle::SubTitleFont).lfCharSet, 1);
    EXPECT_EQ(read->getFont(RDChartStyle::SubTitleFont).lfPitchAndFamily, 11);
    EXPECT_EQ(read->enableAutoScaleDataAxis, 1);
}

// Records written before the flag was kept end with the saved colours or
// with a curve tail; both read it off, and a record of this build that
// leaves it out after its empty curve tail does too.
TEST_F(ChartStyleRecord, TheTransparentBackgroundFollowsTheCurveTailWhenPresent)
{
    // The four ways a record can end after the saved colours. Only the last one carries the flag.
    enum class Tail { None, CurveEntry, EmptyCurveOnly, EmptyCurveAndFlag };
    struct Case {
        const char* what;
        Tail tail;
        uint16_t expected;
    };
    const Case cases[] = {
        {"a record ending with the saved colours", Tail::None, 0},
        {"an older curve tail of one entry", Tail::CurveEntry, 0},
        {"an empty curve tail alone", Tail::EmptyCurveOnly, 0},
        {"an empty curve tail and the flag", Tail::EmptyCurveAndFlag, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto upTo100 = [&](CSRecordArchive& archive) {
            uint32_t status = 0;
            const auto word = [&](uint16_t value) { status = status ? status : archive.writeWord(value); };
            const auto byte = [&](uint8_t value) { status = status ? status : archive.writeByte(value); };
            // The same eight words, entry count and two words as in the pie record above. The
            // count is 0 here, so no entry follows and eleven plain words make up the block.
            for (int32_t n = 0; n < 11; ++n)
                word(0);
            status = status ? status : archive.writeString(u"Courier");
            status = status ? status : archive.writeString(u"Courier");
            for (int32_t n = 0; n < 20; ++n)
                byte(0);
            word(48);
            word(36);
            word(500);
            for (int32_t font = 0; font < 9; ++font) {
                word(400);
                // For the fourth font the value after the 400 is a word, and for the others it is
                // a byte. Writing a byte here too would move every later field by one.
                if (font == 3)
                    word(0);
                else
                    byte(0);
                byte(0);
                byte(0);
            }
            for (int32_t n = 0; n < 8; ++n)
                word(0);
            word(0);
            for (int32_t n = 0; n < 4; ++n)
                status = status ? status : archive.writePackedWord(0);
            for (int32_t n = 0; n < 10; ++n)
                word(0);
            status = status ? status : archive.writeLong(0);
            status = status ? status : archive.writeDword(0);
            // A count of one and the single saved colour. With Tail::None the record ends here.
            // The colour is checked in every case, which shows that the reader was still in step
            // when it reached the tail.
            status = status ? status : archive.writeDword(1);
            status = status ? status : archive.writeDword(0x123456);
            if (c.tail == Tail::CurveEntry) {
                word(1);
                for (int32_t n = 0; n < 3; ++n)
                    word(0);
                RDChartCurveInfo entry;
                status = status ? status : entry.store(archive);
            }
            // A curve tail without entries is the single word 0xFFFF. It has to come before the
            // flag: the flag's value 1 alone would look the same as the first word of the
            // one-entry tail above.
            if (c.tail == Tail::EmptyCurveOnly || c.tail == Tail::EmptyCurveAndFlag)
                word(0xFFFF);
            if (c.tail == Tail::EmptyCurveAndFlag)
                word(1);
            return status;
        };
        std::unique_ptr<RDChartStyle> read = readBack(earlyRecord(0, u"Arial", 0, 0, 1, upTo100));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->getSavedSeriesColours(), (std::vector<uint32_t>{0x123456}));
        EXPECT_EQ(read->transparentBackground, c.expected);
    }
}

// The record refers to its graph by number, so a failed save must come out of store as an error.
// The bridge is told to refuse saves, and the exact code is checked as well as the fact that it is
// not Ok.
TEST_F(ChartStyleRecord, AStyleFailsToStoreWhenItsGraphCannotBeSaved)
{
    RDChartStyle style(report.definition);
    bridge().failSaves = true;
    const uint32_t status = storeStatus([&](CSRecordArchive& archive) { return style.store(archive); });
    EXPECT_NE(status, Status::Ok);
    EXPECT_EQ(status, 17555u);
}

// The snapshot goes through a memory file and carries the graph bytes along, so the reading style
// does not look for a graph by object number. It fills an existing style instead of creating one.
TEST_F(ChartStyleRecord, TheSnapshotFormCarriesSettingsAliasesAndGraphBytes)
{
    RDChartStyle style(report.definition);
    style.graphType = 3;
    style.graphSubtype = 30;
    style.setPieSize(32);
    style.sliceDetachment = 2;
    style.setTitle(u"Percentage of amount");
    // 70000 does not fit in 16 bits, where it would become 4464, so reading it back whole shows
    // that this form keeps the wider value.
    style.dataAxisDivisionNumber = 70000;
    style.setTitleByDefault(RDChartStyle::FootnoteText, 0);
    auto alias = std::make_unique<RDChartLegendAlias>(CString(u"WA"));
    alias->setAliasText(u"Washington");
    style.addLegendAlias(std::move(alias));
    CSMemFile file(1 << 12);
    {
        CSArchive out(&file, CArchive::store, 4096);
        // Closing writes out what the archive still buffers. It has to happen before the file is
        // rewound and read, or the end of the snapshot could be missing.
        ASSERT_EQ(style.writeToArchive(out), Status::Ok);
        out.Close();
    }
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    RDChartStyle read(report.definition);
    CSArchive in(&file, CArchive::load, 4096);
    ASSERT_EQ(read.readFromArchive(in), Status::Ok);
    in.Abort();
    EXPECT_EQ(read.graphType, 3u);
    EXPECT_EQ(read.getPieSize(), 32u);
    EXPECT_EQ(read.sliceDetachment, 2u);
    EXPECT_EQ(read.getTitle(RDChartStyle::TitleText), CString(u"Percentage of amount"));
    EXPECT_EQ(read.isTitleByDefault(RDChartStyle::FootnoteText), 0);
    EXPECT_EQ(read.dataAxisDivisionNumber, 70000u);
    ASSERT_NE(read.findLegendAlias(u"WA"), nullptr);
    EXPECT_EQ(read.findLegendAlias(u"WA")->aliasText(), CString(u"Washington"));
    EXPECT_TRUE(bridge().called("saveGraphToMemory"));
    EXPECT_TRUE(bridge().called("loadGraphFromMemory"));
    // The graph came from the bytes in the snapshot, so the template for 3/30 was not needed.
    EXPECT_FALSE(bridge().called("loadTemplateForType 3/30"));
}

} // namespace
