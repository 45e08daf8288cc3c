// The report's printer as a host reads and changes it through IReport:
// the names, the device settings and the new printer every change builds,
// on the spooler's built-in printer alone.
#include "automation/report/CMReportFace.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/printers/PrintDialogs.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "foundation/printers/UnPrinter.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/spooler/BuiltInPrinter.h"
#include "platform/spooler/CupsMedia.h"
#include "platform/spooler/PrinterSettings.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>

namespace {

// What the members hand to the print system for a new printer: the names
// and a copy of the settings record, before the driver merges its own.
struct PrinterMembersHandOver {
    // Goes up in both makers, the recording one and the one without printers. Tests compare it
    // before and after a put to show that a refused value never reached the maker.
    int calls = 0;
    CString driver;
    CString device;
    CString port;
    // Null when the maker was called without a settings record, which is itself something the
    // tests check.
    DevModePtr settings;
};
// The makers are free functions with no fixture to write to, so what they saw is kept at namespace
// scope. The fixture's destructor clears it, and calls therefore starts at 0 in each test.
PrinterMembersHandOver printerMembersHandOver;

// Notes the request and then passes it on unchanged to createSpecificPrinter. A test can so check
// both sides: the record as the report handed it over, and the working printer that came of it.
std::unique_ptr<Printer> printerMembersRecordingMaker(const char16_t* driver, const char16_t* device,
    const char16_t* port, const DEVMODEW* devmode, int16_t strict)
{
    ++printerMembersHandOver.calls;
    printerMembersHandOver.driver = CString(driver);
    printerMembersHandOver.device = CString(device);
    printerMembersHandOver.port = CString(port);
    // The old copy goes first, so a call without a record leaves null here instead of the settings
    // of the call before. The SelectPrinter test relies on that.
    printerMembersHandOver.settings.reset();
    if (devmode) {
        // The caller's record is only borrowed for the call, hence a copy. It takes dmSize bytes,
        // the public part; driver bytes that follow them are not copied, so tests should read
        // public fields only.
        printerMembersHandOver.settings = AllocateDevMode(devmode->dmSize);
        std::memcpy(printerMembersHandOver.settings.get(), devmode, devmode->dmSize);
    }
    return createSpecificPrinter(driver, device, port, devmode, strict);
}

// Gives each test a new main report and the recording maker. The document is made in the
// constructor body, after the environment, module and report helpers below are in place, and is
// released in the destructor body, while they still exist.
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
        // Puts back the maker that was there before SetUp. This also undoes a maker that a test
        // installed later, so such a test need not restore it.
        SetPrinterObjectMaker(m_previousMaker);
        printerMembersHandOver = {};
    }

    void SetUp() override
    {
        // The new document comes before the recording maker is installed, so a printer made while
        // it is set up is not counted and tests can expect exact numbers of calls.
        ASSERT_TRUE(document->OnNewDocument());
        m_previousMaker = SetPrinterObjectMaker(printerMembersRecordingMaker);
    }

    // The reference that comes back with the interface is adopted, not counted again, so the
    // ComPtr gives it up once when it goes out of scope.
    static ComPtr<IReport> printerFaceOf(RDReportDocument* of)
    {
        IReport* face = nullptr;
        EXPECT_EQ(of->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        return ComPtr<IReport>::adopt(face);
    }
    // Asks the definition afresh on each call, because an accepted change replaces the printer
    // object. Pointers taken before a change are used in these tests for comparing addresses, not
    // for reading through them.
    Printer* printer() { return document->getReportDefinition()->getPrinter(); }
    RDReportDefinition& definition() { return *document->getReportDefinition(); }
    // The settings of the report's printer, as the printer hands them out.
    DevModePtr printerSettings()
    {
        CString driver, device, port;
        DevModePtr settings;
        // A result other than 0 is success and says nothing about the record: a printer without
        // settings of its own succeeds too and leaves settings null.
        EXPECT_NE(printer()->getSettings(driver, device, port, settings), 0);
        return settings;
    }

    // The order of these members matters. The folder must exist before the two variables that
    // point into it, and the variables must be set before the module and the reports are
    // constructed. Destruction runs the other way round.
    TemporaryFolder m_folder;
    ScopedEnvironment m_cups{"LUMORA_CUPS", "off"};
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
    ScopedEnvironment m_tmpdir{"TMPDIR", m_folder.path().c_str()};
    TestModule m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
    PrinterObjectMaker m_previousMaker = nullptr;
};

