// Drags on the report wizard's Summaries and Cross-Tab pages, made with the
// test driver's presses, moves and releases at the places the pages show
// their fields and rows: fields dragged from the tree onto the lists, rows
// dragged within and between the lists and off them, and what the wizard's
// record holds after Finish.
#include "designer/experts/ReportWizardPages.h"
#include "designer/experts/VRptWizCrossTabPage.h"
#include "designer/experts/VRptWizTotalsPage.h"
#include "platform/controls/ListMessages.h"
#include "tests/designer/experts/ReportWizardTestSupport.h"

#include <map>

namespace {

using namespace reportwizardtest;

// Where a person presses on a page, in the sheet's coordinates ("X,Y"):
// "field NAME" at a field of the tree, "LIST ROW" at the middle of a row of
// a list (by control id), "LIST below" under a list's rows.
using DragPlaces = std::map<std::string, std::string>;

void fieldDragPlace(DragPlaces& places, const std::string& name, HWND from, POINT point)
{
    HWND sheet = from;
    while (::GetParent(sheet))
        sheet = ::GetParent(sheet);
    ::MapWindowPoints(from, sheet, &point, 1);
    places[name] = std::to_string(point.x) + "," + std::to_string(point.y);
}

void fieldDragPlaces(DragPlaces& places, CSTreeCtrl& tree, std::initializer_list<const char16_t*> fields,
    HWND page, std::initializer_list<int> lists)
{
    for (const char16_t* name : fields) {
        HTREEITEM item = tree.findFirst(CString(name), FALSE, FALSE);
        RECT label{};
        RECT shown{};
        ::GetClientRect(tree.m_hWnd, &shown);
        // A field scrolled out of sight has no place to press on.
        if (item && tree.getItemRect(item, &label, TRUE) && label.top >= 0 && label.bottom <= shown.bottom)
            fieldDragPlace(places, "field " + CString(name).ToUtf8(), tree.m_hWnd,
                POINT{label.left + 4, (label.top + label.bottom) / 2});
    }
    for (int id : lists) {
        HWND list = ::GetDlgItem(page, id);
        const auto height = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        RECT client{};
        ::GetClientRect(list, &client);
        for (int row = 0; row < 6; ++row)
            fieldDragPlace(places, std::to_string(id) + " " + std::to_string(row), list,
                POINT{client.right / 2, row * height + height / 2});
        fieldDragPlace(places, std::to_string(id) + " below", list, POINT{client.right / 2, client.bottom - 3});
    }
}

class FieldDragTotalsProbe : public VRptWizTotalsPage {
public:
    FieldDragTotalsProbe(VReportWizardDlg& sheet, DragPlaces& places) : VRptWizTotalsPage(sheet), m_places(places)
    {
    }
    BOOL OnSetActive() override
    {
        const BOOL active = VRptWizTotalsPage::OnSetActive();
        fieldDragPlaces(m_places, fieldTree(), {u"customers.customer_id", u"customers.company",
            u"customers.credit_limit"}, m_hWnd, {SummaryList});
        return active;
    }

private:
    DragPlaces& m_places;
};

class FieldDragCrossTabProbe : public VRptWizCrossTabPage {
public:
    FieldDragCrossTabProbe(VReportWizardDlg& sheet, DragPlaces& places)
        : VRptWizCrossTabPage(sheet), m_places(places)
    {
    }
    BOOL OnSetActive() override
    {
        const BOOL active = VRptWizCrossTabPage::OnSetActive();
        fieldDragPlaces(m_places, fieldTree(), {u"customers.customer_id", u"customers.company", u"customers.country"},
            m_hWnd, {RowList, ColumnList, SummaryList});
        return active;
    }

private:
    DragPlaces& m_places;
};

class ReportWizardFieldDragTest : public ReportWizardTest {
protected:
    void SetUp() override
    {
        ReportWizardTest::SetUp();
        RegisterReportWizardPages();
        setTables(1);
    }
    template <typename Probe>
    std::unique_ptr<VReportWizardPageRegistry::Scope> probe(UINT pageId)
    {
        return std::make_unique<VReportWizardPageRegistry::Scope>(pageId, [this](VReportWizardDlg& sheet) {
            return std::make_unique<Probe>(sheet, places);
        });
    }
    RDFieldDefinition* field(const char16_t* name) { return static_cast<RDFieldDefinition*>(mainField(name)); }
    // A press at one place, a move and the release at the other.
    std::string drag(const std::string& from, const std::string& to)
    {
        EXPECT_TRUE(places.count(from)) << from << " was not shown";
        EXPECT_TRUE(places.count(to)) << to << " was not shown";
        return "press " + places[from] + "\nmove " + places[to] + "\nrelease " + places[to] + "\n";
    }
    static std::string row(int list, int row) { return std::to_string(list) + " " + std::to_string(row); }

