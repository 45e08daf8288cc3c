// Adding what an explorer item stands for to the report: a table, a new SQL
// command of a connection, a database file; and taking a table's mark off.
#include "designer/database/DbTreeCtrl.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/parameters/CommandParameterMarks.h"
#include "database/devenv/DBDevelopmentEnvironment.h"
#include "database/engine/QEFailures.h"
#include "database/explorer/DbItem.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "designer/database/ExplorerItemCache.h"
#include "designer/database/ReportCommand.h"
#include "designer/database/SQLCommandDialog.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/CSString.h"
#include "platform/user/MessageBox.h"

#include <vector>

namespace {

// The status for a cancel by the user; the methods below show no error box for it.
constexpr uint32_t ReportUserCancelled = 14597;
constexpr uint32_t ReportEnvironmentErrorId = 45569;
constexpr uint32_t ReportEnvironmentCaptionId = 45568;

// The SQL command dialog in add mode, its repository option hidden: the
// text and the parameters it refers to on OK.
bool runSqlCommandDialog(CWnd* parent, CString& sql, PromptParameterValueList& parameters)
{
    SQLCommandDialog dialog(parent, SQLCommandModel::AddMode, true);
    dialog.setCommandText(sql);
    (void)copyParameterList(parameters, dialog.getParameters());
    // Cleared once the dialog has its copy: on OK the list is filled anew from the dialog, and on
    // Cancel it is left empty while sql keeps its old text.
    deleteAllParameters(parameters);
    if (dialog.DoModal() != IDOK)
        return false;
    sql = dialog.getCommandText();
    return copyParameterList(dialog.getParameters(), parameters) == 0;
}

DbTreeCtrl::SqlCommandRunner& reportSqlCommandRunner()
{
    // Shared by all tree controls; while it is empty, createCommand uses the built-in dialog.
    static DbTreeCtrl::SqlCommandRunner runner;
    return runner;
}

CString reportLoaded(uint32_t id)
{
    CSString text;
    return text.loadStringSafe(id) ? CString(text) : CString();
}

CString reportTakeText(BSTR text)
{
    // This function takes the string over and frees it, so a caller must not free it again. The
    // length comes from the BSTR itself, so an embedded NUL does not cut the text.
    CString taken = text ? CString(std::u16string_view(text, SysStringLen(text))) : CString();
    SysFreeString(text);
    return taken;
}

// The report's table of this name on this connection; none when it has none.
DBDatabaseTable* reportTableOf(const DBDataInterface& data, IQETable& table)
{
    BSTR text = nullptr;
    const CString name = SUCCEEDED(table.getQualifiedName(&text)) ? reportTakeText(text) : CString();
    ComPtr<IQEConnection> connection;
    if (FAILED(table.getConnection(connection.out())) || !connection)
        return nullptr;
    const DBDatabaseTableList& tables = data.getTables();
    for (int32_t i = 0; i < tables.getSize(); ++i) {
        DBDatabaseTable* each = tables.getTable(i);
        // The name is compared first, without regard to case, so connections are compared just for
        // tables that can match.
        if (!each || !each->get() || each->getQualifiedName().CompareNoCase(name) != 0)
            continue;
        // The name alone is not enough: one report may hold an Orders table from each of two
        // servers, and the one on this connection is wanted.
        ComPtr<IQEConnection> other;
        VARIANT_BOOL same = VARIANT_FALSE;
        if (SUCCEEDED(each->get()->getConnection(other.out())) && other &&
            SUCCEEDED(connection->isSameConnection(other.get(), 1, &same)) && same != VARIANT_FALSE)
            return each;
    }
    return nullptr;
}

// The report's table the explorer's table item stands for.
DBDatabaseTable* reportTableOfItem(const DBDataInterface& data, DbItem& item)
{
    // adopt takes over the reference that getInfo hands out, so info releases it on every way out.
    const ComPtr<IQEDriverInfo> info = ComPtr<IQEDriverInfo>::adopt(item.getInfo());
    LONG type = -1;
    ComPtr<IQETable> table;
    if (!info || FAILED(info->getInfoType(&type)) || type != QEInfoTable || FAILED(info->getTable(table.out()))
        || !table)
        return nullptr;
    return reportTableOf(data, *table);
}

} // namespace

