// A report instance's lasting formatting state: the page cache and when a
// cached page is dropped, restarts from a page (print date stamp, new
// formatting pass), the drill-down override and the encapsulation blocks.
#include "formatting/state/PFReportInstanceFormatInfo.h"

#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFInstanceDataSource.h"
#include "platform/kernel/GlobalMemory.h"
#include "foundation/printers/UnPrinter.h"
#include "platform/gdi/GdiObjects.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A data source in which only the drill-down level and the pass number vary. The other answers are
// fixed: not cancelled, not halted, all stages done. A test can therefore read `passes` to learn
// how often a new pass was really started.
class DrillDownSource : public PFInstanceDataSource {
public:
    int32_t getDrillDownLevel() const override { return drillDownLevel; }
    bool checkCancel(bool) override { return false; }
    bool isCancelled() const override { return false; }
    bool isHalted() const override { return false; }
    void setHalted(bool) override {}
    uint16_t getPassNumber() const override { return passes; }
    void startNewPass() override { ++passes; }
    void onReportFinished(int32_t) override {}
    bool areAllStagesDone() const override { return true; }
    bool skipsPageCount() const override { return false; }
    bool isFormatting() const override { return true; }
    void setFormatting(bool) override {}
    bool hasParameters() const override { return false; }

    int32_t drillDownLevel = 0;
    uint16_t passes = 0;
};

class ReportInstanceFormatInfoTest : public testing::Test {
protected:
    // Installing the maker lets a document create this kind of format info, and the call returns
    // the maker that was set before. TearDown() puts that one back, so the change does not leak
    // into other tests.
    void SetUp() override { m_previous = InstallReportInstanceFormatInfos(); }
    void TearDown() override { PFFormatInfo::setMaker(m_previous); }

    // The data source travels through createFormatInfo() as an integer, which is zero when a test
    // gives none. The result is null if the info is of another type, so the tests assert it before
    // use.
    PFReportInstanceFormatInfo* make(RDReportDocument& document, DrillDownSource* source = nullptr)
    {
        PFFormatInfo* info = nullptr;
        EXPECT_EQ(document.createFormatInfo(1, nullptr, reinterpret_cast<uintptr_t>(source), info), 0u);
        return dynamic_cast<PFReportInstanceFormatInfo*>(info);
    }

    // Pages 1..3 cached, the second with the given flags.
    static void cachePages(PFReportInstanceFormatInfo& info, uint16_t provisional, uint16_t refresh,
        uint16_t alternate)
    {
        // Page 2 alone carries the flags. Page 1 before it and page 3 after it show how far a drop
        // reaches.
        for (uint32_t number = 1; number <= 3; ++number) {
            auto* page = new PFFormattedPage(number, 12240, 15840, 0, 12240);
            if (number == 2) {
                page->provisionalTotals = provisional;
                page->needsRefresh = refresh;
                page->alternateContent = alternate;
            }
            info.addFormattedPage(page);
        }
    }

    static bool isCached(PFReportInstanceFormatInfo& info, uint32_t number)
    {
        // lookupPage() reports an uncached page as null with status 0. It is used here instead of
        // getCachedPage(), which drops pages it cannot serve and would change the very state being
        // checked.
        PFFormattedPage* page = nullptr;
        EXPECT_EQ(info.lookupPage(number, page), 0u);
        return page != nullptr;
    }

    PFFormatInfo::Maker m_previous = nullptr;
};

TEST_F(ReportInstanceFormatInfoTest, TheDocumentMakesItWithTheFirstPageStartRecord)
{
    RDReportDocument document;
    PFReportInstanceFormatInfo* info = make(document);
    ASSERT_NE(info, nullptr);
    PFPageStartInfo* first = nullptr;
    // Page 7 has no start record of its own, and the lookup answers with the record of page 1, the
    // only one a new info has.
    ASSERT_EQ(info->findPageStartInfo(7, first), 0u);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pageNumber, 1u);
    EXPECT_EQ(first->displayedPageNumber, 1);
    EXPECT_TRUE(info->isNewPassOnFirstPage());
    EXPECT_EQ(info->getFormattedPageCount(), 0u);
    // The page count stays 0 until a start record is marked as the last page. Marking the record
    // of page 1 turns the count into 1.
    first->lastPageKnown = 1;
    EXPECT_EQ(info->getFormattedPageCount(), 1u);
}

