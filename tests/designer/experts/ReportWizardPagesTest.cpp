// The report wizard's grouping, summaries, group sorting, chart, record
// selection, style and label pages in
// the wizard, driven as a person drives them on a copy of the
// customer-orders sample: what each leaves in the wizard's record, or in
// the report's record selection formula, after Finish, Back or Cancel;
// fields and groups dragged onto, within and off the group tree, fields
// and filters onto, within and off the filter tree, and a filter's value
// taken from its value box's drop-down of the database's values.
#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/ReportWizardPages.h"
#include "designer/experts/VRptWizChartPage.h"
#include "designer/experts/VRptWizGroupsSheetPage.h"
#include "designer/experts/VRptWizLabelPage.h"
#include "designer/experts/VRptWizSelectPage.h"
#include "designer/experts/VRptWizStylePage.h"
#include "designer/experts/VRptWizTopNPage.h"
#include "designer/experts/VRptWizTotalsPage.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StaticBitmap.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/Painting.h"
#include "tests/designer/experts/ReportWizardTestSupport.h"

#include <sqlite3.h>

#include <functional>
#include <utility>

namespace {

using namespace reportwizardtest;

std::string wizardPagesControlText(HWND control)
{
    char16_t text[256] = {};
    ::GetWindowTextW(control, text, 256);
    return CString(text).ToUtf8();
}

// The point of `from`'s client coordinates in the sheet's ("X,Y"), as the driver's steps take it.
std::string wizardPagesSheetPoint(HWND from, POINT point)
{
    HWND sheet = from;
    while (::GetParent(sheet))
        sheet = ::GetParent(sheet);
    ::MapWindowPoints(from, sheet, &point, 1);
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

// The middle of the item's label in the tree; the tree's corner when there is none.
POINT wizardPagesLabelPoint(const CSTreeCtrl& tree, HTREEITEM item)
{
    RECT label{};
    if (!item || !tree.getItemRect(item, &label, TRUE))
        label = RECT{};
    return POINT{label.left + 4, (label.top + label.bottom) / 2};
}

// The grouping page, telling what its "Group By" list showed when it was stored.
class WizardPagesGroupingProbe : public VRptWizGroupsSheetPage {
public:
    WizardPagesGroupingProbe(VReportWizardDlg& sheet, std::vector<std::string>& shown)
        : VRptWizGroupsSheetPage(sheet), m_shown(shown)
    {
    }
    void store() override
    {
        const CSTreeCtrl& groups = getGroupsPage()->groupTree();
        for (HTREEITEM item = groups.getRootItem(); item; item = groups.getChildItem(item))
            m_shown.push_back(groups.getItemText(item).ToUtf8());
        VRptWizGroupsSheetPage::store();
    }

private:
    std::vector<std::string>& m_shown;
};

// The grouping page telling, as it comes to front, where a person presses
// on the offered fields customers.country, customers.customer_id and
// customers.company, on the first row of the groups and below the groups'
// rows, in the sheet's coordinates ("X,Y" each).
class WizardPagesDragProbe : public VRptWizGroupsSheetPage {
public:
    WizardPagesDragProbe(VReportWizardDlg& sheet, std::vector<std::string>& shown)
        : VRptWizGroupsSheetPage(sheet), m_shown(shown)
    {
    }
    BOOL OnSetActive() override
    {
        const BOOL active = VRptWizGroupsSheetPage::OnSetActive();
        m_shown.clear();
        CSTreeCtrl& tree = getGroupsPage()->fieldTree();
        for (const char16_t* name : {u"customers.country", u"customers.customer_id", u"customers.company"}) {
            HTREEITEM item = tree.findFirst(CString(name), FALSE, FALSE);
            m_shown.push_back(wizardPagesSheetPoint(tree.m_hWnd, wizardPagesLabelPoint(tree, item)));
        }
        HWND groups = ::GetDlgItem(getGroupsPage()->m_hWnd, VRptWizGroupsPage::GroupList);
        RECT client{};
        ::GetClientRect(groups, &client);
        m_shown.push_back(wizardPagesSheetPoint(groups, POINT{client.right / 2, 3}));
        m_shown.push_back(wizardPagesSheetPoint(groups, POINT{client.right / 2, client.bottom - 6}));
        return active;
    }

private:
    std::vector<std::string>& m_shown;
};

// The grouping page telling, as it comes to front, where its groups' rows
// are (each nested one a row lower and further in), then a point below the
// rows and one on the offered fields.
class WizardPagesGroupRowsProbe : public VRptWizGroupsSheetPage {
public:
    WizardPagesGroupRowsProbe(VReportWizardDlg& sheet, std::vector<std::string>& shown)
        : VRptWizGroupsSheetPage(sheet), m_shown(shown)
    {
    }
    BOOL OnSetActive() override
    {
        const BOOL active = VRptWizGroupsSheetPage::OnSetActive();
        m_shown.clear();
        const CSTreeCtrl& groups = getGroupsPage()->groupTree();
        for (HTREEITEM item = groups.getRootItem(); item; item = groups.getChildItem(item))
            m_shown.push_back(wizardPagesSheetPoint(groups.m_hWnd, wizardPagesLabelPoint(groups, item)));
        RECT client{};
        ::GetClientRect(groups.m_hWnd, &client);
        m_shown.push_back(wizardPagesSheetPoint(groups.m_hWnd, POINT{client.right / 2, client.bottom - 6}));
        const CSTreeCtrl& fields = getGroupsPage()->fieldTree();
        ::GetClientRect(fields.m_hWnd, &client);
        m_shown.push_back(wizardPagesSheetPoint(fields.m_hWnd, POINT{client.right / 2, client.bottom / 2}));
        return active;
    }

private:
    std::vector<std::string>& m_shown;
};

// The select page telling, as it comes to front, where the offered
// customers.country is, where the first and second filter rows are, and a
// point on the offered fields.
class WizardPagesFilterRowsProbe : public VRptWizSelectPage {
public:
    WizardPagesFilterRowsProbe(VReportWizardDlg& sheet, std::vector<std::string>& shown)
        : VRptWizSelectPage(sheet), m_shown(shown)
    {
    }
    BOOL OnSetActive() override
    {
        const BOOL active = VRptWizSelectPage::OnSetActive();
        m_shown.clear();
        CSTreeCtrl& fields = fieldTree();
        HTREEITEM country = fields.findFirst(CString(u"customers.country"), FALSE, FALSE);
        m_shown.push_back(wizardPagesSheetPoint(fields.m_hWnd, wizardPagesLabelPoint(fields, country)));
        const CSTreeCtrl& filters = filterTree();
        RECT row{};
        if (!filters.getRootItem() || !filters.getItemRect(filters.getRootItem(), &row, TRUE))
            row = RECT{};
        const POINT first = wizardPagesLabelPoint(filters, filters.getRootItem());
        m_shown.push_back(wizardPagesSheetPoint(filters.m_hWnd, first));
        m_shown.push_back(wizardPagesSheetPoint(filters.m_hWnd, POINT{first.x, first.y + (row.bottom - row.top)}));
        RECT client{};
        ::GetClientRect(fields.m_hWnd, &client);
        m_shown.push_back(wizardPagesSheetPoint(fields.m_hWnd, POINT{client.right / 2, client.bottom - 4}));
        return active;
    }

private:
    std::vector<std::string>& m_shown;
};

// The style page, telling the style selected and whether a preview showed as it came to front.
class WizardPagesStyleProbe : public VRptWizStylePage {
public:
    WizardPagesStyleProbe(VReportWizardDlg& sheet, std::vector<std::string>& shown)
        : VRptWizStylePage(sheet), m_shown(shown)
    {
    }
    BOOL OnSetActive() override
    {
        const BOOL active = VRptWizStylePage::OnSetActive();
        const auto selected = ::SendMessageW(GetDlgItem(StyleList), LB_GETCURSEL, 0, 0);
        const bool preview = ::SendMessageW(GetDlgItem(Preview), STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
        m_shown.push_back(std::to_string(selected) + (preview ? " with preview" : " without preview"));
        return active;
    }

private:
    std::vector<std::string>& m_shown;
};

// The label page, telling its type and the labels across the page as it is stored.
class WizardPagesLabelProbe : public VRptWizLabelPage {
public:
    WizardPagesLabelProbe(VReportWizardDlg& sheet, std::vector<std::string>& shown)
        : VRptWizLabelPage(sheet), m_shown(shown)
    {
    }
    void store() override
    {
        VRptWizLabelPage::store();
        m_shown.push_back(wizardPagesControlText(GetDlgItem(TypeList)) + ", "
            + wizardPagesControlText(GetDlgItem(AcrossCount)) + " across");
    }

private:
    std::vector<std::string>& m_shown;
};

// A page telling, as it is stored, which pictures its drop-down lists show
// in their fields: "group" for the group's navy bracket alone, "summary"
// for the summary's maroon plus alone, else "none" or "both".
template <typename Page>
class WizardPagesPictureProbe : public Page {
public:
    WizardPagesPictureProbe(VReportWizardDlg& sheet, std::vector<std::string>& shown, HeadlessRenderer& renderer,
        std::vector<int> lists)
        : Page(sheet), m_shown(shown), m_renderer(renderer), m_lists(std::move(lists))
    {
    }
    void store() override
    {
        HWND sheet = this->m_hWnd;
        while (::GetParent(sheet))
            sheet = ::GetParent(sheet);
        ::RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC image = m_renderer.imageOf(sheet);
        for (int id : m_lists) {
            HWND list = this->GetDlgItem(id);
            RECT box{};
            ::GetClientRect(list, &box);
            ::MapWindowPoints(list, sheet, reinterpret_cast<POINT*>(&box), 2);
            int navy = 0;
            int maroon = 0;
            for (LONG y = box.top; image && y < box.bottom; ++y) {
                for (LONG x = box.left; x < box.right; ++x) {
                    const COLORREF pixel = GetPixel(image, x, y) & 0xFFFFFF;
                    navy += pixel == RGB(0, 0, 128) ? 1 : 0;
                    maroon += pixel == RGB(128, 0, 0) ? 1 : 0;
                }
            }
            m_shown.push_back(std::to_string(id) + " "
                + (navy && !maroon ? "group" : maroon && !navy ? "summary" : navy ? "both" : "none"));
        }
        Page::store();
    }

private:
    std::vector<std::string>& m_shown;
    HeadlessRenderer& m_renderer;
    std::vector<int> m_lists;
};

class ReportWizardPagesTest : public ReportWizardTest {
protected:
    static constexpr UINT reportWizardPages[] = {GroupsPageId, SelectPageId, StylePageId, LabelPageId, TotalsPageId,
        TopNPageId, ChartPageId};

    void SetUp() override
    {
        ReportWizardTest::SetUp();
        VReportWizardPageRegistry& registry = VReportWizardPageRegistry::instance();
        for (UINT pageId : reportWizardPages)
            m_previous.emplace_back(pageId, registry.registerPage(pageId, {}));
        RegisterReportWizardPages();
        setTables(1);
    }
    void TearDown() override
    {
        for (auto& [pageId, factory] : m_previous)
            (void)VReportWizardPageRegistry::instance().registerPage(pageId, std::move(factory));
        ReportWizardTest::TearDown();
    }
    RDFieldDefinition* field(const char16_t* name) { return static_cast<RDFieldDefinition*>(mainField(name)); }
    RDFieldDefinitionInterface* recordSelection() const
    {
        return main->getReportDefinition()->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    }
    void setRecordSelection(const char16_t* text)
    {
        ASSERT_NE(recordSelection(), nullptr);
        ASSERT_EQ(SetFormulaTextAndCompile(recordSelection(), text, 0), 0u);
    }
    std::string recordSelectionText() const { return recordSelection()->getFormulaText().ToUtf8(); }
    template <typename Probe>
    void probe(UINT pageId)
    {
        (void)VReportWizardPageRegistry::instance().registerPage(pageId, [this](VReportWizardDlg& sheet) {
            return std::make_unique<Probe>(sheet, shown);
        });
    }
    static std::string pick(int id, const char* text) { return "pick " + std::to_string(id) + " " + text + "\n"; }

    std::vector<std::string> shown;

private:
    std::vector<std::pair<UINT, VReportWizardPageRegistry::Factory>> m_previous;
};

TEST_F(ReportWizardPagesTest, GroupingOnADateShowsItsLetterGroupsByTheFirstConditionAndComesFirst)
{
    probe<WizardPagesGroupingProbe>(GroupsPageId);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    RDFieldDefinition* company = field(u"customers.company");
    // A formula of the report, a date, is among the fields offered.
    RDFormulaFieldDefinition* since = nullptr;
    auto* fields = static_cast<RDFieldManager*>(main->getReportDefinition()->getFieldManager());
    ASSERT_EQ(fields->createFormulaField(u"Order Date", since, RDFormulaFieldDefinition::ReportFormula), 0u);
    ASSERT_EQ(SetFormulaTextAndCompile(since, u"{customers.customer_since}", 0), 0u);
    ASSERT_EQ(since->getValueType(), RDFieldDefinition::DateType);
    info->fields.push_back(company);
    // Data, Fields, then on Grouping the date formula twice (it groups once;
    // ">" moves the selection on, so it is picked again), down to
    // descending, Next to Summaries, Back, and Finish there.
    const std::string dateGrouped = pick(VRptWizGroupsPage::FieldList, "@Order Date")
        + click(VRptWizGroupsPage::AddButton);
    const std::string steps = click(NextButton) + click(NextButton) + dateGrouped + dateGrouped
        + click(NextButton) + click(BackButton) + pick(VRptWizGroupsPage::DirectionList, "in descending order.")
        + click(FinishButton);
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"@Order Date - A", "@Order Date - D"}));
    ASSERT_EQ(info->groups.size(), 1u);
    const RDGroupOptions& options = info->groups[0]->getOptions();
    EXPECT_EQ(options.getConditionField(), since);
    EXPECT_EQ(options.getCondition(), 1);
    EXPECT_EQ(options.getSortDirection(), RDGroupOptions::Descending);
    EXPECT_EQ(info->fields, (std::vector<RDFieldDefinition*>{since, company}));
}

