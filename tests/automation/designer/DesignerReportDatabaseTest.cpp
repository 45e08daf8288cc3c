// The designer report interface's database, options and printer members as
// a designer host uses them: the dialog they open (answered by a double as
// a person would), then the report they leave, its undo history and its
// modified mark.
#include "tests/automation/designer/DatabaseOptionsDialogsDouble.h"
#include "tests/automation/designer/DesignerReportFixture.h"

#include "automation/designer/DesignerOptionValues.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/printers/PrintDialogs.h"
#include "foundation/printers/Printer.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "platform/com/Bstr.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSDataSourceManager.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/data/ReportTables.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Calls the designer interface of a report and checks the returned HRESULT together with what the
// call did to the document. A test puts a DatabaseOptionsDialogsDouble on the stack: its fields
// hold the answers, its callbacks edit the dialog while it is open, and its records show what was
// asked. The two other fixtures derive from DesignerReportDatabaseTest. The message sink, the
// print dialog host and the data source makers are process-wide, so whoever replaces one puts the
// previous one back. Expected errors come from errorOf, which adds the status as an unsigned
// number before casting to the signed HRESULT.
constexpr HRESULT errorOf(uint32_t status)
{
    return static_cast<HRESULT>(0x80040200u + status);
}

// Redirects message boxes into m_messages for the length of a test, so that warnings can be read
// as data instead of waiting for a person.
class DesignerReportDatabaseTest : public DesignerReportFixture {
protected:
    void SetUp() override
    {
        DesignerReportFixture::SetUp();
        m_previousSink = SetHostMessageSink(&m_messages);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. The sink is a member of this object, so the host
        // must stop pointing at it before the fixture is destroyed.
        SetHostMessageSink(m_previousSink);
        DesignerReportFixture::TearDown();
    }

    // Asks the interface itself and not the document, so it sees what a designer host would see.
    // Just the value 1 counts as yes: an answer of VARIANT_TRUE, which is -1, or an untouched 7
    // reads as no.
    bool canUndo()
    {
        VARIANT_BOOL can = 7;
        BSTR name = nullptr;
        EXPECT_EQ(designerReport->canUndo(&can, &name), S_OK);
        // The caller owns the returned name. SysFreeString accepts null, so this also holds when
        // no name was written.
        SysFreeString(name);
        return can == 1;
    }
    // Reads the count afresh at each call, so a test may compare it before and after a dialog has
    // added a table.
    int32_t tables() { return definition().getDataInterface()->getNumberOfTables(); }
    // Adds a table of the sample database, from the report's connection or
    // from a connection to a copy of the database.
    void addTable(const char16_t* name, bool ownConnection)
    {
        // The engine session and the linking helper need the concrete database interface, so a
        // report with another kind of data interface stops here. An ASSERT leaves just this
        // helper, not the calling test, which is why callers check tables() afterwards.
        auto* data = dynamic_cast<DBDataInterface*>(definition().getDataInterface());
        ASSERT_NE(data, nullptr);
        ComPtr<IQEEngine> engine;
        data->getEngineSession(engine);
        ASSERT_TRUE(engine);
        std::string database = GetSampleDatabasePath();
        if (ownConnection) {
            // Another file makes this a different data source from the one the report uses, though
            // its tables are the same. Overwriting lets the helper be called twice in one test.
            const std::filesystem::path copy = m_folder.path() / "copy.db";
            std::filesystem::copy_file(database, copy, std::filesystem::copy_options::overwrite_existing);
            database = copy.string();
        }
        ComPtr<IQEConnection> connection;
        std::string label;
        ASSERT_EQ(ConnectToDatabase(engine.get(), database, connection, label), 0u);
        AddedReportTable added;
        ASSERT_EQ(AddLinkedReportTable(*data, connection.get(), name, added), 0u);
        // The helper can return 0 and still report the table as missing, so both results are
        // checked.
        ASSERT_FALSE(added.missing);
    }
    // Runs an undoable command through IDReport: the print date fixed.
    void makeUndoableChange()
    {
        // This double lives until the end of the helper. A test that already has its own double
        // relies on that one answering again afterwards, as the database warning test does. The
        // report must still be on the current date, or fixed to another day, because an OK that
        // changes nothing runs no command.
        DatabaseOptionsDialogsDouble dates;
        dates.setReportDateAnswer = IDOK;
        dates.onSetReportDate = [](VSetReportDateDialogModel& dialog) {
            dialog.clickControl(VSetReportDateDialogModel::FixedDateControl);
            ASSERT_TRUE(dialog.changeDate(2020, 5, 6));
        };
        ASSERT_EQ(designerReport->setPrintDate(), S_OK);
        // Guards the tests that later expect an empty history: without a command to lose, they
        // would pass for the wrong reason.
        ASSERT_TRUE(canUndo());
    }
    // Collects the message boxes shown during the test, in order. It must outlive its installation
    // as the sink, which TearDown ends.
    HeadlessMessageSink m_messages;
    IHostMessageSink* m_previousSink = nullptr;
};

