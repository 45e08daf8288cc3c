#pragma once
// The report's tables as its data interface holds them, for the database
// tree of `lumora fields`: each table by its alias and display name, under
// its connection's server and database, with the fields the engine gives
// for it now. The data interface must outlive this source.
#include "fields/lists/FieldListTables.h"

#include <memory>
#include <vector>

class DBDataInterface;

class DatabaseFieldListTables : public FieldListTableSource {
public:
    DatabaseFieldListTables();
    ~DatabaseFieldListTables() override;
    DatabaseFieldListTables(const DatabaseFieldListTables&) = delete;
    DatabaseFieldListTables& operator=(const DatabaseFieldListTables&) = delete;

    // Takes the tables of `data` as they are now, replacing any taken
    // before; 14594 when memory runs out (then there is no table).
    [[nodiscard]] uint32_t collect(DBDataInterface& data);

    size_t getTableCount() const { return m_tables.size(); }

    [[nodiscard]] uint32_t getTables(bool sorted, std::vector<const FieldListTable*>& tables) const override;
    const FieldListTable* findParentTable(const FieldListTable& table) const override;

private:
    class Table;

    // In report order, and in the order the data interface sorts them.
    std::vector<std::unique_ptr<Table>> m_tables;
    std::vector<const Table*> m_sorted;
};
