// The chart expert sheet: which pages it has as the automatic options and
// the chart type change, OK held back until the Data page was shown, and
// the check at OK that the data fits the chart type, with the validation
// dialog's explanations and its three ways on.
#include "designer/experts/VChartExpertSheet.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "designer/experts/ChartExpertStrings.h"
#include "designer/experts/VAnalysisExpertDataDetailOptions.h"
#include "designer/experts/VChartExpertDataPage.h"
#include "designer/experts/VChartValidation.h"
#include "platform/controls/StandardControls.h"
#include "tests/tools/lumora/design/ChartExpertTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using chartexperttest::ChartExpertReportTest;
using formatdialogtest::RunFormatDialog;

// The sheet with the validation answered as scripted and what it was asked.
class ChartExpertScriptedSheet : public VChartExpertSheet {
public:
    // With these defaults the scripted answer is OK with Continue chosen, so a test that sets
    // neither member lets the sheet go on with data that does not fit.
    INT_PTR answer = IDOK;
    int32_t choice = VChartValidation::ContinueChoice;
    // One entry for each question, in the order onChange, values, eitherOr. It stays empty when
    // the sheet accepted the data without asking, which is how the tests tell a silent pass from a
    // confirmed one.
    std::vector<std::vector<int16_t>> asked;

protected:
    // The choice is written to chosen even when answer is IDCANCEL, so the sheet has to judge a
    // cancelled dialog by the return value and not by the choice.
    INT_PTR runValidation(int16_t onChange, int16_t values, int16_t eitherOr, int32_t& chosen) override
    {
        asked.push_back({onChange, values, eitherOr});
        chosen = choice;
        return answer;
    }
};

// The explanation the validation dialog showed when it opened.
class ChartExpertSeenValidation : public VChartValidation {
public:
    using VChartValidation::VChartValidation;
    std::u16string shown;
    bool continueChecked = false;
    BOOL OnInitDialog() override
    {
        // The base runs first so that the controls are set up when they are read. What is recorded
        // is the state before any scripted click, so continueChecked stays true even if the script
        // later picks another radio button.
        const BOOL focus = VChartValidation::OnInitDialog();
        shown = ControlText(GetDlgItem(ExplanationText));
        continueChecked = ::SendMessageW(GetDlgItem(ContinueRadio), BM_GETCHECK, 0, 0) == BST_CHECKED;
        return focus;
    }
};

// Lists the pages in tab order, so comparing the result checks both which pages there are and
// where they stand. The Data page is recognised by its pointer and given a fixed name; the others
// go by their caption.
std::vector<std::string> chartExpertPageCaptions(VChartExpertSheet& sheet)
{
    std::vector<std::string> captions;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        CPropertyPage* page = sheet.GetPage(i);
        captions.push_back(page == sheet.getDataPage() ? std::string("Data") : page->m_strCaption.ToUtf8());
    }
    return captions;
}

class VChartExpertSheetTest : public ChartExpertReportTest {
protected:
    // GoogleTest makes a new fixture object for each test and runs this first, so what one test
    // does to its report definition is not carried into the next.
    void SetUp() override { open("orders-by-country.rpt"); }
    // Two 'On change of' fields and `values` sums of order_lines.quantity
    // in the Advanced layout of the sheet's Data page.
    void chooseAdvanced(VChartExpertSheet& sheet, int32_t onChange, int32_t values)
    {
        VChartExpertDataPage& page = *sheet.getDataPage();
        page.selectLayout(0);
        VAnalysisExpertDataDetailOptions& advanced = *page.getDetailOptions();
        // onChange indexes this array and can therefore be 0, 1 or 2; a third group would need
        // another entry here first.
        const char* const groups[] = {"customers.country", "customers.company"};
        for (int32_t i = 0; i < onChange; ++i) {
            advanced.setFieldSelection({field(groups[i])});
            // A failed ASSERT leaves only this helper, not the test that called it. The test is
            // still marked as failed, but it runs on with fewer fields than it asked for.
            ASSERT_EQ(advanced.addOnChangeFields(), 0u);
        }
        for (int32_t i = 0; i < values; ++i) {
            // The same field is added each time. Repeated sums of one field count as separate
            // values, so values = 3 gives three entries and not one.
            advanced.setFieldSelection({field("order_lines.quantity")});
            ASSERT_EQ(advanced.addValues(), 0u);
        }
        // The totals are read back from the page and must match exactly, so entries that the
        // layout brought along by itself would fail here as well as entries that were lost.
        ASSERT_EQ(page.getOnChangeCount(), onChange);
        ASSERT_EQ(page.getValueCount(), values);
    }
};

