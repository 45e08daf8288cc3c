// The explorer's "Add Command" on a report as a person uses it: the SQL
// command dialog opens and the typed SQL becomes a command table of the
// report, its text kept as typed; Cancel adds nothing.
#include "designer/database/DbTreeCtrl.h"

#include "database/explorer/DbItem.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/ExplorerItemCache.h"
#include "engines/queryengine/IQETable.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/InputDriver.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/designer/experts/SubreportTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <memory>
#include <sstream>
#include <string>

namespace {

// The explorer's items live in a cache shared by the whole process, and the tree control only
// shows them. addCommandItem fills that cache by hand and creates the tree over it, so a test
// calls it before run, which uses the tree. run then plays a script into the dialog that
// addCommandToReport opens, and the tests judge the outcome by the report's tables.
class DbTreeCtrlAddCommandTest : public subreporttest::SubreportTest {
protected:
    void SetUp() override
    {
        SubreportTest::SetUp();
        resources = std::make_unique<formatdialogtest::FormatDialogResources>();
        // The cache outlives a single test, so it is emptied on both sides: here against items
        // left by an earlier test, in TearDown against handing this test's items on.
        releaseExplorerItemCache();
        // A plain popup of the system's dialog class, attached to owner so that the tree has a
        // real parent window to be created in.
        HWND window = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
            nullptr, nullptr);
        ASSERT_TRUE(owner.SubclassWindow(window));
    }
    void TearDown() override
    {
        // The tree is null when a test stopped before addCommandItem. Its window goes first, then
        // the object, then the parent window, and the cache last, because the tree shows the
        // cache's items.
        if (tree)
            tree->DestroyWindow();
        tree.reset();
        owner.DestroyWindow();
        releaseExplorerItemCache();
        resources.reset();
        CWnd::DeleteTempMap();
        SubreportTest::TearDown();
    }
    DBDataInterface& data() const
    {
        return *dynamic_cast<DBDataInterface*>(main->getReportDefinition()->getDataInterface());
    }
    // The explorer on the report, a saved connection to the sample database
    // that runs commands, its "Add Command" item.
    DbItem& addCommandItem()
    {
        ExplorerItemCache& cache = GetExplorerItemCache();
        cache.root = std::make_unique<DbItem>(DbItem::FolderKind);
        cache.root->setExpanded(true);
        auto saved = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
        saved->setName(u"Sample");
        saved->setProperty(u"Database", CString::FromUtf8(LUMORA_SAMPLE_DATABASE));
        saved->setProperty(u"Can Execute Command", u"True");
        // The reference is taken before the move empties the pointer. The item stays where it is
        // on the heap, now owned by the root, and the calls below still need it.
        DbItem& connection = *saved;
        cache.root->addChild(std::move(saved), false);
        tree = std::make_unique<DbTreeCtrl>(&data(), DbTreeCtrl::DatabaseExpertMode, nullptr);
        // EXPECT is used in this helper because the ASSERT macros return without a value and
        // compile only in functions that return void.
        EXPECT_TRUE(tree->create(WS_VISIBLE | TVS_HASBUTTONS, RECT{0, 0, 300, 260}, &owner, 21, FALSE));
        EXPECT_TRUE(tree->fillTree());
        EXPECT_TRUE(tree->fillConnectionItem(connection));
        DbItem* first = nullptr;
        EXPECT_TRUE(connection.getChildAt(0, first));
        EXPECT_EQ(first->getKind(), DbItem::AddCommandKind);
        return *first;
    }
    void run(DbItem& item, const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        // The driver is a local object, so the previous source is put back before it goes out of
        // scope. A script that cannot be read returns above, before the source has been changed.
        EventSource* previous = SetEventSource(&driver);
        tree->addCommandToReport(item);
        SetEventSource(previous);
    }
    std::unique_ptr<formatdialogtest::FormatDialogResources> resources;
    CWnd owner;
    std::unique_ptr<DbTreeCtrl> tree;
};

TEST_F(DbTreeCtrlAddCommandTest, TheTypedCommandJoinsTheReport)
{
    DbItem& item = addCommandItem();
    // The count also serves as the zero-based index of the table to come: with 2 tables before,
    // the new one is the third, at index 2.
    const int32_t before = data().getNumberOfTables();
    const std::string sql = "SELECT order_id, freight FROM orders WHERE freight > 100";
    // A parameter made and then removed, which the command does not take.
    run(item, "click 1006\ntype " + sql + "\nclick 1044\nclick 1047\ntype Who\nclick 1\npick 1046 Who\nclick 1045\n"
              "click 1\n");
    EXPECT_TRUE(formatdialogtest::ShownMessageTexts().empty());
    ASSERT_EQ(data().getNumberOfTables(), before + 1);
    DBDatabaseTable* command = data().getTables().getTable(before);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getAlias(), u"Command_1");
    // The getter hands over a string that the caller frees. A null BSTR stands for empty text,
    // hence the fallback when it is compared.
    BSTR text = nullptr;
    ASSERT_EQ(command->get()->getCommandText(&text), S_OK);
    EXPECT_EQ(CString(text ? text : u""), CString::FromUtf8(sql));
    SysFreeString(text);
}

TEST_F(DbTreeCtrlAddCommandTest, CancelAddsNothing)
{
    DbItem& item = addCommandItem();
    const int32_t before = data().getNumberOfTables();
    // Text is typed before the dialog is dismissed, so the unchanged count shows that input
    // already made is dropped, not just that an untouched dialog adds nothing.
    run(item, "click 1006\ntype SELECT 1\nclick 2\n");
    EXPECT_EQ(data().getNumberOfTables(), before);
}

} // namespace
