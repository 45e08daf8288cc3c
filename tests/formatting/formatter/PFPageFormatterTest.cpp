// Page requests over a scripted page loop: pages before the one asked for
// are only counted, a request past the end answers the last page, the
// total page count is counted first unless provisional totals are
// accepted, a cancel during the count still yields the page, and a page on
// which nothing fits fails with its cause kept in the chain.
#include "formatting/formatter/PFPageFormatter.h"

#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFInstanceDataSource.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "report/statistics/RDPerformanceCollector.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Plays the report instance for the formatter. Its public fields are both the script, such as
// cancelAtCheck, and the record of what the formatter did, such as passes and finished.
class ScriptedSource : public PFInstanceDataSource {
public:
    int32_t getDrillDownLevel() const override { return 0; }
    // Cancels at exactly one numbered check. With cancelAtCheck at 4, checks 1 to 3 return false,
    // the fourth returns true and later ones return false again, while isCancelled stays true from
    // then on. A reset call is not counted, and 0 means no check cancels.
    bool checkCancel(bool reset) override
    {
        if (reset)
            return false;
        ++cancelChecks;
        if (cancelAtCheck != 0 && cancelChecks == cancelAtCheck) {
            cancelled = true;
            return true;
        }
        return false;
    }
    bool isCancelled() const override { return cancelled; }
    bool isHalted() const override { return halted; }
    void setHalted(bool value) override { halted = value; }
    uint16_t getPassNumber() const override { return passes; }
    void startNewPass() override { ++passes; }
    void onReportFinished(int32_t) override { ++finished; }
    bool areAllStagesDone() const override { return true; }
    bool skipsPageCount() const override { return false; }
    bool isFormatting() const override { return formatting; }
    void setFormatting(bool value) override { formatting = value; }
    bool hasParameters() const override { return false; }

    int32_t cancelAtCheck = 0;
    int32_t cancelChecks = 0;
    bool cancelled = false;
    bool halted = false;
    bool formatting = true;
    uint16_t passes = 0;
    int32_t finished = 0;
};

// One call of the page loop: which page, and whether it was only counted or really formatted. The
// comparison lets a whole sequence of calls be checked at once.
struct LoopCall {
    uint32_t page;
    bool countMode;
    bool operator==(const LoopCall& other) const { return page == other.page && countMode == other.countMode; }
};

// A section that counts how often it is deleted.
class CountedSection : public PFFormattedSection {
public:
    // The counter is held by reference and written in the destructor, so it has to outlive the
    // page that owns the section.
    CountedSection(RDSection* section, int32_t& deletions) : PFFormattedSection(section, 0), m_deletions(deletions)
    {
        height = 240;
        width = 9000;
    }
    ~CountedSection() override { ++m_deletions; }

private:
    int32_t& m_deletions;
};

// A report of `pageCount` pages, each holding one section, except the page
// on which nothing fits.
class ScriptedPageLoop : public PFPageLoop {
public:
    // Formats one page in the order the formatter relies on: number values, page, section, start
    // of the next page, finish. The status of each step guards the next, and the page is released
    // on every path. Each call is recorded first, so a page that fails appears in the list as
    // well.
    uint32_t formatPage(PFPageFormatter& formatter, PFPageStartInfo& state, bool countMode) override
    {
        calls.push_back(LoopCall{state.pageNumber, countMode});
        // Number values are set only for a page that is really formatted. totalSeen therefore
        // keeps the total the formatter knew at that moment, not one from the counting.
        if (!countMode) {
            formatter.setPageNumberValues(state.displayedPageNumber, state);
            totalSeen = formatter.getTotalPageCountValue();
        }
        auto* page = new PFFormattedPage(state.pageNumber, 12240, 15840, 0, 12240);
        // This function's own reference; the release at the end drops it. A cached page lives on
        // through the reference of the cache, a counted one is deleted.
        page->addRef();
        uint32_t status = 0;
        if (state.pageNumber == nothingFitsOn) {
            // The page is marked full while holding no section and the status stays 0, so this
            // loop reports no error itself.
            page->isFull = 1;
        } else {
            uint16_t discard = 0;
            // The page takes the section over and deletes it with itself.
            status = formatter.placeSection(*page, new CountedSection(&section, sectionDeletions), discard);
        }
        if (status == 0 && state.pageNumber < pageCount && state.pageNumber != nothingFitsOn) {
            // The new record is held across the registration and released after it, which leaves
            // it to the formatter's bookkeeping.
            PFPageStartInfo* next = PFPageStartInfo::createNext(state, nullptr, 0, nullptr, nullptr, 0);
            next->addRef();
            status = formatter.registerNextPageStart(next, &state, page, false);
            next->release();
        } else if (status == 0 && state.pageNumber >= pageCount) {
            // Both the start record and the page learn that the report ends here. With pageCount 5
            // this happens on page 5, which registers no following start.
            state.lastPageKnown = 1;
            page->isLastPage = 1;
        }
        if (status == 0)
            status = formatter.finishPage(page, countMode);
        page->release();
        return status;
    }

