// The report options a host reads and changes through IReport: each flag's
// edit guard, its comparison with the stored value and the order of what a
// change sets off; the print date; the summary texts as another program
// reads them from the saved file.
#include "automation/report/CMReportFace.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/documents/CView.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <utility>
#include <string>
#include <vector>

namespace {

// What the report did, in the order it did it.
std::vector<std::string> optionsEvents;

// Attached to the main document, it turns each view update into an event such as "hint 2003". The
// events land in the same list as those of the document and the data source manager, which is what
// makes their relative order testable.
class OptionsEventView final : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override
    {
        optionsEvents.push_back("hint " + std::to_string(static_cast<int32_t>(hint)));
    }
};

// Records the request in place of doing the work, so the tests see that the data sources were to
// be invalidated without needing any.
class OptionsEventManager final : public DSDataSourceManager {
public:
    using DSDataSourceManager::DSDataSourceManager;
    void invalidateAllDataSources(bool) override { optionsEvents.push_back("invalidate"); }
};

std::unique_ptr<DSDataSourceManager> makeOptionsEventManager(RDReportDocument* document)
{
    return std::make_unique<OptionsEventManager>(document);
}

// Records a change to modified and then lets the base class do its work. Clearing the flag is not
// an event, so restart() can reset the document without that showing up in a list.
class OptionsEventDocument final : public RDReportDocument {
public:
    using RDReportDocument::RDReportDocument;
    void setModified(BOOL flag, BOOL keepStamp) override
    {
        if (flag)
            optionsEvents.push_back("modified");
        RDReportDocument::setModified(flag, keepStamp);
    }
};

// A command that does nothing but counts as undoable. With one in the history hasUndo() is true,
// so a later false shows that an option change cleared the history.
class OptionsKeptStep final : public CSCommand {
public:
    using CSCommand::CSCommand;
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return Status::Ok; }
    uint32_t undo() override { return Status::Ok; }
};

// Provides a main report with one subreport, a view on the main report and a clock that stands
// still. A typical test calls a put through IReport and then checks three traces: the event list,
// whether the undo history survived, and whether the document is modified. restart() brings all
// three back to a known state.
class ReportOptionsMembersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the documents are created, so that the managers made for them are the
        // recording ones. The previous maker is kept for TearDown.
        m_previousManagerMaker = DSDataSourceManager::setMaker(makeOptionsEventManager);
        main = new OptionsEventDocument;
        // An MFC document deletes itself when its last view is removed, unless this flag is off.
        // TearDown removes the view first and releases the document afterwards, so the document
        // has to survive that step.
        main->m_bAutoDelete = FALSE;
        ASSERT_TRUE(main->OnNewDocument());
        subreport = new OptionsEventDocument(main, 0);
        ASSERT_TRUE(subreport->OnNewDocument());
        main->AddView(&m_view);
        EngineClock::setFixedTime(optionsToday);
        // Setting up the documents and adding the view may have left events and a modified flag;
        // the test starts without them.
        restart();
    }
    void TearDown() override
    {
        // The view belongs to the fixture and not to the document, so it is detached before the
        // document goes. The clock, the maker and the event list are shared by the whole process
        // and are put back so that the next test does not inherit them.
        main->RemoveView(&m_view);
        main->ExternalRelease();
        EngineClock::useSystemTime();
        DSDataSourceManager::setMaker(m_previousManagerMaker);
        optionsEvents.clear();
    }

    // A step in the history, the document unmodified, no events yet.
    void restart()
    {
        ASSERT_EQ(main->executeCommand(new OptionsKeptStep(main)), Status::Ok);
        main->SetModifiedFlag(FALSE);
        optionsEvents.clear();
    }
    // The answer is whether there is a command to name. The name itself is not looked at.
    bool hasUndo()
    {
        CString name;
        return main->getUndoCommandName(name);
    }
    // Works for the main report and the subreport alike. The reference from the query is adopted,
    // so the returned pointer releases exactly that one.
    static ComPtr<IReport> optionsFaceOf(RDReportDocument* of)
    {
        IReport* face = nullptr;
        EXPECT_EQ(of->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        return ComPtr<IReport>::adopt(face);
    }

    // The time of day matters as well as the date: 13:14:15 is second 47655 of the day, the value
    // the print date test expects as print time.
    static constexpr EngineClockReading optionsToday = {2026, 5, 4, 13, 14, 15};

    TestModule m_module;
    AutomationTestReports m_reports;
    OptionsEventView m_view;
    RDReportDocument* main = nullptr;
    RDReportDocument* subreport = nullptr;
    DSDataSourceManager::Maker m_previousManagerMaker = nullptr;
};

