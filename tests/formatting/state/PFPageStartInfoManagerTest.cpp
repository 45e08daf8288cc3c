// The page-start records of a report instance: finding the nearest record,
// merging and inserting, thinning long reports, dropping from a page and
// fixing up the numbering runs once the last page is known.
#include "formatting/state/PFPageStartInfoManager.h"

#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/pages/PFPrintTimeState.h"
#include "platform/mfc/core/CString.h"
#include "report/formulas/FLFormulaState.h"
#include "report/objects/RDSubreportObject.h"
#include "formula/state/FLFormulaVariableState.h"
#include "tests/formatting/formatter/OneRecordDataContext.h"
#include "tests/report/FormattingContextDouble.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pages 1..count, each displayed as given (or as its own number), the flags
// of a numbering run's last page set where asked.
void fillPages(PFPageStartInfoManager& manager, uint32_t count, const std::vector<int32_t>& displayed = {},
    const std::vector<uint32_t>& resetAfter = {})
{
    // Pages count from 1 and the list from 0, so page 3 shows displayed[2]. A list that is not
    // empty needs at least count entries.
    for (uint32_t page = 1; page <= count; ++page) {
        const int32_t shown = displayed.empty() ? static_cast<int32_t>(page) : displayed[page - 1];
        auto* state = new PFPageStartInfo(page, nullptr, 0, nullptr, nullptr, shown);
        // The flag is or-ed in, so a page that matches one entry keeps it when later entries do
        // not match.
        for (uint32_t reset : resetAfter)
            state->resetPageNumberAfter |= reset == page ? 1 : 0;
        // A new record starts with no references. This one holds it across add, and after the
        // release below the manager alone keeps it alive.
        state->addRef();
        // A failure here leaves fillPages but not the calling test.
        ASSERT_EQ(manager.add(state), 0u);
        state->release();
    }
}

// Answers 0 when there is no record, which cannot be mistaken for a page because pages start at 1.
// Finding nothing is not an error: find still returns 0 as its status.
uint32_t pageFound(PFPageStartInfoManager& manager, uint32_t request)
{
    PFPageStartInfo* state = nullptr;
    EXPECT_EQ(manager.find(request, state), 0u);
    return state ? state->pageNumber : 0;
}

TEST(PageStartInfoManagerTest, FindAnswersTheNearestRecordAtOrBelowTheRequest)
{
    struct Case {
        uint32_t request;
        uint32_t expected;
    };
    PFPageStartInfoManager manager(false);
    EXPECT_EQ(pageFound(manager, 1), 0u);
    fillPages(manager, 10);
    // Request 25 is past the end and answers the last page, 10; request 0 lies below the first
    // record and finds none.
    for (const Case c : {Case{7, 7}, Case{1, 1}, Case{10, 10}, Case{25, 10}, Case{0, 0}})
        EXPECT_EQ(pageFound(manager, c.request), c.expected) << c.request;
}

TEST(PageStartInfoManagerTest, SequentialFindsWalkTheCursorWithoutSearching)
{
    PFPageStartInfoManager manager(false);
    fillPages(manager, 10);
    EXPECT_EQ(pageFound(manager, 1), 1u);
    // Taken after the first find, so whatever that one cost is left out of the comparison. The
    // steps to 2, 3 and 4 must then add nothing.
    const uint32_t searches = manager.getSearchCount();
    for (uint32_t page : {2u, 3u, 4u})
        EXPECT_EQ(pageFound(manager, page), page);
    EXPECT_EQ(manager.getSearchCount(), searches);
    // A jump searches once, and the walk goes on from where it landed.
    EXPECT_EQ(pageFound(manager, 8), 8u);
    EXPECT_EQ(manager.getSearchCount(), searches + 1);
    EXPECT_EQ(pageFound(manager, 9), 9u);
    EXPECT_EQ(manager.getSearchCount(), searches + 1);
}

