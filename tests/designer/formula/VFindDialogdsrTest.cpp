// The design surface's find dialog driven as a person uses it: a text typed,
// Find Next and Mark All clicked, the options and direction chosen; the
// report hears which objects to select, and the dialog keeps its history.
#include "designer/formula/VFindDialogdsr.h"

#include "automation/designer/ReportTextSearcher.h"
#include "foundation/utilities/FindTextOptions.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDTextObject.h"
#include "platform/controls/ControlMessages.h"
#include "report/editing/RDChangeSelectionData.h"
#include "report/sections/RDAreaPair.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace formatdialogtest;
using reporttest::EditedReport;

// Runs the dialog on a report with three text objects in different sections, each holding "total"
// in some form. The view's hook turns every selection the report is told of into one entry of
// selections, so a test can compare both which objects were chosen and in how many steps.
class VFindDialogdsrTest : public ::testing::Test {
protected:
    VFindDialogdsrTest() : report(0)
    {
        // The view may be told of other changes too; only the hint for selecting objects with a
        // record of the right type is kept. The hook captures this, which is sound because report
        // is a member and goes away with the fixture.
        report.view.inspect = [this](int32_t hint, CObject* record) {
            auto* chosen = dynamic_cast<RDChangeSelectionObjects*>(record);
            if (hint != ReportTextSearcher::SelectObjectsHint || !chosen)
                return;
            // One notification makes one list: Find Next adds a list with a single object, Mark
            // All a list with all its hits.
            std::vector<RDReportObject*> objects;
            for (int32_t i = 0; i < chosen->getObjects().getSize(); ++i)
                objects.push_back(dynamic_cast<RDReportObject*>(chosen->getObjects().getAt(i)));
            selections.push_back(objects);
        };
        // Each test starts from the options a new process has.
        *getFindTextOptions() = FindTextOptions();
        // The placing gives the reading order the tests rely on: first, second, third. "subtotal"
        // is the odd one, a hit for "total" but not as a whole word.
        first = place(report.section(RDAreaPairCode::PageKind, true), u"Order total");
        second = place(report.detail(), u"subtotal");
        third = place(report.section(RDAreaPairCode::ReportKind, false), u"Grand total");
    }

    // Creates a text object and appends it to the section. The pointer returned stays usable for
    // comparing while the report holds the object.
    RDTextObject* place(RDSection* section, const char16_t* text)
    {
        RDTextObject* object = nullptr;
        EXPECT_EQ(CreateTextObject(object, section, CString(text),
                      NewObjectFonts::getFont(&report.definition(), NewObjectFonts::TextKind), 0),
            0u);
        EXPECT_EQ(report.definition().insertReportObject(object, section, RECT{0, 0, 900, 200},
                      RDReportDefinition::AppendObjectIndex),
            0u);
        return object;
    }

    // Runs the dialog over the report from `current` on the steps.
    void run(const std::string& steps, RDReportObject* current = nullptr)
    {
        // Searcher and dialog are new for every run, so only the process's find options carry over
        // from one run to the next. With no current object the search begins at the top of the
        // report.
        ReportTextSearcher searcher(*report.report.document, current);
        VFindDialogdsr dialog(searcher, nullptr);
        RunFormatDialog(dialog, steps);
    }

    // Home and Shift+End select whatever the combo already holds, so the typed text replaces it.
    // The field is not empty when the history has put its newest text there.
    static std::string typed(const std::string& text)
    {
        return "click " + std::to_string(VFindDialogdsr::FindTextCombo) + "\nkey Home\nkey Shift+End\ntype " + text
            + "\n";
    }
    static std::string clicked(int id) { return "click " + std::to_string(id) + "\n"; }

    FormatDialogResources resources;
    EditedReport report;
    // Grows over all runs of a test; a test that runs the dialog twice clears it in between.
    std::vector<std::vector<RDReportObject*>> selections;
    RDTextObject* first = nullptr;
    RDTextObject* second = nullptr;
    RDTextObject* third = nullptr;
};

TEST_F(VFindDialogdsrTest, FindNextSelectsInReadingOrderAndTellsWhenItPassesTheEnd)
{
    // Three hits and four clicks: the fourth has nothing left below the third object and goes
    // round to the first.
    run(typed("total") + clicked(VFindDialogdsr::FindNextButton) + clicked(VFindDialogdsr::FindNextButton)
        + clicked(VFindDialogdsr::FindNextButton) + clicked(VFindDialogdsr::FindNextButton)
        + clicked(VFindDialogdsr::CancelButton));
    const std::vector<std::vector<RDReportObject*>> wanted{{first}, {second}, {third}, {first}};
    EXPECT_EQ(selections, wanted);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"Passed end of the file"})
        << "once, as the fourth search wrapped to the page header";
    EXPECT_EQ(GetHeadlessMessageSink().shown().at(0).caption, u"Passed end of the file");
}

