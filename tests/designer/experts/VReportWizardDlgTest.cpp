// The report wizard driven as a person drives it, over probe pages that
// stand for every page: which page Next and Back bring for kinds 4, 6 and
// 7 with no, one and two tables, which pages store their values on Back,
// the buttons a page comes up with, what Finish keeps and Cancel drops,
// the kinds it refuses, the message its parent is posted, what the
// designer's report expert answers and the sheet a mailing-label run
// starts with.
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "designer/experts/VDesignerReportExperts.h"
#include "designer/experts/VMailingLabelList.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/Messages.h"
#include "platform/user/Windows.h"
#include "tests/designer/experts/ReportWizardTestSupport.h"

#include <functional>

namespace {

using namespace reportwizardtest;

// What each case gives the wizard's record before the run.
enum class WizardDlgChoices {
    // The values build on each other: the group cases also get the detail field, and the summary
    // cases also get the group. The two cross-tab values fill the cross-tab and add no detail
    // field or group.
    None,
    // a detail field
    Fields,
    // a detail field and a group without summaries
    FieldsAndGroup,
    // a detail field and a group whose summary counts (chart possible)
    ChartableGroup,
    // a detail field and a group whose summary is the maximum of a text (no chart)
    UnchartableGroup,
    // a cross-tab row on a text field with the count of it (chart possible)
    CrossTabChartable,
    // a cross-tab row on a text field with the maximum of it (no chart)
    CrossTabRowOnly,
};

// One walk through the wizard: the tables and choices decide which pages are skipped, and the log
// tells which pages were met.
struct WizardDlgFlowCase {
    const char* name;
    int32_t tables;
    WizardDlgChoices choices;
    // N Next, B Back; Cancel ends every run.
    const char* steps;
    // A page's title is logged when it comes up and "store" with the title when its values are
    // stored. A page met twice is therefore listed twice.
    std::vector<std::string> log;
};

class VReportWizardDlgTest : public ReportWizardTest {
protected:
    void SetUp() override
    {
        ReportWizardTest::SetUp();
        // Comes after the base SetUp and puts logging probes in place of the wizard's pages, so
        // the tests see the order of pages without the real page contents.
        probeEveryPage();
    }
    // One text field serves as detail field, group field and summary field alike. Being text, it
    // can be counted for a chart, while its maximum gives a chart nothing to draw.
    RDFieldDefinition* company() { return static_cast<RDFieldDefinition*>(mainField(u"customers.company")); }
    // Fills the record step by step and returns as soon as the wanted choice is complete, so the
    // order of the checks matters. An assertion that fails ends this helper and not the test.
    void choose(ReportWizardInfo& info, WizardDlgChoices choices)
    {
        if (choices == WizardDlgChoices::None)
            return;
        if (choices == WizardDlgChoices::CrossTabChartable || choices == WizardDlgChoices::CrossTabRowOnly) {
            ASSERT_EQ(info.crossTab.addRowGroup(RDGroupOptions(company(), 0, 0), 0xFFFFFFFF, CString(), 0), 0u);
            CrossTabDescription::SummaryEntry summary;
            summary.field = company();
            // Operation 6 is the count, which can be charted, and 4 the maximum, which for a text
            // cannot. The detail group below uses the same two numbers.
            summary.operation = choices == WizardDlgChoices::CrossTabChartable ? 6 : 4;
            ASSERT_EQ(info.crossTab.addSummary(summary), 0u);
            return;
        }
        info.fields.push_back(company());
        if (choices == WizardDlgChoices::Fields)
            return;
        info.groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(company(), 0, 0)));
        if (choices == WizardDlgChoices::FieldsAndGroup)
            return;
        SummaryWizardInfo summary;
        summary.summary = company();
        summary.operation = choices == WizardDlgChoices::ChartableGroup ? 6 : 4;
        info.groups.back()->summaries.push_back(summary);
    }
    // Turns "NB" into clicks on Next, Back and then Cancel. Any letter other than N counts as
    // Back.
    static std::string stepsOf(const char* letters)
    {
        std::string steps;
        for (const char* letter = letters; *letter; ++letter)
            steps += click(*letter == 'N' ? NextButton : BackButton);
        return steps + click(CancelButton);
    }
    // Each case gets its own record and an empty log, so no choice or page carries over from the
    // case before. The number of tables is set before the record is made.
    void runCases(int32_t kind, const std::vector<WizardDlgFlowCase>& cases)
    {
        for (const WizardDlgFlowCase& flow : cases) {
            SCOPED_TRACE(flow.name);
            setTables(flow.tables);
            std::unique_ptr<ReportWizardInfo> info = newInfo();
            choose(*info, flow.choices);
            log.clear();
            // The result is 0 although the run was cancelled: it says that the kind was taken,
            // while accepted says how the wizard ended.
            EXPECT_EQ(run(kind, *info, stepsOf(flow.steps)), 0);
            EXPECT_EQ(log, flow.log);
            EXPECT_EQ(info->accepted, 0);
        }
    }
};