// One row per Boolean option. Pointers to the interface's get and put let a single loop drive all
// of them, so a new flag needs a row here and no new test code.
struct OptionFlagCase {
    const char* member;
    HRESULT (IReport::*get)(VARIANT_BOOL*);
    HRESULT (IReport::*put)(VARIANT_BOOL);
    // True when the put is refused with E_ACCESSDENIED while the report prints; false when it is
    // accepted even then.
    bool guarded;
    // The complete event list of one change, in order. The comparison is exact, so an extra event
    // fails the test just as a missing or misplaced one does.
    std::vector<std::string> effects;
};

// Shared by the two options that affect how data is read. They send no hint to the view; instead
// the document is marked modified and the data sources are invalidated, with the request recorded
// twice.
const std::vector<std::string> optionsReadingEffects = {"modified", "invalidate", "invalidate"};

const OptionFlagCase optionFlagCases[] = {
    {"UseIndexForSpeed", &IReport::get_UseIndexForSpeed, &IReport::put_UseIndexForSpeed, true,
        optionsReadingEffects},
    {"ConvertNullFieldToDefault", &IReport::get_ConvertNullFieldToDefault, &IReport::put_ConvertNullFieldToDefault,
        true, optionsReadingEffects},
    {"VerifyOnEveryPrint", &IReport::get_VerifyOnEveryPrint, &IReport::put_VerifyOnEveryPrint, true,
        {"hint 2003", "modified"}},
    {"MorePrintEngineErrorMessages", &IReport::get_MorePrintEngineErrorMessages,
        &IReport::put_MorePrintEngineErrorMessages, true, {"hint 2003", "modified"}},
    {"EnablePerformQueriesAsynchronously", &IReport::get_EnablePerformQueriesAsynchronously,
        &IReport::put_EnablePerformQueriesAsynchronously, true, {"hint 1009", "modified"}},
    {"EnableAsyncQuery", &IReport::get_EnableAsyncQuery, &IReport::put_EnableAsyncQuery, true,
        {"hint 1009", "modified"}},
    {"EnableSelectDistinctRecords", &IReport::get_EnableSelectDistinctRecords,
        &IReport::put_EnableSelectDistinctRecords, true, {"hint 1009", "modified"}},
    {"EnableGeneratingDataForHiddenObject", &IReport::get_EnableGeneratingDataForHiddenObject,
        &IReport::put_EnableGeneratingDataForHiddenObject, false, {"hint 2004", "modified"}},
    {"CaseInsensitiveSQLData", &IReport::get_CaseInsensitiveSQLData, &IReport::put_CaseInsensitiveSQLData, true,
        {"hint 1046", "modified"}},
};

// For each flag: refused (or not) while the report prints, nothing at all
// for the value it has, and for the other value the history cleared and
// the effects in their order.
TEST_F(ReportOptionsMembersTest, EveryFlagOptionTakesThePutRoadWithItsOwnEffects)
{
    const ComPtr<IReport> report = optionsFaceOf(main);
    for (const OptionFlagCase& c : optionFlagCases) {
        SCOPED_TRACE(c.member);
        // Every row needs its own undo step, because the successful change in the row before has
        // cleared the history.
        restart();
        // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the check below fails if the
        // get succeeds without writing its result.
        VARIANT_BOOL current = 7;
        ASSERT_EQ(((*report).*c.get)(&current), S_OK);
        ASSERT_TRUE(current == VARIANT_TRUE || current == VARIANT_FALSE);
        const VARIANT_BOOL other = current ? VARIANT_FALSE : VARIANT_TRUE;

        main->beginPrinting();
        // Puts the value the flag already has. An unguarded option then succeeds with nothing to
        // do, so for both kinds of row the event list must still be empty afterwards.
        EXPECT_EQ(((*report).*c.put)(current), c.guarded ? E_ACCESSDENIED : S_OK);
        main->endPrinting();
        EXPECT_TRUE(optionsEvents.empty());

        // Any non-zero value is true.
        EXPECT_EQ(((*report).*c.put)(current ? VARIANT_BOOL{5} : VARIANT_FALSE), S_OK);
        EXPECT_TRUE(optionsEvents.empty()) << "an unchanged value sets nothing off";
        EXPECT_TRUE(hasUndo());
        EXPECT_FALSE(main->IsModified());

        // The one real change of the row. It has to produce the row's events, empty the undo
        // history and be visible through the get.
        ASSERT_EQ(((*report).*c.put)(other), S_OK);
        EXPECT_EQ(optionsEvents, c.effects);
        EXPECT_FALSE(hasUndo());
        VARIANT_BOOL now = 7;
        ASSERT_EQ(((*report).*c.get)(&now), S_OK);
        EXPECT_EQ(now, other);
        // Puts the option back, so that later rows start from the state this one found. That
        // matters for the two asynchronous query members, which act on the same flag. The events
        // of this put are dropped by the next restart().
        ASSERT_EQ(((*report).*c.put)(current), S_OK);
    }
}