TEST_F(VFindDialogdsrTest, WholeWordsUpwardsAndNotFound)
{
    // The search starts at the third object and goes up, so that object is not the first hit but
    // is found only after going round. The options start fresh, so one click turns the whole-word
    // box on.
    run(typed("total") + clicked(VFindDialogdsr::WholeWordBox) + clicked(VFindDialogdsr::UpRadio)
            + clicked(VFindDialogdsr::FindNextButton) + clicked(VFindDialogdsr::FindNextButton)
            + clicked(VFindDialogdsr::CancelButton),
        third);
    // Up from the last: the page header's, then round past the start to the last again; the
    // subtotal is no whole word.
    const std::vector<std::vector<RDReportObject*>> wanted{{first}, {third}};
    EXPECT_EQ(selections, wanted);
    // The choices made in the dialog are written to the process's options, where the next showing
    // finds them.
    EXPECT_EQ(getFindTextOptions()->wholeWord, 1);
    EXPECT_EQ(getFindTextOptions()->searchDown, 0);
    // Going round has left its own message in the sink, and the sink and the selections both keep
    // growing, so they are emptied before the second run.
    GetHeadlessMessageSink().clear();
    selections.clear();
    run(typed("absent") + clicked(VFindDialogdsr::FindNextButton) + clicked(VFindDialogdsr::MarkAllButton)
        + clicked(VFindDialogdsr::CancelButton));
    EXPECT_TRUE(selections.empty());
    // Find Next and Mark All each report the miss, hence the same text twice. The round brackets
    // matter: they mean two copies.
    const std::vector<std::u16string> notFound(2, u"The string 'absent' was not found.");
    EXPECT_EQ(ShownMessageTexts(), notFound);
    EXPECT_EQ(GetHeadlessMessageSink().shown().at(0).caption, u"Lumora Reports");
}

TEST_F(VFindDialogdsrTest, MarkAllSelectsEveryHitAtOnce)
{
    // The first Mark All ignores case, so "TOTAL" hits all three objects. The second follows a
    // click on the match-case box and hits none, which gives a message and no further selection.
    run(typed("TOTAL") + clicked(VFindDialogdsr::MarkAllButton) + clicked(VFindDialogdsr::MatchCaseBox)
        + clicked(VFindDialogdsr::MarkAllButton) + clicked(VFindDialogdsr::CancelButton));
    // Stops the test on a wrong count, because the next line reads the first entry.
    ASSERT_EQ(selections.size(), 1u) << "matching case finds none the second time";
    EXPECT_EQ(selections[0], (std::vector<RDReportObject*>{first, second, third}));
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"The string 'TOTAL' was not found."});
}

TEST_F(VFindDialogdsrTest, TheHistoryKeepsTextsOnceNewestFirstAndStartsTheNextShowing)
{
    std::string steps;
    // None of these texts is in the report; a search that finds nothing still enters the history.
    for (const char* text : {"alpha", "beta", "alpha"})
        steps += typed(text) + clicked(VFindDialogdsr::FindNextButton);
    run(steps + clicked(VFindDialogdsr::CancelButton));
    // The history is stored oldest first. The second "alpha" is neither added again nor moved, so
    // "beta" stays the newest, and it is the one the next showing searches for.
    const std::vector<CString> history{CString(u"alpha"), CString(u"beta")};
    EXPECT_EQ(getFindTextOptions()->history, history);
    // The next showing lists them newest first with the newest chosen, so
    // Find Next can be clicked at once.
    selections.clear();
    GetHeadlessMessageSink().clear();
    run(clicked(VFindDialogdsr::FindNextButton) + clicked(VFindDialogdsr::CancelButton));
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"The string 'beta' was not found."});
    // Without history the buttons wait for a text.
    *getFindTextOptions() = FindTextOptions();
    GetHeadlessMessageSink().clear();
    // With no text to look for the click has no effect at all: neither a selection nor a message
    // that something was not found.
    run(clicked(VFindDialogdsr::FindNextButton) + clicked(VFindDialogdsr::CancelButton));
    EXPECT_TRUE(ShownMessageTexts().empty());
    EXPECT_TRUE(selections.empty());
}

TEST_F(VFindDialogdsrTest, TheHistoryHoldsSixteenTexts)
{
    // Fills the history directly, without the dialog. Twenty texts go into sixteen places, so the
    // four oldest, text0 to text3, drop out and text4 becomes the front.
    FindTextOptions& options = *getFindTextOptions();
    for (int i = 0; i < 20; ++i)
        options.addToHistory(CString::FromUtf8("text" + std::to_string(i)));
    ASSERT_EQ(options.history.size(), 16u);
    EXPECT_EQ(options.history.front(), CString(u"text4"));
    EXPECT_EQ(options.history.back(), CString(u"text19"));
}

} // namespace
