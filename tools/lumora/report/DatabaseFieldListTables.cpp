/*
 * Wraps the tables of a data interface as field list tables and answers in what order they stand
 * and which one is another's parent. collect() builds one wrapper per table and then a second list
 * of plain pointers into the first, so the sorted order shares the wrappers and is worth nothing
 * once they are gone. getTables() and findParentTable() hand out those same pointers, which stay
 * good until the next collect() or the end of the source.
 */
#include "tools/lumora/report/DatabaseFieldListTables.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

class DatabaseFieldListTables::Table : public FieldListTable {
public:
    explicit Table(const DBDatabaseTable& table) : m_table(table)
    {
        m_table.getDisplayName(m_displayName);
        m_alias = m_table.getAlias();
        DBDatabaseConnection connection(m_table.getOwner());
        // A table whose connection can't be had is still listed, with empty server and database.
        // The error is cleared because a later failure's root cause is read from the current
        // error.
        if (m_table.getConnection(connection) == Status::Ok) {
            CString user;
            connection.getServerDatabaseUser(m_server, m_database, user);
        } else {
            ClearCurrentError();
        }
        // A file database names the file as both.
        if (m_database.CompareNoCase(m_server.GetString()) == 0)
            m_database.Empty();
    }

    const DBDatabaseTable& table() const { return m_table; }

    CString getDisplayName() const override { return m_displayName; }
    CString getAlias() const override { return m_alias; }
    CString getConnectionText() const override { return m_server; }
    CString getConnectionDetail() const override { return m_database; }
    uint32_t getFields(std::vector<Field>& fields) const override
    {
        // The columns are asked for on each call, not kept. On failure the caller gets the
        // engine's status and an empty list.
        fields.clear();
        DBDatabaseFieldList columns;
        if (const uint32_t status = m_table.getFields(columns))
            return status;
        for (int32_t at = 0; at < columns.getSize(); ++at) {
            const DBDatabaseField& column = *columns.getField(at);
            fields.push_back({column.getName(), column.getValueType(), column.getDescription()});
        }
        return 0;
    }

private:
    DBDatabaseTable m_table;
    CString m_displayName;
    CString m_alias;
    CString m_server;
    CString m_database;
};

// Defaulted here and not in the header because destroying m_tables needs the complete Table.
DatabaseFieldListTables::DatabaseFieldListTables() = default;
DatabaseFieldListTables::~DatabaseFieldListTables() = default;

uint32_t DatabaseFieldListTables::collect(DBDataInterface& data)
{
    m_tables.clear();
    m_sorted.clear();
    try {
        const DBDatabaseTableList& tables = data.getTables();
        for (int32_t index = 0; index < tables.getSize(); ++index)
            m_tables.push_back(std::make_unique<Table>(*tables.getTable(index)));
        const DBDatabaseTableList& sorted = data.getTables(true);
        for (int32_t index = 0; index < sorted.getSize(); ++index) {
            // Sorted entries are matched back to the wrappers by isSame(), so both orders give out
            // the same objects. One without a match adds nothing.
            for (const std::unique_ptr<Table>& table : m_tables) {
                if (table->table().isSame(*sorted.getTable(index)))
                    m_sorted.push_back(table.get());
            }
        }
    } catch (const std::bad_alloc&) {
        // Both lists go together, as m_sorted must not point at freed wrappers.
        m_tables.clear();
        m_sorted.clear();
        return Status::MemoryFull;
    }
    return 0;
}

uint32_t DatabaseFieldListTables::getTables(bool sorted, std::vector<const FieldListTable*>& tables) const
{
    tables.clear();
    if (sorted) {
        tables.assign(m_sorted.begin(), m_sorted.end());
        return 0;
    }
    for (const std::unique_ptr<Table>& table : m_tables)
        tables.push_back(table.get());
    return 0;
}

const FieldListTable* DatabaseFieldListTables::findParentTable(const FieldListTable& table) const
{
    // The casts require `table` to have come from a source of this class.
    DBDatabaseTable parent(static_cast<const Table&>(table).table().getOwner());
    if (static_cast<const Table&>(table).table().findParentTable(parent, true) != Status::Ok) {
        ClearCurrentError();
        return nullptr;
    }
    if (!parent.hasTable())
        return nullptr;
    // A parent that was not collected gives null, like a table without a parent.
    for (const std::unique_ptr<Table>& candidate : m_tables) {
        if (candidate->table().isSame(parent))
            return candidate.get();
    }
    return nullptr;
}
