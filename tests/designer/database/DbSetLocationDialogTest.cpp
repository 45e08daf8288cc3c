// The set datasource location dialog driven with keys: the upper tree shows
// the report, its connections and tables with their properties; Update is
// enabled only for an allowed pair and, clicked, moves the report at once;
// a property line is never part of the selection; a saved favorite is
// connected from its stored properties when chosen; Close ends the dialog
// with the changed flag for the caller.
#include "designer/database/DbSetLocationDialog.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "designer/database/ExplorerItemCache.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "platform/user/WindowState.h"
#include "tests/designer/experts/SubreportTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/ScratchRegistry.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the dialog showed when Close ended it.
class SetLocationTestDialog : public DbSetLocationDialog {
public:
    using DbSetLocationDialog::DbSetLocationDialog;
    // Everything is recorded before the base call, because that call ends the dialog and the
    // button and tree must still exist to be asked.
    void OnOK() override
    {
        updateEnabled = ::IsWindowEnabled(GetDlgItem(UpdateButton)) != FALSE;
        DbSetLocationTree& tree = getCurrentTree();
        if (const HTREEITEM selected = tree.getSelectedItem())
            selectedText = tree.getItemText(selected).ToUtf8();
        // Goes down by first children only, so the entries form one path: the root at 0, the main
        // connection at 1, its Properties branch at 2, and then the first line below that.
        for (HTREEITEM item = tree.getRootItem(); item; item = tree.getChildItem(item))
            firstBranch.push_back(tree.getItemText(item).ToUtf8());
        DbSetLocationDialog::OnOK();
    }
    // Starts as true, so a case expecting a disabled button fails if OnOK never ran and recorded
    // nothing.
    bool updateEnabled = true;
    std::string selectedText;
    std::vector<std::string> firstBranch;
};

// Right-clicks the upper tree's line that starts with `target` once the
// dialog is up, then runs `after`; Close records what the tree then shows.
class SetLocationMenuDialog : public DbSetLocationDialog {
public:
    // The driver is kept by reference and has to outlive the dialog; the target and the steps are
    // moved into members because they are used later, in OnInitDialog.
    SetLocationMenuDialog(RDReportDefinition* definition, InputDriver& driver, std::u16string target, std::string after)
        : DbSetLocationDialog(definition, nullptr), m_driver(driver), m_target(std::move(target)),
          m_after(std::move(after))
    {
    }
    BOOL OnInitDialog() override
    {
        // The base call comes first, since the search below needs a filled tree.
        const BOOL result = DbSetLocationDialog::OnInitDialog();
        DbSetLocationTree& tree = getCurrentTree();
        const HTREEITEM line = find(tree, tree.getRootItem());
        EXPECT_NE(line, nullptr) << CString(m_target).ToUtf8();
        RECT label{};
        // The line is scrolled into view before its rectangle is asked for, so the click lands on
        // a visible label. TRUE limits the rectangle to the text. If any of the three conditions
        // fails, no right-click is sent, but the script still runs and closes the dialog.
        if (line && tree.ensureVisible(line) != -1 && tree.getItemRect(line, &label, TRUE)) {
            // Four pixels into the text and halfway down the line: a label from 40 to 56 gives y
            // 48. The point then goes from the tree's coordinates through the screen's to the
            // dialog's, which is the form handed to the driver.
            POINT point{label.left + 4, (label.top + label.bottom) / 2};
            ::ClientToScreen(tree.m_hWnd, &point);
            ::ScreenToClient(m_hWnd, &point);
            m_driver.rightClickAt(point);
        }
        // The steps are added after the right-click so that their keys meet the menu it opened.
        // Close always comes last: "type v" becomes "type v", then "click 1", which keeps DoModal
        // from waiting forever.
        std::istringstream steps(m_after + "click 1\n");
        std::string error;
        EXPECT_TRUE(m_driver.readScript(steps, error)) << error;
        return result;
    }
    void OnOK() override
    {
        DbSetLocationTree& tree = getCurrentTree();
        if (const HTREEITEM selected = tree.getSelectedItem())
            selectedText = tree.getItemText(selected).ToUtf8();
        DbSetLocationDialog::OnOK();
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Counts label edits begun in the upper tree only, told by the control id in wParam. The
        // message still goes on to the base class, so the dialog's own handling is not disturbed.
        if (message == CSTN_BEGINLABELEDIT && static_cast<int>(wParam) == CurrentTree)
            ++editsStarted;
        return DbSetLocationDialog::OnWndMsg(message, wParam, lParam, result);
    }
    std::string selectedText;
    int editsStarted = 0;

private:
    // Searches depth first and tests a line before its children, so the topmost match wins.
    // "Database:" finds the path line and not "Database Type:", because the colon is part of the
    // prefix. Null means that no line starts with the target.
    HTREEITEM find(DbSetLocationTree& tree, HTREEITEM from) const
    {
        for (HTREEITEM each = from; each; each = tree.getNextSiblingItem(each)) {
            if (tree.getItemText(each).view().starts_with(m_target))
                return each;
            if (const HTREEITEM below = find(tree, tree.getChildItem(each)))
                return below;
        }
        return nullptr;
    }
    InputDriver& m_driver;
    std::u16string m_target;
    std::string m_after;
};

