/*
 * Checks how a cross-tab row or column group keeps its summary labels: making, measuring,
 * inserting, placing, storing and reading them, and what passes to a new row on a pivot. The
 * fixture builds a grid of groups and cells whose owner makes the labels and gives the average
 * character width, so the tests can work out each expected width by hand. Two stored forms are
 * covered: records, read into a separate row, and the layout archive, read into a row that has
 * already joined the grid. The closing tests take a group condition alone or attached to a row or
 * column.
 */
#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabGroupCondition.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "tests/analysis/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A label of the plain form: its mark.
class LayoutLabelStandIn : public RDReportObject {
    // Reading an object back by its class needs the runtime class declared here and a constructor
    // without arguments.
    DECLARE_SERIAL(LayoutLabelStandIn)
public:
    // The cast picks the constructor that takes a section; a bare nullptr could fit other pointer
    // overloads as well.
    LayoutLabelStandIn() : RDReportObject(static_cast<RDSection*>(nullptr)) {}
    explicit LayoutLabelStandIn(int32_t value) : LayoutLabelStandIn() { mark = value; }
    // The clipboard form: the class, then the mark.
    uint32_t storeLegacy(CSArchive& archive) override
    {
        // Any status but 0 ends the write at once, so a mark never follows a class that failed to
        // be written.
        if (uint32_t status = archive.writeClassSafe(GetRuntimeClass()))
            return status;
        return archive.writeLongSafe(mark);
    }
    // Reads the mark alone: the class written before it must already have been consumed to create
    // this object.
    uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData*, RDSection*) override
    {
        return archive.readLongSafe(mark);
    }
    void setSection(RDSection*) override {}
    int32_t mark = 0;
};
// The constant below is initialised before main runs, so the class is on the grid's allowed list
// before any test reads a layout. Its comma expression makes the call and then yields true.
IMPLEMENT_SERIAL(LayoutLabelStandIn, RDReportObject, 1)
// A plain form makes only the classes a grid allows.
const bool kLayoutLabelStandInAllowed = (RDGridGroup::allowObjectClass(RUNTIME_CLASS(LayoutLabelStandIn)), true);

namespace {

using namespace gridtest;

// Labels made as summary stand-ins (records 161/162) of a width that
// shows what text they were made for; the font's average character is
// 100 twips wide.
class LabelOwner : public FixedMetricsOwner {
public:
    using FixedMetricsOwner::FixedMetricsOwner;
    // Expected widths follow from this: a text of n characters needs (n + 2) x 100 twips, so "Qty"
    // needs 500 and a text of 28 characters 3000.
    static constexpr int32_t CharacterWidth = 100;

    // Keeps each text in the order asked for, which lets a test compare the whole list with the
    // summaries' names.
    uint32_t makeSummaryLabel(const CString& text, const ObjectInGridFmtOptions*, RDReportObject*& label) override
    {
        texts.push_back(text);
        label = new SummaryStandIn;
        return 0;
    }
    int32_t getNewObjectFontAverageWidth(int32_t) const override { return CharacterWidth; }
    uint32_t loadTotalLabel(CSRecordArchive& archive, RDReportObject*& label) override
    {
        return SummaryStandIn::load(archive, label);
    }
    // Becomes the high part of a group's option index: grid 3 and group 5 give (3 << 8) | 5 = 773.
    int32_t getGridNumber() const override { return 3; }
    // Only notes the object, so a test can check which labels were bound, in what order and how
    // often.
    void bindToGrid(RDReportObject* object) override { bound.push_back(object); }

    std::vector<CString> texts;
    std::vector<RDReportObject*> bound;
};

// A cross-tab of the grand total and `rows` - 1 row groupings by the
// grand total and `columns` - 1 column groupings, whose cells hold one
// summary per field named.
class CrossTabGroupTest : public testing::Test {
protected:
    // Columns and rows come first because the loop over the cells can add summaries only to cells
    // that exist by then. The owner is set last. A failed ASSERT leaves this helper but not the
    // test that called it.
    void build(int32_t rows, int32_t columns, const std::vector<const char16_t*>& summaries)
    {
        for (int32_t c = 0; c < columns; ++c)
            ASSERT_EQ(m_grid.addColumn(new RDCrossTabColumn), Status::Ok);
        for (int32_t r = 0; r < rows; ++r)
            ASSERT_EQ(m_grid.addRow(new RDCrossTabRow), Status::Ok);
        for (const char16_t* name : summaries) {
            // The cells are given the bare pointer, so m_fields keeps the field alive. Moving the
            // unique_ptr into the vector leaves the field at the same address.
            auto field = std::make_unique<RDFieldDefinition>();
            field->setName(name);
            for (int32_t i = 0; i < m_grid.getCellCount(); ++i)
                ASSERT_EQ(m_grid.getCellAt(i)->addSummary(field.get(), nullptr), Status::Ok);
            m_fields.push_back(std::move(field));
        }
        m_grid.setOwner(&m_owner);
    }
    // The cast is unchecked; it holds because the fixture's grid is given only cross-tab rows and
    // columns.
    RDCrossTabRow* row(int32_t i) { return static_cast<RDCrossTabRow*>(m_grid.getRowGrouping(i)); }
    RDCrossTabColumn* column(int32_t i) { return static_cast<RDCrossTabColumn*>(m_grid.getColumnGrouping(i)); }

