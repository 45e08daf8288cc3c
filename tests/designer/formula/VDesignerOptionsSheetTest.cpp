// The designer's options sheet as a person uses it: boxes clicked, texts
// typed, a list entry picked, pages switched with Control+Tab, then OK or
// Cancel; then the option groups, what they read back from the registry
// folder after the shut-down's save, and what a new report starts with.
#include "designer/formula/VDesignerOptionsSheet.h"

#include "automation/shared/DBManagerOptions.h"
#include "automation/shared/DesignerOptionGroups.h"
#include "automation/shared/FormulaEditorOptions.h"
#include "automation/shared/NewObjectOptions.h"
#include "automation/shared/ReportViewOptions.h"
#include "automation/shared/SavedDataOptions.h"
#include "designer/database/VFileOptDatabasePage.h"
#include "designer/format/VCommonFieldFormatPage.h"
#include "designer/formula/DesignerOptionsDialogs.h"
#include "foundation/module/PEApp.h"
#include "designer/formula/VDesignerOptLayoutPage.h"
#include "designer/formula/VFileOptFieldPage.h"
#include "designer/formula/VFileOptFieldPageModel.h"
#include "designer/formula/VFileOptReportingPage.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/user/InputDriver.h"
#include "report/definition/RDReportOptions.h"
#include "tests/automation/shared/OptionGroupsFixture.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace formatdialogtest;

// A sheet is asked for by the class names of its pages. The tests that need one page, or a page
// next to another, build just those, so clicks land on controls the sheet really has.
const std::vector<CString> LayoutPage = {u"VDesignerOptLayoutPage"};
const std::vector<CString> DatabaseAndReporting = {u"VFileOptDatabasePage", u"VFileOptReportingPage"};

// Gives one line of driver script. It ends with its own newline, so steps can be joined with + in
// the order they are to happen.
std::string click(int id)
{
    return "click " + std::to_string(id) + "\n";
}

// The edit's text replaced by `text`.
std::string typeInto(int id, const std::string& text)
{
    // The click puts the focus in the edit, then Home and Shift+End select its whole text, so the
    // first typed character replaces it. Without the selection the new digits would be inserted
    // into the number already shown.
    return click(id) + "key Home\nkey Shift+End\ntype " + text + "\n";
}

// Runs the real sheet against the option groups with scripted input in place of a person. The
// groups are shared objects, so a test sets the values it starts from, runs the sheet, then reads
// the same groups; calling shutDown() in between makes the check read what was saved.
class VDesignerOptionsSheetTest : public OptionGroupsFixture {
protected:
    VDesignerOptionsSheetTest() { InstallDesignerOptionGroups(); }
    // The defaults the test changed are made again on their next use.
    ~VDesignerOptionsSheetTest() override { deleteDefaultFieldFormats(); }

    // The sheet of those pages on the steps; the button it ended with.
    INT_PTR run(const std::vector<CString>& pages, const std::string& steps)
    {
        // The driver stands in as the event source while the sheet runs, so the script has to hold
        // the click that closes the sheet as its last step.
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // method has a result to give.
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        VDesignerOptionsSheet sheet(nullptr, pages);
        const INT_PTR result = sheet.run();
        // The driver is a local object, so the former source goes back before the return;
        // otherwise the global source would point at a destroyed driver.
        SetEventSource(previous);
        return result;
    }
    std::vector<std::u16string> messages() const
    {
        std::vector<std::u16string> texts;
        // The sink gathers boxes until it is cleared, so a test that wants just its own messages
        // clears it first.
        for (const MessageBoxRequest& shown : GetHeadlessMessageSink().shown())
            texts.push_back(shown.text);
        return texts;
    }

    // As a member it outlives the destructor's body, so the default formats are deleted while
    // these resources still exist.
    FormatDialogResources resources;
};

