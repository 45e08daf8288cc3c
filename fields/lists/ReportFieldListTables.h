#pragma once
// The report's tables as its database field definitions name them, for
// the database tree while there is no database layer to ask: one table per
// table name, in the order the names first appear, holding the fields
// defined for it. The report keeps no connection, so the tables have no
// connection names and the tree no connection headings.
#include "fields/lists/FieldListTables.h"

#include <memory>
#include <unordered_map>

class RDFieldManager;

class ReportFieldListTables : public FieldListTableSource {
public:
    ReportFieldListTables();
    ~ReportFieldListTables() override;
    ReportFieldListTables(const ReportFieldListTables&) = delete;
    ReportFieldListTables& operator=(const ReportFieldListTables&) = delete;

    // Takes the tables of the manager's database fields as they are now,
    // replacing any taken before; 14594 when memory runs out (then there is
    // no table).
    [[nodiscard]] uint32_t collect(const RDFieldManager& manager);

    size_t getTableCount() const { return m_tables.size(); }

    [[nodiscard]] uint32_t getTables(bool sorted, std::vector<const FieldListTable*>& tables) const override;
    const FieldListTable* findParentTable(const FieldListTable& table) const override;

private:
    class Table;

    std::vector<std::unique_ptr<Table>> m_tables;
    std::unordered_map<std::u16string, Table*> m_byName;
};
