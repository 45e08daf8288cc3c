// A report pointed at another database: each table of one connection put
// in the place of its counterpart of the same name on another connection,
// in the report and, when asked, in its subreports; tables without a
// counterpart stay where they are.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/verify/DBStructureChange.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDSubreportObject.h"
#include "report/definition/RDReportDefinition.h"

#include <new>
#include <vector>

namespace {

// Both names serve moveTableToConnection, which makes sure that a connection through this driver
// has a provider before it is opened.
const char16_t* const AdoDriver = u"lmdb_ado.dll";
const char16_t* const ProviderProperty = u"Provider";

// Gives null for a missing definition and also for a data interface of another type;
// setLocationInSubreports skips the subreport in the second case.
DBDataInterface* dataInterfaceOf(const RDReportDefinition* definition)
{
    return definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
}

// Once add succeeds the list holds the copy; until then it belongs to this function, which deletes
// it when add fails.
uint32_t appendCopy(DBDatabaseTableList& tables, const DBDatabaseTable& table)
{
    auto* copy = new (std::nothrow) DBDatabaseTable(table);
    if (!copy || !tables.add(copy)) {
        delete copy;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

} // namespace

// Tries the table text, or the qualified name if there is none, and then the bare name: for the
// text "dbo.Orders" a failed lookup is followed by one for "Orders". Nothing is reported on
// failure, so callers must test found.hasTable().
void DBDataInterface::findCounterpart(const DBDatabaseTable& table, const DBDatabaseConnection& connection,
    DBDatabaseTable& found)
{
    CString name = table.getTableText();
    if (name.IsEmpty())
        name = table.getQualifiedName();
    if (connection.getTable(name, found) == Status::Ok)
        return;
    ClearCurrentError();
    // The second lookup is skipped when it would only repeat the first name.
    if (name != table.getName() && connection.getTable(table.getName(), found) == Status::Ok)
        return;
    ClearCurrentError();
    // Drops whatever a failed lookup may have left in found, since hasTable() is the callers' only
    // sign of success.
    found.assign(nullptr, this);
}

// The conversion is tried only when no table was found by name. Callers check hasTable() as well
// as the status.
uint32_t DBDataInterface::findCounterpartOrProcedure(const DBDatabaseTable& table,
    const DBDatabaseConnection& connection, DBDatabaseTable& found)
{
    findCounterpart(table, connection, found);
    if (found.hasTable())
        return Status::Ok;
    return convertProcedureParameters(table, connection, found);
}

// The status tells whether the run could be carried out, the two flags what became of the tables.
// If three tables use the old connection and one has no counterpart, the result is Ok with allDone
// 0 and changed 1. Tables on other connections affect neither flag.
uint32_t DBDataInterface::setLocation(IQEConnection* oldConnection, IQEConnection* newConnection, bool refreshFields,
    uint16_t& allDone, uint16_t& changed)
{
    allDone = 1;
    changed = 0;
    if (!oldConnection || !newConnection)
        return ReportError(Status::NotSupported);
    // The target must be open before counterparts are looked up; if it cannot be opened, the
    // method returns before any table has moved.
    DBDatabaseConnection target(this, newConnection);
    if (!target.isConnected(true)) {
        if (const uint32_t status = target.openNoPromptFlag(true, this, 0, true, false))
            return status;
    }
    const DBDatabaseConnection source(this, oldConnection);
    DBDatabaseTableList shown;
    if (const uint32_t status = collectTopLevelTables(shown))
        return status;
    // Hidden tables are not in the alias index: they are moved in place.
    DBDatabaseTableList hidden;
    // The copies keep the order of m_hiddenTables, because the loop below uses the same index to
    // find the held table again.
    for (int32_t index = 0; index < m_hiddenTables.getSize(); ++index)
        if (const uint32_t status = appendCopy(hidden, *m_hiddenTables.getTable(index)))
            return status;
    // Every replacement below recompiles nothing; the formulas are compiled
    // once, after the last table moved.
    DBStructureChange structureChange(m_reportDefinition);
    for (const DBDatabaseTableList* list : {&shown, &hidden}) {
        for (int32_t index = 0; index < list->getSize(); ++index) {
            const DBDatabaseTable& table = *list->getTable(index);
            DBDatabaseConnection connection(this);
            if (table.getConnection(connection) != Status::Ok) {
                ClearCurrentError();
                continue;
            }
            if (!connection.isSameConnection(source, 1))
                continue;
            DBDatabaseTable found(this);
            // One table that cannot be matched does not stop the run: its error is cleared,
            // allDone drops to 0 and the next table is tried.
            if (findCounterpartOrProcedure(table, target, found) != Status::Ok || !found.hasTable()) {
                ClearCurrentError();
                allDone = 0;
                continue;
            }
            uint32_t status = Status::Ok;
            if (list == &hidden) {
                ComPtr<IQETable> copied;
                status = GetErrorInfoText(found.get()->copy(copied.out()));
                DBDatabaseTable* held = m_hiddenTables.getTable(index);
                // The copy gets the held table's alias before it takes its place, so a failure in
                // copying or naming leaves the hidden table as it was.
                if (!status)
                    status = DBDatabaseTable(this, copied.get()).setAlias(held->getAlias());
                if (!status)
                    held->assign(copied.get(), this);
            } else {
                ReplaceOptions options;
                options.copyNewTable = true;
                options.refreshFields = refreshFields;
                status = replaceTable(table.get(), found.get(), options);
            }
            if (status) {
                ClearCurrentError();
                allDone = 0;
                continue;
            }
            changed = 1;
        }
    }
    // The tables have already moved at this point, so a failure of end() is cleared and changes
    // neither the flags nor the status.
    if (structureChange.end() != Status::Ok)
        ClearCurrentError();
    // Subreports are visited only when fields are to be refreshed.
    if (!refreshFields)
        return Status::Ok;
    uint16_t subreportsDone = 1;
    uint16_t subreportsChanged = 0;
    const uint32_t status =
        setLocationInSubreports(oldConnection, newConnection, refreshFields, subreportsDone, subreportsChanged);
    // The subreports' flags are merged before the status is returned, so they count even when a
    // subreport failed.
    if (!subreportsDone)
        allDone = 0;
    if (subreportsChanged)
        changed = 1;
    return status;
}

// Calls setLocation on each subreport's data interface, which comes back here for nested
// subreports if refreshFields is set. The flags are only lowered or raised, never initialised, so
// the caller must pass allDone as 1 and changed as 0.
uint32_t DBDataInterface::setLocationInSubreports(IQEConnection* oldConnection, IQEConnection* newConnection,
    bool refreshFields, uint16_t& allDone, uint16_t& changed)
{
    if (!oldConnection || !newConnection)
        return ReportError(Status::NotSupported);
    if (!m_reportDefinition)
        return Status::Ok;
    const RDSubreportObjectList& subreports = m_reportDefinition->getSubreportObjects();
    for (int32_t index = 0; index < subreports.getSize(); ++index) {
        const auto* object = static_cast<const RDSubreportObject*>(subreports.getAt(index));
        RDReportDefinition* definition = object->getSubreportDefinition();
        if (!definition)
            return ReportError(Status::NotSupported);
        DBDataInterface* data = dataInterfaceOf(definition);
        if (!data)
            continue;
        uint16_t done = 1;
        uint16_t moved = 0;
        // The first failing subreport ends the loop; those before it stay moved and are already
        // counted in the flags.
        if (const uint32_t status = data->setLocation(oldConnection, newConnection, refreshFields, done, moved))
            return status;
        if (!done)
            allDone = 0;
        if (moved)
            changed = 1;
    }
    return Status::Ok;
}

// Leaves this report's own tables alone. Without refreshFields only its direct subreports are
// moved, because setLocation then returns before it reaches nested ones.
uint32_t DBDataInterface::setLocationForSubreports(IQEConnection* oldConnection, IQEConnection* newConnection,
    bool refreshFields, uint16_t& allDone, uint16_t& changed)
{
    allDone = 1;
    changed = 0;
    return setLocationInSubreports(oldConnection, newConnection, refreshFields, allDone, changed);
}

// Ok does not mean that a table was replaced: without a counterpart the method returns Ok and
// changes nothing.
uint32_t DBDataInterface::replaceTableByMatch(IQETable* oldTable, IQEConnection* connection, bool refreshFields,
    bool copyNewTable)
{
    if (!oldTable || !connection)
        return ReportError(Status::NotSupported);
    DBDatabaseTable found(this);
    if (const uint32_t status =
            findCounterpartOrProcedure(DBDatabaseTable(this, oldTable), DBDatabaseConnection(this, connection), found))
        return status;
    if (!found.hasTable())
        return Status::Ok;
    ReplaceOptions options;
    options.copyNewTable = copyNewTable;
    options.refreshFields = refreshFields;
    return replaceTable(oldTable, found.get(), options);
}

uint32_t DBDataInterface::moveTableToConnection(const CString& alias, const CString& location,
    DBDatabaseConnection& newConnection)
{
    DBDatabaseTable* table = findTableByAlias(alias);
    if (!table)
        return ReportError(Status::TableNotFound, 0, alias);
    // The provider has to be set before the connection is opened. If the new connection lacks one,
    // it is borrowed from the table's present connection; if that has none either, the move is
    // refused.
    CString provider;
    if (newConnection.getDLLName().CompareNoCase(AdoDriver) == 0
        && (!newConnection.getStringProperty(ProviderProperty, provider) || provider.IsEmpty())) {
        DBDatabaseConnection present(this);
        if (const uint32_t status = table->getConnection(present))
            return status;
        if (!present.getStringProperty(ProviderProperty, provider) || provider.IsEmpty())
            return ReportError(Status::NotImplemented);
        if (const uint32_t status = newConnection.setStringProperty(ProviderProperty, provider, 0))
            return status;
    }
    if (const uint32_t status = newConnection.openNoPromptFlag(true, this, 0, true, false))
        return status;
    DBDatabaseTable found(this);
    // A given location is looked up exactly as passed and its error is returned. An empty one
    // falls back to the table's own names, where a miss shows only in the hasTable() test below.
    if (!location.IsEmpty()) {
        if (const uint32_t status = newConnection.getTable(location, found))
            return status;
    } else {
        findCounterpart(*table, newConnection, found);
    }
    if (!found.hasTable())
        return ReportError(Status::TableNotFound, 0, alias);
    ReplaceOptions options;
    options.copyNewTable = true;
    // Verification is skipped only when the found table is of kind 5 and the option is off.
    options.noVerify = found.isTableKind5() && !DBDatabaseOptions::getVerifyStoredProceduresOnSetLocation();
    return replaceTable(table->get(), found.get(), options);
}

// A table must match in connection, name and alias to be replaced. The first failure ends the run,
// and replaced then holds the number done before it: with three matches and a failure on the
// second, it is 1.
uint32_t DBDataInterface::relocateMatchingTables(const DBDatabaseConnection& connection, const CString& name,
    const CString& alias, IQETable* newTable, int32_t& replaced)
{
    replaced = 0;
    if (!newTable)
        return ReportError(Status::NotSupported);
    // Replacing a table changes the list: the matches are taken first.
    std::vector<ComPtr<IQETable>> matching;
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        const DBDatabaseTable& table = *m_tables.getTable(index);
        DBDatabaseConnection held(this);
        if (table.getConnection(held) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        if (held.isSameConnection(connection, 0) && table.getName() == name && table.getAlias() == alias)
            matching.emplace_back(table.get());
    }
    DBStructureChange structureChange(m_reportDefinition);
    ReplaceOptions options;
    options.copyNewTable = true;
    for (const ComPtr<IQETable>& table : matching) {
        // The structure change is ended on this path too, but its status is dropped so that the
        // replacement's error is the one returned.
        if (const uint32_t status = replaceTable(table.get(), newTable, options)) {
            (void)structureChange.end();
            return status;
        }
        ++replaced;
    }
    // Here a failure of end() reaches the caller, although replaced already counts every match.
    return structureChange.end();
}
