// The explorer dialog driven with keys in its three modes: the buttons'
// texts and states follow the mode and the selection (Remove never shown
// in mode 1, Log On and Log Off by the connections' state in mode 2); the
// log-on-server operation fails with "User cancelled." unless Close ends
// it; the offset moves the dialog, left and up near the desktop's edge;
// the properties dialog lists an item's pairs.
#include "designer/database/DbExplorerDlg.h"
#include "designer/database/DBEPropertiesDlg.h"

#include "database/explorer/DbItem.h"
#include "designer/database/ExplorerItemCache.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/InputDriver.h"
#include "platform/user/WindowState.h"
#include "tests/designer/experts/SubreportTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/ScratchRegistry.h"

#include <map>
#include <sstream>
#include <string>

namespace {

// What one button looked like at the moment of closing. The defaults also stand for a button that
// was not recorded; their empty text equals none of the expected texts, so a missing record does
// not pass for a real one.
struct ExplorerButtonState {
    bool enabled = false;
    bool visible = false;
    std::string text;
};

// The buttons as Close found them.
class ExplorerTestDialog : public DbExplorerDlg {
public:
    using DbExplorerDlg::DbExplorerDlg;
    static constexpr int Buttons[] = {AddButton, RemoveButton, AddFavoriteButton, DeleteFavoriteButton};

    // Reads the record and not the window, so it can be used after the dialog has ended.
    ExplorerButtonState state(int id) const
    {
        const auto found = m_states.find(id);
        return found == m_states.end() ? ExplorerButtonState{} : found->second;
    }
    std::string description;

protected:
    BOOL OnCmdMsg(UINT id, int code) override
    {
        // The controls are read before the base class handles the click, since that handling may
        // end the dialog. Other commands, and endings that do not go through this button, record
        // nothing.
        if (code == BN_CLICKED && static_cast<int>(id) == CloseButton) {
            for (const int button : Buttons) {
                HWND window = GetDlgItem(button);
                // The text keeps its "&" mnemonic marks, which is why the tests compare with
                // "&Add" and "Lo&g Off".
                m_states[button] = {::IsWindowEnabled(window) != FALSE, ::IsWindowVisible(window) != FALSE,
                    CString(ControlText(window).c_str()).ToUtf8()};
            }
            description = CString(ControlText(GetDlgItem(DescriptionText)).c_str()).ToUtf8();
        }
        return DbExplorerDlg::OnCmdMsg(id, code);
    }

private:
    std::map<int, ExplorerButtonState> m_states;
};

// Fills the process-wide explorer item cache with a small tree over a live connection, so that a
// dialog opened next shows known rows. offer can be called again within a test to start from a new
// connection and an untouched tree.
class DbExplorerDlgTest : public subreporttest::SubreportTest {
protected:
    void SetUp() override
    {
        SubreportTest::SetUp();
        offer();
    }
    void TearDown() override
    {
        // The cache outlives the test, and its items hold driver information for this test's
        // connection, so it is emptied before the base class takes the report down.
        releaseExplorerItemCache();
        GetExplorerItemCache().exclusionsRead = false;
        SubreportTest::TearDown();
    }
    // "Current Connections" with a connection to the sample database that
    // holds one table the report uses, or none yet.
    void offer(bool withTable = true)
    {
        releaseExplorerItemCache();
        ComPtr<IQEEngine> engine;
        // The connection is made by the engine session of the report's own data interface, not by
        // a separate engine.
        dynamic_cast<DBDataInterface*>(main->getReportDefinition()->getDataInterface())->getEngineSession(engine);
        ASSERT_EQ(engine->newConnection(m_connection.out()), S_OK);
        const std::u16string text = u"Database={" + std::u16string(CString::FromUtf8(LUMORA_SAMPLE_DATABASE).view()) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(QEConnectNormal), S_OK);
        const auto source = ComPtr<IQEConnectionManagerSource>::query(engine.get(), IID_IQEConnectionManagerSource);
        ComPtr<IQEConnectionManager> manager;
        ASSERT_TRUE(source && SUCCEEDED(source->getConnectionManager(manager.out())));
        // The variant only borrows the connection: no reference is added for it, so it must not be
        // passed to VariantClear, which would release one.
        VARIANT wrapped;
        VariantInit(&wrapped);
        wrapped.vt = VT_DISPATCH;
        wrapped.pdispVal = m_connection.get();
        ComPtr<IQEDriverInfo> info;
        ASSERT_EQ(manager->wrapConnection(wrapped, info.out()), S_OK);