// Cancel also stores the page in front, which is why "NB" ends with "store Data". Next and Back
// are not mirror images: with summaries that cannot be charted, Next on Group Sorting goes
// straight to Report Style, but Back from there brings Record Selection first. With two tables and
// a chart there are nine pages, hence eight letters each way.
TEST_F(VReportWizardDlgTest, StandardWizardSkipsPagesByTablesFieldsGroupsAndCharts)
{
    runCases(ReportWizardInfo::StandardKind,
        {
            {"no table: Data to Style and back", 0, WizardDlgChoices::None, "NB",
                {"Data", "store Data", "Report Style", "store Report Style", "Data", "store Data"}},
            {"one table, no fields: Fields to Style, Back to Fields and Data", 1, WizardDlgChoices::None, "NNBB",
                {"Data", "store Data", "Fields", "store Fields", "Report Style", "store Report Style", "Fields",
                    "store Fields", "Data", "store Data"}},
            {"two tables, a chart: every page, and Back from Link stores nothing", 2,
                WizardDlgChoices::ChartableGroup, "NNNNNNNNBBBBBBBB",
                {"Data", "store Data", "Link", "store Link", "Fields", "store Fields", "Grouping", "store Grouping",
                    "Summaries", "store Summaries", "Group Sorting", "store Group Sorting", "Chart", "store Chart",
                    "Record Selection", "store Record Selection", "Report Style", "store Report Style",
                    "Record Selection", "store Record Selection", "Chart", "store Chart", "Group Sorting",
                    "store Group Sorting", "Summaries", "store Summaries", "Grouping", "store Grouping", "Fields",
                    "store Fields", "Link", "Data", "store Data"}},
            {"one table, no groups: Grouping to Select and back", 1, WizardDlgChoices::Fields, "NNNB",
                {"Data", "store Data", "Fields", "store Fields", "Grouping", "store Grouping", "Record Selection",
                    "store Record Selection", "Grouping", "store Grouping"}},
            {"one table, a group without summaries: Summaries to Select and back", 1,
                WizardDlgChoices::FieldsAndGroup, "NNNNB",
                {"Data", "store Data", "Fields", "store Fields", "Grouping", "store Grouping", "Summaries",
                    "store Summaries", "Record Selection", "store Record Selection", "Summaries",
                    "store Summaries"}},
            {"one table, summaries that cannot be charted: TopN to Style, Select back to TopN", 1,
                WizardDlgChoices::UnchartableGroup, "NNNNNBB",
                {"Data", "store Data", "Fields", "store Fields", "Grouping", "store Grouping", "Summaries",
                    "store Summaries", "Group Sorting", "store Group Sorting", "Report Style",
                    "store Report Style", "Record Selection", "store Record Selection", "Group Sorting",
                    "store Group Sorting"}},
        });
}