    DragPlaces places;
};

using Summaries = std::vector<std::pair<RDFieldDefinition*, int32_t>>;

Summaries fieldDragSummaries(const GroupWizardInfo& group)
{
    Summaries found;
    for (const SummaryWizardInfo& summary : group.summaries)
        found.emplace_back(summary.summary, summary.operation);
    return found;
}

TEST_F(ReportWizardFieldDragTest, FieldsAndSummariesDraggedOnTheSummariesPageLandWhereTheyAreLetGo)
{
    const auto scope = probe<FieldDragTotalsProbe>(TotalsPageId);
    RDFieldDefinition* number = field(u"customers.customer_id");
    RDFieldDefinition* company = field(u"customers.company");
    RDFieldDefinition* limit = field(u"customers.credit_limit");
    const auto newRun = [&] {
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        info->fields = {number, company, limit};
        for (const char16_t* on : {u"customers.country", u"customers.company"})
            info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field(on), 0, 0)));
        // The second group counts the companies; the first starts with the two sums.
        SummaryWizardInfo counted;
        counted.summary = company;
        counted.operation = 6;
        info->groups[1]->summaries.push_back(counted);
        return info;
    };
    const std::string toSummaries = click(NextButton) + click(NextButton) + click(NextButton);
    std::unique_ptr<ReportWizardInfo> info = newRun();
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, toSummaries + click(CancelButton)), 0);
    ASSERT_EQ(places.size(), 10u);
    // The rows: 0 country, 1 Sum of customer_id, 2 Sum of credit_limit, 3 company, 4 Count of company.
    const int list = VRptWizTotalsPage::SummaryList;
    const std::string steps = toSummaries
        // The credit limit let go on the second group's node: its first summary.
        + drag("field customers.credit_limit", row(list, 3))
        // The first group's sum of the ids let go on the count (row 5 now): it takes the count's place.
        + drag(row(list, 1), row(list, 5))
        // The count (row 5 again) let go on the fields: it goes.
        + drag(row(list, 5), "field customers.customer_id")
        // The company let go under the rows: the last group's last summary, its maximum.
        + drag("field customers.company", std::to_string(list) + " below")
        // A group's node let go on the fields, and a field on the fields: nothing.
        + drag(row(list, 0), "field customers.company") + drag("field customers.customer_id", "field customers.company")
        + click(FinishButton);
    info = newRun();
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
    EXPECT_EQ(info->accepted, 1);
    ASSERT_EQ(info->groups.size(), 2u);
    EXPECT_EQ(fieldDragSummaries(*info->groups[0]), (Summaries{{limit, 0}}));
    EXPECT_EQ(fieldDragSummaries(*info->groups[1]), (Summaries{{limit, 0}, {number, 0}, {company, 4}}));
}