// A report of one table.
class OneTableReportTest : public DesignerReportDatabaseTest {
protected:
    // Set in the constructor because googletest runs it before SetUp, so the name is in place
    // before the base fixture prepares the report.
    OneTableReportTest() { sampleName = "product-pictures.rpt"; }
};

TEST_F(DesignerReportDatabaseTest, SetPrintDateFixesTheDateAndTimeTheUserTypedAsOneUndoableCommand)
{
    // The dialog's starting choice follows from this state, so the callback below would fail on a
    // sample whose date is already fixed.
    ASSERT_FALSE(document->isPrintDateFixed());
    DatabaseOptionsDialogsDouble dialogs;
    dialogs.setReportDateAnswer = IDOK;
    dialogs.onSetReportDate = [](VSetReportDateDialogModel& dialog) {
        EXPECT_EQ(dialog.getChoice(), VSetReportDateDialogModel::CurrentDateChoice);
        dialog.clickControl(VSetReportDateDialogModel::FixedDateControl);
        ASSERT_TRUE(dialog.changeDate(2026, 3, 4));
        ASSERT_TRUE(dialog.changeTime(10, 20, 30));
    };
    ASSERT_EQ(designerReport->setPrintDate(), S_OK);
    EXPECT_TRUE(document->isPrintDateFixed());
    EXPECT_EQ(document->getPrintDate(), DateToDayNumber(2026, 3, 4));
    EXPECT_EQ(document->getPrintTime(), TimeToSeconds(10, 20, 30));
    EXPECT_TRUE(document->IsModified());
    DATE shown = 0;
    ASSERT_EQ(report->get_PrintDate(&shown), S_OK);
    // A DATE counts days from 30 December 1899: 1 January 2026 is 46023, and 62 days later is
    // 46085. The exact comparison also shows that the time is not mixed in, since 10:20:30 would
    // add about 0.43.
    EXPECT_EQ(shown, 46085.0) << "4 March 2026";

    // A single undo must take back the whole dialog. Afterwards -1 stands for a date that is not
    // fixed.
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_FALSE(document->isPrintDateFixed());
    EXPECT_EQ(document->getPrintDate(), -1);

    // Back to the current date: the dialog starts on the fixed date.
    ASSERT_EQ(designerReport->performRedo(), S_OK);
    dialogs.onSetReportDate = [](VSetReportDateDialogModel& dialog) {
        EXPECT_EQ(dialog.getChoice(), VSetReportDateDialogModel::FixedDateChoice);
        dialog.clickControl(VSetReportDateDialogModel::CurrentDateControl);
    };
    ASSERT_EQ(designerReport->setPrintDate(), S_OK);
    EXPECT_FALSE(document->isPrintDateFixed());
    EXPECT_EQ(document->getPrintDate(), -1);
    // Choosing the current date drops the time as well as the date, so no stale 10:20:30 stays
    // behind.
    EXPECT_EQ(document->getPrintTime(), -1);
}

TEST_F(DesignerReportDatabaseTest, SetPrintDateRunsNothingWhenCancelledOrWhenNothingChanged)
{
    // Has to run before the double below exists, since from then on the double answers the dialog.
    ASSERT_EQ(designerReport->setPrintDate(), S_OK) << "the headless dialog cancels";
    EXPECT_FALSE(canUndo());
    DatabaseOptionsDialogsDouble dialogs;
    // The callback does edit the dialog, but no answer has been set, so the edits end in a cancel
    // and must be thrown away.
    dialogs.onSetReportDate = [](VSetReportDateDialogModel& dialog) {
        dialog.clickControl(VSetReportDateDialogModel::FixedDateControl);
        ASSERT_TRUE(dialog.changeTime(1, 2, 3));
    };
    ASSERT_EQ(designerReport->setPrintDate(), S_OK);
    EXPECT_FALSE(canUndo()) << "a cancel applies nothing the user changed";
    EXPECT_FALSE(document->isPrintDateFixed());
    dialogs.setReportDateAnswer = IDOK;
    // With the callback removed, the OK confirms the dialog exactly as it opened.
    dialogs.onSetReportDate = nullptr;
    ASSERT_EQ(designerReport->setPrintDate(), S_OK);
    EXPECT_FALSE(canUndo()) << "OK without a change runs no command";
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DesignerReportDatabaseTest, VerifyDatabaseEmptiesTheHistoryAndMarksTheReportModified)
{
    // Gives the history something to lose. The command also touches the modified mark, so that is
    // cleared next and the TRUE at the end can come from verifyDatabase alone.
    makeUndoableChange();
    document->SetModifiedFlag(FALSE);
    ASSERT_EQ(designerReport->verifyDatabase(0, nullptr), S_OK);
    EXPECT_FALSE(canUndo());
    EXPECT_TRUE(document->IsModified());
}

