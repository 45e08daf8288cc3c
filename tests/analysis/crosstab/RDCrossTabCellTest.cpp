/*
 * Checks how a cross-tab cell sizes and places its summaries, finds, inserts and removes them, and
 * survives being written to records and read back. The cells sit in a small definition of two rows
 * and two columns, whose owner makes a summary object of a chosen size for each summary added, so
 * the expected sizes are plain sums. A cell is appended to the definition before summaries are
 * added to it or records are read into it. The record tests read into a second cell of the same
 * definition, which finds its row and column there.
 */
#include "analysis/crosstab/RDCrossTabCell.h"

#include "analysis/grid/RDGridGroup.h"
#include "tests/analysis/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace gridtest;

// Summary objects of a given size that save as records 161/162.
class CrossTabOwner : public FixedMetricsOwner {
public:
    using FixedMetricsOwner::FixedMetricsOwner;
    // The field and the options are ignored, which is why the tests can add summaries with null
    // for both. The size is read at the time of the call, so changing summaryWidth or
    // summaryHeight affects only the summaries made afterwards.
    uint32_t makeFieldObject(RDFieldDefinition*, const ObjectInGridFmtOptions*, RDReportObject*& object) override
    {
        auto* made = new SummaryStandIn;
        made->setWidth(summaryWidth);
        made->setHeight(summaryHeight);
        object = made;
        return 0;
    }
    int32_t summaryWidth = SummaryStandIn::Width;
    int32_t summaryHeight = SummaryStandIn::Height;
};

// A definition of one counted row and one counted column (besides the
// grand totals) whose cells are cross-tab cells.
class CrossTabCellTest : public testing::Test {
protected:
    CrossTabCellTest()
    {
        m_definition.setOwner(&m_owner);
        // Index 0 and index 1 both exist in each direction, so a test can attach a cell to row 1
        // and column 1 as well as to the first ones.
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(m_definition.appendLoadedRow(new RDGridRow), Status::Ok);
            EXPECT_EQ(m_definition.appendLoadedColumn(new RDGridColumn), Status::Ok);
        }
    }

    RDCrossTabCell* addCell(int32_t orientation)
    {
        // The definition is handed the raw pointer and the tests never delete a cell themselves;
        // the pointer returned is only for use while the definition lives.
        auto* cell = new RDCrossTabCell(&m_definition, nullptr, nullptr, orientation);
        EXPECT_EQ(m_definition.appendLoadedCell(cell), Status::Ok);
        return cell;
    }

    StackedDefinition m_definition;
    CrossTabOwner m_owner;
};

TEST_F(CrossTabCellTest, TheSizeIsTheFieldGridsWithTheMarginsAround)
{
    m_owner.summaryWidth = 1000;
    m_owner.summaryHeight = 200;
    RDCrossTabCell* cell = addCell(RDFieldGrid::Stacked);
    ASSERT_EQ(cell->addSummary(nullptr, nullptr), Status::Ok);
    cell->setMargins(100, 100);
    cell->recalcSize();
    // The margins count on both sides: 1000 + 2 * 100 = 1200 wide and 200 + 2 * 100 = 400 high.
    EXPECT_EQ(cell->getWidth(), 1200);
    EXPECT_EQ(cell->getHeight(), 400);

    // A second summary stacks below the first; side by side it stands
    // beside it, the field grid's gap apart.
    ASSERT_EQ(cell->addSummary(nullptr, nullptr), Status::Ok);
    // Two summaries of 200 and the margins make 2 * 200 + 200 = 600. No recalcSize is called here:
    // adding a summary brings the height up to date by itself.
    EXPECT_EQ(cell->getHeight(), 600);
    ASSERT_EQ(cell->setOrientation(RDFieldGrid::SideBySide), Status::Ok);
    cell->recalcSize();
    EXPECT_EQ(cell->getSummaryColumnCount(), 2);
    EXPECT_EQ(cell->getSummaryRowCount(), 1);
    // Two widths and the margins make 2 * 1000 + 200 = 2200, and the gap comes on top, so this is
    // a lower bound. The height falls back to that of one summary, 200 + 200 = 400.
    EXPECT_GE(cell->getWidth(), 2200);
    EXPECT_EQ(cell->getHeight(), 400);
}

TEST_F(CrossTabCellTest, PlacementMovesTheFieldGridInsideTheMargins)
{
    RDCrossTabCell* cell = addCell(RDFieldGrid::Stacked);
    ASSERT_EQ(cell->addSummary(nullptr, nullptr), Status::Ok);
    cell->setMargins(100, 60);
    cell->setX(500);
    cell->setY(300);
    // The cell's own position stays the outer corner. Its first summary stands at 500 + 100 = 600
    // and 300 + 60 = 360; the unequal margins would show up a mix of the two directions.
    EXPECT_EQ(cell->getX(), 500);
    EXPECT_EQ(cell->getSummaryObject(0)->getTopLeft().x, 600);
    EXPECT_EQ(cell->getSummaryObject(0)->getTopLeft().y, 360);
}

TEST_F(CrossTabCellTest, RolesNameOnlyTheCellsOwnSummaries)
{
    RDCrossTabCell* cell = addCell(RDFieldGrid::Stacked);
    RDCrossTabCell* other = addCell(RDFieldGrid::Stacked);
    for (int32_t i = 0; i < 2; ++i)
        ASSERT_EQ(cell->addSummary(nullptr, nullptr), Status::Ok);
    ASSERT_EQ(other->addSummary(nullptr, nullptr), Status::Ok);

    RDGridObjectRole role;
    // A summary of another cell gives index 0, the same number as a cell's first summary. Only the
    // role's summary word tells them apart: it stays Unset for a stranger and holds the index for
    // one of the cell's own.
    EXPECT_EQ(cell->getSummaryIndexOf(other->getSummaryObject(0), role), 0);
    EXPECT_EQ(role.words[RDGridObjectRole::SummaryWord], RDGridObjectRole::Unset);
    EXPECT_EQ(cell->getSummaryIndexOf(cell->getSummaryObject(1), role), 1);
    EXPECT_EQ(role.words[RDGridObjectRole::SummaryWord], 1);
    EXPECT_EQ(cell->getSummaryObjectFor(role), cell->getSummaryObject(1));
}