// Without a table both clicks on Next do nothing, and the one "store Data" comes from Cancel. With
// a table the cross-tab's rows decide: none leads to Grid Style, a row leads to Record Selection,
// and a row with a count puts Chart in between.
TEST_F(VReportWizardDlgTest, CrossTabWizardSkipsPagesByTablesGroupsAndCharts)
{
    runCases(ReportWizardInfo::CrossTabKind,
        {
            {"no table: Next is disabled, the wizard stays on Data", 0, WizardDlgChoices::None, "NN",
                {"Data", "store Data"}},
            {"one table, no groups: Cross-Tab to Grid Style and back to Data", 1, WizardDlgChoices::None, "NNBB",
                {"Data", "store Data", "Cross-Tab", "store Cross-Tab", "Grid Style", "store Grid Style",
                    "Cross-Tab", "store Cross-Tab", "Data", "store Data"}},
            {"two tables, a chart: every page and back", 2, WizardDlgChoices::CrossTabChartable, "NNNNNBBBBB",
                {"Data", "store Data", "Link", "store Link", "Cross-Tab", "store Cross-Tab", "Chart",
                    "store Chart", "Record Selection", "store Record Selection", "Grid Style", "store Grid Style",
                    "Record Selection", "store Record Selection", "Chart", "store Chart", "Cross-Tab",
                    "store Cross-Tab", "Link", "Data", "store Data"}},
            {"one table, a row without a chart: Cross-Tab to Select and back", 1, WizardDlgChoices::CrossTabRowOnly,
                "NNB",
                {"Data", "store Data", "Cross-Tab", "store Cross-Tab", "Record Selection",
                    "store Record Selection", "Cross-Tab", "store Cross-Tab"}},
        });
}

// Without a table both Link and Fields are passed over, with one table just Link. As in the other
// kinds, Back from Link is the step that stores nothing, so "Link" is followed at once by "Data".
TEST_F(VReportWizardDlgTest, MailingLabelWizardSkipsPagesByTables)
{
    runCases(ReportWizardInfo::MailingLabelKind,
        {
            {"no table: Data to Label and back", 0, WizardDlgChoices::None, "NB",
                {"Data", "store Data", "Label", "store Label", "Data", "store Data"}},
            {"one table: Data, Fields, Label, Select and back to Data", 1, WizardDlgChoices::Fields, "NNNBBB",
                {"Data", "store Data", "Fields", "store Fields", "Label", "store Label", "Record Selection",
                    "store Record Selection", "Label", "store Label", "Fields", "store Fields", "Data",
                    "store Data"}},
            {"two tables: by Link to Fields and back", 2, WizardDlgChoices::Fields, "NNBB",
                {"Data", "store Data", "Link", "store Link", "Fields", "store Fields", "Link", "Data",
                    "store Data"}},
        });
}