TEST_F(DesignerReportDatabaseTest, FileOptionsCancelledIsSFalseAndOkMarksTheReportModified)
{
    EXPECT_EQ(designerReport->fileOptions(0), S_FALSE) << "the headless sheet cancels";
    EXPECT_FALSE(document->IsModified());
    DatabaseOptionsDialogsDouble dialogs;
    // A double without a set answer cancels too, so S_FALSE does not depend on the headless sheet.
    EXPECT_EQ(designerReport->fileOptions(0), S_FALSE);
    dialogs.optionsSheetAnswer = IDOK;
    EXPECT_EQ(designerReport->fileOptions(0), S_OK);
    EXPECT_TRUE(document->IsModified());
    const std::vector<CString> pages = {u"VDesignerOptLayoutPage", u"VFileOptDatabasePage", u"VFileOptEditorPage",
        u"VFileOptSQLPage", u"VFileOptReportingPage", u"VFileOptFieldPage", u"VFileOptFontPage"};
    // Comparing whole vectors fixes the order of the pages as well as their presence.
    EXPECT_EQ(dialogs.shownSheet.pages, pages);
    EXPECT_EQ(DesignerOptionsSheet::CaptionId, 17136u);
}

TEST_F(DesignerReportDatabaseTest, TheThirdStartOptionStoresOneForAnyNonZeroValue)
{
    struct Case {
        VARIANT_BOOL given;
        VARIANT_BOOL stored;
    };
    // VARIANT_TRUE is -1 and yet is read back as 1, so a caller must test the stored option for
    // non-zero and not compare it with VARIANT_TRUE.
    const Case cases[] = {{5, 1}, {0, 0}, {VARIANT_TRUE, 1}, {1, 1}};
    DesignerOptionValues& options = DesignerOptionValues::getInstance();
    // The two other options get different values, 0 and 1, so a setter that wrote to the wrong
    // option or a getter that swapped its outputs would show.
    options.setStartOption(DesignerOptionValues::AddViewerOption, 0);
    options.setStartOption(DesignerOptionValues::SetViewerStartPageOption, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ASSERT_EQ(designerReport->setDesignerStartOptions(c.given), S_OK);
        // Starting from 7, which is no valid answer here, proves that the getter wrote each
        // output.
        VARIANT_BOOL add = 7;
        VARIANT_BOOL start = 7;
        VARIANT_BOOL prompt = 7;
        ASSERT_EQ(designerReport->getDesignerStartOptions(&add, &start, &prompt), S_OK);
        EXPECT_EQ(add, 0);
        EXPECT_EQ(start, 1);
        EXPECT_EQ(prompt, c.stored);
    }
    VARIANT_BOOL add = 7;
    // One null output is enough for E_POINTER, even though the other two are valid.
    EXPECT_EQ(designerReport->getDesignerStartOptions(&add, &add, nullptr), E_POINTER);
    // The option values are one shared object that outlives the test, so the 1 set above must not
    // reach later tests.
    options.setStartOption(DesignerOptionValues::SetViewerStartPageOption, 0);
}

TEST_F(OneTableReportTest, TheTableCountsDecideAliasesAndVisualLinking)
{
    // The starting count matters: with one table there is nothing to link, while an alias can
    // already be set.
    ASSERT_EQ(tables(), 1);
    VARIANT_BOOL canLink = 7;
    VARIANT_BOOL canAlias = 7;
    ASSERT_EQ(designerReport->canDoDatabaseVisualLink(&canLink), S_OK);
    ASSERT_EQ(designerReport->canDoDatabaseSetAliasName(&canAlias), S_OK);
    EXPECT_EQ(canLink, 0);
    EXPECT_EQ(canAlias, VARIANT_TRUE);

    DatabaseOptionsDialogsDouble dialogs;
    // The table is added while the expert is open, as a user would do it, so addDatabase finds one
    // table before the dialog and two after it.
    dialogs.onDataExpert = [this](RDReportDocument&) { addTable(u"order_lines", false); };
    ASSERT_EQ(designerReport->addDatabase(0, nullptr), S_OK);
    ASSERT_EQ(tables(), 2);
    EXPECT_TRUE(document->IsModified());
    ASSERT_EQ(dialogs.dataExpertModes.size(), 1u);
    // The pair tells how the expert was opened: the first number is 1 for alias mode, the second 1
    // for the links page. Here both are 0, the plain expert.
    EXPECT_EQ(dialogs.dataExpertModes[0], std::make_pair(0, 0));
    ASSERT_EQ(designerReport->canDoDatabaseVisualLink(&canLink), S_OK);
    EXPECT_EQ(canLink, VARIANT_TRUE);
}