TEST_F(ReportWizardPagesTest, AFieldDraggedOntoTheGroupsGroupsOnItBeforeTheGroupItIsLetGoOn)
{
    probe<WizardPagesDragProbe>(GroupsPageId);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    // The Fields page goes on to the groups once the report shows a field.
    info->fields.push_back(field(u"customers.company"));
    // The first run reads where the fields and the groups are shown.
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, click(NextButton) + click(NextButton) + click(CancelButton)),
        0);
    ASSERT_EQ(shown.size(), 5u);
    const std::vector<std::string> at = shown;
    for (size_t i = 0; i < 3; ++i)
        ASSERT_NE(at[i], at[3]) << "field " << i << " was not found in the tree";
    const auto drag = [](const std::string& from, const std::string& to) {
        return "press " + from + "\nmove " + to + "\nrelease " + to + "\n";
    };
    // The country let go below the groups, the customer id on the first
    // group (before the country), the country again (grouped once), and the
    // company let go on the fields themselves (nothing).
    const std::string steps = click(NextButton) + click(NextButton) + drag(at[0], at[4]) + drag(at[1], at[3])
        + drag(at[0], at[4]) + drag(at[2], at[1]) + click(FinishButton);
    info = newInfo();
    info->fields.push_back(field(u"customers.company"));
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
    EXPECT_EQ(info->accepted, 1);
    std::vector<std::string> grouped;
    for (const auto& group : info->groups)
        grouped.push_back(group->getOptions().getConditionField()->getFormulaName().ToUtf8());
    EXPECT_EQ(grouped, (std::vector<std::string>{"customers.customer_id", "customers.country"}));
}

