// The change tests of the report state's lists: summaries, condition
// formulas (the record selection's held item included), custom functions,
// volatile formulas (those using the current user's name or id among
// them), sort fields, and the escalation for saved data of another
// platform.
#include "data/state/DSCheckCaller.h"
#include "data/state/FormulaDependencyFlags.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <functional>

using namespace statetest;

namespace {

// These tests drive single steps of the report state directly, such as compareSummaries,
// checkConditionFormula or compareSortFields, instead of running a whole check. The report lives
// through a test while many cases replace m_state, so whatever a case changes in the report
// carries over unless the loop undoes it.
class ChangeTestsTest : public ReportStateTest {
protected:
    // Creates the selection formulas, casts the const away from the record selection and hands it
    // back in use, with a text and a program. Expectations stand in for assertions here because a
    // fatal googletest assertion cannot be used in a function that returns a value.
    RDFormulaFieldDefinition* recordSelection()
    {
        EXPECT_EQ(m_report.definition->createSelectionFormulas(), Status::Ok);
        auto* selection = dynamic_cast<RDFormulaFieldDefinition*>(const_cast<RDFieldDefinition*>(
            m_report.definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection)->asFieldDefinition()));
        EXPECT_NE(selection, nullptr);
        selection->addUse();
        selection->setFormulaText(u"{Orders.Amount} > 5", 0);
        // This is the program the held items start from; the case with another program replaces it
        // by 0x41.
        selection->setCode(programOf(0x40));
        return selection;
    }
};

TEST_F(ChangeTestsTest, ASummaryDiffersByItsSettingsOrWhatItReaches)
{
    RDFormulaFieldDefinition* net = formula(u"Net", 1);
    // make runs first, then an item is built from the summary, then edit runs. An edit may touch
    // the summary or, as in the last case, the state's changed fields, while the summary itself
    // stays as it was.
    struct Case {
        const char* what;
        std::function<RDSummaryFieldDefinition*()> make;
        std::function<void(RDSummaryFieldDefinition*)> edit;
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [&] { return addSummary(m_amount, m_report.definition->getReportAreaPair()); },
            [](RDSummaryFieldDefinition*) {}, false},
        {"the operation", [&] { return addSummary(m_amount, m_report.definition->getReportAreaPair()); },
            [](RDSummaryFieldDefinition* s) { s->setKey(3, nullptr, 0, -1, 0); }, true},
        {"the option word without the option flag",
            [&] { return addSummary(m_amount, m_report.definition->getReportAreaPair()); },
            [](RDSummaryFieldDefinition* s) { s->setPercentageGroupNumber(2); }, false},
        {"the option word with the option flag",
            [&] {
                RDSummaryFieldDefinition* s = addSummary(m_amount, m_report.definition->getReportAreaPair());
                // The flag is set before the item is built, so the group number is the one
                // difference the later edit brings. Without the flag the same edit must go
                // unnoticed.
                s->setPercentageFlag(1);
                return s;
            },
            [](RDSummaryFieldDefinition* s) { s->setPercentageGroupNumber(2); }, true},
        {"a summarized formula that reaches a changed field",
            [&] { return addSummary(net, m_report.definition->getReportAreaPair()); },
            [&](RDSummaryFieldDefinition*) { ASSERT_TRUE(m_state->getChangedFields().add(net)); }, true},
    };
    // The changed fields are emptied first in each pass because the list belongs to the state,
    // which these cases share; an entry left from one case could make the next answer changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)m_state->getChangedFields().setSize(0);
        RDSummaryFieldDefinition* summary = c.make();
        // The item must be built between make and edit: it holds the settings as they were, and
        // hasChanged compares them with the summary as it is now. Built after the edit, it would
        // have no difference to find.
        const DSSummaryFieldOffsetItem item(summary);
        c.edit(summary);
        EXPECT_EQ(item.hasChanged(summary, m_state->getChangedFields()), c.changed ? 1 : 0);
        summary->releaseUse();
    }
}

