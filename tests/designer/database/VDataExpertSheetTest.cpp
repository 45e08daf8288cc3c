// The database expert used as a person uses it, on the customer-orders
// sample (customers, and orders unlinked when a test asks for two tables)
// with the sample database offered to its explorer: the Links page is
// there from two top-level tables; OK after the tables changed shows it
// first, the added tables linked by name; Cancel takes added tables out
// again; the Links page's Clear Links and Link change the report's links.
#include "designer/database/VDataExpertSheet.h"

#include "database/links/DBDatabaseLink.h"
#include "database/lists/DBDefinitionLists.h"
#include "designer/database/ExplorerItemCache.h"
#include "designer/database/LinkListText.h"
#include "designer/database/OfferedDatabaseFile.h"
#include "designer/database/VDataLinkPage.h"
#include "designer/database/VDataTablesPage.h"
#include "platform/user/MessageBox.h"
#include "database/interface/DBHostTables.h"
#include "tests/designer/database/ReportTablesSteps.h"
#include "tests/designer/experts/ReportWizardTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <sqlite3.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace reportwizardtest;
using namespace reporttablestest;

constexpr int OkButton = 1;

class VDataExpertSheetTest : public ReportWizardTest {
protected:
    void SetUp() override
    {
        ReportWizardTest::SetUp();
        releaseExplorerItemCache();
        m_offered = std::make_unique<OfferedDatabaseFileScope>(LUMORA_SAMPLE_DATABASE);
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        m_offered.reset();
        releaseExplorerItemCache();
        ReportWizardTest::TearDown();
    }
    // Runs `sheet`, set up on the report, on the steps; the button it closed with.
    INT_PTR runSheet(VDataExpertSheet& sheet, const std::string& steps)
    {
        EXPECT_EQ(sheet.setup(main.get(), 0, nullptr), 0u);
        return driven(steps, [&] { return sheet.DoModal(); });
    }
    // The expert as the designer runs it, which takes added tables out on Cancel.
    INT_PTR runExpert(const std::string& steps, int32_t setupFlag = 0, int32_t mode = 0)
    {
        return driven(steps, [&] { return static_cast<INT_PTR>(RunDataExpertSheet(nullptr, *main, mode, setupFlag)); });
    }
    std::vector<std::string> aliases() const { return TableAliases(data()); }
    std::vector<std::string> links() const
    {
        std::vector<std::string> lines;
        for (int32_t index = 0; index < data().getLinks().getSize(); ++index) {
            CString line;
            EXPECT_TRUE(LinkListText(*data().getLinks().getLink(index), line));
            lines.push_back(line.ToUtf8());
        }
        return lines;
    }
    static std::string explorerTable(int place) { return ExplorerTableSteps(place); }
    // A database file in `folder` made by the statements, and its `tables` added to the report.
    void addTablesOf(const TemporaryFolder& folder, const char* statements,
        std::initializer_list<const char16_t*> tables)
    {
        const std::string path = (folder.path() / "made.sqlite").string();
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database, statements, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(database);
        for (const char16_t* table : tables) {
            DBHostTableRequest request;
            MakeFileTableRequest(CString::FromUtf8(path), table, request);
            ASSERT_EQ(AddHostTable(data(), request), 0u);
        }
    }

private:
    template <typename Run>
    static INT_PTR driven(const std::string& steps, Run run)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = run();
        SetEventSource(previous);
        return result;
    }

    std::unique_ptr<OfferedDatabaseFileScope> m_offered;
};

TEST_F(VDataExpertSheetTest, TheLinksPageIsThereFromTwoTopLevelTables)
{
    struct Case {
        int32_t tables;
        int pages;
    };
    for (const Case& each : {Case{1, 1}, Case{2, 2}, Case{3, 2}}) {
        SCOPED_TRACE(each.tables);
        setTables(each.tables);
        VDataExpertSheet sheet(0, nullptr);
        ASSERT_EQ(sheet.setup(main.get(), 0, nullptr), 0u);
        EXPECT_EQ(sheet.getWizardPageCount(), each.pages);
        EXPECT_EQ(sheet.isLinkPagePresent(), each.pages == 2);
        EXPECT_EQ(dynamic_cast<VDataLinkPage*>(sheet.getLinkPage()) != nullptr, each.pages == 2);
        EXPECT_NE(dynamic_cast<VDataTablesPage*>(sheet.getWizardPage(0)), nullptr);
    }
}