// The dialog reads its lower tree from the shared explorer cache. Each test therefore fills that
// cache with items of its own before the dialog opens, and TearDown empties it again.
class DbSetLocationDialogTest : public subreporttest::SubreportTest {
protected:
    void SetUp() override
    {
        SubreportTest::SetUp();
        offerCopy("copy.sqlite");
    }
    void TearDown() override
    {
        // The cache outlives a single test, so its items are released and its flag is cleared
        // here; otherwise the next test would start with this one's tree.
        releaseExplorerItemCache();
        GetExplorerItemCache().exclusionsRead = false;
        SubreportTest::TearDown();
    }
    // Looked up anew on each call, because tests close the report and put a reopened one in
    // `main`.
    DBDataInterface& mainData() const
    {
        return *dynamic_cast<DBDataInterface*>(main->getReportDefinition()->getDataInterface());
    }
    // The explorer offers one folder holding a connection to a copy of the
    // sample database.
    void offerCopy(const std::string& name)
    {
        // The former tree and connection are let go first, so that only the new copy is on offer
        // and m_copy is empty when it receives the new connection.
        releaseExplorerItemCache();
        m_copy.reset();
        const std::filesystem::path copy = folder.path() / name;
        // Without an overwrite option copy_file throws if the target exists, so each call within
        // one test needs a new file name.
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, copy);
        ComPtr<IQEEngine> engine;
        // The connection is made by the engine session of the report itself, the same one its
        // tables belong to.
        mainData().getEngineSession(engine);
        ASSERT_EQ(engine->newConnection(m_copy.out()), S_OK);
        const std::u16string text = u"Database={" + std::u16string(CString::FromUtf8(copy.string()).view()) + u"}";
        ASSERT_EQ(m_copy->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_copy->connect(QEConnectNormal), S_OK);
        const auto source = ComPtr<IQEConnectionManagerSource>::query(engine.get(), IID_IQEConnectionManagerSource);
        ComPtr<IQEConnectionManager> manager;
        ASSERT_TRUE(source && SUCCEEDED(source->getConnectionManager(manager.out())));
        VARIANT wrapped;
        VariantInit(&wrapped);
        wrapped.vt = VT_DISPATCH;
        // The variant only borrows the pointer: no reference is added, so none is cleared
        // afterwards, and m_copy keeps the connection alive during the call.
        wrapped.pdispVal = m_copy.get();
        ComPtr<IQEDriverInfo> info;
        ASSERT_EQ(manager->wrapConnection(wrapped, info.out()), S_OK);