    uint32_t pageCount = 5;
    uint32_t nothingFitsOn = 0;
    std::vector<LoopCall> calls;
    uint32_t totalSeen = 0;
    RDSection section;
    int32_t sectionDeletions = 0;
};

// Lists the error codes from the outermost wrapper down to the first cause. The reference taken
// here keeps the chain alive during the walk.
std::vector<uint32_t> errorChain()
{
    std::vector<uint32_t> codes;
    const CSErrorInfoRef chain = GetCurrentError();
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        codes.push_back(record->getCode());
    return codes;
}

// Builds a formatter over the scripted source and loop. Some tests call SetUp and TearDown for
// each case to get a new format info, without start records or cached pages from the case before.
class PageFormatterTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousMaker = InstallReportInstanceFormatInfos();
        PFFormatInfo* made = nullptr;
        // The source travels as an integer holding its address, so it has to outlive the format
        // info made from it.
        ASSERT_EQ(document.createFormatInfo(1, nullptr, reinterpret_cast<uintptr_t>(&source), made), 0u);
        info = dynamic_cast<PFReportInstanceFormatInfo*>(made);
        ASSERT_NE(info, nullptr);
        // The margins are 360 on each side and 720 above and below, which gives the printable size
        // tested later: 12240 - 720 wide and 15840 - 1440 high.
        ASSERT_EQ(PFPageFormatter::createForRouter(&source, nullptr, nullptr, info, PFPageMargins{360, 360, 720, 720},
                      nullptr, &loop, raw),
            0u);
        formatter.reset(raw);
    }
    void TearDown() override
    {
        // The formatter goes before the maker is put back, as it works on the format info set up
        // with it.
        formatter.reset();
        PFFormatInfo::setMaker(m_previousMaker);
    }

    // Looking up a page that is not cached succeeds too and leaves the pointer null, so the status
    // alone does not tell whether the page is there.
    bool isCached(uint32_t number)
    {
        PFFormattedPage* page = nullptr;
        EXPECT_EQ(info->lookupPage(number, page), 0u);
        return page != nullptr;
    }
    PFFormattedPage* cached(uint32_t number)
    {
        PFFormattedPage* page = nullptr;
        EXPECT_EQ(info->lookupPage(number, page), 0u);
        return page;
    }
    // Gives the expected calls for pages 1 to countedThrough in count mode, then one formatted
    // page. The arguments 5 and 3 give counts of 1, 2, 3, 4, 5 and then page 3 formatted; 0 and 1
    // give page 1 formatted alone.
    static std::vector<LoopCall> countedThenFormatted(uint32_t countedThrough, uint32_t formatted)
    {
        std::vector<LoopCall> calls;
        for (uint32_t page = 1; page <= countedThrough; ++page)
            calls.push_back(LoopCall{page, true});
        calls.push_back(LoopCall{formatted, false});
        return calls;
    }

    // US Letter in twips, 1440 to the inch: 8.5 by 11 inches. The scripted loop makes its pages in
    // the same size.
    static constexpr SIZE Letter{12240, 15840};
    // Failures keep their chains only on a thread attached to a module.
    TestModule module;
    RDReportDocument document;
    ScriptedSource source;
    ScriptedPageLoop loop;
    PFReportInstanceFormatInfo* info = nullptr;
    // Receives the new formatter from createForRouter; the unique_ptr below takes over its
    // ownership.
    PFPageFormatter* raw = nullptr;
    std::unique_ptr<PFPageFormatter> formatter;
    PFFormatInfo::Maker m_previousMaker = nullptr;
};