TEST_F(ChangeTestsTest, SummariesGoneAreDeletedAndNewOnesRebuildTheList)
{
    RDSummaryFieldDefinition* kept = addSummary(m_amount, m_report.definition->getReportAreaPair());
    RDSummaryFieldDefinition* dropped = addSummary(m_amount, m_report.definition->getReportAreaPair());
    ASSERT_EQ(m_state->buildSummaryItems(), Status::Ok);
    ASSERT_EQ(m_state->getSummaryFields().getSize(), 2);
    // The comparison reports deletions through this argument and additions through the
    // summaryFieldsChanged flag. Right after the list is built neither may show.
    bool deleted = false;
    ASSERT_EQ(m_state->compareSummaries(deleted), Status::Ok);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(m_state->getChangeFlags().summaryFieldsChanged, 0);

    // Giving up the use makes the summary count as gone. Its item leaves the list, two items
    // becoming one, but the flag stays 0: a deletion alone is not a change of the summary fields.
    dropped->releaseUse();
    ASSERT_EQ(m_state->compareSummaries(deleted), Status::Ok);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(m_state->getChangeFlags().summaryFieldsChanged, 0);
    ASSERT_EQ(m_state->getSummaryFields().getSize(), 1);

    // An addition does raise the flag, and the list grows from one item back to two. The items are
    // looked up by their definitions, so the test does not depend on their order in the rebuilt
    // list.
    RDSummaryFieldDefinition* added = addSummary(m_region, m_report.definition->getReportAreaPair());
    ASSERT_EQ(m_state->compareSummaries(deleted), Status::Ok);
    EXPECT_EQ(m_state->getChangeFlags().summaryFieldsChanged, 1);
    ASSERT_EQ(m_state->getSummaryFields().getSize(), 2);
    EXPECT_NE(m_state->getSummaryFields().findItem(kept), nullptr);
    EXPECT_NE(m_state->getSummaryFields().findItem(added), nullptr);
}

