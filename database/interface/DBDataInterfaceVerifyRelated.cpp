// The related tables of a report table: the detail tables the engine names
// under it by name path. Verification adds the new ones and removes those
// the engine no longer answers; replacement carries them over to the new
// table.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/fields/DBDatabaseField.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>

namespace {

// The last part of a name path: what a detail table is called on its own.
CString lastPathPart(const CString& name)
{
    // "Orders/Lines" gives "Lines", as the slash is at 6 and Mid starts at 7. A name without a
    // slash comes back whole, and one ending in a slash gives an empty string.
    const int32_t slash = name.ReverseFind(u'/');
    return slash < 0 ? name : name.Mid(slash + 1);
}

// A VT_I4 variant owns no memory, so callers can pass the key as a temporary and never clear it.
VARIANT relatedItemKey(LONG index)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    return key;
}

bool holdsTableNamed(const std::vector<ComPtr<IQETable>>& tables, DBDataInterface* owner, const CString& name)
{
    return std::any_of(tables.begin(), tables.end(),
        [&](const ComPtr<IQETable>& table) { return DBDatabaseTable(owner, table.get()).getName() == name; });
}

} // namespace

// Replaces the list with the engine's answer, in the engine's order. A failure partway leaves the
// items read so far in the list, so callers must check the status before using it.
uint32_t DBDataInterface::readRelatedTables(const DBDatabaseTable& table, std::vector<ComPtr<IQETable>>& related)
{
    related.clear();
    ComPtr<IQECollection> answer;
    if (const uint32_t status = GetErrorInfoText(table.get()->getRelatedTables(answer.out())))
        return status;
    // Stays 0 when the engine succeeds without handing over a collection, which then counts as no
    // related tables.
    LONG count = 0;
    if (answer) {
        if (const uint32_t status = GetErrorInfoText(answer->getCount(&count)))
            return status;
    }
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        if (const uint32_t status = GetErrorInfoText(answer->getItem(relatedItemKey(index), item.out())))
            return status;
        // Items arrive as plain IDispatch. One that is not a table fails the whole read rather
        // than being skipped.
        auto relatedTable = ComPtr<IQETable>::query(item.get(), IID_IQETable);
        if (!relatedTable)
            return ReportError(Status::NotSupported);
        related.push_back(relatedTable);
    }
    return Status::Ok;
}

void DBDataInterface::removeFieldDefinitionsOf(const CString& alias)
{
    auto* manager = m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    if (!manager)
        return;
    // Runs from the end because a removal moves later entries down: with four definitions,
    // removing number 2 puts number 3 in its place, and that one has already been checked.
    for (int32_t index = manager->getNDatabaseFields() - 1; index >= 0; --index) {
        auto* definition = dynamic_cast<RDDatabaseFieldDefinition*>(manager->getDatabaseField(index));
        if (definition && definition->getTableName().CompareNoCase(alias) == 0)
            (void)manager->removeDatabaseField(definition);
    }
}

// Works in two ways. With an empty alias it copies the engine's table, picks an alias and links it
// to the parent; with a given alias it adds the table as it is and leaves alias and links alone.
uint32_t DBDataInterface::addRelatedTable(const DBDatabaseTable& parent, IQETable* related, const CString& alias)
{
    // A related table with an alias is the copy that was prepared for it.
    ComPtr<IQETable> copied(related);
    if (alias.IsEmpty()) {
        copied.reset();
        if (const uint32_t status = GetErrorInfoText(related->copy(copied.out())))
            return status;
    }
    DBDatabaseTable added(this, copied.get());
    if (alias.IsEmpty()) {
        const CString base = DBDatabaseTable::makeValidAlias(lastPathPart(added.getName()));
        // "Orders/Lines" starts from "Lines", and a unique variant is made only if a table here
        // already answers to that alias.
        const CString chosen = findTableByAlias(base) ? makeUniqueTableAlias(base) : base;
        if (const uint32_t status = added.setAlias(chosen))
            return status;
    }
    if (const uint32_t status = addTable(copied.get(), -1))
        return status;
    // A prepared copy keeps the links that were repointed to it.
    if (!alias.IsEmpty())
        return Status::Ok;
    DBDatabaseField parentFirst;
    if (const uint32_t status = parent.getFieldAt(0, parentFirst))
        return status;
    DBDatabaseField relatedFirst;
    if (const uint32_t status = added.getFieldAt(0, relatedFirst))
        return status;
    // The new table is joined to its parent on the first field of each, with an inner equal link.
    return addLinkBetweenFields(parentFirst, relatedFirst, QELinkEqual, QELinkInner);
}

