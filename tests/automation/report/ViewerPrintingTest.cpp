// The viewer's printing and export parts as a viewer uses them: its print
// and export dialogs answered by hosts of the test, which note the window
// that owns each dialog, and its export sink advised on the document's
// export event point; then the report and its supervisor are checked.
#include "automation/export/CMExportHost.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/report/CMReportFace.h"
#include "automation/report/ViewerWindowRegistry.h"

#include "foundation/module/PEApp.h"
#include "foundation/printers/PrintDialogs.h"
#include "foundation/printers/PrinterFactory.h"
#include "foundation/printers/UnPrinter.h"
#include "platform/com/ComPtr.h"
#include "platform/spooler/BuiltInPrinter.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/automation/report/ViewerTestSinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using viewertest::RecordingExportSink;

// 30466 is 0x7702, and with 0x200 added the status is 0x80047902.
constexpr HRESULT viewerInvalidParent = static_cast<HRESULT>(0x80040200u + 30466u);

// The print dialog: the owner each time it is shown, cancelled.
class ViewerPrintDialogs final : public IPrintDialogHost {
public:
    // Cancelling ends the print at the dialog, so no test goes on to print pages. The list keeps
    // one entry for each showing, so its length tells how often the dialog appeared.
    int runPrintDialog(HWND parent, HGLOBAL, HGLOBAL, PrintOptions&) override
    {
        owners.push_back(parent);
        return IDCANCEL;
    }
    int runPrintSetupDialog(HWND, HGLOBAL, HGLOBAL, bool, PrintSetupChoice&) override { return IDCANCEL; }
    std::vector<HWND> owners;
};

// The export dialog: the supervisor's dialog parent each time it is shown,
// then the answer the test sets.
class ViewerExportDialogs final : public CMExportHost {
public:
    // The parent is read while the dialog is up. An export puts the viewer's window in for that
    // time alone and restores the former parent before it returns, so a look afterwards would miss
    // it.
    bool runExportDialog(RXExportDialog&, const CMExportOptionRecord&) override
    {
        owners.push_back(supervisor ? supervisor->getDialogParent() : nullptr);
        return confirm;
    }
    // Borrowed from the document and set by initialise(); until then a showing would note a null
    // owner.
    CMPrintingSupervisor* supervisor = nullptr;
    bool confirm = false;
    std::vector<HWND> owners;
};

// Fixture that stands in for a viewer. Its two dialog hosts and its sink are members reached
// through raw pointers from outside, so the destructor has to detach them before they go.
// initialise() is called by each test that needs a definition and not from SetUp, which lets a
// test first try a document without one.
class ViewerPrintingTest : public ::testing::Test {
protected:
    ViewerPrintingTest()
    {
        document = new RDReportDocument;
        // Both setters return the host they replace. The destructor puts these back, or the next
        // test would be left with pointers to members of a destroyed fixture.
        m_previousPrintDialogs = SetPrintDialogHost(&printDialogs);
        m_previousExportHost = SetExportHost(&exportDialogs);
    }
    ~ViewerPrintingTest() override
    {
        // A cookie of 0 means that the sink was not advised. The sink is taken off first, while
        // the document that holds the connection point still exists.
        if (m_exportCookie)
            (void)document->getReportExportEventsConnPt().getConnectionPoint()->Unadvise(m_exportCookie);
        (void)SetExportHost(m_previousExportHost);
        (void)SetPrintDialogHost(m_previousPrintDialogs);
        // A test may already have unregistered or destroyed a window itself, so this step may find
        // nothing left to do, and the result of DestroyWindow is ignored.
        for (HWND window : m_windows) {
            ViewerWindowRegistry::unregisterWindow(window);
            (void)DestroyWindow(window);
        }
        // Gives up the reference held since the constructor's new. It comes last because the steps
        // before it may still need the document.
        document->ExternalRelease();
    }

