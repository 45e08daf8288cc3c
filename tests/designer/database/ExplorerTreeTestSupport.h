/*
 * Gives a test a real DbTreeCtrl over a real SQLite engine, with its surroundings kept apart from
 * the user's own. SetUp redirects the resources, registry key and configuration folder; the test
 * then builds items under the shared cache's root or makes a database and connects to it, and
 * calls makeTree to show the result. The root lives in the process-wide explorer item cache and
 * not in the fixture, so the cache is released both before and after each test. TearDown takes
 * things apart in a fixed order, tree first.
 */
#pragma once
// What the explorer tree's tests share: a tree in a test window, driven by
// keys and clicks; a SQLite engine (its connection manager becomes the
// process's, released after each test); a private registry, profile and
// saved connections folder; databases made for a test; and the names of an
// item's children.
#include "database/explorer/DbItem.h"
#include "designer/database/DbTreeCtrl.h"
#include "designer/database/ExplorerItemCache.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/IQEConnection.h"
#include "database/explorer/DBTVItem.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/base/Utf.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/registry/Registry.h"
#include "resources/ModuleResources.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/widgets/trees/TreeTestFixture.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace explorertest {

// A child that getChildAt does not hand over is skipped, so the result can be shorter than
// getChildCount.
inline std::vector<CString> childNames(const DbItem& parent)
{
    std::vector<CString> names;
    for (int32_t i = 0; i < parent.getChildCount(); ++i) {
        DbItem* child = nullptr;
        if (parent.getChildAt(i, child))
            names.push_back(child->getName());
    }
    return names;
}

// Creates the key under HKEY_CURRENT_USER if it is not there yet. It has to return void because
// ASSERT_EQ leaves the function with a plain return.
inline void writeUserSetting(const char16_t* path, const char16_t* name, const char16_t* text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The size is in bytes and counts the terminating null, as REG_SZ data requires: u"abc" gives
    // (3 + 1) * 2 = 8.
    const auto bytes = static_cast<DWORD>((std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t));
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes), ERROR_SUCCESS);
    RegCloseKey(key);
}