TEST(PageStartInfoManagerTest, ThinningKeepsBothEndsAndFindsTheNearestKeptRecord)
{
    PFPageStartInfoManager manager(true);
    fillPages(manager, 200);
    ASSERT_LT(manager.getCount(), 200);
    // For i = 0 this compares the first record with page 1 and the last with page 200, then moves
    // inwards from both ends.
    for (int32_t i = 0; i < PFPageStartInfoManager::KeptAtEachEnd; ++i) {
        EXPECT_EQ(manager.getAt(i)->pageNumber, static_cast<uint32_t>(i + 1));
        EXPECT_EQ(manager.getAt(manager.getCount() - 1 - i)->pageNumber, static_cast<uint32_t>(200 - i));
    }
    // Which middle pages survive is left open. The answer only has to be the closest kept record
    // that is not past the request.
    for (uint32_t request : {50u, 51u, 100u, 7u}) {
        const uint32_t found = pageFound(manager, request);
        EXPECT_LE(found, request);
        // Nothing kept lies between the answer and the request.
        for (int32_t i = 0; i < manager.getCount(); ++i)
            EXPECT_FALSE(manager.getAt(i)->pageNumber > found && manager.getAt(i)->pageNumber <= request);
    }
    // Strictly rising page numbers also rule out two records for the same page.
    for (int32_t i = 1; i < manager.getCount(); ++i)
        EXPECT_LT(manager.getAt(i - 1)->pageNumber, manager.getAt(i)->pageNumber);
}

TEST(PageStartInfoManagerTest, ThinningLeavesShortListsWhole)
{
    PFPageStartInfoManager manager(true);
    fillPages(manager, 60);
    // One thinning ran at the 50th insertion over 49 records spread over
    // 49 pages: the span is 1, so nothing went.
    EXPECT_EQ(manager.getCount(), 60);
}

TEST(PageStartInfoManagerTest, TheOptionTextTurnsThinningOn)
{
    struct Case {
        const char16_t* text;
        bool on;
    };
    // The second argument forces the text to be read again; without it the rows after the first
    // would have no effect. Case does not matter, and empty text leaves thinning off.
    for (const Case c : {Case{u"Yes", true}, Case{u"yes", true}, Case{u"No", false}, Case{u"", false}}) {
        PFFormatOptions::setThinningOutPageStartInfoText(CString(c.text), true);
        EXPECT_EQ(PFPageStartInfoManager().isThinning(), c.on);
    }
    // The loop ended with thinning off, and without the forcing argument this text is ignored, so
    // it stays off.
    PFFormatOptions::setThinningOutPageStartInfoText(CString(u"Yes"));
    EXPECT_FALSE(PFPageStartInfoManager().isThinning()) << "read once";
    // The option is shared by the whole process, so it is forced back to off for managers made
    // later with the default constructor.
    PFFormatOptions::setThinningOutPageStartInfoText(CString(u"No"), true);
}

TEST(PageStartInfoManagerTest, AddShowsPageOneAfterANumberingRunEnds)
{
    for (bool thinning : {false, true}) {
        PFPageStartInfoManager manager(thinning);
        fillPages(manager, 3);
        manager.getLast()->resetPageNumberAfter = 1;
        // Made to display 4, but page 3 was just marked as the end of its numbering run, so add
        // must overwrite the number with 1.
        auto* next = new PFPageStartInfo(4, nullptr, 0, nullptr, nullptr, 4);
        next->addRef();
        ASSERT_EQ(manager.add(next), 0u);
        EXPECT_EQ(next->displayedPageNumber, 1);
        // One reference belongs to the test and one to the manager.
        EXPECT_EQ(next->getReferenceCount(), 2);
        next->release();
    }
}