    // The report with a definition on the built-in printer, the export
    // sink advised.
    void initialise()
    {
        // Creates the definition that the next statement sets the printer on. A failed ASSERT in
        // this method leaves this method alone; the calling test carries on.
        ASSERT_TRUE(document->OnNewDocument());
        // Naming the built-in printer keeps the results independent of the printers installed on
        // the machine.
        document->getReportDefinition()->setPrinter(
            createSpecificPrinter(nullptr, BuiltInPrinterName, nullptr, nullptr, 1), 0, false);
        ASSERT_EQ(document->getPrintingSupervisor(&supervisor), S_OK);
        exportDialogs.supervisor = supervisor;
        DWORD cookie = 0;
        ASSERT_EQ(document->getReportExportEventsConnPt().getConnectionPoint()->Advise(&exportSink, &cookie), S_OK);
        // Stored only once Advise has succeeded, so the destructor does not try to undo a
        // connection that was not made.
        m_exportCookie = cookie;
    }
    // Asks the document for one of its interfaces. The reference that comes with the pointer is
    // adopted, not added to, so the ComPtr releases it exactly once. On failure the result holds
    // null and the failure is recorded.
    template <class Interface> ComPtr<Interface> viewerPart(REFIID iid)
    {
        Interface* part = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(iid, reinterpret_cast<void**>(&part)), S_OK);
        return ComPtr<Interface>::adopt(part);
    }
    ComPtr<IReport> report() { return viewerPart<IReport>(IID_IReport); }
    HWND makeWindow()
    {
        // "Edit" is a window class of the system, so the test need not register one. With style 0
        // the window is not visible. It is noted in m_windows, and the destructor destroys it.
        HWND window = CreateWindowExW(0, u"Edit", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(window, nullptr);
        m_windows.push_back(window);
        return window;
    }
    // `parent` is a number from ViewerWindowRegistry, not a window handle; 0 leaves the choice to
    // the supervisor's own parent. The interface pointer is a temporary that lives until the call
    // has returned.
    HRESULT exportView(LONG parent, BSTR subreportContext = nullptr)
    {
        return viewerPart<ILumoraReportExport>(IID_ILumoraReportExport)
            ->ExportReportView(parent, nullptr, subreportContext, 0, 0, 0, 0, 0);
    }

    // Members are destroyed in reverse order, so the module, declared first, outlasts the other
    // members.
    PEApp m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
    CMPrintingSupervisor* supervisor = nullptr;
    ViewerPrintDialogs printDialogs;
    ViewerExportDialogs exportDialogs;
    RecordingExportSink exportSink;

private:
    IPrintDialogHost* m_previousPrintDialogs = nullptr;
    CMExportHost* m_previousExportHost = nullptr;
    DWORD m_exportCookie = 0;
    std::vector<HWND> m_windows;
};

