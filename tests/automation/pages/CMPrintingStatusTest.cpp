// The printing status as hosts read it through IReport::PrintingStatus:
// every value comes from the document's printing supervisor when it is
// asked, the counters live while a job runs and kept after it, and the
// page count refused where the report cannot give one.
#include "automation/pages/CMPrintingStatus.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "export/RFPageRouter.h"
#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/automation/pages/PrintingJobDouble.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

namespace {

// The document is counted by reference, so the fixture ends it with ExternalRelease rather than
// delete. That runs in the destructor's body, before the members are destroyed, so the module and
// the test reports outlive the document.
class PrintingStatusTest : public ::testing::Test {
protected:
    PrintingStatusTest() { document = new RDReportDocument; }
    ~PrintingStatusTest() override { document->ExternalRelease(); }

    // Goes through IReport as a host would. The IReport reference is adopted and dropped on
    // return, so the caller holds just the status, and each call asks the report again.
    ComPtr<IPrintingStatus> status()
    {
        IReport* face = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        ComPtr<IReport> report = ComPtr<IReport>::adopt(face);
        ComPtr<IPrintingStatus> made;
        EXPECT_EQ(report->get_PrintingStatus(made.out()), S_OK);
        return made;
    }
    // The document keeps this supervisor and ends it, so a test must not delete it.
    CMPrintingSupervisor& supervisor()
    {
        CMPrintingSupervisor* made = nullptr;
        EXPECT_EQ(document->getPrintingSupervisor(&made), S_OK);
        return *made;
    }
    // The three counters as the status reads them: read, selected, printed.
    static std::array<LONG, 3> countsOf(IPrintingStatus& status)
    {
        // A getter that answers S_OK without writing leaves -1 here, which none of the expected
        // counts equals.
        std::array<LONG, 3> counts{-1, -1, -1};
        EXPECT_EQ(status.get_NumberOfRecordRead(&counts[0]), S_OK);
        EXPECT_EQ(status.get_NumberOfRecordSelected(&counts[1]), S_OK);
        EXPECT_EQ(status.get_NumberOfRecordPrinted(&counts[2]), S_OK);
        return counts;
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
};

TEST_F(PrintingStatusTest, ANewReportHasReadNothingAndHasNotStarted)
{
    ASSERT_TRUE(document->OnNewDocument());
    ComPtr<IPrintingStatus> printing = status();
    ASSERT_TRUE(printing);
    LMPrintingProgress progress{};
    ASSERT_EQ(printing->get_Progress(&progress), S_OK);
    EXPECT_EQ(progress, lmPrintingNotStarted);
    EXPECT_EQ(countsOf(*printing), (std::array<LONG, 3>{0, 0, 0}));
    ComPtr<IReport> parent;
    ASSERT_EQ(printing->get_Parent(parent.out()), S_OK);
    ComPtr<IReport> own;
    ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(own.out())), S_OK);
    // Both ways lead to the same IReport pointer, so the parent is the document's own automation
    // object and not a new wrapper.
    EXPECT_EQ(parent.get(), own.get());
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(printing->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.out())), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IPrintingStatus), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IReport), S_FALSE);
}

// The job is set up by hand: first the progress, then the router, since both must be in place when
// the hook below runs inside getPage. The source of this test stands for 40 records read and 30
// selected.
TEST_F(PrintingStatusTest, TheCountersFollowTheJobWhileItRunsAndKeepItsValuesAfterwards)
{
    ASSERT_TRUE(document->OnNewDocument());
    ComPtr<IPrintingStatus> printing = status();
    ASSERT_TRUE(printing);
    CMPrintingSupervisor& owner = supervisor();
    printingjobtest::InstanceSource source;
    // attachJob takes the router over and detaching deletes it, so there is no delete here.
    auto* router = new RFPageViewRouter(document, &source, nullptr);
    owner.setProgress(lmPrintingInProgress);
    owner.attachJob(router);
    LMPrintingProgress during{};
    std::array<LONG, 3> live{};
    // Runs inside getPage, in the middle of formatting. The values go to locals and are compared
    // after the call has returned.
    source.instanceLoop.whileFormatting = [&] {
        EXPECT_EQ(printing->get_Progress(&during), S_OK);
        live = countsOf(*printing);
    };
    uint32_t number = 2;
    PFFormattedPage* page = nullptr;
    ASSERT_EQ(router->getPage(&number, nullptr, &page), 0u);
    EXPECT_EQ(during, lmPrintingInProgress);
    // Taken before the job is detached, since the router is gone afterwards.
    const LONG printed = static_cast<LONG>(router->getRecordsPrinted());
    EXPECT_EQ(live, (std::array<LONG, 3>{40, 30, printed}));
    // The page count is refused while the job runs.
    LONG pages = -1;
    EXPECT_EQ(printing->get_NumberOfPages(&pages), E_ACCESSDENIED);
    // A refusal still writes the out value: -1 has become 0.
    EXPECT_EQ(pages, 0);
    owner.attachJob(nullptr);
    // Each end of a job is read as the supervisor sets it; the counters stay.
    for (const LMPrintingProgress state : {lmPrintingCompleted, lmPrintingFailed, lmPrintingCancelled}) {
        owner.setProgress(state);
        LMPrintingProgress after{};
        ASSERT_EQ(printing->get_Progress(&after), S_OK);
        EXPECT_EQ(after, state);
        // The router is deleted by now, so these numbers come from what the supervisor kept.
        EXPECT_EQ(countsOf(*printing), (std::array<LONG, 3>{40, 30, printed}));
    }
}