TEST_F(VReportWizardDlgTest, PagesComeUpWithTheButtonsOfTheirPlaceAndTheirRules)
{
    struct ButtonsCase {
        // Names the case in the trace of a failure.
        const char* name;
        int32_t kind;
        int32_t tables;
        WizardDlgChoices choices;
        const char* steps;
        // "Title back next finish" per page shown, a letter each for an enabled button.
        std::vector<std::string> shown;
    } cases[] = {
        {"the standard wizard's first, middle and Style pages", ReportWizardInfo::StandardKind, 1,
            WizardDlgChoices::None, "NN", {"Data -NF", "Fields BNF", "Report Style B-F"}},
        {"a cross-tab wizard with tables offers Next and Finish on Data", ReportWizardInfo::CrossTabKind, 1,
            WizardDlgChoices::None, "NN", {"Data -NF", "Cross-Tab BNF", "Grid Style B-F"}},
        {"a cross-tab wizard with no table shows only Finish", ReportWizardInfo::CrossTabKind, 0,
            WizardDlgChoices::None, "", {"Data --F"}},
        {"the Label page without fields has no Next", ReportWizardInfo::MailingLabelKind, 1,
            WizardDlgChoices::None, "NN", {"Data -NF", "Fields BNF", "Label B-F"}},
        {"the Label page with fields goes on to Select", ReportWizardInfo::MailingLabelKind, 1,
            WizardDlgChoices::Fields, "NNN", {"Data -NF", "Fields BNF", "Label BNF", "Record Selection B-F"}},
    };
    for (const ButtonsCase& example : cases) {
        SCOPED_TRACE(example.name);
        setTables(example.tables);
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        choose(*info, example.choices);
        std::vector<std::string> shown;
        // The buttons as they stand once the page is in front: seen when the next step is taken.
        std::string steps;
        // Just the number of letters counts here, since every step is a click on Next. A string of
        // two letters shows three pages, because the closing Cancel records the page it is clicked
        // on.
        for (const char* letter = example.steps; *letter; ++letter)
            steps += click(NextButton);
        steps += click(CancelButton);
        log.clear();
        // The probes write through this pointer into a vector that lives for one case. It is set
        // back to null right after the run so that no later run writes into a vector that is gone.
        buttonLog = &shown;
        EXPECT_EQ(run(example.kind, *info, steps), 0);
        buttonLog = nullptr;
        EXPECT_EQ(shown, example.shown);
    }
}

TEST_F(VReportWizardDlgTest, FinishWithoutFieldsDropsTheGroupsAndAChartThatCannotBeDrawn)
{
    setTables(1);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    choose(*info, WizardDlgChoices::ChartableGroup);
    // Leaves a group with a chartable summary but no detail field. The missing fields alone must
    // then make Fields lead to Report Style and make Finish drop both the group and the chart.
    info->fields.clear();
    info->chart.chartDefinition = new RDCrossTabValueGridDefinition(main->getReportDefinition());
    // The style lives on the stack and the record just points to it, so the wizard may clear that
    // pointer but must not delete the object. The chart definition, in contrast, is made with new.
    RDChartStyle style(main->getReportDefinition());
    info->chart.chartStyle = &style;
    // Data, Fields (no fields: Next goes to Style), Finish.
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, click(NextButton) + click(NextButton) + click(FinishButton)),
        0);
    EXPECT_EQ(log, (std::vector<std::string>{"Data", "store Data", "Fields", "store Fields", "Report Style",
                       "store Report Style"}));
    EXPECT_EQ(info->accepted, 1);
    EXPECT_TRUE(info->groups.empty());
    EXPECT_EQ(info->chart.chartDefinition, nullptr);
    EXPECT_EQ(info->chart.chartStyle, nullptr);
}

TEST_F(VReportWizardDlgTest, FinishKeepsAWantedChartThatCanBeDrawnAndDropsAnUnwantedOne)
{
    setTables(1);
    // Both rounds have the same drawable chart, so include alone decides. The group stays in both,
    // which shows that dropping a chart does not touch the grouping.
    for (const int16_t include : {1, 0}) {
        SCOPED_TRACE(include);
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        choose(*info, WizardDlgChoices::ChartableGroup);
        // The address is kept to check below that a wanted chart comes back as the same object and
        // not as a copy.
        auto* chart = new RDCrossTabValueGridDefinition(main->getReportDefinition());
        info->chart.chartDefinition = chart;
        RDChartStyle style(main->getReportDefinition());
        info->chart.chartStyle = &style;
        info->chart.include = include;
        EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, click(NextButton) + click(FinishButton)), 0);
        EXPECT_EQ(info->accepted, 1);
        EXPECT_EQ(info->groups.size(), 1u);
        EXPECT_EQ(info->chart.chartDefinition, include ? chart : nullptr);
        EXPECT_EQ(info->chart.chartStyle, include ? &style : nullptr);
        // A chart that was kept belongs to the caller after the run, so the test deletes it. In
        // the other round the wizard has already cleared the pointer.
        if (include)
            delete info->chart.chartDefinition;
        info->chart.chartDefinition = nullptr;
    }
}