TEST_F(VDesignerOptionsSheetTest, TheSheetShowsItsPagesInOrderWithTheirCaptions)
{
    VDesignerOptionsSheet sheet;
    const std::vector<CString> expected = {u"Layout", u"Database", u"Editors", u"Data Source Defaults", u"Reporting",
        u"Fields", u"Fonts"};
    EXPECT_EQ(sheet.pageCaptions(), expected);
    // Asked for as Reporting, an unknown name, Layout; the captions come back as Layout,
    // Reporting. The sheet's own order decides, not the caller's.
    VDesignerOptionsSheet some(nullptr, {u"VFileOptReportingPage", u"VNoSuchPage", u"VDesignerOptLayoutPage"});
    EXPECT_EQ(some.pageCaptions(), (std::vector<CString>{u"Layout", u"Reporting"}))
        << "the list's order, unknown names passed over";
    // The start page is chosen by its caption, unlike the constructor's list, which takes class
    // names. A caption without a page gives false.
    EXPECT_TRUE(sheet.startOnPage(u"Fields"));
    EXPECT_FALSE(sheet.startOnPage(u"Colours"));
}

// Goes through the dialogs object, the way the designer asks for the sheet, instead of building
// the sheet directly. The result is the button's id, and the groups are written on OK.
TEST_F(VDesignerOptionsSheetTest, TheDesignersOptionsRequestShowsTheSheetAndStoresOnOk)
{
    DesignerOptionsSheet asked;
    asked.pages = {u"VDesignerOptLayoutPage", u"VFileOptSQLPage"};
    DesignerOptionsDialogs dialogs;
    InputDriver driver;
    // One script serves both sheets: the first uses it up to the OK click, the second goes on from
    // there. 0.25 inch is 0.25 * 1440 = 360 twips; the 0.5 (720 twips) of the second sheet is
    // dropped by Cancel, so 360 stays.
    std::istringstream script(typeInto(VDesignerOptLayoutPage::GridSizeEdit, "0.25") + click(IDOK)
        + typeInto(VDesignerOptLayoutPage::GridSizeEdit, "0.5") + click(IDCANCEL));
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    const int confirmed = dialogs.runOptionsSheet(nullptr, asked);
    const int cancelled = dialogs.runOptionsSheet(nullptr, asked);
    SetEventSource(previous);
    EXPECT_EQ(confirmed, IDOK);
    EXPECT_EQ(cancelled, IDCANCEL);
    EXPECT_EQ(ReportViewOptions::getInstance()->gridSize, 360);
}

