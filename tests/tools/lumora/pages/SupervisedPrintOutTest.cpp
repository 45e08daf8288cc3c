// IReport::PrintOut and PrintOutEx on the orders-by-country sample served
// through its printing supervisor, printed on the built-in PDF printer and
// read back with poppler's tools: the arguments' checks, the print dialog
// a host answers (its starting choices and the ones it writes back), the
// page range, copies and collation each document shows, a print file, a
// report without a printer, a cancelled dialog and the view printed after
// the dialog.
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/report/CMReportFace.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/printers/PrintDialogs.h"
#include "foundation/printers/PrinterFactory.h"
#include "foundation/printers/UnPrinter.h"
#include "platform/com/ComPtr.h"
#include "platform/spooler/BuiltInPrinter.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportAutomationFace.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/pages/SupervisedReport.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Both commands are joined with &&, so one missing tool is enough to give no value and make the
// calling test skip or fail with the tool's name.
bool printOutHasPoppler()
{
    return storagetest::RunCommand("command -v pdfinfo && command -v pdftotext").has_value();
}

// The "Page N of M" number of every sheet of a PDF, in order; 0 for a
// sheet without one.
std::vector<int> printOutSheetPages(const fs::path& file)
{
    // The "-" sends the text to standard output. When the command gives nothing, the text counts
    // as empty and the list comes back empty, so the caller's comparison fails instead of the
    // helper.
    const auto text = storagetest::RunCommand("pdftotext " + Quoted(file.string()) + " -");
    std::vector<int> pages;
    std::string sheet;
    // The \s* parts let the words be split by line breaks or run together, as extracted text may
    // lay them out in either way.
    const std::regex number("Page\\s*([0-9]+)\\s*of\\s*[0-9]+");
    for (char c : text.value_or("")) {
        // pdftotext ends every page with a form feed.
        if (c != '\f') {
            // Text is gathered until the form feed, so the list has one entry per form feed and
            // whatever follows the last one is dropped.
            sheet += c;
            continue;
        }
        std::smatch match;
        // The first match on the sheet counts, and only its "N" is kept. A 0 stands in for a sheet
        // without a number, so the list still shows how many sheets were printed.
        pages.push_back(std::regex_search(sheet, match, number) ? std::stoi(match[1]) : 0);
        // Without this, a sheet with no number would match the number of the sheet before it.
        sheet.clear();
    }
    return pages;
}

// The pages 1 to `last`, or `first` to `last`.
std::vector<int> printOutRange(int first, int last)
{
    // A first page above the last gives an empty list.
    std::vector<int> pages;
    for (int page = first; page <= last; ++page)
        pages.push_back(page);
    return pages;
}

VARIANT printOutMissing()
{
    VARIANT value;
    VariantInit(&value);
    // This is how Automation passes an optional argument that was left out: an error value, which
    // differs from VT_EMPTY.
    value.vt = VT_ERROR;
    value.scode = DISP_E_PARAMNOTFOUND;
    return value;
}

VARIANT printOutBool(bool flag)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    // VARIANT_TRUE is -1 with all bits set, so the flag is mapped and not assigned directly.
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

