/*
 * Runs the set location dialog on the report's data interface, after filling the shared explorer
 * cache with the connection the dialog can offer. A local OfferedConnections object looks after
 * the cache for the run: it clears it, builds the tree in offer(), and clears it again on each way
 * out. It is declared before the dialog, so the dialog is destroyed first and the tree outlives
 * it. The button, the printed lines and the changed flag go back through outcome; the return value
 * is 1 only after an error was reported, so a cancelled dialog also gives 0.
 */
#include "tools/lumora/design/SetLocationDialog.h"

#include "database/engine/QETexts.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/DbSetLocationDialog.h"
#include "designer/database/ExplorerItemCache.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DatabaseFileConnection.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <memory>
#include <string>

namespace {

// The explorer's hierarchy for the run: "Current Connections" with the
// database's connection, released when the run ends.
class OfferedConnections {
public:
    // Cleared on entry too, so that offer() does not depend on what an earlier run left in the
    // shared cache.
    OfferedConnections() { releaseExplorerItemCache(); }
    ~OfferedConnections() { releaseExplorerItemCache(); }
    // Not copyable: the destructor of a copy would release the shared cache while the first object
    // still relies on it.
    OfferedConnections(const OfferedConnections&) = delete;
    OfferedConnections& operator=(const OfferedConnections&) = delete;

    // An empty database name succeeds and leaves the folder without a connection. A false return
    // can leave the root and the folder in the cache; the destructor removes them.
    bool offer(DBDataInterface& data, const std::string& database)
    {
        ExplorerItemCache& cache = GetExplorerItemCache();
        cache.root = std::make_unique<DbItem>(DbItem::FolderKind);
        cache.root->setExpanded(true);
        auto current = std::make_unique<DbItem>(DbItem::FolderKind);
        current->setName(u"Current Connections");
        current->setExpanded(true);
        // Taken before the move, because current no longer owns the item afterwards; the
        // connection is added through this reference further down.
        DbItem& folder = *current;
        cache.root->addChild(std::move(current), false);
        if (database.empty())
            return true;
        ComPtr<IQEEngine> engine;
        data.getEngineSession(engine);
        const auto source = ComPtr<IQEConnectionManagerSource>::query(engine.get(), IID_IQEConnectionManagerSource);
        ComPtr<IQEConnectionManager> manager;
        ComPtr<IQEConnection> connection;
        // The order matters: each test guards the next one, and the database file is opened only
        // once there is a manager to wrap its connection.
        if (!source || FAILED(source->getConnectionManager(manager.out())) || !manager
            || !OpenDatabaseFileConnection(data, database, connection))
            return false;
        VARIANT wrapped;
        VariantInit(&wrapped);
        wrapped.vt = VT_DISPATCH;
        // The variant only borrows the pointer. No reference is added and VariantClear is not
        // called, so the ComPtr stays the one that releases the connection.
        wrapped.pdispVal = connection.get();
        ComPtr<IQEDriverInfo> info;
        if (FAILED(manager->wrapConnection(wrapped, info.out())) || !info)
            return false;
        auto item = std::make_unique<DbItem>(info.get());
        item->setName(CString::FromUtf8(database));
        item->setKind(DbItem::SavedConnectionKind);
        folder.addChild(std::move(item), false);
        return true;
    }
};

} // namespace

int RunSetLocationDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDefinition* definition = context.document->getReportDefinition();
    // A missing definition and a data interface of another type both end up as null here and share
    // one error message.
    auto* data = definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    if (!data) {
        ReportCommandError("the report has no database side");
        return 1;
    }
    OfferedConnections offered;
    if (!offered.offer(*data, context.file)) {
        ReportCommandError("%s: no database to offer", TerminalSafe(context.file).c_str());
        return 1;
    }
    DbSetLocationDialog dialog(definition, nullptr);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    // As the designer's caller: a failure other than a cancelled one is
    // reported; a change is saved.
    if (const uint32_t status = dialog.getLastStatus(); status != Status::Ok && status != Status::UserCancelled) {
        ReportHostFailure("the new location", status, NothingSaved);
        return 1;
    }
    outcome.chosen.push_back(std::string("changed: ") + (dialog.isChanged() ? "yes" : "no"));
    // Read after the dialog has closed, so each line shows a table's alias with the connection it
    // has now.
    const DBDatabaseTableList& tables = data->getTables();
    for (int32_t index = 0; index < tables.getSize(); ++index)
        outcome.chosen.push_back(TerminalSafe(tables.getTable(index)->getAlias().ToUtf8()) + ": " +
            TerminalSafe(tables.getTable(index)->getConnectionText().ToUtf8()));
    outcome.changed = dialog.isChanged();
    return 0;
}