TEST_F(ReportWizardPagesTest, AGroupDraggedWithinTheGroupsMovesAndOneDraggedOffThemIsDropped)
{
    probe<WizardPagesGroupRowsProbe>(GroupsPageId);
    const auto grouped = [this](ReportWizardInfo& info) {
        info.fields.push_back(field(u"customers.company"));
        VRptWizGroupsPageModel groups(info.groups);
        for (const char16_t* name : {u"customers.country", u"customers.customer_id", u"customers.company"})
            ASSERT_TRUE(groups.addGroup(field(name)));
    };
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    grouped(*info);
    // The first run reads where the rows are.
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, click(NextButton) + click(NextButton) + click(CancelButton)),
        0);
    ASSERT_EQ(shown.size(), 5u);
    const std::vector<std::string> at = shown;
    const auto drag = [](const std::string& from, const std::string& to) {
        return "press " + from + "\nmove " + to + "\nrelease " + to + "\n";
    };
    // The company onto the country (before it), the country then off onto
    // the fields (dropped), the company onto the row right after its own
    // (nothing), and the company below the rows (last).
    const std::string steps = click(NextButton) + click(NextButton) + drag(at[2], at[0]) + drag(at[1], at[4])
        + drag(at[0], at[1]) + drag(at[0], at[3]) + click(FinishButton);
    info = newInfo();
    grouped(*info);
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
    EXPECT_EQ(info->accepted, 1);
    std::vector<std::string> names;
    for (const auto& group : info->groups)
        names.push_back(group->getOptions().getConditionField()->getFormulaName().ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"customers.customer_id", "customers.company"}));

    // Escape while the country is dragged off ends the drag, not the
    // wizard: let go on the fields it stays, and Finish keeps all three.
    info = newInfo();
    grouped(*info);
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info,
                  click(NextButton) + click(NextButton) + "press " + at[0] + "\nmove " + at[4] + "\nkey Escape\nrelease "
                      + at[4] + "\n" + click(FinishButton)),
        0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(info->groups.size(), 3u);
}

