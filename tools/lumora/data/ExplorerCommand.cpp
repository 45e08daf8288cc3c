/*
 * Builds the database explorer's tree in a hidden rendering setup, prints it as indented text and
 * can draw it into a PNG. runExplorer reads the options and either passes on to RunExplorerConnect
 * or lets an ExplorerRun work in a fixed order: window and tree, top folders, the nodes of the
 * path, the tree control, then the output. The items hang from the root in the explorer item
 * cache, not from the run itself, so the run's destructor releases that cache too. Each step
 * writes its own error and comes back with exit code 1.
 */
#include "tools/lumora/data/ExplorerCommand.h"
#include "tools/lumora/data/ExplorerDataSets.h"

#include "database/explorer/DbItem.h"
#include "database/explorer/PersistentConnection.h"
#include "database/explorer/TranslateItemName.h"
#include "designer/database/DbTreeCtrl.h"
#include "designer/database/ExplorerItemCache.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QEDriverCatalog.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "platform/base/Utf.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "tools/lumora/data/ExplorerConnectRun.h"
#include "tools/lumora/host/EngineFolders.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The explorer's window as the picture shows it, in pixels.
constexpr int ExplorerWidth = 360;
constexpr int ExplorerHeight = 480;

// Empty pieces are dropped, so "/Favorites//x/" gives "Favorites" and "x", and an empty path gives
// no segments.
std::vector<std::string> explorerPathSegments(const std::string& path)
{
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash, find returns npos, which is cut to the length so that the last
        // piece needs no case of its own. For "a/b" the ends are 1 and 3, then start becomes 4,
        // past the length of 3, and the loop stops.
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// The child that a path segment names: by its internal or shown name, or a
// driver by its library without the ending.
DbItem* explorerChildNamed(const DbItem& parent, const std::string& segment)
{
    const CString wanted = CString::FromUtf8(segment);
    // The first match in child order wins. The internal and shown names must match exactly, the
    // library name without regard to case.
    for (int32_t i = 0; i < parent.getChildCount(); ++i) {
        DbItem* child = nullptr;
        if (!parent.getChildAt(i, child))
            continue;
        if (child->getName() == wanted || translateItemName(child->getName()) == wanted)
            return child;
        if (!child->getDatabaseDllName().IsEmpty() &&
            CString(QEDriverCatalog::baseName(child->getDatabaseDllName().GetString())).CompareNoCase(wanted) == 0)
            return child;
    }
    return nullptr;
}

// The sample database of the build (or of the installed tree).
std::string explorerDefaultDatabase()
{
    // For each engine folder the build's layout is tried before the installed one, and the first
    // regular file found is the answer. The error_code overload makes a folder that is missing or
    // cannot be read count as no match instead of throwing.
    for (const std::string& folder : EngineFolders()) {
        for (const char* relative : {"../samples/database/sample.sqlite", "../share/lumora/database/sample.sqlite"}) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / relative;
            std::error_code failure;
            if (std::filesystem::is_regular_file(candidate, failure))
                return candidate.lexically_normal().string();
        }
    }
    // An empty result is not an error here. connectDriver refuses it, while a path that reaches no
    // driver still prints its tree.
    return {};
}

// Holds for one run the resource handle and window renderer that the explorer's windows need, and
// gives back the previous ones at its end. It cannot be copied, since a second object would
// restore the same settings again.
class ExplorerRun {
public:
    ExplorerRun() : m_tree(nullptr, DbTreeCtrl::ServerExplorerMode, nullptr)
    {
        // The tree object is already constructed when this body runs, but its window is made only
        // in run, by which time the resources and the renderer are in place.
        InstallStandardControls();
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        m_previousRenderer = SetWindowRenderer(&m_renderer);
    }
    ~ExplorerRun()
    {
        // The order counts: the child window goes before its parent, both before the cached items,
        // and all of them while this run's renderer is still set. The previous renderer must be
        // back before m_renderer is destroyed as a member.
        m_tree.DestroyWindow();
        m_window.DestroyWindow();
        releaseExplorerItemCache();
        SetWindowRenderer(m_previousRenderer);
        AfxSetResourceHandle(m_previousResources);
        // MFC frees the temporary CWnd objects of its handle map in a message loop's idle time.
        // The run has no such loop, so they are freed here.
        CWnd::DeleteTempMap();
    }
    ExplorerRun(const ExplorerRun&) = delete;
    ExplorerRun& operator=(const ExplorerRun&) = delete;