TEST_F(ChangeTestsTest, ConditionFormulasAnswerForTheirProgramAndWhatTheyReach)
{
    RDFormulaFieldDefinition* selection = recordSelection();
    RDFormulaFieldDefinition* inner = formula(u"Inner", 1);
    // setUp gets the held item by reference so that it can fill it, spoil it or leave it empty.
    // Its order matters: what is done to the selection before heldFresh is part of the item, and
    // what follows is a difference from it.
    struct Case {
        const char* what;
        std::function<void(std::unique_ptr<DSFormulaFieldOffsetItem>&)> setUp;
        bool changed;
    };
    const auto heldFresh = [&](std::unique_ptr<DSFormulaFieldOffsetItem>& held) {
        held = std::make_unique<DSFormulaFieldOffsetItem>(selection, 0, 0, 1);
    };
    const Case cases[] = {
        {"the program it was saved with", heldFresh, false},
        {"no item held", [](std::unique_ptr<DSFormulaFieldOffsetItem>& held) { held.reset(); }, true},
        {"another program",
            [&](std::unique_ptr<DSFormulaFieldOffsetItem>& held) {
                heldFresh(held);
                // The item was made just before, with the program the selection had then, so the
                // two now differ. The loop does not put the program back; later cases still start
                // equal because their items are made from the current one.
                selection->setCode(programOf(0x41));
            },
            true},
        {"a held item without a program",
            [&](std::unique_ptr<DSFormulaFieldOffsetItem>& held) {
                heldFresh(held);
                // The selection itself is untouched, yet a held item that has lost its program has
                // nothing to compare with and counts as changed.
                held->releaseCompiledSnapshot();
            },
            true},
        {"a forced re-check",
            [&](std::unique_ptr<DSFormulaFieldOffsetItem>& held) {
                heldFresh(held);
                // The forced check is used up by one answer: the second question in the loop
                // expects unchanged for this case.
                m_state->forceSelectionCheck();
            },
            true},
        {"a reached formula marked changed",
            [&](std::unique_ptr<DSFormulaFieldOffsetItem>& held) {
                refer(selection, {inner});
                // The inner formula needs an item of its own in the state, and the layout is
                // filled before findPlacedItem looks that item up. The mark is set on the inner
                // item, so the selection's own program stays equal.
                ASSERT_TRUE(m_state->getRecurringFormulas().add(new DSFormulaFieldOffsetItem(inner, 1, 0, 1)));
                ASSERT_EQ(m_state->fillRecordLayout(), Status::Ok);
                heldFresh(held);
                m_state->findPlacedItem(inner)->setChanged(true);
            },
            true},
        {"a changed field reached",
            [&](std::unique_ptr<DSFormulaFieldOffsetItem>& held) {
                refer(selection, {m_amount});
                heldFresh(held);
                ASSERT_TRUE(m_state->getChangedFields().add(m_amount));
            },
            true},
        {"a volatile formula with the comparison mode changed",
            [&](std::unique_ptr<DSFormulaFieldOffsetItem>& held) {
                // The comparison setting is made before the item, so it is no difference in
                // itself. The answer then hangs on the state's comparison mode alone, as the next
                // case shows by leaving the mode as it is.
                selection->stringComparison = 1;
                heldFresh(held);
                m_state->setComparisonModeChanged(true);
            },
            true},
        {"a volatile formula with the comparison mode kept",
            [&](std::unique_ptr<DSFormulaFieldOffsetItem>& held) {
                selection->stringComparison = 1;
                heldFresh(held);
            },
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state drops the changed fields, recurring items, forced check and mode of the case
        // before. The selection belongs to the report and survives, so its string comparison and
        // its references are reset by hand.
        m_state = std::make_unique<DSReportState>(m_report.definition);
        selection->stringComparison = 0;
        refer(selection, {});
        std::unique_ptr<DSFormulaFieldOffsetItem> held;
        c.setUp(held);
        // Starting from the opposite of the expected answer makes the test fail if the call leaves
        // the argument unwritten.
        bool changed = !c.changed;
        ASSERT_EQ(m_state->checkConditionFormula(selection, held, changed), Status::Ok);
        EXPECT_EQ(changed, c.changed);
        // A change leaves a new item with the current program.
        ASSERT_NE(held, nullptr);
        EXPECT_FALSE(held->isFormulaChanged());
        // Asked again with a new item: only what lies outside the item
        // still answers changed.
        ASSERT_EQ(m_state->checkConditionFormula(selection, held, changed), Status::Ok);
        // Comparing with a std::string compares the characters, where two const char pointers
        // would compare addresses. The case names are thus part of the expectation: renaming one
        // of these three cases means renaming it here too.
        EXPECT_EQ(changed, c.what == std::string("a changed field reached")
                || c.what == std::string("a reached formula marked changed")
                || c.what == std::string("a volatile formula with the comparison mode changed"));
    }
}

TEST_F(ChangeTestsTest, AReportWithoutTheFormulaDropsTheHeldItem)
{
    // There is no formula any more but an item is still held: that is a change, and the item is
    // dropped. With both gone the second question finds nothing to report, unlike a formula
    // without an item, which counts as changed.
    std::unique_ptr<DSFormulaFieldOffsetItem> held
        = std::make_unique<DSFormulaFieldOffsetItem>(formula(u"Old", 1), 0, 0, 1);
    bool changed = false;
    ASSERT_EQ(m_state->checkConditionFormula(nullptr, held, changed), Status::Ok);
    EXPECT_TRUE(changed);
    EXPECT_EQ(held, nullptr);
    ASSERT_EQ(m_state->checkConditionFormula(nullptr, held, changed), Status::Ok);
    EXPECT_FALSE(changed);
}

TEST_F(ChangeTestsTest, VolatileFormulasMarkTheirTimeAndChangeItWithTheComparisonMode)
{
    // The time is 0 before reading, 1 while reading and 2 while printing. mark tells that a
    // volatile formula was seen at its time; changed tells that the change flag of that time was
    // raised as well, which also takes a changed comparison mode.
    struct Case {
        const char* what;
        int32_t time;
        std::function<void(RDFormulaFieldDefinition*)> makeVolatile;
        bool modeChanged;
        bool mark;
        bool changed;
    };
    const auto compares = [](RDFormulaFieldDefinition* f) { f->stringComparison = 1; };
    const auto userName = [&](RDFormulaFieldDefinition* f) {
        refer(f, {specialField(RDSpecialVarFieldDefinition::CurrentUserName)});
    };
    // The user's id is reached over two steps, f to Through to the special field, so the search
    // must follow references. Through has the print time 2, but the mark is expected at time 0,
    // that of f.
    const auto userId = [&](RDFormulaFieldDefinition* f) {
        RDFormulaFieldDefinition* through = formula(u"Through", 2);
        refer(through, {specialField(RDSpecialVarFieldDefinition::CurrentUserID)});
        refer(f, {through});
    };
    // For example, a comparing formula at time 1 is marked with either mode, but raises
    // recurringFormulasChanged only in the second row. At time 2 it gets no mark and no flag even
    // with the mode changed.
    const Case cases[] = {
        {"a string comparison while reading", 1, compares, false, true, false},
        {"a string comparison while reading, mode changed", 1, compares, true, true, true},
        {"a string comparison before reading, mode changed", 0, compares, true, true, true},
        {"the user's name", 1, userName, true, true, true},
        {"the user's id through another formula", 0, userId, false, true, false},
        {"a string comparison while printing", 2, compares, true, false, false},
        {"nothing volatile", 1, [](RDFormulaFieldDefinition*) {}, true, false, false},
    };
    // Cases take these names in order, so that the formulas made in one report stay distinct. A
    // new case needs another name here.
    const char16_t* const names[] = {u"V1", u"V2", u"V3", u"V4", u"V5", u"V6", u"V7"};
    size_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_state = std::make_unique<DSReportState>(m_report.definition);
        RDFormulaFieldDefinition* f = formula(names[made++], c.time);
        c.makeVolatile(f);
        // Being volatile does not depend on the time: the print-time case expects no mark, yet its
        // formula is volatile, hence the second half of the condition.
        EXPECT_EQ(IsVolatileFormula(f), c.mark || c.time == 2);
        // The mode has to be set before the marking, which decides there and then whether a mark
        // also becomes a change.
        m_state->setComparisonModeChanged(c.modeChanged);
        m_state->markVolatileFormulas();
        const DSReportStateMarks& marks = m_state->getMarks();
        const DSReportStateChangeFlags& flags = m_state->getChangeFlags();
        // Times other than 1 are looked up on the constant side. For the print-time case this
        // shows that the formula is not counted among the constant ones.
        EXPECT_EQ((c.time == 1 ? marks.volatileRecurringMark : marks.volatileConstantMark) != 0, c.mark);
        EXPECT_EQ((c.time == 1 ? flags.recurringFormulasChanged : flags.constantFormulasChanged) != 0, c.changed);
        // The report is shared by the cases, so the use is given back to keep this formula out of
        // the next case's marks.
        f->releaseUse();
    }
}

