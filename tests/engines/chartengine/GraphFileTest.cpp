/*
 * Checks that a graph comes back unchanged through SaveGraphFile and LoadGraphFile, and that bytes
 * which are damaged, cut short or over a limit are refused with a status giving the reason. Apart
 * from the text limit test, the file tests start from richGraph, save it, and then alter either
 * the graph or the saved bytes before loading. The last two tests use no file: they pin the
 * defaults, record sizes and resize rules of the graph itself.
 */
#include "engines/chartengine/CEGraphFile.h"
#include "tests/engines/chartengine/ChartFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace chartengine;

namespace {

// Sets something of each sort the reload has to bring back: an empty cell, a graph-wide word,
// records tied to an object or a series, titles, labels and a negative leading word. The damage
// tests patch fixed offsets in its saved form, so a change here must leave at least one attribute,
// whose record comes first.
CEGraph richGraph()
{
    CEGraph graph;
    charttest::fillSheet(graph);
    charttest::setType(graph, 4, 0);
    // Cell (1, 2) held 35. Emptied, it shows that the file tells a missing value from a number
    // such as zero.
    EXPECT_TRUE(graph.clearValue(1, 2));
    graph.setGraphWord(attr::ViewingAngle, 12);
    uint8_t colour[ColourRecordSize] = {0x00, 0x12, 0x00, 0x34, 0x00, 0x56};
    graph.setAttribute({attr::FillColour, objects::Riser, 2, NoIndex}, colour);
    uint8_t font[FontRecordSize] = {};
    font[0] = 'A';
    font[FontPitchOffset] = 34;
    graph.setAttribute({attr::Font, objects::Title, NoIndex, NoIndex}, font);
    graph.setTitle(TitleKind::Title, u"Sales by region");
    // The accented letter lies outside ASCII, so a text saved with only seven bits a character
    // would not come back equal.
    graph.setTitle(TitleKind::Y2Axis, u"Pr\u00e9vu");
    graph.setSeriesLabel(0, u"North");
    graph.setGroupLabel(3, u"Q4");
    graph.userWord = 77;
    graph.leadingWords[1] = -5;
    return graph;
}

TEST(GraphFile, SavedGraphReloadsToTheSameAttributesDataAndTexts)
{
    const CEGraph graph = richGraph();
    const std::vector<uint8_t> bytes = SaveGraphFile(graph);
    GraphFileStatus status;
    auto loaded = LoadGraphFile(bytes.data(), bytes.size(), status);
    ASSERT_EQ(status, GraphFileStatus::Ok);
    ASSERT_TRUE(loaded);
    // The user word is the caller's and is not kept in the file.
    loaded->userWord = graph.userWord;
    // Whole-graph equality comes first; the checks after it look at single parts, so that a part
    // the comparison overlooked would still be noticed.
    EXPECT_TRUE(*loaded == graph);
    EXPECT_EQ(loaded->attributes(), graph.attributes());
    EXPECT_FALSE(loaded->value(1, 2).has_value());
    EXPECT_EQ(loaded->value(2, 3), std::optional<double>(30.0));
    EXPECT_EQ(loaded->title(TitleKind::Y2Axis), u"Pr\u00e9vu");
    EXPECT_EQ(loaded->leadingWords[1], -5);
    EXPECT_EQ(loaded->majorType(), 4);
    // Saving the reloaded graph must give the same bytes, so the order of what is written may not
    // depend on how the graph was built.
    EXPECT_EQ(SaveGraphFile(*loaded), bytes);
}

// A sheet made smaller keeps labels of rows and groups it no longer has
// (the bridge names a template's groups before it sizes the sheet for its
// data); the file leaves them out, so that it reads back.
TEST(GraphFile, LabelsPastTheSheetAreLeftOutAndTheFileReadsBack)
{
    CEGraph graph = richGraph();
    graph.setGroupLabel(0, u"Sum");
    graph.setSeriesLabel(2, u"West");
    // The sheet shrinks from 3 by 4 to 2 by 1 after the labels are set. Group 3 "Q4" and series 2
    // "West" now lie outside it, while group 0 "Sum" and series 0 "North" still fit.
    ASSERT_TRUE(graph.resize(2, 1));
    ASSERT_EQ(graph.groupLabels().count(3), 1u);
    const std::vector<uint8_t> bytes = SaveGraphFile(graph);
    GraphFileStatus status;
    auto loaded = LoadGraphFile(bytes.data(), bytes.size(), status);
    ASSERT_EQ(status, GraphFileStatus::Ok);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->groupLabels(), (std::map<int32_t, std::u16string>{{0, u"Sum"}}));
    EXPECT_EQ(loaded->seriesLabels(), (std::map<int32_t, std::u16string>{{0, u"North"}}));
    EXPECT_EQ(loaded->value(1, 0), std::optional<double>(30.0));
}

