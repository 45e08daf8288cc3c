/*
 * Each test puts values under the user's or the machine's registry keys with the fixture's
 * helpers, then takes an option group through getInstance and compares its fields, or shuts the
 * groups down and compares what was written back. A group keeps what it read when it was created,
 * so stored values have to be in place before the first getInstance of a run; a later value is
 * seen only after the groups are deleted. Installing the groups also connects process-wide hooks,
 * the shut-down steps and the source of report defaults, which the test class takes out again.
 */
#include "automation/shared/DesignerOptionGroups.h"

#include "automation/shared/DBManagerOptions.h"
#include "automation/shared/DatabaseFileFilterList.h"
#include "automation/shared/FormatOptions.h"
#include "automation/shared/FormulaEditorOptions.h"
#include "automation/shared/LMExportOptions.h"
#include "automation/shared/PasteReportPartOptions.h"
#include "automation/shared/ReportViewOptions.h"
#include "automation/shared/SavedDataOptions.h"
#include "foundation/module/ShutdownSteps.h"
#include "report/definition/RDReportOptions.h"
#include "tests/automation/shared/OptionGroupsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class DesignerOptionGroupsTest : public OptionGroupsFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so the groups are installed before
    // each test body.
    DesignerOptionGroupsTest() { InstallDesignerOptionGroups(); }
    // The rest of the test program runs without the installed groups.
    ~DesignerOptionGroupsTest() override
    {
        // The subkeys are asked for instead of being listed here, so a group added to the
        // installation is removed as well without a change to this destructor.
        for (const CString& subkey : GetOptionGroups().installedSubkeys())
            GetOptionGroups().installGroup(subkey, nullptr);
        // This source is held by RDReportOptions and not by the group registry, so emptying the
        // registry would leave it connected.
        RDReportOptions::setDesignerDefaultsSource(nullptr);
        // Both steps are cleared, or a later shut-down in the same process would still call into
        // the option groups.
        registerShutdownStep(ShutdownStep::StoreOptionGroups, nullptr);
        registerShutdownStep(ShutdownStep::DeleteOptionGroups, nullptr);
    }

    // The value names a group lists, in its order.
    static std::vector<std::u16string> namesOf(const char16_t* subkey)
    {
        // A value kept directly under the group's subkey is listed by its bare name; one from a
        // nested key gets that key in front, as in NewReportOptions\UseFrontEndDialog.
        std::vector<std::u16string> names;
        LumoraReportsOptions* group = GetOptionGroups().group(subkey);
        // An unknown subkey gives an empty list, which then fails the caller's comparison instead
        // of dereferencing null.
        if (!group)
            return names;
        std::vector<OptionValueDescription> values;
        group->describeValues(values);
        for (const OptionValueDescription& value : values)
            names.push_back(value.subkey == subkey ? value.name.str() : value.subkey.str() + u"\\" + value.name.str());
        return names;
    }
    // Runs the registered shut-down step as the engine does.
    static void runStep(ShutdownStep step)
    {
        // Registering returns the function that was there before, so putting in nullptr reads the
        // step out. The next line puts it back at once, and the step stays registered after the
        // run.
        const ShutdownFunction function = registerShutdownStep(step, nullptr);
        registerShutdownStep(step, function);
        // A fatal assertion leaves only this helper; the calling test goes on with its own checks.
        ASSERT_NE(function, nullptr);
        function();
    }
};

// The check goes one way: each listed subkey must be installed, while further installed groups do
// not fail the test.
TEST_F(DesignerOptionGroupsTest, EveryGroupIsInstalledUnderItsSubkey)
{
    const std::vector<CString> subkeys = GetOptionGroups().installedSubkeys();
    for (const char16_t* subkey : {u"ReportView", u"Formula Workshop", u"SavedData", u"FormatOptions", u"Export",
             u"PasteReportPartInfo", u"DatabaseOptions"}) {
        EXPECT_NE(std::find(subkeys.begin(), subkeys.end(), CString(subkey)), subkeys.end()) << CString(subkey).ToUtf8();
        LumoraReportsOptions* group = GetOptionGroups().group(subkey);
        ASSERT_NE(group, nullptr);
        // The group must name the same subkey it was installed under, as that is how lookup and
        // storage meet.
        EXPECT_EQ(std::u16string(group->getSubkey()), subkey);
    }
}

