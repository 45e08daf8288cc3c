// Drags on the report wizard's Summaries and Cross-Tab pages, made with the
// test driver's presses, moves and releases at the places the pages show
// their fields and rows: fields dragged from the field tree onto the target
// trees, rows dragged within and between them and off them, and what the wizard's
// record holds after Finish.
#include "designer/experts/ReportWizardPages.h"
#include "designer/experts/VRptWizCrossTabPage.h"
#include "designer/experts/VRptWizGroupTree.h"
#include "designer/experts/VRptWizImageLists.h"
#include "designer/experts/VRptWizTotalsPage.h"
#include "platform/mfc/windows/CWnd.h"
#include "tests/designer/experts/ReportWizardTestSupport.h"

#include <functional>
#include <map>

namespace {

using namespace reportwizardtest;

// Where a person presses on a page, in the sheet's coordinates ("X,Y"):
// "field NAME" at a field of the tree, "LIST ROW" at a row of a target tree
// (by control id) where a top row's label is, "LIST ROW at DEPTH" where the
// label of a row that deep is, "LIST below" under a target's rows.
using DragPlaces = std::map<std::string, std::string>;

void fieldDragPlace(DragPlaces& places, const std::string& name, HWND from, POINT point)
{
    HWND sheet = from;
    while (::GetParent(sheet))
        sheet = ::GetParent(sheet);
    ::MapWindowPoints(from, sheet, &point, 1);
    places[name] = std::to_string(point.x) + "," + std::to_string(point.y);
}

// A tree's rows are pressed on at their label, which sits in by the row's
// depth; the depths are measured on a chain of nested rows put in the
// target tree before the page fills it.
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
        auto* target = dynamic_cast<VRptWizGroupTree*>(CWnd::FromHandlePermanent(::GetDlgItem(page, id)));
        ASSERT_NE(target, nullptr);
        std::vector<VRptWizGroupTree::Row> chain;
        for (int32_t row = 0; row < 6; ++row)
            chain.push_back(VRptWizGroupTree::Row{CString(u"x"), 0, row - 1});
        target->rebuild(chain, -1);
        std::vector<RECT> labels;
        for (HTREEITEM item = target->GetRootItem(); item; item = target->GetChildItem(item)) {
            RECT label{};
            (void)target->getItemRect(item, &label, TRUE);
            labels.push_back(label);
        }
        target->rebuild({}, -1);
        ASSERT_EQ(labels.size(), 6u);
        for (size_t row = 0; row < labels.size(); ++row) {
            const LONG middle = (labels[row].top + labels[row].bottom) / 2;
            for (size_t depth = 0; depth < 3; ++depth)
                fieldDragPlace(places, std::to_string(id) + " " + std::to_string(row)
                        + (depth ? " at " + std::to_string(depth) : std::string()),
                    target->m_hWnd, POINT{labels[depth].left + 3, middle});
        }
        RECT client{};
        ::GetClientRect(target->m_hWnd, &client);
        fieldDragPlace(places, std::to_string(id) + " below", target->m_hWnd, POINT{client.right / 2, client.bottom - 3});
    }
}

class FieldDragTotalsProbe : public VRptWizTotalsPage {
public:
    FieldDragTotalsProbe(VReportWizardDlg& sheet, DragPlaces& places) : VRptWizTotalsPage(sheet), m_places(places)
    {
    }
    BOOL OnSetActive() override
    {
        (void)VRptWizTotalsPage::OnSetActive();
        fieldDragPlaces(m_places, fieldTree(), {u"customers.customer_id", u"customers.company",
            u"customers.credit_limit"}, m_hWnd, {SummaryList});
        // The summaries shown again after the measuring.
        return VRptWizTotalsPage::OnSetActive();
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
        (void)VRptWizCrossTabPage::OnSetActive();
        fieldDragPlaces(m_places, fieldTree(), {u"customers.customer_id", u"customers.company", u"customers.country"},
            m_hWnd, {RowList, ColumnList, SummaryList});
        return VRptWizCrossTabPage::OnSetActive();
    }

private:
    DragPlaces& m_places;
};

// A target tree as it stands: each row in order, two spaces in per level,
// with its picture's kind.
std::vector<std::string> treeOutline(const CSTreeCtrl& tree)
{
    std::vector<std::string> rows;
    const std::function<void(HTREEITEM, size_t)> walk = [&](HTREEITEM item, size_t depth) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            int image = -1;
            int selectedImage = -1;
            (void)tree.GetItemImage(item, image, selectedImage);
            const char* kind = image == VRptWizImageLists::GroupImage     ? "[group] "
                : image == VRptWizImageLists::SummaryImage ? "[summary] "
                                                           : "[?] ";
            rows.push_back(std::string(depth * 2, ' ') + kind + tree.getItemText(item).ToUtf8());
            walk(tree.GetChildItem(item), depth + 1);
        }
    };
    walk(tree.GetRootItem(), 0);
    return rows;
}