TEST_F(ReportWizardPagesTest, AFieldDraggedOntoTheFiltersGoesBeforeTheOneItIsLetGoOnAndAFilterDraggedOffGoes)
{
    probe<WizardPagesFilterRowsProbe>(SelectPageId);
    setRecordSelection(u"{customers.city} = 'Berlin'");
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    info->fields.push_back(field(u"customers.company"));
    const std::string toSelection = click(NextButton) + click(NextButton) + click(NextButton);
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, toSelection + click(CancelButton)), 0);
    ASSERT_EQ(shown.size(), 4u);
    const std::vector<std::string> at = shown;
    const auto drag = [](const std::string& from, const std::string& to) {
        return "press " + from + "\nmove " + to + "\nrelease " + to + "\n";
    };
    // The country onto the city's row (first then), its condition given,
    // and the city, now second, dragged off onto the fields.
    const std::string steps = toSelection + drag(at[0], at[1]) + pick(VRptWizSelectPage::FilterList, "country")
        + pick(VSelectExpertManager::OperatorList, "is equal to") + click(VSelectExpertManager::FirstValue)
        + "type Germany\n" + drag(at[2], at[3]) + click(FinishButton);
    info = newInfo();
    info->fields.push_back(field(u"customers.company"));
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(CString::FromUtf8(recordSelectionText()).TrimRight().ToUtf8(), "{customers.country} = \"Germany\"");
}