TEST_F(OneTableReportTest, TablesOfAnotherConnectionBringTheDatabaseWarning)
{
    DatabaseOptionsDialogsDouble dialogs;
    // The second table comes through a connection to the copied database, so the report ends up
    // with two connections, which is what the warning is about.
    dialogs.onDataExpert = [this](RDReportDocument&) { addTable(u"customers", true); };
    // Called while the outer double is installed. The checks on dialogs further down need that
    // double to be the one answering again.
    makeUndoableChange();
    ASSERT_EQ(designerReport->doDatabaseVisualLink(0), S_OK);
    ASSERT_EQ(tables(), 2);
    EXPECT_FALSE(canUndo()) << "linking ends the history";
    ASSERT_EQ(dialogs.dataExpertModes.back(), std::make_pair(0, 1)) << "the links page";
    ASSERT_EQ(m_messages.shown().size(), 1u);
    const MessageBoxRequest& warning = m_messages.shown()[0];
    EXPECT_EQ(warning.caption, u"Database Warning");
    EXPECT_EQ(warning.text, u"More than one datasource or a stored procedure has been used in this report.\n"
                            u"Please make sure that no SQL Expression is added and no server-side group-by is "
                            u"performed.");
    // The style also carries bits such as the buttons, so the mask leaves just the icon for the
    // comparison.
    EXPECT_EQ(warning.style & MB_ICONMASK, MB_ICONASTERISK);

    // No new table: no second warning.
    dialogs.onDataExpert = nullptr;
    // The report still uses two connections at this point, so the warning depends on tables having
    // been added and not on the state of the report alone.
    ASSERT_EQ(designerReport->doDatabaseVisualLink(0), S_OK);
    EXPECT_EQ(m_messages.shown().size(), 1u);
}

TEST_F(DesignerReportDatabaseTest, AddDatabaseWarnsOfNothingForPlainTablesOfOneConnection)
{
    // Two or more tables on one connection show that the number of tables by itself does not bring
    // the warning.
    ASSERT_GE(tables(), 2);
    auto* data = dynamic_cast<DBDataInterface*>(definition().getDataInterface());
    ASSERT_FALSE(data->tablesUseSeveralConnections());
    DatabaseOptionsDialogsDouble dialogs;
    dialogs.dataExpertAnswer = IDCANCEL;
    // Remembered instead of assumed to be null, because the option values are shared with other
    // tests.
    const IDispatch* dataObject = DesignerOptionValues::getInstance().getCurrentDataObject();
    ASSERT_EQ(designerReport->addDatabase(0, nullptr), S_OK);
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_TRUE(document->IsModified()) << "whatever the user did in the expert";
    EXPECT_EQ(DesignerOptionValues::getInstance().getCurrentDataObject(), dataObject) << "no data object given";
}

TEST_F(DesignerReportDatabaseTest, SetAliasNameOpensTheExpertInAliasModeAndMarksTheReportWhateverTheUserDid)
{
    DatabaseOptionsDialogsDouble dialogs;
    // A cancel is the strongest case: the report is marked even though nothing can have been
    // changed.
    dialogs.dataExpertAnswer = IDCANCEL;
    ASSERT_EQ(designerReport->setAliasName(0), S_OK);
    ASSERT_EQ(dialogs.dataExpertModes.size(), 1u);
    // Alias mode is the first number of the pair; the links page is not asked for.
    EXPECT_EQ(dialogs.dataExpertModes[0], std::make_pair(1, 0));
    EXPECT_TRUE(document->IsModified());
}

TEST_F(DesignerReportDatabaseTest, LogOnAndLogOffShowTheSameExplorerAndACancelIsNoFailure)
{
    DatabaseOptionsDialogsDouble dialogs;
    // A cancel reaches the member as an error status, and the member has to turn it into S_OK.
    dialogs.explorerStatus = ReportError(Status::UserCancelled);
    EXPECT_EQ(designerReport->LogOnServer(), S_OK);
    dialogs.explorerStatus = 0;
    EXPECT_EQ(designerReport->LogOffServer(), S_OK);
    // Logging off also opens the explorer in log-on mode, so both entries are the same constant.
    EXPECT_EQ(dialogs.explorerModes, (std::vector<int32_t>{IDatabaseOptionsDialogs::ExplorerLogOnMode,
                                         IDatabaseOptionsDialogs::ExplorerLogOnMode}));
    dialogs.explorerStatus = ReportError(Status::NotSupported);
    // Errors other than a cancel are passed on. The call still adds a third entry, because the
    // explorer was opened before it failed.
    EXPECT_EQ(designerReport->LogOnServer(), errorOf(Status::NotSupported));
    EXPECT_EQ(dialogs.explorerModes.size(), 3u);
}