    int run(const std::string& path, const std::string& database, const std::string& png)
    {
        // The window is made by the plain API and then subclassed, so that m_window stands for it
        // and the destructor can destroy it. Both it and the tree are visible because hidden
        // windows get no painting, which the picture further down depends on.
        HWND window = CreateWindowExW(0, u"#32770", u"Database Explorer", WS_POPUP | WS_VISIBLE, 0, 0,
            ExplorerWidth, ExplorerHeight, nullptr, nullptr, nullptr, nullptr);
        if (!window || !m_window.SubclassWindow(window) ||
            !m_tree.create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                RECT{0, 0, ExplorerWidth, ExplorerHeight}, &m_window, 1001, FALSE)) {
            ReportCommandError("the explorer's window could not be made");
            return 1;
        }
        // Comes before any driver is opened: connectDriver takes the connection manager from the
        // item cache and gives up without one.
        if (!m_tree.initialise()) {
            ReportCommandError("the query engine's connection manager could not be had");
            return 1;
        }
        DbItem& root = fillTopLevel();
        if (const int code = expand(root, path, database))
            return code;
        // The control is filled only now, when the items are complete: expand sets the open marks
        // on the DbItem objects, and print then asks the control for their labels.
        if (!m_tree.fillTree()) {
            ReportCommandError("the explorer's tree could not be shown");
            return 1;
        }
        print(root, 0);
        // Without a picture the flush decides the exit code, so text that could not be written out
        // ends in 1.
        if (png.empty())
            return std::fflush(stdout) == 0 ? 0 : 1;
        // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes the tree in, so
        // no message loop is needed before the renderer is asked for the image.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC image = m_renderer.imageOf(window);
        if (!image) {
            ReportCommandError("the explorer was never drawn; %s was not written", TerminalSafe(png).c_str());
            return 1;
        }
        // The picture goes to the file name that WriteBeside passes in, which need not be `png`
        // itself.
        return WriteBeside(png, true, [&](const std::string& file) { return WriteDCToPng(image, file.c_str()); })
            ? 0
            : 1;
    }