TEST_F(VChartExpertSheetTest, ANewChartStartsWithAutomaticOptionsAndNoAxesOrOptionsPage)
{
    RDChartStyle style(&definition());
    VChartExpertSheet sheet;
    sheet.initialize(nullptr, nullptr, style, &definition());
    EXPECT_EQ(style.autoOptions, 1);
    EXPECT_EQ(chartExpertPageCaptions(sheet), (std::vector<std::string>{"Type", "Data", "Text"}));
    EXPECT_FALSE(sheet.isAxesPagePresent());
    EXPECT_FALSE(sheet.isOptionsPagePresent());
    // updatePageSet() takes the flag from the style, so changing the style comes first. Axes and
    // Options must land between Data and Text; appended at the end they would fail the comparison.
    style.autoOptions = 0;
    sheet.updatePageSet();
    EXPECT_EQ(chartExpertPageCaptions(sheet), (std::vector<std::string>{"Type", "Data", "Axes", "Options", "Text"}));
}

TEST_F(VChartExpertSheetTest, ChartsWithoutAxesLoseTheAxesPageWhichComesBackBeforeOptions)
{
    const std::vector<std::string> withAxes{"Type", "Data", "Axes", "Options", "Text"};
    const std::vector<std::string> withoutAxes{"Type", "Data", "Options", "Text"};
    for (const uint32_t type : {3u, 4u, 13u, 14u}) {
        RDChartStyle style(&definition());
        // Each round starts from type 0, which has axes, so the test sees the Axes page being
        // taken out and not merely missing from the start.
        style.graphType = 0;
        VChartExpertSheet sheet;
        sheet.initialize(nullptr, nullptr, style, &definition());
        // A new chart comes out of initialize() with the automatic options on, and these keep Axes
        // and Options away. They are switched off afterwards, so that from here on only the chart
        // type decides about the Axes page.
        style.autoOptions = 0;
        sheet.updatePageSet();
        ASSERT_EQ(chartExpertPageCaptions(sheet), withAxes) << type;
        style.graphType = type;
        sheet.updatePageSet();
        EXPECT_EQ(chartExpertPageCaptions(sheet), withoutAxes) << type;
        EXPECT_FALSE(sheet.isAxesPagePresent()) << type;
        // The way back to a type with axes is the harder half: the page has to go in before
        // Options, giving Type, Data, Axes, Options, Text, and not behind the pages that stayed.
        style.graphType = 1;
        sheet.updatePageSet();
        EXPECT_EQ(chartExpertPageCaptions(sheet), withAxes) << type;
    }
}

TEST_F(VChartExpertSheetTest, OkOfANewChartStaysDisabledUntilTheDataPageWasShown)
{
    RDChartStyle style(&definition());
    VChartExpertSheet unvisited;
    unvisited.initialize(nullptr, nullptr, style, &definition());
    // The Group layout is complete from the start; OK still does nothing.
    ASSERT_TRUE(unvisited.getDataPage()->isComplete());
    // The click on OK does not close the sheet, so the run ends with IDCANCEL although the script
    // never clicks Cancel.
    EXPECT_EQ(RunFormatDialog(unvisited, "click 1\n"), IDCANCEL);
    RDValueGridDefinitionBase* grid = nullptr;
    // 9 differs from the level 0 expected further down, so that check passes only if getResult()
    // really wrote the level. inHeader starts at 0 and must become 1 for the same reason.
    uint16_t level = 9;
    int16_t inHeader = 0;
    // A sheet that was not accepted gives a nonzero code and leaves the grid pointer null, so
    // there is nothing to delete on this path.
    EXPECT_EQ(unvisited.getResult(grid, level, inHeader), 14596u);
    EXPECT_EQ(grid, nullptr);

    RDChartStyle visitedStyle(&definition());
    VChartExpertSheet visited;
    visited.initialize(nullptr, nullptr, visitedStyle, &definition());
    // The only difference from the first run is the click on the Data tab: showing the page is
    // enough to make OK work, with nothing on it changed.
    ASSERT_EQ(RunFormatDialog(visited, std::string(chartexperttest::DataTab) + "click 1\n"), IDOK);
    ASSERT_EQ(visited.getResult(grid, level, inHeader), 0u);
    // The caller owns the grid it gets from getResult(), so it is wrapped at once and deleted when
    // the test ends.
    const std::unique_ptr<RDValueGridDefinitionBase> built(grid);
    EXPECT_EQ(built->getKind(), RDValueGridDefinitionBase::GroupKind);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(inHeader, 1);
}

