// The subreport page formatter over a scripted page loop and data source:
// the space is the page, the page formatted is kept (not cached) with the
// state the subreport continues from, a continued subreport shows its
// continued page number, complete data is required when asked, failures
// of the change check and of the reading are wrapped, and the subreport's
// time is counted.
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFInstanceDataSource.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "formatting/subreport/PFSubRptPageFormatter.h"
#include "formatting/subreport/PFSubreportDataSource.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "report/statistics/RDPerformanceCollector.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/errors/ErrorChainHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives fixed answers throughout: first pass, every stage done, never cancelled or halted. A
// cancellation seen in these tests therefore comes from SubreportData, not from here.
class SubreportInstance : public PFInstanceDataSource {
public:
    int32_t getDrillDownLevel() const override { return 0; }
    bool checkCancel(bool) override { return false; }
    bool isCancelled() const override { return false; }
    bool isHalted() const override { return false; }
    void setHalted(bool) override {}
    uint16_t getPassNumber() const override { return 0; }
    void startNewPass() override {}
    void onReportFinished(int32_t) override {}
    bool areAllStagesDone() const override { return true; }
    bool skipsPageCount() const override { return false; }
    bool isFormatting() const override { return true; }
    void setFormatting(bool) override {}
    bool hasParameters() const override { return false; }
};

// Writes what the formatter does to it as words.
class SubreportData : public PFSubreportDataSource {
public:
    // The word is logged before the outcome is decided, so a failing check still leaves "check "
    // in the log and the test can see that nothing followed it.
    uint32_t checkForDataSourceChanges() override
    {
        log += "check ";
        return checkFails ? ReportError(14596) : 0;
    }
    bool areReadStagesDone() const override { return complete; }
    void setPromptOnCancel(bool prompt) override { log += prompt ? "prompt " : "noprompt "; }
    // The flag is kept as well as logged: readAllRecords uses it to tell whether the mark was set
    // first, and the tests check that it is down again afterwards.
    void setReadingForSubreport(bool value) override
    {
        reading = value;
        log += value ? "mark " : "unmark ";
    }
    uint32_t readAllRecords(PFFormatterProgressSink*) override
    {
        // If the formatter read before marking the data source, the log would hold "read-unmarked
        // " and the comparison with the expected string would fail.
        log += reading ? "read " : "read-unmarked ";
        // The cancellation arises during the read while the read itself still returns 0. The
        // formatter can learn of it only by asking isCancelled afterwards, not from the status.
        if (cancelWhileReading)
            cancelled = true;
        return readFails ? ReportError(14594) : 0;
    }
    bool isCancelled() const override { return cancelled; }
    void finishSubreportData() override { log += "finish "; }
    void invalidate(bool deleteSaved) override { log += deleteSaved ? "invalidate(1) " : "invalidate(0) "; }

    bool complete = true;
    bool checkFails = false;
    bool readFails = false;
    bool cancelWhileReading = false;
    bool cancelled = false;
    bool reading = false;
    // Every word ends in a space, so each expected string in the tests ends in one too. The order
    // of the words is the order of the calls.
    std::string log;
};

