/*
 * Checks the twenty grid lines of a grid object: the limits of one line, the way a change spreads
 * to related lines and partners, transposing, and the records they are stored in. Widths travel
 * through the related sets, visibility through separate pairs, so the two are tested apart. Some
 * tests write into a line through getLineInfo to get states that the setters would even out. The
 * loading tests build their record bytes by hand, so that the number of lines and the count can
 * disagree with what store writes.
 */
#include "analysis/grid/RDGridObjectFormattingOptions.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "tests/analysis/grid/GridTestSupport.h"

#include <algorithm>
#include <set>

using namespace gridtest;

namespace {

using Options = RDGridObjectFormattingOptions;

// A line record 325 as a 1-byte-length record: the flags with the tag's high
// bits, its low byte, the length, then the fields.
Bytes lineRecordBytes(int32_t width, uint8_t style, uint32_t colour, uint16_t shown)
{
    // The tag is 0x145, which is 325, and the length 11 is width 4, style 1, colour 4 and shown 2.
    // The style has one byte here, so it must be small; a style such as 300 takes two.
    Bytes bytes = {0x41, 0x45, 11};
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(width) >> shift));
    bytes.push_back(style);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(colour >> shift));
    bytes.push_back(static_cast<uint8_t>(shown >> 8));
    bytes.push_back(static_cast<uint8_t>(shown));
    return bytes;
}

// Record 323 with or without its count, `lines` line records of width
// 10 x (index + 1), then the end marker.
Bytes optionsRecordBytes(bool withCount, uint16_t count, int32_t lines)
{
    // The tag 0x143 is 323. Without a count the record is empty, with length 0, and the reader has
    // to find out from the records themselves how many lines follow.
    Bytes bytes = withCount ? Bytes{0x41, 0x43, 2, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)}
                            : Bytes{0x41, 0x43, 0};
    for (int32_t line = 0; line < lines; ++line) {
        const Bytes record = lineRecordBytes(10 * (line + 1), 1, 0x102030u + static_cast<uint32_t>(line), 1);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    // The end marker is the bare tag 0x144, or 324, with no length byte behind it.
    bytes.insert(bytes.end(), {0x01, 0x44});
    return bytes;
}

struct WidthCase {
    int32_t given;
    int32_t stored;
};

class GridLineWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(GridLineWidthTest, AWidthIsLimitedToTheRangeOfAGridLine)
{
    RDLineInGridObjectInfo line;
    line.setWidth(GetParam().given);
    EXPECT_EQ(line.width, GetParam().stored);
    EXPECT_EQ(line.style, 1u);
}

// The range is 0 to 360: -5 is raised to 0 and 361 is lowered to 360.
INSTANTIATE_TEST_SUITE_P(Widths, GridLineWidthTest,
    ::testing::Values(WidthCase{-5, 0}, WidthCase{0, 0}, WidthCase{1, 1}, WidthCase{200, 200}, WidthCase{360, 360},
        WidthCase{361, 360}, WidthCase{400, 360}));

TEST(GridLineTest, AThickLineOfAnotherStyleBecomesSingle)
{
    RDLineInGridObjectInfo line(0, 3, 0, 1);
    line.setWidth(0);
    EXPECT_EQ(line.style, 3u) << "a hairline keeps its style";
    // Thickness and a style other than 1 exclude each other, and the later call wins: a width
    // above 0 turns style 3 into 1, and style 4 then takes the width back to 0 and reports it
    // through cleared.
    line.setWidth(20);
    EXPECT_EQ(line.style, 1u);
    bool cleared = false;
    line.setStyle(4, cleared);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(line.width, 0);
    // The flag was true from the call before, so this shows that setStyle also writes false when
    // it clears nothing.
    line.setStyle(1, cleared);
    EXPECT_FALSE(cleared);
}

struct RelatedCase {
    int32_t line;
    std::vector<int32_t> related;
};

class GridLineRelationTest : public ::testing::TestWithParam<RelatedCase> {};