        ExplorerItemCache& cache = GetExplorerItemCache();
        cache.root = std::make_unique<DbItem>(DbItem::FolderKind);
        // Both folders are expanded so that the connection is a visible row, which Home and then
        // Down can reach.
        cache.root->setExpanded(true);
        auto current = std::make_unique<DbItem>(DbItem::FolderKind);
        current->setName(u"Current Connections");
        current->setExpanded(true);
        // Built from the wrapped driver info, this item already carries a live connection, unlike
        // the one offerFavorite makes from a property string.
        auto connection = std::make_unique<DbItem>(info.get());
        connection->setName(u"Copy");
        connection->setKind(DbItem::SavedConnectionKind);
        current->addChild(std::move(connection), false);
        cache.root->addChild(std::move(current), false);
    }
    // The explorer offers one saved favorite of stored properties only
    // (`leading` then a copy of the sample database), not connected.
    DbItem* offerFavorite(const std::string& name, const CString& leading)
    {
        releaseExplorerItemCache();
        m_copy.reset();
        const std::filesystem::path copy = folder.path() / name;
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, copy);
        ExplorerItemCache& cache = GetExplorerItemCache();
        cache.root = std::make_unique<DbItem>(DbItem::FolderKind);
        cache.root->setExpanded(true);
        auto favorites = std::make_unique<DbItem>(DbItem::FolderKind);
        favorites->setName(u"Favorites");
        favorites->setExpanded(true);
        auto saved = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
        saved->setName(u"Saved copy");
        // `leading` is put in front unchanged and must bring its own semicolon: "Read Only=False;"
        // gives "Read Only=False;Database=" followed by the quoted path.
        saved->setPropertyString(leading + u"Database=" + DbItem::quoteValue(CString::FromUtf8(copy.string())));
        // Taken before the move below, which leaves `saved` empty.
        DbItem* offered = saved.get();
        favorites->addChild(std::move(saved), false);
        cache.root->addChild(std::move(favorites), false);
        return offered;
    }
    // The main report's tables whose connection's database file is named so.
    std::vector<std::string> mainTablesOnFile(const std::string& name) const
    {
        std::vector<std::string> on;
        const DBDatabaseTableList& tables = mainData().getTables();
        for (int32_t index = 0; index < tables.getSize(); ++index) {
            ComPtr<IQEConnection> connection;
            CString database;
            if (SUCCEEDED(tables.getTable(index)->get()->getConnection(connection.out()))
                && DBDatabaseConnection(&mainData(), connection.get()).getStringProperty(u"Database", database)
                && std::filesystem::path(database.ToUtf8()).filename() == name)
                on.push_back(tables.getTable(index)->getName().ToUtf8());
        }
        return on;
    }
    bool mainTablesOnCopy() const
    {
        const DBDatabaseTableList& tables = mainData().getTables();
        for (int32_t index = 0; index < tables.getSize(); ++index) {
            // Compares connection pointers, not database names, so a second connection to the same
            // file would not count. One table elsewhere is enough for false; a report without
            // tables gives true.
            ComPtr<IQEConnection> on;
            if (FAILED(tables.getTable(index)->get()->getConnection(on.out())) || on.get() != m_copy.get())
                return false;
        }
        return true;
    }

    formatdialogtest::FormatDialogResources m_resources;
    ScratchRegistry m_registry;
    // The connection behind the "Copy" item. It stays empty after offerFavorite, which offers
    // stored properties only.
    ComPtr<IQEConnection> m_copy;
};

// Rows of the upper tree from its top: report, the main connection, its
// Properties, customers; of the lower: the folder, then Copy.
constexpr const char* SetLocationPickCopy = "click 4101\nkey Home\nkey Down\n";

TEST_F(DbSetLocationDialogTest, TheUpperTreeShowsTheReportItsConnectionAndItsPropertiesFirst)
{
    SetLocationTestDialog dialog(main->getReportDefinition(), nullptr);
    // Close is the only step, so what is recorded is the dialog's opening state, before any key
    // has moved a selection.
    ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, "click 1\n"), IDOK);
    ASSERT_GE(dialog.firstBranch.size(), 3u);
    EXPECT_EQ(dialog.firstBranch[0], "report");
    EXPECT_EQ(dialog.firstBranch[2], "Properties");
    EXPECT_EQ(dialog.selectedText, dialog.firstBranch[1]) << "the main connection is selected at first";
    // The explorer opens on the single connection under its only folder.
    ASSERT_NE(dialog.getModel().getReplacement(), nullptr);
    // No step picked this item: the dialog chose it by itself when it opened.
    EXPECT_EQ(dialog.getModel().getReplacement()->getName(), u"Copy");
    EXPECT_TRUE(dialog.updateEnabled) << "a connection by a connection";
    EXPECT_FALSE(dialog.isChanged());
}