private:
    DbItem& addTop(DbItem& root, const char16_t* name, int32_t kind)
    {
        auto folder = std::make_unique<DbItem>(kind);
        folder->setName(name);
        folder->setImage(DbTreeCtrl::FolderImage);
        // The reference is taken before the move. Moving the unique_ptr passes on ownership
        // without relocating the item, so callers can go on filling the folder below its parent.
        DbItem& added = *folder;
        root.addChild(std::move(folder), false);
        return added;
    }
    // The server explorer's top folders, each filled by its own source.
    DbItem& fillTopLevel()
    {
        ExplorerItemCache& cache = GetExplorerItemCache();
        // Replacing the root destroys the items of an earlier tree, so no pointer to one may be
        // used after this. The root itself is not printed: print begins with its children at depth
        // 0.
        cache.root = std::make_unique<DbItem>(DbItem::FolderKind);
        DbItem& root = *cache.root;
        root.setExpanded(true);
        DbItem& current = addTop(root, u"Current Connections", DbItem::FolderKind);
        m_tree.fillCurrentConnections(current);
        LoadFavoriteConnections(addTop(root, u"Favorites", DbItem::FolderKind));
        LoadConnectionHistory(addTop(root, u"History", DbItem::FolderKind));
        m_tree.fillDriverList(addTop(root, u"Create New Connection", DbItem::NewConnectionFolderKind));
        // May put a folder in front of the four made above. The loop below therefore recognises
        // the current connections by address and not by index.
        AddHandedOverDataSets(m_tree, root);
        for (int32_t i = 0; i < root.getChildCount(); ++i) {
            DbItem* folder = nullptr;
            // The server explorer shows its current connections open, as they are.
            if (root.getChildAt(i, folder) && folder != &current)
                m_tree.addPlaceholder(*folder);
        }
        return root;
    }
    // Opens each node the path names; a driver at its end connects to the
    // database and lists its tables.
    int expand(DbItem& root, const std::string& path, const std::string& database)
    {
        // Each segment is looked up only among the children of the node before it. An empty path
        // opens nothing and succeeds.
        DbItem* node = &root;
        for (const std::string& segment : explorerPathSegments(path)) {
            DbItem* child = explorerChildNamed(*node, segment);
            if (!child) {
                ReportCommandError("%s: no such item in the explorer", TerminalSafe(segment).c_str());
                return 1;
            }
            node = child;
            // The open mark is what makes print go into the node's children.
            node->setExpanded(true);
            // A driver connects as soon as it is reached, so a further segment is looked up among
            // its new children. "Create New Connection/lmdb_sqlite/sample.sqlite" first connects
            // and then finds the item that connectDriver named after the file.
            if (node->getKind() == DbItem::DriverKind) {
                if (const int code = connectDriver(*node, database))
                    return code;
            }
        }
        return 0;
    }
    int connectDriver(DbItem& driver, const std::string& database)
    {
        ComPtr<IQEEngine> engine;
        const ComPtr<IQEConnectionManager>& manager = GetExplorerItemCache().manager;
        ComPtr<IQEConnection> connection;
        // The order of the conditions matters: newConnection is called through `engine`, which
        // getEngineSession fills just before it. The pointer is tested as well, so that a success
        // code without a connection is also refused.
        if (database.empty() || !manager || !m_tree.getEngineSession(engine) || FAILED(engine->newConnection(connection.out())) ||
            !connection) {
            ReportCommandError("%s: no database to connect to", TerminalSafe(database).c_str());
            return 1;
        }
        // The file "/tmp/a.sqlite" gives the text "Database={/tmp/a.sqlite}". The text and the
        // driver name must be set before connect, which is given neither.
        const std::u16string text = u"Database={" + FromUtf8(database) + u"}";
        connection->setDriverName(driver.getDatabaseDllName().GetString());
        connection->putConnectionText(text.c_str());
        if (FAILED(connection->connect(QEConnectNormal))) {
            ReportCommandError("%s: the connection failed", TerminalSafe(database).c_str());
            return 1;
        }
        // The VARIANT only borrows the connection's pointer. No reference is added for it, so it
        // must not be cleared: VariantClear would release the reference that `connection` still
        // holds.
        VARIANT wrapped;
        VariantInit(&wrapped);
        wrapped.vt = VT_DISPATCH;
        wrapped.pdispVal = connection.get();
        ComPtr<IQEDriverInfo> info;
        if (FAILED(manager->wrapConnection(wrapped, info.out())) || !info) {
            ReportCommandError("%s: the connection could not be listed", TerminalSafe(database).c_str());
            return 1;
        }
        // The driver's earlier children are dropped only once the new connection works and has
        // been wrapped. Pointers to them are dead from here on.
        driver.deleteAllChildren();
        auto item = std::make_unique<DbItem>(info.get());
        // The folders are left off: "/data/sales.sqlite" is shown as "sales.sqlite".
        item->setName(CString::FromUtf8(std::filesystem::path(database).filename().string()));
        item->setImage(22744);
        item->setExpanded(true);
        m_tree.fillItemFromConnection(*item, false);
        m_tree.prepareTableListing();
        ComPtr<IQECollection> children;
        // On a failure here `item` is still owned by this function and goes with it, leaving the
        // driver without children.
        if (FAILED(info->refresh()) || FAILED(info->getChildren(children.out()))) {
            ReportCommandError("%s: the tables could not be listed", TerminalSafe(database).c_str());
            return 1;
        }
        m_tree.listTables(*item, children.get());
        m_tree.addPlaceholder(*item);
        // Comes last because the calls above use the item through `item`, which is null after the
        // move.
        driver.addChild(std::move(item), false);
        return 0;
    }
    // One line a node: indented two spaces a level, its label as the tree
    // shows it; the children of open nodes below it.
    void print(const DbItem& node, int depth)
    {
        for (int32_t i = 0; i < node.getChildCount(); ++i) {
            DbItem* child = nullptr;
            if (!node.getChildAt(i, child))
                continue;
            // An item that the control does not hold has no handle and falls back to its
            // translated name.
            const HTREEITEM shown = m_tree.findTreeItem(*child);
            const CString label = shown ? m_tree.getItemText(shown) : translateItemName(child->getName());
            std::printf("%s%s\n", std::string(static_cast<size_t>(depth) * 2, ' ').c_str(),
                TerminalSafe(label.view()).c_str());
            if (child->isExpanded())
                print(*child, depth + 1);
        }
    }
    // Declared before the windows, so that it is destroyed after them.
    HeadlessRenderer m_renderer;
    WindowRenderer* m_previousRenderer = nullptr;
    HINSTANCE m_previousResources = nullptr;
    CWnd m_window;
    DbTreeCtrl m_tree;
};