// A subreport of `pages` pages of one section each; the loop writes each
// page's state as "page/displayed" and the printable size it saw.
class SubreportLoop : public PFPageLoop {
public:
    // Plays the part of the real loop for one page: records the state, builds a page with one
    // section, then either registers where the next page starts or marks this one as the last, and
    // hands the page to the formatter. Each step runs only while the status is still 0.
    uint32_t formatPage(PFPageFormatter& formatter, PFPageStartInfo& state, bool countMode) override
    {
        seen.push_back(std::to_string(state.pageNumber) + "/" + std::to_string(state.displayedPageNumber));
        printable = SIZE{formatter.getPrintableWidth(), formatter.getPrintableHeight()};
        // The total is read back after the values have been set from this page's state. The run
        // total test relies on that order, as it compares the total with the state's
        // runTotalPages.
        formatter.setPageNumberValues(state.displayedPageNumber, state);
        total = formatter.getTotalPageCountValue();
        auto* page = new PFFormattedPage(state.pageNumber, printable.cx, printable.cy, 0, printable.cx);
        // The loop holds its own reference while it works and drops it at the end on success and
        // failure alike. The tests read the finished page after that, so the formatter has to hold
        // a reference of its own.
        page->addRef();
        auto* placed = new PFFormattedSection(&section, 0);
        placed->width = printable.cx;
        placed->height = 240;
        uint16_t discard = 0;
        uint32_t status = formatter.placeSection(*page, placed, discard);
        // With pages = 3, pages 1 and 2 register a start for their successor and page 3 takes the
        // other branch. The successor resumes the same section at offset 120, halfway down its
        // height of 240.
        if (status == 0 && state.pageNumber < pages) {
            PFPageStartInfo* next = PFPageStartInfo::createNext(state, &section, 120, nullptr, nullptr, 0);
            // Same pattern as for the page: the reference covers only the registration. The break
            // state that the tests read later lives on the reference taken by the formatter.
            next->addRef();
            status = formatter.registerNextPageStart(next, &state, page, false);
            next->release();
        } else if (status == 0) {
            // Both the state and the page are told that this is the end. In the tests "finish "
            // appears in the data log only for a subreport that got here.
            state.lastPageKnown = 1;
            page->isLastPage = 1;
        }
        // A page whose section or next start was refused is not finished; the first failing status
        // is what the caller gets.
        if (status == 0)
            status = formatter.finishPage(page, countMode);
        page->release();
        return status;
    }

    uint32_t pages = 1;
    std::vector<std::string> seen;
    SIZE printable{0, 0};
    uint32_t total = 0;
    RDSection section;
};

// The formatters receive plain pointers to the members below, so these have to outlive every
// formatter. The tests keep their formatters in local variables, which are gone before the fixture
// is.
class SubreportFormatterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The maker has to be in place before createFormatInfo runs, since the cast below needs a
        // PFReportInstanceFormatInfo. The maker is shared by the whole process, so the former one
        // is kept and put back in TearDown; otherwise later tests would inherit this one.
        m_previousMaker = InstallReportInstanceFormatInfos();
        PFFormatInfo* made = nullptr;
        ASSERT_EQ(document.createFormatInfo(2, nullptr, reinterpret_cast<uintptr_t>(&instance), made), 0u);
        info = dynamic_cast<PFReportInstanceFormatInfo*>(made);
        ASSERT_NE(info, nullptr);
    }
    void TearDown() override { PFFormatInfo::setMaker(m_previousMaker); }

    // Each call gives a fresh formatter over the same data, loop and format info. Anything that a
    // second formatter knows about the first one's page has to come through the start state passed
    // to it or through those shared objects.
    std::unique_ptr<PFSubRptPageFormatter> make(bool canBreak = true)
    {
        return std::make_unique<PFSubRptPageFormatter>(&instance, &data, nullptr, nullptr, info, nullptr, &loop,
            canBreak);
    }

    TestModule module;
    RDReportDocument document;
    SubreportInstance instance;
    SubreportData data;
    SubreportLoop loop;
    PFReportInstanceFormatInfo* info = nullptr;
    PFFormatInfo::Maker m_previousMaker = nullptr;
};

// The plain case: one page, no state passed in. The loop sees page 1 displayed as 1, and the
// printable size is exactly the space given, with nothing taken off for margins.
TEST_F(SubreportFormatterTest, WithoutAStartStateTheSubreportStartsAtPageOneInItsSpace)
{
    const std::unique_ptr<PFSubRptPageFormatter> formatter = make();
    ASSERT_EQ(formatter->formatSubreportObject(nullptr, false, SIZE{5760, 2880}, false, false), 0u);
    EXPECT_EQ(loop.seen, (std::vector<std::string>{"1/1"}));
    EXPECT_EQ(loop.printable.cx, 5760);
    EXPECT_EQ(loop.printable.cy, 2880);
    ASSERT_NE(formatter->getFinishedPage(), nullptr);
    EXPECT_EQ(formatter->getFinishedPage()->isSubreportPage, 1);
    EXPECT_EQ(formatter->getBreakState(), nullptr) << "a subreport that ends leaves no state";
    // The order is the rule being tested: prompting is turned off and the source marked before the
    // read, the mark is removed straight after it, and the data is finished once the last page is
    // done.
    EXPECT_EQ(data.log, "check noprompt mark read unmark finish ");
    // The page stays the formatter's, not the format info's.
    PFFormattedPage* cached = nullptr;
    // The lookup succeeds with a null page: a page not in the cache is no error, so the status
    // alone would prove nothing.
    ASSERT_EQ(info->lookupPage(1, cached), 0u);
    EXPECT_EQ(cached, nullptr);
}