TEST_F(VReportWizardDlgTest, CancelAfterTheChartPageLeavesTheChartInfoEmpty)
{
    setTables(1);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    choose(*info, WizardDlgChoices::ChartableGroup);
    info->chart.chartDefinition = new RDCrossTabValueGridDefinition(main->getReportDefinition());
    RDChartStyle style(main->getReportDefinition());
    info->chart.chartStyle = &style;
    std::string steps;
    // Five clicks on Next with one table pass Data, Fields, Grouping, Summaries and Group Sorting,
    // and arrive at Chart.
    for (int step = 0; step < 5; ++step)
        steps += click(NextButton);
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps + click(CancelButton)), 0);
    // Guards the index below: with fewer than two entries, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Chart");
    // Cancel stores the Chart page before the wizard closes, so clearing the chart has to come
    // after that store. Otherwise the page could fill the record again.
    EXPECT_EQ(log.back(), "store Chart");
    EXPECT_EQ(info->accepted, 0);
    EXPECT_EQ(info->chart.chartDefinition, nullptr);
    EXPECT_EQ(info->chart.chartStyle, nullptr);
    EXPECT_EQ(info->chart.include, 0);
}

TEST_F(VReportWizardDlgTest, KindsOtherThanStandardCrossTabAndLabelsAreRefusedUnshown)
{
    // A refused kind is returned as it was given. For kind 0 that equals the answer of a run that
    // was shown, so the empty log is what tells the two apart.
    for (const int32_t kind : {16, 0, 5, 13}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        // Set to 1 beforehand so that a refused run that resets the record would be noticed. The
        // kind staying 0 shows likewise that nothing was written to it.
        info->accepted = 1;
        log.clear();
        EXPECT_EQ(run(kind, *info, click(FinishButton)), kind);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(info->accepted, 1);
        EXPECT_EQ(info->kind, 0);
    }
    // Running and building in one call reports the refusal as a status instead of handing back the
    // kind.
    EXPECT_EQ(RunReportWizardAndBuild(nullptr, ReportWizardInfo::OlapKind, main.get(), nullptr, nullptr, 0),
        Status::NotSupported);
    EXPECT_TRUE(log.empty());
}

TEST_F(VReportWizardDlgTest, TheParentIsPostedTheClosedMessageWithTheInfo)
{
    // Large enough that the sheet centred over it stays on the screen.
    HWND parent = CreateWindowExW(0, u"Static", u"", WS_OVERLAPPED, 100, 100, 900, 700, nullptr, nullptr, nullptr,
        nullptr);
    ASSERT_NE(parent, nullptr);
    setTables(1);
    // Closing by Finish and by Cancel must both post the message, and accepted in the record tells
    // the parent which it was.
    for (const int button : {FinishButton, CancelButton}) {
        SCOPED_TRACE(button);
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, click(button), parent), 0);
        std::vector<LPARAM> delivered;
        MSG msg;
        // The message is posted and not sent, so it waits in the queue until it is fetched here.
        // Removing everything for this window also gives the second round an empty queue.
        while (PeekMessageW(&msg, parent, 0, 0, PM_REMOVE)) {
            if (msg.message == VReportWizardDlg::ClosedMessage && msg.wParam == 0)
                delivered.push_back(msg.lParam);
        }
        // Exactly one message is expected, and its lParam is the bare address of the record. The
        // record must therefore outlive the handling of the message, as it does within this round.
        EXPECT_EQ(delivered, (std::vector<LPARAM>{reinterpret_cast<LPARAM>(info.get())}));
        EXPECT_EQ(info->accepted, button == FinishButton ? 1 : 0);
    }
    DestroyWindow(parent);
}