TEST_F(VDataExpertSheetTest, ATablePartOfAnotherIsNotCounted)
{
    TemporaryFolder folder;
    setTables(0);
    addTablesOf(folder, "CREATE TABLE region (id INTEGER); CREATE TABLE \"region/zone\" (id INTEGER);",
        {u"region", u"region/zone"});
    ASSERT_EQ(data().getNumberOfTables(), 2);
    VDataExpertSheet sheet(0, nullptr);
    ASSERT_EQ(sheet.setup(main.get(), 0, nullptr), 0u);
    EXPECT_EQ(sheet.countTopLevelTables(), 1);
    EXPECT_FALSE(sheet.isLinkPagePresent());
    EXPECT_EQ(sheet.getWizardPageCount(), 1);
}

TEST_F(VDataExpertSheetTest, TheLinksPageGoesAtOneTableAndComesBackAtTwo)
{
    setTables(2);
    VDataExpertSheet sheet(0, nullptr);
    ASSERT_EQ(sheet.setup(main.get(), 0, nullptr), 0u);
    ASSERT_EQ(data().removeTableByAlias(u"orders"), 0u);
    sheet.onTablesChanged(true);
    EXPECT_FALSE(sheet.isLinkPagePresent());
    EXPECT_EQ(sheet.getWizardPageCount(), 1);
    EXPECT_TRUE(sheet.haveTablesChanged());
    setTables(2);
    sheet.onTablesChanged(false);
    ASSERT_TRUE(sheet.isLinkPagePresent());
    EXPECT_EQ(sheet.getWizardPageCount(), 2);
    // Tables were added: the new Links page links them when it is shown.
    EXPECT_TRUE(dynamic_cast<VDataLinkPage*>(sheet.getLinkPage())->isAutoLinkPending());
}

TEST_F(VDataExpertSheetTest, OneTableClosesOnTheFirstOk)
{
    setTables(1);
    VDataExpertSheet sheet(0, nullptr);
    EXPECT_EQ(runSheet(sheet, click(OkButton)), IDOK);
    EXPECT_FALSE(sheet.isLinkPagePresent());
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
}

TEST_F(VDataExpertSheetTest, AfterTheTablesChangedTheFirstOkShowsTheLinksPageAndTheSecondCloses)
{
    setTables(1);
    {
        // One OK after adding orders only brings the Links page to front.
        VDataExpertSheet sheet(0, nullptr);
        EXPECT_EQ(runSheet(sheet, explorerTable(4) + click(VDataTablesPage::AddButton) + click(OkButton)), IDCANCEL);
        EXPECT_TRUE(sheet.haveLinksBeenSeen());
        EXPECT_FALSE(sheet.haveTablesChanged());
    }
    // The sheet changes the report at once; taking added tables out on Cancel is its runner's.
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers", "orders"}));
    setTables(1);
    releaseExplorerItemCache();
    EXPECT_EQ(runExpert(explorerTable(4) + click(VDataTablesPage::AddButton) + click(OkButton) + click(OkButton)),
        IDOK);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers", "orders"}));
    EXPECT_EQ(links(), (std::vector<std::string>{"orders.customer_id = customers.customer_id"}));
}

TEST_F(VDataExpertSheetTest, CancelTakesTheAddedTablesOutAgain)
{
    setTables(1);
    releaseExplorerItemCache();
    EXPECT_EQ(runExpert(explorerTable(2) + click(VDataTablesPage::AddButton) + click(2)), IDCANCEL);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
    EXPECT_TRUE(links().empty());
}

TEST_F(VDataExpertSheetTest, TheLinksPageClearsAndLinksByName)
{
    setTables(2);
    // Opened on the Links page: Link joins customers and orders on customer_id.
    EXPECT_EQ(runExpert(click(VDataLinkPage::LinkButton) + click(OkButton), 1), IDOK);
    EXPECT_EQ(links(), (std::vector<std::string>{"orders.customer_id = customers.customer_id"}));
    // A second Link makes no second link of the same fields.
    EXPECT_EQ(runExpert(click(VDataLinkPage::LinkButton) + click(OkButton), 1), IDOK);
    EXPECT_EQ(links().size(), 1u);
    EXPECT_EQ(runExpert(click(VDataLinkPage::ClearButton) + click(OkButton), 1), IDOK);
    EXPECT_TRUE(links().empty());
    // Unlinked, OK warns of the two starting points.
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].caption, u"Visual Linking");
}