TEST_F(ReportOptionsMembersTest, TheAsyncQueryMembersShareOneFlag)
{
    const ComPtr<IReport> report = optionsFaceOf(main);
    // Written through one member, read through the other and finally checked in the stored
    // options. The stored flag is 1 and not -1, so VARIANT_TRUE is converted on its way in.
    ASSERT_EQ(report->put_EnableAsyncQuery(VARIANT_TRUE), S_OK);
    VARIANT_BOOL value = VARIANT_FALSE;
    ASSERT_EQ(report->get_EnablePerformQueriesAsynchronously(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
    EXPECT_EQ(main->getReportDefinition()->getReportOptions().getEnableAsyncQuery(), 1);
}

TEST_F(ReportOptionsMembersTest, CaseInsensitiveSqlDataIsTheNegationOfTheStoredFlagAndSetsTheCompareMode)
{
    const ComPtr<IReport> report = optionsFaceOf(main);
    RDReportDefinition& definition = *main->getReportDefinition();
    // The member says insensitive while the option stores sensitive, so FALSE has to be stored as
    // 1 and TRUE as 0. The definition's string compare mode must move along: it is 1 for
    // insensitive data and something else otherwise.
    ASSERT_EQ(report->put_CaseInsensitiveSQLData(VARIANT_FALSE), S_OK);
    EXPECT_EQ(definition.getReportOptions().getCaseSensitiveSQLData(), 1);
    EXPECT_NE(definition.getStringCompareMode(), 1);
    ASSERT_EQ(report->put_CaseInsensitiveSQLData(VARIANT_TRUE), S_OK);
    EXPECT_EQ(definition.getReportOptions().getCaseSensitiveSQLData(), 0);
    EXPECT_EQ(definition.getStringCompareMode(), 1);
    VARIANT_BOOL value = VARIANT_FALSE;
    ASSERT_EQ(report->get_CaseInsensitiveSQLData(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
}

// Only the main report sets it, for itself and every subreport.
TEST_F(ReportOptionsMembersTest, MorePrintEngineErrorMessagesOnASubreportChangesNothing)
{
    const ComPtr<IReport> sub = optionsFaceOf(subreport);
    RDReportOptions& subOptions = subreport->getReportDefinition()->getReportOptions();
    RDReportOptions& mainOptions = main->getReportDefinition()->getReportOptions();
    // Pins the starting value. The FALSE put below would then be a real change, and a flag still
    // at 1 shows that the put was ignored and not that it had nothing to do.
    ASSERT_EQ(subOptions.getMorePrintEngineErrorMessages(), 1);
    // The host gets S_OK although nothing is changed, so the result code alone does not tell it
    // that the put had no effect.
    EXPECT_EQ(sub->put_MorePrintEngineErrorMessages(VARIANT_FALSE), S_OK);
    EXPECT_EQ(subOptions.getMorePrintEngineErrorMessages(), 1);
    EXPECT_EQ(mainOptions.getMorePrintEngineErrorMessages(), 1);
    EXPECT_TRUE(optionsEvents.empty());
    EXPECT_TRUE(hasUndo());
    VARIANT_BOOL value = VARIANT_FALSE;
    ASSERT_EQ(sub->get_MorePrintEngineErrorMessages(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
}

TEST_F(ReportOptionsMembersTest, TheDosTranslationsAreAlwaysOffAndCannotBeSwitchedOn)
{
    const ComPtr<IReport> report = optionsFaceOf(main);
    using Get = HRESULT (IReport::*)(VARIANT_BOOL*);
    using Put = HRESULT (IReport::*)(VARIANT_BOOL);
    const std::pair<Get, Put> members[] = {{&IReport::get_TranslateDosStrings, &IReport::put_TranslateDosStrings},
        {&IReport::get_TranslateDosMemos, &IReport::put_TranslateDosMemos}};
    for (const auto& [get, put] : members) {
        // Even FALSE, the value the option already has, is answered with E_NOTIMPL. These puts are
        // refused before the value plays any part.
        for (const VARIANT_BOOL value : {VARIANT_TRUE, VARIANT_FALSE})
            EXPECT_EQ(((*report).*put)(value), E_NOTIMPL);
        // Starts as true, so that reading false shows the get wrote its result.
        VARIANT_BOOL now = VARIANT_TRUE;
        ASSERT_EQ(((*report).*get)(&now), S_OK);
        EXPECT_EQ(now, VARIANT_FALSE);
    }
    EXPECT_TRUE(optionsEvents.empty());
    EXPECT_TRUE(hasUndo());
}

TEST_F(ReportOptionsMembersTest, ConvertDateTimeTypeRefusesValuesPastTwoAndVerifiesTheReportOnAChange)
{
    const ComPtr<IReport> report = optionsFaceOf(main);
    // Both sides of the range 0 to 2 are tried. The -1 matters because a check of the upper bound
    // on a signed value alone would let it through.
    EXPECT_EQ(report->put_ConvertDateTimeType(static_cast<LMConvertDateTimeType>(3)), E_INVALIDARG);
    EXPECT_EQ(report->put_ConvertDateTimeType(static_cast<LMConvertDateTimeType>(-1)), E_INVALIDARG);
    // Starts with a value other than the expected one, so the comparison cannot pass on an
    // untouched variable.
    LMConvertDateTimeType type = lmConvertDateTimeToString;
    ASSERT_EQ(report->get_ConvertDateTimeType(&type), S_OK);
    EXPECT_EQ(type, lmKeepDateTimeType);
    EXPECT_EQ(report->put_ConvertDateTimeType(lmKeepDateTimeType), S_OK);
    EXPECT_TRUE(optionsEvents.empty());
    ASSERT_EQ(report->put_ConvertDateTimeType(lmConvertDateTimeToDate), S_OK);
    // The order is the reverse of the flag options with the same hint number: those send "hint
    // 1009" first and "modified" second. Here the report is already marked modified when the view
    // hears of the change.
    EXPECT_EQ((std::vector<std::string>{"modified", "hint 1009"}), optionsEvents)
        << "a verified change marks the report modified, then tells the views";
    ASSERT_EQ(report->get_ConvertDateTimeType(&type), S_OK);
    EXPECT_EQ(type, lmConvertDateTimeToDate);
    EXPECT_FALSE(hasUndo());
}

TEST_F(ReportOptionsMembersTest, KindAndNumberOfGroupDescribeTheReport)
{
    const ComPtr<IReport> report = optionsFaceOf(main);
    LMReportKind kind = lmLabelReport;
    ASSERT_EQ(report->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmColumnarReport);
    // Sets the kind in the definition directly and reads it through the interface. The stored 2
    // must come out as lmMulColumnReport, so the get follows the definition and keeps no value of
    // its own.
    main->getReportDefinition()->setReportKind(2);
    ASSERT_EQ(report->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmMulColumnReport);
    // A count cannot be negative, so a leftover -1 would show that nothing was written.
    LONG groups = -1;
    ASSERT_EQ(report->get_NumberOfGroup(&groups), S_OK);
    EXPECT_EQ(groups, main->getReportDefinition()->getNGroups());
}

TEST_F(ReportOptionsMembersTest, ThePrintDateIsAWholeDayOfTheMainReportAndTodayWithoutOne)
{
    const ComPtr<IReport> sub = optionsFaceOf(subreport);
    const ComPtr<IReport> report = optionsFaceOf(main);
    DATE date = -1;
    ASSERT_EQ(report->get_PrintDate(&date), S_OK);
    // An Automation DATE counts days from 30 December 1899, so the expected value is the
    // difference of two day numbers. For the fixed 4 May 2026 it is 46146, with no fraction for
    // the time of day.
    EXPECT_EQ(date, DateToDayNumber(2026, 5, 4) - DateToDayNumber(1899, 12, 30)) << "today without a print date";
    // Reading today's date must not store it: the main report's print time is still at -1, its
    // value for "not set".
    ASSERT_EQ(main->getPrintTime(), -1);

    // Day 12 is 11 January 1900. The put reaches the view first and the modified flag second, and
    // it clears the undo history as the flag options do.
    ASSERT_EQ(report->put_PrintDate(12.0), S_OK);
    EXPECT_EQ((std::vector<std::string>{"hint 1028", "modified"}), optionsEvents);
    EXPECT_FALSE(hasUndo());
    // The put before has fixed a print time. Setting it back to -1 makes the next put take the
    // time from the clock again.
    main->setPrintTime(-1, false);
    // 36526.75 is 1 January 2000 at 18:00. The fraction is dropped: the gets below return 36526.0,
    // and the print time comes from the clock's 13:14:15 and not from the 0.75.
    ASSERT_EQ(sub->put_PrintDate(36526.75), S_OK);
    EXPECT_EQ(main->getPrintDate(), DateToDayNumber(2000, 1, 1)) << "a subreport's put goes to the main report";
    EXPECT_TRUE(main->isPrintDateFixed());
    EXPECT_EQ(main->getPrintTime(), (13 * 60 + 14) * 60 + 15) << "the time of the put, as none was set";
    // Both faces give the same answer, because the date is kept in the main report and a subreport
    // passes its gets on as well as its puts.
    for (const ComPtr<IReport>& face : {report, sub}) {
        ASSERT_EQ(face->get_PrintDate(&date), S_OK);
        EXPECT_EQ(date, 36526.0);
    }

    // A date of the first century stays there.
    const DATE firstCentury = DateToDayNumber(99, 6, 1) - DateToDayNumber(1899, 12, 30);
    ASSERT_EQ(report->put_PrintDate(firstCentury), S_OK);
    ASSERT_EQ(report->get_PrintDate(&date), S_OK);
    EXPECT_EQ(date, firstCentury);
    EXPECT_EQ(main->getPrintTime(), (13 * 60 + 14) * 60 + 15);

    main->beginPrinting();
    EXPECT_EQ(report->put_PrintDate(1.0), E_ACCESSDENIED);
    main->endPrinting();
    // Neither value can be turned into a day number. NaN needs separate care, as each ordered
    // comparison with it is false and a plain "too small or too large" test would let it pass;
    // 1e300 is far beyond the range of an integer day count.
    EXPECT_EQ(report->put_PrintDate(std::numeric_limits<double>::quiet_NaN()), E_INVALIDARG);
    EXPECT_EQ(report->put_PrintDate(1e300), E_INVALIDARG);
}

TEST_F(ReportOptionsMembersTest, TheProgressDialogSwitchStaysWithThePrintingSupervisor)
{
    const ComPtr<IReport> report = optionsFaceOf(main);
    VARIANT_BOOL value = VARIANT_FALSE;
    // True without any earlier put, so the progress dialog is on by default.
    ASSERT_EQ(report->get_DisplayProgressDialog(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
    ASSERT_EQ(report->put_DisplayProgressDialog(VARIANT_FALSE), S_OK);
    ASSERT_EQ(report->get_DisplayProgressDialog(&value), S_OK);
    EXPECT_EQ(value, VARIANT_FALSE);
    // The value has changed, as the get just showed, but unlike the report's own options it leaves
    // no event and keeps the undo history.
    EXPECT_TRUE(optionsEvents.empty());
    EXPECT_TRUE(hasUndo()) << "not part of the report";
}

TEST_F(ReportOptionsMembersTest, GroupingOnTheServerNeedsIndexesAndAServerThatGroups)
{
    const ComPtr<IReport> report = optionsFaceOf(main);
    // Switching the index option off removes one of the conditions for grouping on the server. If
    // it was on, this put also clears the undo history, which is why restart() comes before the
    // part that checks it.
    ASSERT_EQ(report->put_UseIndexForSpeed(VARIANT_FALSE), S_OK);
    VARIANT_BOOL value = VARIANT_TRUE;
    ASSERT_EQ(report->get_CanPerformGroupingOnServer(&value), S_OK);
    EXPECT_EQ(value, VARIANT_FALSE);
    restart();
    // The put is accepted with S_OK and has no effect. A host has to read the option back, or ask
    // CanPerformGroupingOnServer beforehand, to learn whether grouping is really on.
    EXPECT_EQ(report->put_PerformGroupingOnServer(VARIANT_TRUE), S_OK);
    ASSERT_EQ(report->get_PerformGroupingOnServer(&value), S_OK);
    EXPECT_EQ(value, VARIANT_FALSE);
    EXPECT_TRUE(optionsEvents.empty());
    EXPECT_TRUE(hasUndo());
}

TEST_F(ReportOptionsMembersTest, TheFormulaSyntaxIsTakenAsItComesEvenWhileTheReportPrints)
{
    const ComPtr<IReport> report = optionsFaceOf(main);
    main->beginPrinting();
    // Made while printing, where a guarded option would answer E_ACCESSDENIED. The change goes
    // through in full, with its hint, the modified flag and the cleared history.
    ASSERT_EQ(report->put_FormulaSyntax(lmBasicSyntaxFormula), S_OK);
    main->endPrinting();
    EXPECT_EQ((std::vector<std::string>{"hint 2004", "modified"}), optionsEvents);
    EXPECT_FALSE(hasUndo());
    LMFormulaSyntax syntax = lmLumoraSyntaxFormula;
    ASSERT_EQ(report->get_FormulaSyntax(&syntax), S_OK);
    EXPECT_EQ(syntax, lmBasicSyntaxFormula);
    // A number outside the enumeration is stored as it is, so code that reads the syntax from the
    // document has to cope with values it does not know.
    ASSERT_EQ(report->put_FormulaSyntax(static_cast<LMFormulaSyntax>(7)), S_OK);
    EXPECT_EQ(main->getFormulaSyntax(), 7u) << "no range check";
}

// The switch is the main report's; every put tells of a change, also one
// that keeps the value.
TEST_F(ReportOptionsMembersTest, SavePreviewPictureIsTheMainReportsAndEveryPutIsAChange)
{
    const ComPtr<IReport> sub = optionsFaceOf(subreport);
    VARIANT_BOOL value = VARIANT_FALSE;
    ASSERT_EQ(sub->get_SavePreviewPicture(&value), S_OK);
    // Reduced to a bool because the interface and the document may hold different numbers for
    // true; from here on the two sides are compared as truth values.
    const bool before = value != 0;
    EXPECT_EQ(before, main->getSavePreviewPicture() != 0);
    ASSERT_EQ(sub->put_SavePreviewPicture(before ? VARIANT_FALSE : VARIANT_TRUE), S_OK);
    EXPECT_EQ(main->getSavePreviewPicture() != 0, !before);
    EXPECT_FALSE(hasUndo());
    restart();
    const ComPtr<IReport> report = optionsFaceOf(main);
    // Puts the value that the subreport's put has just stored. If the switch began as true, both
    // puts write FALSE, and this second one still sends the hint, marks the report modified and
    // clears the history.
    ASSERT_EQ(report->put_SavePreviewPicture(before ? VARIANT_FALSE : VARIANT_TRUE), S_OK);
    EXPECT_EQ((std::vector<std::string>{"hint 2004", "modified"}), optionsEvents);
    EXPECT_FALSE(hasUndo());
    main->beginPrinting();
    // The get is refused as well while the report prints. The other gets tried during printing in
    // this file, such as that of the report title, are answered.
    EXPECT_EQ(report->get_SavePreviewPicture(&value), E_ACCESSDENIED);
    EXPECT_EQ(report->put_SavePreviewPicture(VARIANT_TRUE), E_ACCESSDENIED);
    main->endPrinting();
}

// The summary texts through any of the reports, read back from the saved
// file by another program.
struct SummaryTextCase {
    const char* member;
    HRESULT (IReport::*get)(BSTR*);
    HRESULT (IReport::*put)(BSTR);
    // As with the flags, true means that the put is refused while the report prints. It differs
    // from text to text, so it is kept per row.
    bool guarded;
    // The texts include accented letters outside ASCII and a line break, so a loss in the
    // conversion to the file's encoding or at the end of a line would show.
    const char16_t* text;
    // The attribute under which the Python module olefile gives this text in its metadata. The
    // script prints it in front of the value, and the search in the output relies on it.
    const char* olefileName;
};

const SummaryTextCase summaryTextCases[] = {
    {"ReportTitle", &IReport::get_ReportTitle, &IReport::put_ReportTitle, true, u"Orders by Country", "title"},
    {"ReportSubject", &IReport::get_ReportSubject, &IReport::put_ReportSubject, false, u"Sales \u00e9t\u00e9",
        "subject"},
    {"ReportAuthor", &IReport::get_ReportAuthor, &IReport::put_ReportAuthor, true, u"Ana \u0141\u00f3d\u017a",
        "author"},
    {"ReportComments", &IReport::get_ReportComments, &IReport::put_ReportComments, true, u"Line one\nline two",
        "comments"},
    {"ReportTemplate", &IReport::get_ReportTemplate, &IReport::put_ReportTemplate, false, u"Standard",
        "template"},
    {"KeywordsInReport", &IReport::get_KeywordsInReport, &IReport::put_KeywordsInReport, false,
        u"orders; countries", "keywords"},
};

// The script writes UTF-8, so the expected UTF-16 texts are converted before the comparison.
std::string summaryUtf8(const char16_t* text)
{
    return CString(text).ToUtf8();
}

TEST_F(ReportOptionsMembersTest, SummaryTextsReachTheMainReportsFileAndReadBackElsewhere)
{
    const ComPtr<IReport> sub = optionsFaceOf(subreport);
    const ComPtr<IReport> report = optionsFaceOf(main);
    for (const SummaryTextCase& c : summaryTextCases) {
        SCOPED_TRACE(c.member);
        restart();
        BSTR text = SysAllocString(c.text);
        main->beginPrinting();
        // For the unguarded texts this put already stores the value. The one after endPrinting()
        // then repeats it and has to succeed for guarded and unguarded texts alike.
        EXPECT_EQ(((*sub).*c.put)(text), c.guarded ? E_ACCESSDENIED : S_OK);
        main->endPrinting();
        ASSERT_EQ(((*sub).*c.put)(text), S_OK);
        SysFreeString(text);
        EXPECT_FALSE(hasUndo());
        EXPECT_TRUE(main->IsModified());
        BSTR back = nullptr;
        // Written through the subreport and read through the main report, which shows that there
        // is one set of summary texts for both.
        ASSERT_EQ(((*report).*c.get)(&back), S_OK);
        EXPECT_EQ(std::u16string(back), std::u16string(c.text));
        // The get hands over a string that the caller owns, just as the one passed to the put
        // remains the caller's to free.
        SysFreeString(back);
    }
    BSTR application = SysAllocString(u"Order Desk");
    ASSERT_EQ(report->put_ApplicationName(application), S_OK);
    SysFreeString(application);

    const std::string python = storagetest::PythonWithOlefile();
    // The checks through the interfaces are done by now. The rest needs Python with olefile, and
    // without it the test ends here by way of the macro.
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    const TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "summary.rpt";
    ASSERT_TRUE(main->OnSaveDocument(CString::FromUtf8(path.string())));
    // Prints one line per property in the form name=value. Line breaks inside a value become '|',
    // so each property stays on one line, and the bytes go straight to the output buffer as UTF-8,
    // whatever the console's encoding is.
    const std::string script = "import olefile,sys\n"
                               "m=olefile.OleFileIO(sys.argv[1]).get_metadata()\n"
                               "for n in ('title','subject','author','comments','template','keywords','creating_application'):\n"
                               "    v=getattr(m,n)\n"
                               "    v=v.decode('utf-8') if isinstance(v,bytes) else (v or '')\n"
                               // This olefile keeps the terminator of a wide text.
                               "    v=v.rstrip('\\x00')\n"
                               "    sys.stdout.buffer.write((n+'='+v.replace('\\n','|')+'\\n').encode('utf-8'))\n";
    const std::optional<std::string> output = storagetest::RunCommand(
        python + " -c " + storagetest::Quoted(script) + " " + storagetest::Quoted(path.string()));
    ASSERT_TRUE(output.has_value());
    for (const SummaryTextCase& c : summaryTextCases) {
        std::string expected = summaryUtf8(c.text);
        // Applies the script's replacement to the expected text: the comments are looked for as
        // "comments=Line one|line two".
        for (char& ch : expected)
            if (ch == '\n')
                ch = '|';
        // The line break at the end belongs to the search text. It makes the match cover the whole
        // value, so extra characters after the expected text would fail.
        EXPECT_NE(output->find(std::string(c.olefileName) + "=" + expected + "\n"), std::string::npos)
            << c.member << " in:\n"
            << *output;
    }
    EXPECT_NE(output->find("creating_application=Order Desk\n"), std::string::npos) << *output;
}

TEST_F(ReportOptionsMembersTest, AnEmptyTextIsStoredAndTheGuardsOfTheSummaryGetsAreNone)
{
    const ComPtr<IReport> report = optionsFaceOf(main);
    // In COM a null BSTR stands for the empty string, so this put is valid and stores an empty
    // title.
    ASSERT_EQ(report->put_ReportTitle(nullptr), S_OK);
    main->beginPrinting();
    BSTR back = nullptr;
    // The put of the title is refused while the report prints, but the get is not.
    EXPECT_EQ(report->get_ReportTitle(&back), S_OK);
    // A null result would be turned into "(null)" and fail the comparison with a readable message,
    // where building a string from a null pointer would be undefined behaviour. SysFreeString
    // accepts null in either case.
    EXPECT_EQ(std::u16string(back ? back : u"(null)"), u"");
    SysFreeString(back);
    main->endPrinting();
    EXPECT_EQ(report->get_ReportTitle(nullptr), E_POINTER);
}

// Before the document holds a report every member answers E_POINTER and
// leaves the host's out value as it was written, or cleared for texts.
TEST(ReportMembersWithoutADefinitionTest, EveryOptionPrinterAndSummaryMemberAnswersEPointer)
{
    TestModule module;
    AutomationTestReports reports;
    // OnNewDocument is not called, and that is what leaves the document without a report
    // definition. Its IReport can be obtained all the same, so each member has to check for
    // itself.
    auto* document = new RDReportDocument;
    document->m_bAutoDelete = FALSE;
    IReport* face = nullptr;
    ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
    const ComPtr<IReport> report = ComPtr<IReport>::adopt(face);
    // One out variable for each type the gets need. The lambdas below capture them by reference,
    // so they are declared first and stay alive until the loop has run.
    VARIANT_BOOL flag = VARIANT_TRUE;
    BSTR text = nullptr;
    LONG number = 0;
    DATE date = 0;
    LMPaperOrientation orientation{};
    LMPaperSize size{};
    LMPaperSource source{};
    LMPrinterDuplexType duplex{};
    LMReportKind kind{};
    LMConvertDateTimeType conversion{};
    LMReportFormatStyle style{};
    EXPECT_EQ(report->put_FormulaSyntax(lmBasicSyntaxFormula), S_OK) << "the one member without a report";
    // The lambdas just store the calls; the loop below makes them. As a result every failure can
    // be reported with the member's name, and a new member needs one more line here.
    const std::pair<const char*, std::function<HRESULT()>> calls[] = {
        {"PrintDate get", [&] { return report->get_PrintDate(&date); }},
        {"PrintDate put", [&] { return report->put_PrintDate(1.0); }},
        {"UseIndexForSpeed put", [&] { return report->put_UseIndexForSpeed(VARIANT_FALSE); }},
        {"UseIndexForSpeed get", [&] { return report->get_UseIndexForSpeed(&flag); }},
        {"TranslateDosStrings put", [&] { return report->put_TranslateDosStrings(VARIANT_TRUE); }},
        {"ConvertDateTimeType put", [&] { return report->put_ConvertDateTimeType(lmConvertDateTimeToDate); }},
        {"ConvertDateTimeType get", [&] { return report->get_ConvertDateTimeType(&conversion); }},
        {"CaseInsensitiveSQLData put", [&] { return report->put_CaseInsensitiveSQLData(VARIANT_FALSE); }},
        {"Kind", [&] { return report->get_Kind(&kind); }},
        {"NumberOfGroup", [&] { return report->get_NumberOfGroup(&number); }},
        {"MorePrintEngineErrorMessages put", [&] { return report->put_MorePrintEngineErrorMessages(0); }},
        {"DisplayProgressDialog put", [&] { return report->put_DisplayProgressDialog(VARIANT_FALSE); }},
        {"ReportTitle get", [&] { return report->get_ReportTitle(&text); }},
        {"ReportSubject put", [&] { return report->put_ReportSubject(nullptr); }},
        {"PerformGroupingOnServer put", [&] { return report->put_PerformGroupingOnServer(VARIANT_TRUE); }},
        {"CanPerformGroupingOnServer", [&] { return report->get_CanPerformGroupingOnServer(&flag); }},
        {"ReportFormatStyle put", [&] { return report->put_ReportFormatStyle(lmRFTableStyle); }},
        {"ReportFormatStyle get", [&] { return report->get_ReportFormatStyle(&style); }},
        {"SavePreviewPicture put", [&] { return report->put_SavePreviewPicture(VARIANT_TRUE); }},
        {"EnableGeneratingDataForHiddenObject put",
            [&] { return report->put_EnableGeneratingDataForHiddenObject(VARIANT_FALSE); }},
        {"PrinterName", [&] { return report->get_PrinterName(&text); }},
        {"PaperOrientation get", [&] { return report->get_PaperOrientation(&orientation); }},
        {"PaperOrientation put", [&] { return report->put_PaperOrientation(lmLandscape); }},
        {"PaperSize get", [&] { return report->get_PaperSize(&size); }},
        {"PaperSource get", [&] { return report->get_PaperSource(&source); }},
        {"PrinterDuplex put", [&] { return report->put_PrinterDuplex(duplex); }},
        {"SetUserPaperSize", [&] { return report->SetUserPaperSize(2970, 2100); }},
        {"SelectPrinter", [&] { return report->SelectPrinter(nullptr, nullptr, nullptr); }},
        {"PrinterSetup", [&] { return report->PrinterSetup(0); }},
        {"CancelPrinting", [&] { return report->CancelPrinting(); }},
        {"LeftMargin get", [&] { return report->get_LeftMargin(&number); }},
        {"TopMargin put", [&] { return report->put_TopMargin(100); }},
    };
    for (const auto& [what, call] : calls)
        EXPECT_EQ(call(), E_POINTER) << what;
    // Two of the calls, the gets of the title and of the printer name, were given this variable.
    // It must still be null, so a host that frees the text after a failure frees nothing.
    EXPECT_EQ(text, nullptr);
    document->ExternalRelease();
}

} // namespace