VARIANT printOutLong(LONG number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

VARIANT printOutShort(SHORT number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = number;
    return value;
}

VARIANT printOutDouble(double number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    return value;
}

VARIANT printOutText(const char16_t* text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    // The variant owns the new string, so whoever holds it last must call VariantClear exactly
    // once.
    value.bstrVal = SysAllocString(text);
    return value;
}

// The print dialog of a host: what it was shown, and its answer, with the
// choices it writes back when it has some.
class PrintOutDialogHost final : public IPrintDialogHost {
public:
    int runPrintDialog(HWND, HGLOBAL, HGLOBAL, PrintOptions& options) override
    {
        // The options are recorded before the choice overwrites them, so `shown` holds what the
        // printing code offered and not what the host answered.
        shown.push_back(options.values);
        if (choice)
            options.values = *choice;
        // The choice is written back whatever the answer is, so a test that wants a plain cancel
        // resets `choice` first.
        return answer;
    }
    int runPrintSetupDialog(HWND, HGLOBAL, HGLOBAL, bool, PrintSetupChoice&) override { return IDCANCEL; }

    int answer = IDOK;
    // The four values are start page, stop page, collated and copies, the same order as in
    // `shown`. When empty, the offered values stay as they are.
    std::optional<std::array<int16_t, 4>> choice;
    // One entry is added for each dialog, and it grows until a test clears it.
    std::vector<std::array<int16_t, 4>> shown;
};

// Each test gets a report that has been run and is served by a supervisor, with its prints landing
// as PDF files in a private spool folder. The tests print through m_face or the supervisor, then
// compare the recorded dialogs, the sheets from takeJobs() and the supervisor's progress.
class SupervisedPrintOutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        // The folder must exist even when nothing prints, because takeJobs() walks it and
        // directory_iterator throws on a missing folder.
        fs::create_directories(m_spool);
        // What the host installs (its engine, kinds and services), as a run
        // of the program does.
        ReleaseHostEngine();
        const CommandLineRun command = RunCommandLineCaptured({"lumora", "run", m_report.string(), "--dummy"});
        ASSERT_EQ(command.status, 0) << command.output;
        // The maker in place is taken out and kept before CMReportFace installs its own, so that
        // TearDown can put it back.
        m_previousFace = RDReportAutomationFace::setMaker(nullptr);
        CMReportFace::install();
        // The host is registered by address and is a member of the fixture, so TearDown has to
        // restore the previous one before the fixture is destroyed.
        m_previousDialogs = SetPrintDialogHost(&m_dialogs);

        // The command run above used the same process-wide registry and engine component. Both are
        // emptied before the SQLite engine is installed and the report is run again.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ReportRunOptions options;
        options.parameters.push_back("Year=2021");
        ASSERT_EQ(m_served.run.run(m_report.string(), options), 0);
        ASSERT_EQ(m_served.serve(m_report.string()), 0);
        ASSERT_NE(m_served.supervisor, nullptr);
        m_served.supervisor->setProgressDialogDisplayed(false);
        RDReportDocument* document = m_served.run.document();
        document->setReportErrors(false);
        document->getReportDefinition()->setPrinter(
            createSpecificPrinter(nullptr, BuiltInPrinterName, nullptr, nullptr, 1), 0, false);
        IReport* face = nullptr;
        // The interface is asked for only after the face maker is installed and the report is
        // served.
        ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        // The query already returned a counted reference, and adopt takes it over without adding
        // another.
        m_face = ComPtr<IReport>::adopt(face);
        ASSERT_EQ(m_served.supervisor->getLastPageNumber(nullptr, CString(), &m_pageCount, IID_IReport), S_OK);
        // The tests print pages up to 5 by number and also the last two pages, so a shorter report
        // would make their expected sheets meaningless.
        ASSERT_GT(m_pageCount, 5u);
    }
    void TearDown() override
    {
        // The face is released first, while the served report and the installed maker are still in
        // place.
        m_face = ComPtr<IReport>();
        (void)SetPrintDialogHost(m_previousDialogs);
        (void)RDReportAutomationFace::setMaker(m_previousFace);
    }

    // PrintOut with the arguments a host gives, missing ones as VT_ERROR.
    HRESULT printOut(std::vector<VARIANT> arguments, const char16_t* file = nullptr)
    {
        // Short lists are filled up with missing arguments: {False, 1} becomes False, 1 and three
        // missing ones. The order is prompt, copies, collated, start, stop.
        arguments.resize(5, printOutMissing());
        // Only a null pointer selects PrintOut. An empty text still makes a string and goes
        // through PrintOutEx.
        BSTR name = file ? SysAllocString(file) : nullptr;
        const HRESULT result = file
            ? m_face->PrintOutEx(arguments[0], arguments[1], arguments[2], arguments[3], arguments[4], name)
            : m_face->PrintOut(arguments[0], arguments[1], arguments[2], arguments[3], arguments[4]);
        // SysFreeString accepts null, so the call without a file needs no check.
        SysFreeString(name);
        // The arguments are consumed here. Copying the vector copies only the string pointers, so
        // a caller that needs a text argument afterwards must pass a VariantCopy of it.
        for (VARIANT& argument : arguments)
            VariantClear(&argument);
        return result;
    }
    // The sheets of every document the printer received since the last
    // call, in the order they were made; the folder is emptied.
    std::vector<std::vector<int>> takeJobs()
    {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_spool))
            files.push_back(entry.path());
        // Directory order is unspecified, so the modification time gives the order in which the
        // documents were made.
        std::sort(files.begin(), files.end(), [](const fs::path& left, const fs::path& right) {
            return fs::last_write_time(left) < fs::last_write_time(right);
        });
        std::vector<std::vector<int>> jobs;
        for (const fs::path& file : files) {
            jobs.push_back(printOutSheetPages(file));
            // Each file is removed once read, so the next call reports only later prints.
            fs::remove(file);
        }
        return jobs;
    }
    int32_t progress() const { return m_served.supervisor->getProgress(); }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    // The built-in printer, never a real queue.
    ScopedEnvironment m_cups{"LUMORA_CUPS", "off"};
    // Members are initialised in the order they are declared: m_folder has to come before the
    // paths built from it, and m_spool before m_printFolder, which takes its text.
    fs::path m_spool = m_folder.path() / "spool";
    ScopedEnvironment m_printFolder{"LUMORA_PRINT_OUTPUT_DIR", m_spool.c_str()};
    fs::path m_report = m_folder.path() / "orders.rpt";
    PrintOutDialogHost m_dialogs;
    IPrintDialogHost* m_previousDialogs = nullptr;
    RDReportAutomationFace::Maker m_previousFace = nullptr;
    SupervisedReport m_served;
    ComPtr<IReport> m_face;
    uint32_t m_pageCount = 0;
};