TEST_P(GridLineRelationTest, AWidthGoesToExactlyTheRelatedLines)
{
    const RelatedCase& c = GetParam();
    const auto related = Options::relatedLines(c.line);
    EXPECT_EQ(std::vector<int32_t>(related.begin(), related.end()), c.related);
    Options options;
    options.setWidth(c.line, 40);
    std::set<int32_t> expected(c.related.begin(), c.related.end());
    expected.insert(c.line);
    // Going over all lines also shows that the width reaches no line outside the set.
    for (int32_t line = 0; line < Options::LineCount; ++line)
        EXPECT_EQ(options.getWidth(line), expected.count(line) ? 40 : 0) << "line " << line;
}

INSTANTIATE_TEST_SUITE_P(Sets, GridLineRelationTest,
    ::testing::Values(RelatedCase{0, {}}, RelatedCase{1, {13, 19, 18}}, RelatedCase{2, {9}}, RelatedCase{3, {14}},
        RelatedCase{4, {}}, RelatedCase{5, {10}}, RelatedCase{6, {12, 17, 16}}, RelatedCase{7, {}},
        RelatedCase{8, {}}, RelatedCase{9, {2}}, RelatedCase{10, {5}}, RelatedCase{11, {15}},
        RelatedCase{12, {6, 17, 16}}, RelatedCase{13, {1, 18, 19}}, RelatedCase{14, {3}}, RelatedCase{15, {11}},
        RelatedCase{16, {17, 12, 6}}, RelatedCase{17, {16, 12, 6}}, RelatedCase{18, {19, 13, 1}},
        RelatedCase{19, {18, 13, 1}}));

// A width is passed on from whichever line is set. If one line named another that did not name it
// back, setting the second would leave the first with its old width.
TEST(GridLinesTest, RelatedSetsAreSymmetric)
{
    for (int32_t line = 0; line < Options::LineCount; ++line)
        for (int32_t other : Options::relatedLines(line)) {
            const auto back = Options::relatedLines(other);
            EXPECT_NE(std::find(back.begin(), back.end(), line), back.end()) << line << " and " << other;
        }
}

TEST(GridLinesTest, ANewOptionsObjectShowsTheFirstSixteenLines)
{
    const Options options;
    for (int32_t line = 0; line < Options::LineCount; ++line) {
        EXPECT_EQ(options.isShown(line), line < 16) << "line " << line;
        EXPECT_EQ(options.getStyle(line), 1u);
        EXPECT_EQ(options.getColour(line), 0u);
        EXPECT_EQ(options.getWidth(line), 0);
    }
}

TEST(GridLinesTest, AStyleThatClearsAWidthClearsTheRelatedWidths)
{
    Options options;
    options.setWidth(2, 20);
    ASSERT_EQ(options.getWidth(9), 20);
    options.setStyle(2, 3);
    EXPECT_EQ(options.getStyle(2), 3u);
    EXPECT_EQ(options.getWidth(2), 0);
    EXPECT_EQ(options.getWidth(9), 0);

    Options hairline;
    hairline.getLineInfo(9).width = 30; // as a loader may leave it
    hairline.setStyle(2, 3);
    EXPECT_EQ(hairline.getWidth(9), 30) << "a line without thickness clears nothing";
}

struct ShownCase {
    int32_t line;
    std::vector<int32_t> hidden;
};

class GridLineShownTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(GridLineShownTest, HidingALineHidesItsPartner)
{
    Options options;
    options.setShown(GetParam().line, false);
    const std::set<int32_t> hidden(GetParam().hidden.begin(), GetParam().hidden.end());
    for (int32_t line = 0; line < 16; ++line)
        EXPECT_EQ(options.isShown(line), hidden.count(line) == 0) << "line " << line;
    options.setShown(GetParam().line, true);
    for (int32_t line : GetParam().hidden)
        EXPECT_TRUE(options.isShown(line));
}

INSTANTIATE_TEST_SUITE_P(Pairs, GridLineShownTest,
    ::testing::Values(ShownCase{0, {0, 1}}, ShownCase{1, {0, 1}}, ShownCase{6, {6, 7}}, ShownCase{7, {6, 7}},
        ShownCase{12, {12}}, ShownCase{5, {5}}));

