// The printing supervisor's own state, without data: how the document
// makes and lets go of it, its progress and the edit-mode word that
// follows it, its options and the parent of its dialogs.
#include "automation/pages/CMPrintingSupervisor.h"

#include "data/status/DSSyncStatusSink.h"
#include "export/RFReportRouter.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/Bstr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/user/Windows.h"
#include "report/document/RDPrintingSupervisorMaker.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

// Making a supervisor goes through an installed maker, so the constructor installs it before each
// test; the one test that takes it away puts it back itself.
class PrintingSupervisorTest : public ::testing::Test {
protected:
    PrintingSupervisorTest() { InstallPrintingSupervisors(); }

    // The string table of the messages.
    TestModule module;

    // Fetches the supervisor the document owns, making it on the first call. The reference holds
    // as long as the document does.
    CMPrintingSupervisor& supervisorOf(RDReportDocument& document)
    {
        CMPrintingSupervisor* supervisor = nullptr;
        EXPECT_EQ(document.getPrintingSupervisor(&supervisor), S_OK);
        return *supervisor;
    }
};

// A job that printed a known number of records; it counts its deletion.
class CountedSupervisorJob final : public RFReportRouter {
public:
    // The deletion count is kept by reference, so the caller's integer must outlive the job, which
    // the supervisor deletes.
    CountedSupervisorJob(RDReportDocument& document, int& deleted)
        : RFReportRouter(&document, nullptr, nullptr), m_deleted(deleted)
    {
    }
    ~CountedSupervisorJob() override { ++m_deleted; }
    // A fixed 7, so a test can tell the job's number from a counter still at 0.
    uint32_t getRecordsPrinted() override { return 7; }

private:
    int& m_deleted;
};

// The message of the error info the last call raised.
CString supervisorErrorText()
{
    IErrorInfo* info = nullptr;
    CString text;
    // Without error info GetErrorInfo answers S_FALSE and the text stays empty. Reading also takes
    // the info off the thread, so a second call would find none.
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = nullptr;
        if (info->GetDescription(&description) == S_OK && description)
            text = CString(description);
        // The description belongs to the caller. SysFreeString accepts null, so a failed
        // GetDescription needs no branch of its own.
        SysFreeString(description);
        info->Release();
    }
    return text;
}

TEST_F(PrintingSupervisorTest, TheDocumentMakesItsSupervisorOnceAndRefusesANullOutParameter)
{
    RDReportDocument document;
    // Looking does not make one: findPrintingSupervisor answers null until getPrintingSupervisor
    // has run.
    EXPECT_EQ(document.findPrintingSupervisor(), nullptr);
    EXPECT_EQ(document.getPrintingSupervisor(nullptr), E_POINTER);
    CMPrintingSupervisor* first = nullptr;
    ASSERT_EQ(document.getPrintingSupervisor(&first), S_OK);
    ASSERT_NE(first, nullptr);
    CMPrintingSupervisor* second = nullptr;
    ASSERT_EQ(document.getPrintingSupervisor(&second), S_OK);
    EXPECT_EQ(first, second);
    EXPECT_EQ(&first->getDocument(), &document);
}

TEST_F(PrintingSupervisorTest, WithoutAMakerTheRequestIsOutOfMemoryAndTheOutValueUntouched)
{
    // Taking the maker away affects the whole process, which is why it is installed again at the
    // end.
    RDPrintingSupervisorMaker::install(nullptr, nullptr);
    RDReportDocument document;
    // A recognisable non-null address, compared but not dereferenced. It shows that this failure
    // leaves the out value as it was instead of clearing it.
    auto* untouched = reinterpret_cast<CMPrintingSupervisor*>(&document);
    CMPrintingSupervisor* supervisor = untouched;
    EXPECT_EQ(document.getPrintingSupervisor(&supervisor), E_OUTOFMEMORY);
    EXPECT_EQ(supervisor, untouched);
    InstallPrintingSupervisors();
}

TEST_F(PrintingSupervisorTest, TheLastReleaseDeletesTheSupervisorsOfTheDocumentAndItsSubDocuments)
{
    // On the heap, because ExternalRelease ends the document itself; the test therefore has no
    // delete.
    auto* document = new RDReportDocument;
    auto* sub = new RDReportDocument(document, 0);
    (void)supervisorOf(*document);
    (void)supervisorOf(*sub);
    // Ending the last reference runs the final release (ASan tells a
    // supervisor that is left behind).
    document->ExternalRelease();
}

TEST_F(PrintingSupervisorTest, ProgressTwoLocksTheWholeTreeAndEveryOtherStateUnlocksIt)
{
    RDReportDocument main;
    auto* sub = new RDReportDocument(&main, 0);
    CMPrintingSupervisor& supervisor = supervisorOf(main);
    EXPECT_EQ(supervisor.getProgress(), lmPrintingNotStarted);
    for (const LMPrintingProgress after : {lmPrintingCompleted, lmPrintingFailed,
             lmPrintingCancelled, lmPrintingHalted}) {
        // Each round locks again before it tries the next end state, so all four are seen to
        // unlock by themselves and not through an earlier round.
        supervisor.setProgress(lmPrintingInProgress);
        // The lock is a value of the edit-mode word. It is set through the main report and takes
        // effect in the sub-document too, which then refuses automation changes.
        EXPECT_EQ(main.getEditModeWord(), RDReportDocument::PrintingEditMode);
        EXPECT_FALSE(sub->allowsAutomationChanges());
        supervisor.setProgress(after);
        EXPECT_EQ(supervisor.getProgress(), after);
        EXPECT_TRUE(main.allowsAutomationChanges());
        EXPECT_TRUE(sub->allowsAutomationChanges());
    }
}