TEST_F(ChangeTestsTest, ACustomFunctionChangesTheTimesThatUseIt)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Twice", function), Status::Ok);
    function->setFormulaText(u"Function Twice (x As Number) x * 2", 1);
    function->addUse();
    RDFormulaFieldDefinition* reading = formula(u"Reading", 1);
    refer(reading, {function});
    // This formula does not call the function. It is there to show that the print-time flag stays
    // down when a formula of that time exists without using it.
    formula(u"Printing", 2);
    RDFieldDefinitionList changed;
    // No item: changed, at the time of the formula that calls it only.
    ASSERT_EQ(m_state->checkCustomFunction(function, changed), Status::Ok);
    ASSERT_EQ(changed.getSize(), 1);
    EXPECT_EQ(m_state->getChangeFlags().recurringFormulasChanged, 1);
    EXPECT_EQ(m_state->getChangeFlags().printTimeFormulasChanged, 0);
    EXPECT_EQ(m_state->getChangeFlags().constantFormulasChanged, 0);
    EXPECT_TRUE(m_state->isReferencedAtTime(function, 1));
    EXPECT_FALSE(m_state->isReferencedAtTime(function, 2));
    // With its item and the same text: unchanged; another text: changed.
    ASSERT_EQ(m_state->addCustomFunctionItem(function), Status::Ok);
    // Flags and list are emptied so that the count of 0 below can come from the second check
    // alone.
    m_state->clearChangeFlags();
    (void)changed.setSize(0);
    ASSERT_EQ(m_state->checkCustomFunction(function, changed), Status::Ok);
    EXPECT_EQ(changed.getSize(), 0);
    // Both texts double x, so the results would be equal: the check goes by the text and not by
    // what the function computes.
    function->setFormulaText(u"Function Twice (x As Number) x + x", 1);
    ASSERT_EQ(m_state->checkCustomFunction(function, changed), Status::Ok);
    EXPECT_EQ(changed.getSize(), 1);
}