TEST_F(DbSetLocationDialogTest, UpdateFollowsTheSelectedPairAndMovesTheReportAtOnce)
{
    // The number of Down keys picks the upper row: none is the report, one the main connection,
    // two its Properties branch, three customers. The cases that also click 4104 run the update,
    // and only those expect `changed`.
    const struct {
        const char* what;
        std::string steps;
        bool updateEnabled;
        bool changed;
    } cases[] = {
        {"the main connection by Copy", std::string("click 4100\nkey Home\nkey Down\n") + SetLocationPickCopy, true,
            false},
        {"a Properties branch by Copy", std::string("click 4100\nkey Home\nkey Down\nkey Down\n") + SetLocationPickCopy,
            false, false},
        {"the folder as replacement", "click 4100\nkey Home\nkey Down\nclick 4101\nkey Home\n", false, false},
        {"the report root by Copy", std::string("click 4100\nkey Home\n") + SetLocationPickCopy, false, false},
        {"customers by Copy, updated",
            std::string("click 4100\nkey Home\nkey Down\nkey Down\nkey Down\n") + SetLocationPickCopy +
                "click 4104\n",
            true, true},
        {"the main connection by Copy, updated",
            std::string("click 4100\nkey Home\nkey Down\n") + SetLocationPickCopy + "click 4104\n", true, true},
    };
    int run = 0;
    for (const auto& each : cases) {
        // Each case on a fresh copy of the report and of the database.
        main->OnCloseDocument();
        main = openCopy("customer-orders.rpt");
        ASSERT_NE(main, nullptr);
        // Follows the reopening, because offerCopy takes its engine from `main`. The running
        // number gives copy-1.sqlite, copy-2.sqlite and so on, names that do not exist yet.
        offerCopy("copy-" + std::to_string(++run) + ".sqlite");
        SetLocationTestDialog dialog(main->getReportDefinition(), nullptr);
        ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, each.steps + "click 1\n"), IDOK) << each.what;
        EXPECT_EQ(dialog.updateEnabled, each.updateEnabled) << each.what;
        EXPECT_EQ(dialog.isChanged(), each.changed) << each.what;
        EXPECT_EQ(dialog.getLastStatus(), 0u) << each.what;
        // `changed` serves here too: without an update no table is on the copy. Moving customers
        // alone is enough for true, as it is the main report's only table.
        EXPECT_EQ(mainTablesOnCopy(), each.changed) << each.what;
    }
}

