// The summary captions of a formatted cross-tab with three summaries:
// stacked beside every formatted row or side by side above every formatted
// column, with the margins, flags, table places and the shift of the group
// labels worked out by hand from the definition groups' sizes.
#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "tests/formatting/grid/SmallCrossTab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Formats a small cross-tab with three summaries and checks where the summary captions land, how
// far they push the group labels, and which row a hit on a caption answers. The set-up adds the
// summaries and builds the grid; showCaptions then switches captions and orientation and lays the
// cross-tab out again, so it has to run before formatted() makes the part under test. The two
// geometry tests format once without captions and once with them in the same orientation, so the
// difference between the two maps of groupLabelEdges comes from the captions alone.
class SummaryLabelsTest : public smallcrosstab::SmallCrossTab {
protected:
    void SetUp() override
    {
        // The inherited set-up runs first, because crossTab comes from the base fixture and is
        // dereferenced right after.
        SmallCrossTab::SetUp();
        RDCrossTabDefinition& definition = *crossTab->getCrossTabDefinition();
        // Amount is listed twice on purpose of the count: two fields give three summaries, and the
        // m = 3 of the tests below rests on it.
        for (RDFieldDefinition* field : {amount, quantity, amount})
            ASSERT_EQ(definition.addSummary(field, 0, nullptr, 0, 0, 0), 0u);
        buildGrid({u"A", u"B"}, {u"x", u"y"});
    }
    // Captions on (beside the rows when `stacked`, else above the columns)
    // or off.
    void showCaptions(bool on, bool stacked)
    {
        RDCrossTabDefinition& definition = *crossTab->getCrossTabDefinition();
        crossTab->getCrossTabStyle()->showSummaryLabels = on ? 1 : 0;
        // A failed ASSERT in this helper ends only the helper; the calling test is marked as
        // failed but runs on.
        ASSERT_EQ(definition.setSummaryOrientation(stacked ? RDCrossTabDefinition::Stacked
                                                           : RDCrossTabDefinition::SideBySide,
                      false),
            0u);
        // Both kinds are deleted before new ones are made, so a second call in the same test does
        // not keep captions from the orientation it leaves.
        definition.deleteSummaryLabels(true);
        definition.deleteSummaryLabels(false);
        if (on) {
            ASSERT_EQ(definition.ensureSummaryLabels(stacked), 0u);
        }
        // The formatted part takes its places from the laid-out definition, so the layout is
        // redone after the captions and orientation have changed.
        ASSERT_EQ(crossTab->updateLayout(), 0u);
        crossTab->layout();
    }
    // The group labels' x (y for columns) by table place.
    static std::map<std::pair<int32_t, int32_t>, int32_t> groupLabelEdges(const PFFormattedCrossTabObject& part,
        bool rows)
    {
        // The key is (firstTableRow, firstTableColumn), so a label can be found again in a second
        // formatting whatever its index there. Only `labels` is read; the summary captions stand
        // in `extraLabels` and do not enter the map.
        std::map<std::pair<int32_t, int32_t>, int32_t> edges;
        for (int32_t i = 0; i < part.labels.getSize(); ++i) {
            const PFFormattedGridObjectLabel* label = part.labels.at(i);
            if ((label->isRowLabel != 0) == rows)
                edges[{label->firstTableRow, label->firstTableColumn}] = rows ? label->x : label->y;
        }
        return edges;
    }
};

TEST_F(SummaryLabelsTest, WithoutCaptionsThereAreNoSummaryLabels)
{
    showCaptions(false, true);
    auto part = formatted();
    // Without this check the zero below could come from a part that has no rows at all.
    ASSERT_GT(part->rows.getSize(), 0);
    EXPECT_EQ(part->extraLabels.getSize(), 0);
}