// Three pages over two formatters. The first formats page 1 and keeps a state for page 2; the
// second is given that state, formats page 2 and keeps one for page 3.
TEST_F(SubreportFormatterTest, ASubreportThatDoesNotFitContinuesFromItsBreakState)
{
    loop.pages = 3;
    const std::unique_ptr<PFSubRptPageFormatter> first = make();
    ASSERT_EQ(first->formatSubreportObject(nullptr, false, SIZE{5760, 2880}, false, false), 0u);
    PFPageStartInfo* next = first->getBreakState();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->pageNumber, 2u);
    EXPECT_EQ(next->resumeSection, &loop.section);
    EXPECT_EQ(next->resumeOffset, 120);
    // The format info already has a start for page 1. If the subreport registered its continuation
    // there, this would read 2.
    EXPECT_EQ(info->getLastPageStartInfo()->pageNumber, 1u) << "nothing is added to the format info";
    EXPECT_EQ(data.log, "check noprompt mark read unmark ") << "no end of data before the last page";

    // The next main page continues it: displayed as page 2.
    next->addRef();
    const std::unique_ptr<PFSubRptPageFormatter> second = make();
    ASSERT_EQ(second->formatSubreportObject(next, false, SIZE{5760, 2880}, false, false), 0u);
    EXPECT_EQ(loop.seen, (std::vector<std::string>{"1/1", "2/2"}));
    EXPECT_EQ(second->getFinishedPage()->pageNumber, 2u);
    ASSERT_NE(second->getBreakState(), nullptr);
    EXPECT_EQ(second->getBreakState()->pageNumber, 3u);
    next->release();

    PFPageStartInfo* found = nullptr;
    // 77 matches no page of this subreport. The formatter holds at most one continuation, so the
    // search gives that one back for any number.
    ASSERT_EQ(second->findPageStart(77, *info, found), 0u);
    EXPECT_EQ(found, second->getBreakState()) << "whatever the page number";
    // Removing the start that was found clears the single state, after which the subreport has
    // nothing to continue from.
    second->removePageStart(found, *info);
    EXPECT_EQ(second->getBreakState(), nullptr);
}

// Every row goes through the same call and differs in what the data source does. The log shows how
// far the formatter got, and the loop and the finished page show whether anything was formatted.
TEST_F(SubreportFormatterTest, CompleteDataIsRequiredWhenAskedAndFailuresAreWrapped)
{
    // The chain lists error codes from the outermost inwards: {29813, 14596} is the formatter's
    // own error around that of the check. An empty chain means that the errors are not looked at.
    struct Case {
        const char* name;
        bool require;
        bool complete;
        bool checkFails;
        bool readFails;
        bool cancel;
        uint32_t status;
        std::vector<uint32_t> chain;
        bool formatted;
        const char* log;
    };
    // Two rows return 0 without a page: required data that is not complete, which is invalidated
    // with its saved data, and a cancelled read. A caller therefore cannot take status 0 to mean
    // that a page exists. The third row has incomplete data as well, but as nobody requires it the
    // read simply goes ahead.
    const Case cases[] = {
        {"required and missing", true, false, false, false, false, 0, {}, false, "check invalidate(1) "},
        {"required and there", true, true, false, false, false, 0, {}, true,
            "check noprompt mark read unmark finish "},
        {"not required", false, false, false, false, false, 0, {}, true, "check noprompt mark read unmark finish "},
        {"the check fails", false, true, true, false, false, 29813, {29813, 14596}, false, "check "},
        {"the read fails", false, true, false, true, false, 29813, {29813, 14594}, false,
            "check noprompt mark read unmark "},
        {"cancelled while reading", false, true, false, false, true, 0, {}, false, "check noprompt mark read unmark "},
    };
    for (const Case& c : cases) {
        // The assignment resets the flags and the log in place, so the address that make() passes
        // on stays the same from row to row.
        data = SubreportData{};
        data.complete = c.complete;
        data.checkFails = c.checkFails;
        data.readFails = c.readFails;
        data.cancelWhileReading = c.cancel;
        loop.seen.clear();
        (void)ClearCurrentError();
        const std::unique_ptr<PFSubRptPageFormatter> formatter = make();
        EXPECT_EQ(formatter->formatSubreportObject(nullptr, c.require, SIZE{5760, 2880}, false, false), c.status)
            << c.name;
        // The chain is compared only for rows that expect a failure; the current error is cleared
        // before each row so that one left by an earlier row cannot match.
        if (!c.chain.empty()) {
            EXPECT_EQ(codesOf(GetCurrentError()), c.chain) << c.name;
        }
        EXPECT_EQ(!loop.seen.empty(), c.formatted) << c.name;
        EXPECT_EQ(formatter->getFinishedPage() != nullptr, c.formatted) << c.name;
        EXPECT_EQ(data.log, c.log) << c.name;
        // The mark has to be taken back on every path, a failed or cancelled read included, or the
        // source would go on believing that it is being read for a subreport.
        EXPECT_FALSE(data.reading) << c.name;
    }
}

