// The routers over scripted pages: their defaults and cancel, the status
// sinks they hold, cached pages served without a formatter, the cancelled
// viewer's fallback, the printer router's count before it prints, the
// text search's page walk and limits, and the drill hit tests.
#include "data/status/DSSyncStatusSink.h"
#include "data/totals/DSGroupPath.h"
#include "export/RFExportRouter.h"
#include "export/RFPageRouter.h"
#include "export/RFReportRouter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/utilities/CSStatusSink.h"
#include "report/document/RDReportDocument.h"
#include "tests/export/RouterTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/errors/ErrorChainHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

using routertest::LoopCall;
using routertest::ScriptedSource;

// A sink that counts its deletion.
class CountedSink : public CSStatusSink {
public:
    // The counter is held by reference and written when the sink is deleted, so the caller's
    // variable must outlive the sink.
    explicit CountedSink(int32_t& deleted) : m_deleted(deleted) {}

protected:
    // Protected, so a test can neither put the sink on the stack nor delete it directly; the
    // counter moves when the last reference is released.
    ~CountedSink() override { ++m_deleted; }

private:
    int32_t& m_deleted;
};

// googletest builds a new fixture for each test, so no cached page or recorded call passes from
// one test to the next. Loops whose cases need a clean start build their own document and source
// as well, because the format info and its cached pages stay with the document and would answer a
// later case.
class RouterTest : public testing::Test {
protected:
    std::vector<LoopCall> formatted() const
    {
        std::vector<LoopCall> calls;
        for (const LoopCall& call : source.loop.calls)
            if (!call.countMode)
                calls.push_back(call);
        return calls;
    }

    // First of the members, so it is built before the document and the source and destroyed after
    // them.
    TestModule module;
    RDReportDocument document;
    ScriptedSource source;
};

TEST_F(RouterTest, EveryRouterStartsUncancelledWithOptionOneAndNothingPrinted)
{
    // Each entry builds its router inside the loop, so one router is gone before the next is made,
    // although the first three share the document and the source. The export router is built
    // without either.
    const std::vector<std::function<std::unique_ptr<RFReportRouter>()>> makers = {
        [&] { return std::make_unique<RFReportRouter>(&document, &source, nullptr); },
        [&] { return std::make_unique<RFPageViewRouter>(&document, &source, nullptr); },
        [&] { return std::make_unique<RFPagePrinterRouter>(&document, &source, nullptr); },
        [] { return std::make_unique<RFExportRouter>(); },
    };
    for (size_t i = 0; i < makers.size(); ++i) {
        const std::unique_ptr<RFReportRouter> router = makers[i]();
        EXPECT_FALSE(router->isCancelled()) << i;
        EXPECT_EQ(router->getOptions(), 1) << i;
        EXPECT_EQ(router->getRecordsPrinted(), 0u) << i;
        EXPECT_EQ(router->getLastFormattedPage(), 0) << i;
        EXPECT_EQ(router->getDataContext(0), nullptr) << i;
        // The 0 answered here is not the former value, which was 1 as checked above.
        EXPECT_EQ(router->setOptions(0), 0) << i;
        EXPECT_EQ(router->getOptions(), 0) << i;
    }
}