// Marks a null BSTR as "(null)". By COM convention null and empty strings mean the same, but these
// tests tell them apart: the default printer answers an allocated empty name, a missing printer
// answers null.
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
    // The three name gets share one signature, so a pointer to member runs the same checks on
    // each, including the refusal of a null out pointer.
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
    // Starts at a value other than the expected one, so a get that returned S_OK without writing
    // would fail the next check.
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
    // Points into the recorded copy, which the next call of the recording maker replaces; it holds
    // here because no other change follows in this test.
    const DEVMODEW* record = printerMembersHandOver.settings.get();
    ASSERT_NE(record, nullptr);
    // 220 bytes is the size of the wide DEVMODEW structure. With dmDriverExtra at 0 the record is
    // the public part alone.
    EXPECT_EQ(record->dmSize, 220);
    EXPECT_EQ(record->dmDriverExtra, 0);
    // Compared for equality, not masked: one more flag would mean that the put had claimed a field
    // nobody set. The paper size of 0 below shows the same for the values.
    EXPECT_EQ(record->dmFields, DM_ORIENTATION);
    EXPECT_EQ(record->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(record->dmPaperSize, 0);
    EXPECT_EQ(printerMembersHandOver.device, CString(u"")) << "the default printer keeps no names";
    // This is the other end of the path: the settings read back from the finished printer, after
    // createSpecificPrinter has worked on the record handed over.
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
    // 257 is the first value above DMPAPER_USER, which is 256 and still accepted. The refused
    // sizes stand between accepted ones, so the put of Legal also shows that a refusal leaves the
    // report able to change.
    const Case cases[] = {{lmPaperA4, S_OK}, {257, E_INVALIDARG}, {-2, E_INVALIDARG}, {lmPaperLegal, S_OK},
        {lmPaperUser, S_OK}, {lmPaperA5, S_OK}};
    // The cases share one report, so each accepted put starts from the record the previous one
    // left. The portrait orientation set once before the loop has to survive them all.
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
        // No paper size has the value -7, so the comparison below passes only if the get has
        // written its answer.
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
    // The put goes through the subreport's interface, while printerSettings() and the last get
    // read the main report, so the landscape value can arrive only by way of the shared printer.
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
    // The size get is refused during printing although it changes nothing, unlike the orientation
    // get below. A host that polls both while printing gets two different results.
    EXPECT_EQ(report->get_PaperSize(&size), E_ACCESSDENIED);
    LMPaperOrientation orientation = lmLandscape;
    EXPECT_EQ(report->get_PaperOrientation(&orientation), S_OK) << "the orientation get has no guard";
    // The variable started as landscape and the landscape put was refused, so the default here
    // shows both that the get wrote its answer and that the refused put left no trace.
    EXPECT_EQ(orientation, lmDefaultPaperOrientation);
    document->endPrinting();
}