// The pages' target trees as they stand when the wizard leaves them.
class OutlineTotalsProbe : public VRptWizTotalsPage {
public:
    OutlineTotalsProbe(VReportWizardDlg& sheet, std::vector<std::string>& shown) : VRptWizTotalsPage(sheet), m_shown(shown)
    {
    }
    void store() override
    {
        m_shown = treeOutline(summaryTree());
        VRptWizTotalsPage::store();
    }

private:
    std::vector<std::string>& m_shown;
};

class OutlineCrossTabProbe : public VRptWizCrossTabPage {
public:
    OutlineCrossTabProbe(VReportWizardDlg& sheet, std::vector<std::string>& shown)
        : VRptWizCrossTabPage(sheet), m_shown(shown)
    {
    }
    void store() override
    {
        m_shown.clear();
        for (VRptWizCrossTabPageModel::List list :
            {VRptWizCrossTabPageModel::Rows, VRptWizCrossTabPageModel::Columns, VRptWizCrossTabPageModel::Summaries}) {
            const std::vector<std::string> rows = treeOutline(targetTree(list));
            m_shown.insert(m_shown.end(), rows.begin(), rows.end());
            m_shown.push_back("--");
        }
        VRptWizCrossTabPage::store();
    }

private:
    std::vector<std::string>& m_shown;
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
    // A row of a target tree, pressed on at the label of a row that deep.
    static std::string row(int list, int row, int depth = 0)
    {
        return std::to_string(list) + " " + std::to_string(row) + (depth ? " at " + std::to_string(depth) : "");
    }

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
    ASSERT_EQ(places.size(), 22u);
    // The nodes: 0 country, under it 1 Sum of customer_id, 2 Sum of credit_limit and 3 company, under
    // that 4 Count of company.
    const int list = VRptWizTotalsPage::SummaryList;
    const std::string steps = toSummaries
        // The credit limit let go on the second group's node: its first summary.
        + drag("field customers.credit_limit", row(list, 3))
        // The first group's sum of the ids let go on the count (row 5 now): it takes the count's place.
        + drag(row(list, 1, 1), row(list, 5))
        // The count (row 5 again) let go on the fields: it goes.
        + drag(row(list, 5, 2), "field customers.customer_id")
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
    ASSERT_EQ(places.size(), 60u);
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
        + drag(row(Page::ColumnList, 1, 1), "field customers.customer_id")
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
    ASSERT_EQ(places.size(), 60u);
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

TEST_F(ReportWizardFieldDragTest, TheTargetTreesNestEachGroupUnderTheOneBeforeWithGroupAndSummaryPictures)
{
    std::vector<std::string> shown;
    {
        VReportWizardPageRegistry::Scope scope(TotalsPageId, [&shown](VReportWizardDlg& sheet) {
            return std::make_unique<OutlineTotalsProbe>(sheet, shown);
        });
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        info->fields = {field(u"customers.customer_id"), field(u"customers.company"), field(u"customers.credit_limit")};
        for (const char16_t* on : {u"customers.country", u"customers.company"})
            info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field(on), 0, 0)));
        // On Summaries the second group's first sum taken out.
        const std::string steps = click(NextButton) + click(NextButton) + click(NextButton)
            + "pick " + std::to_string(VRptWizTotalsPage::SummaryList) + " customers.company\nkey Down\n"
            + click(VRptWizTotalsPage::RemoveButton) + click(FinishButton);
        EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
        EXPECT_EQ(shown, (std::vector<std::string>{"[group] customers.country",
                             "  [summary] Sum of customers.customer_id", "  [summary] Sum of customers.credit_limit",
                             "  [group] customers.company", "    [summary] Sum of customers.credit_limit"}));
    }
    VReportWizardPageRegistry::Scope scope(CrossTabPageId, [&shown](VReportWizardDlg& sheet) {
        return std::make_unique<OutlineCrossTabProbe>(sheet, shown);
    });
    using Page = VRptWizCrossTabPage;
    const auto take = [](const char* name, int button) {
        return "pick " + std::to_string(Page::FieldList) + " " + name + "\n" + click(button);
    };
    const std::string steps = click(NextButton) + take("customers.country", Page::AddRowButton)
        + take("customers.company", Page::AddRowButton) + take("customers.credit_limit", Page::AddRowButton)
        + take("customers.company", Page::AddColumnButton)
        + take("customers.customer_id", Page::AddSummaryButton) + take("customers.credit_limit", Page::AddSummaryButton)
        + click(FinishButton);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    EXPECT_EQ(run(ReportWizardInfo::CrossTabKind, *info, steps), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"[group] customers.country", "  [group] customers.company",
                         "    [group] customers.credit_limit", "--", "[group] customers.company", "--",
                         "[summary] Sum of customers.customer_id", "[summary] Sum of customers.credit_limit", "--"}));
}

} // namespace