TEST_F(PageFormatterTest, ARequestPastTheEndAnswersTheLastPage)
{
    struct Case {
        uint32_t request;
        uint32_t answered;
    };
    for (const Case c : {Case{9, 5}, Case{3, 3}, Case{1, 1}}) {
        // The source is shared by all cases, so its pass count has to start again for the check at
        // the end.
        source.passes = 0;
        SetUp();
        // Goes in as the page asked for and comes back as the page answered, 9 becoming 5.
        uint32_t number = c.request;
        ASSERT_EQ(formatter->formatToPage(number, Letter), 0u) << c.request;
        EXPECT_EQ(number, c.answered);
        // Past the end the last page is counted before it is known to be
        // the last.
        const uint32_t counted = c.request > c.answered ? c.answered : c.answered - 1;
        // Request 9 counts pages 1 to 5 and formats 5, request 3 counts 1 and 2 and formats 3,
        // request 1 counts nothing.
        EXPECT_EQ(loop.calls, countedThenFormatted(counted, c.answered)) << c.request;
        EXPECT_TRUE(isCached(c.answered));
        EXPECT_EQ(cached(c.answered)->provisionalTotals, 0);
        EXPECT_EQ(formatter->getPrintableWidth(), 12240 - 720);
        EXPECT_EQ(formatter->getPrintableHeight(), 15840 - 1440);
        EXPECT_EQ(source.passes, 1) << "page 1 starts a new formatting pass";
        loop.calls.clear();
        TearDown();
    }
}

TEST_F(PageFormatterTest, ASecondRequestForACachedPageFormatsNothing)
{
    uint32_t number = 4;
    ASSERT_EQ(formatter->formatToPage(number, Letter), 0u);
    loop.calls.clear();
    // Set again because the first request may write to it.
    number = 4;
    ASSERT_EQ(formatter->formatToPage(number, Letter), 0u);
    EXPECT_TRUE(loop.calls.empty());
}

TEST_F(PageFormatterTest, TheTotalPageCountIsCountedFirst)
{
    formatter->setUsesTotalPageCount(true);
    formatter->setUsesPageNOfM(true);
    uint32_t number = 3;
    ASSERT_EQ(formatter->formatToPage(number, Letter), 0u);
    EXPECT_EQ(number, 3u);
    // All five pages are counted before page 3 is formatted, although two would do to reach it;
    // only then can its text say 5.
    EXPECT_EQ(loop.calls, countedThenFormatted(5, 3));
    EXPECT_EQ(loop.totalSeen, 5u);
    EXPECT_TRUE(formatter->getPageNOfMText() == u"Page 3 of 5");
    ASSERT_TRUE(isCached(3));
    EXPECT_EQ(cached(3)->provisionalTotals, 0);
    // The end of the report is announced once, by the count; formatting page 3 afterwards does not
    // announce it again.
    EXPECT_EQ(source.finished, 1);
}

TEST_F(PageFormatterTest, AcceptingProvisionalTotalsCountsNothingAndMarksThePage)
{
    formatter->setUsesTotalPageCount(true);
    formatter->setUsesPageNOfM(true);
    formatter->setAcceptProvisionalTotals(true);
    uint32_t number = 3;
    ASSERT_EQ(formatter->formatToPage(number, Letter), 0u);
    // Pages 1 and 2 are still counted, as page 3 cannot start without the record page 2 leaves.
    // What is saved is the count beyond page 3.
    EXPECT_EQ(loop.calls, countedThenFormatted(2, 3));
    // The value the formatter gives for a total it does not know.
    EXPECT_EQ(loop.totalSeen, 0xFFFFFFFFu);
    EXPECT_TRUE(formatter->getPageNOfMText() == u"Page 3");
    ASSERT_TRUE(isCached(3));
    EXPECT_EQ(cached(3)->provisionalTotals, 1);
    // A later request that needs the final count formats it again.
    auto second = std::unique_ptr<PFPageFormatter>();
    PFPageFormatter* made = nullptr;
    // Shares the format info, and with it the cached page 3 and the start records, but does not
    // accept provisional totals.
    ASSERT_EQ(PFPageFormatter::createForRouter(&source, nullptr, nullptr, info, PFPageMargins{}, nullptr, &loop, made),
        0u);
    second.reset(made);
    second->setUsesTotalPageCount(true);
    loop.calls.clear();
    number = 3;
    ASSERT_EQ(second->formatToPage(number, Letter), 0u);
    // The count goes on from the last record, page 4's.
    EXPECT_EQ(loop.calls, (std::vector<LoopCall>{{4, true}, {5, true}, {3, false}}));
    EXPECT_EQ(cached(3)->provisionalTotals, 0);
}