TEST_F(SummaryLabelsTest, RowCaptionsStackBesideEachRowAndShiftTheGroupLabels)
{
    showCaptions(false, true);
    const auto before = groupLabelEdges(*formatted(), true);
    showCaptions(true, true);
    auto part = formatted();
    const int32_t m = 3;
    ASSERT_EQ(part->extraLabels.getSize(), m * part->rows.getSize());
    const auto* first = dynamic_cast<const RDCrossTabRow*>(part->rows.at(0)->group);
    ASSERT_NE(first, nullptr);
    // The first row's extent serves as w for every row, so the loop also demands that all rows
    // keep the same caption width free.
    const int32_t w = first->getSummaryLabelExtent(0);
    // Two different lines count: a caption stands w5 + w left of its row, while the group labels
    // move by w0 + w. With w 500 and w0 15, a group label at 2000 would move to 1485.
    const int32_t w0 = part->lineWidth(GridLine::RowLabelsVertical);
    const int32_t w5 = part->lineWidth(GridLine::RowLabelsRightBorder);
    const int32_t labelRows = crossTab->getColumnLabelRowCount(true);
    const int32_t labelColumns = crossTab->getRowLabelColumnCount(true);
    // Rows are laid out last to first, so row i's labels come n - 1 - i.
    const int32_t n = part->rows.getSize();
    for (int32_t i = 0; i < n; ++i) {
        const PFFormattedGridRow* row = part->rows.at(i);
        const auto* definition = dynamic_cast<const RDCrossTabRow*>(row->group);
        ASSERT_NE(definition, nullptr);
        const int32_t hm = definition->horizontalInset();
        const int32_t vm = definition->verticalInset();
        int32_t top = row->y;
        for (int32_t j = 0; j < m; ++j) {
            SCOPED_TRACE(testing::Message() << "row " << i << " caption " << j);
            // With three rows and three captions, caption 1 of row 0 is at (3 - 1 - 0) * 3 + 1 =
            // 7, and the captions of row 2 are at 0 to 2. Within a row the order is not reversed.
            const PFFormattedGridObjectLabel* label = part->extraLabels.at((n - 1 - i) * m + j);
            ASSERT_NE(label->textObject, nullptr);
            EXPECT_EQ(label->textObject->reportObject, definition->getSummaryLabel(j));
            // The vertical inset is spent once above the first caption and once below the last, so
            // the middle one has neither and the three touch.
            EXPECT_EQ(label->topMargin, j == 0 ? vm : 0);
            EXPECT_EQ(label->bottomMargin, j == m - 1 ? vm : 0);
            EXPECT_EQ(label->leftMargin, hm);
            EXPECT_EQ(label->rightMargin, hm);
            EXPECT_EQ(label->innerWidth(), definition->getSummaryLabel(j)->getWidth());
            EXPECT_EQ(label->x, row->x - (w5 + w));
            EXPECT_EQ(label->y, top);
            // The height includes the margins just checked, so the next caption must begin exactly
            // where this one ends.
            top += label->height;
            // Bit 0x02 is expected on the first caption of a row only; 0x01 and 0x04 are on all
            // three.
            const uint8_t expectedFlags = j == 0 ? 0x07 : 0x05;
            EXPECT_EQ(label->flags, expectedFlags);
            EXPECT_EQ(label->firstTableRow, labelRows + i);
            EXPECT_EQ(label->lastTableRow, labelRows + i);
            // The captions take the last label column, the one next to the cells, and share the
            // table row of their grid row.
            EXPECT_EQ(label->firstTableColumn, labelColumns - 1);
            EXPECT_EQ(label->lastTableColumn, labelColumns - 1);
            // The caption stands inside the label's margins.
            EXPECT_EQ(label->textObject->x, label->x + hm);
        }
    }
    const auto after = groupLabelEdges(*part, true);
    ASSERT_EQ(after.size(), before.size());
    // An empty map would let the loop below pass without comparing anything.
    ASSERT_FALSE(after.empty());
    for (const auto& [place, x] : before)
        EXPECT_EQ(after.at(place), x - (w0 + w)) << "label at " << place.first << ", " << place.second;
}

TEST_F(SummaryLabelsTest, ColumnCaptionsStandSideBySideWithTheGapBetween)
{
    showCaptions(false, false);
    const auto before = groupLabelEdges(*formatted(), false);
    showCaptions(true, false);
    auto part = formatted();
    const int32_t m = 3;
    ASSERT_EQ(part->extraLabels.getSize(), m * part->columns.getSize());
    const auto* first = dynamic_cast<const RDCrossTabColumn*>(part->columns.at(0)->group);
    ASSERT_NE(first, nullptr);
    const int32_t h = first->getSummaryLabelExtent(0);
    const int32_t w7 = part->lineWidth(GridLine::ColumnLabelsHorizontal);
    const int32_t w9 = part->lineWidth(GridLine::ColumnLabelsBottomBorder);
    const int32_t labelRows = crossTab->getColumnLabelRowCount(true);
    const int32_t labelColumns = crossTab->getRowLabelColumnCount(true);
    const int32_t n = part->columns.getSize();
    for (int32_t k = 0; k < n; ++k) {
        const PFFormattedGridColumn* column = part->columns.at(k);
        const auto* definition = dynamic_cast<const RDCrossTabColumn*>(column->group);
        ASSERT_NE(definition, nullptr);
        const int32_t hm = definition->horizontalInset();
        const int32_t vm = definition->verticalInset();
        const int32_t g = definition->getSummaryLabelGap();
        // A gap of zero would make the margins between captions look the same as no margin, so the
        // check of g below needs it positive.
        ASSERT_GT(g, 0);
        int32_t left = column->x;
        for (int32_t j = 0; j < m; ++j) {
            SCOPED_TRACE(testing::Message() << "column " << k << " caption " << j);
            const PFFormattedGridObjectLabel* label = part->extraLabels.at((n - 1 - k) * m + j);
            EXPECT_EQ(label->topMargin, vm);
            EXPECT_EQ(label->bottomMargin, vm);
            EXPECT_EQ(label->leftMargin, j == 0 ? hm : 0);
            // With hm 40 and g 20 the left margins are 40, 0, 0 and the right ones 20, 20, 40: the
            // gap belongs to the caption before it.
            EXPECT_EQ(label->rightMargin, j == m - 1 ? hm : g);
            EXPECT_EQ(label->innerHeight(), definition->getSummaryLabel(j)->getHeight());
            EXPECT_EQ(label->x, left);
            EXPECT_EQ(label->y, column->y - (w9 + h));
            // The width already contains the gap as right margin, so nothing is added for it here.
            left += label->width;
            // Here bit 0x04 is the one kept for the first caption, where the stacked captions keep
            // 0x02.
            const uint8_t expectedFlags = j == 0 ? 0x07 : 0x03;
            EXPECT_EQ(label->flags, expectedFlags);
            EXPECT_EQ(label->firstTableColumn, labelColumns + k);
            // The captions stand in the last of the column label rows, directly above the cells.
            EXPECT_EQ(label->firstTableRow, labelRows - 1);
            EXPECT_EQ(label->isRowLabel, 0);
        }
    }
    const auto after = groupLabelEdges(*part, false);
    ASSERT_EQ(after.size(), before.size());
    ASSERT_FALSE(after.empty());
    for (const auto& [place, y] : before)
        EXPECT_EQ(after.at(place), y - (w7 + h)) << "label at " << place.first << ", " << place.second;
}