TEST(PageStartInfoManagerTest, AddMergesARecordOfAKeptPage)
{
    PFPageStartInfoManager manager(false);
    fillPages(manager, 2);
    PFPageStartInfo* kept = manager.getAt(1);
    RDSubreportObject subreport;
    // Records on the stack keep a reference of their own.
    PFPageStartInfo keptOwn(1, nullptr, 0, nullptr, nullptr, 1);
    // These two are the subreport's own records, one hanging from the kept main page and one from
    // the newer. The extra references keep their counts from falling to zero, which would delete
    // objects that live on the stack.
    PFPageStartInfo newerOwn(1, nullptr, 0, nullptr, nullptr, 1);
    keptOwn.addRef();
    newerOwn.addRef();
    ASSERT_EQ(kept->addObjectState(new PFFormattedInPlaceSubReportObjectState(&subreport, 0, &keptOwn)), 0u);

    // Carries page 2 again, which the manager already has, so add merges it into the kept record
    // instead of inserting it.
    PFPageStartInfo newer(2, nullptr, 0, nullptr, nullptr, 2);
    newer.addRef();
    PFPrintTimeState* printTime = PFPrintTimeState::create();
    newer.setPrintTimeState(printTime);
    auto* shared = new FLFormulaState(1);
    ASSERT_EQ(newer.setIncrementalState(nullptr, shared), 0u);
    PFPrintTimeState* ownPrintTime = PFPrintTimeState::create();
    newerOwn.setPrintTimeState(ownPrintTime);
    ASSERT_EQ(newer.addObjectState(new PFFormattedInPlaceSubReportObjectState(&subreport, 0, &newerOwn)), 0u);

    ASSERT_EQ(manager.add(&newer), 0u);
    EXPECT_EQ(manager.getCount(), 2);
    EXPECT_EQ(manager.getAt(1), kept);
    EXPECT_EQ(newer.getReferenceCount(), 1) << "a merged record is not kept";
    EXPECT_EQ(kept->getPrintTimeState(), printTime);
    EXPECT_EQ(kept->findIncrementalState(nullptr), shared);
    // The merge also goes down into the in-place subreport: both object states name the same
    // subreport, so the kept one's own record receives the newer one's print-time state.
    EXPECT_EQ(keptOwn.getPrintTimeState(), ownPrintTime);
    newer.clear();
    // The kept record belongs to the manager, which is destroyed after the stack records declared
    // below it. Its object state has to let go of keptOwn while that still exists.
    kept->clear();
}

TEST(PageStartInfoManagerTest, DropFromLetsGoOfTheLaterPages)
{
    struct Case {
        uint32_t from;
        int32_t left;
    };
    // Dropping from page 4 of 5 leaves pages 1 to 3, and dropping from page 1 leaves nothing.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{4, 3}}) {
        PFPageStartInfoManager manager(false);
        fillPages(manager, 5);
        // Matters in the row that keeps one page: page 1 then becomes the last record, and its
        // flag must not make the last page count as known.
        manager.getAt(0)->lastPageKnown = 1;
        // Marks the record that will be last after the drop as the end of a numbering run. The
        // drop must clear that mark, as checked below.
        manager.getAt(c.left > 0 ? c.left - 1 : 0)->resetPageNumberAfter = 1;
        manager.getLast()->lastPageKnown = 1;
        ASSERT_EQ(manager.fixUpRunTotals(), 0u);
        ASSERT_TRUE(manager.isFixUpDone());
        // Leaves the cursor on page 3, which two of the rows then drop. The find after the drop
        // must not answer from that old position.
        EXPECT_EQ(pageFound(manager, 3), 3u);
        manager.dropFrom(c.from);
        EXPECT_EQ(manager.getCount(), c.left) << c.from;
        EXPECT_FALSE(manager.isFixUpDone());
        EXPECT_FALSE(manager.isLastPageKnown());
        EXPECT_EQ(manager.getLastPageNumber(), static_cast<uint32_t>(c.left));
        if (c.left > 0) {
            EXPECT_EQ(manager.getLast()->resetPageNumberAfter, 0);
        }
        // With 0, 1 or 3 records left, request 2 answers 0, 1 or 2.
        EXPECT_EQ(pageFound(manager, 2), c.left >= 2 ? 2u : static_cast<uint32_t>(c.left));
    }
}

TEST(PageStartInfoManagerTest, RemoveTakesOneRecordOut)
{
    PFPageStartInfoManager manager(false);
    fillPages(manager, 4);
    PFPageStartInfo* third = manager.getAt(2);
    // Keeps the record alive once the manager has let go, so the second remove gets a valid
    // pointer and can answer false.
    third->addRef();
    EXPECT_TRUE(manager.remove(third));
    EXPECT_FALSE(manager.remove(third));
    EXPECT_EQ(manager.getCount(), 3);
    EXPECT_EQ(pageFound(manager, 3), 2u);
    EXPECT_EQ(third->getReferenceCount(), 1);
    third->release();
}

