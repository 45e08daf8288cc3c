// The record layout the report state fills from its lists: the index of
// every value among those of its evaluation time, the print-time buffer's
// places, and each group level's range of print-time values.
#include "data/items/DSDataFieldOffsetItem.h"
#include "data/items/DSSpecialVarFieldOffsetItem.h"
#include "data/items/DSSummaryFieldOffsetItem.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <algorithm>
#include <vector>

using namespace statetest;

namespace {

// Fills the state's lists with database columns, formulas, special variables and summaries, has
// the layout filled from them, and checks where each value landed. Indexes are counted separately
// for constant, recurring and print-time values, and memos have a count of their own. Items have
// to be in their lists before buildFieldLists() or fillRecordLayout() runs, since the fill walks
// those lists; it also makes items itself, for print-time special variables and group names, which
// getFieldOffsets() holds. Placed items can afterwards be found by their field, until a new fill
// or a reset lets them go.
constexpr uint16_t kUnplaced = DSFieldItem::NoValueIndex;

// Adds items to the state's own lists. A test keeps the returned pointer only to look at the item
// after the fill and does not delete it.
class RecordLayoutFillTest : public ReportStateTest {
protected:
    DSDataFieldOffsetItem* addDatabaseItem(RDFieldDefinition* field)
    {
        // The last argument is the size of the list before the add, so the first item gets 0 and
        // the second 1.
        auto* item = new DSDataFieldOffsetItem(field, 0, static_cast<uint16_t>(m_state->getDatabaseFields().getSize()));
        EXPECT_TRUE(m_state->getDatabaseFields().add(item));
        return item;
    }

    // A null area pair is allowed: it makes a summary that belongs to no group level and so gets
    // no place.
    DSSummaryFieldOffsetItem* addSummaryItem(RDAreaPair* pair)
    {
        auto* item = new DSSummaryFieldOffsetItem(addSummary(m_amount, pair));
        EXPECT_TRUE(m_state->getSummaryFields().add(item));
        return item;
    }