// Names and order are both compared. The spellings, odd ones such as Use70TextCompatability
// included, are the keys of stored settings, so correcting one here and in the group would lose
// what users have saved.
TEST_F(DesignerOptionGroupsTest, TheGroupsValueNamesAreTheRegistrysLayout)
{
    EXPECT_EQ(namesOf(u"SavedData"),
              (std::vector<std::u16string>{u"SavingDataInPresortedOrder", u"DiscardDataSavedWithReport",
                  u"Use70TextCompatability", u"MultiplyFontSize", u"KeepImageColourDepth",
                  u"UseSavedDataForParameterChanges", u"TruncateClippedFieldStrings",
                  u"GenerateDataForAllSubreportInstances", u"ComplexScriptSupport"}));
    EXPECT_EQ(namesOf(u"Export"), (std::vector<std::u16string>{u"MailDestDLL", u"MailDestType", u"ExportDirectory",
                                      u"BitMapMagnifNumerator", u"BitMapMagnifDenominator"}));
    EXPECT_EQ(namesOf(u"PasteReportPartInfo"),
              (std::vector<std::u16string>{u"Report URI", u"Object Name", u"Enterprise Report Identifier",
                  u"Data Context", u"Preview Data Context", u"Report object PackageID"}));
    EXPECT_EQ(namesOf(u"FormatOptions"), (std::vector<std::u16string>{u"TextualObjectsCanShrink",
                                             u"ThinningOutPageStartInfo", u"IgnoreSharedVarStateInLinkedSubRpt"}));
    const std::vector<std::u16string> view = namesOf(u"ReportView");
    // For the long lists the size and the positions where one block ends and the next begins are
    // checked. The size is asserted first because the indexes below rely on it.
    ASSERT_EQ(view.size(), 22u);
    EXPECT_EQ(view[0], u"MaxSubreportTabTextChars");
    EXPECT_EQ(view[19], u"SaveThumbnail");
    EXPECT_EQ(view[20], u"NewReportOptions\\UseFrontEndDialog");
    const std::vector<std::u16string> workshop = namesOf(u"Formula Workshop");
    // Positions 0 to 17 hold the single values, 18 to 32 Find0 to Find14, 33 to 47 Replace0 to
    // Replace14, and 48 Sort.
    ASSERT_EQ(workshop.size(), 18u + 30u + 1u);
    EXPECT_EQ(workshop[18], u"Find0");
    EXPECT_EQ(workshop[32], u"Find14");
    EXPECT_EQ(workshop[33], u"Replace0");
    EXPECT_EQ(workshop[48], u"Sort");
    const std::vector<std::u16string> database = namesOf(u"DatabaseOptions");
    // The blocks start at 0, 27, 31, 40 and 50, so the 52 names end at index 51. A value added to
    // one block moves the start of those after it.
    ASSERT_EQ(database.size(), 27u + 4u + 9u + 10u + 2u);
    EXPECT_EQ(database[26], u"PreventDrillDownToSuppressedDetailArea");
    EXPECT_EQ(database[27], u"IndexSpeed");
    EXPECT_EQ(database[31], u"DatabaseServer\\ServerType");
    EXPECT_EQ(database[40], u"FetchOptions\\IncludeBaseTable");
    EXPECT_EQ(database.back(), u"MaxRecordsToRead");
}

// A fraction outside the range is replaced as a whole by 1/1; numerator and denominator are not
// corrected one by one.
TEST_F(DesignerOptionGroupsTest, TheBitmapMagnificationStaysFromOneToBelowTwelvePointSix)
{
    struct Case {
        DWORD numerator;
        DWORD denominator;
        int32_t readNumerator;
        int32_t readDenominator;
    };
    // 25/2 is 12.5 and stays, 63/5 is exactly 12.6 and falls back, as do 1/2, a zero on either
    // side and a denominator stored as -1. 7/7 shows that an accepted fraction is not reduced.
    const Case cases[] = {{3, 2, 3, 2}, {1, 2, 1, 1}, {13, 1, 1, 1}, {25, 2, 25, 2}, {63, 5, 1, 1}, {0, 3, 1, 1},
        {4, 0, 1, 1}, {5, static_cast<DWORD>(-1), 1, 1}, {7, 7, 7, 7}};
    for (const Case& each : cases) {
        setUserNumber(u"Export", u"BitMapMagnifNumerator", each.numerator);
        setUserNumber(u"Export", u"BitMapMagnifDenominator", each.denominator);
        LMExportOptions* options = LMExportOptions::getInstance();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->bitMapMagnifNumerator, each.readNumerator) << each.numerator << "/" << each.denominator;
        EXPECT_EQ(options->bitMapMagnifDenominator, each.readDenominator) << each.numerator << "/" << each.denominator;
        // Without this the next round would get the group already read, with the fraction of this
        // case.
        GetOptionGroups().deleteAllGroups();
    }
}