TEST_F(VDataExpertSheetTest, DeleteLinkTakesOutTheLinksBetweenTheSelectedLinksTables)
{
    setTables(3);
    EXPECT_EQ(runExpert(click(VDataLinkPage::LinkButton) + click(OkButton), 1), IDOK);
    ASSERT_EQ(links(), (std::vector<std::string>{"orders.customer_id = customers.customer_id",
                           "employees.employee_id = orders.employee_id"}));
    // Nothing selected: Delete Link is disabled and changes nothing.
    EXPECT_EQ(runExpert(click(VDataLinkPage::DeleteButton) + click(OkButton), 1), IDOK);
    EXPECT_EQ(links().size(), 2u);
    const std::string pick
        = "pick " + std::to_string(VDataLinkPage::LinkList) + " employees.employee_id = orders.employee_id\n";
    EXPECT_EQ(runExpert(pick + click(VDataLinkPage::DeleteButton) + click(OkButton), 1), IDOK);
    EXPECT_EQ(links(), (std::vector<std::string>{"orders.customer_id = customers.customer_id"}));
}

TEST_F(VDataExpertSheetTest, LinkNeverJoinsBlobFields)
{
    // Two tables whose only shared names are an id and a picture.
    TemporaryFolder folder;
    setTables(1);
    addTablesOf(folder,
        "CREATE TABLE shots (id INTEGER, picture BLOB); CREATE TABLE frames (id INTEGER, picture BLOB);",
        {u"shots", u"frames"});
    EXPECT_EQ(runExpert(click(VDataLinkPage::LinkButton) + click(OkButton), 1), IDOK);
    EXPECT_EQ(links(), (std::vector<std::string>{"frames.id = shots.id"}));
}

TEST_F(VDataExpertSheetTest, RemoveTakesTheSelectedTableOutAndTheLinksPageWithIt)
{
    setTables(2);
    VDataExpertSheet sheet(0, nullptr);
    // From the explorer past ">>" and "<<" to the right tree, where the last
    // item is orders (under its own connection), which no field of the report uses.
    EXPECT_EQ(runSheet(sheet, "tab\ntab\ntab\nkey End\n" + click(VDataTablesPage::RemoveButton)
                           + click(OkButton)),
        IDOK);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
    EXPECT_FALSE(sheet.isLinkPagePresent());
}

TEST_F(VDataExpertSheetTest, F2OnATableRenamesItAndNothingElse)
{
    struct Case {
        const char* what;
        std::string steps;
        std::vector<std::string> tables;
    };
    // The expert opened to rename tables has the first table selected: from
    // the explorer past ">>", "<" and "<<" to the right tree, F2 edits it.
    const std::string first = "tab\ntab\ntab\ntab\n";
    const Case cases[] = {
        {"a new alias", first + "key F2\ntype buyers\nkey Enter\n", {"buyers", "orders"}},
        {"the alias of the other table", first + "key F2\ntype orders\nkey Enter\n", {"customers", "orders"}},
        {"an empty alias", first + "key F2\nkey Back\nkey Enter\n", {"customers", "orders"}},
        {"a connection node", first + "key Home\nkey F2\ntype buyers\nkey Enter\n", {"customers", "orders"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        setTables(2);
        if (data().findTableByAlias(u"buyers")) {
            ASSERT_EQ(data().renameTable(u"buyers", u"customers"), 0u);
        }
        VDataExpertSheet sheet(1, nullptr);
        EXPECT_EQ(runSheet(sheet, each.steps + click(OkButton)), IDOK);
        EXPECT_EQ(aliases(), each.tables);
    }
}

TEST_F(VDataExpertSheetTest, CancelKeepsATableRenamedMeanwhile)
{
    setTables(2);
    EXPECT_EQ(runExpert("tab\ntab\ntab\ntab\nkey F2\ntype buyers\nkey Enter\n" + click(2), 0, 1), IDCANCEL);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"buyers", "orders"}));
}

} // namespace
