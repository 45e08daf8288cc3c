// The report wizard's Data page used as a person uses it, on the
// customer-orders sample with the sample database offered to its explorer:
// a table added from the explorer and the run cancelled leaves the
// report's tables as they were, and so do tables taken out (with their
// links); a table taken out with "<" takes the chosen fields of it with
// it, and out of the database, and so does the explorer's "Remove from
// Report"; ">" adds every table selected; the explorer marks the tables
// the report has.
#include "designer/database/VRptWizTablesPage.h"

#include "database/fields/DBDatabaseField.h"
#include "database/links/DBDatabaseLink.h"
#include "database/explorer/DbItem.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/ExplorerItemCache.h"
#include "designer/database/LinkListText.h"
#include "engines/queryengine/IQELink.h"
#include "tests/designer/database/ReportObjectPlaces.h"
#include "tests/designer/database/ReportTablesSteps.h"
#include "tests/designer/experts/ReportWizardTestSupport.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace reportwizardtest;
using namespace reporttablestest;

// The Data page on which, once ">" added a table, a person right-clicks
// the explorer's item of `table`, chooses "Remove from Report" and
// finishes (the sheet has its final layout by then).
class MenuRemovingTablesPage : public VRptWizTablesPage {
public:
    // The page keeps a reference to the driver that is feeding the run and adds steps to it while
    // it runs, so the driver has to outlive the sheet.
    MenuRemovingTablesPage(VReportWizardDlg& sheet, InputDriver& driver, const CString& table)
        : VRptWizTablesPage(sheet), m_driver(driver), m_table(table)
    {
    }

protected:
    BOOL OnCmdMsg(UINT id, int code) override
    {
        // The base class goes first: it adds the table, and the menu steps need the tree as it is
        // after that. Its answer is passed on, so the sheet sees the click as handled or not just
        // as with the plain page.
        const BOOL handled = VRptWizTablesPage::OnCmdMsg(id, code);
        if (id == static_cast<UINT>(AddButton) && code == BN_CLICKED)
            removeThroughMenu();
        return handled;
    }

private:
    void removeThroughMenu()
    {
        DbTreeCtrl& explorer = getExplorer();
        HTREEITEM item = explorer.GetRootItem();
        // Walks the visible items from the top and stops at null when no label matches, so a table
        // inside a closed folder is not found.
        while (item && explorer.GetItemText(item) != m_table)
            item = explorer.GetNextVisibleItem(item);
        RECT label{};
        // The null item is tested before its rectangle is asked for. On a failure the function
        // returns with no steps added.
        ASSERT_TRUE(item && explorer.getItemRect(item, &label, TRUE));
        // Four pixels into the label and halfway down: a label that starts at 20 and runs from 40
        // to 56 in height gives (24, 48). The two conversions after it turn the tree's coordinates
        // into the sheet's, which the driver is given.
        POINT point{label.left + 4, (label.top + label.bottom) / 2};
        ::ClientToScreen(explorer.m_hWnd, &point);
        ::ScreenToClient(getSheet().m_hWnd, &point);
        // The script ended with the click on ">", so these three are the steps that follow it: the
        // menu opens, "r" picks its entry, Finish ends the run.
        m_driver.rightClickAt(point);
        m_driver.type(u"r");
        m_driver.click(reportwizardtest::FinishButton);
    }

    InputDriver& m_driver;
    CString m_table;
};