// The base router and the page router treat cancel differently. The base one cancels whatever the
// flag says, answers 1 and leaves its source alone. The page router with a source hands the flag
// on, answers 0 and then reports the state the source was given, so cancel(0) takes a cancel back.
// Without a source it keeps the flag itself and answers it.
TEST_F(RouterTest, CancelStoresTheFlagAndReachesTheDataSourceWithoutPrompting)
{
    struct Case {
        const char* name;
        bool page;
        bool bound;
        uint16_t flag;
        int32_t answer;
        bool cancelledAfter;
    };
    const Case cases[] = {
        {"base, cancel(0) still cancels", false, true, 0, 1, true},
        {"base, cancel(1)", false, true, 1, 1, true},
        {"page, bound, cancel(1)", true, true, 1, 0, true},
        {"page, bound, cancel(0)", true, true, 0, 0, false},
        {"page, unbound, cancel(1)", true, false, 1, 1, true},
        {"page, unbound, cancel(0)", true, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        ScriptedSource bound;
        // The source starts in the state opposite to the request: cancel(1) finds it false and
        // cancel(0) finds it true. The check after the call can then pass only if the call wrote
        // the flag.
        bound.instance.cancelled = c.flag == 0;
        // The unbound rows build a source too but do not hand it over, so its call count can show
        // that it was not touched.
        RFRoutedDataSource* given = c.bound ? &bound : nullptr;
        std::unique_ptr<RFReportRouter> router = c.page
            ? std::unique_ptr<RFReportRouter>(std::make_unique<RFPageViewRouter>(&document, given, nullptr))
            : std::make_unique<RFReportRouter>(&document, given, nullptr);
        EXPECT_EQ(router->cancel(c.flag), c.answer) << c.name;
        EXPECT_EQ(router->isCancelled(), c.cancelledAfter) << c.name;
        if (c.page && c.bound) {
            EXPECT_EQ(bound.instance.cancelled, c.flag != 0) << c.name;
            // The forwarded cancel takes in the children and leaves prompt false, while an
            // untouched source has it true, as the other branch checks.
            EXPECT_TRUE(bound.lastChildren) << c.name;
            EXPECT_FALSE(bound.prompt) << c.name;
        } else {
            EXPECT_EQ(bound.cancelCalls, 0) << c.name;
            EXPECT_TRUE(bound.prompt) << c.name;
        }
    }
}

TEST_F(RouterTest, ASecondSinkReleasesTheFirstOnceAndTheRouterReleasesTheLast)
{
    int32_t firstDeleted = 0;
    int32_t secondDeleted = 0;
    auto* first = new CountedSink(firstDeleted);
    auto* second = new CountedSink(secondDeleted);
    {
        RFPageViewRouter router(&document, &source, nullptr);
        router.attachStatusSink(first);
        // A new sink starts with no reference, so the router's is the sole one here and giving it
        // up deletes the sink.
        EXPECT_EQ(first->getReferenceCount(), 1);
        router.attachStatusSink(second);
        EXPECT_EQ(firstDeleted, 1);
        EXPECT_EQ(secondDeleted, 0);
        EXPECT_EQ(router.getStatusSink(), second);
    }
    // Still 1: at its end the router releases the sink it holds then, not the one it gave up when
    // the second was attached.
    EXPECT_EQ(firstDeleted, 1);
    EXPECT_EQ(secondDeleted, 1);

    // The printing supervisor's sink is in use while a router holds it.
    auto* supervisor = new DSSyncStatusSink(nullptr);
    // The test's own reference keeps the supervisor alive after the router has gone. Without it
    // the router's release would be the last one, and the checks after the block would read a
    // deleted object.
    supervisor->addRef();
    {
        RFReportRouter router(&document, &source, nullptr);
        router.attachStatusSink(supervisor);
        EXPECT_EQ(supervisor->getIdle(), 0);
        EXPECT_EQ(supervisor->getReferenceCount(), 2);
    }
    EXPECT_EQ(supervisor->getIdle(), 1);
    EXPECT_EQ(supervisor->getReferenceCount(), 1);
    // The count is 1 here, so this release drops the last reference and frees the supervisor.
    supervisor->release();
}

TEST_F(RouterTest, ACachedPageIsServedWithoutAFormatter)
{
    RFPageViewRouter router(&document, &source, nullptr);
    uint32_t number = 3;
    PFFormattedPage* page = nullptr;
    // The number goes in as the page wanted and comes back as the page answered. The page stays
    // with the cache: the later requests in this test receive the same pointer, so a caller must
    // not delete it.
    ASSERT_EQ(router.getPage(&number, nullptr, &page), 0u);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(number, 3u);
    EXPECT_EQ(page->pageNumber, 3u);
    EXPECT_EQ(router.getFormattersMade(), 1u);
    EXPECT_EQ(router.getFormatter(), nullptr) << "no formatter is kept between requests";
    // Taken as a baseline: if the repeated request ran the formatting loop at all, even just to
    // count, the recorded calls would grow.
    const size_t calls = source.loop.calls.size();

    PFFormattedPage* again = nullptr;
    number = 3;
    ASSERT_EQ(router.getPage(&number, nullptr, &again), 0u);
    EXPECT_EQ(again, page);
    EXPECT_EQ(router.getFormattersMade(), 1u);
    EXPECT_EQ(source.loop.calls.size(), calls);

    // Pages 1 and 2 were counted to reach page 3; a fresh router of the
    // same instance finds the format info and its cache.
    RFPageViewRouter other(&document, &source, nullptr);
    number = 3;
    ASSERT_EQ(other.getPage(&number, nullptr, &again), 0u);
    EXPECT_EQ(again, page);
    EXPECT_EQ(other.getFormattersMade(), 0u);
    // The last formatted page follows the page that was served, even though this router made no
    // formatter.
    EXPECT_EQ(other.getLastFormattedPage(), 3);
}

TEST_F(RouterTest, ARequestPastTheEndAnswersTheLastPage)
{
    // Both requests lie past the script's five pages, one as a plain number and one as the
    // constant for the last page. Each must come back with the number corrected to 5.
    for (const uint32_t asked : {9u, RFPageRouter::LastPage}) {
        // Built anew for each request; otherwise the second would find the pages cached by the
        // first and not have to discover the end itself.
        RDReportDocument own;
        ScriptedSource pages;
        RFPageViewRouter router(&own, &pages, nullptr);
        uint32_t number = asked;
        PFFormattedPage* page = nullptr;
        ASSERT_EQ(router.getPage(&number, nullptr, &page), 0u) << asked;
        ASSERT_NE(page, nullptr) << asked;
        EXPECT_EQ(number, 5u) << asked;
        EXPECT_EQ(page->isLastPage, 1) << asked;
    }
}

TEST_F(RouterTest, ACancelledViewerGetsTheLastCompletePageAndLeavesTheSourceHalted)
{
    struct Case {
        int32_t cancelAtCheck;
        uint32_t answered;
    };
    // Each counted page polls once: a cancel at the fourth leaves page 4's
    // state the last, one at the first leaves page 1's.
    for (const Case c : {Case{4, 3}, Case{1, 1}}) {
        RDReportDocument own;
        ScriptedSource pages;
        pages.instance.cancelAtCheck = c.cancelAtCheck;
        RFPageViewRouter router(&own, &pages, nullptr);
        uint32_t number = 5;
        PFFormattedPage* page = nullptr;
        ASSERT_EQ(router.getPage(&number, nullptr, &page), 0u) << c.cancelAtCheck;
        ASSERT_NE(page, nullptr) << c.cancelAtCheck;
        EXPECT_EQ(number, c.answered) << c.cancelAtCheck;
        EXPECT_EQ(page->pageNumber, c.answered) << c.cancelAtCheck;
        // The fallback exchanges the cancel for a halt. The source must no longer count as
        // cancelled once the viewer has been given a page to show.
        EXPECT_FALSE(pages.isCancelled()) << c.cancelAtCheck;
        EXPECT_TRUE(pages.isHalted()) << c.cancelAtCheck;
    }

    // Without the data complete the viewer gets nothing.
    RDReportDocument own;
    ScriptedSource pages;
    pages.instance.cancelAtCheck = 4;
    pages.readDone = false;
    RFPageViewRouter router(&own, &pages, nullptr);
    uint32_t number = 5;
    PFFormattedPage* page = nullptr;
    // The status is 0 although no page is handed out, so a caller has to test the pointer and not
    // rely on the status. The cancel also stays in force here, with no halt in its place.
    ASSERT_EQ(router.getPage(&number, nullptr, &page), 0u);
    EXPECT_EQ(page, nullptr);
    EXPECT_TRUE(pages.isCancelled());
    EXPECT_FALSE(pages.isHalted());
}

TEST_F(RouterTest, ThePrinterRouterCountsThenFormatsFromPageOneAgain)
{
    // This switch is what makes the printer router count first: a page that shows the total can be
    // printed only when the last page is known.
    source.totalPageCount = true;
    RFPagePrinterRouter router(&document, &source, nullptr);
    uint32_t number = 1;
    PFFormattedPage* page = nullptr;
    ASSERT_EQ(router.getPage(&number, nullptr, &page), 0u);
    ASSERT_NE(page, nullptr);
    // Each pair is a page number and whether it was merely counted. All five pages are counted,
    // then page 1 is run again to be formatted, which is why its totals are no longer provisional.
    const std::vector<LoopCall> counted
        = {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {1, false}};
    EXPECT_EQ(source.loop.calls, counted);
    EXPECT_EQ(page->provisionalTotals, 0);

    // Counted once: the next page is formatted alone.
    source.loop.calls.clear();
    number = 2;
    ASSERT_EQ(router.getPage(&number, nullptr, &page), 0u);
    EXPECT_EQ(source.loop.calls, (std::vector<LoopCall>{{2, false}}));

    // A report without the total page count is not counted first.
    RDReportDocument own;
    ScriptedSource plain;
    RFPagePrinterRouter other(&own, &plain, nullptr);
    // Set to 1 beforehand, so the 0 checked below must have been written by countPages.
    uint16_t ran = 1;
    ASSERT_EQ(other.countPages(nullptr, &ran, 0, nullptr), 0u);
    EXPECT_EQ(ran, 0);
    number = 2;
    ASSERT_EQ(other.getPage(&number, nullptr, &page), 0u);
    // Page 1 is still run in count mode, but just to reach page 2; pages 3 to 5 are not touched.
    EXPECT_EQ(plain.loop.calls, (std::vector<LoopCall>{{1, true}, {2, false}}));
}

TEST_F(RouterTest, FindTextWalksPagesWithinItsLimits)
{
    // A maxPages of 0 sets no limit. Any other value counts the pages after the start page: from
    // page 1 with a limit of 2 the search covers 1, 2 and 3 and ends on 3. When nothing is found,
    // endPage is the last page searched, not the page the search began on.
    struct Case {
        const char* name;
        const char* text;
        uint32_t startPage;
        uint16_t forward;
        uint32_t maxPages;
        uint16_t found;
        uint32_t endPage;
        std::vector<uint32_t> searched;
    };
    const Case cases[] = {
        {"found forward", "page 4", 2, 1, 0, 1, 4, {2, 3, 4}},
        {"forward to the last page", "absent", 1, 1, 0, 0, 5, {1, 2, 3, 4, 5}},
        {"at most 2 pages searches 3", "absent", 1, 1, 2, 0, 3, {1, 2, 3}},
        {"at most 1 page searches 2", "absent", 2, 1, 1, 0, 3, {2, 3}},
        {"found backward", "page 2", 5, 0, 0, 1, 2, {5, 4, 3, 2}},
        {"backward to page 1", "absent", 4, 0, 0, 0, 1, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        RDReportDocument own;
        ScriptedSource pages;
        pages.prompt = true;
        RFPageViewRouter router(&own, &pages, nullptr);
        uint32_t number = c.startPage;
        int32_t sectionIndex = -1;
        int32_t objectIndex = -1;
        uint32_t character = 0;
        // Neither 9 is a value the search answers with, so the checks below show that findText
        // writes both flags even when nothing is found or cancelled.
        uint16_t found = 9;
        uint16_t cancelled = 9;
        ASSERT_EQ(router.findText(CString::FromUtf8(c.text), nullptr, &number, &sectionIndex, &objectIndex,
                      &character, &found, &cancelled, c.forward, 0, 0, c.maxPages, nullptr),
            0u)
            << c.name;
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(cancelled, 0) << c.name;
        EXPECT_EQ(number, c.endPage) << c.name;
        EXPECT_EQ(pages.loop.searched, c.searched) << c.name;
        EXPECT_TRUE(pages.prompt) << c.name << ": the prompt flag is given back";
        EXPECT_TRUE(router.getAcceptProvisionalTotals()) << c.name;
        // The section index is checked for a hit alone; the other rows make no claim about it.
        if (c.found) {
            EXPECT_EQ(sectionIndex, 0) << c.name;
        }
    }
}

TEST_F(RouterTest, FindTextEndedByACancelSaysSo)
{
    RFPageViewRouter router(&document, &source, nullptr);
    // The search clears an earlier cancel, then one comes while page 3 is
    // formatted.
    source.instance.cancelled = true;
    // Strikes during the formatting of page 3, after pages 1 and 2 have been searched.
    source.loop.cancelOnPage = 3;
    uint32_t number = 1;
    int32_t sectionIndex = -1;
    int32_t objectIndex = -1;
    uint32_t character = 0;
    uint16_t found = 0;
    uint16_t cancelled = 0;
    // A cancel is not an error: the status stays 0 and the caller learns of it from the cancelled
    // flag.
    ASSERT_EQ(router.findText(CString(u"absent"), nullptr, &number, &sectionIndex, &objectIndex, &character, &found,
                  &cancelled, 1, 0, 0, 0, nullptr),
        0u);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(cancelled, 1);
    // Page 3 is missing because its formatting was cut off before its text could be searched. That
    // pages 1 and 2 are present shows that the earlier cancel was cleared.
    EXPECT_EQ(source.loop.searched, (std::vector<uint32_t>{1, 2}));
}

TEST_F(RouterTest, TheGroupPageIsDecidedByThePageStartRecords)
{
    // Record 25 lies between the starts of page 3 (20) and page 4 (30), so page 3 is answered,
    // while record 30 is itself the start of page 4. Record 45 has no later page start above it
    // and falls to page 5 because the report ends there. When the limit or a cancel ends the
    // search, done is 0 and the number is 1.
    struct Case {
        const char* name;
        uint32_t firstRecord;
        uint16_t headerFlag;
        uint32_t maxPages;
        bool cancelled;
        uint16_t done;
        uint32_t page;
    };
    // Page N starts at record (N - 1) * 10.
    const Case cases[] = {
        {"inside page 3", 25, 0, 0, false, 1, 3},
        {"at the start of page 4", 30, 0, 0, false, 1, 4},
        {"the header flag, at the start of page 4", 30, 1, 0, false, 1, 4},
        {"on the last page", 45, 0, 0, false, 1, 5},
        {"first record", 0, 0, 0, false, 1, 1},
        {"one page allowed", 45, 0, 1, false, 0, 1},
        {"cancelled", 25, 0, 0, true, 0, 1},
    };
    for (const Case& c : cases) {
        RDReportDocument own;
        ScriptedSource pages;
        // Unlike findText, this search obeys a cancel that was set before it began: it answers
        // cancelled as 1 and leaves done at 0.
        pages.instance.cancelled = c.cancelled;
        RFPageViewRouter router(&own, &pages, nullptr);
        uint32_t number = 1;
        uint16_t done = 9;
        uint16_t cancelled = 9;
        ASSERT_EQ(router.findGroupPage(c.firstRecord, 1, nullptr, &number, &done, &cancelled, c.maxPages, nullptr,
                      c.headerFlag),
            0u)
            << c.name;
        EXPECT_EQ(done, c.done) << c.name;
        EXPECT_EQ(cancelled, c.cancelled ? 1 : 0) << c.name;
        EXPECT_EQ(number, c.page) << c.name;
        EXPECT_TRUE(router.getAcceptProvisionalTotals()) << c.name;
    }
}

TEST_F(RouterTest, KnownPageStartRecordsDecideWithoutFormattingAgain)
{
    RFPageViewRouter router(&document, &source, nullptr);
    uint32_t number = 1;
    uint16_t done = 0;
    // Record 35 belongs to page 4, so this search has to learn the page starts up to there. The
    // cancelled argument may be null when the caller does not want it.
    ASSERT_EQ(router.findGroupPage(35, 1, nullptr, &number, &done, nullptr, 0, nullptr, 0), 0u);
    EXPECT_EQ(number, 4u);
    const size_t calls = source.loop.calls.size();
    number = 1;
    // Record 15 lies between the known starts 10 and 20, so page 2 is answered from what the first
    // search left behind.
    ASSERT_EQ(router.findGroupPage(15, 1, nullptr, &number, &done, nullptr, 0, nullptr, 0), 0u);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(number, 2u);
    EXPECT_EQ(source.loop.calls.size(), calls);
}

TEST_F(RouterTest, AGroupPathIsFoundThroughItsFirstRecord)
{
    // The last value of each entry is the group's first record, and the path's index selects the
    // entry. Group 1 starts at record 12, on page 2, and group 2 at record 40, on page 5.
    source.groups = {{1, 0, 0}, {1, 1, 12}, {1, 2, 40}};
    struct Case {
        uint32_t index;
        uint32_t offset;
        uint32_t page;
    };
    for (const Case c : {Case{1, 0, 2}, Case{2, 0, 5}, Case{2, 20, 3}, Case{1, 20, 1}, Case{7, 0, 9}}) {
        RDReportDocument own;
        ScriptedSource pages;
        pages.groups = source.groups;
        // The offset is taken from the group's first record before the page is looked up: 40 - 20
        // gives record 20 and page 3. For group 1, 12 - 20 would fall below zero, and page 1 is
        // answered.
        pages.groupOffset = c.offset;
        RFPageViewRouter router(&own, &pages, nullptr);
        DSGroupPath path;
        ASSERT_TRUE(path.push(c.index));
        // Page 9 does not exist in the script, so finding it unchanged shows that nothing was
        // written. Index 7 does this with done still 1, so done alone does not tell that a group
        // was found.
        uint32_t number = 9;
        uint16_t done = 0;
        ASSERT_EQ(router.findGroupByPath(path, nullptr, &number, &done, nullptr, 0, nullptr), 0u) << c.index;
        EXPECT_EQ(done, 1) << c.index;
        // A path with no group leaves the page as given.
        EXPECT_EQ(number, c.page) << c.index << " offset " << c.offset;
    }
}

TEST_F(RouterTest, SearchRecordsFindsThePageOfTheFirstPassingRecord)
{
    // Ten records make a page, so record 27 is on page 3. The search is bounded by a page and an
    // instance at both ends. Record 21 comes before instance 5 of the start page, and record 28
    // after section 4 of the end page, so neither counts. 0xFFFF is above every instance on these
    // pages and excludes none.
    struct Case {
        const char* name;
        std::set<uint32_t> passing;
        uint32_t startPage;
        uint16_t sectionInstance;
        uint32_t endPage;
        uint16_t endSection;
        uint16_t forward;
        uint16_t found;
        uint32_t page;
    };
    const Case cases[] = {
        {"forward", {27, 41}, 1, 0, 5, 0xFFFF, 1, 1, 3},
        {"backward", {12, 27}, 5, 0xFFFF, 0, 0, 0, 1, 3},
        {"none passes", {}, 1, 0, 5, 0xFFFF, 1, 0, 1},
        {"past the end page", {27}, 1, 0, 2, 0xFFFF, 1, 0, 1},
        {"before the start instance", {21}, 3, 5, 5, 0xFFFF, 1, 0, 3},
        {"after the end section", {28}, 1, 0, 3, 4, 1, 0, 1},
    };
    for (const Case& c : cases) {
        RDReportDocument own;
        ScriptedSource pages;
        pages.passing = c.passing;
        pages.prompt = true;
        RFPageViewRouter router(&own, &pages, nullptr);
        uint32_t number = c.startPage;
        uint16_t found = 9;
        ASSERT_EQ(router.searchRecords(&number, nullptr, c.sectionInstance, c.endPage, c.endSection, c.forward,
                      &found),
            0u)
            << c.name;
        EXPECT_EQ(found, c.found) << c.name;
        // Without a match the number still holds the start page, which is why the row starting on
        // page 3 answers 3.
        EXPECT_EQ(number, c.page) << c.name;
        EXPECT_TRUE(pages.prompt) << c.name;
        ASSERT_FALSE(pages.tested.empty()) << c.name;
        // Records are read in the direction of the search.
        EXPECT_EQ(pages.tested.front(), c.forward ? (c.startPage - 1) * 10 : c.startPage * 10 - 1) << c.name;
    }
}

TEST_F(RouterTest, DrillingNeedsAPointOnADrillableObject)
{
    source.loop.drillable = {2};
    // An empty chain stands for success. The failing rows each change one thing from the first: a
    // negative coordinate, a point too far right, or a page without a drillable object.
    struct Case {
        uint32_t page;
        int32_t x;
        int32_t y;
        std::vector<uint32_t> chain;
    };
    const Case cases[] = {
        {2, 500, 200, {}},
        {2, -1, 200, {31559, 31561}},
        {2, 500, -1, {31559, 31561}},
        {2, 9000, 200, {31559, 31561}},
        {3, 500, 200, {31559, 31561}},
    };
    for (const Case& c : cases) {
        RFPageViewRouter router(&document, &source, nullptr);
        RFDrillResult result;
        (void)ClearCurrentError();
        const uint32_t status = router.drillAt(c.page, nullptr, c.x, c.y, &result);
        if (c.chain.empty()) {
            EXPECT_EQ(status, 0u);
            EXPECT_EQ(result.pageNumber, c.page);
            EXPECT_EQ(result.x, c.x);
            EXPECT_EQ(result.y, c.y);
            EXPECT_NE(result.object, nullptr);
        } else {
            // The returned status is the outermost code, the first in the chain.
            EXPECT_EQ(status, c.chain.front()) << c.x << "," << c.y;
            EXPECT_EQ(codesOf(GetCurrentError()), c.chain) << c.x << "," << c.y;
            EXPECT_EQ(result.object, nullptr);
        }
        EXPECT_TRUE(router.getAcceptProvisionalTotals());
    }
    // No probe is a subreport.
    RFPageViewRouter router(&document, &source, nullptr);
    RFDrillResult result;
    // The same page and point succeeded with drillAt, so the refusal comes from the kind of object
    // and not from the position.
    EXPECT_EQ(router.drillSubreportAt(2, nullptr, 500, 200, &result), 31559u);
    EXPECT_EQ(codesOf(GetCurrentError()), (std::vector<uint32_t>{31559, 31561}));
}

TEST_F(RouterTest, TheDataContextComesFromTheSubContextUnlessOwnIsAsked)
{
    RFPageViewRouter router(&document, &source, nullptr);
    // A sub context without a formatter has no data context to give, so the router answers null
    // just as it does with no sub context.
    CMSubPageProcessingContext none(nullptr);
    router.setSubContext(&none);
    EXPECT_EQ(router.getDataContext(0), nullptr);

    // A subreport's formatter answers its document context.
    RDReportDocument subDocument;
    ScriptedSource subSource;
    RFPageViewRouter subRouter(&subDocument, &subSource, nullptr);
    uint32_t number = 1;
    PFFormattedPage* page = nullptr;
    // The page itself is not used. The request makes the document hold a format info for the
    // instance, which the lookup below needs.
    ASSERT_EQ(subRouter.getPage(&number, nullptr, &page), 0u);
    PFReportInstanceFormatInfo* info
        = dynamic_cast<PFReportInstanceFormatInfo*>(subDocument.findFormatInfo(1, nullptr));
    ASSERT_NE(info, nullptr);
    PFPageFormatter* formatter = nullptr;
    ASSERT_EQ(PFPageFormatter::createForRouter(&subSource.instance, nullptr, &subSource.documentContext, info,
                  PFPageMargins{}, nullptr, &subSource.loop, formatter),
        0u);
    // The context borrows the formatter; the test still owns it and deletes it at the end.
    CMSubPageProcessingContext context(formatter);
    router.setSubContext(&context);
    EXPECT_EQ(router.getDataContext(0), &subSource.documentContext);
    EXPECT_EQ(router.getDataContext(1), nullptr) << "no formatter of its own between requests";
    // Taken off before the formatter is deleted, and because the router was declared before the
    // context and so outlives it.
    router.setSubContext(nullptr);
    EXPECT_EQ(router.getDataContext(0), nullptr);
    delete formatter;

    uint32_t read = 0;
    uint32_t selected = 0;
    uint32_t printed = 9;
    // The read and selected counts come from the source; printed is overwritten with 0 because
    // this router has not served a page.
    router.getRecordCounts(read, selected, printed);
    EXPECT_EQ(read, 40u);
    EXPECT_EQ(selected, 30u);
    EXPECT_EQ(printed, 0u);
}

} // namespace