TEST_F(PageFormatterTest, ACancelDuringTheCountStillYieldsThePage)
{
    formatter->setUsesTotalPageCount(true);
    // The check after the second counted page cancels.
    source.cancelAtCheck = 4;
    uint32_t number = 3;
    ASSERT_EQ(formatter->formatToPage(number, Letter), 0u);
    EXPECT_EQ(number, 3u);
    EXPECT_TRUE(isCached(3));
    // The count was broken off after page 2, so the end of the report was not reached. Page 3 is
    // formatted from the record page 2 left.
    EXPECT_FALSE(info->isLastPageKnown());
    EXPECT_EQ(cached(3)->provisionalTotals, 1) << "the total is still unknown";
    EXPECT_EQ(loop.calls, countedThenFormatted(2, 3));
}

// The innermost code is the same in both cases. When the total is needed, page 2 already fails
// while being counted, and that stage adds a code of its own between the cause and the outer
// wrapper.
TEST_F(PageFormatterTest, APageWhereNothingFitsFailsWithItsCauseKept)
{
    struct Case {
        const char* name;
        bool usesTotal;
        std::vector<uint32_t> chain;
    };
    const Case cases[] = {
        {"formatted", false, {29763, 29762}},
        {"counted", true, {29763, 29776, 29762}},
    };
    for (const Case& c : cases) {
        SetUp();
        loop.nothingFitsOn = 2;
        formatter->setUsesTotalPageCount(c.usesTotal);
        uint32_t number = 2;
        // Drops errors left from the case before, so that the chain holds only this request's.
        ClearCurrentError();
        EXPECT_EQ(formatter->formatToPage(number, Letter), 29763u) << c.name;
        EXPECT_EQ(errorChain(), c.chain) << c.name;
        EXPECT_FALSE(isCached(2)) << c.name;
        TearDown();
    }
}

// The same empty, full page that fails otherwise is accepted with status 0 once the source is
// cancelled, since a cancel can leave a page without content.
TEST_F(PageFormatterTest, NothingFittingOnACancelledPageIsNoFailure)
{
    loop.nothingFitsOn = 1;
    source.cancelled = true;
    uint32_t number = 1;
    EXPECT_EQ(formatter->formatToPage(number, Letter), 0u);
}

TEST_F(PageFormatterTest, FormatNextPageWalksThePrintLoopAndWrapsItsFailure)
{
    PFPageStartInfo* state = nullptr;
    // The start record of page 1 exists before anything has been formatted.
    ASSERT_EQ(info->findPageStartInfo(1, state), 0u);
    // Set beforehand to show that formatNextPage takes the halt back.
    source.halted = true;
    std::vector<uint32_t> walked;
    while (state) {
        walked.push_back(state->pageNumber);
        // Stays null after the last page, which ends the walk. Each call hands over the record the
        // next call starts from.
        PFPageStartInfo* next = nullptr;
        ASSERT_EQ(formatter->formatNextPage(*state, Letter, next), 0u);
        state = next;
    }
    EXPECT_FALSE(source.halted);
    EXPECT_EQ(walked, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(info->isLastPageKnown());
    EXPECT_FALSE(isCached(3)) << "print-loop pages are only counted";

    // The record of page 1 stays available, so the walk can begin again there, this time on a page
    // where nothing fits.
    info->restartPageStartsFrom(2);
    loop.nothingFitsOn = 1;
    ASSERT_EQ(info->findPageStartInfo(1, state), 0u);
    PFPageStartInfo* next = nullptr;
    ClearCurrentError();
    // The print loop wraps the cause in a code of its own, different from the one formatToPage
    // uses.
    EXPECT_EQ(formatter->formatNextPage(*state, Letter, next), 29775u);
    EXPECT_EQ(errorChain(), (std::vector<uint32_t>{29775, 29762}));
}

TEST_F(PageFormatterTest, CountingToAPageStopsThere)
{
    // Starts out true so that the false expected after the first call must have been written by
    // it.
    bool totalsKnown = true;
    ASSERT_EQ(formatter->formatPageRange(Letter, totalsKnown, 3, 0, nullptr), 0u);
    EXPECT_FALSE(totalsKnown);
    EXPECT_EQ(info->getLastStartedPageNumber(), 3u);
    // With 0 as the page to stop at, the count goes on to the end of the report. Only then are the
    // totals known and the run totals fixed up.
    ASSERT_EQ(formatter->formatPageRange(Letter, totalsKnown, 0, 0, nullptr), 0u);
    EXPECT_TRUE(totalsKnown);
    EXPECT_TRUE(info->isRunTotalFixUpDone());
    EXPECT_EQ(info->getFormattedPageCount(), 5u);
}

TEST_F(PageFormatterTest, APlacedSectionIsFreedOnceWithItsPage)
{
    uint32_t number = 2;
    ASSERT_EQ(formatter->formatToPage(number, Letter), 0u);
    // Page 1 was only counted: its page and section went at once. Page 2
    // is cached and still holds its section.
    EXPECT_EQ(loop.sectionDeletions, 1);
    // Dropping the cached page 2 deletes its section. A count above 2 would mean that a section
    // was deleted twice.
    info->dropPagesFrom(1);
    EXPECT_EQ(loop.sectionDeletions, 2);
}

// With the total unknown, the number passed for it must not appear: 12, 0 and false give "Page
// 12".
TEST(PageNOfMTextTest, TheTextFollowsWhetherTheTotalIsKnown)
{
    struct Case {
        int32_t displayed;
        int32_t total;
        bool known;
        const char16_t* text;
    };
    for (const Case c : {Case{3, 5, true, u"Page 3 of 5"}, Case{12, 0, false, u"Page 12"},
             Case{1, 1, true, u"Page 1 of 1"}})
        EXPECT_TRUE(PFPageFormatter::pageNOfMText(c.displayed, c.total, c.known) == c.text);
}

} // namespace