TEST_F(ReportInstanceFormatInfoTest, ACachedPageIsDroppedWithTheLaterOnesWhenItCannotServe)
{
    // The first three numbers are the flags set on page 2, and the next three are the arguments
    // given to getCachedPage(). `served` is the expected outcome for page 2 and, because later
    // pages go with it, for page 3 as well.
    struct Case {
        const char* name;
        uint16_t provisional;
        uint16_t refresh;
        uint16_t alternate;
        bool keepRefresh;
        bool acceptProvisional;
        bool requireAlternate;
        bool served;
    };
    const Case cases[] = {
        {"plain", 0, 0, 0, false, false, false, true},
        {"provisional", 1, 0, 0, false, false, false, false},
        {"provisionalAccepted", 1, 0, 0, false, true, false, true},
        {"refresh", 0, 1, 0, false, false, false, false},
        {"refreshKept", 0, 1, 0, true, false, false, true},
        {"alternateRequired", 0, 0, 0, false, false, true, false},
        {"alternateHad", 0, 0, 1, false, false, true, true},
    };
    for (const Case& c : cases) {
        RDReportDocument document;
        PFReportInstanceFormatInfo* info = make(document);
        ASSERT_NE(info, nullptr);
        cachePages(*info, c.provisional, c.refresh, c.alternate);
        PFFormattedPage* page = nullptr;
        // A page that cannot be served is no error: the status is 0 and the page is null. The drop
        // is a side effect of this call, so the cache is examined only afterwards.
        ASSERT_EQ(info->getCachedPage(2, page, c.keepRefresh, c.acceptProvisional, c.requireAlternate), 0u);
        EXPECT_EQ(page != nullptr, c.served) << c.name;
        EXPECT_EQ(isCached(*info, 2), c.served) << c.name;
        EXPECT_EQ(isCached(*info, 3), c.served) << c.name;
        EXPECT_TRUE(isCached(*info, 1)) << c.name;
    }
}

TEST_F(ReportInstanceFormatInfoTest, AMissingPageIsNoneAndNoError)
{
    RDReportDocument document;
    PFReportInstanceFormatInfo* info = make(document);
    ASSERT_NE(info, nullptr);
    // The pointer starts as a non-null dummy that is not dereferenced. Only a call that really
    // clears its output can make the null check below pass.
    PFFormattedPage* page = reinterpret_cast<PFFormattedPage*>(1);
    EXPECT_EQ(info->getCachedPage(4, page, false, false, false), 0u);
    EXPECT_EQ(page, nullptr);
}

TEST_F(ReportInstanceFormatInfoTest, RestartFromPageOneStampsThePrintDateOnce)
{
    RDReportDocument document;
    PFReportInstanceFormatInfo* info = make(document);
    ASSERT_NE(info, nullptr);
    cachePages(*info, 0, 0, 0);
    // -1 is the value of a document without a print date, and the later checks use it to tell
    // whether a stamp was made.
    ASSERT_EQ(document.getPrintDate(), -1);
    // Restarting from page 2 drops that page, keeps page 1 in the cache and leaves the print date
    // unset.
    info->restartFromPage(2);
    EXPECT_EQ(document.getPrintDate(), -1) << "only a restart from page 1 stamps";
    EXPECT_TRUE(isCached(*info, 1));
    EXPECT_FALSE(isCached(*info, 2));
    info->restartFromPage(1);
    const int32_t stamped = document.getPrintDate();
    EXPECT_NE(stamped, -1);
    EXPECT_FALSE(document.isPrintDateFixed());
    EXPECT_FALSE(isCached(*info, 1));
    // A second stamp on the same day would give the same number and go unnoticed. Moving the date
    // three back makes it visible, since a new stamp would replace that value.
    document.setPrintDate(stamped - 3, false);
    info->restartFromPage(1);
    EXPECT_EQ(document.getPrintDate(), stamped - 3) << "a second restart keeps the first stamp";
}

