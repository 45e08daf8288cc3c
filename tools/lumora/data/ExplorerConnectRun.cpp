/*
 * Opens a report for writing, connects the database expert's tree to a database file, adds and
 * links the named tables, and saves the report under its own name. RunExplorerConnect goes through
 * these steps in order and stops at the first failure with exit code 1. The only save comes after
 * the last table, so an earlier failure saves nothing. ExplorerConnectWindow holds the window, the
 * renderer and the resource handle for that time, and its tree works on the same data interface
 * that the tables are counted in.
 */
#include "tools/lumora/data/ExplorerConnectRun.h"

#include "database/explorer/DbItem.h"
#include "database/interface/DBDataInterface.h"
#include "designer/database/DbTreeCtrl.h"
#include "designer/database/ExplorerItemCache.h"
#include "foundation/document/CSDoc.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/WindowState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "resources/ModuleResources.h"
#include "tools/lumora/data/ReportTables.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr const char* ConnectNothingSaved = "; nothing was saved";

// The table named exactly `name` below the connection's item, in its
// category folders too.
DbItem* connectFindTable(const DbItem& parent, const CString& name)
{
    // Goes depth first in child order, and the first table with exactly this name wins, upper and
    // lower case included.
    for (int32_t i = 0; i < parent.getChildCount(); ++i) {
        DbItem* child = nullptr;
        if (!parent.getChildAt(i, child))
            continue;
        if (child->getKind() == DbItem::TableKind && child->getName() == name)
            return child;
        // Only category and qualifier items are entered, so whatever hangs below a table is not
        // searched. Null from one folder lets the loop go on to the next.
        if (child->getKind() == DbItem::CategoryKind || child->getKind() == DbItem::QualifierKind)
            if (DbItem* found = connectFindTable(*child, name))
                return found;
    }
    return nullptr;
}

// The explorer's window and tree over the report's data interface.
class ExplorerConnectWindow {
public:
    // The data interface is not owned here. It has to outlive this object, which holds because the
    // caller declares the document first.
    explicit ExplorerConnectWindow(DBDataInterface* data) : m_tree(data, DbTreeCtrl::DatabaseExpertMode, nullptr)
    {
        InstallStandardControls();
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        m_previousRenderer = SetWindowRenderer(&m_renderer);
    }
    ~ExplorerConnectWindow()
    {
        // The tree goes before its parent window, and the renderer is replaced only when both are
        // gone, since it is a member of this object.
        m_tree.DestroyWindow();
        m_window.DestroyWindow();
        releaseExplorerItemCache();
        SetWindowRenderer(m_previousRenderer);
        AfxSetResourceHandle(m_previousResources);
        CWnd::DeleteTempMap();
    }
    ExplorerConnectWindow(const ExplorerConnectWindow&) = delete;
    ExplorerConnectWindow& operator=(const ExplorerConnectWindow&) = delete;

    bool create()
    {
        HWND window = CreateWindowExW(0, u"#32770", u"Database Expert", WS_POPUP, 0, 0, 360, 480, nullptr, nullptr,
            nullptr, nullptr);
        // The chain stops at the first step that fails, and the destructor cleans up what was made
        // by then. The tree is filled here because the caller next reads the item cache's root,
        // which it does not make itself.
        return window && m_window.SubclassWindow(window) &&
            m_tree.create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, RECT{0, 0, 360, 480}, &m_window, 1001, FALSE) &&
            m_tree.fillTree();
    }
    DbTreeCtrl& tree() { return m_tree; }

private:
    HeadlessRenderer m_renderer;
    WindowRenderer* m_previousRenderer = nullptr;
    HINSTANCE m_previousResources = nullptr;
    CWnd m_window;
    DbTreeCtrl m_tree;
};

} // namespace