TEST(PageStartInfoManagerTest, FixUpGivesEveryPageTheLengthOfItsNumberingRun)
{
    PFPageStartInfoManager manager(false);
    // Page 3 ends a run, so the pages form two runs displayed as 1, 2, 3 and 1, 2.
    fillPages(manager, 5, {1, 2, 3, 1, 2}, {3});
    // Returns success without doing the work, because the last record is not yet marked as the
    // last page. Callers learn from isFixUpDone whether the totals are set.
    EXPECT_EQ(manager.fixUpRunTotals(), 0u);
    EXPECT_FALSE(manager.isFixUpDone()) << "the last page is not known yet";
    manager.getLast()->lastPageKnown = 1;
    ASSERT_EQ(manager.fixUpRunTotals(), 0u);
    EXPECT_TRUE(manager.isFixUpDone());
    // Pages 1 to 3 get the first run's length, 3, and pages 4 and 5 get the second's, 2.
    const int32_t expected[] = {3, 3, 3, 2, 2};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(manager.getAt(i)->runTotalPages, expected[i]) << i;
    // Once done it does not run again.
    manager.getAt(0)->runTotalPages = 99;
    ASSERT_EQ(manager.fixUpRunTotals(), 0u);
    EXPECT_EQ(manager.getAt(0)->runTotalPages, 99);
}

TEST(PageStartInfoManagerTest, FixUpHandsASubreportItsRunTotalOnThePageItBegan)
{
    // Main pages 1..3; an in-place subreport begins on page 2 and goes on
    // to page 3, where its own second page starts.
    PFPageStartInfoManager manager(false);
    fillPages(manager, 3);
    manager.getLast()->lastPageKnown = 1;
    // The total is looked up by subreport and this counter together; the same 17 is passed to
    // findSubreportTotal below.
    manager.getAt(2)->recordPosition.firstCounter = 17;
    RDSubreportObject subreport;
    // The subreport's page 2 starts on main page 3, so its page 1 started on main page 2. That is
    // the record, at index 1, where the total is stored.
    PFPageStartInfo own(2, nullptr, 0, nullptr, nullptr, 2);
    own.addRef();
    ASSERT_EQ(manager.getAt(2)->addObjectState(new PFFormattedInPlaceSubReportObjectState(&subreport, 0, &own)), 0u);
    RDSubreportObject onDemand;
    // An on-demand subreport is passed over by the fix-up, so no total is stored for it on the
    // earlier page.
    onDemand.setOnDemand(true);
    PFPageStartInfo onDemandOwn(2, nullptr, 0, nullptr, nullptr, 2);
    onDemandOwn.addRef();
    ASSERT_EQ(
        manager.getAt(2)->addObjectState(new PFFormattedInPlaceSubReportObjectState(&onDemand, 0, &onDemandOwn)),
        0u);
    ASSERT_EQ(manager.fixUpRunTotals(), 0u);
    EXPECT_EQ(own.runTotalPages, 2);
    EXPECT_EQ(onDemandOwn.runTotalPages, 2) << "as made";
    int32_t total = 0;
    EXPECT_TRUE(manager.getAt(1)->findSubreportTotal(&subreport, 17, total));
    EXPECT_EQ(total, 2);
    EXPECT_FALSE(manager.getAt(1)->findSubreportTotal(&onDemand, 17, total));
    // A failed lookup still writes its output: total was 2 from the lookup before and is now 1.
    EXPECT_EQ(total, 1);
    // Releases the object states before the stack records they refer to go out of scope.
    manager.getAt(2)->clear();
}