TEST(GridLinesTest, TheEffectiveWidthNeedsTheLineOrARelatedOneShown)
{
    Options options;
    options.setWidth(12, 30);
    options.setShown(12, false);
    options.setShown(16, true);
    EXPECT_EQ(options.getEffectiveWidth(12), 30);
    for (int32_t line : {6, 16})
        options.setShown(line, false);
    options.setShown(7, false);
    EXPECT_EQ(options.getEffectiveWidth(12), 0);
    options.setShown(0, false);
    options.setWidth(0, 50);
    EXPECT_EQ(options.getEffectiveWidth(0), 0) << "line 0 stands alone";
}

TEST(GridLinesTest, TransposingExchangesThePivotPairsAndTwiceGivesTheSameOptions)
{
    Options options;
    for (int32_t line = 0; line < Options::LineCount; ++line) {
        // Each line gets a width of its own to be recognised by; setWidth would spread it over the
        // related lines and limit it.
        options.getLineInfo(line).width = line;
        options.setColour(line, 0x010000u * static_cast<uint32_t>(line));
    }
    const Options original = options;
    options.transpose();
    EXPECT_NE(options, original);
    for (int32_t line = 0; line < Options::LineCount; ++line) {
        const int32_t pivot = Options::pivotLine(line);
        EXPECT_EQ(Options::pivotLine(pivot), line);
        EXPECT_EQ(options.getLineInfo(line), original.getLineInfo(pivot)) << "line " << line;
        // A line and its pivot have opposite directions, so no line can be its own pivot.
        EXPECT_EQ(Options::isHorizontalLine(line), Options::isHorizontalLine(pivot) == false) << line;
    }
    options.transpose();
    EXPECT_EQ(options, original);
}

TEST(GridLinesTest, OptionsRoundTripThroughTheirRecords)
{
    Options options;
    options.setWidth(13, 40);
    options.setStyle(4, 300); // packed into two bytes
    options.setColour(7, 0xABCDEF);
    options.setShown(12, false);
    const Bytes bytes = writeRecords([&](CSRecordArchive& archive) { return options.store(archive); });
    Options copy;
    // A width that was not in the stored options shows that loading replaces what the object held.
    copy.setWidth(0, 99);
    auto reader = readerOf(bytes);
    ASSERT_EQ(copy.loadRecord(*reader), Status::Ok);
    EXPECT_EQ(copy, options);
    EXPECT_EQ(copy.getStyle(4), 300u);
    // A line takes 14 bytes, 3 of header and 11 of fields, and the one with style 300 takes 15.
    // With 5 for the count record and 2 for the end marker that makes 288.
    EXPECT_EQ(bytes.size(), 5 + 19 * 14 + 15 + 2u) << "count, one-byte styles but one, end marker";
}

TEST(GridLinesTest, ASixteenLineLoadCompletesTheGrandTotalLines)
{
    auto reader = readerOf(optionsRecordBytes(false, 0, 16));
    Options options;
    ASSERT_EQ(options.loadRecord(*reader), Status::Ok);
    for (int32_t line = 0; line < 16; ++line) {
        if (line != 1 && line != 6 && line != 12 && line != 13) {
            EXPECT_EQ(options.getWidth(line), 10 * (line + 1)) << "line " << line;
        }
    }
    for (int32_t line : {6, 12, 16, 17})
        EXPECT_EQ(options.getWidth(line), 130) << "line 12's width, line " << line;
    for (int32_t line : {1, 13, 18, 19})
        EXPECT_EQ(options.getWidth(line), 140) << "line 13's width, line " << line;
    for (int32_t line = 16; line < 20; ++line) {
        EXPECT_FALSE(options.isShown(line));
        EXPECT_EQ(options.getColour(line), 0u);
    }
}

TEST(GridLinesTest, LinesBeyondTheTwentiethAreReadAndDropped)
{
    auto reader = readerOf(optionsRecordBytes(true, 22, 22));
    Options options;
    ASSERT_EQ(options.loadRecord(*reader), Status::Ok);
    for (int32_t line = 0; line < Options::LineCount; ++line)
        EXPECT_EQ(options.getWidth(line), 10 * (line + 1));
}