namespace {

TEST_F(PageFormatterTest, RequestsAndCountedPagesAreTimed)
{
    // Checked before the pointer is dereferenced below.
    ASSERT_NE(document.getPerformanceCollector(), nullptr);
    RDPerformanceCollector& collector = *document.getPerformanceCollector();
    formatter->setPerformanceCollector(&collector);
    struct Case {
        uint32_t request;
        uint32_t firstPages;
        uint32_t laterPages;
        uint32_t pageStarts;
    };
    // Counts after each request, in order: page 1 is formatted (leaving
    // page 2's record), then page 3 after counting page 2, then page 5
    // after counting page 4 (formatting page 3 left its record).
    for (const Case c : {Case{1, 1, 0, 0}, Case{3, 1, 1, 1}, Case{5, 1, 2, 2}}) {
        uint32_t number = c.request;
        ASSERT_EQ(formatter->formatToPage(number, Letter), 0u);
        EXPECT_EQ(collector.getCount(RDPerformanceCollector::FormatFirstPage), c.firstPages) << c.request;
        EXPECT_EQ(collector.getCount(RDPerformanceCollector::FormatLaterPage), c.laterPages) << c.request;
        EXPECT_EQ(collector.getCount(RDPerformanceCollector::FormatPageStart), c.pageStarts) << c.request;
    }
}

} // namespace

namespace {

// The rule depends on the column kind. Without columns (0) only an empty page counts as the top.
// In fixed cells (1) details stand at the top of their own cell whatever the page holds, while a
// header does not. In flowing columns (2) details are at the top when the position equals the
// column's top.
TEST_F(PageFormatterTest, TheTopOfAPageOrColumnIsWhereNothingStandsAbove)
{
    struct Case {
        const char* name;
        uint16_t columnKind;
        bool details;
        bool pageHasContent;
        bool atColumnTop;
        bool expected;
    };
    const Case cases[] = {
        {"emptyPage", 0, false, false, false, true},
        {"belowContent", 0, true, true, true, false},
        {"fixedCellDetails", 1, true, true, false, true},
        {"fixedCellHeader", 1, false, true, false, false},
        {"columnTop", 2, true, true, true, true},
        {"inColumn", 2, true, true, false, false},
        // A section outside the columns stands in none of them.
        {"outsideTheColumns", 2, false, true, true, false},
    };
    for (const Case& c : cases) {
        RDSection reportSection;
        // Only the section asked about takes its kind from the case; the one placed for content is
        // the loop's ordinary section.
        reportSection.setSectionCode(RDSectionCode(RDAreaCode(c.details ? RDAreaPairCode::DetailKind : 2, 0, 1), 0));
        PFFormattedSection section(&reportSection, 0);
        // Outlives the page, which deletes the section counting into it.
        int32_t deletions = 0;
        PFFormattedPage page(1, 12240, 15840, 0, 12240);
        PFColumnLayout layout;
        layout.kind = c.columnKind;
        page.setColumnLayout(layout);
        if (c.pageHasContent) {
            uint16_t discard = 0;
            ASSERT_EQ(formatter->placeSection(page, new CountedSection(&loop.section, deletions), discard), 0u);
        }
        // Set after the placement, so the position tested does not depend on where the placed
        // section ended. 400 is the top of the column and 900 lies below it.
        page.columnTop = 400;
        page.currentY = c.atColumnTop ? 400 : 900;
        EXPECT_EQ(formatter->isAtTopOfPage(page, section), c.expected) << c.name;
    }
}

} // namespace