// One table drives all cases. The accepted ones check dialog, sheets and progress, the refused
// ones check that nothing was asked, printed or changed.
TEST_F(SupervisedPrintOutTest, TheArgumentsChooseRangeCopiesAndCollationOrAreRefused)
{
    if (!printOutHasPoppler())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo and pdftotext (poppler-utils)");
    const int last = static_cast<int>(m_pageCount);
    // The two variants below store the addresses of these values, so the values must live as long
    // as the table that holds the variants.
    static VARIANT_BOOL byReferenceFlag = VARIANT_FALSE;
    static LONG byReferenceCopies = 2;
    VARIANT flagReference;
    VariantInit(&flagReference);
    // VT_BYREF makes the variant hold a pointer to the value. This one serves both as prompt and
    // as collation, so with 2 copies of page 4 the case expects one document with sheets 4, 4.
    flagReference.vt = VT_BOOL | VT_BYREF;
    flagReference.pboolVal = &byReferenceFlag;
    VARIANT copiesReference;
    VariantInit(&copiesReference);
    copiesReference.vt = VT_I4 | VT_BYREF;
    copiesReference.plVal = &byReferenceCopies;
    // A wrong type gives DISP_E_TYPEMISMATCH, even for a whole real such as 2.0, while a number
    // out of range gives E_INVALIDARG. A stop of -1 means the end, but -2 is refused. Cut to 16
    // bits, 65537 would become 1, a valid start page, so the wide values prove that the check
    // comes before any narrowing.
    const struct {
        const char* name;
        std::vector<VARIANT> arguments;
        HRESULT result;
        // The dialog's starting choices (start, stop, collated, copies)
        // when it is shown.
        std::optional<std::array<int16_t, 4>> dialog;
        // The sheets of each document; none when nothing prints.
        std::vector<std::vector<int>> jobs;
    } cases[] = {
        {"no arguments", {}, S_OK, std::array<int16_t, 4>{1, -1, 1, 1}, {printOutRange(1, last)}},
        // The built-in printer makes one copy itself: the engine prints each
        // page twice in one document.
        {"(False, 2, False, 3, 5)",
            {printOutBool(false), printOutLong(2), printOutBool(false), printOutLong(3), printOutLong(5)}, S_OK, {},
            {{3, 3, 4, 4, 5, 5}}},
        // Collated copies are a document each.
        {"(False, 2, True, 2, 3) in 16 bits",
            {printOutBool(false), printOutShort(2), printOutBool(true), printOutShort(2), printOutShort(3)}, S_OK, {},
            {{2, 3}, {2, 3}}},
        {"a stop of -1 prints to the end",
            {printOutBool(false), printOutLong(1), printOutBool(true), printOutLong(last - 1), printOutLong(-1)},
            S_OK, {}, {{last - 1, last}}},
        {"arguments by reference", {flagReference, copiesReference, flagReference, printOutLong(4), printOutLong(4)},
            S_OK, {}, {{4, 4}}},
        {"(False, 0)", {printOutBool(false), printOutLong(0)}, E_INVALIDARG, {}, {}},
        {"a stop of 0", {printOutBool(false), printOutLong(1), printOutBool(true), printOutLong(1), printOutLong(0)},
            E_INVALIDARG, {}, {}},
        {"a stop of -2",
            {printOutBool(false), printOutLong(1), printOutBool(true), printOutLong(1), printOutLong(-2)},
            E_INVALIDARG, {}, {}},
        {"a start of 0", {printOutBool(false), printOutLong(1), printOutBool(true), printOutLong(0)}, E_INVALIDARG,
            {}, {}},
        // Never cut to 16 bits: 70000 would be 4464 copies.
        {"70000 copies", {printOutBool(false), printOutLong(70000)}, E_INVALIDARG, {}, {}},
        {"a start of 65537", {printOutBool(false), printOutLong(1), printOutBool(true), printOutLong(65537)},
            E_INVALIDARG, {}, {}},
        {"a stop of 70000",
            {printOutBool(false), printOutLong(1), printOutBool(true), printOutLong(1), printOutLong(70000)},
            E_INVALIDARG, {}, {}},
        {"(\"x\")", {printOutText(u"x")}, DISP_E_TYPEMISMATCH, {}, {}},
        {"a number for the prompt", {printOutLong(0)}, DISP_E_TYPEMISMATCH, {}, {}},
        {"a text for the copies", {printOutBool(false), printOutText(u"2")}, DISP_E_TYPEMISMATCH, {}, {}},
        {"a stop of 0 in 16 bits",
            {printOutBool(false), printOutLong(1), printOutBool(true), printOutLong(1), printOutShort(0)},
            E_INVALIDARG, {}, {}},
        {"a real stop page",
            {printOutBool(false), printOutLong(1), printOutBool(true), printOutLong(1), printOutDouble(2.0)},
            DISP_E_TYPEMISMATCH, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.shown.clear();
        const int32_t before = progress();
        std::vector<VARIANT> arguments;
        for (const VARIANT& argument : c.arguments) {
            VARIANT copy;
            VariantInit(&copy);
            // printOut() clears what it gets, so each case passes a real copy. The table's strings
            // would otherwise be freed here and again at the end. VariantCopy keeps a by-reference
            // variant by reference, so PrintOut still receives the pointer.
            ASSERT_EQ(VariantCopy(&copy, &argument), S_OK);
            arguments.push_back(copy);
        }
        EXPECT_EQ(printOut(arguments), c.result);
        if (c.dialog) {
            // An assertion that stops the test, since the next line reads the first entry.
            ASSERT_EQ(m_dialogs.shown.size(), 1u);
            EXPECT_EQ(m_dialogs.shown[0], *c.dialog);
        } else {
            EXPECT_TRUE(m_dialogs.shown.empty());
        }
        // Checked for refused calls too, where the expected list is empty. It also empties the
        // folder for the next case.
        EXPECT_EQ(takeJobs(), c.jobs);
        // A refusal must come before the progress is touched, so the value read ahead of the call
        // has to remain.
        if (FAILED(c.result))
            EXPECT_EQ(progress(), before);
        else
            EXPECT_EQ(progress(), lmPrintingCompleted);
    }
    for (const auto& c : cases)
        for (const VARIANT& argument : c.arguments) {
            // The table is const, so a shallow copy is cleared in its place. This frees the
            // strings the table owns, and the values behind the by-reference variants are left
            // alone.
            VARIANT owned = argument;
            VariantClear(&owned);
        }
}

TEST_F(SupervisedPrintOutTest, TheDialogsChoicesArePrintedAndACancelPrintsNothing)
{
    if (!printOutHasPoppler())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo and pdftotext (poppler-utils)");
    // The dialog starts from the arguments, and the user picks pages 2 to 3,
    // twice, not collated.
    m_dialogs.choice = std::array<int16_t, 4>{2, 3, 0, 2};
    EXPECT_EQ(printOut({printOutBool(true), printOutLong(3), printOutBool(true), printOutLong(1), printOutLong(4)}),
        S_OK);
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    // The arguments come as prompt, copies 3, collated, start 1, stop 4, and the dialog sees them
    // reordered as start 1, stop 4, collated 1, copies 3.
    EXPECT_EQ(m_dialogs.shown[0], (std::array<int16_t, 4>{1, 4, 1, 3}));
    // The dialog's answer replaces the arguments completely: pages 2 to 3, each twice in a row in
    // a single document, because collation was turned off.
    EXPECT_EQ(takeJobs(), (std::vector<std::vector<int>>{{2, 2, 3, 3}}));
    EXPECT_EQ(progress(), lmPrintingCompleted);

    m_dialogs.choice.reset();
    m_dialogs.answer = IDCANCEL;
    // A cancel is no error for the caller. S_OK comes back, and only the progress tells it from a
    // finished print.
    EXPECT_EQ(printOut({}), S_OK);
    EXPECT_EQ(progress(), lmPrintingCancelled);
    EXPECT_TRUE(takeJobs().empty());

    // The view is printed after the dialog, which is always shown.
    m_dialogs.shown.clear();
    EXPECT_EQ(m_served.supervisor->printView(nullptr, IID_IReport), S_OK);
    EXPECT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(progress(), lmPrintingCancelled);
    m_dialogs.answer = IDOK;
    m_dialogs.choice = std::array<int16_t, 4>{5, 5, 1, 1};
    EXPECT_EQ(m_served.supervisor->printView(nullptr, IID_IReport), S_OK);
    // `shown` now has two entries, one from the cancelled view and one from this one, hence
    // back(). The start values are the defaults again, so the earlier pick of 2 to 3 was not
    // carried over.
    EXPECT_EQ(m_dialogs.shown.back(), (std::array<int16_t, 4>{1, -1, 1, 1}));
    EXPECT_EQ(takeJobs(), (std::vector<std::vector<int>>{{5}}));
    EXPECT_EQ(progress(), lmPrintingCompleted);
}

TEST_F(SupervisedPrintOutTest, AFileNameTakesTheOutputAndAReportWithoutPrinterPrintsNothing)
{
    if (!printOutHasPoppler())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo and pdftotext (poppler-utils)");
    // The file lies outside the spool folder, so takeJobs() can tell whether the printer received
    // anything as well.
    const fs::path file = m_folder.path() / "printed.pdf";
    EXPECT_EQ(printOut({printOutBool(false), printOutLong(2), printOutBool(true), printOutLong(1), printOutLong(2)},
                  CString::FromUtf8(file.string()).GetString()),
        S_OK);
    // Two collated copies of pages 1 and 2 follow each other in the one file, whereas the printer
    // gets a document for each copy.
    EXPECT_EQ(printOutSheetPages(file), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_TRUE(takeJobs().empty());

    // An empty name prints on the printer.
    EXPECT_EQ(printOut({printOutBool(false), printOutLong(1), printOutBool(true), printOutLong(2), printOutLong(2)},
                  u""),
        S_OK);
    EXPECT_EQ(takeJobs(), (std::vector<std::vector<int>>{{2}}));

    // A report set to print nowhere: nothing is asked or printed and the
    // progress stays as it was.
    m_served.run.document()->getReportDefinition()->setPrinter(std::make_unique<UnPrinter>(), 0, false);
    m_dialogs.shown.clear();
    const int32_t before = progress();
    // Without arguments the dialog would normally be shown, and the next call turns the prompt
    // off. Both must return S_OK and do nothing.
    EXPECT_EQ(printOut({}), S_OK);
    EXPECT_EQ(printOut({printOutBool(false), printOutLong(1)}), S_OK);
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(progress(), before);
    EXPECT_TRUE(takeJobs().empty());
}

TEST_F(SupervisedPrintOutTest, NoPrintStartsWhileTheReportPrints)
{
    // The state is set by hand, so the test needs no print that is really running.
    m_served.supervisor->setProgress(lmPrintingInProgress);
    // The argument itself is valid, as missing ones have defaults, so the refusal comes from the
    // progress alone.
    EXPECT_EQ(printOut({printOutBool(false)}), E_ACCESSDENIED);
    m_served.supervisor->setProgress(lmPrintingCompleted);
    EXPECT_TRUE(takeJobs().empty());
    EXPECT_TRUE(m_dialogs.shown.empty());
}

} // namespace