TEST_F(DesignerReportDatabaseTest, SetDatabaseLocationTellsTheReportOnlyOfAChangedLocation)
{
    DatabaseOptionsDialogsDouble dialogs;
    // The three values are the dialog's answer, its status and whether the location changed. OK
    // without a change must leave the report unmarked.
    dialogs.setLocation = SetLocationOutcome{IDOK, 0, false};
    ASSERT_EQ(designerReport->setDatabaseLocation(0, nullptr), S_OK);
    EXPECT_FALSE(document->IsModified());
    dialogs.setLocation.locationChanged = true;
    ASSERT_EQ(designerReport->setDatabaseLocation(0, nullptr), S_OK);
    EXPECT_TRUE(document->IsModified());
    document->SetModifiedFlag(FALSE);
    // The cancel is wrapped as the cause of another error, so the member must look through the
    // chain and not just at the outermost status.
    dialogs.setLocation = SetLocationOutcome{IDOK, ReportError(31820, ReportError(Status::UserCancelled)), true};
    EXPECT_EQ(designerReport->setDatabaseLocation(0, nullptr), S_OK) << "the user cancelled inside";
    dialogs.setLocation = SetLocationOutcome{IDOK, ReportError(Status::NotSupported), true};
    EXPECT_EQ(designerReport->setDatabaseLocation(0, nullptr), errorOf(Status::NotSupported));
    // Both failing outcomes said that the location had changed, so this shows that a failed status
    // outweighs the changed flag.
    EXPECT_FALSE(document->IsModified());
    // The double still holds the NotSupported outcome from above, yet the member answers S_OK. It
    // is also the fifth dialog asked for, after four calls of setDatabaseLocation.
    ASSERT_EQ(designerReport->ConvertDatabaseDriver(), S_OK) << "its failure is not passed on";
    EXPECT_EQ(dialogs.asked.size(), 5u);
    // The host's data object is left for the experts.
    DesignerOptionValues& options = DesignerOptionValues::getInstance();
    // The dialog is cancelled here, so the data object is stored whatever the user answers.
    dialogs.setLocation = SetLocationOutcome{IDCANCEL, 0, false};
    ASSERT_EQ(designerReport->setDatabaseLocation(0, report.get()), S_OK);
    EXPECT_EQ(options.getCurrentDataObject(), static_cast<IDispatch*>(report.get()));
    ASSERT_EQ(designerReport->setDatabaseLocation(0, nullptr), S_OK);
    EXPECT_EQ(options.getCurrentDataObject(), static_cast<IDispatch*>(report.get())) << "none given keeps it";
    // The shared options would otherwise go on pointing at this test's report after it has ended.
    options.setCurrentDataObject(nullptr);
}

TEST_F(DesignerReportDatabaseTest, ChangeReportOptionsVerifiesOrInvalidatesAsTheDialogAsks)
{
    DatabaseOptionsDialogsDouble dialogs;
    makeUndoableChange();
    // The setup command is not what this test is about, so its mark is removed before the options
    // dialog is tried.
    document->SetModifiedFlag(FALSE);
    ASSERT_EQ(designerReport->changeReportOptions(0), S_OK);
    EXPECT_FALSE(document->IsModified()) << "nothing changed";
    EXPECT_TRUE(canUndo());
    // The three flags say that something changed, whether to verify, and whether to invalidate.
    // This case invalidates without verifying, so the earlier command must survive.
    dialogs.reportOptions = ReportOptionsOutcome{true, false, true};
    ASSERT_EQ(designerReport->changeReportOptions(0), S_OK);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(canUndo()) << "invalidating keeps the history";
    // The same change with verification asked for instead. The history was still there one step
    // earlier, so its loss comes from this call.
    dialogs.reportOptions = ReportOptionsOutcome{true, true, false};
    ASSERT_EQ(designerReport->changeReportOptions(0), S_OK);
    EXPECT_FALSE(canUndo()) << "the verification's command ends the history";
}

