// The report's printer as a host reads and changes it through IReport:
// the names, the device settings and the new printer every change builds,
// on the spooler's built-in printer alone.
#include "automation/report/CMReportFace.h"

#include "foundation/module/PEApp.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// What the members hand to the print system for a new printer: the names
// and a copy of the settings record, before the driver merges its own.
struct PrinterMembersHandOver {
    int calls = 0;
    CString driver;
    CString device;
    CString port;
    DevModePtr settings;
};
PrinterMembersHandOver printerMembersHandOver;

std::unique_ptr<Printer> printerMembersRecordingMaker(const char16_t* driver, const char16_t* device,
    const char16_t* port, const DEVMODEW* devmode, int16_t strict)
{
    ++printerMembersHandOver.calls;
    printerMembersHandOver.driver = CString(driver);
    printerMembersHandOver.device = CString(device);
    printerMembersHandOver.port = CString(port);
    printerMembersHandOver.settings.reset();
    if (devmode) {
        printerMembersHandOver.settings = AllocateDevMode(devmode->dmSize);
        std::memcpy(printerMembersHandOver.settings.get(), devmode, devmode->dmSize);
    }
    return createSpecificPrinter(driver, device, port, devmode, strict);
}

class ReportPrinterMembersTest : public ::testing::Test {
protected:
    ReportPrinterMembersTest()
    {
        document = new RDReportDocument;
        document->m_bAutoDelete = FALSE;
    }
    ~ReportPrinterMembersTest() override
    {
        document->ExternalRelease();
        SetPrinterObjectMaker(m_previousMaker);
        printerMembersHandOver = {};
    }

    void SetUp() override
    {
        ASSERT_TRUE(document->OnNewDocument());
        m_previousMaker = SetPrinterObjectMaker(printerMembersRecordingMaker);
    }

    static ComPtr<IReport> printerFaceOf(RDReportDocument* of)
    {
        IReport* face = nullptr;
        EXPECT_EQ(of->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        return ComPtr<IReport>::adopt(face);
    }
    Printer* printer() { return document->getReportDefinition()->getPrinter(); }
    // The settings of the report's printer, as the printer hands them out.
    DevModePtr printerSettings()
    {
        CString driver, device, port;
        DevModePtr settings;
        EXPECT_NE(printer()->getSettings(driver, device, port, settings), 0);
        return settings;
    }

    TemporaryFolder m_folder;
    ScopedEnvironment m_cups{"LUMORA_CUPS", "off"};
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
    ScopedEnvironment m_tmpdir{"TMPDIR", m_folder.path().c_str()};
    PEApp m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
    PrinterObjectMaker m_previousMaker = nullptr;
};

std::u16string printerBstrText(BSTR text)
{
    return text ? std::u16string(text) : std::u16string(u"(null)");
}

TEST_F(ReportPrinterMembersTest, TheDefaultPrinterHasEmptyNames)
{
    const ComPtr<IReport> report = printerFaceOf(document);
    ASSERT_NE(printer(), nullptr);
    ASSERT_EQ(printer()->isDefault(), 1);
    using Get = HRESULT (IReport::*)(BSTR*);
    for (const Get get : {&IReport::get_PrinterName, &IReport::get_DriverName, &IReport::get_PortName}) {
        BSTR name = nullptr;
        ASSERT_EQ(((*report).*get)(&name), S_OK);
        EXPECT_EQ(printerBstrText(name), u"");
        SysFreeString(name);
        EXPECT_EQ(((*report).*get)(nullptr), E_POINTER);
    }
}

TEST_F(ReportPrinterMembersTest, AnOrientationPutWithoutSettingsMakesANewRecordOfTheOrientationAlone)
{
    const ComPtr<IReport> report = printerFaceOf(document);
    ASSERT_EQ(printerSettings(), nullptr) << "a new report's default printer has no settings of its own";
    LMPaperOrientation orientation = lmLandscape;
    ASSERT_EQ(report->get_PaperOrientation(&orientation), S_OK);
    EXPECT_EQ(orientation, lmDefaultPaperOrientation);
    const Printer* before = printer();
    EXPECT_EQ(report->put_PaperOrientation(static_cast<LMPaperOrientation>(3)), E_INVALIDARG);
    EXPECT_EQ(report->put_PaperOrientation(static_cast<LMPaperOrientation>(-1)), E_INVALIDARG);
    EXPECT_EQ(printer(), before) << "a refused put keeps the printer";
    EXPECT_EQ(printerMembersHandOver.calls, 0);
    ASSERT_EQ(report->put_PaperOrientation(lmLandscape), S_OK);
    EXPECT_NE(printer(), before) << "every change builds a new printer";
    ASSERT_EQ(printerMembersHandOver.calls, 1);
    const DEVMODEW* record = printerMembersHandOver.settings.get();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->dmSize, 220);
    EXPECT_EQ(record->dmDriverExtra, 0);
    EXPECT_EQ(record->dmFields, DM_ORIENTATION);
    EXPECT_EQ(record->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(record->dmPaperSize, 0);
    EXPECT_EQ(printerMembersHandOver.device, CString(u"")) << "the default printer keeps no names";
    const DevModePtr settings = printerSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->dmOrientation, DMORIENT_LANDSCAPE);
    ASSERT_EQ(report->get_PaperOrientation(&orientation), S_OK);
    EXPECT_EQ(orientation, lmLandscape);
    EXPECT_TRUE(document->IsModified());
}

