// A report viewer exporting a view of the orders-by-country sample through
// ILumoraReportExport, with format and destination libraries of the test
// behind the library loader: a confirmed export dialog, owned by the
// viewer's window, runs the job to its end, and the viewer's export sink
// hears ExportCompleted (0, 0), whose answer the call returns.
#include "automation/export/CMExportHost.h"
#include "automation/export/CMExportJobOptions.h"
#include "automation/export/CMExportLibraryLoader.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/report/CMReportFace.h"
#include "automation/report/ViewerWindowRegistry.h"
#include "engines/exportlibs/ExportRecordBytes.h"
#include "export/dialogs/RXExportDialog.h"
#include "export/supervisor/RFExportSupervisor.h"
#include "platform/com/ComPtr.h"
#include "platform/user/Windows.h"
#include "report/document/RDReportAutomationFace.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/report/ViewerTestSinks.h"
#include "tests/export/supervisor/RecordingFormatLibrary.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/pages/OrdersYearReport.h"
#include "tools/lumora/pages/SupervisedReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A format library that starts every job it is given.
class ViewerExportFormat final : public exporttest::RecordingFormatLibrary {
public:
    // Answering 1 tells the caller that the library takes wide text. The destination library below
    // answers the same.
    int32_t isWide() const override { return 1; }
    // Returns 0 for success and reports no items of its own: the item table is null and the count
    // 0, so the caller has no table to read or keep alive. All three out parameters are written on
    // this single path.
    int32_t initExportFormat(uint32_t, const XRObjectTable*, uint32_t, uint32_t, void*, uint32_t* instance,
        const XRObjectTable** itemTable, uint32_t* outputItems) override
    {
        *instance = 1;
        *itemTable = nullptr;
        *outputItems = 0;
        return 0;
    }
};

// A destination library that takes every delivery.
class ViewerExportDestination final : public RXExportDestinationDLL {
public:
    ViewerExportDestination() : RXExportDestinationDLL(CString(u"/test/xpdviewer.so"), XR_ENGINE_VERSION)
    {
        // The info record is made once, here, and m_info keeps what addRecord returned, because
        // initExportDestination hands that value out together with the table.
        m_info = m_table.addRecord(XR_DESTINATION_INFO_SIZE);
    }
    int32_t isWide() const override { return 1; }
    int32_t initialize(uint32_t) override { return 0; }
    int32_t terminate() override { return 0; }
    uint32_t getVersion() override { return 0x500; }
    uint32_t getExportDestinations(const XRObjectTable**) override { return 0; }
    // The table handed out belongs to this object, so the library has to outlive any job that
    // still reads its destination info.
    int32_t initExportDestination(uint32_t, uint32_t, void*, const XRObjectTable*, uint32_t, uint32_t* instance,
        const XRObjectTable** infoTable, uint32_t* destinationInfo) override
    {
        *instance = 1;
        *infoTable = m_table.table();
        *destinationInfo = m_info;
        return 0;
    }
    int32_t termExportDestination(uint32_t, uint32_t) override { return 0; }
    // The four option conversions answer 7, unlike the 0 of the calls that are meant to work. The
    // confirming host leaves both option blocks empty, so the job succeeds without a conversion
    // having to.
    int32_t encodeDestinationOptions(uint32_t, void*, XRBytes*) override { return 7; }
    int32_t decodeDestinationOptions(const XRBlock*, void**) override { return 7; }
    int32_t a2wDestinationOptions(void*, void**) override { return 7; }
    int32_t w2aDestinationOptions(void*, void**) override { return 7; }
    int32_t freeDestinationOptions(uint32_t, void*) override { return 0; }
    int32_t exportToDestination(uint32_t, const XRObjectTable*, uint32_t) override
    {
        // Counted so that the test can tell a job that reached its destination from one that
        // merely ended without an error.
        ++deliveries;
        return 0;
    }
    std::u16string getErrorText(uint32_t) override { return u"destination says no"; }

    int32_t deliveries = 0;

private:
    // Backs the pointer given out as infoTable and therefore lives as long as the library.
    exportlibs::TableBuilder m_table;
    uint32_t m_info = 0;
};

class ViewerExportOffers final : public ExportOfferSource {
public:
    // One format and one destination are offered, each at index 0. The loader does not compare
    // names with these, since findLibraries ignores the names it is given.
    std::vector<ExportOffer> formats() override { return {{u"xpfpdf", 0, u"Portable Document"}}; }
    std::vector<ExportOffer> destinations() override { return {{u"xpdviewer", 0, u"Viewer"}}; }
};

// The test's libraries for any name asked.
class ViewerExportLoader final : public CMExportLibraryLoader {
public:
    uint32_t buildLists() override { return 0; }
    // Answers every lookup with the loader's own two libraries and echoes the indices asked for,
    // so the entries match the request whatever the names were. The pointers refer to members,
    // which means the loader must stay alive while an export uses them.
    uint32_t findLibraries(const std::u16string&, uint32_t formatIndex, const std::u16string&,
        uint32_t destinationIndex, CMFoundExportLibraries& found) override
    {
        // Resetting first leaves every field that is not set below at its default, even when the
        // caller reuses the structure.
        found = CMFoundExportLibraries();
        found.formatLibrary = &format;
        found.formatEntry.index = formatIndex;
        found.destinationLibrary = &destination;
        found.destinationEntry.index = destinationIndex;
        return 0;
    }
    ExportOfferSource& offers() override { return m_offers; }