// The sample's countries as sqlite3 orders them, the first the value lists'.
std::vector<std::string> wizardPagesSampleCountries()
{
    std::vector<std::string> countries;
    sqlite3* database = nullptr;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(database, "SELECT DISTINCT country FROM customers ORDER BY country", -1, &query,
               nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW)
            countries.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    }
    sqlite3_finalize(query);
    sqlite3_close(database);
    return countries;
}

TEST_F(ReportWizardPagesTest, AValueBoxDropsDownTheFieldsValuesFromTheDatabase)
{
    const std::vector<std::string> countries = wizardPagesSampleCountries();
    ASSERT_GE(countries.size(), 2u);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    info->fields.push_back(field(u"customers.company"));
    // The list dropped with F4, the second value taken with Enter.
    const std::string steps = click(NextButton) + click(NextButton) + click(NextButton)
        + pick(VRptWizSelectPage::FieldList, "customers.country") + click(VRptWizSelectPage::AddFilterButton)
        + pick(VSelectExpertManager::OperatorList, "is equal to") + click(VSelectExpertManager::FirstValue)
        + "key F4\nkey Down\nkey Down\nkey Enter\n" + click(FinishButton);
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(CString::FromUtf8(recordSelectionText()).TrimRight().ToUtf8(),
        "{customers.country} = \"" + countries[1] + "\"");
}