TEST_F(ReportWizardFieldDragTest, FieldsAndEntriesDraggedOnTheCrossTabPageChangeItsListsAsLetGo)
{
    const auto scope = probe<FieldDragCrossTabProbe>(CrossTabPageId);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    EXPECT_EQ(run(ReportWizardInfo::CrossTabKind, *info, click(NextButton) + click(CancelButton)), 0);
    ASSERT_EQ(places.size(), 24u);
    using Page = VRptWizCrossTabPage;
    const std::string steps = click(NextButton)
        // Onto the empty lists: the country a row, the company a column, the id summarized.
        + drag("field customers.country", row(Page::RowList, 0))
        + drag("field customers.company", row(Page::ColumnList, 0))
        + drag("field customers.customer_id", std::to_string(Page::SummaryList) + " below")
        // The country let go on the first summary: its maximum before the id's sum.
        + drag("field customers.country", row(Page::SummaryList, 0))
        // The country row let go on the first column: a column before the company.
        + drag(row(Page::RowList, 0), row(Page::ColumnList, 0))
        // The country's maximum let go on the rows: a row of the country again,
        // which the country dragged from the fields cannot be twice.
        + drag(row(Page::SummaryList, 0), row(Page::RowList, 0))
        + drag("field customers.country", row(Page::RowList, 0))
        // The company column (second) let go on the fields: it goes; then the
        // country column let go below the columns' rows: it stays.
        + drag(row(Page::ColumnList, 1), "field customers.customer_id")
        + drag(row(Page::ColumnList, 0), std::to_string(Page::ColumnList) + " below")
        // A field let go on the fields: nothing.
        + drag("field customers.company", "field customers.country") + click(FinishButton);
    info = newInfo();
    EXPECT_EQ(run(ReportWizardInfo::CrossTabKind, *info, steps), 0);
    EXPECT_EQ(info->accepted, 1);
    const auto groupFields = [](const std::vector<std::unique_ptr<CrossTabDescription::GroupEntry>>& groups) {
        std::vector<std::string> names;
        for (const auto& group : groups)
            names.push_back(group->options.getConditionField()->getFormulaName().ToUtf8());
        return names;
    };
    // A row and a column of the same field both stay.
    EXPECT_EQ(groupFields(info->crossTab.rowGroups), (std::vector<std::string>{"customers.country"}));
    EXPECT_EQ(groupFields(info->crossTab.columnGroups), (std::vector<std::string>{"customers.country"}));
    ASSERT_EQ(info->crossTab.summarizedFields.size(), 1u);
    EXPECT_EQ(info->crossTab.summarizedFields[0].field, field(u"customers.customer_id"));
    EXPECT_EQ(info->crossTab.summarizedFields[0].operation, 0);
}

TEST_F(ReportWizardFieldDragTest, SeveralSelectedFieldsAreTakenTogetherByTheArrowAndByADrag)
{
    RDFieldDefinition* number = field(u"customers.customer_id");
    RDFieldDefinition* company = field(u"customers.company");
    RDFieldDefinition* country = field(u"customers.country");
    // The company and the country below it selected from the keyboard.
    const std::string both = "pick " + std::to_string(VRptWizTotalsPage::FieldList) + " customers.company\n"
        + "key Shift+Down\n";
    {
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        info->fields = {number};
        info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(country, 0, 0)));
        // Data, Fields, Grouping; on Summaries, with the group's node selected, ">" on both.
        const std::string steps = click(NextButton) + click(NextButton) + click(NextButton) + both
            + click(VRptWizTotalsPage::AddButton) + click(FinishButton);
        EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
        ASSERT_EQ(info->groups.size(), 1u);
        EXPECT_EQ(fieldDragSummaries(*info->groups[0]), (Summaries{{company, 4}, {country, 4}, {number, 0}}));
    }
    const auto scope = probe<FieldDragCrossTabProbe>(CrossTabPageId);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    EXPECT_EQ(run(ReportWizardInfo::CrossTabKind, *info, click(NextButton) + click(CancelButton)), 0);
    ASSERT_EQ(places.size(), 24u);
    using Page = VRptWizCrossTabPage;
    // Both pressed on at the country and dragged onto the rows; the id onto the summaries.
    const std::string steps = click(NextButton) + both + drag("field customers.country", row(Page::RowList, 0))
        + drag("field customers.customer_id", row(Page::SummaryList, 0)) + click(FinishButton);
    info = newInfo();
    EXPECT_EQ(run(ReportWizardInfo::CrossTabKind, *info, steps), 0);
    std::vector<RDFieldDefinitionInterface*> rows;
    for (const auto& group : info->crossTab.rowGroups)
        rows.push_back(group->options.getConditionField());
    EXPECT_EQ(rows, (std::vector<RDFieldDefinitionInterface*>{company, country}));
    ASSERT_EQ(info->crossTab.summarizedFields.size(), 1u);
    EXPECT_EQ(info->crossTab.summarizedFields[0].field, number);
}

} // namespace