// The Data page telling, as it comes to front and as it is stored, which of
// the explorer's tables show the image of a table the report has.
class MarkReadingTablesPage : public VRptWizTablesPage {
public:
    MarkReadingTablesPage(VReportWizardDlg& sheet, std::vector<std::string>& shown)
        : VRptWizTablesPage(sheet), m_shown(shown)
    {
    }
    BOOL OnSetActive() override
    {
        const BOOL active = VRptWizTablesPage::OnSetActive();
        readMarks();
        return active;
    }
    void store() override
    {
        VRptWizTablesPage::store();
        readMarks();
    }

private:
    void readMarks()
    {
        // The image after TableImage, turned into its place in the tree's image list, which is the
        // number GetItemImage gives back.
        DbTreeCtrl& explorer = getExplorer();
        const int marked = explorer.getImageIndex(DbTreeCtrl::TableImage + 1);
        std::string line;
        for (HTREEITEM item = explorer.GetRootItem(); item; item = explorer.GetNextVisibleItem(item)) {
            const DbItem* shown = explorer.getDbItem(item);
            int image = -1;
            int selectedImage = -1;
            if (!shown || shown->getKind() != DbItem::TableKind || !explorer.GetItemImage(item, image, selectedImage)
                || image != marked)
                continue;
            line += (line.empty() ? "" : " ") + explorer.GetItemText(item).ToUtf8();
        }
        // Added even when empty, so that the number of lines equals the number of readings and a
        // tree without marks shows as an empty line.
        m_shown.push_back(line);
    }

    std::vector<std::string>& m_shown;
};

// Runs the real Data page among probe pages. The probes write to `log`, the real page does not,
// which is why a run's log begins after Data.
class VRptWizTablesPageTest : public ReportWizardTest {
protected:
    void SetUp() override
    {
        ReportWizardTest::SetUp();
        probeEveryPage();
        // Registered after the probes so that it stands in for the Data probe; TearDown drops it
        // before the base class cleans up.
        m_dataPage = std::make_unique<VReportWizardPageRegistry::Scope>(DataPageId,
            [](VReportWizardDlg& sheet) { return std::make_unique<VRptWizTablesPage>(sheet); });
        m_previousFile = VRptWizTablesPage::setOfferedDatabaseFile(CString::FromUtf8(LUMORA_SAMPLE_DATABASE));
        // Items kept from an earlier test could stem from another offered file, so the cache is
        // emptied both here and at the end.
        releaseExplorerItemCache();
    }
    void TearDown() override
    {
        releaseExplorerItemCache();
        (void)VRptWizTablesPage::setOfferedDatabaseFile(m_previousFile);
        m_dataPage.reset();
        ReportWizardTest::TearDown();
    }
    std::vector<std::string> aliases() const { return TableAliases(data()); }
    std::vector<std::string> links() const
    {
        std::vector<std::string> lines;
        for (int32_t index = 0; index < data().getLinks().getSize(); ++index) {
            CString line;
            // A link that yields no text is left out, so the number of lines can be smaller than
            // the number of links.
            if (LinkListText(*data().getLinks().getLink(index), line))
                lines.push_back(line.ToUtf8());
        }
        return lines;
    }
    void linkOrdersToCustomers()
    {
        DBDatabaseField from;
        DBDatabaseField to;
        ASSERT_EQ(data().findFieldByQualifiedName(u"orders.customer_id", from), 0u);
        ASSERT_EQ(data().findFieldByQualifiedName(u"customers.customer_id", to), 0u);
        ASSERT_EQ(data().addLinkBetweenFields(from, to, QELinkEqual, QELinkInner), 0u);
    }
    static std::string explorerTable(int place) { return ExplorerTableSteps(place); }

private:
    std::unique_ptr<VReportWizardPageRegistry::Scope> m_dataPage;
    CString m_previousFile;
};

TEST_F(VRptWizTablesPageTest, ATableAddedAndThenCancelledIsTakenOutAgain)
{
    setTables(1);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    // Place 4 in the explorer is orders, place 5 products; the other tests count the same way.
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info,
                  explorerTable(4) + click(VRptWizTablesPage::AddButton) + click(CancelButton)),
        0);
    // run() gives 0 for a cancel and a finish alike; `accepted` is what tells them apart, 0 here
    // and 1 after Finish.
    EXPECT_EQ(info->accepted, 0);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
}