// The store step changes the paste link before it writes, and the delete step then drops the
// groups, so the two steps are run and checked one after the other.
TEST_F(DesignerOptionGroupsTest, ShutDownEmptiesThePasteLinkAndThenWritesTheGroups)
{
    // Each text starts out filled, so an empty text afterwards proves that it was overwritten and
    // not just missing.
    for (const char16_t* name : {u"Report URI", u"Object Name", u"Enterprise Report Identifier", u"Data Context",
             u"Preview Data Context"})
        setUserText(u"PasteReportPartInfo", name, u"before");
    setUserNumber(u"PasteReportPartInfo", u"Report object PackageID", 12);
    PasteReportPartOptions* paste = PasteReportPartOptions::getInstance();
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->reportObjectPackageID, 12);
    // The object name has to be gone after the store step, while the identifier set on the next
    // line has to survive it.
    paste->objectName = u"Chart1";
    paste->enterpriseReportIdentifier = u"42";
    // A change in a second group shows that the step writes more than the paste link; the flag 0
    // is stored as the text No.
    ReportViewOptions::getInstance()->snapToGrid = 0;

    runStep(ShutdownStep::StoreOptionGroups);
    for (const char16_t* name : {u"Report URI", u"Object Name", u"Data Context", u"Preview Data Context"})
        EXPECT_EQ(userText(u"PasteReportPartInfo", name), u"") << CString(name).ToUtf8();
    EXPECT_EQ(userText(u"PasteReportPartInfo", u"Enterprise Report Identifier"), u"42");
    // The package ID goes back to -1, which a registry number holds as 0xFFFFFFFF, hence the cast.
    // The next run reads it as -1 again.
    EXPECT_EQ(userNumber(u"PasteReportPartInfo", u"Report object PackageID"), static_cast<DWORD>(-1));
    EXPECT_EQ(userText(u"ReportView", u"SnapToGrid"), u"No");

    runStep(ShutdownStep::DeleteOptionGroups);
    // findGroup looks without creating; getInstance would build the group anew and hide that it
    // had been deleted.
    EXPECT_EQ(GetOptionGroups().findGroup(u"PasteReportPartInfo"), nullptr);
    // The next run reads the link as the shut-down left it.
    PasteReportPartOptions* next = PasteReportPartOptions::getInstance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->objectName, u"");
    EXPECT_EQ(next->enterpriseReportIdentifier, u"42");
    EXPECT_EQ(next->reportObjectPackageID, -1);
}

TEST_F(DesignerOptionGroupsTest, FormatOptionsAreReadButNeverWritten)
{
    // The value goes under the machine key because the test ends by requiring that the user's key
    // does not exist at all.
    setMachineText(u"FormatOptions", u"TextualObjectsCanShrink", u"Yes");
    FormatOptions* format = FormatOptions::getInstance();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->textualObjectsCanShrink, 1);
    // The default passed is 0, so the result 1 can only come from the stored value.
    EXPECT_EQ(GetOptionFlag(u"FormatOptions", u"TextualObjectsCanShrink", 0), 1);
    // A changed field gives a group that did write something to store at shut-down.
    format->thinningOutPageStartInfo = 1;
    shutDown();
    EXPECT_FALSE(registrytest::exists(HKEY_CURRENT_USER, userPath(u"FormatOptions")));
}

TEST_F(DesignerOptionGroupsTest, TheWorkshopFontIsCompletedOnlyWhenEmpty)
{
    struct Case {
        const char16_t* stored;
        FormulaEditorOptions::DefaultFontFaceSource source;
        const char16_t* font;
    };
    // With no font stored, a missing source and a source answering Arial both end in Courier New,
    // while the Chinese face is taken over. A stored font wins over the source. That case stands
    // last because the loop does not remove the stored value.
    const Case cases[] = {
        {nullptr, nullptr, u"Courier New"},
        {nullptr, [] { return CString(u"Arial"); }, u"Courier New"},
        {nullptr, [] { return CString(u"\u5B8B\u4F53"); }, u"\u5B8B\u4F53"},
        {u"Arial", [] { return CString(u"Tahoma"); }, u"Arial"},
    };
    for (const Case& each : cases) {
        if (each.stored)
            setUserText(u"Formula Workshop", u"Font", each.stored);
        // The source is consulted while the group is being created, so it is set just before
        // getInstance. It is put back before the assertion, which could otherwise leave the test
        // with the source still set.
        const FormulaEditorOptions::DefaultFontFaceSource previous =
            FormulaEditorOptions::setDefaultFontFaceSource(each.source);
        FormulaEditorOptions* workshop = FormulaEditorOptions::getInstance();
        FormulaEditorOptions::setDefaultFontFaceSource(previous);
        ASSERT_NE(workshop, nullptr);
        EXPECT_EQ(workshop->font, each.font);
        GetOptionGroups().deleteAllGroups();
    }
}