TEST_F(ReportInstanceFormatInfoTest, RestartingPageStartsBeforePageThreeStartsANewPass)
{
    // `lastLeft` is the last page whose start record survives, which is one below `from`:
    // restarting from 3 leaves the records of 1 and 2, restarting from 1 leaves none and reports
    // 0.
    struct Case {
        uint32_t from;
        bool newPass;
        uint32_t lastLeft;
    };
    for (const Case c : {Case{2, true, 1}, Case{3, false, 2}, Case{1, true, 0}}) {
        RDReportDocument document;
        DrillDownSource source;
        PFReportInstanceFormatInfo* info = make(document, &source);
        ASSERT_NE(info, nullptr);
        // A new info has its first pass due. The first call starts it and clears the mark, so the
        // second call returns false and the source has counted one pass. Without this step the
        // mark checked after the restart could be the initial one.
        EXPECT_TRUE(info->startNewPassIfDue());
        EXPECT_FALSE(info->startNewPassIfDue());
        EXPECT_EQ(source.passes, 1);
        // Page 1 already has its record from creation, so the loop adds only 2 to 4. The test
        // holds a reference of its own across each add and gives it up afterwards.
        for (uint32_t number = 2; number <= 4; ++number) {
            auto* state = new PFPageStartInfo(number, nullptr, 0, nullptr, nullptr, static_cast<int32_t>(number));
            state->addRef();
            ASSERT_EQ(info->addPageStartInfo(state), 0u);
            state->release();
        }
        // A block is stored under the document so that the map has something to lose. The restart
        // must empty it in each case, even when no new pass becomes due.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
        ASSERT_TRUE(info->getEncapsulationBlocks().setAt(&document, block));
        info->restartPageStartsFrom(c.from);
        EXPECT_EQ(info->isNewPassOnFirstPage(), c.newPass) << c.from;
        EXPECT_EQ(info->getLastStartedPageNumber(), c.lastLeft) << c.from;
        EXPECT_TRUE(info->getEncapsulationBlocks().isEmpty());
    }
}

TEST_F(ReportInstanceFormatInfoTest, TheDrillDownOverrideFollowsTheDataSourcesLevel)
{
    struct Case {
        int32_t level;
        bool on;
    };
    for (const Case c : {Case{0, false}, Case{2, true}}) {
        RDReportDocument document;
        DrillDownSource source;
        // The level is set before the info is made, because the test expects the override to carry
        // it straight away.
        source.drillDownLevel = c.level;
        PFReportInstanceFormatInfo* info = make(document, &source);
        ASSERT_NE(info, nullptr);
        // The override object exists at level 0 too; it is merely off, so code that reads it can
        // rely on the pointer and ask isOn().
        ASSERT_NE(info->getOverrideShowAreas(), nullptr);
        EXPECT_EQ(info->getOverrideShowAreas()->isOn(), c.on) << c.level;
        EXPECT_EQ(info->getOverrideShowAreas()->getLevel(), c.level);
    }
    PFOverrideShowAreasInfo override;
    override.setLevel(3, true);
    EXPECT_TRUE(override.isOn());
    // True is passed here as it was for level 3, so the level alone turns the override off.
    override.setLevel(0, true);
    EXPECT_FALSE(override.isOn()) << "the report level never overrides";
}

TEST_F(ReportInstanceFormatInfoTest, PageOneBecomesThePreviewPictureOfAReportThatSavesOne)
{
    for (const bool saves : {false, true}) {
        SCOPED_TRACE(saves);
        reporttest::TestReport report;
        ASSERT_EQ(report.definition->initNew(std::make_unique<UnPrinter>(), true, true), 0u);
        report.document->setSavePreviewPicture(saves ? TRUE : FALSE);
        PFReportInstanceFormatInfo* info = make(*report.document);
        ASSERT_NE(info, nullptr);
        // wantsPreviewPicture() both answers the question and fills the frame. The frame is read
        // further down only in the case where the answer was true.
        PFPreviewFrame frame;
        ASSERT_EQ(info->wantsPreviewPicture(frame), saves);
        auto* page = new PFFormattedPage(1, 12240, 15840, 0, 12240);
        page->addRef();
        // Adding page 1 to the cache is what produces the picture; nothing else is called between
        // this and reading it from the document.
        info->addFormattedPage(page);
        page->release();
        HBITMAP picture = report.document->getPreviewPicture();
        EXPECT_EQ(picture != nullptr, saves);
        if (!picture)
            continue;
        EXPECT_GT(frame.leftMargin, 0) << "framed by the report's margins";
        DIBSECTION section{};
        // For a bitmap handle GetObjectW returns the size of a whole DIBSECTION only if the bitmap
        // was made as a DIB section. The check therefore proves the kind of bitmap as well as the
        // success of the call.
        ASSERT_EQ(GetObjectW(picture, sizeof section, &section), static_cast<int32_t>(sizeof section));
        EXPECT_EQ(section.dsBmih.biBitCount, 8);
        EXPECT_GT(section.dsBmih.biWidth, 0);
        EXPECT_LT(section.dsBmih.biWidth, section.dsBmih.biHeight) << "a letter page stands upright";
    }
}

} // namespace