TEST(GraphFile, ChangedGraphsCompareDifferent)
{
    const CEGraph graph = richGraph();
    const std::function<void(CEGraph&)> changes[] = {
        [](CEGraph& g) { g.setGraphWord(attr::ViewingAngle, 13); },
        [](CEGraph& g) { EXPECT_TRUE(g.setValue(0, 0, 10.5)); },
        [](CEGraph& g) { EXPECT_TRUE(g.clearValue(0, 1)); },
        [](CEGraph& g) { g.setTitle(TitleKind::FootNote, u"x"); },
        [](CEGraph& g) { g.setGroupLabel(0, u"Q1"); },
    };
    // Each change is made to a fresh copy, so one cannot hide another. The reloaded graph has to
    // differ from the original and equal the changed one, which shows that the file carried the
    // change.
    for (const auto& change : changes) {
        CEGraph changed = graph;
        change(changed);
        const std::vector<uint8_t> bytes = SaveGraphFile(changed);
        GraphFileStatus status;
        auto loaded = LoadGraphFile(bytes.data(), bytes.size(), status);
        ASSERT_TRUE(loaded);
        // The user word is not saved, so it is put back here; otherwise it could be the difference
        // found below instead of the change under test.
        loaded->userWord = graph.userWord;
        EXPECT_FALSE(*loaded == graph);
        EXPECT_TRUE(*loaded == changed);
    }
}

// Offsets within a saved richGraph file (docs/charts.md gives the layout).
constexpr size_t RowsOffset = 8;
// The count takes four bytes, so the first attribute record starts at 32.
constexpr size_t AttributeCountOffset = 28;
// Four two-byte words fill 32 to 39, which puts the length at 40.
constexpr size_t FirstRecordLength = 40; // code, object, series, group, then the length

// Writes the lowest byte first: 40000 is 0x9C40 and becomes 40 9C 00 00. The four bytes from
// offset must already exist, as nothing here grows the vector.
void putDword(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
    GraphFileStatus expected;
};

TEST(GraphFile, DamagedFilesAreRefusedWithTheirReason)
{
    const std::vector<uint8_t> good = SaveGraphFile(richGraph());
    // Neighbouring cases mark where one reason gives way to another. 40000 rows are a bad value by
    // themselves, while 32000 by 32000 is refused for its 1,024,000,000 cells. An attribute count
    // of 70000 breaks the limit; 60000 is within it but asks for more records than the bytes hold.
    const Damage damages[] = {
        {"empty", [](auto& b) { b.clear(); }, GraphFileStatus::Truncated},
        {"magic", [](auto& b) { b[0] = 'X'; }, GraphFileStatus::BadMagic},
        {"version", [](auto& b) { b[4] = 9; }, GraphFileStatus::BadVersion},
        {"rows past the sheet limit", [](auto& b) { putDword(b, RowsOffset, 40000); }, GraphFileStatus::BadValue},
        {"cells past the limit", [](auto& b) { putDword(b, RowsOffset, 32000); putDword(b, RowsOffset + 4, 32000); },
            GraphFileStatus::TooLarge},
        {"attribute count past the limit", [](auto& b) { putDword(b, AttributeCountOffset, 70000); },
            GraphFileStatus::TooLarge},
        {"attribute count past the bytes", [](auto& b) { putDword(b, AttributeCountOffset, 60000); },
            GraphFileStatus::Truncated},
        {"record length not the code's", [](auto& b) { b[FirstRecordLength] = 3; }, GraphFileStatus::BadValue},
        {"trailing byte", [](auto& b) { b.push_back(0); }, GraphFileStatus::BadValue},
        {"last byte cut", [](auto& b) { b.pop_back(); }, GraphFileStatus::Truncated},
        {"half cut", [](auto& b) { b.resize(b.size() / 2); }, GraphFileStatus::Truncated},
    };
    for (const Damage& damage : damages) {
        std::vector<uint8_t> bytes = good;
        damage.apply(bytes);
        // Starts as Ok so that a loader which refused the bytes without setting a status would
        // fail the check below.
        GraphFileStatus status = GraphFileStatus::Ok;
        auto loaded = LoadGraphFile(bytes.data(), bytes.size(), status);
        EXPECT_FALSE(loaded) << damage.what;
        EXPECT_EQ(status, damage.expected) << damage.what;
    }
}