TEST_F(CrossTabCellTest, SummariesAreInsertedAndRemovedByIndexOrObject)
{
    RDCrossTabCell* cell = addCell(RDFieldGrid::Stacked);
    // The heights 100 and 300 serve as marks that tell which summary stands at which index.
    m_owner.summaryHeight = 100;
    ASSERT_EQ(cell->addSummary(nullptr, nullptr), Status::Ok);
    m_owner.summaryHeight = 300;
    ASSERT_EQ(cell->insertSummaryAt(0, nullptr, nullptr), Status::Ok);
    ASSERT_EQ(cell->getSummaryCount(), 2);
    EXPECT_EQ(cell->getSummaryObject(0)->getHeight(), 300);
    // Kept as the reference for the removal, so that the last check depends on the removed 300
    // alone and not on the cell's margins.
    const int32_t twoHigh = cell->getHeight();

    RDCrossTabCell* other = addCell(RDFieldGrid::Stacked);
    ASSERT_EQ(other->addSummary(nullptr, nullptr), Status::Ok);
    // Another cell's summary and an index past the end are both refused. The removal that follows
    // still finds both summaries in place.
    EXPECT_EQ(cell->removeSummaryObject(other->getSummaryObject(0)), Status::NotSupported);
    EXPECT_EQ(cell->removeSummaryAt(5), Status::NotSupported);
    ASSERT_EQ(cell->removeSummaryObject(cell->getSummaryObject(0)), Status::Ok);
    ASSERT_EQ(cell->getSummaryCount(), 1);
    EXPECT_EQ(cell->getSummaryObject(0)->getHeight(), 100);
    EXPECT_EQ(cell->getHeight(), twoHigh - 300);
}

TEST_F(CrossTabCellTest, RecordsRoundTripAndAttachTheCellToItsRowAndColumn)
{
    RDCrossTabCell* cell = addCell(RDFieldGrid::Stacked);
    cell->setRow(m_definition.getCountedRow(1));
    cell->setColumn(m_definition.getCountedColumn(1));
    for (int32_t i = 0; i < 2; ++i)
        ASSERT_EQ(cell->addSummary(nullptr, nullptr), Status::Ok);
    // The margins and the position are four different numbers, so two values exchanged between
    // writing and reading would be noticed.
    cell->setMargins(120, 80);
    cell->setX(400);
    cell->setY(700);
    const Bytes bytes = writeRecords([&](CSRecordArchive& archive) { return cell->store(archive); });
    ASSERT_FALSE(bytes.empty());

    auto reader = readerOf(bytes);
    // The cell starts without a definition, row or column; loadFromRecords sets all three, the
    // last two from what the records say.
    auto* read = new RDCrossTabCell;
    ASSERT_EQ(m_definition.appendLoadedCell(read), Status::Ok);
    ASSERT_EQ(read->loadFromRecords(*reader, &m_definition), Status::Ok);
    EXPECT_EQ(read->getDefinition(), &m_definition);
    EXPECT_EQ(read->getRow(), m_definition.getCountedRow(1));
    EXPECT_EQ(read->getColumn(), m_definition.getCountedColumn(1));
    EXPECT_EQ(read->getSummaryCount(), 2);
    EXPECT_EQ(read->getHorizontalMargin(), 120);
    EXPECT_EQ(read->getVerticalMargin(), 80);
    EXPECT_EQ(read->getX(), 400);
    EXPECT_EQ(read->getY(), 700);
    EXPECT_EQ(read->getWidth(), cell->getWidth());
    EXPECT_EQ(read->getHeight(), cell->getHeight());
}

TEST_F(CrossTabCellTest, AMissingEndRecordIsAnError)
{
    RDCrossTabCell* cell = addCell(RDFieldGrid::Stacked);
    cell->setRow(m_definition.getCountedRow(0));
    cell->setColumn(m_definition.getCountedColumn(0));
    ASSERT_EQ(cell->addSummary(nullptr, nullptr), Status::Ok);
    Bytes bytes = writeRecords([&](CSRecordArchive& archive) { return cell->store(archive); });
    // Record 216 closes the cell's records.
    const Bytes end = writeRecords([](CSRecordArchive& archive) {
        // endRecord is reached only if the record could be opened; otherwise the first failing
        // status is passed on.
        const uint32_t status = archive.beginRecord(RDCrossTabCell::EndRecordTag, 0x700, 0);
        return status ? status : archive.endRecord();
    });
    // This has to hold before the next line steps back end.size() bytes from the end, which would
    // otherwise leave the buffer. That line then makes sure the bytes cut off are the end record
    // and nothing else.
    ASSERT_GT(bytes.size(), end.size());
    ASSERT_TRUE(std::equal(end.begin(), end.end(), bytes.end() - static_cast<std::ptrdiff_t>(end.size())));
    bytes.resize(bytes.size() - end.size());
    auto reader = readerOf(bytes);
    auto* read = new RDCrossTabCell;
    ASSERT_EQ(m_definition.appendLoadedCell(read), Status::Ok);
    // Everything up to the closing record is intact, so the failure can only come from its
    // absence.
    EXPECT_NE(read->loadFromRecords(*reader, &m_definition), Status::Ok);
}

} // namespace