TEST_F(SummaryLabelsTest, AClickOnACaptionAnswersTheRowThatCarriesIt)
{
    showCaptions(true, true);
    auto part = formatted();
    ASSERT_GT(part->extraLabels.getSize(), 1);
    // Rows are laid out last to first, so index 1 is the second caption of the last row, not of
    // the first.
    PFFormattedGridObjectLabel* label = part->extraLabels.at(1);
    ASSERT_NE(label->textObject, nullptr);
    // The design here leaves no room for the captions left of the cells:
    // the caption is moved inside the part, over the first cell.
    label->textObject->x = part->cells.at(0)->x;
    label->textObject->y = part->cells.at(0)->y;
    // At least 100 high, so that the point one unit inside the corner surely lies in the text.
    label->textObject->height = std::max(label->textObject->height, 100);
    const RECT bounds = label->textObject->getBounds();
    // The value -7 is no index and not the -1 for "none", so an output left unwritten shows up.
    int32_t row = -7;
    int32_t column = -7;
    PFFormattedReportObjectBase* object = nullptr;
    // The text's bounds are relative to the part, so the part's own position is added to get the
    // point.
    ASSERT_EQ(part->hitTest(part->x + bounds.left + 1, part->y + bounds.top + 1, row, column, object), 1);
    EXPECT_EQ(object, label->textObject);
    // The expected row is found by identity: the cross-tab row whose definition holds the very
    // report object the caption was made from. A row of another kind gives a null definition and
    // is passed over.
    int32_t carrier = -1;
    for (int32_t i = 0; i < crossTab->getRowCount() && carrier < 0; ++i) {
        const auto* definition = dynamic_cast<const RDCrossTabRow*>(crossTab->getRow(i));
        for (int32_t j = 0; definition && j < definition->countSummaryLabels(); ++j)
            if (definition->getSummaryLabel(j) == label->textObject->reportObject)
                carrier = i;
    }
    EXPECT_EQ(row, carrier);
    // A caption beside a row belongs to no column.
    EXPECT_EQ(column, -1);
    uint16_t occurrence = 0;
    EXPECT_EQ(part->findFormattedObject(label->textObject->reportObject, occurrence),
        part->extraLabels.at(1)->textObject);
    // The same point has two answers: hitTest gives the text object inside the caption, labelAt
    // the label around it.
    EXPECT_EQ(part->labelAt(part->x + bounds.left + 1, part->y + bounds.top + 1), label);
}

} // namespace

namespace {

TEST_F(SummaryLabelsTest, TheCrossTabsRowsAndColumnsAreItsOwnKinds)
{
    showCaptions(false, true);
    auto part = formatted();
    ASSERT_GT(part->rows.getSize(), 0);
    ASSERT_GT(part->columns.getSize(), 0);
    for (int32_t i = 0; i < part->rows.getSize(); ++i) {
        EXPECT_NE(dynamic_cast<PFFormattedCrossTabRow*>(part->rows.at(i)), nullptr);
        EXPECT_EQ(part->rows.at(i)->isGroupValueReleased(), 1);
    }
    for (int32_t i = 0; i < part->columns.getSize(); ++i)
        EXPECT_NE(dynamic_cast<PFFormattedCrossTabColumn*>(part->columns.at(i)), nullptr);
    // A definition group that is neither a row nor a column makes none.
    struct Neither : RDGridRow {
        bool isRow() const override { return false; }
    } neither;
    EXPECT_EQ(part->createGroup(&neither, 0, true), nullptr);
    // createGroup hands back a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<PFFormattedGridGroup> column(part->createGroup(crossTab->getColumn(0), 0, true));
    EXPECT_NE(dynamic_cast<PFFormattedCrossTabColumn*>(column.get()), nullptr);
}

} // namespace