class ExplorerTreeTest : public TreeTestFixture {
protected:
    void SetUp() override
    {
        TreeTestFixture::SetUp();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        // An earlier test in this process may have left items in the cache; the tree must not
        // start from them.
        releaseExplorerItemCache();
        module.SetRegistryKey(u"Orvanta");
        connections = std::make_unique<ScopedEnvironment>("XDG_CONFIG_HOME", folder.path().c_str());
    }
    void TearDown() override
    {
        // The tree goes before the cache is released and before the base class tears down, so it
        // is never left showing items that are gone.
        tree.reset();
        releaseExplorerItemCache();
        GetExplorerItemCache().exclusionsRead = false;
        TreeTestFixture::TearDown();
        AfxSetResourceHandle(previousResources);
    }
    // A tree of `mode` on the test's engine, made and filled.
    DbTreeCtrl& makeTree(int32_t mode = DbTreeCtrl::DatabaseExpertMode, bool multiSelect = false)
    {
        // A second call replaces the tree, so a reference from an earlier call is no longer valid
        // after it.
        tree = std::make_unique<DbTreeCtrl>(nullptr, mode, nullptr);
        tree->setEngineSession(static_cast<IQEEngine*>(engine.get()));
        EXPECT_TRUE(tree->create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
            RECT{treeLeft, treeTop, treeLeft + 300, treeTop + 260}, &owner, 21, multiSelect ? TRUE : FALSE));
        return *tree;
    }
    // Where a person points at the item's label, in the owner's client coordinates.
    POINT ownerPointOf(DbTreeCtrl& explorer, const DbItem& item)
    {
        // The rectangle is in the tree's client coordinates, and TRUE limits it to the label's
        // text. A label from 20 to 80 across and 16 to 32 down gives the point (24, 24), which
        // then goes through screen coordinates to the owner's. The item must already be in the
        // tree.
        RECT label{};
        EXPECT_TRUE(explorer.getItemRect(explorer.findTreeItem(item), &label, TRUE));
        POINT point{label.left + 4, (label.top + label.bottom) / 2};
        ::ClientToScreen(explorer.m_hWnd, &point);
        ::ScreenToClient(owner.m_hWnd, &point);
        return point;
    }
    // Makes the root on first use and afterwards returns the same one, until the cache is
    // released. Items added here are in the process-wide cache, not in the fixture.
    DbItem& root()
    {
        ExplorerItemCache& cache = GetExplorerItemCache();
        if (!cache.root) {
            cache.root = std::make_unique<DbItem>(DbItem::FolderKind);
            cache.root->setExpanded(true);
        }
        return *cache.root;
    }
    // A folder under `parent`, shown expanded.
    static DbItem& addFolder(DbItem& parent, const char16_t* name, int32_t kind = DbItem::FolderKind)
    {
        auto folder = std::make_unique<DbItem>(kind);
        folder->setName(name);
        folder->setImage(DbTreeCtrl::FolderImage);
        folder->setExpanded(true);
        // Taken before the move, since folder is null afterwards. The item stays at the same
        // address, so the reference holds for as long as the parent keeps the child.
        DbItem& added = *folder;
        parent.addChild(std::move(folder), false);
        return added;
    }
    // Returns null when the engine does not offer the source interface; infoOf uses the result
    // directly and so relies on getting one.
    ComPtr<IQEConnectionManager> manager()
    {
        auto source = ComPtr<IQEConnectionManagerSource>::query(static_cast<IQEEngine*>(engine.get()), IID_IQEConnectionManagerSource);
        ComPtr<IQEConnectionManager> made;
        if (source)
            source->getConnectionManager(made.out());
        return made;
    }
    // A connected connection of the engine to `path`.
    ComPtr<IQEConnection> connect(const std::u16string& path)
    {
        ComPtr<IQEConnection> connection;
        engine->newConnection(connection.out());
        // The path goes in braces: /tmp/a.db becomes Database={/tmp/a.db}.
        const std::u16string text = u"Database={" + path + u"}";
        connection->putConnectionText(text.c_str());
        EXPECT_EQ(connection->connect(QEConnectNormal), S_OK);
        return connection;
    }
    // The connection as the manager's info.
    ComPtr<IQEDriverInfo> infoOf(IQEConnection* connection)
    {
        VARIANT wrapped;
        VariantInit(&wrapped);
        // The variant only borrows the pointer: no reference is added here, so there is no
        // VariantClear, which would release one that belongs to the caller.
        wrapped.vt = VT_DISPATCH;
        wrapped.pdispVal = connection;
        ComPtr<IQEDriverInfo> info;
        EXPECT_EQ(manager()->wrapConnection(wrapped, info.out()), S_OK);
        return info;
    }
    // A database file made by the SQL statements.
    std::u16string makeDatabase(const char* name, const char* statements)
    {
        const std::string path = (folder.path() / name).string();
        sqlite3* database = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database, statements, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(database);
        return FromUtf8(path);
    }
    // Lists one level only, in sibling order, without going into children; a null parent means the
    // top level. makeTree must have been called first.
    std::vector<CString> treeTexts(HTREEITEM parent) const
    {
        std::vector<CString> texts;
        for (HTREEITEM child = parent ? tree->GetChildItem(parent) : tree->GetRootItem(); child;
             child = tree->GetNextSiblingItem(child))
            texts.push_back(tree->getItemText(child));
        return texts;
    }

    ScratchRegistry registry;
    TestModule module;
    // Members are destroyed in reverse order, so the folder outlasts the environment setting that
    // names it and the engine that may have files open in it.
    TemporaryFolder folder;
    std::unique_ptr<ScopedEnvironment> connections;
    ComPtr<SqliteEngine> engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    std::unique_ptr<DbTreeCtrl> tree;
    HINSTANCE previousResources = nullptr;
};

} // namespace explorertest
