// The while-reading report formulas that nothing evaluated while reading
// needs: they are moved to print time, where the state sees them as of
// time 2.
#include "report/definition/RDFieldDefinitionSet.h"
#include "report/fields/RDSortField.h"
#include "tests/data/state/ReportStateTestSupport.h"

using namespace statetest;

namespace {

// Creates formulas of times 0, 1 and 2, ties some of them to the reading pass, builds the
// print-time set and checks which formulas of time 1 ended up in it. The set is worked out from
// the report as it stands when buildPrintTimeFormulaSet() is called, so definitions, references
// and shown fields have to be in place before, and a later change needs another build. Evaluation
// times and the formula lists are then asked of the same state and must agree with the set.
class PrintTimeFormulaSetTest : public ReportStateTest {
protected:
    bool moved(const RDFormulaFieldDefinition* formula) const
    {
        // find() gives a position, and 0 is a valid one, so the test is for not negative.
        return m_state->getPrintTimeFormulaSet().find(formula) >= 0;
    }
};

TEST_F(PrintTimeFormulaSetTest, AFormulaNothingUsesWhileReadingIsMovedToPrintTime)
{
    RDFormulaFieldDefinition* idle = formula(u"Idle", 1);
    RDFormulaFieldDefinition* constant = formula(u"Constant", 0);
    RDFormulaFieldDefinition* printed = formula(u"Printed", 2);
    ASSERT_EQ(m_state->buildPrintTimeFormulaSet(), Status::Ok);
    EXPECT_TRUE(moved(idle));
    EXPECT_FALSE(moved(constant));
    EXPECT_FALSE(moved(printed));
    EXPECT_TRUE(m_state->isForcedToPrintTime(idle));
    // The formula was created with time 1; the state answers 2 because the formula is in the set.
    // The definitions of times 0 and 2 keep their own times.
    EXPECT_EQ(m_state->getEvaluationTime(idle), 2);
    EXPECT_EQ(m_state->getEvaluationTime(constant), 0);
    EXPECT_EQ(m_state->getEvaluationTime(printed), 2);
    EXPECT_EQ(m_state->getEvaluationTime(m_amount), 1);
    // No field gives -1, which is none of the times 0, 1 and 2, and is not taken for a forced
    // formula either.
    EXPECT_EQ(m_state->getEvaluationTime(nullptr), -1);
    EXPECT_FALSE(m_state->isForcedToPrintTime(nullptr));

    // A moved formula gets its item in the print-time list.
    ASSERT_EQ(m_state->rebuildFormulaLists(), Status::Ok);
    // The lists follow the time the state reports, not the 1 given at creation: the only formula
    // of time 1 has left the recurring list empty.
    EXPECT_TRUE(m_state->getRecurringFormulas().isEmpty());
    EXPECT_NE(m_state->getPrintTimeFormulas().findItem(idle), nullptr);
    EXPECT_EQ(m_state->getPrintTimeFormulas().findItem(idle)->getEvaluationTime(), 2);
}

TEST_F(PrintTimeFormulaSetTest, WhatTheReadingPassNeedsStaysWhileReading)
{
    // From here on each formula gets a single tie to the reading pass, so that a kind of use that
    // is overlooked shows up as one named formula in the loop below.
    RDFormulaFieldDefinition* shown = formula(u"Shown", 1);
    show(shown);
    RDFormulaFieldDefinition* sorted = formula(u"Sorted", 1);
    ASSERT_EQ(m_report.definition->insertRecordSortField(0, new RDSortField(sorted, 0)), 1);
    RDFormulaFieldDefinition* summarized = formula(u"Summarized", 1);
    addSummary(summarized, m_report.definition->getReportAreaPair());
    RDFormulaFieldDefinition* selected = formula(u"Selected", 1);
    RDFormulaFieldDefinition* selection = formula(u"Selection", 1, RDFieldDefinition::BooleanType, 2,
        RDFieldDefinition::RecordSelection);
    refer(selection, {selected});
    // The selected formula is reached only through this selection formula, which has to be set on
    // the report for the reference to count.
    m_report.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, selection);
    RDFormulaFieldDefinition* grouped = formula(u"Grouped", 1);
    RDGroupAreaPair* group = addGroup();
    // New options make the formula the one the group is formed on; nothing else refers to it.
    RDGroupOptions options(grouped, 0, RDGroupOptions::Ascending);
    group->setGroupOptions(options);
    // A formula the kept ones refer to is kept too, through any depth.
    RDFormulaFieldDefinition* deep = formula(u"Deep", 1);
    RDFormulaFieldDefinition* middle = formula(u"Middle", 1);
    // The deep formula is two references away from the shown one: shown to middle, middle to deep.
    // Following only direct references would move it.
    refer(middle, {deep});
    refer(shown, {middle});
    RDFormulaFieldDefinition* idle = formula(u"Idle", 1);