TEST_F(PrintingStatusTest, WithoutADefinitionEveryMemberIsEPointerWithItsOutValueCleared)
{
    ComPtr<IPrintingStatus> printing;
    // The document has had no OnNewDocument, which is what leaves it without a definition.
    auto* made = new CMPrintingStatus(document);
    made->addRefAndLock();
    // adopt takes over the reference that addRefAndLock counted, so none is left over when the
    // ComPtr ends.
    printing = ComPtr<IPrintingStatus>::adopt(made->getPrintingStatus());
    // The counts and the progress start at something other than their cleared value (7,
    // lmPrintingHalted), so a getter that returned early without writing would be noticed.
    LONG count = 7;
    EXPECT_EQ(printing->get_NumberOfRecordRead(&count), E_POINTER);
    EXPECT_EQ(count, 0);
    LMPrintingProgress progress = lmPrintingHalted;
    EXPECT_EQ(printing->get_Progress(&progress), E_POINTER);
    EXPECT_EQ(progress, lmPrintingNotStarted);
    count = 7;
    EXPECT_EQ(printing->get_NumberOfPages(&count), E_POINTER);
    EXPECT_EQ(count, 0);
    IReport* parent = nullptr;
    EXPECT_EQ(printing->get_Parent(&parent), E_POINTER);
    EXPECT_EQ(parent, nullptr);
    // A null out pointer gives the same code as the absent definition, and must not be written
    // through.
    EXPECT_EQ(printing->get_NumberOfRecordSelected(nullptr), E_POINTER);
    EXPECT_EQ(printing->get_Progress(nullptr), E_POINTER);
    EXPECT_EQ(printing->get_NumberOfPages(nullptr), E_POINTER);
}

TEST_F(PrintingStatusTest, ASubreportHasNoPageCountOfItsOwn)
{
    // Given a parent, the document counts as a subreport. It has no definition either, yet the
    // answer is E_NOTIMPL and not the E_POINTER of the test above.
    auto* sub = new RDReportDocument(document, 0);
    auto* made = new CMPrintingStatus(sub);
    made->addRefAndLock();
    ComPtr<IPrintingStatus> printing = ComPtr<IPrintingStatus>::adopt(made->getPrintingStatus());
    LONG count = 7;
    // Before the missing definition is looked at.
    EXPECT_EQ(printing->get_NumberOfPages(&count), E_NOTIMPL);
    EXPECT_EQ(count, 0);
}

TEST_F(PrintingStatusTest, APageCountThatCannotBeFormattedFailsWithErrorInfoAndUnlocksTheReport)
{
    // A new report has no data to format pages from.
    ASSERT_TRUE(document->OnNewDocument());
    ComPtr<IPrintingStatus> printing = status();
    ASSERT_TRUE(printing);
    // Error info is kept per thread; clearing it makes sure that what is read below was raised by
    // this call.
    SetErrorInfo(0, nullptr);
    LONG pages = -1;
    const HRESULT result = printing->get_NumberOfPages(&pages);
    // Keeps just the severity and facility half, as the message number does not matter here:
    // 0x80047902, for one, masks to 0x80040000.
    EXPECT_EQ(static_cast<uint32_t>(result) & 0xFFFF0000u, 0x80040000u);
    EXPECT_EQ(pages, 0);
    LMPrintingProgress progress{};
    ASSERT_EQ(printing->get_Progress(&progress), S_OK);
    EXPECT_EQ(progress, lmPrintingFailed);
    // A failed job must undo the lock that lmPrintingInProgress put on the report, or a host could
    // change nothing afterwards.
    EXPECT_TRUE(document->allowsAutomationChanges());
    EXPECT_EQ(supervisor().getCurrentJob(), nullptr);
    IErrorInfo* info = nullptr;
    // GetErrorInfo hands over its reference, hence the Release at the end.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    ASSERT_NE(info, nullptr);
    GUID raisedFor{};
    EXPECT_EQ(info->GetGUID(&raisedFor), S_OK);
    EXPECT_EQ(raisedFor, IID_IPrintingStatus);
    info->Release();
}

} // namespace