TEST_F(PrintingSupervisorTest, EndingPrintingLeavesAnEditModeWordThatIsNotThePrintingOne)
{
    RDReportDocument main;
    auto* sub = new RDReportDocument(&main, 0);
    main.setEditModeWord(2);
    // endPrinting resets the word just where it still equals PrintingEditMode. Here it is 2, and
    // resetting it would wipe out a state that printing did not set, in both documents.
    main.endPrinting();
    EXPECT_EQ(main.getEditModeWord(), 2);
    EXPECT_EQ(sub->getEditModeWord(), 2);
}

TEST_F(PrintingSupervisorTest, TheImageOptionsKeepTheHighByteOfTheStoredWord)
{
    RDReportDocument document;
    CMPrintingSupervisor& supervisor = supervisorOf(document);
    uint32_t value = 0;
    ASSERT_EQ(supervisor.getImageOptions(&value), S_OK);
    EXPECT_EQ(value, 0x101u);
    // The setter replaces the low byte and leaves the rest: 0x101 with 2 stored becomes 0x100 + 2
    // = 0x102.
    ASSERT_EQ(supervisor.setImageOptions(2), S_OK);
    ASSERT_EQ(supervisor.getImageOptions(&value), S_OK);
    EXPECT_EQ(value, 0x102u);

    // The other two are absent (0) until set, and stored as given.
    ASSERT_EQ(supervisor.getValueFormatOptions(&value), S_OK);
    EXPECT_EQ(value, 0u);
    // Here the whole word is stored, high byte included: 0x1234 comes back unchanged.
    ASSERT_EQ(supervisor.setValueFormatOptions(0x1234), S_OK);
    ASSERT_EQ(supervisor.setPlaceHolderOptions(7), S_OK);
    ASSERT_EQ(supervisor.getValueFormatOptions(&value), S_OK);
    EXPECT_EQ(value, 0x1234u);
    ASSERT_EQ(supervisor.getPlaceHolderOptions(&value), S_OK);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(supervisor.getPlaceHolderOptions(nullptr), E_POINTER);
}

TEST_F(PrintingSupervisorTest, ADialogParentMustBeAWindowAndNoneClearsIt)
{
    RDReportDocument document;
    CMPrintingSupervisor& supervisor = supervisorOf(document);
    // A real window is needed, since the setter checks the handle; once it is destroyed, the same
    // handle serves as the invalid one.
    HWND window = CreateWindowExW(0, u"Edit", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(supervisor.setDialogParentWindow(IID_IUnknown, window), S_OK);
    EXPECT_EQ(supervisor.getDialogParent(), window);
    ASSERT_TRUE(DestroyWindow(window));

    // The destroyed window's handle is no window any more.
    EXPECT_EQ(supervisor.setDialogParentWindow(IID_IUnknown, window), MakeHResult(0x80040200u + 30466u));
    // The two blanks are part of the message text, and the search matches them exactly.
    EXPECT_GE(supervisorErrorText().Find(u"Invalid  parent window."), 0);
    // A refusal does not clear the stored parent; passing null is what clears it.
    EXPECT_EQ(supervisor.getDialogParent(), window);
    EXPECT_EQ(supervisor.setDialogParentWindow(IID_IUnknown, nullptr), S_OK);
    EXPECT_EQ(supervisor.getDialogParent(), nullptr);
}

TEST_F(PrintingSupervisorTest, DetachingAJobKeepsItsCountersAndDeletesIt)
{
    RDReportDocument document;
    CMPrintingSupervisor& supervisor = supervisorOf(document);
    int deleted = 0;
    // attachJob takes the job over, so it is made with new and has no delete here; attaching null
    // is what ends it.
    auto* job = new CountedSupervisorJob(document, deleted);
    supervisor.attachJob(job);
    EXPECT_EQ(supervisor.getCurrentJob(), job);
    // The job reports to the supervisor's sink, which is busy meanwhile.
    EXPECT_EQ(job->getStatusSink(), static_cast<CSStatusSink*>(supervisor.getStatusSink()));
    EXPECT_TRUE(supervisor.isJobRunning());
    supervisor.attachJob(nullptr);
    // The deletion happens within attachJob, so the job pointer must not be used after that call.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(supervisor.getCurrentJob(), nullptr);
    // The job is already gone, so the 7 was copied out of it before the deletion; a supervisor
    // that asked the job later would have nothing to ask.
    EXPECT_EQ(supervisor.getRecordsPrinted(), 7u);
    EXPECT_EQ(supervisor.getRecordsRead(), 0u);
    EXPECT_FALSE(supervisor.isJobRunning());
    // Detaching without a job keeps the counters.
    supervisor.attachJob(nullptr);
    EXPECT_EQ(supervisor.getRecordsPrinted(), 7u);
}

TEST_F(PrintingSupervisorTest, TheStatusSinkIsMadeOnceAndIsIdleBetweenJobs)
{
    RDReportDocument document;
    CMPrintingSupervisor& supervisor = supervisorOf(document);
    // Asked before the first getStatusSink and again after it: making the sink must not count as
    // running a job.
    EXPECT_FALSE(supervisor.isJobRunning());
    DSSyncStatusSink* sink = supervisor.getStatusSink();
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(supervisor.getStatusSink(), sink);
    EXPECT_FALSE(supervisor.isJobRunning());
}

} // namespace
