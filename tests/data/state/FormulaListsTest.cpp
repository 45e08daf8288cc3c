// The formula lists of the report state: one item per formula in use, in
// the list of its evaluation time, numbered after the presence bitmap and
// the group slots, at offsets that grow by each value's width.
#include "data/state/ReportStateStatus.h"
#include "tests/data/state/ReportStateTestSupport.h"

using namespace statetest;

namespace {

class FormulaListsTest : public ReportStateTest {};

TEST_F(FormulaListsTest, ConstantFormulasStartAfterTheirBitmap)
{
    // The first offset is the size of the bitmap, one bit per formula rounded up to whole bytes: 8
    // formulas fit in 1 byte, 9 need 2 and 17 need 3.
    struct Case {
        int32_t formulas;
        uint32_t firstOffset;
    };
    // Declared outside the loop, so that each case can release the formulas of the one before.
    // Otherwise they would still count as in use and get items too.
    std::vector<RDFormulaFieldDefinition*> made;
    for (const Case& c : {Case{1, 1}, Case{3, 1}, Case{8, 1}, Case{9, 2}, Case{17, 3}}) {
        SCOPED_TRACE(c.formulas);
        // The formulas of the case before are no longer in use.
        for (RDFormulaFieldDefinition* old : made)
            old->releaseUse();
        made.clear();
        // A fresh state for each case, while the report definition is shared by them all.
        m_state = std::make_unique<DSReportState>(m_report.definition);
        std::vector<uint32_t> numbers;
        std::vector<uint32_t> offsets;
        for (int32_t i = 0; i < c.formulas; ++i) {
            // The case's count is part of the name, as in C9_0, so no name comes twice in the
            // shared definition. The 0 after the name makes the formula a constant one.
            made.push_back(formula(CString(u"C") + CString::FromUtf8(std::to_string(c.formulas) + "_"
                                                       + std::to_string(i)),
                0, RDFieldDefinition::NumberType, 8));
            numbers.push_back(static_cast<uint32_t>(i));
            // With nine formulas the offsets run 2, 10, 18 and so on up to 66, since each value is
            // 8 bytes wide.
            offsets.push_back(c.firstOffset + 8 * static_cast<uint32_t>(i));
        }
        ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
        EXPECT_EQ(numbersOf(m_state->getConstantFormulas()), numbers);
        EXPECT_EQ(offsetsOf(m_state->getConstantFormulas()), offsets);
        EXPECT_EQ(m_state->getConstantFormulaCount(), c.formulas);
        // The constant offset ends up just past the last value: for nine formulas 2 + 72 = 74.
        EXPECT_EQ(m_state->getConstantOffset(), c.firstOffset + 8 * static_cast<uint32_t>(c.formulas));
        EXPECT_TRUE(m_state->getRecurringFormulas().isEmpty());
    }
}

TEST_F(FormulaListsTest, RecurringFormulasFollowTheGroupSlots)
{
    // Each group brings the formula of its order, a recurring one: two
    // groups and a formula of the report make three recurring formulas.
    RDGroupAreaPair* first = addGroup(RDGroupOptions::OriginalOrder);
    RDGroupAreaPair* second = addGroup(RDGroupOptions::OriginalOrder);
    RDFormulaFieldDefinition* own = formula(u"R", 1, RDFieldDefinition::NumberType, 8);
    ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
    EXPECT_EQ(m_state->getGroupSlotCount(), 2);
    ASSERT_EQ(m_state->getRecurringFormulas().getSize(), 3);
    // The order formulas come first, in the order of their groups, and the report's own formula
    // follows them.
    EXPECT_EQ(m_state->getRecurringFormulaItem(0)->getFieldDefinition(),
        first->getGroupOptions().getOrderFormulaField());
    EXPECT_EQ(m_state->getRecurringFormulaItem(1)->getFieldDefinition(),
        second->getGroupOptions().getOrderFormulaField());
    EXPECT_EQ(m_state->getRecurringFormulaItem(2)->getFieldDefinition(), own);
    // Numbers 0 and 1 belong to the two group slots, so the formulas start at 2.
    EXPECT_EQ(numbersOf(m_state->getRecurringFormulas()), (std::vector<uint32_t>{2, 3, 4}));
    // One bitmap byte for five bits, then two 4-byte slots.
    EXPECT_EQ(m_state->getRecurringFormulaItem(0)->getRecordOffset(), 9u);
    // This count includes the slots, 2 + 3 = 5, while the list itself has only three items. It is
    // the number of bits the bitmap must hold.
    EXPECT_EQ(m_state->getRecurringFormulaCount(), 5);
    // The widths are read from the definitions because the test sets only that of its own formula,
    // not those of the two order formulas.
    uint32_t width = 0;
    for (int32_t i = 0; i < 3; ++i)
        width += m_state->getRecurringFormulaItem(i)->getFieldDefinition()->getValueLength();
    EXPECT_EQ(m_state->getRecurringOffset(), 9u + width);
}

TEST_F(FormulaListsTest, OnlyGroupsInTheirOriginalOrderHaveASlot)
{
    RDGroupAreaPair* first = addGroup(RDGroupOptions::OriginalOrder);
    // The sorted group stands between the other two to show that slots are counted over the
    // original-order groups alone: the third group gets slot 1, not 2.
    RDGroupAreaPair* sorted = addGroup(RDGroupOptions::Ascending);
    RDGroupAreaPair* third = addGroup(RDGroupOptions::OriginalOrder);
    for (int32_t i = 0; i < 7; ++i)
        formula(CString(u"R") + CString::FromUtf8(std::to_string(i)), 1);
    ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
    // Two slots, three order formulas and seven formulas: 12 bits.
    EXPECT_EQ(m_state->getGroupSlotCount(), 2);
    EXPECT_EQ(m_state->getRecurringFormulaCount(), 12);
    // Twelve bits take 2 bytes and two slots of 4 bytes take 8, so the first value is at 10.
    EXPECT_EQ(m_state->getRecurringFormulaItem(0)->getRecordOffset(), 2u + 8);
    struct Case {
        const RDAreaPair* pair;
        uint32_t offset;
        uint16_t slot;
    };
    // The first slot follows the 2-byte bitmap and the next is 4 bytes on, at 6. A pair without a
    // slot, or a null one, gives 0 for both. Slot 0 alone therefore does not tell the first group
    // from a pair without a slot; the offset does, as a real slot lies behind the bitmap.
    const Case cases[] = {{first, 2, 0}, {third, 6, 1}, {sorted, 0, 0},
        {m_report.definition->getReportAreaPair(), 0, 0}, {nullptr, 0, 0}};
    for (const Case& c : cases) {
        // Both start at 99, so the zeros expected for a pair without a slot must have been written
        // by the call.
        uint32_t offset = 99;
        uint16_t slot = 99;
        m_state->getGroupSlotOffset(c.pair, offset, slot);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(slot, c.slot);
    }
}

TEST_F(FormulaListsTest, ARecurringStringTakesAtMostTheBufferedWidth)
{
    RDFormulaFieldDefinition* constantText = formula(u"CT", 0, RDFieldDefinition::StringType, 1000);
    formula(u"CN", 0, RDFieldDefinition::NumberType, 8);
    RDFormulaFieldDefinition* recurringText = formula(u"RT", 1, RDFieldDefinition::StringType, 1000);
    formula(u"RN", 1, RDFieldDefinition::NumberType, 8);
    ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
    // A constant string keeps its full width: the number after it is at 1 + 1000 = 1001, and the
    // values end at 1009.
    EXPECT_EQ(offsetsOf(m_state->getConstantFormulas()), (std::vector<uint32_t>{1, 1001}));
    EXPECT_EQ(m_state->getConstantOffset(), 1009u);
    // The same string as a recurring value takes only 512 bytes, which puts the number at 1 + 512
    // = 513 and the end at 521. Code that works out recurring offsets from getValueLength alone
    // would go wrong here.
    EXPECT_EQ(offsetsOf(m_state->getRecurringFormulas()), (std::vector<uint32_t>{1, 513}));
    EXPECT_EQ(m_state->getRecurringOffset(), 521u);
    EXPECT_EQ(m_state->getConstantFormulaItem(0)->getFieldDefinition(), constantText);
    EXPECT_EQ(m_state->getRecurringFormulaItem(0)->getFieldDefinition(), recurringText);
    // The list has two items, and an index past its end gives null.
    EXPECT_EQ(m_state->getRecurringFormulaItem(2), nullptr);
}

TEST_F(FormulaListsTest, OnlyFormulasInUseOfTheListedKindsGetItems)
{
    RDFormulaFieldDefinition* report = formula(u"Report", 1);
    // Of the two special kinds in this test, the group order formula gets an item and the record
    // selection formula does not, although both are recurring and in use.
    RDFormulaFieldDefinition* groupOrder = formula(u"Order", 1, RDFieldDefinition::NumberType, 8,
        RDFieldDefinition::GroupOrder);
    formula(u"Selection", 1, RDFieldDefinition::BooleanType, 2, RDFieldDefinition::RecordSelection);
    RDFormulaFieldDefinition* unused = formula(u"Unused", 1);
    // The helper hands out a formula that is already in use, so one release is enough to keep it
    // out of the lists.
    unused->releaseUse();
    RDFormulaFieldDefinition* printed = formula(u"Printed", 2);
    ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
    EXPECT_EQ(definitionsOf(m_state->getRecurringFormulas()),
        (std::vector<const RDFieldDefinition*>{report, groupOrder}));
    // Print-time items wait for the layout to be placed.
    ASSERT_EQ(m_state->getPrintTimeFormulas().getSize(), 1);
    const DSFormulaFieldOffsetItem* printItem = m_state->getPrintTimeFormulas().item(0);
    EXPECT_EQ(printItem->getFieldDefinition(), printed);
    // Number and offset are still 0 here, yet the formula already counts in
    // getPrintTimeFormulaCount.
    EXPECT_EQ(printItem->getFieldNumber(), 0);
    EXPECT_EQ(printItem->getRecordOffset(), 0u);
    EXPECT_EQ(printItem->getEvaluationTime(), 2);
    EXPECT_EQ(m_state->getPrintTimeFormulaCount(), 1);
}

TEST_F(FormulaListsTest, AListNotMarkedChangedKeepsItsItems)
{
    formula(u"C", 0);
    formula(u"R", 1);
    // Built and laid out once, as the first pass does.
    ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
    ASSERT_EQ(m_state->fillRecordLayout(), Status::Ok);
    ASSERT_NE(m_state->getConstantFormulaItem(0), nullptr);
    ASSERT_NE(m_state->getRecurringFormulaItem(0), nullptr);
    // Marked, since a new item may take the freed one's address.
    m_state->getConstantFormulaItem(0)->setValueIndex(7);
    m_state->getRecurringFormulaItem(0)->setValueIndex(8);
    // Kept to show that rebuilding the constant list leaves the end of the recurring values where
    // it was.
    const uint32_t recurringOffset = m_state->getRecurringOffset();

    m_state->clearChangeFlags();
    // Only the constant list is marked. Its item is made anew and loses the 7, while the recurring
    // item stays the same object and keeps its 8.
    m_state->changeFlags().constantFormulasChanged = 1;
    ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
    ASSERT_NE(m_state->getConstantFormulaItem(0), nullptr);
    EXPECT_NE(m_state->getConstantFormulaItem(0)->getValueIndex(), 7);
    EXPECT_EQ(m_state->getRecurringFormulaItem(0)->getValueIndex(), 8);
    EXPECT_EQ(m_state->getRecurringOffset(), recurringOffset);

    // A new group slot moves every recurring formula.
    m_state->clearChangeFlags();
    // No flag is set by hand this time: the rebuild has to notice the new slot and raise the
    // recurring flag itself.
    addGroup(RDGroupOptions::OriginalOrder);
    ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
    EXPECT_TRUE(m_state->getChangeFlags().recurringFormulasChanged);
    ASSERT_NE(m_state->getRecurringFormulaItem(0), nullptr);
    // The slot takes number 0, so the first recurring formula moves to number 1, and its offset
    // becomes one bitmap byte plus the 4-byte slot, 5.
    EXPECT_EQ(m_state->getRecurringFormulaItem(0)->getFieldNumber(), 1);
    EXPECT_EQ(m_state->getRecurringFormulaItem(0)->getRecordOffset(), 1u + 4);
}

TEST_F(FormulaListsTest, AnItemThatDisagreesWithItsFormulaIsAFormatFault)
{
    formula(u"Good", 1);
    // Made after the good formula, so that one item is already in the list when the rebuild fails.
    RDFormulaFieldDefinition* bad = formula(u"Bad", 1);
    // A formula with text but without its program cannot be kept.
    bad->setCode(nullptr);
    // Clears any earlier error, so the codes read below come from this rebuild.
    ClearCurrentError();
    EXPECT_EQ(m_state->rebuildFormulaLists(), ReportStateStatus::FormulaItemsFailed);
    EXPECT_EQ(reporttest::currentErrorCode(), ReportStateStatus::FormulaItemsFailed);
    // The error has two levels: the outer code names the step that failed, and the root cause
    // names the fault in the item.
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::InvalidTlvRecord);
    // What was built before stays.
    EXPECT_EQ(m_state->getRecurringFormulas().getSize(), 1);
}

