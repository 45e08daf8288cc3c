#pragma once
// The query set-up's query definition over the engine query of a report's
// data interface (DBDatabaseQuery): database fields and SQL expressions as
// result fields, a summary as the aggregate the database computes per
// group, sort and group fields, the selection as a restriction, the
// report's links. The engine takes no top-N of groups: those descriptors
// are kept here, for the totaller to apply.
#include "data/query/DSQuerySetUp.h"

#include <vector>

class DBDataInterface;
class DBDatabaseQuery;

class DatabaseQueryDefinition : public DSQueryDefinition {
public:
    // Both must outlive the definition.
    DatabaseQueryDefinition(DBDataInterface& data, DBDatabaseQuery& query) : m_data(data), m_query(query) {}

    // Prepares the query without a logon dialog.
    [[nodiscard]] uint32_t start() override;
    // 14596 for a field that is neither a column, an SQL expression nor a
    // summary of a column.
    [[nodiscard]] uint32_t addResultField(RDFieldDefinitionInterface* field) override;
    [[nodiscard]] uint32_t addSortField(RDFieldDefinitionInterface* field, bool ascending) override;
    [[nodiscard]] uint32_t addGroupField(RDFieldDefinitionInterface* field) override;
    [[nodiscard]] uint32_t setCondition(IDispatch* condition) override;
    [[nodiscard]] uint32_t addTablesAndLinks() override;
    [[nodiscard]] uint32_t addSummarisedField(RDFieldDefinitionInterface* field) override;
    [[nodiscard]] uint32_t setDistinct(bool distinct) override;
    [[nodiscard]] uint32_t addGroupTopN(const GroupTopN& descriptor) override;

    const std::vector<GroupTopN>& getGroupTopN() const { return m_topN; }

private:
    DBDataInterface& m_data;
    DBDatabaseQuery& m_query;
    std::vector<GroupTopN> m_topN;
};