// Matches by name path, not alias, since a table's alias may differ from the path's last part. The
// flags are set as changes happen, so after a failure they can still report tables added before
// it.
uint32_t DBDataInterface::verifyRelatedTables(const DBDatabaseTable& table, bool& added, bool& removed)
{
    added = false;
    removed = false;
    std::vector<ComPtr<IQETable>> related;
    if (const uint32_t status = readRelatedTables(table, related))
        return status;
    for (const ComPtr<IQETable>& relatedTable : related) {
        const CString name = DBDatabaseTable(this, relatedTable.get()).getName();
        bool present = false;
        for (int32_t index = 0; index < m_tables.getSize() && !present; ++index)
            present = m_tables.getTable(index)->getName() == name;
        if (present)
            continue;
        if (const uint32_t status = addRelatedTable(table, relatedTable.get(), CString()))
            return status;
        added = true;
    }
    // Read after the additions, so the list reflects them; a table the engine still names is kept
    // by the check below.
    DBDatabaseTableList children;
    if (const uint32_t status = table.getChildTables(children, true))
        return status;
    for (int32_t index = 0; index < children.getSize(); ++index) {
        const DBDatabaseTable& child = *children.getTable(index);
        if (holdsTableNamed(related, this, child.getName()))
            continue;
        const CString alias = child.getAlias();
        // Field definitions refer to their table by alias, so they are cleared under the same
        // alias that the removal uses.
        removeFieldDefinitionsOf(alias);
        if (removeTableByAlias(alias) != Status::Ok)
            ClearCurrentError();
        removed = true;
    }
    return Status::Ok;
}

// Prepares the related tables of the new table and takes the old table's children out of m_tables.
// Nothing is added here: the carried list is meant for addCarriedTables, which needs the parent to
// be findable by alias.
uint32_t DBDataInterface::carryOverRelatedTables(const DBDatabaseTable& oldTable, const DBDatabaseTable& newTable,
    std::vector<RelatedTable>& carried)
{
    carried.clear();
    std::vector<ComPtr<IQETable>> related;
    if (const uint32_t status = readRelatedTables(newTable, related))
        return status;
    DBDatabaseTableList under;
    if (const uint32_t status = oldTable.getChildTables(under, false))
        return status;
    // Aliases are collected first and tables dropped only after the loop, so a failed copy or
    // field mapping returns with the old children still in m_tables.
    std::vector<CString> dropped;
    // An entry whose alias stays empty had no matching child, and addRelatedTable will later treat
    // it as a new table.
    for (const ComPtr<IQETable>& relatedTable : related)
        carried.push_back({relatedTable, CString()});
    for (int32_t index = 0; index < under.getSize(); ++index) {
        const DBDatabaseTable& child = *under.getTable(index);
        const CString name = child.getName();
        auto match = std::find_if(carried.begin(), carried.end(), [&](const RelatedTable& entry) {
            return DBDatabaseTable(this, entry.table.get()).getName() == name;
        });
        if (match != carried.end()) {
            // The related table takes the child's place under its alias, its
            // fields mapped from the child's.
            ComPtr<IQETable> copied;
            if (const uint32_t status = GetErrorInfoText(match->table->copy(copied.out())))
                return status;
            DBDatabaseTable successor(this, copied.get());
            if (const uint32_t status = successor.setAlias(child.getAlias()))
                return status;
            // Mapping needs both sides at hand, so it comes before the child is dropped.
            if (const uint32_t status = mapFieldsForTable(child, successor))
                return status;
            match->table = copied;
            match->alias = child.getAlias();
        } else {
            // With no successor there is nothing to map the child's fields to, so their
            // definitions go.
            removeFieldDefinitionsOf(child.getAlias());
        }
        dropped.push_back(child.getAlias());
    }
    for (const CString& alias : dropped) {
        // The position is looked up afresh for each alias because every drop can shift the tables
        // behind it.
        const int32_t index = indexOfTable(findTableByAlias(alias));
        if (index < 0)
            continue;
        // Links go first, while the table can still be reached at this index.
        removeLinksOfTable(*m_tables.getTable(index));
        dropTableAt(index);
    }
    return Status::Ok;
}

uint32_t DBDataInterface::addCarriedTables(const CString& parentAlias, const std::vector<RelatedTable>& carried)
{
    const DBDatabaseTable* parent = findTableByAlias(parentAlias);
    // A missing parent is an error only when there is something to put under it.
    if (!parent)
        return carried.empty() ? Status::Ok : ReportError(Status::TableNotFound, 0, parentAlias);
    // A copy is held because the loop adds tables, and the pointer into the table list may not
    // survive that.
    const DBDatabaseTable held = *parent;
    // Stops at the first failure; tables added before it stay in place.
    for (const RelatedTable& entry : carried)
        if (const uint32_t status = addRelatedTable(held, entry.table.get(), entry.alias))
            return status;
    return Status::Ok;
}