TEST_F(FormulaListsTest, ACustomFunctionGetsAnItem)
{
    RDFormulaFieldDefinition* function = formula(u"F", 0);
    // The item is added directly, without a rebuild of the lists, and is then found with the
    // formula itself as the key.
    ASSERT_EQ(m_state->addCustomFunctionItem(function), Status::Ok);
    ASSERT_EQ(m_state->getCustomFunctions().getSize(), 1);
    EXPECT_EQ(m_state->getCustomFunctions().findItem(function), m_state->getCustomFunctions().item(0));
}

TEST_F(FormulaListsTest, PruningDropsWhatIsGoneAndFlagsWhatMatters)
{
    RDFormulaFieldDefinition* constant = formula(u"C", 0);
    RDFormulaFieldDefinition* plainPrinted = formula(u"P", 2);
    RDFormulaFieldDefinition* secondPass = formula(u"S", 2);
    // This flag is what sets the formula apart from the plain one: dropping its item raises the
    // change flag.
    secondPass->compilerFlagB = 1;
    RDFormulaFieldDefinition* kept = formula(u"K", 2);
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    ASSERT_EQ(m_state->getPrintTimeFormulas().getSize(), 3);
    // Found before the pruning, so the null further down proves that the item was removed from
    // this lookup as well as from the list.
    ASSERT_NE(m_state->findPlacedItem(plainPrinted), nullptr);
    // The build may leave flags set; cleared here, a flag seen later comes from the pruning.
    m_state->clearChangeFlags();

    // A print-time formula that nothing but its fields decides changes no
    // saved value when it goes.
    plainPrinted->releaseUse();
    // The first argument is the evaluation time that the formulas of the given list must have,
    // here 2 for print time.
    ASSERT_EQ(m_state->pruneFormulaList(2, m_state->getPrintTimeFormulas()), Status::Ok);
    EXPECT_FALSE(m_state->getChangeFlags().printTimeFormulasChanged);
    EXPECT_EQ(m_state->findPlacedItem(plainPrinted), nullptr);
    EXPECT_EQ(m_state->getPrintTimeFormulas().getSize(), 2);

    secondPass->releaseUse();
    ASSERT_EQ(m_state->pruneFormulaList(2, m_state->getPrintTimeFormulas()), Status::Ok);
    // The flag was still down after the first pruning and has not been touched since, so this
    // second one raised it.
    EXPECT_TRUE(m_state->getChangeFlags().printTimeFormulasChanged);
    EXPECT_EQ(definitionsOf(m_state->getPrintTimeFormulas()), (std::vector<const RDFieldDefinition*>{kept}));

    // A constant formula that became a recurring one leaves the constant
    // list.
    constant->setUsesRecordData(1);
    ASSERT_EQ(m_state->pruneFormulaList(0, m_state->getConstantFormulas()), Status::Ok);
    EXPECT_TRUE(m_state->getChangeFlags().constantFormulasChanged);
    EXPECT_TRUE(m_state->getConstantFormulas().isEmpty());
    // Only 0 and 2 are pruned with success here; 3 stands for no such list and is turned down with
    // a status.
    EXPECT_EQ(m_state->pruneFormulaList(3, m_state->getConstantFormulas()), Status::NotSupported);
}

} // namespace