TEST_F(DesignerReportDatabaseTest, ChangeSummaryInfoMarksTheReportOnlyWhenTheUserChangedIt)
{
    DatabaseOptionsDialogsDouble dialogs;
    // The title is edited but the dialog is not confirmed, so the edit alone must not mark the
    // report.
    dialogs.onDocumentProperties = [](RDReportDocument& edited) {
        ASSERT_TRUE(edited.getSummaryInfo()->setWideText(SummaryProperty::Title, u"Orders, by country"));
    };
    ASSERT_EQ(designerReport->changeSummaryInfo(0), S_OK);
    EXPECT_FALSE(document->IsModified()) << "cancelled";
    dialogs.documentPropertiesConfirmed = true;
    // Confirming alone is not enough either. Without a callback nothing differs, so the member has
    // to compare and not just trust the OK.
    dialogs.onDocumentProperties = nullptr;
    ASSERT_EQ(designerReport->changeSummaryInfo(0), S_OK);
    EXPECT_FALSE(document->IsModified()) << "confirmed without a change";
    dialogs.onDocumentProperties = [](RDReportDocument& edited) {
        ASSERT_TRUE(edited.getSummaryInfo()->setWideText(SummaryProperty::Author, u"Ana"));
    };
    ASSERT_EQ(designerReport->changeSummaryInfo(0), S_OK);
    EXPECT_TRUE(document->IsModified());
    // Read back through the report's automation interface, which shows that the edit reached the
    // document a host sees. The caller owns the string and frees it.
    BSTR author = nullptr;
    ASSERT_EQ(report->get_ReportAuthor(&author), S_OK);
    EXPECT_EQ(std::u16string(author), u"Ana");
    SysFreeString(author);
}

TEST_F(DesignerReportDatabaseTest, ChangePageSetupSetsTheChosenMarginsAsAnUndoableCommand)
{
    // The two forms of getPageMargins are kept apart on purpose: the returned array is what the
    // dialog must show, and the filled one is what undo must bring back.
    const std::array<int32_t, 4> stored = definition().getPageMargins();
    std::array<int32_t, 4> before{};
    (void)definition().getPageMargins(before);
    DatabaseOptionsDialogsDouble dialogs;
    ASSERT_EQ(designerReport->changePageSetup(0), S_OK);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.shownMargins.margins, stored);
    for (int32_t minimum : dialogs.shownMargins.minimumMargins)
        EXPECT_GT(minimum, 0) << "a margin the printer gives as 0 is shown as 360";
    EXPECT_FALSE(canUndo());
    dialogs.pageMarginAnswer = IDOK;
    // Four different values, so that margins stored in the wrong order would be noticed.
    dialogs.chosenMargins.margins = {720, 1440, 360, 500};
    dialogs.chosenMargins.marginFlag = 0;
    ASSERT_EQ(designerReport->changePageSetup(0), S_OK);
    EXPECT_EQ(definition().getPageMargins(), (std::array<int32_t, 4>{720, 1440, 360, 500}));
    // The first margin of the array is the left one: 720 comes back through the automation
    // property as well.
    LONG left = 0;
    ASSERT_EQ(report->get_LeftMargin(&left), S_OK);
    EXPECT_EQ(left, 720);
    EXPECT_TRUE(document->IsModified());
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    std::array<int32_t, 4> undone{};
    (void)definition().getPageMargins(undone);
    EXPECT_EQ(undone, before) << "undo brings back the margins the report showed";
}

// The host's print-setup dialog choosing the system's default printer.
class DefaultPrinterChoice final : public IPrintDialogHost {
public:
    // The value returned from the setup dialog. Tests change it between calls to play a cancel or
    // a choice.
    int answer = IDDEFAULTPRINTER;
    int shown = 0;
    // The setup members do not use this dialog. It cancels, so a call that came here by mistake
    // would choose nothing.
    int runPrintDialog(HWND, HGLOBAL, HGLOBAL, PrintOptions&) override { return IDCANCEL; }
    int runPrintSetupDialog(HWND, HGLOBAL, HGLOBAL, bool, PrintSetupChoice& choice) override
    {
        ++shown;
        // The flag is set only together with the matching answer, so after a cancel the choice
        // names no printer.
        choice.defaultPrinter = answer == IDDEFAULTPRINTER;
        return answer;
    }
};