    ASSERT_EQ(m_state->buildPrintTimeFormulaSet(), Status::Ok);
    for (RDFormulaFieldDefinition* kept : {shown, sorted, summarized, selected, grouped, middle, deep}) {
        SCOPED_TRACE(kept->getName().ToUtf8());
        EXPECT_FALSE(moved(kept));
        EXPECT_EQ(m_state->getEvaluationTime(kept), 1);
    }
    EXPECT_TRUE(moved(idle));
    // One entry means that the idle formula alone moved; the selection formula, which the loop
    // does not cover, stayed out as well.
    EXPECT_EQ(m_state->getPrintTimeFormulaSet().getSize(), 1);
}

TEST_F(PrintTimeFormulaSetTest, FormulasTheReadingPassEvaluatesKeepWhatTheyUse)
{
    // A condition formula of time 1 is evaluated while reading.
    RDFormulaFieldDefinition* condition = formula(u"Condition", 1, RDFieldDefinition::BooleanType, 2,
        RDFieldDefinition::RunningTotalCondition);
    RDFormulaFieldDefinition* byCondition = formula(u"ByCondition", 1);
    // Nothing shows the condition or refers to it, so its kind and time alone must make it count
    // as evaluated while reading.
    refer(condition, {byCondition});
    // So is a report formula that assigns a shared or global variable.
    RDFormulaFieldDefinition* assigning = formula(u"Assigning", 1);
    // This flag is the only thing that keeps the formula, and through it the one it refers to;
    // without it both would be idle.
    assigning->sharedOrGlobalVariableAssigned = 1;
    RDFormulaFieldDefinition* byAssigning = formula(u"ByAssigning", 1);
    refer(assigning, {byAssigning});
    // A print-time formula is not, and what only it uses may wait.
    RDFormulaFieldDefinition* printed = formula(u"Printed", 2);
    RDFormulaFieldDefinition* byPrinted = formula(u"ByPrinted", 1);
    // The reference is the same as in the two pairs above; only the time 2 of the formula that
    // makes it differs, and that is enough to let this one move.
    refer(printed, {byPrinted});

    ASSERT_EQ(m_state->buildPrintTimeFormulaSet(), Status::Ok);
    EXPECT_FALSE(moved(assigning));
    EXPECT_FALSE(moved(byAssigning));
    EXPECT_FALSE(moved(byCondition));
    EXPECT_TRUE(moved(byPrinted));
    // Only report formulas move: a condition formula keeps its time.
    EXPECT_FALSE(moved(condition));
    // A condition formula stays at time 1 because of its kind, while a report formula has to be
    // needed by the reading pass to stay there.
    EXPECT_FALSE(m_state->isForcedToPrintTime(condition));
    EXPECT_EQ(m_state->getEvaluationTime(condition), 1);
}

TEST_F(PrintTimeFormulaSetTest, AFormulaOnlyAFormatFormulaUsesIsMoved)
{
    RDFormulaFieldDefinition* colourValue = formula(u"ColourValue", 1);
    RDFormulaFieldDefinition* format = formula(u"Format", 2, RDFieldDefinition::NumberType, 8,
        RDFieldDefinition::FormatFormula);
    refer(format, {colourValue});
    // The field is shown and so used while reading, but its format formula has time 2 and does not
    // pull in what it refers to.
    show(m_amount)->setFormatFormula(format);
    ASSERT_EQ(m_state->buildPrintTimeFormulaSet(), Status::Ok);
    EXPECT_TRUE(moved(colourValue));
}

TEST_F(PrintTimeFormulaSetTest, TheSetIsMadeAnewEachTime)
{
    RDFormulaFieldDefinition* later = formula(u"Later", 1);
    ASSERT_EQ(m_state->buildPrintTimeFormulaSet(), Status::Ok);
    EXPECT_TRUE(moved(later));
    // Showing the formula does not alter the set already built. The second build has to drop the
    // old entry; if it only added, the size would still be 1.
    show(later);
    ASSERT_EQ(m_state->buildPrintTimeFormulaSet(), Status::Ok);
    EXPECT_FALSE(moved(later));
    EXPECT_EQ(m_state->getPrintTimeFormulaSet().getSize(), 0);
}

TEST_F(PrintTimeFormulaSetTest, TheCollectionListsEachFieldOnce)
{
    RDFormulaFieldDefinition* shown = formula(u"Shown", 1);
    // The amount field can be reached by several ways: through the formula, which is shown twice,
    // and by being shown itself. The region field can be reached only through the formula.
    refer(shown, {m_amount, m_region});
    show(shown);
    show(shown);
    show(m_amount);
    RDFieldDefinitionSet used;
    // The collection can be asked for on its own, without building the print-time set first.
    ASSERT_EQ(m_state->collectFieldsUsedWhileReading(used), Status::Ok);
    int32_t amountCount = 0;
    // The entries are counted because containsField() would answer the same for one entry as for
    // three.
    for (int32_t i = 0; i < used.getSize(); ++i)
        amountCount += used.field(i) == m_amount ? 1 : 0;
    EXPECT_EQ(amountCount, 1);
    EXPECT_TRUE(used.containsField(shown));
    EXPECT_TRUE(used.containsField(m_region));
}

} // namespace