TEST_F(ReportWizardPagesTest, DownInAValueBoxStepsBothValuesOnFromTheirOwnTexts)
{
    const std::vector<std::string> countries = wizardPagesSampleCountries();
    ASSERT_GE(countries.size(), 3u);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    info->fields.push_back(field(u"customers.company"));
    // The second value typed as the second country; Down in the first box
    // (empty) gives it the first country and the second box the third.
    const std::string steps = click(NextButton) + click(NextButton) + click(NextButton)
        + pick(VRptWizSelectPage::FieldList, "customers.country") + click(VRptWizSelectPage::AddFilterButton)
        + pick(VSelectExpertManager::OperatorList, "is between") + click(VSelectExpertManager::SecondValue) + "type "
        + countries[1] + "\n" + click(VSelectExpertManager::FirstValue) + "key Down\n" + click(FinishButton);
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(CString::FromUtf8(recordSelectionText()).TrimRight().ToUtf8(),
        "{customers.country} in \"" + countries[0] + "\" to \"" + countries[2] + "\"");
}

TEST_F(ReportWizardPagesTest, RecordSelectionIsWrittenWhenTheWizardIsFinishedAndOnlyThen)
{
    struct SelectionCase {
        const char* name;
        // The steps on the select page after it opened on the city.
        std::string onPage;
        int closeWith;
        const char* formula;
    };
    const std::string countryIsGermany = pick(VRptWizSelectPage::FieldList, "customers.country")
        + click(VRptWizSelectPage::AddFilterButton) + pick(VRptWizSelectPage::FilterList, "country")
        + pick(VSelectExpertManager::OperatorList, "is equal to") + click(VSelectExpertManager::FirstValue)
        + "type Germany\n";
    const SelectionCase cases[] = {
        {"a second condition, finished", countryIsGermany, FinishButton,
            "{customers.city} = 'Berlin' and\r\n{customers.country} = \"Germany\""},
        {"a second condition, cancelled", countryIsGermany, CancelButton, "{customers.city} = 'Berlin'"},
        {"two countries entered with Enter, finished",
            pick(VRptWizSelectPage::FieldList, "customers.country") + click(VRptWizSelectPage::AddFilterButton)
                + pick(VRptWizSelectPage::FilterList, "country") + pick(VSelectExpertManager::OperatorList, "is one of")
                + click(VSelectExpertManager::FirstValue) + "type Germany\nkey Enter\nkey Home\nkey Shift+End\n"
                + "type France\nkey Enter\n",
            FinishButton, "{customers.city} = 'Berlin' and\r\n{customers.country} in [\"Germany\", \"France\"]"},
        {"the city's filter left alone, finished", "", FinishButton, "{customers.city} = 'Berlin'"},
        {"the city's filter removed, finished", click(VRptWizSelectPage::RemoveFilterButton), FinishButton, ""},
        {"the city's filter removed, cancelled", click(VRptWizSelectPage::RemoveFilterButton), CancelButton,
            "{customers.city} = 'Berlin'"},
    };
    for (const SelectionCase& example : cases) {
        SCOPED_TRACE(example.name);
        setRecordSelection(u"{customers.city} = 'Berlin'");
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        info->fields.push_back(field(u"customers.company"));
        // Data, Fields, Grouping (no groups: Next goes to Record Selection),
        // the page's steps, Next to Report Style, and Finish or Cancel there.
        const std::string steps = click(NextButton) + click(NextButton) + click(NextButton) + example.onPage
            + click(NextButton) + click(example.closeWith);
        EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
        EXPECT_EQ(info->accepted, example.closeWith == FinishButton ? 1 : 0);
        EXPECT_EQ(CString::FromUtf8(recordSelectionText()).TrimRight().ToUtf8(), example.formula);
    }
}

TEST_F(ReportWizardPagesTest, AConditionNoOperatorStandsForKeepsItsTextThroughThePage)
{
    // The customer-since date's condition is formula text: shown with no operator,
    // it is current as the page opens and when another filter is chosen.
    setRecordSelection(u"Year({customers.customer_since}) = 2019");
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    info->fields.push_back(field(u"customers.company"));
    const std::string steps = click(NextButton) + click(NextButton) + click(NextButton)
        + pick(VRptWizSelectPage::FieldList, "customers.country") + click(VRptWizSelectPage::AddFilterButton)
        + pick(VRptWizSelectPage::FilterList, "country") + pick(VSelectExpertManager::OperatorList, "is equal to")
        + click(VSelectExpertManager::FirstValue) + "type Germany\n" + click(FinishButton);
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(CString::FromUtf8(recordSelectionText()).TrimRight().ToUtf8(),
        "Year({customers.customer_since}) = 2019 and\r\n{customers.country} = \"Germany\"");
}