    // The bytes a print-time value of the item's field takes.
    static uint32_t printWidthOf(const DSFieldOffsetItem* item)
    {
        // Works the width out from the definition instead of asking the layout, so that the
        // offsets are checked independently. Only strings are capped: a string of 1000 bytes
        // counts 512.
        const RDFieldDefinition* field = item->getFieldDefinition();
        const uint32_t width = field->getValueLength();
        return field->getValueType() == RDFieldDefinition::StringType ? std::min(width, 512u) : width;
    }
};

TEST_F(RecordLayoutFillTest, EveryItemIsPlacedInTheLayoutsOrder)
{
    // The order of adding decides the levels: the report is level 0, this group level 1 and the
    // next one level 2.
    RDGroupAreaPair* outer = addGroup();
    RDGroupAreaPair* inner = addGroup();
    RDDatabaseFieldDefinition* constantColumn
        = m_report.addDatabaseField(u"Orders", u"Stamp", RDFieldDefinition::DateType);
    // This sends the column to the values known before reading. It is added third, yet gets index
    // 0 there, because an index counts within its time and not along the list.
    constantColumn->setKnownBeforeReading(1);
    RDFieldDefinition* memo = m_report.addDatabaseField(u"Orders", u"Notes", RDFieldDefinition::TransientMemoType);
    DSDataFieldOffsetItem* amountItem = addDatabaseItem(m_amount);
    DSDataFieldOffsetItem* memoItem = addDatabaseItem(memo);
    DSDataFieldOffsetItem* constantItem = addDatabaseItem(constantColumn);
    formula(u"C1", 0);
    formula(u"C2", 0);
    // Being shown is what keeps this formula at the reading pass; left idle, it would be moved to
    // print time.
    show(formula(u"R", 1));
    RDFormulaFieldDefinition* early = formula(u"Early", 2);
    RDFormulaFieldDefinition* late = formula(u"Late", 2, RDFieldDefinition::StringType, 1000);
    // The two print-time formulas differ in this flag and in being shown. The one with neither
    // goes into the early part.
    late->sharedOrGlobalVariableAssigned = 1;
    show(late);
    auto* dataDate = new DSSpecialVarFieldOffsetItem(specialField(RDSpecialVarFieldDefinition::DataDate), 0, 0);
    ASSERT_TRUE(m_state->getSpecialVariables().add(dataDate));
    DSSummaryFieldOffsetItem* reportTotal = addSummaryItem(m_report.definition->getReportAreaPair());
    DSSummaryFieldOffsetItem* outerTotal = addSummaryItem(outer);
    // With the flag the summary gets a second place, among the recurring values (index 4), besides
    // its print-time place (index 9).
    outerTotal->setSecondaryFlag(1);
    DSSummaryFieldOffsetItem* innerTotal = addSummaryItem(inner);
    DSSummaryFieldOffsetItem* gridTotal = addSummaryItem(nullptr);

    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    const DSRecordLayout* layout = m_state->getRecordLayout();
    ASSERT_NE(layout, nullptr);

    // Before reading: the constant column, the constant formulas, then the
    // special variable.
    EXPECT_EQ(constantItem->getValueIndex(), 0);
    EXPECT_EQ(m_state->getConstantFormulaItem(0)->getValueIndex(), 1);
    EXPECT_EQ(m_state->getConstantFormulaItem(1)->getValueIndex(), 2);
    EXPECT_EQ(dataDate->getValueIndex(), 3);
    // One column, two formulas and one special variable make 4.
    EXPECT_EQ(layout->constantCount, 4);
    // While reading: the column, the groups' order formulas and the
    // formula, then the secondary index of a summary; memos apart.
    EXPECT_EQ(amountItem->getValueIndex(), 0);
    EXPECT_EQ(memoItem->getMemoIndex(), 0);
    // A memo is counted apart and takes no value index, so the recurring values run on without a
    // gap.
    EXPECT_EQ(memoItem->getValueIndex(), kUnplaced);
    // Two formulas come from the groups and one is the shown formula. The amount column already
    // holds index 0, so they take 1 to 3.
    ASSERT_EQ(m_state->getRecurringFormulas().getSize(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_state->getRecurringFormulaItem(i)->getValueIndex(), i + 1);
    EXPECT_EQ(outerTotal->getSecondaryIndex(), 4);
    // One column, three formulas and one secondary index make 5.
    EXPECT_EQ(layout->recurringCount, 5);
    EXPECT_EQ(layout->memoCount, 1);

    // While printing: the early formula, the section's formula, the five
    // print-time special variables, then level by level the group name
    // and the summaries.
    const DSFormulaFieldOffsets& printed = m_state->getPrintTimeFormulas();
    EXPECT_EQ(printed.findItem(early)->getValueIndex(), 0);
    EXPECT_EQ(printed.findItem(late)->getValueIndex(), 1);
    EXPECT_EQ(layout->printFormulaCount, 2);
    EXPECT_EQ(layout->earlyPrintCount, 1);
    const DSFieldOffsets& made = m_state->getFieldOffsets();
    // Only what the fill made itself is held here: five special variables and two group names.
    // Formulas and summaries stay in their own lists.
    ASSERT_EQ(made.getSize(), 7);
    const uint32_t specials[] = {6, 7, 8, 9, 17};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(made.item(i)->getFieldDefinition()->getSpecialVarKind(), specials[i]);
        EXPECT_EQ(made.item(i)->getValueIndex(), i + 2);
    }
    EXPECT_EQ(reportTotal->getValueIndex(), 7);
    EXPECT_EQ(made.item(5)->getFieldDefinition(), outer->getGroupOptions().getGroupNameField());
    EXPECT_EQ(made.item(5)->getValueIndex(), 8);
    EXPECT_EQ(outerTotal->getValueIndex(), 9);
    EXPECT_EQ(made.item(6)->getFieldDefinition(), inner->getGroupOptions().getGroupNameField());
    EXPECT_EQ(made.item(6)->getValueIndex(), 10);
    EXPECT_EQ(innerTotal->getValueIndex(), 11);
    // The summary without an area pair is passed over without an error: it has no index and cannot
    // be found by its field.
    EXPECT_EQ(gridTotal->getValueIndex(), kUnplaced);
    EXPECT_EQ(m_state->findPlacedItem(gridTotal->getFieldDefinition()), nullptr);
    // Two formulas, five special variables, the report's summary, and a name and a summary for
    // each of the two groups: 2 + 5 + 1 + 2 + 2 = 12.
    EXPECT_EQ(layout->printCount, 12);
    // Each row is a level's first index and its count. The ranges join without gaps, 7 to 7, 8 to
    // 9 and 10 to 11, and end at the print count of 12.
    const uint32_t levels[][2] = {{7, 1}, {8, 2}, {10, 2}};
    ASSERT_EQ(layout->getLevelCount(), 3);
    for (int32_t level = 0; level < 3; ++level) {
        uint32_t first = 0;
        uint32_t count = 0;
        layout->getLevel(level, first, count);
        EXPECT_EQ(first, levels[level][0]) << level;
        EXPECT_EQ(count, levels[level][1]) << level;
    }

    // Each print-time value follows the one before in the print buffer; a
    // summary keeps its place apart from its record offset.
    std::vector<const DSFieldOffsetItem*> byIndex(12);
    // Items from three lists are put in the order of their value index. Together they must fill
    // all 12 entries, because the loops below use every entry without a null check.
    byIndex[0] = printed.findItem(early);
    byIndex[1] = printed.findItem(late);
    for (int32_t i = 0; i < 7; ++i)
        byIndex[made.item(i)->getValueIndex()] = made.item(i);
    for (const DSSummaryFieldOffsetItem* total : {reportTotal, outerTotal, innerTotal})
        byIndex[total->getValueIndex()] = total;
    uint32_t offset = 0;
    for (const DSFieldOffsetItem* item : byIndex) {
        const auto* total = dynamic_cast<const DSSummaryFieldOffsetItem*>(item);
        // For a summary the print place is asked for separately, as its record offset stays 0; for
        // the others the record offset is the print place.
        EXPECT_EQ(total ? total->getPrintOffset() : item->getRecordOffset(), offset) << item->getValueIndex();
        if (total) {
            EXPECT_EQ(total->getRecordOffset(), 0u);
        }
        // The width is added after the check, so each item is compared with the sum of the widths
        // before it, and the final sum is the size of the buffer.
        offset += printWidthOf(item);
    }
    EXPECT_EQ(layout->printByteSize, offset);
    // The long string takes a slot of 512 bytes.
    EXPECT_EQ(byIndex[2]->getRecordOffset(), 8u + 512);

    for (const DSFieldOffsetItem* item : byIndex)
        EXPECT_EQ(m_state->findPlacedItem(item->getFieldDefinition()), item);
}

TEST_F(RecordLayoutFillTest, ANewFillStartsAfresh)
{
    addGroup();
    addDatabaseItem(m_amount);
    formula(u"P", 2);
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    const DSRecordLayout* layout = m_state->getRecordLayout();
    const uint16_t printCount = layout->printCount;
    const uint32_t printSize = layout->printByteSize;
    // Five special variables and one group name.
    ASSERT_EQ(m_state->getFieldOffsets().getSize(), 6);

    // The fill must drop the items it made last time before making them again; otherwise the list
    // would hold 12 items here and the counts would grow.
    ASSERT_EQ(m_state->fillRecordLayout(), Status::Ok);
    // The layout object is refilled in place, so the pointer taken before the second fill can
    // still be read below.
    EXPECT_EQ(m_state->getRecordLayout(), layout);
    EXPECT_EQ(layout->printCount, printCount);
    EXPECT_EQ(layout->printByteSize, printSize);
    // The amount column and the group's own formula.
    EXPECT_EQ(layout->recurringCount, 2);
    EXPECT_EQ(m_state->getFieldOffsets().getSize(), 6);
}

// What keeps a found item by the placement stamp finds it again after any
// placing or letting go, and never takes one state's items for another's.
TEST_F(RecordLayoutFillTest, ThePlacementStampMovesOnWithEveryPlacingAndLettingGo)
{
    addDatabaseItem(m_amount);
    formula(u"P", 2);
    std::vector<uint64_t> seen{m_state->getPlacementStamp()};
    const auto movedOn = [&]() {
        const uint64_t now = m_state->getPlacementStamp();
        // The stamp is compared with all earlier ones and not just the last, so a return to an old
        // value fails too.
        const bool fresh = std::find(seen.begin(), seen.end(), now) == seen.end();
        seen.push_back(now);
        return fresh;
    };
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    EXPECT_TRUE(movedOn()) << "placed";
    const uint64_t placed = m_state->getPlacementStamp();
    ASSERT_NE(m_state->findPlacedItem(m_amount), nullptr);
    EXPECT_EQ(m_state->getPlacementStamp(), placed) << "a look leaves it";
    ASSERT_EQ(m_state->fillRecordLayout(), Status::Ok);
    EXPECT_TRUE(movedOn()) << "placed again";
    m_state->reset();
    EXPECT_TRUE(movedOn()) << "let go";
    EXPECT_EQ(m_state->findPlacedItem(m_amount), nullptr);
    // Each state is gone before the next is made, so the next may sit at the same address. Its
    // stamp must still be new although nothing has been placed in it.
    for (int i = 0; i < 3; ++i) {
        DSReportState other(m_report.definition);
        EXPECT_TRUE(std::find(seen.begin(), seen.end(), other.getPlacementStamp()) == seen.end())
            << "another state, made where the last one was";
        seen.push_back(other.getPlacementStamp());
    }
}

TEST_F(RecordLayoutFillTest, AFieldPlacedTwiceEndsTheFill)
{
    // Both items have the same field, and placed items are found by field, so the second cannot be
    // placed beside the first.
    addDatabaseItem(m_amount);
    addDatabaseItem(m_amount);
    formula(u"C", 0);
    ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
    ClearCurrentError();
    EXPECT_EQ(m_state->fillRecordLayout(), Status::BadVersion);
    EXPECT_EQ(reporttest::currentErrorCode(), Status::BadVersion);
    // What was placed before the failure stays placed: the first item has index 0 and the count is
    // 1. The fill stops at the second item, so the constant formula is not reached.
    EXPECT_EQ(m_state->getDatabaseFieldItem(0)->getValueIndex(), 0);
    EXPECT_EQ(m_state->getDatabaseFieldItem(1)->getValueIndex(), kUnplaced);
    EXPECT_EQ(m_state->getConstantFormulaItem(0)->getValueIndex(), kUnplaced);
    EXPECT_EQ(m_state->getRecordLayout()->recurringCount, 1);
}

TEST_F(RecordLayoutFillTest, WhatCannotBePlacedIsRefused)
{
    DSDataFieldOffsetItem item(m_amount, 0, 0);
    DSDataFieldOffsetItem withoutField;
    // Without a layout nothing is placed.
    EXPECT_EQ(m_state->placeItem(&item), Status::NotSupported);
    // The lists are empty, so this fill places nothing, but it creates the layout that placing
    // needs.
    ASSERT_EQ(m_state->fillRecordLayout(), Status::Ok);
    EXPECT_EQ(m_state->placeItem(nullptr), Status::NotSupported);
    EXPECT_EQ(m_state->placeItem(&withoutField), Status::NotSupported);
    ASSERT_EQ(m_state->placeItem(&item), Status::Ok);
    // The item's field is already placed, so a second placing is refused, even for the same item,
    // and the count stays at 1.
    EXPECT_EQ(m_state->placeItem(&item), Status::BadVersion);
    EXPECT_EQ(m_state->getRecordLayout()->recurringCount, 1);
    // The state forgets it before the item goes.
    ASSERT_EQ(m_state->fillRecordLayout(), Status::Ok);
    // The item was placed by hand and is in no list, so the new fill lets it go and does not place
    // it again.
    EXPECT_EQ(m_state->findPlacedItem(m_amount), nullptr);
}

} // namespace