        ExplorerItemCache& cache = GetExplorerItemCache();
        cache.root = std::make_unique<DbItem>(DbItem::FolderKind);
        // The folder and the connection below are expanded as well, so that their children have
        // rows the scripted Down keys can reach.
        cache.root->setExpanded(true);
        auto current = std::make_unique<DbItem>(DbItem::FolderKind);
        current->setName(u"Current Connections");
        current->setExpanded(true);
        auto connection = std::make_unique<DbItem>(info.get());
        connection->setName(u"Sample");
        connection->setKind(DbItem::SavedConnectionKind);
        connection->setDatabaseDllName(u"lmdb_sqlite.dll");
        connection->setExpanded(true);
        auto orders = std::make_unique<DbItem>(DbItem::TableKind);
        orders->setName(u"orders");
        orders->setOpen(true);
        orders->setHasChildren(false);
        // Without the table the item is simply dropped when offer returns, and Sample starts with
        // no children.
        if (withTable)
            connection->addChild(std::move(orders), false);
        // The tree is joined from the leaf upwards, because each move hands the item to its parent
        // and leaves the local pointer empty.
        current->addChild(std::move(connection), false);
        cache.root->addChild(std::move(current), false);
    }
    DBDataInterface* data() const
    {
        return dynamic_cast<DBDataInterface*>(main->getReportDefinition()->getDataInterface());
    }

    formatdialogtest::FormatDialogResources m_resources;
    ScratchRegistry m_registry;
    ComPtr<IQEConnection> m_connection;
};

// Rows: the folder, Sample, orders.
constexpr const char* ExplorerPickFolder = "click 18067\nkey Home\n";
// Home comes first, so the Down keys count from the top row whatever was selected before: one Down
// reaches Sample, two reach orders. The same steps can therefore be repeated later in a script.
constexpr const char* ExplorerPickConnection = "click 18067\nkey Home\nkey Down\n";
constexpr const char* ExplorerPickTable = "click 18067\nkey Home\nkey Down\nkey Down\n";

TEST_F(DbExplorerDlgTest, TheButtonsFollowTheModeAndTheSelection)
{
    // Being enabled and being shown are judged apart. In mode 1 with a connection chosen, for
    // example, Remove is disabled and hidden yet still carries the text "&Remove", while Add reads
    // "Set". Delete Favorite has no column, as it is expected to be disabled in all the cases.
    const struct {
        const char* what;
        int32_t mode;
        const char* steps;
        // Add, Remove, Add to Favorites, Delete Favorite: enabled; Remove shown.
        bool add;
        bool remove;
        bool addFavorite;
        bool removeShown;
        const char* addText;
        const char* removeText;
    } cases[] = {
        {"mode 0, a table the report uses", 0, ExplorerPickTable, true, true, false, true, "&Add", "&Remove"},
        {"mode 0, a connection", 0, ExplorerPickConnection, false, false, true, true, "&Add", "&Remove"},
        {"mode 0, a folder", 0, ExplorerPickFolder, false, false, false, true, "&Add", "&Remove"},
        {"mode 1, a table", 1, ExplorerPickTable, true, false, false, false, "Set", "&Remove"},
        {"mode 1, a connection", 1, ExplorerPickConnection, false, false, true, false, "Set", "&Remove"},
        {"mode 2, a connected connection", 2, ExplorerPickConnection, false, true, true, true, "Log O&n",
            "Lo&g Off"},
        {"mode 2, a table", 2, ExplorerPickTable, false, false, false, true, "Log O&n", "Lo&g Off"},
    };
    for (const auto& each : cases) {
        // A dialog works on the shared tree, so each case gets a fresh one and cannot inherit
        // expansion or connection state from the case before.
        offer();
        // Mode 2 is run without a report's data interface; the other two modes get the report's.
        ExplorerTestDialog dialog(each.mode == 2 ? nullptr : data(), nullptr, each.mode, false);
        ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, std::string(each.steps) + "click 17644\n"), IDOK)
            << each.what;
        EXPECT_EQ(dialog.state(DbExplorerDlg::AddButton).enabled, each.add) << each.what;
        EXPECT_EQ(dialog.state(DbExplorerDlg::RemoveButton).enabled, each.remove) << each.what;
        EXPECT_EQ(dialog.state(DbExplorerDlg::RemoveButton).visible, each.removeShown) << each.what;
        EXPECT_EQ(dialog.state(DbExplorerDlg::AddFavoriteButton).enabled, each.addFavorite) << each.what;
        EXPECT_FALSE(dialog.state(DbExplorerDlg::DeleteFavoriteButton).enabled) << each.what;
        EXPECT_EQ(dialog.state(DbExplorerDlg::AddButton).text, each.addText) << each.what;
        EXPECT_EQ(dialog.state(DbExplorerDlg::RemoveButton).text, each.removeText) << each.what;
    }
}