TEST_F(VRptWizTablesPageTest, TablesTakenOutAndThenCancelledComeBackWithTheirLinks)
{
    const std::string pickOrders = "pick " + std::to_string(VRptWizTablesPage::TableList) + " orders\n";
    struct Case {
        const char* name;
        std::string steps;
        bool cancelled;
        std::vector<std::string> aliases;
    } cases[] = {
        {"orders taken out", pickOrders + click(VRptWizTablesPage::RemoveButton), true, {"customers", "orders"}},
        {"every table taken out", click(VRptWizTablesPage::RemoveAllButton), true, {"customers", "orders"}},
        // The explorer's orders is selected first, so ">" adds it again.
        {"orders taken out and added again",
            explorerTable(4) + pickOrders + click(VRptWizTablesPage::RemoveButton) + click(VRptWizTablesPage::AddButton),
            true, {"customers", "orders"}},
        {"orders taken out, then Finish", pickOrders + click(VRptWizTablesPage::RemoveButton), false, {"customers"}},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        setTables(2);
        // A second link would break the count of one below, so one is added when the report has
        // none, whether this is the first turn or the link did not last.
        if (links().empty())
            linkOrdersToCustomers();
        const std::vector<std::string> linked = links();
        ASSERT_EQ(linked.size(), 1u);
        // The address is noted before the run; a cancel that made a new orders table with the same
        // alias would pass the alias check but not the comparison with this.
        IQETable* orders = data().findTableByAlias(u"orders")->get();
        std::unique_ptr<ReportWizardInfo> info = newInfo();
        EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info,
                      example.steps + click(example.cancelled ? CancelButton : FinishButton)),
            0);
        EXPECT_EQ(info->accepted, example.cancelled ? 0 : 1);
        EXPECT_EQ(aliases(), example.aliases);
        if (example.cancelled) {
            EXPECT_EQ(links(), linked);
            EXPECT_EQ(data().findTableByAlias(u"orders")->get(), orders) << "the report's own table, not a new one";
        } else {
            EXPECT_TRUE(links().empty());
        }
    }
}

TEST_F(VRptWizTablesPageTest, CancelPutsBackTheFieldObjectsOfATableTakenOut)
{
    // products shows in orders-by-country's detail, in productname1 alone.
    main->OnCloseDocument();
    main = openCopy("orders-by-country.rpt");
    ASSERT_NE(main, nullptr);
    const std::vector<std::string> tables = aliases();
    const RDReportDefinition& definition = *main->getReportDefinition();
    const std::vector<std::string> places = ObjectPlaces(definition);
    const std::vector<std::string> fields = DatabaseFields(definition);
    const std::string removeProducts =
        "pick " + std::to_string(VRptWizTablesPage::TableList) + " products\n" + click(VRptWizTablesPage::RemoveButton);
    std::vector<std::string> placesAtCancel;
    // The observer is called as a page is left, here by Cancel, before the tables are put back,
    // which lets the test see the report without the object. It refers to locals of this test and
    // is therefore replaced by the previous one after the run.
    auto previous = VWizardSheet::setPageLeaveObserver(
        [&](VWizardSheet&, VWizardPage&) { placesAtCancel = ObjectPlaces(definition); });
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info, removeProducts + click(CancelButton)), 0);
    (void)VWizardSheet::setPageLeaveObserver(std::move(previous));
    EXPECT_EQ(info->accepted, 0);
    // One object fewer: with 12 places before the run, 11 are left at this point.
    EXPECT_EQ(placesAtCancel.size() + 1, places.size()) << "productname1 went while the wizard ran";
    EXPECT_EQ(aliases(), tables);
    EXPECT_EQ(ObjectPlaces(definition), places);
    EXPECT_EQ(DatabaseFields(definition), fields);
}