TEST_F(VReportWizardDlgTest, TheDesignersReportExpertAnswersHowTheWizardEnded)
{
    setTables(1);
    VDesignerReportExperts experts;
    struct ExpertCase {
        int32_t kind;
        int button;
        // The OLAP case clicks Finish and still expects IDCANCEL: a kind the wizard refuses looks
        // to the caller like a cancelled run.
        int answer;
    } cases[] = {{ReportWizardInfo::StandardKind, FinishButton, IDOK},
        {ReportWizardInfo::MailingLabelKind, CancelButton, IDCANCEL}, {ReportWizardInfo::OlapKind, FinishButton,
                                                                          IDCANCEL}};
    for (const ExpertCase& example : cases) {
        SCOPED_TRACE(example.kind);
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        InputDriver driver;
        std::istringstream script(click(example.button));
        std::string error;
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        // The scripted driver takes the place of the event source for the one call. The previous
        // source is put back before the driver, a local of this round, is destroyed.
        EventSource* previous = SetEventSource(&driver);
        const int answer = experts.runReportWizard(nullptr, example.kind, *info, CString());
        SetEventSource(previous);
        EXPECT_EQ(answer, example.answer);
        EXPECT_EQ(info->accepted, example.answer == IDOK ? 1 : 0);
    }
}

TEST_F(VReportWizardDlgTest, AMailingLabelRunStartsOnTheDefaultSheetOrItsBuiltInValues)
{
    // Returns nothing because ASSERT_EQ needs a void function. readBytes answers 0 when the text
    // was read.
    const auto readLabels = [](VMailingLabelList& labels, const std::string& text) {
        ASSERT_EQ(labels.readBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0u);
    };
    // Points: 20.2 is 404 twips, 36 is 720, 126 is 2520 and 22.5 is 450.
    const std::string other = "\"Other\" \"\" 36 36 36 36 100 50 0 0\r\n";
    // The four margins are followed by the width, height, horizontal gap and vertical gap. The
    // margins change order on the way: 36, 20.2, 36, 20.2 in the text become 404, 404, 720, 720 in
    // the record, while 126 becomes the width 2520.
    const std::string standard = "\"Address\" \"30 per sheet\" 36 20.2 36 20.2 126 36 22.5 0\r\n";
    struct LabelCase {
        const char* name;
        std::string text;
        const char* chosen;
        std::array<int32_t, 4> margins;
        int32_t width;
    } cases[] = {
        {"the matching definition, not the first", other + standard, "Address", {404, 404, 720, 720}, 2520},
        {"no definition matches: the first", other, "Other", {720, 720, 720, 720}, 2000},
        {"no definitions: the built-in values", "", "", {404, 404, 720, 720}, 2520},
    };
    for (const LabelCase& example : cases) {
        SCOPED_TRACE(example.name);
        VMailingLabelList labels;
        // With an empty text nothing is read at all, so the list stays without definitions and the
        // built-in values are used, with an empty name.
        if (!example.text.empty())
            readLabels(labels, example.text);
        ReportWizardInfo info;
        // Called directly on the list and the record, so the choice of the sheet is tested without
        // a window.
        VReportWizardDlg::chooseDefaultLabel(labels, info);
        EXPECT_EQ(info.labelLayout.name.ToUtf8(), example.chosen);
        EXPECT_EQ(info.margins, example.margins);
        EXPECT_EQ(info.labelLayout.detailWidth, example.width);
        // The width picks out the two cases that end in the same layout, one from the Address
        // definition and one built in. Other is 2000 wide, 100 points, and has a different height,
        // so it is left out.
        if (example.width == 2520) {
            EXPECT_EQ(info.labelLayout.detailHeight, 720);
            EXPECT_EQ(info.labelLayout.horizontalGap, 450);
            EXPECT_EQ(info.labelLayout.verticalGap, 0);
        }
    }
}

} // namespace