// Unit 2 is inches at 1440 twips each, unit 3 centimetres. 120 twips are 120 / 1440 = 0.0833 inch,
// shown as 0.083, or 0.2117 cm, shown as 0.212; 15 twips are 0.0104 inch, shown as 0.01.
TEST_F(VDesignerOptionsSheetTest, TheGridSizeIsShownInTheUnitRoundedToThreeDecimals)
{
    const struct {
        int32_t twips;
        int32_t units;
        float shown;
    } cases[] = {{120, 2, 0.083f}, {120, 3, 0.212f}, {15, 2, 0.01f}, {1440, 2, 1.0f}, {1440, 3, 2.54f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(VDesignerOptLayoutPageModel::twipsToUnits(c.twips, c.units), c.shown) << c.twips;
}

// The three shown decimals hold less than the stored twips, so converting the text back could
// shift a size that was not touched. Pressing OK must not make the grid drift.
TEST_F(VDesignerOptionsSheetTest, OkKeepsAGridSizeShownAsLoadedAndHoldsATypedOneToItsLimits)
{
    // With no steps the stored value must come back: 15 twips show as 0.01, which alone would be
    // 14.4 twips. Typing 0.01 over 120 also stores 15. Typing the very text already shown, 0.083
    // (119.52 twips) or 0.212, gives 120 again.
    const struct {
        int32_t units;
        int32_t stored;
        std::string steps;
        int32_t written;
    } cases[] = {{2, 15, "", 15}, {3, 1439, "", 1439},
        {2, 120, typeInto(VDesignerOptLayoutPage::GridSizeEdit, "0.01"), 15},
        {2, 120, typeInto(VDesignerOptLayoutPage::GridSizeEdit, "0.083"), 120},
        {3, 120, typeInto(VDesignerOptLayoutPage::GridSizeEdit, "0.212"), 120}};
    for (const auto& c : cases) {
        // The unit and the size are set before the run because the page takes them from the
        // settings when the sheet is shown.
        GetDefaultFieldFormatSettings()->setMeasurementUnit(c.units);
        ReportViewOptions::getInstance()->gridSize = c.stored;
        ASSERT_EQ(run(LayoutPage, c.steps + click(IDOK)), IDOK);
        EXPECT_EQ(ReportViewOptions::getInstance()->gridSize, c.written) << c.stored << " " << c.steps;
    }
}

// The three accepted sizes are converted by the current unit: 0.1 inch is 144 twips, 0.5 cm is
// about 283.5 and is stored as 284, and 1 inch, the upper limit, is 1440.
TEST_F(VDesignerOptionsSheetTest, ATypedGridSizeIsStoredInTwipsAndOneOutOfRangeIsRefused)
{
    const struct {
        int32_t units;
        std::string typed;
        int32_t stored;
    } cases[] = {{2, "0.1", 144}, {3, "0.5", 284}, {2, "1", 1440}};
    for (const auto& c : cases) {
        GetDefaultFieldFormatSettings()->setMeasurementUnit(c.units);
        ASSERT_EQ(run(LayoutPage, typeInto(VDesignerOptLayoutPage::GridSizeEdit, c.typed) + click(IDOK)), IDOK);
        EXPECT_EQ(ReportViewOptions::getInstance()->gridSize, c.stored) << c.typed;
    }
    GetDefaultFieldFormatSettings()->setMeasurementUnit(2);
    // Cleared so that the comparison below sees the refusal's message and no earlier one.
    GetHeadlessMessageSink().clear();
    // A refused OK leaves the sheet open, so the script needs the Cancel click after it to end the
    // run; the result is therefore IDCANCEL.
    EXPECT_EQ(run(LayoutPage, typeInto(VDesignerOptLayoutPage::GridSizeEdit, "0.005") + click(IDOK) + click(IDCANCEL)),
        IDCANCEL);
    EXPECT_EQ(messages(), std::vector<std::u16string>{u"Enter a number between 0.01 and 1."});
    EXPECT_EQ(ReportViewOptions::getInstance()->gridSize, 1440) << "the refused size is not stored";
    // The size is checked once in memory and once after the shut-down, which shows that the
    // accepted 1440 was saved and that the refused 0.005 did not reach the registry either.
    shutDown();
    EXPECT_EQ(ReportViewOptions::getInstance()->gridSize, 1440) << "read back from the registry";
}

// The Cancel run comes first, while the grid flag still has its starting value, so a change
// written too early would show at once.
TEST_F(VDesignerOptionsSheetTest, LayoutBoxesAndFieldLabelsAreWrittenOnOkOnly)
{
    ReportViewOptions* view = ReportViewOptions::getInstance();
    const int16_t gridVisible = view->gridVisibleInEditWin;
    EXPECT_EQ(run(LayoutPage, click(VDesignerOptLayoutPage::ShowGridBox) + click(IDCANCEL)), IDCANCEL);
    EXPECT_EQ(view->gridVisibleInEditWin, gridVisible);
    // Two stored flags stand for the three radio buttons: showFields is 0 for the format symbols
    // and 1 for both kinds of names, and showObjectsNames tells those two apart.
    const struct {
        int radio;
        int16_t showFields;
        int16_t showObjectsNames;
    } cases[] = {{VDesignerOptLayoutPage::ShowObjectNamesRadio, 1, 1},
        {VDesignerOptLayoutPage::ShowFormatSymbolsRadio, 0, 0}, {VDesignerOptLayoutPage::ShowFieldNamesRadio, 1, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(run(LayoutPage, click(c.radio) + click(VDesignerOptLayoutPage::ShowGridBox) + click(IDOK)), IDOK);
        shutDown();
        // Fetched again after the shut-down, so that the checks look at the values read back and
        // not through a pointer from before it.
        view = ReportViewOptions::getInstance();
        EXPECT_EQ(view->showFields, c.showFields) << c.radio;
        EXPECT_EQ(view->showObjectsNames, c.showObjectsNames) << c.radio;
    }
    EXPECT_EQ(view->gridVisibleInEditWin, gridVisible ? 0 : 1) << "three clicks on the box";
    EXPECT_EQ(view->gridSize, 120) << "the shown size 0.083 stores its twips again";
}

// The three runs build on each other, each starting from the values the one before it stored. A
// click on a disabled box changes nothing, which is how the tests tell whether it was offered.
TEST_F(VDesignerOptionsSheetTest, TheStartupObjectBoxIsOfferedOnlyWithAViewer)
{
    ReportViewOptions* view = ReportViewOptions::getInstance();
    view->addViewer = 1;
    view->setViewerStartupPage = 1;
    // The viewer box is clicked first, and that order matters. When it clears the viewer, the
    // second click meets a disabled box; when it sets the viewer, the second click meets an
    // enabled one and toggles it.
    const std::string bothBoxes =
        click(VDesignerOptLayoutPage::AddViewerBox) + click(VDesignerOptLayoutPage::StartupObjectBox);
    ASSERT_EQ(run(LayoutPage, bothBoxes + click(IDOK)), IDOK);
    EXPECT_EQ(view->addViewer, 0);
    EXPECT_EQ(view->setViewerStartupPage, 1) << "disabled once the viewer box is cleared";
    ASSERT_EQ(run(LayoutPage, click(VDesignerOptLayoutPage::StartupObjectBox) + click(IDOK)), IDOK);
    EXPECT_EQ(view->setViewerStartupPage, 1) << "disabled from the start without a viewer";
    ASSERT_EQ(run(LayoutPage, bothBoxes + click(IDOK)), IDOK);
    EXPECT_EQ(view->addViewer, 1);
    EXPECT_EQ(view->setViewerStartupPage, 0) << "enabled again with the viewer";
}

TEST_F(VDesignerOptionsSheetTest, InsideTheDotNetEnvironmentTheCreationOptionsAndTwoViewsAreHidden)
{
    // The working environment is kept by the application object. One is made here if none exists,
    // and it lives until the test ends.
    std::unique_ptr<PEApp> application;
    if (!GetTheApp())
        application = std::make_unique<PEApp>();
    ASSERT_NE(GetTheApp(), nullptr);
    const uint16_t previous = GetTheApp()->getWorkingEnvironment();
    ReportViewOptions* view = ReportViewOptions::getInstance();
    // The same clicks are used for both environments. A hidden box takes no click, so its value
    // stays as it was, while a shown one is toggled.
    const std::string clicks = click(VDesignerOptLayoutPage::AddViewerBox)
        + click(VDesignerOptLayoutPage::PromptToAddViewerBox) + click(VDesignerOptLayoutPage::ShowFieldViewBox)
        + click(VDesignerOptLayoutPage::ShowHiddenSectionsBox) + click(VDesignerOptLayoutPage::ShowRulersBox)
        + click(IDOK);
    const struct {
        uint16_t environment;
        int16_t changed;
    } cases[] = {{lmVS7, 0}, {lmVB, 1}};
    for (const auto& c : cases) {
        GetTheApp()->setWorkingEnvironment(c.environment);
        // A copy of the values, not a reference: the sheet writes to the same object, so the state
        // before the run has to be kept apart.
        const ReportViewValues before = *view;
        ASSERT_EQ(run(LayoutPage, clicks), IDOK);
        EXPECT_EQ(view->addViewer != before.addViewer, c.changed != 0) << c.environment;
        EXPECT_EQ(view->promptToAddViewer != before.promptToAddViewer, c.changed != 0);
        EXPECT_EQ(view->showFieldView != before.showFieldView, c.changed != 0);
        EXPECT_EQ(view->showHiddenSectionInEditWin != before.showHiddenSectionInEditWin, c.changed != 0);
        // The ruler box works as the control: it must change in both environments, which proves
        // that the clicks arrived and that the unchanged values come from hidden boxes.
        EXPECT_NE(view->showRulerInEditWin, before.showRulerInEditWin) << "the rulers are shown in both";
    }
    // Put back because the application object may have existed before this test and may be used
    // after it.
    GetTheApp()->setWorkingEnvironment(previous);
}

// Grouping on the server is offered while the index option is set. Both start at 0, and three runs
// follow: the option enables the box without checking it, the box then takes a click, and clearing
// the option clears grouping too.
TEST_F(VDesignerOptionsSheetTest, GroupingOnTheServerFollowsTheIndexOption)
{
    DBManagerOptions* database = DBManagerOptions::getInstance();
    database->indexSpeed = 0;
    database->groupingOnServer = 0;
    ASSERT_EQ(run(DatabaseAndReporting, click(VFileOptDatabasePage::GroupingOnServerBox)
                      + click(VFileOptDatabasePage::IndexSpeedBox) + click(IDOK)),
        IDOK);
    EXPECT_EQ(database->indexSpeed, 1);
    EXPECT_EQ(database->groupingOnServer, 0) << "disabled before, unchecked after the index click";
    ASSERT_EQ(run(DatabaseAndReporting, click(VFileOptDatabasePage::GroupingOnServerBox) + click(IDOK)), IDOK);
    EXPECT_EQ(database->groupingOnServer, 1) << "enabled with the index option";
    ASSERT_EQ(run(DatabaseAndReporting, click(VFileOptDatabasePage::IndexSpeedBox) + click(IDOK)), IDOK);
    EXPECT_EQ(database->indexSpeed, 0);
    EXPECT_EQ(database->groupingOnServer, 0) << "cleared with the index option";
}

// Control+Tab leaves the Database page, which is when its edits could slip out of the sheet.
// Cancel on the second page must still drop the edits of both pages.
TEST_F(VDesignerOptionsSheetTest, CancelAfterLeavingTheDatabasePageKeepsNone)
{
    DBManagerOptions* database = DBManagerOptions::getInstance();
    const DBManagerValues before = *database;
    EXPECT_EQ(run(DatabaseAndReporting, click(VFileOptDatabasePage::ShowBothId)
                      + click(VFileOptDatabasePage::CaseInsensitiveBox) + click(VFileOptDatabasePage::ViewsBox)
                      + typeInto(VFileOptDatabasePage::TableNameLikeEdit, "Ord%") + "key Control+Tab\n"
                      + click(VFileOptReportingPage::ConvertOtherNullsBox) + click(IDCANCEL)),
        IDCANCEL);
    EXPECT_EQ(database->displayDBFieldBy, before.displayDBFieldBy);
    EXPECT_EQ(database->caseSensitiveSQLData, before.caseSensitiveSQLData);
    EXPECT_EQ(database->convertOtherNullsToDefault, before.convertOtherNullsToDefault);
    // Compares the whole set of fetch options, which covers the views box and the typed name
    // pattern together.
    EXPECT_TRUE(database->tableFetchOptions == before.tableFetchOptions);
}

TEST_F(VDesignerOptionsSheetTest, DatabaseChangesReachTheRegistryAndANewReport)
{
    // Set to 0 so that the single click on the box has a known result, 1.
    DBManagerOptions::getInstance()->caseSensitiveSQLData = 0;
    ASSERT_EQ(run(DatabaseAndReporting, click(VFileOptDatabasePage::ShowDescriptionId)
                      + click(VFileOptDatabasePage::CaseInsensitiveBox) + click(VFileOptDatabasePage::SynonymsBox)
                      + typeInto(VFileOptDatabasePage::OwnerLikeEdit, "dbo")
                      + click(VFileOptDatabasePage::SortFieldsBox)
                      + click(IDOK)),
        IDOK);
    // One sort box was clicked, for the fields, so just that change flag is raised and the one for
    // the tables stays 0.
    EXPECT_EQ(DBManagerOptions::getInstance()->fieldSortChanged, 1);
    EXPECT_EQ(DBManagerOptions::getInstance()->tableSortChanged, 0);
    // The new report is made before the shut-down, so it takes its defaults from the groups as the
    // sheet left them in memory.
    RDReportOptions fresh;
    fresh.applyDesignerDefaults();
    EXPECT_EQ(fresh.getCaseSensitiveSQLData(), 1) << "a new report takes the case-sensitive server";
    shutDown();
    const DBManagerOptions* database = DBManagerOptions::getInstance();
    EXPECT_EQ(database->displayDBFieldBy, 1);
    EXPECT_EQ(database->caseSensitiveSQLData, 1);
    EXPECT_EQ(database->sortFieldNames, 1);
    EXPECT_EQ(database->tableFetchOptions.includeSynonym, 1);
    EXPECT_EQ(CString(database->tableFetchOptions.ownerNameLike), CString(u"dbo"));
}

// The two pages of one sheet depend on each other before OK: turning on grouping on the Database
// page clears and disables the null conversion on the Reporting page.
TEST_F(VDesignerOptionsSheetTest, TheReportingPageSeesTheDatabasePagesGroupingBeforeItIsStored)
{
    DBManagerOptions* database = DBManagerOptions::getInstance();
    database->indexSpeed = 1;
    database->groupingOnServer = 0;
    database->convertDatabaseNullToDefault = 1;
    ASSERT_EQ(run(DatabaseAndReporting, click(VFileOptDatabasePage::GroupingOnServerBox) + "key Control+Tab\n"
                      + click(VFileOptReportingPage::ConvertDatabaseNullsBox) + click(IDOK)),
        IDOK);
    EXPECT_EQ(database->groupingOnServer, 1);
    // The value starts at 1 and ends at 0. If the box had been cleared but left enabled, the click
    // would have set it to 1 again.
    EXPECT_EQ(database->convertDatabaseNullToDefault, 0) << "cleared, and the disabled box takes no click";
    // Set straight in the group, since the next sheet has no Database page: there the Reporting
    // page goes by the stored value. With grouping off the box takes the click, and 0 becomes 1.
    database->groupingOnServer = 0;
    ASSERT_EQ(run({u"VFileOptReportingPage"}, click(VFileOptReportingPage::ConvertDatabaseNullsBox) + click(IDOK)),
        IDOK);
    EXPECT_EQ(database->convertDatabaseNullToDefault, 1) << "without grouping the box is offered";
}

// The list has entries for the stored values 0 and 1. A stored 5 matches neither, so the first
// entry is shown and OK writes 0, even though nothing was picked. The last case shows that an
// untouched valid 1 is kept.
TEST_F(VDesignerOptionsSheetTest, TheFormulaLanguageListShowsAStoredSyntaxItLacksAsTheFirst)
{
    const struct {
        int16_t stored;
        std::string steps;
        int16_t written;
    } cases[] = {{5, "", 0}, {0, "pick 17676 Basic Syntax\n", 1}, {1, "pick 17676 Lumora Syntax\n", 0}, {1, "", 1}};
    for (const auto& c : cases) {
        FormulaEditorOptions::getInstance()->formulaLanguageSyntax = c.stored;
        ASSERT_EQ(run({u"VFileOptReportingPage"}, c.steps + click(IDOK)), IDOK);
        EXPECT_EQ(FormulaEditorOptions::getInstance()->formulaLanguageSyntax, c.written) << c.stored << c.steps;
    }
}

// One page writes to several option groups, so each box is checked in the group that owns it,
// after the save.
TEST_F(VDesignerOptionsSheetTest, ReportingBoxesReachTheirGroupsAndTheUncontrolledValuesStay)
{
    // No step touches this value. 77 is easy to recognise, so it would be noticed if OK or the
    // save put something else in its place.
    DBManagerOptions::getInstance()->nRecordsThreshold = 77;
    ASSERT_EQ(run({u"VFileOptReportingPage"}, click(VFileOptReportingPage::DiscardSavedDataBox)
                      + click(VFileOptReportingPage::ReimportSubreportsBox)
                      + click(VFileOptReportingPage::SavePreviewPictureBox) + click(IDOK)),
        IDOK);
    shutDown();
    EXPECT_EQ(SavedDataOptions::getInstance()->discardDataSavedWithReport, 1);
    EXPECT_EQ(NewObjectOptions::getInstance()->reimportSubrptsOnFileOpen, 1);
    EXPECT_EQ(ReportViewOptions::getInstance()->saveThumbnail, 1);
    EXPECT_EQ(DBManagerOptions::getInstance()->nRecordsThreshold, 77);
}

TEST_F(VDesignerOptionsSheetTest, TheFieldsPageChangesTheDefaultsOnlyWhenStored)
{
    VDefaultFieldFormatSettings* defaults = GetDefaultFieldFormatSettings();
    ASSERT_NE(defaults, nullptr);
    const uint16_t decimals = defaults->getSettingsForValueType(6)->getNumericFormat().getDecimalPlaces();
    VFileOptFieldPageModel page;
    page.loadFromOptions();
    // The page works on its own formats, filled by loadFromOptions(); index 6 is the number
    // format, and index 12 has none, which is reported as null.
    EXPECT_EQ(page.fieldFormat(6)->getNumericFormat().getDecimalPlaces(), decimals);
    EXPECT_EQ(page.fieldFormat(12), nullptr);
    // As the Number page leaves it: its own decimals, not the locale's.
    page.fieldFormat(6)->getCommonFormat().setUseSystemDefaults(0);
    page.fieldFormat(6)->getNumericFormat().setDecimalPlaces(static_cast<uint16_t>(decimals + 3));
    // The edit stays in the page's copy until storeToOptions() is called, so the shared defaults
    // must still give the old count here.
    EXPECT_EQ(defaults->getSettingsForValueType(6)->getNumericFormat().getDecimalPlaces(), decimals)
        << "an edit the sheet did not confirm";
    page.storeToOptions();
    EXPECT_EQ(defaults->getSettingsForValueType(6)->getNumericFormat().getDecimalPlaces(), decimals + 3);
    // The order matters: save first, then delete the formats in memory, then shut down. The next
    // load can then find the changed count in nothing but the saved settings; deleting before
    // saving would lose it.
    saveDefaultFieldFormats();
    deleteDefaultFieldFormats();
    shutDown();
    VFileOptFieldPageModel again;
    again.loadFromOptions();
    EXPECT_EQ(again.fieldFormat(6)->getNumericFormat().getDecimalPlaces(), decimals + 3) << "read back";
}

TEST_F(VDesignerOptionsSheetTest, TheNumberFormatEditedOnTheFieldsPageIsKeptOnlyWhenTheSheetIsConfirmed)
{
    const RDFieldFormat* number = GetDefaultFieldFormatSettings()->getSettingsForValueType(6);
    // Both starting values are copied here, since each case is judged against them: kept means
    // toggled once, not kept means unchanged.
    const uint16_t duplicates = number->getCommonFormat().getSuppressIfDuplicated();
    const uint16_t canGrow = NewObjectOptions::getInstance()->getObjectFormat(6)->getCanGrow();
    // The Number button, then in the format editor's Common page a field format box and an object format box.
    const std::string edit = click(VFileOptFieldPage::Buttons[1].first)
        + click(VCommonFieldFormatPage::SuppressIfDuplicatedControl) + click(VCommonFieldFormatPage::CanGrowControl)
        + click(IDOK);
    // The Cancel case has to come first. It leaves the values as they were, so the OK case still
    // toggles from the starting ones. The editor itself is closed with OK in both, so it is the
    // sheet's button that decides.
    const struct {
        int button;
        bool kept;
    } cases[] = {{IDCANCEL, false}, {IDOK, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(run({u"VFileOptFieldPage"}, edit + click(c.button)), c.button);
        // Looked up again after each run, so the check does not rest on a pointer taken before the
        // sheet stored its formats.
        number = GetDefaultFieldFormatSettings()->getSettingsForValueType(6);
        EXPECT_EQ(number->getCommonFormat().getSuppressIfDuplicated(), c.kept ? !duplicates : duplicates) << c.button;
        // The can-grow box belongs to the object format, which NewObjectOptions keeps, while the
        // box above belongs to the field format. One edit has to reach both places or neither.
        EXPECT_EQ(NewObjectOptions::getInstance()->getObjectFormat(6)->getCanGrow(), c.kept ? !canGrow : canGrow)
            << c.button;
    }
}

TEST_F(VDesignerOptionsSheetTest, OkInTheNumberEditorKeepsTheStoredKeepTogetherItCannotChange)
{
    // The defaults sheet shows "Keep Object Together" off and disabled; a
    // click on it does nothing, and OK writes back what was stored.
    for (const char16_t* stored : {u"Yes", u"No"}) {
        SCOPED_TRACE(CString(stored).ToUtf8());
        // Written before the sheet runs, so the option group reads this text when it is loaded.
        // The shut-down at the end of the turn lets the second text be read in the same way.
        setUserText(u"NewObject", u"NumericKeepObjectTogether", stored);
        // Two OK clicks: the first closes the format editor, the second the sheet.
        const std::string edit = click(VFileOptFieldPage::Buttons[1].first)
            + click(VCommonFieldFormatPage::KeepTogetherControl) + click(IDOK) + click(IDOK);
        ASSERT_EQ(run({u"VFileOptFieldPage"}, edit), IDOK);
        // The right-hand side is a u16string, so the texts are compared and not the two pointers.
        EXPECT_EQ(NewObjectOptions::getInstance()->getObjectFormat(6)->getKeepObjectTogether(),
            stored == std::u16string(u"Yes") ? 1 : 0);
        shutDown();
        // The saved text is checked as well: the shut-down writes the group back, and must not
        // replace "Yes" with the off state that the disabled box shows.
        EXPECT_EQ(userText(u"NewObject", u"NumericKeepObjectTogether"), std::u16string(stored));
    }
}

} // namespace