// The state carries a total of 4 in both rounds and only the known flag changes. While it is off,
// the total comes back as 0xFFFFFFFF and the text is "Page 1"; with it on, they are 4 and "Page 1
// of 4".
TEST_F(SubreportFormatterTest, PageNumbersUseTheRunTotalOnlyOnceItIsKnown)
{
    loop.pages = 1;
    for (const bool known : {false, true}) {
        const std::unique_ptr<PFSubRptPageFormatter> formatter = make();
        formatter->setUsesPageNOfM(true);
        formatter->setRunTotalKnown(known);
        auto* start = new PFPageStartInfo(1, nullptr, 0, nullptr, nullptr, 1);
        // The test's own reference, kept over the formatting and released at the end of the round.
        start->addRef();
        start->runTotalPages = 4;
        ASSERT_EQ(formatter->formatSubreportObject(start, false, SIZE{5760, 2880}, false, false), 0u);
        EXPECT_EQ(loop.total, known ? 4u : 0xFFFFFFFFu);
        EXPECT_EQ(formatter->getPageNOfMText().ToUtf8(), known ? "Page 1 of 4" : "Page 1");
        start->release();
    }
}

// The first two checks use the same empty page and group header, so the canBreak argument of
// make() alone decides the answer.
TEST_F(SubreportFormatterTest, OnlyABreakableSubreportHasATopOfPage)
{
    PFFormattedPage page(1, 5760, 2880, 0, 5760);
    RDSection header(RDSectionCode(RDAreaCode(RDAreaPairCode::GroupKind, 0, 1), 0), nullptr);
    PFFormattedSection section(&header, 0);
    EXPECT_TRUE(make(true)->isAtTopOfPage(page, section));
    EXPECT_FALSE(make(false)->isAtTopOfPage(page, section));
    // Details in cells of a fixed height are always at the top.
    PFColumnLayout cells;
    cells.kind = 1;
    // From here on the page has a cell layout, and a detail section counts as at the top even for
    // the formatter that cannot break.
    page.setColumnLayout(cells);
    RDSection details(RDSectionCode(RDAreaCode(RDAreaPairCode::DetailKind, 0, 1), 0), nullptr);
    PFFormattedSection detail(&details, 0);
    EXPECT_TRUE(make(false)->isAtTopOfPage(page, detail));
}

TEST_F(SubreportFormatterTest, EachSubreportFormattedIsTimedAsASubreportInstance)
{
    // The collector lives outside the loop while each round has a new formatter, so the count has
    // to add up across formatters: 1 after the first round, 2 after the second.
    RDPerformanceCollector collector(&document);
    for (uint32_t count = 1; count <= 2; ++count) {
        const std::unique_ptr<PFSubRptPageFormatter> formatter = make();
        formatter->setPerformanceCollector(&collector);
        ASSERT_EQ(formatter->formatSubreportObject(nullptr, false, SIZE{5760, 2880}, false, false), 0u);
        EXPECT_EQ(collector.getCount(RDPerformanceCollector::FormatSubreportInstance), count);
    }
    // Each round formats a page 1, yet that time must not be booked as the first page of the main
    // report.
    EXPECT_EQ(collector.getCount(RDPerformanceCollector::FormatFirstPage), 0u);
}

} // namespace