// The sample connection's tables as the engine lists them, "orders"
// chosen.
class ExplorerAddDialog : public ExplorerTestDialog {
public:
    using ExplorerTestDialog::ExplorerTestDialog;
    // Replaces picking by keys: the tables come from the engine, so the row of orders is not known
    // beforehand. The base class has to run first, since it sets up the tree that is filled here.
    BOOL OnInitDialog() override
    {
        const BOOL focus = ExplorerTestDialog::OnInitDialog();
        DbItem* sample
            = GetExplorerItemCache().root->findChildByName(u"Current Connections")->findChildByName(u"Sample");
        DbTreeCtrl& tree = getTree();
        // showChildren runs only when filling succeeded.
        listed = tree.fillConnectionItem(*sample) && tree.showChildren(*sample);
        DbItem* orders = sample->findItem(false, u"orders", 3);
        // The item found in the cache is not itself a row; findTreeItem gives the row that belongs
        // to it.
        if (orders && listed)
            tree.SelectItem(tree.findTreeItem(*orders));
        // Stays true only if the tables were listed and orders was among them, which the test
        // asserts before it trusts the table count.
        listed = listed && orders;
        return focus;
    }
    bool listed = false;
};

TEST_F(DbExplorerDlgTest, AddAndSetPutTheChosenTableIntoTheReportAgain)
{
    for (const int32_t mode : {DbTreeCtrl::DatabaseExpertMode, DbTreeCtrl::SetLocationMode}) {
        // Offered without the table, so that the orders item found later is the one the engine
        // listed.
        offer(false);
        // Read anew in each round, because the table added in the first round stays in the report:
        // from n tables the rounds lead to n + 1 and then n + 2.
        const int32_t before = data()->getNumberOfTables();
        ExplorerAddDialog dialog(data(), nullptr, mode, false);
        // In set-location mode the one click already ends the dialog with IDOK, so no closing
        // click follows it.
        const std::string steps
            = mode == DbTreeCtrl::SetLocationMode ? "click 17174\n" : "click 17174\nclick 17644\n";
        ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, steps), IDOK) << mode;
        ASSERT_TRUE(dialog.listed) << mode;
        EXPECT_EQ(data()->getNumberOfTables(), before + 1) << mode;
    }
}

TEST_F(DbExplorerDlgTest, LoggingOffInTheServerExplorerTurnsTheButtonsOver)
{
    ExplorerTestDialog dialog(nullptr, nullptr, DbTreeCtrl::ServerExplorerMode, false);
    // The connection is picked again after logging off, so that the state recorded at closing
    // belongs to that row.
    const std::string steps = std::string(ExplorerPickConnection) + "click 17589\n" + ExplorerPickConnection +
        "click 17644\n";
    ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, steps), IDOK);
    // Starts as the opposite of the expected value, so a getState that wrote nothing could not
    // pass.
    LONG state = QEConnectionConnected;
    ASSERT_EQ(m_connection->getState(&state), S_OK);
    EXPECT_EQ(state, QEConnectionNotConnected);
    // rfind with position 0 tries only the start of the text, so this checks the prefix and lets
    // any further text follow.
    EXPECT_EQ(dialog.description.rfind("Browse through the folders to find your servers.", 0), 0u)
        << dialog.description;
}