DbTreeCtrl::SqlCommandRunner DbTreeCtrl::setSqlCommandRunner(SqlCommandRunner runner)
{
    SqlCommandRunner previous = std::move(reportSqlCommandRunner());
    reportSqlCommandRunner() = std::move(runner);
    return previous;
}

void DbTreeCtrl::addItemToReport(DbItem* item, bool force)
{
    if (!item || !m_dataInterface)
        return;
    // There are two ways in. An item without driver info can be a command of a data environment,
    // recognised by its flag and looked up by name; an item with info is asked for its table
    // directly.
    if (!item->hasInfo()) {
        if (!item->getCommandFlag())
            return;
        CDEIDispatchList commands;
        CDEIDispatchList connections;
        CDEIDispatchList environments;
        // A failed enumeration counts as not found, so both cases end in the same message. The
        // result is an index into commands, which is not changed below.
        const int32_t found = EnumerateDataEnvironments(commands, connections, environments) == 0
            ? findDataEnvironmentCommand(*item, commands)
            : -1;
        if (found < 0) {
            CString text = reportLoaded(ReportEnvironmentErrorId);
            text.Replace(u"%1s", item->getName());
            MessageBoxW(m_hWnd, text.GetString(), reportLoaded(ReportEnvironmentCaptionId).GetString(),
                MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        const auto index = static_cast<size_t>(found);
        CString connectionName;
        (void)ReadDispatchTextProperty(commands.getAt(index), u"ConnectionName", connectionName);
        // Borrowed from connections, which outlives the call below. It stays null when no
        // connection matches, and the command is then added with a null connection and an empty
        // text.
        IDispatch* connection = nullptr;
        for (size_t i = 0; i < connections.getSize() && !connection; ++i) {
            CString name;
            // Environment and name must both agree, because two environments can each hold a
            // connection of the same name.
            if (connections.getEnvironmentNameAt(i) == commands.getEnvironmentNameAt(index) &&
                SUCCEEDED(ReadDispatchTextProperty(connections.getAt(i), u"Name", name)) && name == connectionName)
                connection = connections.getAt(i);
        }
        CString connectionText;
        if (connection)
            (void)ReadDispatchTextProperty(connection, u"ConnectionSource", connectionText);
        // The alias is made unique from the item's name, so the command can stand beside a table
        // that already bears that name.
        if (const uint32_t status = m_dataInterface->addADOCommandTable(connection, commands.getAt(index),
                connectionText, m_dataInterface->makeUniqueTableAlias(item->getName()))) {
            if (status != ReportUserCancelled)
                ShowError(status, m_hWnd);
            return;
        }
        notifyOwner();
        return;
    }
    const ComPtr<IQEDriverInfo> info = ComPtr<IQEDriverInfo>::adopt(item->getInfo());
    LONG type = -1;
    if (FAILED(info->getInfoType(&type)) || type != QEInfoTable)
        return;
    ComPtr<IQETable> table;
    // A success without a table is reported as E_POINTER, since there is no failure code to turn
    // into a text.
    if (const HRESULT result = info->getTable(table.out()); FAILED(result) || !table) {
        ShowError(GetErrorInfoText(FAILED(result) ? result : E_POINTER), m_hWnd);
        return;
    }
    // Without force, a table that is already in the report is not added again; addEveryTableUnder
    // passes true and skips this search.
    if (!force && reportTableOf(*m_dataInterface, *table))
        return;
    DBDataInterface::ReportTableOptions options;
    // The matter of duplicates is settled by force above, so the data interface need not ask.
    options.askAboutDuplicate = false;
    int32_t addedAt = -1;
    const uint32_t status = m_dataInterface->addReportTable(table.get(), options, nullptr, addedAt);
    if (status != 0) {
        if (status != ReportUserCancelled)
            ShowError(status, m_hWnd);
        return;
    }
    // The open flag serves as the mark for "used by the report", the same one that
    // markReportTables and onRemoveFromReport keep.
    item->setOpen(true);
    // The item keeps its mark even when the tree does not show it now; there is just no image to
    // change then.
    if (const HTREEITEM shown = findTreeItem(*item))
        setItemImage(reinterpret_cast<DbTreeItemHandle>(shown), getImageIndex(item->getSelectedImage()));
    notifyOwner();
}

int32_t DbTreeCtrl::findDataEnvironmentCommand(const DbItem& item, const CDEIDispatchList& commands)
{
    // The item's data environment is its ancestor right below "Data
    // Environment"; its connection the nearest ancestor of kind 0.
    const DbItem* environment = &item;
    // With Data Environment, Env1, Conn1 and Orders from top to bottom, Orders gives Env1 here and
    // Conn1 below. An item without such an ancestor climbs to the top, where getParent is null,
    // and is refused.
    while (environment->getParent() && environment->getParent()->getName() != u"Data Environment")
        environment = environment->getParent();
    const DbItem* connection = item.getParent();
    while (connection && connection->getKind() != DbItem::TemporaryKind)
        connection = connection->getParent();
    if (!environment->getParent() || !connection)
        return -1;
    const DbItem* parent = item.getParent();
    // A command below another command must name that one as its parent; a command elsewhere needs
    // an empty parent name. This tells commands of the same name at different levels apart.
    const CString parentCommand = parent && parent->getKind() == DbItem::TableKind ? parent->getName() : CString();
    for (size_t i = 0; i < commands.getSize(); ++i) {
        CString name;
        CString connectionName;
        CString parentName;
        IDispatch* command = commands.getAt(i);
        // A command with an unreadable property is passed over; the search goes on with the next.
        if (FAILED(ReadDispatchTextProperty(command, u"Name", name)) ||
            FAILED(ReadDispatchTextProperty(command, u"ConnectionName", connectionName)) ||
            FAILED(ReadDispatchTextProperty(command, u"ParentCommandName", parentName)))
            continue;
        if (name == item.getName() && connectionName == connection->getName() &&
            commands.getEnvironmentNameAt(i) == environment->getName() && parentName == parentCommand)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool DbTreeOwner::removeTableFromReport(DBDatabaseTable& table)
{
    (void)table;
    // Agrees without touching the table, so onRemoveFromReport goes on to clear the mark.
    return true;
}

bool DbTreeCtrl::isReportTable(DbItem& item) const
{
    // The cheap tests come first; the search through the report's tables runs last, and just for a
    // table item that has driver info.
    return m_dataInterface && m_mode == DatabaseExpertMode && item.getKind() == DbItem::TableKind && item.hasInfo()
        && reportTableOfItem(*m_dataInterface, item);
}

void DbTreeCtrl::markReportTables()
{
    if (!m_dataInterface || m_mode != DatabaseExpertMode)
        return;
    // The listing, and what the tree shows outside it (an offered file's connection).
    std::vector<DbItem*> pending;
    if (DbItem* root = GetExplorerItemCache().root.get())
        pending.push_back(root);
    // Just the top level is walked here, as descendants are reached through the items' own child
    // lists. An item that is also in the cache may be visited twice; the second visit finds its
    // flag already right.
    for (HTREEITEM each = GetRootItem(); each; each = GetNextSiblingItem(each))
        if (DbItem* shown = getDbItem(each))
            pending.push_back(shown);
    while (!pending.empty()) {
        DbItem* item = pending.back();
        pending.pop_back();
        for (int32_t i = 0; i < item->getChildCount(); ++i) {
            DbItem* child = nullptr;
            if (item->getChildAt(i, child) && child)
                pending.push_back(child);
        }
        if (item->getKind() != DbItem::TableKind)
            continue;
        const bool used = isReportTable(*item);
        // Marks that are already right are left alone, so a second run over an unchanged report
        // redraws nothing.
        if (used == item->isOpen())
            continue;
        item->setOpen(used);
        if (const HTREEITEM shown = findTreeItem(*item))
            setItemImage(reinterpret_cast<DbTreeItemHandle>(shown),
                getImageIndex(used ? item->getSelectedImage() : item->getImage()));
    }
}

void DbTreeCtrl::onRemoveFromReport()
{
    DbItem* target = getDbItem(m_targetItem);
    if (!target || target->getKind() != DbItem::TableKind)
        return;
    // The host takes the table out as its own "<" does; a refusal keeps the mark.
    DBDatabaseTable* table = m_dataInterface ? reportTableOfItem(*m_dataInterface, *target) : nullptr;
    // When the report has no such table, or there is no owner, nobody is asked and the mark is
    // cleared anyway.
    if (table && m_owner && !m_owner->removeTableFromReport(*table))
        return;
    target->setOpen(false);
    setItemImage(reinterpret_cast<DbTreeItemHandle>(m_targetItem), getImageIndex(target->getImage()));
    SetItemUnselected(m_targetItem);
    if (GetSelectedItem() == m_targetItem)
        SelectItem(nullptr);
    notifyOwner();
}

bool DbTreeCtrl::createCommand(DbItem& item, ComPtr<IQETable>& command, ComPtr<IQEConnection>& connection)
{
    // Nothing from an earlier call survives in the results. connection may be set even when the
    // answer is false, since it is found before the user is asked.
    command.reset();
    connection.reset();
    // The search starts at the item itself, so this works for a saved connection as well as for
    // anything beneath it.
    DbItem* owner = &item;
    while (owner && owner->getKind() != DbItem::SavedConnectionKind)
        owner = owner->getParent();
    if (!owner || !(connection = connectionOf(*owner)))
        return false;
    const SqlCommandRunner& runner = reportSqlCommandRunner();
    // No outside query builder is offered here: the command's text is asked
    // for until it makes a command or the user cancels. The dialog shows
    // again what was typed and the parameters the text referred to.
    CString sql;
    PromptParameterValueList parameters;
    // An installed runner takes the place of the dialog, and a false answer from either ends the
    // loop. Without a data interface nothing is asked at all.
    while (m_dataInterface
        && (runner ? runner(this, *connection, sql, parameters) : runSqlCommandDialog(this, sql, parameters))) {
        const uint32_t status = MakeReportCommand(*m_dataInterface, *connection, sql, parameters, command);
        if (status == 0 && command)
            return true;
        // A cancel reported by MakeReportCommand leads back to the dialog without a message; it
        // does not leave the loop.
        if (status != ReportUserCancelled)
            ShowError(status, m_hWnd);
    }
    return false;
}

void DbTreeCtrl::addCommandToReport(DbItem& item)
{
    ComPtr<IQETable> command;
    ComPtr<IQEConnection> connection;
    if (!m_dataInterface || !createCommand(item, command, connection))
        return;
    const uint32_t status = AddReportCommand(*m_dataInterface, *command);
    if (status != 0) {
        if (status != ReportUserCancelled)
            ShowError(status, m_hWnd);
        return;
    }
    notifyOwner();
}

bool DbTreeCtrl::addDatabaseFileToReport(DbItem& item)
{
    CString path;
    // The Directory property is used as the path of the file itself, so an item without it, or
    // with an empty one, can't be added.
    if (item.getKind() != DbItem::MetadataQueryKind || !m_dataInterface || !item.getProperty(u"Directory", path) ||
        path.IsEmpty())
        return false;
    // A dictionary file names every table it holds; a query file its command.
    const bool dictionary = item.getCategoryName() == u"Dictionary / Query";
    const uint32_t status = dictionary ? m_dataInterface->addDictionary(path) : m_dataInterface->addQueryFile(path, false);
    if (status != 0) {
        ShowError(status, m_hWnd);
        return false;
    }
    notifyOwner();
    return true;
}

void DbTreeCtrl::addEveryTableUnder(DbItem& item)
{
    for (int32_t index = 0; index < item.getChildCount(); ++index) {
        DbItem* child = nullptr;
        if (!item.getChildAt(index, child))
            continue;
        // With force set, a table that is already in the report is added again. A table that fails
        // shows its own message and does not stop the rest.
        if (child->getKind() == DbItem::TableKind)
            addItemToReport(child, true);
        else if (child->getKind() == DbItem::CategoryKind || child->getKind() == DbItem::QualifierKind)
            addEveryTableUnder(*child);
    }
}