TEST_F(ViewerPrintingTest, BothPrinterPortsAnswerThePrinterSettingsAsIReportDoes)
{
    initialise();
    const ComPtr<IReport> face = report();
    const auto port = viewerPart<ILumoraReportPrinterPort>(IID_ILumoraReportPrinterPort);
    const auto portEx = viewerPart<ILumoraReportPrinterPortEx>(IID_ILumoraReportPrinterPortEx);
    // Member pointers for the same setting on three interfaces, so that one loop can compare them.
    struct Texts {
        const char* name;
        HRESULT (IReport::*reportGet)(BSTR*);
        HRESULT (ILumoraReportPrinterPort::*portGet)(BSTR*);
        HRESULT (ILumoraReportPrinterPortEx::*portExGet)(BSTR*);
    };
    const Texts texts[] = {
        {"printer", &IReport::get_PrinterName, &ILumoraReportPrinterPort::GetPrinterName,
            &ILumoraReportPrinterPortEx::GetPrinterName},
        {"driver", &IReport::get_DriverName, &ILumoraReportPrinterPort::GetDriverName,
            &ILumoraReportPrinterPortEx::GetDriverName},
        {"port", &IReport::get_PortName, &ILumoraReportPrinterPort::GetPortName,
            &ILumoraReportPrinterPortEx::GetPortName},
    };
    for (const Texts& t : texts) {
        BSTR expected = nullptr;
        BSTR viaPort = nullptr;
        BSTR viaPortEx = nullptr;
        ASSERT_EQ((face.get()->*t.reportGet)(&expected), S_OK) << t.name;
        ASSERT_EQ((port.get()->*t.portGet)(&viaPort), S_OK) << t.name;
        ASSERT_EQ((portEx.get()->*t.portExGet)(&viaPortEx), S_OK) << t.name;
        // A null BSTR has length 0 and counts as an empty text here, so one face may answer null
        // where another answers an empty string.
        const std::u16string wanted(expected ? expected : u"", SysStringLen(expected));
        EXPECT_EQ(std::u16string(viaPort ? viaPort : u"", SysStringLen(viaPort)), wanted) << t.name;
        EXPECT_EQ(std::u16string(viaPortEx ? viaPortEx : u"", SysStringLen(viaPortEx)), wanted) << t.name;
        EXPECT_EQ((port.get()->*t.portGet)(nullptr), E_POINTER) << t.name;
        SysFreeString(expected);
        SysFreeString(viaPort);
        SysFreeString(viaPortEx);
    }
    BSTR printer = nullptr;
    ASSERT_EQ(port->GetPrinterName(&printer), S_OK);
    // The loop above proves only that the faces agree with each other; this pins the name to the
    // printer that initialise() set.
    EXPECT_EQ(std::u16string(printer, SysStringLen(printer)), BuiltInPrinterName);
    SysFreeString(printer);

    LMPaperOrientation orientation{};
    LMPaperSize size{};
    ASSERT_EQ(face->get_PaperOrientation(&orientation), S_OK);
    ASSERT_EQ(face->get_PaperSize(&size), S_OK);
    // -7 is a marker: a getter that returned S_OK without writing its result would leave it in
    // place. It is set again before the second call for the same reason.
    LONG value = -7;
    ASSERT_EQ(port->GetPaperOrientation(&value), S_OK);
    EXPECT_EQ(value, orientation);
    value = -7;
    ASSERT_EQ(portEx->GetPaperSize(&value), S_OK);
    EXPECT_EQ(value, size);
    EXPECT_EQ(portEx->GetPaperOrientation(nullptr), E_POINTER);
}

TEST_F(ViewerPrintingTest, PrintingAViewAlwaysShowsThePrintDialogOwnedByTheSupervisorsParent)
{
    initialise();
    const HWND owner = makeWindow();
    ASSERT_EQ(supervisor->setDialogParentWindow(IID_IUnknown, owner), S_OK);
    const auto port = viewerPart<ILumoraReportPrinterPort>(IID_ILumoraReportPrinterPort);
    const auto portEx = viewerPart<ILumoraReportPrinterPortEx>(IID_ILumoraReportPrinterPortEx);
    BSTR group = SysAllocString(u"0");
    EXPECT_EQ(port->PrintReportView(group, 0), S_OK);
    // Cancelling the dialog is not an error. The call answers S_OK, and the cancellation shows in
    // the supervisor's progress.
    EXPECT_EQ(supervisor->getProgress(), lmPrintingCancelled);
    // Progress is reset so that the check after the second call cannot pass on the state left by
    // the first.
    supervisor->setProgress(lmPrintingNotStarted);
    EXPECT_EQ(portEx->PrintReportView(group, 0, nullptr), S_OK);
    EXPECT_EQ(supervisor->getProgress(), lmPrintingCancelled);
    EXPECT_EQ(printDialogs.owners, (std::vector<HWND>{owner, owner}));

    // A context that cannot be read shows nothing.
    BSTR threeFields = SysAllocString(u"A:Sub1:3");
    EXPECT_EQ(portEx->PrintReportView(group, 0, threeFields), E_INVALIDARG);
    SysFreeString(threeFields);
    SysFreeString(group);
    // Still the two showings from above: the context is refused before the dialog comes up.
    EXPECT_EQ(printDialogs.owners.size(), 2u);
}