TEST_F(DesignerOptionGroupsTest, TheWorkshopKeepsItsColoursAsNumbersAndItsPlacementAsText)
{
    setUserNumber(u"Formula Workshop", u"Keyword", 0x00FF00);
    setUserText(u"Formula Workshop", u"Editor Position", u"10,20");
    setUserText(u"Formula Workshop", u"Find3", u"Sum (");
    FormulaEditorOptions* workshop = FormulaEditorOptions::getInstance();
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(workshop->keyword, 0x00FF00);
    EXPECT_EQ(workshop->comment, 0x008000);
    // Two numbers fill left and top; right and bottom stay 0.
    EXPECT_EQ(workshop->editorPosition, (RECT{10, 20, 0, 0}));
    EXPECT_EQ(workshop->find[3], u"Sum (");
    EXPECT_EQ(workshop->tabSize, 4);
    workshop->commentBackground = 0x102030;
    // Index 14 is the last of the fifteen replace texts and must land in Replace14.
    workshop->replace[14] = u"x";
    shutDown();
    EXPECT_EQ(userNumber(u"Formula Workshop", u"Comment background"), 0x102030u);
    EXPECT_EQ(userText(u"Formula Workshop", u"Replace14"), u"x");
}

// The stored selector becomes the first entry and All Files closes the list of ten.
TEST_F(DesignerOptionGroupsTest, TheDatabaseFileFiltersStartWithTheUsersDefault)
{
    setUserText(u"DatabaseOptions", u"DatabaseSelector", u"*.sqlite");
    std::vector<DatabaseFileFilter> list;
    int32_t count = 0;
    ASSERT_EQ(BuildDatabaseFileFilterList(list, count), 1);
    ASSERT_EQ(count, 10);
    ASSERT_EQ(list.size(), 10u);
    // The blank at the end belongs to the description.
    EXPECT_EQ(list[0].description, u"User Default ");
    EXPECT_EQ(list[0].pattern, u"*.sqlite");
    EXPECT_EQ(list[1].description, u"Excel (*.xls, *.xlw)");
    // The description separates the patterns with a comma, the pattern itself with a semicolon.
    EXPECT_EQ(list[1].pattern, u"*.xls;*.xlw");
    EXPECT_EQ(list[7].description, u"Access Files (*.mdb)");
    EXPECT_EQ(list[9].description, u"All Files");
    EXPECT_EQ(list[9].pattern, u"*.*");
    FreeDatabaseFileFilterList(list, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(list.empty());
}

// The report options get their values from two groups, through the source that was connected when
// the groups were installed.
TEST_F(DesignerOptionGroupsTest, ANewReportTakesTheDatabaseAndViewDefaults)
{
    setUserText(u"DatabaseOptions", u"IndexSpeed", u"No");
    setUserText(u"DatabaseOptions", u"CaseSensitiveSQLData", u"Yes");
    setMachineText(u"DatabaseOptions", u"BrowseDistinct", u"No");
    // The view fields are changed in the live group and not in the registry, so the report has to
    // read the group's current state. A preview start of 2 comes out as ZoomFitPage.
    ReportViewOptions::getInstance()->previewStart = 2;
    ReportViewOptions::getInstance()->createGroupTree = 0;
    RDReportOptions options;
    options.applyDesignerDefaults();
    EXPECT_EQ(options.getUseIndexForSpeed(), 0);
    EXPECT_EQ(options.getCaseSensitiveSQLData(), 1);
    EXPECT_EQ(options.getBrowseDistinct(), 0);
    EXPECT_EQ(options.getZoomMode(), RDReportOptions::ZoomFitPage);
    EXPECT_EQ(options.getCreateGroupTree(), 0);
}

} // namespace