TEST(GridLinesTest, DamagedOptionRecordsAnswerAStatus)
{
    const Bytes whole = optionsRecordBytes(true, 20, 20);
    // The whole is 5 + 20 x 14 + 2 = 287 bytes. The cuts fall before the count's value, one byte
    // into the first line record, one byte into the second, and within the end marker.
    for (size_t cut : {size_t{3}, size_t{6}, size_t{20}, whole.size() - 1}) {
        auto reader = readerOf(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        Options options;
        EXPECT_NE(options.loadRecord(*reader), Status::Ok) << "cut at " << cut;
    }
    Bytes newer = whole;
    newer[0] |= 0x20; // a version word follows the tag
    newer.insert(newer.begin() + 2, {0x08, 0x00});
    auto reader = readerOf(newer);
    Options options;
    EXPECT_EQ(options.loadRecord(*reader), Status::BadVersion);
}

TEST(GridLinesTest, ALineTypeRecordOfAPageHoldsItsStyleAndColour)
{
    auto* file = new CSMemFile(256);
    PFEncapsulatedPageArchive archive(file);
    // With short lengths allowed the length takes one byte, the 9 that follows the tag below.
    archive.setShortLengthsAllowed(true);
    RDLineInGridObjectInfo line(40, 3, 0x00336699, 1);
    ASSERT_EQ(line.storeLineType(archive), Status::Ok);
    ASSERT_EQ(archive.flush(), Status::Ok);
    const Bytes bytes(file->data(), file->data() + file->getLength());
    // The 9 bytes are the style, four of colour and four of width. The shown value is not among
    // them.
    const Bytes expected = {0x40, 87, 9, 3, 0x00, 0x33, 0x66, 0x99, 0x00, 0x00, 0x00, 40};
    EXPECT_EQ(bytes, expected);
}

TEST(GridLinesTest, ALineTypeRecordReadsItsWidthWhenItHoldsOne)
{
    // The record as written now, and the older form that ends after the
    // colour; a record with a stray byte or two keeps width 0.
    struct Case {
        Bytes bytes;
        int32_t width;
    };
    // The width is read only when four bytes are left after the colour: 00 00 01 68 gives 360,
    // while two bytes are not taken for a short width.
    const Case cases[] = {
        {{0x40, 87, 9, 3, 0x00, 0x33, 0x66, 0x99, 0x00, 0x00, 0x01, 0x68}, 360},
        {{0x40, 87, 5, 3, 0x00, 0x33, 0x66, 0x99}, 0},
        {{0x40, 87, 7, 3, 0x00, 0x33, 0x66, 0x99, 0x00, 0x01}, 0},
    };
    for (const Case& c : cases) {
        auto* file = new CSMemFile(256);
        ASSERT_EQ(file->write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), Status::Ok);
        // Writing leaves the position behind the last byte, so the file is wound back for the
        // archive to read.
        ASSERT_EQ(file->seekToBegin(), Status::Ok);
        PFEncapsulatedPageArchive archive(file);
        // The starting width 99 and shown 0 are unlike the expected results, so a width of 0 and a
        // shown of 1 must come from the loading.
        RDLineInGridObjectInfo line(99, 1, 0, 0);
        ASSERT_EQ(line.loadLineType(archive), Status::Ok);
        EXPECT_EQ(line.style, 3u);
        EXPECT_EQ(line.colour, 0x00336699u);
        EXPECT_EQ(line.width, c.width) << c.bytes.size() << " bytes";
        EXPECT_EQ(line.shown, 1);
    }
}

TEST(GridLinesTest, ALineTypeRecordCutInItsColourIsRefused)
{
    // The length 3 agrees with the data, so the failure comes from the colour, which has only two
    // of its four bytes.
    const Bytes bytes = {0x40, 87, 3, 3, 0x00, 0x33};
    auto* file = new CSMemFile(256);
    ASSERT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    ASSERT_EQ(file->seekToBegin(), Status::Ok);
    PFEncapsulatedPageArchive archive(file);
    RDLineInGridObjectInfo line;
    EXPECT_NE(line.loadLineType(archive), Status::Ok);
}

} // namespace
