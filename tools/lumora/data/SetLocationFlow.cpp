/*
 * Moves a report's tables to another connection by driving the set location dialog's model without
 * the dialog. One replacement item is made from the target and used for each update; an update
 * selects one item of the model's list, sets the replacement and runs. With an alias one table is
 * updated, otherwise the old connections one after another. The outcome gathers what the updates
 * report, and an update that fails ends the work with its status, leaving the earlier ones in
 * place.
 */
#include "tools/lumora/data/SetLocationFlow.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/explorer/DbItem.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/DbSetLocationModel.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <memory>
#include <set>

namespace {

// The target as the explorer would offer it: a connection item over the
// connection manager's info of it.
std::unique_ptr<DbItem> replacementFor(DBDataInterface& data, IQEConnection* target)
{
    ComPtr<IQEEngine> engine;
    data.getEngineSession(engine);
    const auto source = ComPtr<IQEConnectionManagerSource>::query(engine.get(), IID_IQEConnectionManagerSource);
    ComPtr<IQEConnectionManager> manager;
    if (!source || FAILED(source->getConnectionManager(manager.out())) || !manager)
        return nullptr;
    // The connection is lent to the VARIANT: no reference is added, so VariantClear must not be
    // called on it, as that would release one the caller still counts on.
    VARIANT wrapped;
    VariantInit(&wrapped);
    wrapped.vt = VT_DISPATCH;
    wrapped.pdispVal = target;
    ComPtr<IQEDriverInfo> info;
    if (FAILED(manager->wrapConnection(wrapped, info.out())) || !info)
        return nullptr;
    auto item = std::make_unique<DbItem>(info.get());
    item->setKind(DbItem::SavedConnectionKind);
    return item;
}

uint32_t updateOne(DbSetLocationModel& model, DbItem& selected, DbItem& replacement, RelocationOutcome& outcome)
{
    // The selection and the replacement are what onUpdate works on, so both have to be set before
    // it.
    model.setSelection({&selected});
    model.setReplacement(&replacement);
    if (const uint32_t status = model.onUpdate())
        return status;
    // Or-ed in, so that a later update which changes nothing does not wipe out what an earlier one
    // reported.
    outcome.changed = outcome.changed || model.isChanged();
    outcome.someUnmatched = outcome.someUnmatched || model.someTablesUnmatched();
    return Status::Ok;
}

} // namespace

uint32_t RelocateReportTables(RDReportDefinition& definition, IQEConnection* target, const CString& onlyAlias,
    RelocationOutcome& outcome)
{
    DbSetLocationModel model(&definition);
    DBDataInterface* data = model.getDataInterface();
    if (!data || !target)
        return ReportError(Status::NotSupported);
    const std::unique_ptr<DbItem> replacement = replacementFor(*data, target);
    if (!replacement)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = model.buildDataSourceList(definition))
        return status;
    if (!onlyAlias.IsEmpty()) {
        for (DbItem* item : model.getItems()) {
            const DBDatabaseTable* table = item->getKind() == DbItem::TableKind ? model.tableOf(*item) : nullptr;
            // The alias is compared without regard to case, "ORDERS" finding "Orders", and a
            // subreport's table of the same alias is passed over. Returning at the first match
            // also ends the walk over a list the update may have rebuilt.
            if (table && model.isMainReportItem(*item) && table->getAlias().CompareNoCase(onlyAlias) == 0)
                return updateOne(model, *item, *replacement, outcome);
        }
        return ReportError(Status::TableNotFound, 0, onlyAlias);
    }
    // Each old connection is offered once: one that keeps tables after its
    // update (no counterpart in the target) is not tried again.
    std::set<IQEConnection*> tried;
    // With old connections A and B, the first walk updates A, the second skips A and updates B,
    // and the third finds nothing untried and ends the loop.
    for (bool again = true; again;) {
        again = false;
        for (DbItem* item : model.getItems()) {
            const ComPtr<IQEConnection> old = item->getKind() == DbItem::SavedConnectionKind ?
                model.oldConnectionOf(*item) : ComPtr<IQEConnection>();
            if (!old || old.get() == target || !tried.insert(old.get()).second)
                continue;
            if (const uint32_t status = updateOne(model, *item, *replacement, outcome))
                return status;
            // The lists were built again: the walk starts over.
            again = true;
            break;
        }
    }
    return Status::Ok;
}