// An existing record keeps its fields; every accepted value goes in as it is
// and the printer made from it answers it.
TEST_F(ReportPrinterMembersTest, PaperSizePutsKeepTheRecordsFieldsAndRefuseSizesAbove256)
{
    const ComPtr<IReport> report = printerFaceOf(document);
    ASSERT_EQ(report->put_PaperOrientation(lmPortrait), S_OK);
    struct Case {
        int32_t size;
        HRESULT result;
    };
    const Case cases[] = {{lmPaperA4, S_OK}, {257, E_INVALIDARG}, {-2, E_INVALIDARG}, {lmPaperLegal, S_OK},
        {lmPaperUser, S_OK}, {lmPaperA5, S_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const int before = printerMembersHandOver.calls;
        EXPECT_EQ(report->put_PaperSize(static_cast<LMPaperSize>(c.size)), c.result);
        if (c.result != S_OK) {
            EXPECT_EQ(printerMembersHandOver.calls, before) << "a refused size builds no printer";
            continue;
        }
        ASSERT_EQ(printerMembersHandOver.calls, before + 1);
        const DEVMODEW& record = *printerMembersHandOver.settings;
        EXPECT_EQ(record.dmPaperSize, c.size);
        EXPECT_NE(record.dmFields & DM_ORIENTATION, 0u) << "the printer's record keeps its fields";
        EXPECT_EQ(record.dmOrientation, DMORIENT_PORTRAIT);
        LMPaperOrientation orientation = lmDefaultPaperOrientation;
        ASSERT_EQ(report->get_PaperOrientation(&orientation), S_OK);
        EXPECT_EQ(orientation, lmPortrait);
        if (c.size == lmPaperUser)
            continue; // a user size without its length and width is the driver's to settle
        LMPaperSize size = static_cast<LMPaperSize>(-7);
        ASSERT_EQ(report->get_PaperSize(&size), S_OK);
        EXPECT_EQ(size, c.size);
    }
}

// The printer belongs to the main report: a subreport changes that one.
TEST_F(ReportPrinterMembersTest, ASubreportChangesTheMainReportsPrinter)
{
    auto* subreport = new RDReportDocument(document, 0);
    ASSERT_TRUE(subreport->OnNewDocument());
    const ComPtr<IReport> sub = printerFaceOf(subreport);
    ASSERT_EQ(sub->put_PaperOrientation(lmLandscape), S_OK);
    const DevModePtr settings = printerSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->dmOrientation, DMORIENT_LANDSCAPE);
    LMPaperOrientation orientation = lmDefaultPaperOrientation;
    ASSERT_EQ(printerFaceOf(document)->get_PaperOrientation(&orientation), S_OK);
    EXPECT_EQ(orientation, lmLandscape);
}

TEST_F(ReportPrinterMembersTest, WhileTheReportPrintsPutsAndTheGuardedGetsAreRefused)
{
    const ComPtr<IReport> report = printerFaceOf(document);
    document->beginPrinting();
    EXPECT_EQ(report->put_PaperOrientation(lmLandscape), E_ACCESSDENIED);
    EXPECT_EQ(report->put_PaperSize(lmPaperA4), E_ACCESSDENIED);
    LMPaperSize size = lmPaperA4;
    EXPECT_EQ(report->get_PaperSize(&size), E_ACCESSDENIED);
    LMPaperOrientation orientation = lmLandscape;
    EXPECT_EQ(report->get_PaperOrientation(&orientation), S_OK) << "the orientation get has no guard";
    EXPECT_EQ(orientation, lmDefaultPaperOrientation);
    document->endPrinting();
}

} // namespace