TEST_F(DesignerReportDatabaseTest, PrinterSetupTakesTheChosenPrinterAndTellsOfACancel)
{
    DefaultPrinterChoice host;
    // The host is a local object installed process-wide, so the previous one must be back before
    // this function ends.
    IPrintDialogHost* previous = SetPrintDialogHost(&host);
    const Printer* before = definition().getPrinter();
    LONG cancelled = 7;
    host.answer = IDCANCEL;
    ASSERT_EQ(designerReport->PrinterSetupEx(0, &cancelled), S_OK);
    EXPECT_EQ(cancelled, 1);
    // Compares addresses: after a cancel the definition must still hold the same printer object,
    // not an equal copy.
    EXPECT_EQ(definition().getPrinter(), before);
    host.answer = IDDEFAULTPRINTER;
    ASSERT_EQ(designerReport->PrinterSetupEx(0, &cancelled), S_OK);
    // Must go from 1 to 0, which proves that the member writes the output on success too and does
    // not leave the old value standing.
    EXPECT_EQ(cancelled, 0);
    EXPECT_NE(definition().getPrinter(), before);
    EXPECT_TRUE(definition().getPrinter()->isDefault());
    const Printer* chosen = definition().getPrinter();
    host.answer = IDCANCEL;
    // This form has no output for a cancel, so S_OK does not tell the caller whether a printer was
    // chosen.
    ASSERT_EQ(designerReport->PrinterSetup(0), S_OK);
    EXPECT_EQ(definition().getPrinter(), chosen);
    // Three calls, three dialogs. The count is taken before the call with the null output.
    EXPECT_EQ(host.shown, 3);
    EXPECT_EQ(designerReport->PrinterSetupEx(0, nullptr), E_POINTER);
    SetPrintDialogHost(previous);
}

// A report whose data sources the data engine makes, so that its query can
// be built.
class QueryReportTest : public DesignerReportDatabaseTest {
protected:
    void SetUp() override
    {
        m_previousManager = InstallDSEngineDataSourceManager();
        // The setter returns the previous maker, and that is how the current one is read: null is
        // installed for a moment and the value is put straight back.
        m_previousSources = SetDSDataSourceMaker(nullptr);
        (void)SetDSDataSourceMaker(m_previousSources);
        // These installations come before the base SetUp, so the makers are in place when the
        // report is prepared.
        InstallQueryReadings();
        InstallPrintingSupervisors();
        DesignerReportDatabaseTest::SetUp();
    }
    void TearDown() override
    {
        // The report goes first, while the makers it was set up with are still installed. Then
        // they are put back in the reverse order of saving.
        DesignerReportDatabaseTest::TearDown();
        (void)SetDSDataSourceMaker(m_previousSources);
        (void)DSDataSourceManager::setMaker(m_previousManager);
    }
    DSDataSourceManager::Maker m_previousManager = nullptr;
    DSDataSourceMaker m_previousSources = nullptr;
};

TEST_F(QueryReportTest, ShowSQLQueryShowsTheTextTheReportSendsAndLeavesTheReportAsItWas)
{
    DatabaseOptionsDialogsDouble dialogs;
    ASSERT_EQ(designerReport->showSQLQuery(0), S_OK);
    ASSERT_EQ(dialogs.sqlTexts.size(), 1u);
    BSTR sent = nullptr;
    ASSERT_EQ(report->get_SQLQueryString(&sent), S_OK);
    // Comparing with the automation property ties the dialog to the text the report sends,
    // whatever quoting or column order that text has.
    EXPECT_EQ(dialogs.sqlTexts[0], CString(sent));
    // Find gives -1 when the text is absent. This rules out two empty strings passing the
    // comparison above.
    EXPECT_NE(dialogs.sqlTexts[0].Find(u"SELECT "), -1) << "[" << dialogs.sqlTexts[0].ToUtf8() << "]";
    SysFreeString(sent);
    EXPECT_FALSE(document->IsModified());
    VARIANT_BOOL canShow = 7;
    ASSERT_EQ(designerReport->canShowSQLQuery(&canShow), S_OK);
    EXPECT_EQ(canShow, 1);
}

TEST_F(DesignerReportDatabaseTest, UpdateUseDummyDataClearsTheFlagForADatabaseDriverThatGivesData)
{
    document->getDataSourceManager()->setUseDummyData(true);
    ASSERT_EQ(designerReport->updateUseDummyData(), S_OK);
    EXPECT_FALSE(document->getDataSourceManager()->usesDummyData());
    // The flag was just cleared, so it is set again to show that the refused call leaves it alone.
    document->getDataSourceManager()->setUseDummyData(true);
    // While the document is printing the member must refuse. The matching endPrinting has to come
    // before the fixture takes the report down.
    document->beginPrinting();
    EXPECT_EQ(designerReport->updateUseDummyData(), E_ACCESSDENIED);
    EXPECT_TRUE(document->getDataSourceManager()->usesDummyData());
    document->endPrinting();
}

TEST_F(DesignerReportDatabaseTest, StoredProceduresAndDataEnvironmentsAnswerAsThisPlatformCan)
{
    EXPECT_EQ(designerReport->storeProcParam(0), S_OK);
    VARIANT_BOOL canStore = 7;
    ASSERT_EQ(designerReport->canStoreProcParam(&canStore), S_OK);
    EXPECT_EQ(canStore, 0);
    EXPECT_EQ(designerReport->addDataEnvironment(nullptr, nullptr), E_INVALIDARG);
    VARIANT_BOOL canLogOff = 7;
    ASSERT_EQ(designerReport->canEnableLogOffServer(&canLogOff), S_OK);
    // Either answer is accepted, since it depends on the state of the connection. The check still
    // rules out an untouched 7 and a VARIANT_TRUE of -1.
    EXPECT_TRUE(canLogOff == 0 || canLogOff == 1);
}

