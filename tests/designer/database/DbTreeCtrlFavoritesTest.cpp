// Favorites and item editing through the explorer's label edits and its
// context menu: renaming a favorite moves its saved file (an empty or a
// taken name keeps everything), the properties of a connection never show
// a secret, and each context command is offered only where it applies.
#include "designer/database/DbTreeCtrl.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/explorer/PersistentConnection.h"
#include "tests/designer/database/ExplorerTreeTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace explorertest;

// What the properties dialog was handed.
struct FavoritesShownProperties {
    // Counts the calls, so a test can tell one dialog from none or from two.
    int shown = 0;
    int32_t kind = -1;
    // Starts as true, so a later check for false can pass only if the runner really ran.
    bool hadParent = true;
    CString properties;
};

// Runs the explorer with a properties runner that opens no dialog but copies what it is handed
// into `recorded`. Favorites are real saved files here, so the tests compare three things after
// each action: the item, its label in the tree and the file.
class DbTreeCtrlFavoritesTest : public ExplorerTreeTest {
protected:
    void SetUp() override
    {
        ExplorerTreeTest::SetUp();
        // The values are copied during the call because the item handed over may be a temporary
        // one that does not outlive it. The setter returns the runner it replaces, which is kept
        // for TearDown.
        previousRunner = DbTreeCtrl::setPropertiesRunner([this](CWnd*, DbItem& item) {
            ++recorded.shown;
            recorded.kind = item.getKind();
            recorded.hadParent = item.getParent() != nullptr;
            recorded.properties = item.getPropertyString();
        });
    }
    void TearDown() override
    {
        // The installed runner captures `this`, so it has to be replaced before the fixture goes
        // away; a later call would otherwise write into a destroyed object.
        DbTreeCtrl::setPropertiesRunner(std::move(previousRunner));
        ExplorerTreeTest::TearDown();
    }
    // A favorite saved under `name` and shown under "Favorites".
    DbItem& addFavorite(DbItem& favorites, const char16_t* name)
    {
        auto item = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
        item->setName(name);
        item->setProperty(u"Database", u"/data/sales.sqlite");
        item->setImage(DbTreeCtrl::ConnectionImage);
        item->setHasChildren(false);
        // The file is written while this function still owns the item. Moving the pointer into the
        // folder afterwards does not move the item itself, so the reference returned stays valid
        // as long as the folder keeps the child.
        EXPECT_TRUE(PersistentConnection::addToFavorites(item.get()));
        DbItem& added = *item;
        favorites.addChild(std::move(item), false);
        return added;
    }
    // A file that cannot be opened reads as an empty string, so the callers check that it exists
    // before they compare its text.
    static std::string fileText(const CString& path)
    {
        std::ifstream in(path.ToUtf8());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool exists(const CString& path) { return std::filesystem::exists(path.ToUtf8()); }
    // The favorite's label edited to `text` with the keys, as a person does.
    void renameByKeys(DbTreeCtrl& explorer, DbItem& item, const std::u16string& text)
    {
        // The rename command takes no item; it works on the target, which must therefore be set
        // first.
        explorer.setTargetItem(explorer.findTreeItem(item));
        explorer.onRenameFavorite();
        pump();
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(explorer.GetEditControl(), nullptr) << "the label edit did not start";
        // The edit opens with the whole label selected, so one Delete empties it. That is what
        // makes the empty case a real edit to "" and not an edit left untouched.
        driver.key(VK_DELETE);
        if (!text.empty())
            driver.type(text);
        driver.key(VK_RETURN);
        pump();
    }

    FavoritesShownProperties recorded;
    DbTreeCtrl::PropertiesRunner previousRunner;
};

TEST_F(DbTreeCtrlFavoritesTest, RenamingAFavoriteMovesItsFileAndAnEmptyOrTakenNameKeepsEverything)
{
    DbItem& favorites = addFolder(root(), u"Favorites");
    // The second favorite, "Stock", exists only to make that name taken when "Sales" is renamed to
    // it.
    DbItem& sales = addFavorite(favorites, u"Sales");
    addFavorite(favorites, u"Stock");
    DbTreeCtrl& explorer = makeTree();
    ASSERT_TRUE(explorer.fillTree());
    pump();
    // Taken before any rename, because the path follows the item: asked again after the rename, it
    // gives the new file.
    const CString salesFile = PersistentConnection::favoritePath(sales);
    ASSERT_TRUE(exists(salesFile));
    const std::string salesText = fileText(salesFile);

    struct Case {
        const char* name;
        std::u16string typed;
        CString label;
    };
    // Both refusals run on the same item one after the other, so the second also shows that the
    // first left a favorite that can still be edited.
    const Case refused[] = {
        {"empty", u"", u"Sales"},
        {"taken", u"Stock", u"Sales"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        renameByKeys(explorer, sales, c.typed);
        EXPECT_EQ(sales.getName(), c.label);
        EXPECT_EQ(explorer.getItemText(explorer.findTreeItem(sales)), c.label);
        EXPECT_EQ(fileText(salesFile), salesText) << "the saved favorite is unchanged";
    }
    renameByKeys(explorer, sales, u"Sales 2027");
    EXPECT_EQ(sales.getName(), CString(u"Sales 2027"));
    EXPECT_EQ(explorer.getItemText(explorer.findTreeItem(sales)), CString(u"Sales 2027"));
    // The old file must be gone as well; a copy under the new name alone would leave the favorite
    // saved twice.
    EXPECT_FALSE(exists(salesFile));
    const CString renamed = PersistentConnection::favoritePath(sales);
    ASSERT_TRUE(exists(renamed));
    EXPECT_NE(fileText(renamed).find("Sales 2027"), std::string::npos);
    EXPECT_NE(fileText(renamed).find("/data/sales.sqlite"), std::string::npos) << "moved, not made anew";
    // Reads the favorites back from disk into a fresh folder, apart from the items in memory. Two
    // names in the result mean that the refused edits and the move left no stray file behind.
    DbItem loaded(DbItem::FolderKind);
    ASSERT_TRUE(LoadFavoriteConnections(loaded));
    EXPECT_EQ(childNames(loaded), (std::vector<CString>{u"Sales 2027", u"Stock"}));
}

TEST_F(DbTreeCtrlFavoritesTest, PropertiesOfAConnectionMaskItsPasswordOnATemporaryItem)
{
    const std::u16string path = makeDatabase("secret.sqlite", "create table t(a);");
    const ComPtr<IQEConnection> connection = connect(path);
    // The secret is stored in the connection itself, so it would reach the dialog if the pairs
    // were passed on as they are.
    ASSERT_EQ(DBDatabaseConnection(nullptr, connection.get()).setStringProperty(u"Password", u"hunter2", 0), 0u);
    DbItem& current = addFolder(root(), u"Current Connections");
    auto item = std::make_unique<DbItem>(infoOf(connection.get()).get());
    item->setName(u"secret.sqlite");
    DbItem& shown = *item;
    current.addChild(std::move(item), false);
    DbTreeCtrl& explorer = makeTree();
    ASSERT_TRUE(explorer.fillTree());
    pump();
    explorer.setTargetItem(explorer.findTreeItem(shown));
    explorer.onProperties();
    ASSERT_EQ(recorded.shown, 1);
    // The dialog gets an item of its own and not the one in the tree: its kind is the temporary
    // one and it has no parent.
    EXPECT_EQ(recorded.kind, DbItem::TemporaryKind);
    EXPECT_FALSE(recorded.hadParent);
    // Find gives -1 when the text is absent and otherwise its position, so 0 below means "at the
    // very start" and a value of 0 or more means "anywhere".
    EXPECT_EQ(recorded.properties.Find(u"hunter2"), -1) << recorded.properties.ToUtf8();
    // The pair is named by the property's description.
    EXPECT_GE(recorded.properties.Find(u"Password property=********"), 0) << recorded.properties.ToUtf8();
    EXPECT_EQ(recorded.properties.Find(u"Database Type="), 0) << "the database type comes first";
    EXPECT_GE(recorded.properties.Find(CString(path)), 0);

    // An item without a connection shows its own and its ancestors' pairs.
    current.setProperty(u"Folder", u"yes");
    auto saved = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
    saved->setName(u"Stored");
    saved->setProperty(u"Server", u"north");
    DbItem& stored = *saved;
    current.addChild(std::move(saved), false);
    // The child was added after the tree was filled, so it needs a tree item before findTreeItem
    // can give one to target.
    ASSERT_TRUE(explorer.showChildren(current));
    explorer.setTargetItem(explorer.findTreeItem(stored));
    explorer.onProperties();
    // The item's own pair comes first and its parent's after it, joined by a semicolon. Comparing
    // the whole string also shows that nothing else is mixed in.
    EXPECT_EQ(recorded.properties, CString(u"Server=north;Folder=yes"));
}

TEST_F(DbTreeCtrlFavoritesTest, TheContextMenuOffersEachCommandWhereItAppliesAndRunsTheChosenOne)
{
    DbItem& favorites = addFolder(root(), u"Favorites");
    addFavorite(favorites, u"Sales");
    DbItem& current = addFolder(root(), u"Current Connections");
    // An empty dll leaves the item without any stored pair. "Orders" and "Add Command" are made
    // that way, and the row that expects no properties for "Add Command" depends on it.
    const auto addItem = [](DbItem& parent, const char16_t* name, int32_t kind, const char16_t* dll) -> DbItem& {
        auto item = std::make_unique<DbItem>(kind);
        item->setName(name);
        item->setDatabaseDllName(dll);
        if (*dll)
            item->setProperty(u"Database DLL", dll);
        item->setHasChildren(false);
        DbItem& added = *item;
        parent.addChild(std::move(item), false);
        return added;
    };
    DbItem& plain = addItem(current, u"Plain", DbItem::SavedConnectionKind, u"lmdb_sqlite.dll");
    DbItem& dictionary = addItem(current, u"Dictionary", DbItem::SavedConnectionKind, u"lmdb_dictionary.dll");
    DbItem& table = addItem(current, u"Orders", DbItem::TableKind, u"");
    DbItem& command = addItem(current, u"Add Command", DbItem::AddCommandKind, u"");
    DbTreeCtrl& explorer = makeTree(DbTreeCtrl::DatabaseExpertMode, true);
    ASSERT_TRUE(explorer.fillTree());
    pump();
    DbItem* sales = favorites.findChildByName(u"Sales");
    ASSERT_NE(sales, nullptr);

    struct Case {
        const char* name;
        DbItem* target;
        UINT command;
        bool enabled;
    };
    // Most commands appear with a target that allows them and one that does not, so a command that
    // is always on or always off fails a row.
    const Case cases[] = {
        {"favorites: a plain connection", &plain, DbTreeCtrl::AddToFavoritesCommand, true},
        {"favorites: one already", sales, DbTreeCtrl::AddToFavoritesCommand, false},
        {"favorites: a dictionary", &dictionary, DbTreeCtrl::AddToFavoritesCommand, false},
        {"add: a table", &table, DbTreeCtrl::AddToReportCommand, true},
        {"add: a connection", &plain, DbTreeCtrl::AddToReportCommand, false},
        {"rename: a favorite", sales, DbTreeCtrl::RenameFavoriteCommand, true},
        {"rename: another", &plain, DbTreeCtrl::RenameFavoriteCommand, false},
        {"remove: a table not used", &table, DbTreeCtrl::RemoveFromReportCommand, false},
        {"properties: stored pairs", &plain, DbTreeCtrl::PropertiesCommand, true},
        {"properties: none", &command, DbTreeCtrl::PropertiesCommand, false},
        {"command: Add Command alone", &command, DbTreeCtrl::AddCommandToReportCommand, true},
        {"repository delete", &plain, DbTreeCtrl::DeleteRepositoryItemCommand, false},
        {"refresh", &table, DbTreeCtrl::RefreshCommand, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HTREEITEM shown = explorer.findTreeItem(*c.target);
        // The answer depends on the selection as well as on the target, so each row clears what
        // the row before it selected and then sets both.
        explorer.selectItem(nullptr, TRUE);
        explorer.SelectItem(shown);
        explorer.setTargetItem(shown);
        EXPECT_EQ(explorer.isContextCommandEnabled(c.command), c.enabled);
    }
    // Two items selected, one of them "Add Command": not offered.
    explorer.SetItemSelected(explorer.findTreeItem(table));
    // The table is still selected from the row above or selected again just before, so this makes
    // two selected items. The target alone would allow the command, as its row in the table
    // showed.
    explorer.SetItemSelected(explorer.findTreeItem(command));
    explorer.setTargetItem(explorer.findTreeItem(command));
    EXPECT_FALSE(explorer.isContextCommandEnabled(DbTreeCtrl::AddCommandToReportCommand));
    explorer.setTargetItem(nullptr);
    EXPECT_FALSE(explorer.isContextCommandEnabled(DbTreeCtrl::RefreshCommand)) << "nothing without a target";

    // A right-click on the plain connection and "p" choose its properties.
    explorer.selectItem(nullptr, TRUE);
    driver.rightClickAt(ownerPointOf(explorer, plain));
    // The menu entry is chosen by its letter while the menu is open.
    driver.type(u"p");
    pump();
    // Exactly one call also proves that asking whether the properties command is enabled, as the
    // loop did, opens nothing.
    ASSERT_EQ(recorded.shown, 1);
    EXPECT_EQ(recorded.properties, CString(u"Database DLL=lmdb_sqlite.dll"));
    // The target was null before the click, so the right-click itself must have set it.
    EXPECT_EQ(explorer.getDbItem(explorer.getTargetItem()), &plain);
}

} // namespace