// A user size goes to the print system as 256 with its length and width;
// a CUPS destination, which takes only the media it lists, matches it to
// its A4 (PWG iso_a4_210x297mm), and the built-in printer to its own A4.
TEST_F(ReportPrinterMembersTest, AUserPaperSizeIs256WithItsDimensionsAndMatchesA4AmongCupsMedia)
{
    const ComPtr<IReport> report = printerFaceOf(document);
    ASSERT_EQ(report->put_PaperOrientation(lmPortrait), S_OK);
    // Length comes first, then width, in tenths of a millimetre as DEVMODE counts them: 2970 is
    // 297 mm and 2100 is 210 mm, an upright A4 sheet.
    ASSERT_EQ(report->SetUserPaperSize(2970, 2100), S_OK);
    const DEVMODEW record = *printerMembersHandOver.settings;
    EXPECT_EQ(record.dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(record.dmPaperLength, 2970);
    EXPECT_EQ(record.dmPaperWidth, 2100);
    // All three flags must be set together, since without the length and width flags the 256 would
    // name a user size of unknown dimensions. The mask lets the orientation flag stand beside
    // them.
    EXPECT_EQ(record.dmFields & (DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH),
        DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH);
    EXPECT_EQ(record.dmOrientation, DMORIENT_PORTRAIT) << "the record's other fields stay";

    // From here the recorded settings are merged by hand into a model of a CUPS destination, apart
    // from the report, whose own printer is the built-in one.
    PrinterModel destination = BuiltInPrinterModel();
    // Media dimensions are in hundredths of a millimetre, ten times finer than the record's. The
    // record's 2100 by 2970 is therefore 21000 by 29700 here, which is the second entry and
    // neither Letter nor A5.
    destination.papers = PaperOptionsFromMedia({
        {"na_letter_8.5x11in", u"", 21590, 27940, 423, 423, 423, 423},
        {"iso_a4_210x297mm", u"", 21000, 29700, 423, 423, 423, 423},
        {"iso_a5_148x210mm", u"", 14800, 21000, 423, 423, 423, 423},
    });
    // With the size limits at 0 the destination offers no range for custom sizes, which leaves the
    // listed papers as the way to settle a user size.
    destination.minWidth = destination.minLength = destination.maxWidth = destination.maxLength = 0;
    PrinterDevMode merged = DefaultSettings(destination);
    ASSERT_TRUE(MergeSettings(destination, merged, record));
    EXPECT_EQ(merged.devmode.dmPaperSize, DMPAPER_A4);
    // The resolved page is back in tenths of a millimetre, and with portrait orientation the 2100
    // stays the width.
    const PageSetup page = ResolvePageSetup(destination, merged);
    EXPECT_EQ(page.width, 2100);
    EXPECT_EQ(page.length, 2970);

    LMPaperSize size = lmDefaultPaperSize;
    ASSERT_EQ(report->get_PaperSize(&size), S_OK);
    EXPECT_EQ(size, lmPaperA4) << "the built-in printer has A4 too";
}

TEST_F(ReportPrinterMembersTest, DuplexAndSourceTakeAnyValueAndAnswerTheirDefaultsWithoutSettings)
{
    const ComPtr<IReport> report = printerFaceOf(document);
    LMPaperSource source = lmPRBinUpper;
    ASSERT_EQ(report->get_PaperSource(&source), S_OK);
    EXPECT_EQ(source, lmPRBinAuto);
    LMPrinterDuplexType duplex = lmPRDPVertical;
    ASSERT_EQ(report->get_PrinterDuplex(&duplex), S_OK);
    EXPECT_EQ(duplex, lmPRDPDefault);
    // The duplex value 5 goes through unchecked, where the orientation put refuses 3. Since the
    // report had no settings before, the record then carries the duplex flag and no other.
    ASSERT_EQ(report->put_PrinterDuplex(static_cast<LMPrinterDuplexType>(5)), S_OK);
    EXPECT_EQ(printerMembersHandOver.settings->dmFields, DM_DUPLEX);
    EXPECT_EQ(printerMembersHandOver.settings->dmDuplex, 5);
    ASSERT_EQ(report->put_PaperSource(lmPRBinManual), S_OK);
    // Masked this time, because the record now starts from the settings that the duplex put left
    // and may hold more than the source.
    EXPECT_NE(printerMembersHandOver.settings->dmFields & DM_DEFAULTSOURCE, 0u);
    EXPECT_EQ(printerMembersHandOver.settings->dmDefaultSource, lmPRBinManual);
}

// Without any printer object the gets still answer what a printer without
// settings stands for, rather than leave the host's variable as it was.
TEST_F(ReportPrinterMembersTest, WithoutAPrinterTheGetsWriteTheirDefaultsAndThePutsChangeNothing)
{
    // The font manager is built on the printer and goes first.
    definition().setFontManager(nullptr);
    // From here getPrinter() answers null. The gets must cope with that, and a put reports S_OK
    // although it has nothing to change and never calls the maker.
    definition().setOwnPrinter(nullptr);
    ASSERT_EQ(printer(), nullptr);
    const ComPtr<IReport> report = printerFaceOf(document);
    LMPaperSource source = lmPRBinUpper;
    EXPECT_EQ(report->get_PaperSource(&source), S_OK);
    EXPECT_EQ(source, lmPRBinAuto);
    LMPaperOrientation orientation = lmLandscape;
    EXPECT_EQ(report->get_PaperOrientation(&orientation), S_OK);
    EXPECT_EQ(orientation, lmDefaultPaperOrientation);
    LMPaperSize size = lmPaperA4;
    EXPECT_EQ(report->get_PaperSize(&size), S_OK);
    EXPECT_EQ(size, lmDefaultPaperSize);
    BSTR name = SysAllocString(u"left over");
    // The get overwrites the pointer without freeing what it held, as COM does with out
    // parameters. This second pointer keeps the first string so that it can be freed.
    BSTR kept = name;
    EXPECT_EQ(report->get_PrinterName(&name), S_OK);
    EXPECT_EQ(name, nullptr);
    SysFreeString(kept);
    EXPECT_EQ(report->put_PaperOrientation(lmLandscape), S_OK);
    EXPECT_EQ(printerMembersHandOver.calls, 0);
    EXPECT_EQ(printer(), nullptr);
}

// The print system with no printer at all: whatever is asked for, the
// factory can only give a printer that does not print.
std::unique_ptr<Printer> printerMembersNoPrinterMaker(const char16_t*, const char16_t*, const char16_t*,
    const DEVMODEW* devmode, int16_t)
{
    // Only the count is updated. The names and settings in the record stay those of the last call
    // that went through the recording maker.
    ++printerMembersHandOver.calls;
    return std::make_unique<UnPrinter>(devmode);
}

// GetErrorInfo hands over the thread's error object and clears it, so the text can be read once
// per failure; a second call without a new error gives an empty string.
std::u16string printerMembersErrorText()
{
    IErrorInfo* info = nullptr;
    // With no error object set the function returns S_FALSE, which is a success code, so the
    // result is compared with S_OK itself.
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return u"";
    BSTR text = nullptr;
    (void)info->GetDescription(&text);
    info->Release();
    std::u16string result = printerBstrText(text);
    SysFreeString(text);
    return result;
}

TEST_F(ReportPrinterMembersTest, SelectPrinterFallsBackToTheDefaultPrinterAndFailsWithoutAnyPrinter)
{
    const ComPtr<IReport> report = printerFaceOf(document);
    // Gives the current printer landscape settings, so that the null record further down shows
    // SelectPrinter does not carry them over.
    ASSERT_EQ(report->put_PaperOrientation(lmLandscape), S_OK);
    const Printer* before = printer();
    BSTR driver = SysAllocString(u"Nobody's Driver");
    BSTR unknown = SysAllocString(u"No Such Printer");
    BSTR port = SysAllocString(u"LPT9:");
    // An unknown name is no error as long as some printer can be had. The maker is asked for the
    // name as given, and the printer that comes back is the default one with its empty name.
    ASSERT_EQ(report->SelectPrinter(driver, unknown, port), S_OK);
    EXPECT_NE(printer(), before);
    EXPECT_EQ(printerMembersHandOver.device, CString(u"No Such Printer"));
    EXPECT_EQ(printerMembersHandOver.settings, nullptr) << "a selected printer starts from its own settings";
    EXPECT_EQ(printer()->isDefault(), 1);
    BSTR name = nullptr;
    ASSERT_EQ(report->get_PrinterName(&name), S_OK);
    EXPECT_EQ(printerBstrText(name), u"");
    SysFreeString(name);

    BSTR builtIn = SysAllocString(u"Lumora Default Printer");
    // The device name alone is enough to find the printer; null driver and port are accepted.
    ASSERT_EQ(report->SelectPrinter(nullptr, builtIn, nullptr), S_OK);
    ASSERT_EQ(report->get_PrinterName(&name), S_OK);
    EXPECT_EQ(printerBstrText(name), u"Lumora Default Printer");
    SysFreeString(name);

    (void)SetPrinterObjectMaker(printerMembersNoPrinterMaker);
    const Printer* kept = printer();
    // Clears an error object left from earlier on this thread, so the text read below must come
    // from the failing SelectPrinter.
    SetErrorInfo(0, nullptr);
    // 0x80040200 is a failure code in the interface facility, and adding 30415 (0x76CF) gives
    // 0x800478CF. The orientation put below fails with the same code, because it needs a new
    // printer from the same maker.
    EXPECT_EQ(report->SelectPrinter(driver, unknown, port), static_cast<HRESULT>(0x80040200u + 30415));
    EXPECT_EQ(printerMembersErrorText(), u"Invalid printer specified.");
    EXPECT_EQ(printer(), kept) << "no usable printer leaves the report's";
    EXPECT_EQ(report->put_PaperOrientation(lmPortrait), static_cast<HRESULT>(0x80040200u + 30415));
    // Input strings remain the caller's, so the test frees them after its last use of them.
    for (BSTR text : {driver, unknown, port, builtIn})
        SysFreeString(text);
}

// The host's print-setup dialog, answering as a person would.
class PrinterMembersSetupHost final : public IPrintDialogHost {
public:
    int answer = IDCANCEL;
    HWND shownOver = nullptr;
    int shown = 0;

    int runPrintDialog(HWND, HGLOBAL, HGLOBAL, PrintOptions&) override { return IDCANCEL; }
    // Fills in the choice only when the answer is IDOK and leaves it untouched on cancel. The
    // parent window is noted either way, and the count shows whether the dialog was reached at
    // all.
    int runPrintSetupDialog(HWND parent, HGLOBAL, HGLOBAL, bool, PrintSetupChoice& choice) override
    {
        ++shown;
        shownOver = parent;
        if (answer == IDOK) {
            choice.device = u"Lumora Default Printer";
            choice.driver = u"Lumora PDF";
            choice.port = u"FILE:";
            choice.devMode = NewPublicDevMode();
            // Only fields flagged in dmFields count as set, so the orientation needs its flag as
            // well as its value.
            choice.devMode->dmFields = DM_ORIENTATION;
            choice.devMode->dmOrientation = DMORIENT_LANDSCAPE;
        }
        return answer;
    }
};

TEST_F(ReportPrinterMembersTest, PrinterSetupTakesTheChosenPrinterAndKeepsTheReportsOnCancel)
{
    PrinterMembersSetupHost host;
    IPrintDialogHost* previous = SetPrintDialogHost(&host);
    const ComPtr<IReport> report = printerFaceOf(document);
    const Printer* before = printer();
    // 7 is neither of the two answers, so both the 1 for cancel and the later 0 must have been
    // written by the call.
    LONG cancelled = 7;
    // Cancelling is not a failure: the call returns S_OK, and only the out value tells the host
    // that the printer stayed.
    ASSERT_EQ(report->PrinterSetupEx(0, &cancelled), S_OK);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(printer(), before);
    EXPECT_EQ(host.shown, 1);

    host.answer = IDOK;
    ASSERT_EQ(report->PrinterSetupEx(0, &cancelled), S_OK);
    EXPECT_EQ(cancelled, 0);
    EXPECT_NE(printer(), before);
    BSTR name = nullptr;
    ASSERT_EQ(report->get_PrinterName(&name), S_OK);
    EXPECT_EQ(printerBstrText(name), u"Lumora Default Printer");
    SysFreeString(name);
    LMPaperOrientation orientation = lmDefaultPaperOrientation;
    ASSERT_EQ(report->get_PaperOrientation(&orientation), S_OK);
    EXPECT_EQ(orientation, lmLandscape);

    const HWND window = CreateWindowExW(0, u"Static", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The interface takes windows as a LONG, so the handle is narrowed here. The check of
    // shownOver shows that the dialog receives the same window again.
    const auto handle = static_cast<LONG>(reinterpret_cast<intptr_t>(window));
    host.answer = IDCANCEL;
    ASSERT_EQ(report->PrinterSetup(handle), S_OK);
    EXPECT_EQ(host.shownOver, window);
    ASSERT_TRUE(DestroyWindow(window));
    const int shownBefore = host.shown;
    // The handle is checked before the dialog is run, so the count stays as it was. 30466 is
    // 0x7702, which makes the code 0x80047902.
    EXPECT_EQ(report->PrinterSetup(handle), static_cast<HRESULT>(0x80040200u + 30466)) << "the window is gone";
    EXPECT_EQ(host.shown, shownBefore);
    EXPECT_EQ(report->PrinterSetupEx(0, nullptr), E_POINTER);
    document->beginPrinting();
    EXPECT_EQ(report->PrinterSetup(0), E_ACCESSDENIED);
    // With three null names the answer is still E_ACCESSDENIED, the result of the printing guard.
    EXPECT_EQ(report->SelectPrinter(nullptr, nullptr, nullptr), E_ACCESSDENIED);
    EXPECT_EQ(report->CancelPrinting(), S_OK) << "cancelling is for the time the report prints";
    document->endPrinting();
    EXPECT_EQ(report->CancelPrinting(), S_OK);
    SetPrintDialogHost(previous);
}

// The parent of later prompts stays with the printing supervisor; the
// setup dialog's own argument does not change it.
TEST_F(ReportPrinterMembersTest, TheDialogParentWindowGoesToThePrintingSupervisor)
{
    const ComPtr<IReport> report = printerFaceOf(document);
    CMPrintingSupervisor* supervisor = nullptr;
    ASSERT_EQ(document->getPrintingSupervisor(&supervisor), S_OK);
    const HWND window = CreateWindowExW(0, u"Static", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const auto handle = static_cast<LONG>(reinterpret_cast<intptr_t>(window));
    ASSERT_EQ(report->SetDialogParentWindow(handle), S_OK);
    EXPECT_EQ(supervisor->getDialogParent(), window);
    // 0 means no parent for this one dialog. The window stored in the supervisor must still be
    // there afterwards.
    ASSERT_EQ(report->PrinterSetup(0), S_OK);
    EXPECT_EQ(supervisor->getDialogParent(), window);
    document->beginPrinting();
    EXPECT_EQ(report->SetDialogParentWindow(0), E_ACCESSDENIED);
    document->endPrinting();
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(report->SetDialogParentWindow(handle), static_cast<HRESULT>(0x80040200u + 30466));
    // 0 is accepted and clears the stored parent, whereas the handle of a destroyed window, just
    // above, is refused.
    ASSERT_EQ(report->SetDialogParentWindow(0), S_OK);
    EXPECT_EQ(supervisor->getDialogParent(), nullptr);
}

// The page-margin puts on a Letter page (12240 x 15840 twips), on a printer
// that reports no margins (360 stands in) and on the built-in one (a sixth
// of an inch).
struct PrinterMarginCase {
    const char* what;
    // A pointer to the put under test lets one table drive all four sides.
    HRESULT (IReport::*put)(LONG);
    LONG value;
    HRESULT result;
};

// As a 32-bit LONG this is -2147483648, the smallest value. It is the one negative number with a
// meaning of its own; an ordinary one such as -1 is refused.
constexpr LONG printerMarginNotSet = static_cast<LONG>(0x80000000u);

// Every limit leaves 180 twips of page. Left and top ignore the opposite margin: 12240 - 180 =
// 12060 and 15840 - 180 = 15660. Right and bottom also subtract it: 12240 - 1440 - 180 = 10620 and
// 15840 - 1440 - 180 = 14220. The value after each limit is refused.
const PrinterMarginCase printerMarginCases[] = {
    {"left at its limit", &IReport::put_LeftMargin, 12060, S_OK},
    {"left past it", &IReport::put_LeftMargin, 12061, E_INVALIDARG},
    {"right at its limit beside a left of 1440", &IReport::put_RightMargin, 10620, S_OK},
    {"right past it", &IReport::put_RightMargin, 10621, E_INVALIDARG},
    {"top at its limit", &IReport::put_TopMargin, 15660, S_OK},
    {"top past it", &IReport::put_TopMargin, 15661, E_INVALIDARG},
    {"bottom beside a top of 1440", &IReport::put_BottomMargin, 14220, S_OK},
    {"bottom past it", &IReport::put_BottomMargin, 14221, E_INVALIDARG},
    {"negative", &IReport::put_LeftMargin, -1, E_INVALIDARG},
    {"zero", &IReport::put_BottomMargin, 0, S_OK},
};

TEST_F(ReportPrinterMembersTest, MarginPutsAreBoundedByTheLetterPage)
{
    // The same table must hold on both printers, since the limits come from the page size and the
    // opposite margin, not from the margins the printer reports.
    for (const bool noMargins : {true, false}) {
        for (const PrinterMarginCase& c : printerMarginCases) {
            SCOPED_TRACE(std::string(c.what) + (noMargins ? " without printer margins" : " on the built-in printer"));
            if (noMargins)
                definition().setPrinter(std::make_unique<UnPrinter>(), 1, true);
            else
                ASSERT_EQ(printerFaceOf(document)->put_PaperSize(lmPaperLetter), S_OK);
            SIZE page{};
            definition().getPrintablePageWidth(page);
            // The limits in the table are worked out for this page, so a printer with another
            // paper would make the cases below meaningless.
            ASSERT_EQ(page.cx, 12240);
            ASSERT_EQ(page.cy, 15840);
            // Set again for each case, in the order left, right, top, bottom. Otherwise a left
            // margin of 12060 accepted in one case would shift the limit for the right margin in
            // the next.
            definition().setPageMargins({1440, 1440, 1440, 1440});
            const ComPtr<IReport> report = printerFaceOf(document);
            EXPECT_EQ(((*report).*c.put)(c.value), c.result);
            std::array<int32_t, 4> margins{};
            (void)definition().getPageMargins(margins);
            // Turns the put into its index in that margin order, so the check reads the side that
            // was changed.
            const size_t side = c.put == &IReport::put_LeftMargin ? 0
                : c.put == &IReport::put_RightMargin             ? 1
                : c.put == &IReport::put_TopMargin               ? 2
                                                                 : 3;
            // A refused value leaves the side at its 1440; it is not cut down to the limit.
            EXPECT_EQ(margins[side], c.result == S_OK ? c.value : 1440);
        }
    }
}

// A margin put of "not set" takes the printer's margin, and every put
// leaves all four margins stored, no longer following the printer.
TEST_F(ReportPrinterMembersTest, AnUnsetMarginPutTakesThePrintersMarginAndStoresAllFour)
{
    struct Case {
        bool noMargins;
        LONG expectedTop;
    };
    for (const Case c : {Case{true, 360}, Case{false, 240}}) {
        SCOPED_TRACE(c.noMargins ? "a printer that reports 0" : "the built-in printer");
        if (c.noMargins)
            definition().setPrinter(std::make_unique<UnPrinter>(), 1, true);
        else
            definition().setPrinter(createSpecificPrinter(nullptr, u"Lumora Default Printer", nullptr, nullptr, 1), 1,
                true);
        ASSERT_NE(printer(), nullptr);
        // Three sides follow the printer and the bottom has a value of its own, so the test can
        // tell sides that get filled in from one that must be kept.
        definition().setPageMargins({printerMarginNotSet, printerMarginNotSet, printerMarginNotSet, 2000});
        // Cleared after the printer and margins are set up, so the modified flag checked below can
        // only come from the put.
        document->SetModifiedFlag(FALSE);
        const ComPtr<IReport> report = printerFaceOf(document);
        LONG top = 0;
        ASSERT_EQ(report->get_TopMargin(&top), S_OK);
        EXPECT_EQ(top, c.expectedTop) << "the margin in effect follows the printer";
        ASSERT_EQ(report->put_TopMargin(printerMarginNotSet), S_OK);
        // The const overload gives the stored values themselves, not the margins in effect. Before
        // the put the top was stored as "not set" even though get_TopMargin already answered the
        // printer's margin.
        const std::array<int32_t, 4>& stored = std::as_const(definition()).getPageMargins();
        EXPECT_EQ(stored[2], c.expectedTop);
        EXPECT_EQ(stored[3], 2000);
        EXPECT_EQ(stored[0], c.expectedTop) << "the left margin in effect is stored too";
        EXPECT_EQ(stored[1], c.expectedTop);
        EXPECT_TRUE(document->IsModified());
        LONG bottom = 0;
        ASSERT_EQ(report->get_BottomMargin(&bottom), S_OK);
        EXPECT_EQ(bottom, 2000);
        document->beginPrinting();
        // 100 would be a valid margin, so the refusal is due to printing alone, and the get after
        // it still answers 2000.
        EXPECT_EQ(report->put_BottomMargin(100), E_ACCESSDENIED);
        ASSERT_EQ(report->get_BottomMargin(&bottom), S_OK) << "the gets have no guard";
        EXPECT_EQ(bottom, 2000);
        document->endPrinting();
    }
}

} // namespace