TEST_F(ViewerPrintingTest, AReportWithoutPrinterOrDefinitionPrintsNothing)
{
    const auto port = viewerPart<ILumoraReportPrinterPort>(IID_ILumoraReportPrinterPort);
    // There is no definition yet. The null group is not the reason for E_POINTER, since the same
    // call answers S_OK below once a definition exists.
    EXPECT_EQ(port->PrintReportView(nullptr, 0), E_POINTER);
    initialise();
    // Replaces the built-in printer from initialise() with one that stands for no printer.
    document->getReportDefinition()->setPrinter(std::make_unique<UnPrinter>(), 0, false);
    // A value set beforehand, so that the last check shows that the call left the progress alone
    // and did not mark it as cancelled.
    supervisor->setProgress(lmPrintingCompleted);
    EXPECT_EQ(port->PrintReportView(nullptr, 0), S_OK);
    EXPECT_TRUE(printDialogs.owners.empty());
    EXPECT_EQ(supervisor->getProgress(), lmPrintingCompleted);
}

TEST_F(ViewerPrintingTest, CancellingTheExportDialogFiresExportCancelledAndAnswersAsTheSink)
{
    initialise();
    const HWND before = makeWindow();
    ASSERT_EQ(supervisor->setDialogParentWindow(IID_IUnknown, before), S_OK);
    // Parent 0: the supervisor's own parent owns the dialog.
    EXPECT_EQ(exportView(0), S_OK);
    EXPECT_EQ(exportDialogs.owners, std::vector<HWND>{before});
    EXPECT_EQ(exportSink.events, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(supervisor->getProgress(), lmPrintingCancelled);
    // Also holds after an export that was given no window of its own.
    EXPECT_EQ(supervisor->getDialogParent(), before);

    // The answer is the sink's.
    exportSink.events.clear();
    // S_FALSE is a success code other than S_OK, so getting it back shows that the sink's answer
    // is passed on and not merely tested for failure.
    exportSink.answer = S_FALSE;
    EXPECT_EQ(exportView(0), S_FALSE);
    EXPECT_EQ(exportSink.events, std::vector<std::string>{"cancelled"});
}

TEST_F(ViewerPrintingTest, TheViewersWindowOwnsTheExportDialogAndTheParentIsPutBackAfterwards)
{
    initialise();
    const HWND before = makeWindow();
    const HWND viewer = makeWindow();
    // The viewer passes its window as a 32-bit LONG, which cannot hold every 64-bit handle, so the
    // registry hands out a number instead. 0 cannot serve as one, because an export reads it as
    // "no window given".
    const uint32_t viewerNumber = ViewerWindowRegistry::registerWindow(viewer);
    ASSERT_NE(viewerNumber, 0u);
    struct Case {
        const char* name;
        // The null entry checks that having no parent is restored too, and the viewer's window is
        // not left behind.
        HWND parentBefore;
        bool confirm;
        const char* event;
    };
    // A confirmed export of a report without a database fails.
    const Case cases[] = {
        {"cancelled, own parent before", before, false, "cancelled"},
        {"cancelled, no parent before", nullptr, false, "cancelled"},
        {"failed, own parent before", before, true, "failed"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(supervisor->setDialogParentWindow(IID_IUnknown, c.parentBefore), S_OK) << c.name;
        exportDialogs.owners.clear();
        exportDialogs.confirm = c.confirm;
        exportSink.events.clear();
        const HRESULT result = exportView(static_cast<LONG>(viewerNumber));
        // Cancelling counts as success, while the confirmed export has to return a failure code.
        EXPECT_EQ(SUCCEEDED(result), !c.confirm) << c.name;
        EXPECT_EQ(exportDialogs.owners, std::vector<HWND>{viewer}) << c.name;
        EXPECT_EQ(exportSink.events, std::vector<std::string>{c.event}) << c.name;
        // Restoring must happen on the failing path as well as on the cancelled one. Otherwise
        // later dialogs would belong to the viewer's window.
        EXPECT_EQ(supervisor->getDialogParent(), c.parentBefore) << c.name;
    }
}

TEST_F(ViewerPrintingTest, AHandleThatNamesNoWindowFiresExportFailedOnceAndShowsNoDialog)
{
    initialise();
    const HWND before = makeWindow();
    ASSERT_EQ(supervisor->setDialogParentWindow(IID_IUnknown, before), S_OK);
    const HWND gone = makeWindow();
    const uint32_t goneNumber = ViewerWindowRegistry::registerWindow(gone);
    // The number is still registered here but its window no longer exists. The next window is the
    // reverse: it exists, but its number has been withdrawn.
    ASSERT_TRUE(DestroyWindow(gone));
    const HWND forgotten = makeWindow();
    const uint32_t forgottenNumber = ViewerWindowRegistry::registerWindow(forgotten);
    ViewerWindowRegistry::unregisterWindow(forgotten);
    // A number never handed out, and the low half of a real handle: a
    // handle cut to 32 bits names nothing.
    const LONG cutHandle = static_cast<LONG>(reinterpret_cast<uintptr_t>(before));
    for (const LONG number : {static_cast<LONG>(goneNumber), static_cast<LONG>(forgottenNumber), LONG{-5},
             cutHandle}) {
        // The low half of a handle could happen to equal a number that does name a window. The
        // call would then be valid, so this value is passed over.
        if (number == cutHandle && ViewerWindowRegistry::windowOf(static_cast<uint32_t>(number)))
            continue;
        exportSink.events.clear();
        EXPECT_EQ(exportView(number), viewerInvalidParent) << number;
        // The list is emptied before each call, so a single entry proves that the event fired
        // exactly once for this number.
        EXPECT_EQ(exportSink.events, std::vector<std::string>{"failed"}) << number;
        EXPECT_EQ(supervisor->getDialogParent(), before) << number;
    }
    EXPECT_TRUE(exportDialogs.owners.empty());
}

TEST_F(ViewerPrintingTest, AnExportThatCannotStartIsRefusedWithOrWithoutExportFailed)
{
    // No definition, or the report printing: refused, no event.
    EXPECT_EQ(exportView(0), E_POINTER);
    initialise();
    supervisor->setProgress(lmPrintingInProgress);
    EXPECT_EQ(exportView(0), E_ACCESSDENIED);
    // Ends the pretended printing, or the export below would be refused with E_ACCESSDENIED before
    // its context was looked at.
    supervisor->setProgress(lmPrintingCompleted);
    EXPECT_TRUE(exportSink.events.empty());

    // A context that cannot be read fails the export.
    BSTR threeFields = SysAllocString(u"A:Sub1:3");
    EXPECT_EQ(exportView(0, threeFields), E_INVALIDARG);
    SysFreeString(threeFields);
    // Unlike the refusals above, this failure is announced to the sink, though it too comes before
    // any dialog.
    EXPECT_EQ(exportSink.events, std::vector<std::string>{"failed"});
    EXPECT_TRUE(exportDialogs.owners.empty());
}

TEST_F(ViewerPrintingTest, TheOtherExportMembersTakeTheirArgumentsAndAnswerFixedValues)
{
    // initialise() is not called, so these members have to answer without a report definition.
    const auto exporter = viewerPart<ILumoraReportExport>(IID_ILumoraReportExport);
    // Starts away from 0, so the check shows that the member really wrote its answer.
    LONG zero = 42;
    EXPECT_EQ(exporter->GetZero3(&zero), S_OK);
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(exporter->GetZero3(nullptr), E_POINTER);
    VARIANT empty;
    // Starts as a filled integer, so VT_EMPTY afterwards must come from the call. An integer owns
    // no memory, so overwriting it leaks nothing.
    empty.vt = VT_I4;
    empty.lVal = 9;
    EXPECT_EQ(exporter->GetEmpty5(&empty, 3), S_OK);
    EXPECT_EQ(empty.vt, VT_EMPTY);
    EXPECT_EQ(exporter->GetEmpty5(nullptr, 3), E_POINTER);
    EXPECT_EQ(exporter->AcceptValue1(5), S_OK);
    EXPECT_EQ(exporter->AcceptValue4(-5), S_OK);
    EXPECT_EQ(exporter->AcceptArguments6(1, 2, 3, 4, 5, 6, 7, 8), S_OK);
    EXPECT_TRUE(exportSink.events.empty());
}

} // namespace
