#include "analysis/grid/RDFieldGrid.h"
#include "foundation/drawing/CSPort.h"
#include "tests/analysis/grid/GridTestSupport.h"

using namespace gridtest;

namespace {

// A field grid of `count` stand-ins whose widths are 100 x (i + 1).
class FieldGridOfStandIns {
public:
    FieldGridOfStandIns(int32_t orientation, int32_t count) : grid(orientation)
    {
        for (int32_t i = 0; i < count; ++i) {
            // The width is set before the object joins the grid, so a count of 3 gives widths 100,
            // 200 and 300, and the widest is the last one added.
            auto* object = new SummaryStandIn;
            object->setWidth(100 * (i + 1));
            objects.push_back(object);
            EXPECT_EQ(grid.addObject(object), Status::Ok);
        }
    }
    // The indexes (into `objects`) of the objects in row-major order.
    std::vector<int32_t> order() const
    {
        // Each object is looked up by pointer, so one that the fixture did not create adds no
        // entry, and the result can be shorter than the grid's object count.
        std::vector<int32_t> found;
        for (int32_t i = 0; i < grid.getObjectCount(); ++i)
            for (size_t k = 0; k < objects.size(); ++k)
                if (grid.getObjectAt(i) == objects[k])
                    found.push_back(static_cast<int32_t>(k));
        return found;
    }