TEST(PageStartInfoTest, CreateNextNumbersOnAndSharesTheIncrementalStates)
{
    struct Case {
        uint16_t resetAfter;
        int32_t runTotal;
        int32_t displayed;
        int32_t expectedRunTotal;
    };
    // The first row goes on from 4 to 5 and takes over the known run total of 4. In the second the
    // run ended, so the display restarts at 1 while the total is still taken over. In the third
    // the total is unknown, so the new page's displayed number, 5, is used instead.
    for (const Case c : {Case{0, 4, 5, 4}, Case{1, 4, 1, 4}, Case{0, PFPageStartInfo::RunTotalUnknown, 5, 5}}) {
        PFPageStartInfo previous(4, nullptr, 0, nullptr, nullptr, 4);
        previous.resetPageNumberAfter = c.resetAfter;
        previous.runTotalPages = c.runTotal;
        auto* formulas = new FLFormulaState(3);
        ASSERT_EQ(previous.setIncrementalState(nullptr, formulas), 0u);
        PFRecordPosition position{1, 2, 3, 4, 5};
        PFPageStartInfo* next = PFPageStartInfo::createNext(previous, nullptr, 120, &position, nullptr, 30);
        ASSERT_NE(next, nullptr);
        // createNext returns a record without a reference, so the test takes one and its release
        // below frees the record.
        next->addRef();
        EXPECT_EQ(next->pageNumber, 5u);
        EXPECT_EQ(next->displayedPageNumber, c.displayed);
        EXPECT_EQ(next->runTotalPages, c.expectedRunTotal);
        EXPECT_EQ(next->recordPosition.nextMark, 3u);
        EXPECT_EQ(next->resumeOffset, 120);
        EXPECT_EQ(next->hierarchicalIndent, 30);
        EXPECT_EQ(next->findIncrementalState(nullptr), formulas);
        // The two records share the same entry, not a copy, so a change made to it through one
        // would show in the other.
        EXPECT_EQ(next->getIncrementalState(0), previous.getIncrementalState(0));
        next->release();
    }
}

TEST(PageStartInfoTest, SetIncrementalStateReplacesOnlyTheLastEntryOfTheSection)
{
    PFPageStartInfo state;
    int sectionA = 0;
    int sectionB = 0;
    // The sections serve only as keys here, so two distinct addresses are enough; they must not be
    // followed as sections.
    const auto* a = reinterpret_cast<const RDSection*>(&sectionA);
    const auto* b = reinterpret_cast<const RDSection*>(&sectionB);
    auto* first = new FLFormulaState(3);
    auto* second = new FLFormulaState(3);
    // The test's own reference keeps this state alive when the second one replaces it in the
    // entry.
    first->addRef();
    ASSERT_EQ(state.setIncrementalState(a, first), 0u);
    ASSERT_EQ(state.setIncrementalState(a, second), 0u);
    EXPECT_EQ(state.getIncrementalStateCount(), 1);
    EXPECT_EQ(state.findIncrementalState(a), second);
    ASSERT_EQ(state.setIncrementalState(b, first), 0u);
    // The last entry now belongs to section b, so clearing a neither removes its older entry nor
    // adds one: the count stays at 2. Clearing b next does remove an entry, because b is last.
    ASSERT_EQ(state.setIncrementalState(a, nullptr), 0u);
    EXPECT_EQ(state.getIncrementalStateCount(), 2) << "only the last entry is replaced";
    ASSERT_EQ(state.setIncrementalState(b, nullptr), 0u);
    EXPECT_EQ(state.getIncrementalStateCount(), 1);
    EXPECT_EQ(state.findIncrementalState(b), nullptr);
    // Both entries that held this state are gone and have given back their references, leaving the
    // test's own.
    EXPECT_EQ(first->getReferenceCount(), 1);
    first->release();
}

// A record context whose formula variables are the state given.
class VariablesContext : public OneRecordDataContext {
public:
    PFFormattingContext& getFormattingContext() override { return m_context; }
    bool checkCancel() override { return false; }
    FLFormulaState* getPrintTimeFormulaState() override { return variables; }

    // A plain pointer without a reference. The test switches it between saves and has to keep the
    // state behind it alive.
    FLFormulaState* variables = nullptr;

private:
    formattingtest::FormattingContextDouble m_context;
};