TEST_F(VChartExpertSheetTest, TheExplanationNamesWhatTheTypeNeeds)
{
    struct Case {
        int16_t onChange, values, eitherOr;
        UINT id;
    };
    for (const Case& c : {Case{0, 2, 0, VChartValidation::GanttText}, Case{2, 1, 1, VChartValidation::EitherOrText},
             Case{1, 2, 0, VChartValidation::NeedsText}}) {
        // The text for no 'On change of' field is looked up without numbers; the other two take
        // both counts, 'On change of' first. For {1, 2, 0} the numbers filled in are 1 and 2.
        const CString expected = c.onChange == 0
            ? ChartExpertString(c.id)
            : ChartExpertString(c.id, {static_cast<int32_t>(c.onChange), static_cast<int32_t>(c.values)});
        // Without this check two empty strings would compare equal, and a text that could not be
        // found would go unnoticed.
        ASSERT_FALSE(expected.IsEmpty()) << c.id;
        EXPECT_EQ(VChartValidation::explanation(c.onChange, c.values, c.eitherOr), expected) << c.id;
    }
    // The loop compares with strings that are looked up, so it would not notice a changed wording.
    // This pins the finished sentence, including the two spaces before the second number.
    EXPECT_EQ(VChartValidation::explanation(2, 1, 1).ToUtf8(),
        "This chart type requires 2 'On change of' field(s) and  1 'Show value(s)', or 1 'On change of Field' and "
        "many 'Show values'.");
    EXPECT_TRUE(VChartValidation::explanation(1, 0, 0).IsEmpty());
}

TEST_F(VChartExpertSheetTest, TheValidationDialogExplainsPreselectsContinueAndTellsTheChoiceClicked)
{
    ChartExpertSeenValidation dialog(1, 2, 0);
    // 17604 is the radio button of the automatic choice, as getChoice() confirms below, and 1 is
    // OK.
    ASSERT_EQ(RunFormatDialog(dialog, "click 17604\nclick 1\n"), IDOK);
    EXPECT_EQ(CString(dialog.shown), VChartValidation::explanation(1, 2, 0));
    EXPECT_TRUE(dialog.continueChecked);
    EXPECT_EQ(dialog.getChoice(), VChartValidation::AutomaticChoice);

    // The requirement 2, 0, 0 has no explanation. The dialog still opens, but with an empty text
    // and without Continue preselected.
    ChartExpertSeenValidation bare(2, 0, 0);
    ASSERT_EQ(RunFormatDialog(bare, "click 2\n"), IDCANCEL);
    EXPECT_TRUE(bare.shown.empty());
    EXPECT_FALSE(bare.continueChecked);
}

TEST_F(VChartExpertSheetTest, AThreeDRiserWithOneOnChangeAndOneValuePassesSilentlyButAsksAtOk)
{
    RDChartStyle style(&definition());
    ChartExpertScriptedSheet sheet;
    sheet.initialize(nullptr, nullptr, style, &definition());
    style.graphType = 5;
    style.graphSubtype = 50;
    chooseAdvanced(sheet, 1, 1);
    // With false the mismatch is let through and no question is asked; with true, as at OK, the
    // same data leads to the validation dialog.
    EXPECT_TRUE(sheet.validateDataForType(false));
    EXPECT_TRUE(sheet.asked.empty());
    sheet.choice = VChartValidation::ReturnChoice;
    EXPECT_FALSE(sheet.validateDataForType(true));
    ASSERT_EQ(sheet.asked.size(), 1u);
    // The type needs two 'On change of' fields and one value, or, as the last 1 says, one field
    // and many values. One field with one value meets neither. Below, one field with two values
    // meets the second form and is accepted without a question.
    EXPECT_EQ(sheet.asked[0], (std::vector<int16_t>{2, 1, 1}));
    // Cancelling the dialog refuses just as the Return choice does; of the answers tried here only
    // OK with Continue lets the data pass.
    sheet.answer = IDCANCEL;
    EXPECT_FALSE(sheet.validateDataForType(true));
    sheet.answer = IDOK;
    sheet.choice = VChartValidation::ContinueChoice;
    EXPECT_TRUE(sheet.validateDataForType(true));

    ChartExpertScriptedSheet twoValues;
    RDChartStyle fits(&definition());
    twoValues.initialize(nullptr, nullptr, fits, &definition());
    fits.graphType = 5;
    fits.graphSubtype = 50;
    chooseAdvanced(twoValues, 1, 2);
    EXPECT_TRUE(twoValues.validateDataForType(true));
    EXPECT_TRUE(twoValues.asked.empty());
}