int RunExplorerConnect(const std::string& dll, const std::string& database, const std::vector<std::string>& tables,
    const std::string& report)
{
    std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (const uint32_t status = document->openDocument(CString::FromUtf8(report), CSDoc::OpenReadWrite, FALSE)) {
        ReportOpenFailure(report, status);
        return 1;
    }
    const RDReportDefinition* definition = document->getReportDefinition();
    RDDataInterfaceBase* base = definition ? definition->getDataInterface() : nullptr;
    // The class is checked before the cast below. A missing definition, a missing interface and
    // one of another class all end in the same message.
    if (!base || !base->IsKindOf(RUNTIME_CLASS(DBDataInterface))) {
        ReportCommandError("%s: the report has no database side", TerminalSafe(report).c_str());
        return 1;
    }
    auto& data = *static_cast<DBDataInterface*>(base);
    ExplorerConnectWindow explorer(&data);
    if (!explorer.create()) {
        ReportCommandError("the explorer's tree could not be shown");
        return 1;
    }
    DbTreeCtrl& tree = explorer.tree();
    DbItem* drivers = GetExplorerItemCache().root->findItem(false, u"Create New Connection", 1);
    // The folder is expanded first because findChildByDll looks among its children.
    if (!drivers || !tree.expandItem(*drivers, 0, false)) {
        ReportCommandError("the explorer lists no drivers");
        return 1;
    }
    DbItem* driver = drivers->findChildByDll(CString::FromUtf8(dll));
    if (!driver || driver->getKind() != DbItem::DriverKind) {
        ReportCommandError("%s: no such driver in the explorer", TerminalSafe(dll).c_str());
        return 1;
    }
    std::error_code failure;
    // "sales.sqlite" given in "/data" becomes "/data/sales.sqlite", so the driver gets a path that
    // does not depend on the current folder. If that cannot be worked out, the text is used as it
    // was given.
    const std::filesystem::path absolute = std::filesystem::absolute(database, failure);
    // The count is a second test of success: the call must also have added a child, for example
    // from 0 to 1.
    const int32_t before = driver->getChildCount();
    if (!tree.openDatabaseFile(*driver, CString::FromUtf8(failure ? database : absolute.string())) ||
        driver->getChildCount() <= before) {
        ReportCommandError("%s: the explorer could not connect to it%s", TerminalSafe(database).c_str(),
            ConnectNothingSaved);
        return 1;
    }
    DbItem* connection = nullptr;
    // The connection just made is taken to be the driver's last child; the count test above
    // ensures that there is one.
    driver->getChildAt(driver->getChildCount() - 1, connection);
    std::string added;
    for (const std::string& name : tables) {
        DbItem* table = connectFindTable(*connection, CString::FromUtf8(name));
        if (!table) {
            ReportCommandError("%s: no table %s in %s%s", TerminalSafe(report).c_str(), TerminalSafe(name).c_str(),
                TerminalSafe(database).c_str(), ConnectNothingSaved);
            return 1;
        }
        // Success is read from the number of tables. With 2 in the report the new one must get
        // index 2 and the count must become 3; any other count ends the command.
        const int32_t index = data.getNumberOfTables();
        tree.addItemToReport(table, true);
        int32_t links = 0;
        if (data.getNumberOfTables() != index + 1) {
            ReportCommandError("%s: the table was not added%s", TerminalSafe(name).c_str(), ConnectNothingSaved);
            return 1;
        }
        // Runs for each table straight after it was added, so a table can also be linked to one
        // added earlier in the same run. `links` receives the number for the output line.
        if (const uint32_t status = LinkToEarlierReportTables(data, index, links)) {
            ReportHostFailure(name, status, ConnectNothingSaved);
            return 1;
        }
        // The alias is read back from the report and not taken from the name. A table Orders with
        // that alias and one link gives "added Orders as Orders, 1 link".
        added += "added " + TerminalSafe(name) + " as " + TerminalSafe(data.getTableAlias(index).view()) + ", " +
            std::to_string(links) + (links == 1 ? " link\n" : " links\n");
    }
    if (!document->OnSaveDocument(CString::FromUtf8(report))) {
        // The save itself only answers yes or no, so the reason is fetched from the document.
        ReportWriteFailure(report, document->getLastOpenOrSaveStatus(), ConnectNothingSaved);
        return 1;
    }
    // Held back until the save has succeeded, so that no table is announced that was not saved.
    std::fputs(added.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