TEST(PageStartInfoTest, SubreportVariablesAreKeptAsANewSharedStateOfTheKey)
{
    PFPageStartInfo state;
    int sectionA = 0;
    const auto* a = reinterpret_cast<const RDSection*>(&sectionA);
    auto* variables = new FLFormulaVariableState(FLStateKind::DataSource);
    variables->addRef();
    VariablesContext context;
    context.variables = variables;

    ASSERT_EQ(state.saveSubreportVariables(a, context), 0u);
    FLFormulaState* saved = state.findIncrementalState(a);
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved, variables) << "a state of its own over the shared slots";
    EXPECT_EQ(saved->getKind(), FLStateKind::SharedOnly);
    EXPECT_EQ(saved->getReferenceCount(), 1) << "held by the entry alone";
    // The saved state takes no reference to the state it was made from, so the two can be released
    // independently.
    EXPECT_EQ(variables->getReferenceCount(), 1);

    // Saving again replaces the key's entry.
    ASSERT_EQ(state.saveSubreportVariables(a, context), 0u);
    EXPECT_EQ(state.getIncrementalStateCount(), 1);
    EXPECT_NE(state.findIncrementalState(a), nullptr);

    // A context without formula variables leaves the key none.
    auto* plain = new FLFormulaState(2);
    plain->addRef();
    // Each pass first saves with real variables so that there is an entry to lose, then saves
    // again with a plain formula state or with null. Both must remove the entry rather than leave
    // the old one behind.
    for (FLFormulaState* given : {plain, static_cast<FLFormulaState*>(nullptr)}) {
        ASSERT_EQ(state.saveSubreportVariables(a, context), 0u);
        context.variables = given;
        ASSERT_EQ(state.saveSubreportVariables(a, context), 0u);
        EXPECT_EQ(state.findIncrementalState(a), nullptr);
        EXPECT_EQ(state.getIncrementalStateCount(), 0);
        // Puts the variables back, as the next pass begins with a save that needs them.
        context.variables = variables;
    }
    plain->release();
    variables->release();
}

TEST(PageStartInfoTest, RecordsSortAndCompareByPage)
{
    PFPageStartInfo three(3, nullptr, 0, nullptr, nullptr, 3);
    // Same page as the record above but displayed as 1, which shows that equality goes by page
    // number and not by the displayed one.
    PFPageStartInfo otherThree(3, nullptr, 0, nullptr, nullptr, 1);
    PFPageStartInfo four(4, nullptr, 0, nullptr, nullptr, 4);
    EXPECT_TRUE(three.isEqual(&otherThree));
    EXPECT_FALSE(three.isEqual(&four));
    EXPECT_TRUE(three.isLessThan(&four));
    EXPECT_FALSE(four.isLessThan(&three));
    // A record is not less than itself, as a strict ordering for sorting requires.
    EXPECT_FALSE(three.isLessThan(&three));
}

TEST(PrintTimeStateTest, MergeFillsOnlyWhatIsMissing)
{
    PFPageStartInfo page;
    PFPrintTimeState* mine = PFPrintTimeState::create();
    PFPrintTimeState* theirs = PFPrintTimeState::create();
    // Keeps the state alive beyond the merge, so the reference counts can be followed until it is
    // released.
    theirs->addRef();
    auto* formulas = new FLFormulaState(2);
    theirs->setFormulaState(formulas);
    // The page has no print-time state yet, so it adopts this object itself.
    page.mergePrintTimeState(mine);
    EXPECT_EQ(page.getPrintTimeState(), mine);
    EXPECT_EQ(page.getPrintTimeFormulaState(), nullptr);
    page.mergePrintTimeState(theirs);
    // The page keeps its own state and takes over only the formula state it lacked. Both
    // print-time states then hold that formula state, hence the count of 2, which falls to 1 when
    // theirs is released.
    EXPECT_EQ(page.getPrintTimeState(), mine);
    EXPECT_EQ(page.getPrintTimeFormulaState(), formulas);
    EXPECT_EQ(formulas->getReferenceCount(), 2);
    theirs->release();
    EXPECT_EQ(formulas->getReferenceCount(), 1);
}

} // namespace