TEST_F(DesignerReportDatabaseTest, TheReportPropertiesOfASubreportAreNotImplemented)
{
    RDReportDocument* subreport = nullptr;
    // Stops at the first subreport that can be had; an index may give null, and then the next one
    // is tried.
    for (int32_t index = 0; index < document->getSubDocumentCount() && !subreport; ++index)
        subreport = document->getSubDocument(index);
    if (!subreport) {
        // orders-by-country has none: make one as the designer inserts it.
        subreport = static_cast<RDReportDocument*>(document->createSubDocument(0));
        ASSERT_NE(subreport, nullptr);
        ASSERT_EQ(subreport->initNewReport(), S_OK);
    }
    IDReport* designer = nullptr;
    ASSERT_EQ(subreport->queryInterfaceAndActivate(IID_IDReport, reinterpret_cast<void**>(&designer)), S_OK);
    // The query hands out a reference that the caller owns. Adopting takes it over without adding
    // another, so it is released exactly once.
    const auto held = ComPtr<IDReport>::adopt(designer);
    DatabaseOptionsDialogsDouble dialogs;
    EXPECT_EQ(held->setPrintDate(), E_NOTIMPL);
    EXPECT_EQ(held->changeSummaryInfo(0), E_NOTIMPL);
    // The refusal comes before a dialog opens, so the user is not asked for something that cannot
    // be applied.
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(DesignerReportDatabaseTest, WithoutADefinitionEveryMemberThatNeedsItAnswersEPointer)
{
    // Created without opening or initialising a report, which leaves it without a definition.
    auto* bare = new RDReportDocument;
    IDReport* designer = nullptr;
    ASSERT_EQ(bare->queryInterfaceAndActivate(IID_IDReport, reinterpret_cast<void**>(&designer)), S_OK);
    DatabaseOptionsDialogsDouble dialogs;
    VARIANT_BOOL flag = 7;
    LONG number = 7;
    IUnknown* unknown = nullptr;
    // The elements of a braced list are evaluated from left to right, so the index in a failure
    // message is the position of the call here. Calls with null arguments also expect E_POINTER:
    // addDataEnvironment answers E_INVALIDARG when there is a definition, so the definition is
    // checked first.
    const HRESULT answers[] = {designer->setPrintDate(), designer->changeSummaryInfo(0),
        designer->setDatabaseLocation(0, nullptr), designer->canEnableLogOffServer(&flag), designer->LogOnServer(),
        designer->LogOffServer(), designer->setAliasName(0), designer->canDoDatabaseVisualLink(&flag),
        designer->canDoDatabaseSetAliasName(&flag), designer->doDatabaseVisualLink(0),
        designer->changeReportOptions(0), designer->fileOptions(0),
        designer->getDesignerStartOptions(&flag, &flag, &flag), designer->setDesignerStartOptions(1), designer->verifyDatabase(0, nullptr), designer->changePageSetup(0),
        designer->addDatabase(0, nullptr), designer->showSQLQuery(0), designer->canShowSQLQuery(&flag),
        designer->PrinterSetup(0), designer->storeProcParam(0), designer->canStoreProcParam(&flag),
        designer->doSaveCopyAs(nullptr), designer->addDataEnvironment(nullptr, nullptr),
        designer->getReportInfoStream(&unknown), designer->SaveAs(), designer->Save(nullptr),
        designer->getStorage(&unknown), designer->IsFileVersionCompatible(&flag), designer->doFullSave(),
        designer->handsOffStorage(), designer->PrinterSetupEx(0, &number), designer->updateUseDummyData()};
    for (size_t i = 0; i < std::size(answers); ++i)
        EXPECT_EQ(answers[i], E_POINTER) << "member " << i;
    // The outputs still hold their starting values, so the failing members wrote nothing through
    // the pointers they were given.
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(unknown, nullptr);
    EXPECT_TRUE(dialogs.asked.empty());
    // The two members that need no definition.
    EXPECT_EQ(designer->setSaveDataWithReport(VARIANT_TRUE), S_OK);
    // The value comes back as VARIANT_TRUE, that is -1, unlike the third start option, which is
    // turned into 1.
    ASSERT_EQ(designer->getSaveDataWithReport(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    // The interface reference from the query is given up before the test lets go of the document
    // itself.
    designer->Release();
    bare->ExternalRelease();
}

} // namespace