TEST(GraphFile, EveryTruncationIsRefused)
{
    const std::vector<uint8_t> good = SaveGraphFile(richGraph());
    for (size_t size = 0; size < good.size(); ++size) {
        GraphFileStatus status = GraphFileStatus::Ok;
        // The buffer still holds the whole file and only the size passed is smaller, so the loader
        // has to go by the size. The loop stops one byte short of the full length.
        EXPECT_FALSE(LoadGraphFile(good.data(), size, status)) << size;
        EXPECT_NE(status, GraphFileStatus::Ok) << size;
    }
}

TEST(GraphFile, LimitsBoundTextsAndLabels)
{
    CEGraph graph;
    graph.setTitle(TitleKind::Title, std::u16string(100, u'x'));
    const std::vector<uint8_t> bytes = SaveGraphFile(graph);
    GraphFileLimits limits;
    limits.maxTextUnits = 99;
    GraphFileStatus status;
    EXPECT_FALSE(LoadGraphFile(bytes.data(), bytes.size(), status, limits));
    EXPECT_EQ(status, GraphFileStatus::TooLarge);
    // The limit is inclusive: a text of 100 units is refused at 99 and accepted at 100.
    limits.maxTextUnits = 100;
    EXPECT_TRUE(LoadGraphFile(bytes.data(), bytes.size(), status, limits));
}

TEST(GraphModel, AttributeDefaultsAndRecordSizes)
{
    CEGraph graph;
    EXPECT_EQ(graph.majorType(), 2);
    EXPECT_EQ(graph.minorType(), 8);
    EXPECT_EQ(graph.graphWord(attr::ShowLegend), 1);
    EXPECT_FALSE(graph.getAttribute({attr::Font, objects::Title, NoIndex, NoIndex}));
    EXPECT_EQ(graph.rows(), 20);
    // Sizes are in bytes. The loader refuses a record whose length is not its code's, so these
    // numbers belong to the file format and changing one would shut out files already saved.
    const std::pair<int16_t, size_t> sizes[] = {{attr::GraphType, 4}, {attr::AxisKind, 46}, {attr::FillColour, 6},
        {attr::Font, 68}, {attr::LabelFormat, NumberFormatSize}, {attr::DataAxisRange, 24}, {attr::ViewingAngle, 2}};
    for (const auto& [code, size] : sizes)
        EXPECT_EQ(AttributeRecordSize(code), size) << code;
}

TEST(GraphModel, ResizeKeepsCellsThatStillFitAndRefusesBadSizes)
{
    CEGraph graph;
    charttest::fillSheet(graph);
    // From 3 by 4 to 2 by 5, row 2 is dropped and group 4 is added empty, while cell (1, 3) keeps
    // its 15.
    ASSERT_TRUE(graph.resize(2, 5));
    EXPECT_EQ(graph.value(1, 3), std::optional<double>(15.0));
    EXPECT_FALSE(graph.value(1, 4).has_value());
    EXPECT_FALSE(graph.value(2, 0).has_value());
    EXPECT_FALSE(graph.resize(-1, 4));
    EXPECT_FALSE(graph.resize(4, MaxSheetSize + 1));
    EXPECT_FALSE(graph.setValue(2, 0, 1.0));
    // The refused resizes must leave the sheet as it was, still with two rows.
    EXPECT_EQ(graph.rows(), 2);
}

} // namespace