TEST_F(VChartExpertSheetTest, TheAutomaticChoiceTurnsAnXyScatterWithTwoFieldsAndThreeValuesIntoABar)
{
    RDChartStyle style(&definition());
    ChartExpertScriptedSheet sheet;
    sheet.initialize(nullptr, nullptr, style, &definition());
    style.graphType = 7;
    style.graphSubtype = 70;
    chooseAdvanced(sheet, 2, 3);
    VAnalysisExpertDataDetailOptions& advanced = *sheet.getDataPage()->getDetailOptions();
    // The summary itself is kept, not just the count, so that the test can tell which of the three
    // values is left at the end.
    RDFieldDefinition* first = advanced.getValueSummary(0);
    sheet.choice = VChartValidation::AutomaticChoice;
    EXPECT_TRUE(sheet.validateDataForType(true));
    ASSERT_EQ(sheet.asked.size(), 1u);
    // The scatter asks for one 'On change of' field and two values but has two and three. The
    // automatic choice makes it type 0, subtype 0 and cuts the values from three to the first one,
    // while both 'On change of' fields stay.
    EXPECT_EQ(sheet.asked[0], (std::vector<int16_t>{1, 2, 0}));
    EXPECT_EQ(style.graphType, 0u);
    EXPECT_EQ(style.graphSubtype, 0u);
    EXPECT_EQ(advanced.getValueCount(), 1);
    EXPECT_EQ(advanced.getValueSummary(0), first);
    EXPECT_EQ(sheet.getDataPage()->getOnChangeCount(), 2);
}

TEST_F(VChartExpertSheetTest, AtOkAValidationRefusalKeepsTheSheetOpenAndContinueCloses)
{
    for (const int32_t choice : {VChartValidation::ReturnChoice, VChartValidation::ContinueChoice}) {
        RDChartStyle style(&definition());
        ChartExpertScriptedSheet sheet;
        sheet.initialize(nullptr, nullptr, style, &definition());
        // A single pie takes one value on one field.
        style.graphType = 3;
        style.graphSubtype = 30;
        chooseAdvanced(sheet, 1, 2);
        sheet.choice = choice;
        // The fields are already chosen, but OK of a new chart works only after the Data page was
        // shown, so the tab is clicked first. Without that click neither choice would reach the
        // validation.
        const INT_PTR ended = RunFormatDialog(sheet, std::string(chartexperttest::DataTab) + "click 1\n");
        // After the Return choice the sheet is still open when the script is done, so the run ends
        // with IDCANCEL; Continue closes it with IDOK.
        EXPECT_EQ(ended, choice == VChartValidation::ReturnChoice ? IDCANCEL : IDOK) << choice;
        ASSERT_EQ(sheet.asked.size(), 1u);
        EXPECT_EQ(sheet.asked[0], (std::vector<int16_t>{1, 1, 0}));
    }
}

TEST_F(VChartExpertSheetTest, ALineChartWithTwoValuesGetsItsLegendBackAfterTheAutomaticOptions)
{
    for (const int32_t values : {1, 2}) {
        RDChartStyle style(&definition());
        VChartExpertSheet sheet;
        sheet.initialize(nullptr, nullptr, style, &definition());
        style.graphType = 1;
        style.graphSubtype = 10;
        // The Type page writes its type back at the commit: it reads the line chart first.
        sheet.reloadPages();
        chooseAdvanced(sheet, 1, values);
        sheet.commitPages();
        EXPECT_TRUE(sheet.wasAutoOptionsAtCommit());
        EXPECT_TRUE(sheet.isStyleChanged());
        // The automatic options are on in both rounds, so the number of values alone makes the
        // difference: one value leaves the legend off, two values switch it on.
        EXPECT_EQ(style.enableShowLegend, values == 2 ? 1 : 0) << values;
    }
}

TEST_F(VChartExpertSheetTest, TheNumberFormatSamplesMapToEngineCodesAndBack)
{
    EXPECT_EQ(VChartExpertSheet::numberFormatCode(3), 9u);
    EXPECT_EQ(VChartExpertSheet::numberFormatCode(8), 12u);
    // The round trip also proves that no two samples share a code: if they did,
    // numberFormatIndex() could give back only one of the two indexes and the other would fail.
    for (int32_t index = 0; index < VChartExpertSheet::NumberFormatCount; ++index)
        EXPECT_EQ(VChartExpertSheet::numberFormatIndex(VChartExpertSheet::numberFormatCode(index)), index);
    EXPECT_EQ(VChartExpertSheet::numberFormatIndex(8), VChartExpertSheet::CustomNumberFormat);
    RDChartStyle style(&definition());
    VChartExpertSheet sheet;
    sheet.initialize(nullptr, nullptr, style, &definition());
    EXPECT_EQ(sheet.getNumberFormatSample(7).ToUtf8(), "$1K");
}

} // namespace