    RDFieldGrid grid;
    // Keeps creation order and is not changed by removals or swaps in the grid, so an index means
    // the same object throughout a test.
    std::vector<RDReportObject*> objects;
};

TEST(FieldGridTest, AnEmptyFieldGridHasNoColumnsAndNoObjects)
{
    RDFieldGrid grid;
    EXPECT_EQ(grid.getColumnCount(), 0);
    // Covers an index before the start, the first one and ones past the end: all must answer null
    // rather than fail.
    for (int32_t i : {-1, 0, 1, 5})
        EXPECT_EQ(grid.getObjectAt(i), nullptr);
    EXPECT_EQ(grid.removeObjectAt(0), nullptr);
    // Starting from -1 shows that computeSize writes both zeros itself; starting from 0 would hide
    // a call that left them alone.
    int32_t width = -1;
    int32_t height = -1;
    grid.computeSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(grid.setOrientation(-1), Status::NotSupported);
}

struct FieldRemoveCase {
    const char* name;
    int32_t orientation;
    int32_t count;
    int32_t removed;
    // The indexes the objects had before the removal, in the order expected after it: taking 0 out
    // of three leaves {1, 2}.
    std::vector<int32_t> order;
    // Rows left after the removal. This is 0 once the last object goes, also side by side, where a
    // filled grid has one row.
    int32_t rows;
};

class FieldGridRemoveTest : public ::testing::TestWithParam<FieldRemoveCase> {};

TEST_P(FieldGridRemoveTest, ARemovalReflowsTheLaterObjectsForward)
{
    const FieldRemoveCase& c = GetParam();
    FieldGridOfStandIns fixture(c.orientation, c.count);
    RDReportObject* removed = fixture.grid.removeObjectAt(c.removed);
    ASSERT_EQ(removed, fixture.objects[static_cast<size_t>(c.removed)]);
    // A removed object is handed to the caller, which has to delete it.
    delete removed;
    EXPECT_EQ(fixture.grid.getObjectCount(), c.count - 1);
    EXPECT_EQ(fixture.grid.getRowCount(), c.rows);
    EXPECT_EQ(fixture.order(), c.order);
    EXPECT_FALSE(fixture.grid.containsObject(removed));
}

INSTANTIATE_TEST_SUITE_P(Removals, FieldGridRemoveTest,
    ::testing::Values(FieldRemoveCase{"onlyStacked", 0, 1, 0, {}, 0},
        FieldRemoveCase{"firstOfThreeStacked", 0, 3, 0, {1, 2}, 2}, FieldRemoveCase{"lastOfThreeStacked", 0, 3, 2, {0, 1}, 2},
        FieldRemoveCase{"middleSideBySide", 1, 3, 1, {0, 2}, 1}, FieldRemoveCase{"onlySideBySide", 1, 1, 0, {}, 0}),
    [](const auto& info) { return info.param.name; });

TEST(FieldGridTest, ChangingTheOrientationKeepsTheObjectOrder)
{
    FieldGridOfStandIns fixture(RDFieldGrid::Stacked, 3);
    ASSERT_EQ(fixture.grid.setOrientation(RDFieldGrid::SideBySide), Status::Ok);
    EXPECT_EQ(fixture.grid.getRowCount(), 1);
    EXPECT_EQ(fixture.grid.getColumnCount(), 3);
    EXPECT_EQ(fixture.order(), (std::vector<int32_t>{0, 1, 2}));
    // Swapping while side by side and then stacking shows that the changed order is what gets
    // reflowed, not the order in which objects were added: 0, 1, 2 becomes 2, 1, 0.
    fixture.grid.swapObjects(0, 2);
    ASSERT_EQ(fixture.grid.setOrientation(RDFieldGrid::Stacked), Status::Ok);
    EXPECT_EQ(fixture.grid.getRowCount(), 3);
    EXPECT_EQ(fixture.grid.getColumnCount(), 1);
    EXPECT_EQ(fixture.order(), (std::vector<int32_t>{2, 1, 0}));
    auto* inserted = new SummaryStandIn;
    ASSERT_EQ(fixture.grid.insertObject(1, inserted), Status::Ok);
    EXPECT_EQ(fixture.grid.getObjectAt(1), inserted);
    EXPECT_EQ(fixture.grid.getObjectCount(), 4);
}

TEST(FieldGridTest, MeasuringAColumnGivesEveryObjectOfItTheWidestWidth)
{
    FieldGridOfStandIns fixture(RDFieldGrid::Stacked, 3);
    fixture.grid.setSpacing(10, 5);
    // The widest object is 300 and the horizontal spacing of 10 counts on both sides, giving 320.
    EXPECT_EQ(fixture.grid.getColumnWidth(0), 300 + 20);
    for (RDReportObject* object : fixture.objects)
        EXPECT_EQ(object->getWidth(), 300);
    // The vertical spacing counts above and below, so 5 adds 10 to the row.
    EXPECT_EQ(fixture.grid.getRowHeight(1), SummaryStandIn::Height + 10);
    int32_t width = 0;
    int32_t height = 0;
    fixture.grid.computeSize(width, height);
    EXPECT_EQ(width, 320) << "one column has no gap";
    EXPECT_EQ(height, 3 * (SummaryStandIn::Height + 10));
    fixture.grid.setTop(1000);
    // Row r starts r full row heights below the top, and the object sits one vertical spacing of 5
    // further down inside it.
    for (int32_t r = 0; r < 3; ++r)
        EXPECT_EQ(fixture.grid.getObject(r, 0)->getTopLeft().y, 1000 + r * (SummaryStandIn::Height + 10) + 5);
}

// The gap is the spacing, but at least 16. Column widths count the spacing twice, and the total
// grows by whatever the spacing lacks to 16. With spacing 5 the columns are 210 and 310 and the
// shortfall is 11, so the whole is 531. With 20 nothing is added, and the whole is 240 + 340 =
// 580.
struct FieldGapCase {
    int32_t spacing;
    int32_t gapBetween; // from one object's right to the next one's left
    int32_t width;      // of the whole field grid
};

class FieldGridGapTest : public ::testing::TestWithParam<FieldGapCase> {};

TEST_P(FieldGridGapTest, SideBySideObjectsStandAtLeastSixteenTwipsApartAfterEveryReflow)
{
    const FieldGapCase& c = GetParam();
    FieldGridOfStandIns fixture(RDFieldGrid::SideBySide, 3);
    fixture.grid.setSpacing(c.spacing, 0);
    // Dropping the 100-wide object forces a reflow after the spacing is set, so the gap is checked
    // on columns that have moved forward.
    delete fixture.grid.removeObjectAt(0);
    ASSERT_EQ(fixture.grid.getColumnCount(), 2);
    fixture.grid.setLeft(500);
    RDReportObject* first = fixture.grid.getObjectAt(0);
    RDReportObject* second = fixture.grid.getObjectAt(1);
    EXPECT_EQ(first->getTopLeft().x, 500 + c.spacing);
    EXPECT_EQ(second->getTopLeft().x - (first->getTopLeft().x + first->getWidth()), c.gapBetween);
    int32_t width = 0;
    int32_t height = 0;
    fixture.grid.computeSize(width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, SummaryStandIn::Height);
}

// The two objects left are 200 and 300 wide.
INSTANTIATE_TEST_SUITE_P(Spacings, FieldGridGapTest,
    ::testing::Values(FieldGapCase{0, 16, 200 + 300 + 16}, FieldGapCase{5, 16, 210 + 310 + 11}, FieldGapCase{16, 16, 232 + 332},
        FieldGapCase{20, 20, 240 + 340}));

TEST(FieldGridTest, ResizingAnObjectSetsItsColumnAndRow)
{
    FieldGridOfStandIns fixture(RDFieldGrid::SideBySide, 2);
    int32_t row = -1;
    int32_t column = -1;
    // The new width goes to the object's column and the new height to its row. Object 0 shares the
    // row but not the column, so it takes the height of 300 and keeps its width of 100.
    ASSERT_TRUE(fixture.grid.resizeObject(fixture.objects[1], RDGridRect{0, 0, 640, 300}, row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(fixture.objects[1]->getWidth(), 640);
    EXPECT_EQ(fixture.objects[0]->getHeight(), 300);
    EXPECT_EQ(fixture.objects[0]->getWidth(), 100);
    // An object outside the grid is refused with false.
    SummaryStandIn stranger;
    EXPECT_FALSE(fixture.grid.resizeObject(&stranger, RDGridRect{}, row, column));
}

// Record 219 of spacing (7, 9), three objects, counts 3 and 1, then the
// orientation byte; the stand-ins' records; record 220.
Bytes fieldGridRecordBytes(int32_t orientation, bool withOrientation)
{
    // The size byte must follow the content: 14 without the orientation byte, 15 with the one
    // appended below.
    Bytes bytes = {0xC0, 0xDB, 0x00, 0x00, 0x00, static_cast<uint8_t>(withOrientation ? 15 : 14), 0, 0, 0, 7, 0, 0,
        0, 9, 0, 3, 0, 3, 0, 1};
    if (withOrientation)
        bytes.push_back(static_cast<uint8_t>(orientation));
    for (int i = 0; i < 3; ++i)
        bytes.insert(bytes.end(), {0xC0, 0xA1, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA2});
    bytes.insert(bytes.end(), {0x00, 0xDC});
    return bytes;
}

class FieldGridRecordTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(FieldGridRecordTest, BothOrientationsWriteTheSameCountsAndReadBackTheirShape)
{
    const int32_t orientation = GetParam();
    FieldGridOfStandIns fixture(orientation, 3);
    fixture.grid.setSpacing(7, 9);
    const Bytes bytes = writeRecords([&](CSRecordArchive& archive) { return fixture.grid.store(archive); });
    EXPECT_EQ(bytes, fieldGridRecordBytes(orientation, true));

    // The copy starts with the opposite orientation (0 for 1, 1 for 0), so a match afterwards can
    // only come from the record.
    RDFieldGrid copy(1 - orientation);
    FixedMetricsOwner owner;
    auto reader = readerOf(bytes);
    ASSERT_EQ(copy.loadRecord(*reader, owner), Status::Ok);
    EXPECT_EQ(copy.getOrientation(), orientation);
    EXPECT_EQ(copy.getObjectCount(), 3);
    // The stored counts are 3 and 1 for both orientations, so the shape has to be worked out from
    // the orientation byte and not from the counts.
    EXPECT_EQ(copy.getRowCount(), orientation == RDFieldGrid::Stacked ? 3 : 1);
    EXPECT_EQ(copy.getColumnCount(), orientation == RDFieldGrid::Stacked ? 1 : 3);
    EXPECT_EQ(copy.getHorizontalSpacing(), 7);
    EXPECT_EQ(copy.getVerticalSpacing(), 9);
}

TEST_P(FieldGridRecordTest, ARecordWithoutTheOrientationKeepsTheConstructedOne)
{
    const int32_t constructed = GetParam();
    RDFieldGrid copy(constructed);
    FixedMetricsOwner owner;
    // The 0 passed here never reaches the bytes, because the orientation is left out of them.
    auto reader = readerOf(fieldGridRecordBytes(0, false));
    ASSERT_EQ(copy.loadRecord(*reader, owner), Status::Ok);
    EXPECT_EQ(copy.getOrientation(), constructed);
    EXPECT_EQ(copy.getRowCount(), constructed == RDFieldGrid::Stacked ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(Orientations, FieldGridRecordTest, ::testing::Values(0, 1));

TEST(FieldGridRecordFailureTest, DamagedFieldGridRecordsAnswerAStatusAndLeakNothing)
{
    const Bytes whole = fieldGridRecordBytes(0, true);
    // The whole record is 47 bytes, so the cuts run 1, 4, 7 and on to 46, the last one missing
    // just the final byte. Even that one must fail.
    for (size_t cut = 1; cut < whole.size(); cut += 3) {
        RDFieldGrid copy;
        FixedMetricsOwner owner;
        auto reader = readerOf(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_NE(copy.loadRecord(*reader, owner), Status::Ok) << "cut at " << cut;
        EXPECT_LE(copy.getObjectCount(), 3);
    }
    // The constructor accepts 5 without complaint; the unsupported orientation shows up as a
    // status when storing or adding.
    RDFieldGrid odd(5);
    EXPECT_EQ(odd.store(*readerOf({})), Status::NotSupported);
    EXPECT_EQ(odd.addObject(nullptr), Status::NotSupported);
}

struct OwnerCallCase {
    const char* name;
    int32_t orientation;
    int32_t count;
};

class FieldGridOwnerCallsTest : public ::testing::TestWithParam<OwnerCallCase> {};

TEST_P(FieldGridOwnerCallsTest, DrawingAndFormatRefreshesWalkTheObjectsRowMajor)
{
    const OwnerCallCase& c = GetParam();
    FieldGridOfStandIns standIns(c.orientation, c.count);
    FixedMetricsOwner owner;
    CSPort port;
    // A colour of -1 means no override; the other value must reach the draws as one.
    for (int32_t colour : {-1, 0x00FF00}) {
        // Without this the second colour would find the first one's draws still listed, 6 instead
        // of 3.
        owner.draws.clear();
        EXPECT_EQ(standIns.grid.drawObjects(owner, port, 30, 40, colour), static_cast<uint32_t>(c.count))
            << "the last draw's answer";
        ASSERT_EQ(owner.draws.size(), static_cast<size_t>(c.count));
        for (int32_t i = 0; i < c.count; ++i) {
            const auto& draw = owner.draws[static_cast<size_t>(i)];
            EXPECT_EQ(draw.object, standIns.grid.getObjectAt(i)) << i;
            EXPECT_EQ(draw.x, 30);
            EXPECT_EQ(draw.y, 40);
            EXPECT_EQ(draw.override, colour != -1);
        }
    }
    // An empty grid asks the owner nothing and so answers 0. Otherwise the owner's 3 must come
    // back, and this non-zero answer must not end the walk early, as the list of refreshes shows.
    owner.fieldFormatAnswer = c.count == 0 ? 0 : 3;
    EXPECT_EQ(standIns.grid.refreshFormats(owner), owner.fieldFormatAnswer);
    ASSERT_EQ(owner.formatRefreshes.size(), static_cast<size_t>(c.count)) << "every object refreshes";
    for (int32_t i = 0; i < c.count; ++i)
        EXPECT_EQ(owner.formatRefreshes[static_cast<size_t>(i)], standIns.grid.getObjectAt(i));
}

INSTANTIATE_TEST_SUITE_P(Shapes, FieldGridOwnerCallsTest,
    ::testing::Values(OwnerCallCase{"empty", RDFieldGrid::Stacked, 0}, OwnerCallCase{"stacked", RDFieldGrid::Stacked, 3},
        OwnerCallCase{"sideBySide", RDFieldGrid::SideBySide, 3}),
    [](const auto& info) { return info.param.name; });

struct LineHeightCase {
    const char* name;
    int32_t excluded;  // index of the object asked about, -1 for none
    int32_t fontless;  // index of an object without font, -1 for none
    int32_t row;
    // The value passed in, which the call may raise but not lower.
    int32_t start;
    int32_t expected;
};

class FieldGridLineHeightTest : public ::testing::TestWithParam<LineHeightCase> {};

TEST_P(FieldGridLineHeightTest, TheLineHeightIsTheTallestFontOfTheRowWithoutTheObject)
{
    const LineHeightCase& c = GetParam();
    // Side by side in row 0, heights 100, 300, 200: line heights half that.
    FieldGridOfStandIns standIns(RDFieldGrid::SideBySide, 3);
    const int32_t heights[] = {100, 300, 200};
    for (int32_t i = 0; i < 3; ++i)
        standIns.objects[static_cast<size_t>(i)]->setHeight(heights[i]);
    FixedMetricsOwner owner;
    if (c.fontless >= 0)
        owner.fontless.push_back(standIns.objects[static_cast<size_t>(c.fontless)]);
    // A null object leaves nothing out of the measurement.
    const RDReportObject* object = c.excluded >= 0 ? standIns.objects[static_cast<size_t>(c.excluded)] : nullptr;
    int32_t value = c.start;
    standIns.grid.getLineTextHeight(owner, object, value, c.row);
    EXPECT_EQ(value, c.expected);
}

// The line heights are 50, 150 and 100. Leaving out object 1 gives 100, and a start of 400 stays
// because no font is taller. A missing font at object 1 ends the search there, so the result is 50
// and the 100 of object 2 is not reached. A row that does not exist leaves the starting 7
// unchanged.
INSTANTIATE_TEST_SUITE_P(Rows, FieldGridLineHeightTest,
    ::testing::Values(LineHeightCase{"all", -1, -1, 0, 0, 150}, LineHeightCase{"withoutTheTallest", 1, -1, 0, 0, 100},
        LineHeightCase{"onlyRaises", -1, -1, 0, 400, 400},
        LineHeightCase{"stopsAtTheFirstWithoutFont", -1, 1, 0, 0, 50},
        LineHeightCase{"noSuchRow", -1, -1, 1, 7, 7}, LineHeightCase{"negativeRow", -1, -1, -1, 7, 7}),
    [](const auto& info) { return info.param.name; });

} // namespace