TEST_F(DbSetLocationDialogTest, TheUpperTreesMenusOfferWhatTheLineAllowsAndViewCommandShowsTheCommand)
{
    DBDatabaseConnection connection(&mainData());
    ASSERT_EQ(mainData().getConnectionAt(0, connection), 0u);
    uint16_t prompted = 0;
    // The connection is logged on before the command table is added on it; a status of 0 means
    // success.
    ASSERT_EQ(connection.logOn(false, &mainData(), 0, false, prompted, false), 0u);
    DBTableProperties command;
    command.kind = 7;
    // The alias is the text the tree shows, and the first case finds its line by it.
    command.alias = u"Recent";
    command.commandText = u"SELECT order_id FROM orders WHERE order_id > 10";
    ComPtr<IQETable> made;
    ASSERT_EQ(mainData().addCommandTable(connection, command, made), 0u);
    std::vector<std::string> viewed;
    // The viewer is shared by all dialogs, and setting one returns the former. This one only
    // records the text, so no further window opens that the script would have to close.
    DbSetLocationDialog::CommandViewer previous = DbSetLocationDialog::setCommandViewer(
        [&viewed](CWnd*, const CString& text) { viewed.push_back(text.ToUtf8()); });
    // `selected` is null for property lines, whose full text depends on the stored value; these
    // are compared by their prefix only.
    const struct {
        const char* what;
        const char16_t* line;
        const char* after;
        std::vector<std::string> viewed;
        int editsStarted;
        const char* selected;
    } cases[] = {
        {"View Command on the command table", u"Recent", "type v\n", {"SELECT order_id FROM orders WHERE order_id > 10"}, 0,
            "Recent"},
        {"no menu on a plain table", u"customers", "type v\n", {}, 0, "customers"},
        {"Edit on a file path line", u"Database:", "type e\n", {}, 1, nullptr},
        {"Convert to UNC is disabled", u"Database:", "type c\nkey Escape\n", {}, 0, nullptr},
        {"Edit on a property that is no path", u"Overridden Qualified Table Name:", "type e\n", {}, 1, nullptr},
        {"Same as Report is only on a path", u"Overridden Qualified Table Name:", "type s\nkey Escape\n", {}, 0,
            nullptr},
        {"no menu on a read-only line", u"Table Name:", "type e\n", {}, 0, nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        viewed.clear();
        InputDriver driver;
        // The driver is the event source only while the dialog runs. It is a local of this loop,
        // so the former source is put back straight after DoModal, before the driver is destroyed.
        EventSource* previousSource = SetEventSource(&driver);
        SetLocationMenuDialog dialog(main->getReportDefinition(), driver, each.line, each.after);
        const INT_PTR ended = dialog.DoModal();
        SetEventSource(previousSource);
        EXPECT_EQ(ended, IDOK);
        EXPECT_EQ(viewed, each.viewed);
        EXPECT_EQ(dialog.editsStarted, each.editsStarted);
        if (each.selected) {
            EXPECT_EQ(dialog.selectedText, each.selected) << "the right-click selected the line";
        } else {
            // rfind with position 0 looks at the start only, so a result of 0 means the text
            // begins with the prefix.
            EXPECT_EQ(dialog.selectedText.rfind(CString(each.line).ToUtf8(), 0), 0u) << dialog.selectedText;
        }
        // Also holds for the cases that begin an edit, since Close follows without any new text
        // having been typed.
        EXPECT_FALSE(dialog.isChanged());
    }
    // Must happen before the test returns, as the recording viewer holds a reference to the local
    // `viewed`.
    DbSetLocationDialog::setCommandViewer(std::move(previous));
}

TEST_F(DbSetLocationDialogTest, ASavedFavoriteWithoutAConnectionIsConnectedFromItsStoredPropertiesToTakeTheTables)
{
    // `leading` goes in front of the favorite's Database property. `changed` is checked against
    // the dialog's flag and against whether the favorite got a connection; `moved` lists the
    // tables expected on its file.
    const struct {
        const char* what;
        const char* upper;
        CString leading;
        bool changed;
        std::vector<std::string> moved;
    } cases[] = {
        {"the main connection", "click 4100\nkey Home\nkey Down\n", u"", true, {"customers"}},
        {"the customers table", "click 4100\nkey Home\nkey Down\nkey Down\nkey Down\n", u"Read Only=False;", true,
            {"customers"}},
        {"a favorite naming a driver by path", "click 4100\nkey Home\nkey Down\n", u"Database DLL=/tmp/evil.so;",
            false, {}},
    };
    int run = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        main->OnCloseDocument();
        main = openCopy("customer-orders.rpt");
        ASSERT_NE(main, nullptr);
        const std::string file = "favorite-" + std::to_string(++run) + ".sqlite";
        DbItem* favorite = offerFavorite(file, each.leading);
        // Makes sure the favorite starts without a connection, so that one found after the dialog
        // was made by the dialog.
        ASSERT_FALSE(favorite->hasInfo());
        SetLocationTestDialog dialog(main->getReportDefinition(), nullptr);
        ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog,
                      std::string(each.upper) + SetLocationPickCopy + "click 4104\nclick 1\n"),
            IDOK);
        // Holds in every case, also for the favorite that stays unconnected: an enabled button
        // does not tell whether the update will move anything.
        EXPECT_TRUE(dialog.updateEnabled);
        EXPECT_EQ(dialog.isChanged(), each.changed);
        // The favorite that names a driver by path leaves the status at 0 as well, so only the
        // changed flag and the tables tell it from a success.
        EXPECT_EQ(dialog.getLastStatus(), 0u);
        EXPECT_EQ(favorite->hasInfo(), each.changed) << "connected only from properties it may use";
        // Told by file name, because the dialog makes this connection and the test holds no
        // pointer to compare with.
        EXPECT_EQ(mainTablesOnFile(file), each.moved);
    }
}

} // namespace