    ViewerExportFormat format;
    ViewerExportDestination destination;

private:
    ViewerExportOffers m_offers;
};

// Confirms the dialog, noting the supervisor's dialog parent, and leaves
// the libraries' options empty.
class ViewerExportConfirmingHost final : public CMExportHost {
public:
    bool runExportDialog(RXExportDialog&, const CMExportOptionRecord&) override
    {
        // The parent is read while the dialog would be open, the one moment at which the test can
        // see it, for it is null again after the call. A missing supervisor is noted as null and
        // so fails the comparison with the viewer's window.
        owners.push_back(supervisor ? supervisor->getDialogParent() : nullptr);
        return true;
    }
    uint32_t promptForOptions(const CMFoundExportLibraries&, const CMExportOptionRecord&, CMExportJobOptions&,
        std::vector<uint8_t>& formatBlock, std::vector<uint8_t>& destinationBlock) override
    {
        formatBlock.clear();
        destinationBlock.clear();
        return 0;
    }
    // Null means that there is no progress window, so the job runs without any user interface.
    std::unique_ptr<ExportProgressView> makeProgressView(RFExportRouter&, bool) override { return nullptr; }

    // Not owned. SetUp fills it in before the host is installed.
    CMPrintingSupervisor* supervisor = nullptr;
    std::vector<HWND> owners;
};

class ViewerExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The maker in place is taken out and remembered before CMReportFace::install runs, so
        // that TearDown can put it back for later tests.
        m_previousFace = RDReportAutomationFace::setMaker(nullptr);
        CMReportFace::install();
        ASSERT_NO_FATAL_FAILURE(WriteOrdersYearReport(m_report));
        m_servingModule.emplace();
        ASSERT_NO_FATAL_FAILURE(ServeOrdersYearReport(m_served, m_report));
        // Remembered dialog selections and library lists are process-wide, so both are emptied
        // before this test's loader takes over.
        RXExportDialog::ForgetSelections();
        ClearExportLibraryLists();
        m_previousLoader = SetExportLibraryLoader(&m_loader);
        m_host.supervisor = m_served.supervisor;
        m_previousHost = SetExportHost(&m_host);
        RDReportDocument& document = *m_served.run.document();
        ASSERT_EQ(document.queryInterfaceAndActivate(IID_ILumoraReportExport, reinterpret_cast<void**>(m_export.out())),
            S_OK);
        DWORD cookie = 0;
        // The cookie goes through a local and reaches m_cookie only on success. A zero m_cookie
        // therefore means that nothing was advised.
        ASSERT_EQ(document.getReportExportEventsConnPt().getConnectionPoint()->Advise(&m_sink, &cookie), S_OK);
        m_cookie = cookie;
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early. The check keeps it from touching a document
        // that may never have been served.
        if (m_cookie)
            (void)m_served.run.document()->getReportExportEventsConnPt().getConnectionPoint()->Unadvise(m_cookie);
        // The interface is released while m_served still holds the document behind it.
        m_export.reset();
        (void)SetExportLibraryLoader(m_previousLoader);
        (void)SetExportHost(m_previousHost);
        ClearExportLibraryLists();
        (void)RDReportAutomationFace::setMaker(m_previousFace);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "orders.rpt";
    // Empty until SetUp has written the report. Members are destroyed in reverse order, so
    // m_served goes before this module and this one before m_module.
    std::optional<TestModule> m_servingModule;
    RDReportAutomationFace::Maker m_previousFace = nullptr;
    SupervisedReport m_served;
    ViewerExportLoader m_loader;
    ViewerExportConfirmingHost m_host;
    CMExportLibraryLoader* m_previousLoader = nullptr;
    CMExportHost* m_previousHost = nullptr;
    ComPtr<ILumoraReportExport> m_export;
    viewertest::RecordingExportSink m_sink;
    DWORD m_cookie = 0;
};

TEST_F(ViewerExportTest, ACompletedExportFiresExportCompletedAndAnswersAsTheSink)
{
    HWND viewer = CreateWindowExW(0, u"Edit", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(viewer, nullptr);
    // The call takes a LONG, which cannot be relied on to hold a window handle, so the viewer is
    // named by its registry number.
    const uint32_t number = ViewerWindowRegistry::registerWindow(viewer);
    // S_FALSE is a success code other than the usual S_OK, so getting it back shows that the
    // sink's answer was passed on.
    m_sink.answer = S_FALSE;
    const HRESULT result = m_export->ExportReportView(static_cast<LONG>(number), nullptr, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_served.supervisor->getProgress(), lmPrintingCompleted);
    EXPECT_EQ(result, S_FALSE);
    EXPECT_EQ(m_sink.events, std::vector<std::string>{"completed 0 0"});
    // Exactly one entry: the dialog ran once, with the viewer as its parent.
    EXPECT_EQ(m_host.owners, std::vector<HWND>{viewer});
    EXPECT_EQ(m_served.supervisor->getDialogParent(), nullptr);
    // At least one, because the test does not fix how many deliveries a job makes.
    EXPECT_GE(m_loader.destination.deliveries, 1);
    // The number is withdrawn first, so the registry never names a destroyed window.
    ViewerWindowRegistry::unregisterWindow(viewer);
    (void)DestroyWindow(viewer);
}

} // namespace