TEST_F(VRptWizTablesPageTest, TheAddButtonAddsEveryTableSelectedInTheExplorer)
{
    setTables(1);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    // The first step selects orders, Shift+Down stretches the selection to products, and a single
    // click then has to add both.
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info,
                  explorerTable(4) + "key Shift+Down\n" + click(VRptWizTablesPage::AddButton) + click(FinishButton)),
        0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers", "orders", "products"}));
}

TEST_F(VRptWizTablesPageTest, TheExplorersRemoveTakesTheTableOutAsTheRemoveButtonDoes)
{
    setTables(1);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    InputDriver driver;
    // This script stops at ">"; the rest depends on where the item is drawn and is added by the
    // page after the click. That is also why the test sets the event source itself instead of
    // using run(), as the page needs the driver.
    std::istringstream added(explorerTable(4) + click(VRptWizTablesPage::AddButton));
    std::string error;
    ASSERT_TRUE(driver.readScript(added, error)) << error;
    // A second registration for the Data page, in front of the fixture's; being local, it ends
    // before TearDown drops that one.
    const VReportWizardPageRegistry::Scope page(DataPageId, [&driver](VReportWizardDlg& sheet) {
        return std::make_unique<MenuRemovingTablesPage>(sheet, driver, u"orders");
    });
    EventSource* previous = SetEventSource(&driver);
    EXPECT_EQ(RunReportWizard(nullptr, ReportWizardInfo::StandardKind, *info, nullptr), 0);
    SetEventSource(previous);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
}

TEST_F(VRptWizTablesPageTest, AnAddedTableStaysOnFinishAndTheFlowCountsIt)
{
    setTables(1);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info,
                  explorerTable(4) + click(VRptWizTablesPage::AddButton) + click(NextButton) + click(FinishButton)),
        0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers", "orders"}));
    // Two tables: Next went to the Link page.
    EXPECT_EQ(log, (std::vector<std::string>{"Link", "store Link"}));
}

TEST_F(VRptWizTablesPageTest, TakingATableOutDropsTheFieldsChosenOfIt)
{
    setTables(2);
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    auto* company = static_cast<RDFieldDefinition*>(mainField(u"customers.company"));
    auto* freight = static_cast<RDFieldDefinition*>(mainField(u"orders.freight"));
    info->fields = {company, freight};
    // Freight is both a chosen field and the group's field, so removing orders has to clear it
    // from two lists.
    info->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(freight, 0, 0)));
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info,
                  "pick " + std::to_string(VRptWizTablesPage::TableList) + " orders\n"
                      + click(VRptWizTablesPage::RemoveButton) + click(FinishButton)),
        0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
    EXPECT_EQ(info->fields, (std::vector<RDFieldDefinition*>{company}));
    EXPECT_TRUE(info->groups.empty());
}

TEST_F(VRptWizTablesPageTest, TheExplorerMarksTheTablesTheReportHasAsTheyComeAndGo)
{
    setTables(2);
    std::vector<std::string> marks;
    const VReportWizardPageRegistry::Scope page(DataPageId,
        [&marks](VReportWizardDlg& sheet) { return std::make_unique<MarkReadingTablesPage>(sheet, marks); });
    std::unique_ptr<ReportWizardInfo> info = newInfo();
    // Products added from the explorer, orders taken out with "<", Finish.
    EXPECT_EQ(run(ReportWizardInfo::StandardKind, *info,
                  explorerTable(5) + click(VRptWizTablesPage::AddButton) + "pick "
                      + std::to_string(VRptWizTablesPage::TableList) + " orders\n"
                      + click(VRptWizTablesPage::RemoveButton) + click(FinishButton)),
        0);
    EXPECT_EQ(info->accepted, 1);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers", "products"}));
    // The first line is from the page coming to front, the second from its storing on Finish. The
    // state between the two clicks, with three tables in the report, is not read.
    EXPECT_EQ(marks, (std::vector<std::string>{"customers orders", "customers products"}));
}

} // namespace