TEST_F(ReportWizardPagesTest, TheStyleIsStoredByFinishAndNotByBack)
{
    probe<WizardPagesStyleProbe>(StylePageId);
    setTables(0);
    struct StyleCase {
        int leaveWith;
        int32_t style;
    };
    // No tables: Data's Next goes to Report Style, whose Back goes to Data.
    for (const StyleCase& example : {StyleCase{FinishButton, 7}, StyleCase{BackButton, 0}}) {
        SCOPED_TRACE(example.leaveWith);
        shown.clear();
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        const std::string steps = click(NextButton) + pick(VRptWizStylePage::StyleList, "Shading")
            + click(example.leaveWith) + click(CancelButton);
        EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
        EXPECT_EQ(info->style, example.style);
        EXPECT_EQ(shown, (std::vector<std::string>{"0 with preview"}));
    }
}

TEST_F(ReportWizardPagesTest, TypingALabelWidthMakesTheLabelUserDefinedAndRecountsTheLabelsAcross)
{
    probe<WizardPagesLabelProbe>(LabelPageId);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    info->fields.push_back(field(u"customers.company"));
    // Data, Fields, then on Label the width typed as 3 inches and the
    // height's edit clicked, which takes the width; Finish.
    const std::string steps = click(NextButton) + click(NextButton) + click(VRptWizLabelPage::ValueEdits[0])
        + "key Home\nkey Shift+End\ntype 3\n" + click(VRptWizLabelPage::ValueEdits[1]) + click(FinishButton);
    EXPECT_EQ(run(ReportWizardInfo::MailingLabelKind, *info, steps), 0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(info->labelLayout.detailWidth, 3 * 1440);
    EXPECT_EQ(info->labelLayout.name, CString());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "User-Defined Label, 2 across");
}

TEST_F(ReportWizardPagesTest, SummariesMovedAcrossGroupsSortTheGroupsAndFeedTheChart)
{
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    RDFieldDefinition* number = field(u"customers.customer_id");
    RDFieldDefinition* limit = field(u"customers.credit_limit");
    ASSERT_NE(limit, nullptr);
    info->fields = {number, field(u"customers.company"), limit};
    for (const char16_t* on : {u"customers.country", u"customers.company"})
        info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field(on), 0, 0)));
    // Data, Fields, Grouping; on Summaries (each group starting with the two
    // sums) the second group's first summary made a maximum and moved up
    // into the first group; on Group Sorting the first group's top 5 by the
    // credit limit's sum; a line chart on change of both groups; Finish.
    // The second group's first summary is the row under its node.
    const std::string steps = click(NextButton) + click(NextButton) + click(NextButton)
        + pick(VRptWizTotalsPage::SummaryList, "customers.company") + "key Down\n"
        + pick(VRptWizTotalsPage::OperationList, "Maximum")
        + click(VRptWizTotalsPage::UpButton) + click(NextButton) + click(VRptWizTopNPage::TopButton)
        + pick(VRptWizTopNPage::SummaryList, "Sum of customers.credit_limit") + click(NextButton)
        + click(VRptWizChartPage::LineChartButton) + pick(VRptWizChartPage::OnChangeList, "country and company")
        + click(FinishButton);
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
    EXPECT_EQ(info->accepted, 1);
    ASSERT_EQ(info->groups.size(), 2u);
    struct Kept {
        RDFieldDefinition* field;
        int32_t operation;
        int32_t sortState;
    };
    const std::vector<Kept> first{{number, 0, 2}, {limit, 0, 1}, {number, 4, 2}};
    const std::vector<Kept> second{{limit, 0, 2}};
    for (const auto& [group, wanted] : {std::pair{0, first}, std::pair{1, second}}) {
        const std::vector<SummaryWizardInfo>& own = info->groups[static_cast<size_t>(group)]->summaries;
        ASSERT_EQ(own.size(), wanted.size()) << "group " << group;
        for (size_t s = 0; s < own.size(); ++s) {
            EXPECT_EQ(own[s].summary, wanted[s].field) << group << ", " << s;
            EXPECT_EQ(own[s].operation, wanted[s].operation) << group << ", " << s;
            EXPECT_EQ(own[s].sortState, wanted[s].sortState) << group << ", " << s;
        }
    }
    EXPECT_EQ(info->groups[0]->getOptions().getTopN(), 5);
    EXPECT_EQ(info->groups[1]->getOptions().getTopN(), 0);
    ASSERT_NE(info->chart.chartStyle, nullptr);
    EXPECT_EQ(info->chart.include, 1);
    EXPECT_EQ(info->chart.onChangeOfGroup, 1);
    EXPECT_EQ(info->chart.summaryIndex, 0);
    EXPECT_EQ(info->chart.chartStyle->graphType, 1u);
    EXPECT_EQ(info->chart.chartStyle->graphSubtype, 13u);
    EXPECT_EQ(info->chart.chartStyle->getTitle(RDChartStyle::TitleText),
        CString(u"Sum of credit_limit / country & company"));
    VReportWizardDlg::dropChart(info->chart);
}