    // Must be declared before m_owner, whose initialiser takes the address of this grid's style.
    StackedDefinition m_grid;
    LabelOwner m_owner{&m_grid.style};
    std::vector<std::unique_ptr<RDFieldDefinition>> m_fields;
};

TEST_F(CrossTabGroupTest, RowLabelsNameTheSummariesAndAreAtLeast1440Wide)
{
    build(1, 1, {u"Qty", u"Sum of the order line amounts"});
    ASSERT_EQ(row(0)->rebuildSummaryLabels(nullptr), Status::Ok);
    ASSERT_EQ(row(0)->countSummaryLabels(), 2);
    EXPECT_EQ(m_owner.texts, (std::vector<CString>{u"Qty", u"Sum of the order line amounts"}));
    // "Qty" would need only (3 + 2) x 100 = 500 twips, so the minimum decides.
    EXPECT_EQ(row(0)->getSummaryLabel(0)->getWidth(), RDCrossTabRow::MinimumLabelWidth);
    // The second name has 29 characters: 31 x 100 = 3100 twips, above the minimum, so the text
    // decides.
    EXPECT_EQ(row(0)->getSummaryLabel(1)->getWidth(), (29 + 2) * LabelOwner::CharacterWidth);
    EXPECT_EQ(row(0)->getSummaryLabel(0)->getHeight(), FixedMetricsOwner::fontHeight(3));

    // Inserted into a row whose labels are 2000 wide, a label is 2000 wide
    // whatever its text.
    for (int32_t i = 0; i < 2; ++i)
        row(0)->getSummaryLabel(i)->setWidth(2000);
    ASSERT_EQ(row(0)->insertSummaryLabel(1, nullptr), Status::Ok);
    EXPECT_EQ(row(0)->getSummaryLabel(1)->getWidth(), 2000);
    // The insertion made three labels, 0 to 2. Position 7 is past the end and is refused, not
    // moved to the end.
    EXPECT_EQ(row(0)->insertSummaryLabel(7, nullptr), Status::NotSupported);
    // With three labels, 3 is the first index out of range; removing 2, the last, then works and
    // leaves two.
    EXPECT_EQ(row(0)->removeSummaryLabel(3), Status::NotSupported);
    EXPECT_EQ(row(0)->removeSummaryLabel(2), Status::Ok);
    EXPECT_EQ(row(0)->countSummaryLabels(), 2);
}

TEST_F(CrossTabGroupTest, AColumnLabelIsCappedWhenRebuiltButNotWhenInsertedAlone)
{
    // 28 characters need 3000 twips.
    build(2, 1, {u"Sum of amounts by the region"});
    ASSERT_EQ(column(0)->rebuildSummaryLabels(nullptr), Status::Ok);
    EXPECT_EQ(column(0)->getSummaryLabel(0)->getWidth(), RDCrossTabColumn::RebuiltLabelWidthCap);

    // The labels are cleared so that the inserted one stands alone. Its width is then the full (28
    // + 2) x 100 = 3000, with no cap applied.
    column(0)->deleteSummaryLabels();
    ASSERT_EQ(column(0)->insertSummaryLabel(0, nullptr), Status::Ok);
    EXPECT_EQ(column(0)->getSummaryLabel(0)->getWidth(), 3000);
    // The summary's field object is widened in every cell of the column.
    ASSERT_EQ(column(0)->getCells().getSize(), 2);
    // Both cells are checked because a column crosses every row of the grid, here two, and a
    // label's width must reach all of them.
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(column(0)->getCells().cell(i)->getSummaryObject(0)->getWidth(), 3000) << i;
}

TEST_F(CrossTabGroupTest, ALabelRebuildThatFailsLeavesNoLabel)
{
    // "Qty" by itself could be labelled, so the failure comes from the second summary alone, and
    // the check at the end shows that no partial set is kept.
    build(1, 1, {u"Qty"});
    // The second summary names no field.
    ASSERT_EQ(m_grid.getCellAt(0)->addSummary(nullptr, nullptr), Status::Ok);
    EXPECT_EQ(row(0)->rebuildSummaryLabels(nullptr), Status::NotSupported);
    EXPECT_FALSE(row(0)->hasSummaryLabels());
}

TEST_F(CrossTabGroupTest, RolesNameTheLabelsFromTwo)
{
    build(1, 1, {u"Qty", u"Amount"});
    RDGridObjectRole role;
    // Role words for labels are the label's index plus 2: word 2 is label 0 and word 3 is label 1.
    role.words[RDGridObjectRole::RoleWord] = 2;
    // A role whose label does not exist gives null, so callers have to check the result.
    EXPECT_EQ(row(0)->getObjectForRole(role), nullptr) << "no labels yet";
    ASSERT_EQ(row(0)->rebuildSummaryLabels(nullptr), Status::Ok);
    EXPECT_EQ(row(0)->getObjectForRole(role), row(0)->getSummaryLabel(0));
    RDGridObjectRole found;
    // The opposite lookup, from object to role; the two must agree on the same offset of 2.
    ASSERT_TRUE(row(0)->getObjectRole(row(0)->getSummaryLabel(1), found));
    EXPECT_EQ(found.words[RDGridObjectRole::RoleWord], 3);
    EXPECT_TRUE(row(0)->ownsObject(row(0)->getSummaryLabel(1)));
    // Ownership goes by group: the column shares a cell with this row, yet it does not own the
    // row's labels.
    EXPECT_FALSE(column(0)->ownsObject(row(0)->getSummaryLabel(1)));
}

TEST_F(CrossTabGroupTest, TheLastGroupHasNoTotalLineOnlyWhenThereAreGroupings)
{
    // One row group and three column groups show both cases. The row is the last group but also
    // the only one, so it keeps its line; of the columns, index 2 is last and has none, while
    // index 1 has one.
    build(1, 3, {u"Qty"});
    EXPECT_EQ(row(0)->hasTotalLine(0), 1) << "only the grand total";
    EXPECT_EQ(column(2)->hasTotalLine(2), 0);
    EXPECT_EQ(column(1)->hasTotalLine(1), 1);
}

TEST_F(CrossTabGroupTest, RowLabelsStandLeftOfTheCellsAndPushTheHeadingLeft)
{
    build(1, 1, {u"Qty", u"Amount"});
    // "Qty" needs 500 twips and "Amount" 800, both under the minimum, so the two labels come out
    // equally wide.
    ASSERT_EQ(row(0)->rebuildSummaryLabels(nullptr), Status::Ok);
    row(0)->setHeading(new SizedObject(500, 200));
    // Without a total label, the heading is the only other object that the row has to place.
    row(0)->setTotalLabel(nullptr);
    row(0)->setY(1000);
    // 5000 is the x from which the labels are measured back to the left, and 1000 the row's top.
    row(0)->placeObjects(5000, 1000);
    const int32_t h = row(0)->horizontalInset();
    const int32_t v = row(0)->verticalInset();
    const RDReportObject* first = row(0)->getSummaryLabel(0);
    const RDReportObject* second = row(0)->getSummaryLabel(1);
    EXPECT_EQ(first->getTopLeft().x, 5000 - h - first->getWidth());
    EXPECT_EQ(first->getTopLeft().y, 1000 + v);
    // Labels stack downwards: each starts below the one before by that label's height plus the
    // row's vertical extra.
    EXPECT_EQ(second->getTopLeft().y, first->getTopLeft().y + first->getHeight() + row(0)->getVerticalExtra());
    // The heading's right edge must lie strictly left of the labels; touching them would fail.
    EXPECT_LT(row(0)->getHeading()->getTopLeft().x + row(0)->getHeading()->getWidth(), first->getTopLeft().x);
}

TEST_F(CrossTabGroupTest, ARowRoundTripsThroughItsRecordsWithItsLabels)
{
    build(1, 1, {u"Qty", u"Amount", u"Count"});
    row(0)->setTotalLabel(nullptr);
    ASSERT_EQ(row(0)->rebuildSummaryLabels(nullptr), Status::Ok);
    row(0)->setAlias(u"Country");
    row(0)->getCrossTabCondition()->getOptions().setSortDirection(RDGroupOptions::Descending);
    // Only the subtotal flag is set. The label flag is checked to be still false after reading,
    // which would show the two being swapped in the record.
    row(0)->getCrossTabCondition()->setSubtotalSuppressed(true);
    const Bytes bytes = writeRecords([&](CSRecordArchive& archive) { return row(0)->store(archive); });

    auto reader = readerOf(bytes);
    RDCrossTabRow read;
    // The row read into is not in the grid's lists; the grid is passed in so that loading has a
    // definition and its owner to work with.
    ASSERT_EQ(read.loadFromRecords(*reader, &m_grid), Status::Ok);
    EXPECT_EQ(read.countSummaryLabels(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_NE(read.getSummaryLabel(i), nullptr) << i;
    EXPECT_EQ(read.getAlias(), u"Country");
    EXPECT_EQ(read.getCrossTabCondition()->getOptions().getSortDirection(), RDGroupOptions::Descending);
    EXPECT_TRUE(read.getCrossTabCondition()->isSubtotalSuppressed());
    EXPECT_FALSE(read.getCrossTabCondition()->isLabelSuppressed());
}

TEST_F(CrossTabGroupTest, ARowRecordWithoutALabelCountReadsWithoutLabels)
{
    build(1, 1, {u"Qty"});
    // A plain grid row writes the inner part of the record and no label count, which is what this
    // test needs.
    RDGridRow plain;
    RDCrossTabGroupCondition condition;
    const Bytes bytes = writeRecords([&](CSRecordArchive& archive) {
        // Each step runs only while the status is still 0, so the first failure is what the lambda
        // returns. The order is the row's record with the plain row inside it, then the condition,
        // then an empty end record.
        uint32_t status = archive.beginRecord(RDCrossTabRow::RecordTag, 0x700, 4);
        status = status ? status : plain.store(archive);
        status = status ? status : archive.endRecord();
        status = status ? status : condition.store(archive);
        status = status ? status : archive.beginRecord(RDCrossTabRow::EndRecordTag, 0x700, 0);
        return status ? status : archive.endRecord();
    });
    auto reader = readerOf(bytes);
    RDCrossTabRow read;
    // A missing count means no labels; it is not treated as a damaged record.
    ASSERT_EQ(read.loadFromRecords(*reader, &m_grid), Status::Ok);
    EXPECT_FALSE(read.hasSummaryLabels());
}

TEST_F(CrossTabGroupTest, TheLayoutFormCarriesTheLabelsAndBindsThemToTheGrid)
{
    build(1, 1, {u"Qty", u"Amount"});
    row(0)->setTotalLabel(nullptr);
    // These labels are handed over ready-made because their marks, 11 and 12, let each one be
    // recognised after reading.
    row(0)->adoptSummaryLabels({new LayoutLabelStandIn(11), new LayoutLabelStandIn(12)});
    row(0)->getSummaryLabel(1)->setTopLeft(POINT{300, 400});
    CSMemFile file;
    {
        // The archive lives in its own block and is closed before the file is rewound, so that
        // buffered bytes have reached the file.
        CSArchive archive(&file, CArchive::store, 4096);
        ASSERT_EQ(row(0)->writeLayout(archive), Status::Ok);
        archive.Close();
    }
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    auto* read = new RDCrossTabRow;
    // The row joins the grid before reading, which gives it the owner that its labels are to be
    // bound to.
    ASSERT_EQ(m_grid.addRow(read), Status::Ok);
    CSArchive archive(&file, CArchive::load, 4096);
    ASSERT_EQ(read->readLayout(archive, nullptr), Status::Ok);
    // Abort ends the loading archive without the flush that Close would do.
    archive.Abort();
    ASSERT_EQ(read->countSummaryLabels(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        const auto* label = dynamic_cast<const LayoutLabelStandIn*>(read->getSummaryLabel(i));
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->mark, 11 + i);
    }
    EXPECT_EQ(read->getSummaryLabel(1)->getTopLeft().x, 300);
    EXPECT_EQ(read->getSummaryLabel(1)->getTopLeft().y, 400);
    EXPECT_EQ(read->getSummaryLabel(1)->getWidth(), RDCrossTabRow::MinimumLabelWidth);
    // Exactly the two labels read, in order: adopting and writing the first row's labels must not
    // have bound anything.
    EXPECT_EQ(m_owner.bound, (std::vector<RDReportObject*>{read->getSummaryLabel(0), read->getSummaryLabel(1)}));
}

TEST_F(CrossTabGroupTest, ARowTakesOverAColumnOnAPivot)
{
    build(1, 1, {u"Qty"});
    // A column of the grid's definition, not in its lists, over cells of
    // the test's own.
    auto* taken = new RDCrossTabColumn(&m_grid, 4);
    std::vector<std::unique_ptr<StackedCell>> cells;
    for (int32_t i = 0; i < 2; ++i) {
        cells.push_back(std::make_unique<StackedCell>(&m_grid, nullptr, taken));
        ASSERT_TRUE(taken->getCells().add(cells.back().get()));
    }
    // Remembered now because the column cannot be asked after the pivot. The later comparison is
    // of addresses: the condition itself moves and is not copied.
    RDGridGroupCondition* condition = taken->getCondition();
    // The export records' two values go with the condition.
    EXPECT_EQ(taken->getCrossTabCondition()->getTypeValue(), 0) << "0 until set";
    EXPECT_EQ(taken->getCrossTabCondition()->getTotalFlag(), 0) << "0 until set";
    taken->getCrossTabCondition()->setTypeValue(-7);
    taken->getCrossTabCondition()->setTotalFlag(1);
    taken->setAlias(u"Year");
    taken->setColour(0x00FF00);
    // The column is given labels on purpose, so that their absence on the new row means something.
    ASSERT_EQ(taken->rebuildSummaryLabels(nullptr), Status::Ok);
    RDCrossTabColumn* pointer = taken;
    // The constructor sets the pointer it is given to null. The variable taken still holds the old
    // address, so nothing may be reached through it from here on.
    auto made = std::make_unique<RDCrossTabRow>(pointer);
    EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(made->getCondition(), condition);
    EXPECT_EQ(made->getCrossTabCondition()->getTypeValue(), -7);
    EXPECT_EQ(made->getCrossTabCondition()->getTotalFlag(), 1);
    EXPECT_EQ(made->getCells().getSize(), 2);
    EXPECT_EQ(made->getAlias(), u"Year");
    EXPECT_EQ(made->getColour(), 0x00FF00u);
    EXPECT_EQ(made->getIndex(), 4);
    EXPECT_FALSE(made->hasSummaryLabels()) << "a pivot makes them anew";
    // The cells were made with a null row; the pivot has to point each of them at the new one.
    for (const auto& cell : cells)
        EXPECT_EQ(cell->getRow(), made.get());
}

TEST(RDCrossTabGroupConditionTest, AttachingGivesTheOptionsTheirOwner)
{
    StackedDefinition grid;
    LabelOwner owner(&grid.style);
    // The owner must be set before a condition is attached, since the option index takes its grid
    // number from it.
    grid.setOwner(&owner);
    RDCrossTabRow row(&grid, 5);
    row.getCrossTabCondition()->attachToGroup(&row);
    const RDGroupOptions& options = row.getCrossTabCondition()->getOptions();
    EXPECT_EQ(options.getGridKind(), RDGroupOptions::RowGroup);
    // Grid number 3 in the high part and row index 5 in the low byte: 768 + 5 = 773.
    EXPECT_EQ(options.getIndex(), (3 << 8) | 5);
    RDCrossTabColumn column(&grid, 2);
    column.getCrossTabCondition()->attachToGroup(&column);
    EXPECT_EQ(column.getCrossTabCondition()->getOptions().getGridKind(), RDGroupOptions::ColumnGroup);
}

TEST(RDCrossTabGroupConditionTest, OrderAndTheLegacyArchive)
{
    RDCrossTabGroupCondition condition;
    EXPECT_EQ(condition.isSpecifiedOrder(), 0);
    // The order is not a flag of its own: it follows from the sort direction and is reported as 0
    // or 1.
    condition.getOptions().setSortDirection(RDGroupOptions::SpecifiedOrder);
    EXPECT_EQ(condition.isSpecifiedOrder(), 1);
    condition.setLabelSuppressed(true);
    EXPECT_TRUE(condition.isLabelSuppressed());
    EXPECT_FALSE(condition.isSubtotalSuppressed());

    CSMemFile file;
    CSArchive archive(&file, CArchive::load, 4096);
    // Refused although the file is empty, so the status is NotSupported and not one for reading
    // past the end.
    EXPECT_EQ(condition.serialize(archive), Status::NotSupported);
    archive.Abort();
}

TEST(RDCrossTabGroupConditionTest, AConditionWithoutAFieldWritesOneWordOfLayout)
{
    RDCrossTabGroupCondition condition;
    CSMemFile file;
    {
        CSArchive archive(&file, CArchive::store, 4096);
        ASSERT_EQ(condition.writeLayout(archive), Status::Ok);
        // Closed before the length is taken, as the word may still be in the archive's buffer
        // until then.
        archive.Close();
    }
    EXPECT_EQ(file.getLength(), 2u);
}

} // namespace