TEST_F(ChangeTestsTest, EqualSortsOnStringsChangeOnlyWithTheComparisonMode)
{
    addGroup();
    RDGroupAreaPair* pair = m_report.definition->getGroupAreaPair(0);
    // The options are copied, edited and set back as a whole. The copy is kept for the later
    // change of direction, which then differs from the stored sort in nothing else.
    RDGroupOptions options(pair->getGroupOptions());
    options.setConditionField(m_region);
    pair->setGroupOptions(options);
    ASSERT_EQ(m_state->buildSortInfo(), Status::Ok);
    // The mark for string sorts is expected with either mode, as it describes the report. Only the
    // pass with the changed mode turns it into a sorting change.
    for (const bool modeChanged : {false, true}) {
        SCOPED_TRACE(modeChanged);
        m_state->clearChangeFlags();
        m_state->setComparisonModeChanged(modeChanged);
        ASSERT_EQ(m_state->compareSortFields(), Status::Ok);
        EXPECT_EQ(m_state->getMarks().stringSortMark, 1);
        EXPECT_EQ(m_state->getChangeFlags().sortingChanged, modeChanged ? 1 : 0);
    }
    // Another direction is another sort.
    m_state->clearChangeFlags();
    // The mode is put back so that the new direction alone can raise the flag.
    m_state->setComparisonModeChanged(false);
    options.setSortDirection(RDGroupOptions::Descending);
    pair->setGroupOptions(options);
    ASSERT_EQ(m_state->compareSortFields(), Status::Ok);
    EXPECT_EQ(m_state->getChangeFlags().sortingChanged, 1);
}

// A caller whose answer to the platform question is set by the test and which counts the requests
// to recompute. It never demands recomputed formulas by itself, so a count above 0 comes from the
// escalation.
class RecordingCaller : public DSCheckCaller {
public:
    bool mustRecomputeFormulas() const override { return false; }
    bool asksForPlatformChange() const override { return asks; }
    void recomputeValues() override { ++recomputes; }
    bool asks = false;
    int32_t recomputes = 0;
};

// Platform 2 stands for the running one. Without a caller the stored platform decides; with one
// its answer does, so platform 1 stays quiet when the caller does not ask, and platform 2
// escalates when it does.
TEST_F(ChangeTestsTest, MarksBecomeChangesOnlyForDataOfAnotherPlatform)
{
    struct Case {
        const char* what;
        bool withCaller;
        bool callerAsks;
        uint32_t storedPlatform;
        bool escalates;
    };
    const Case cases[] = {
        {"this platform, no caller", false, false, 2, false},
        {"another platform, no caller", false, false, 1, true},
        {"a caller that does not ask", true, false, 1, false},
        {"a caller that asks", true, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_state = std::make_unique<DSReportState>(m_report.definition);
        m_state->getPlatformInfo().setPlatform(c.storedPlatform);
        // Two marks are set but four flags are expected: the string group mark goes with grouping
        // and sorting, the volatile mark with recurring and constant formulas. The summaries stay
        // unchanged in each case.
        m_state->marks().stringGroupMark = 1;
        m_state->marks().volatileRecurringMark = 1;
        RecordingCaller caller;
        caller.asks = c.callerAsks;
        ASSERT_EQ(m_state->applyPlatformChange(c.withCaller ? &caller : nullptr), Status::Ok);
        const DSReportStateChangeFlags& flags = m_state->getChangeFlags();
        EXPECT_EQ(flags.groupingChanged != 0, c.escalates);
        EXPECT_EQ(flags.sortingChanged != 0, c.escalates);
        EXPECT_EQ(flags.recurringFormulasChanged != 0, c.escalates);
        EXPECT_EQ(flags.constantFormulasChanged != 0, c.escalates);
        EXPECT_EQ(flags.summaryFieldsChanged, 0);
        // Another platform without a caller escalates too, but then there is nobody to ask for the
        // recomputing and the count stays 0.
        EXPECT_EQ(caller.recomputes, c.withCaller && c.escalates ? 1 : 0);
    }
}

TEST_F(ChangeTestsTest, ConstantFormulasTellWhetherTheyShowTheSelectionTexts)
{
    RDFormulaFieldDefinition* shows = formula(u"Shows", 0);
    refer(shows, {specialField(RDSpecialVarFieldDefinition::GroupSelection)});
    ASSERT_TRUE(m_state->getConstantFormulas().add(new DSFormulaFieldOffsetItem(shows, 1, 0, 0)));
    // Both arguments start opposite to the expected answers, so the call has to write them both.
    // The formula shows the group selection's text and not the record selection's.
    bool record = true;
    bool group = false;
    m_state->usesSelectionFormulaVariables(record, group);
    EXPECT_FALSE(record);
    EXPECT_TRUE(group);
}

} // namespace