int runExplorer(const CommandArguments& arguments)
{
    // Made first and so destroyed last, after the explorer and the data sets of either branch.
    const ReportHost host;
    if (arguments.has("--connect")) {
        // Keeps the order of the command line: "--add A B --add C" gives A, B, C. The order has an
        // effect, since RunExplorerConnect links each table to those already in the report.
        std::vector<std::string> tables;
        for (size_t i = 0; i < arguments.repeatedInOrder().size(); ++i) {
            if (arguments.repeatedInOrder()[i].first != "--add")
                continue;
            tables.push_back(arguments.repeatedInOrder()[i].second);
            for (const std::string& word : arguments.wordsAfter(i))
                tables.push_back(word);
        }
        if (!arguments.has("--file") || !arguments.has("--report") || tables.empty()) {
            ReportCommandError("--connect needs --file DATABASE, --add TABLE... and --report REPORT");
            return 1;
        }
        return RunExplorerConnect(arguments.value("--connect"), arguments.value("--file"), tables,
            arguments.value("--report"));
    }
    const std::string database =
        arguments.has("--database") ? arguments.value("--database") : explorerDefaultDatabase();
    // Must stand before the explorer: fillTopLevel asks for the handed-over list, and the list is
    // cleared only after the explorer has gone.
    const ExplorerDataSets dataSets(arguments.values("--dataset"));
    ExplorerRun explorer;
    return explorer.run(arguments.has("--expand") ? arguments.value("--expand") : std::string(), database,
        arguments.has("--render") ? arguments.value("--render") : std::string());
}

} // namespace

const std::vector<HostCommand>& ExplorerCommands()
{
    // Built on the first call and kept, so the returned reference holds until the program ends.
    static const std::vector<HostCommand> commands = {
        {"explorer", "", {{"--expand", "PATH"}, {"--database", "FILE"}, {"--render", "FILE.png"},
            {"--dataset", "NAME", true}, {"--connect", "DLL"}, {"--file", "DATABASE"},
            {"--add", "TABLE", true, false, true}, {"--report", "REPORT"}},
            "Print the database explorer's tree, one node a line, indented two spaces a level: \"Current "
            "Connections\", \"Favorites\", \"History\" and \"Create New Connection\" with the query engine's "
            "drivers. --expand opens the nodes of PATH, names separated by \"/\" (a driver also by its library "
            "without the ending, such as lmdb_sqlite); a driver at its end connects to the SQLite file FILE of "
            "--database (by default the sample database) and lists its tables by category. --render draws the "
            "tree as the explorer shows it into FILE.png. Each --dataset hands a data set of that name over as a "
            "development-environment host would, listed under \"Project Data\" > \"ADO.NET DataSets\". --connect DLL "
            "--file DATABASE --add TABLE... --report REPORT connects the database expert's explorer on REPORT to "
            "DATABASE through the driver DLL, adds each TABLE as a double-click on it does, links it as add-table "
            "does, and saves REPORT.",
            runExplorer, CommandOutput{.option = "--render", .inputOptions = {"--database"}}},
    };
    return commands;
}