TEST_F(DbExplorerDlgTest, TheLogOnServerOperationFailsUnlessCloseEndsIt)
{
    const struct {
        const char* steps;
        uint32_t status;
    } cases[] = {{"click 17644\n", Status::Ok}, {"close\n", Status::UserCancelled}, {"key Escape\n", Status::UserCancelled}};
    for (const auto& each : cases) {
        offer();
        // RunLogOnServerExplorer makes its own dialog, so the script cannot go through
        // RunFormatDialog and the driver is put in as the event source by hand.
        InputDriver driver;
        std::istringstream script(each.steps);
        std::string error;
        // Read before the event source is exchanged: a bad script leaves the test here with the
        // former source still in place.
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const uint32_t status = RunLogOnServerExplorer();
        // Put back before the check, as the driver is a local object and ends with this round of
        // the loop.
        SetEventSource(previous);
        EXPECT_EQ(status, each.status) << each.steps;
    }
}

TEST_F(DbExplorerDlgTest, TheOffsetMovesRightAndDownOrBackNearTheEdge)
{
    // The expected places fit a shift of 300 right and 150 down. The first case goes from 100,100
    // to 400,250. In the second, the right edge would reach 1300, beyond 1024, so the dialog goes
    // 200 left and 100 up, to 400,0. In the third, the bottom would reach 850, beyond 768; both
    // directions turn back, and the left side, which would be -100, stops at 0.
    const RECT desktop{0, 0, 1024, 768};
    const struct {
        RECT place;
        RECT moved;
    } cases[] = {
        {{100, 100, 500, 400}, {400, 250, 800, 550}},
        {{600, 100, 1000, 400}, {400, 0, 800, 300}},
        {{100, 400, 500, 700}, {0, 300, 400, 600}},
        {{150, 50, 550, 350}, {450, 200, 850, 500}},
        {{700, 50, 1000, 350}, {500, 0, 800, 300}},
    };
    for (const auto& each : cases) {
        const RECT moved = DbExplorerDlg::offsetPlace(each.place, desktop);
        EXPECT_EQ(moved.left, each.moved.left) << each.place.left << "," << each.place.top;
        EXPECT_EQ(moved.top, each.moved.top) << each.place.left << "," << each.place.top;
        // Only left and top are compared with the table; the size check settles right and bottom,
        // since the dialog may move but not change its size.
        EXPECT_EQ(moved.right - moved.left, each.place.right - each.place.left);
        EXPECT_EQ(moved.bottom - moved.top, each.place.bottom - each.place.top);
    }
}

TEST_F(DbExplorerDlgTest, ThePropertiesDialogListsTheItemsPairs)
{
    DbItem item(DbItem::SavedConnectionKind);
    // The quoted value holds a semicolon that must not split it: three rows are expected, not
    // four, and the last shows a;b without the quotes.
    item.setPropertyString(u"Database=sample.sqlite;Read Only=True;Note=\"a;b\"");
    DBEPropertiesDlg dialog(item, nullptr);
    ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, "click 1\n"), IDOK);
    std::vector<std::string> rows;
    for (const DbPropertyListCtrl::Row& row : dialog.getList().getRows())
        rows.push_back(row.name.ToUtf8() + "=" + row.value.ToUtf8());
    EXPECT_EQ(rows, (std::vector<std::string>{"Database=sample.sqlite", "Read Only=True", "Note=a;b"}));
    ASSERT_EQ(dialog.getList().getColumns().size(), 2u);
    EXPECT_EQ(dialog.getList().getColumns()[0].header, u"Name");
}

} // namespace