TEST_F(ReportWizardPagesTest, TheGroupAndSummaryListsShowTheirPicturesBeforeTheChosenRow)
{
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    info->fields = {field(u"customers.customer_id"), field(u"customers.credit_limit")};
    info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field(u"customers.country"), 0, 0)));
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    VReportWizardPageRegistry& registry = VReportWizardPageRegistry::instance();
    (void)registry.registerPage(TopNPageId, [this, &renderer](VReportWizardDlg& sheet) {
        return std::make_unique<WizardPagesPictureProbe<VRptWizTopNPage>>(sheet, shown, renderer,
            std::vector<int>{VRptWizTopNPage::GroupList, VRptWizTopNPage::SummaryList});
    });
    (void)registry.registerPage(ChartPageId, [this, &renderer](VReportWizardDlg& sheet) {
        return std::make_unique<WizardPagesPictureProbe<VRptWizChartPage>>(sheet, shown, renderer,
            std::vector<int>{VRptWizChartPage::OnChangeList, VRptWizChartPage::SummaryList});
    });
    // Data, Fields, Grouping, Summaries; the top 5 countries; a bar chart; Finish.
    const std::string steps = click(NextButton) + click(NextButton) + click(NextButton) + click(NextButton)
        + click(VRptWizTopNPage::TopButton) + click(NextButton) + click(VRptWizChartPage::BarChartButton)
        + click(FinishButton);
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
    SetWindowRenderer(previous);
    EXPECT_EQ(shown, (std::vector<std::string>{"1015 group", "1031 summary", "8166 group", "8167 summary"}));
    EXPECT_EQ(info->chart.include, 1);
    VReportWizardDlg::dropChart(info->chart);
}

TEST_F(ReportWizardPagesTest, EmptyingTheOnlyGroupsSummariesSkipsTheGroupSorting)
{
    for (UINT pageId : {TopNPageId, SelectPageId}) {
        (void)VReportWizardPageRegistry::instance().registerPage(pageId, [this, pageId](VReportWizardDlg& sheet) {
            return std::make_unique<ProbePage>(sheet, pageId, log, buttonLog);
        });
    }
    struct SkipCase {
        const char* name;
        std::string onSummaries;
        const char* pageAfter;
        size_t summaries;
    };
    const SkipCase cases[] = {
        {"the sums kept", "", "Group Sorting", 2},
        {"\"<<\" on the group", pick(VRptWizTotalsPage::SummaryList, "customers.country")
            + click(VRptWizTotalsPage::RemoveAllButton), "Record Selection", 0},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        info->fields = {field(u"customers.customer_id"), field(u"customers.credit_limit")};
        info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field(u"customers.country"), 0, 0)));
        const std::string steps = click(NextButton) + click(NextButton) + click(NextButton) + c.onSummaries
            + click(NextButton) + click(CancelButton);
        EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, steps), 0);
        EXPECT_EQ(info->groups[0]->summaries.size(), c.summaries);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.pageAfter);
    }
}

} // namespace
