#pragma once
// What the database tree of the field lists needs of the report's
// database: its tables, each with its fields, its connection's names and
// the table it nests under. The database layer gives these once it
// exists; until then ReportFieldListTables derives them from the report.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class FieldListTable {
public:
    struct Field {
        CString name;
        int32_t valueType;
        // What the database says the field holds; empty when it says nothing.
        CString description;
    };

    virtual ~FieldListTable() = default;

    virtual CString getDisplayName() const = 0;
    // The name that database fields of the report carry as their table.
    virtual CString getAlias() const = 0;
    // The server name of the table's connection and, as its detail, the
    // database name; empty when not known. Never a connection string, a
    // user or anything else that can hold a credential: the tree shows
    // these texts as they are.
    virtual CString getConnectionText() const = 0;
    virtual CString getConnectionDetail() const = 0;
    // The table's fields in the database's order; a status on failure.
    [[nodiscard]] virtual uint32_t getFields(std::vector<Field>& fields) const = 0;
};

class FieldListTableSource {
public:
    virtual ~FieldListTableSource() = default;

    // The tables; with `sorted`, ordered by alias when the designer's
    // "SortTableNames" option is on. The source keeps owning them. A
    // status on failure.
    [[nodiscard]] virtual uint32_t getTables(bool sorted, std::vector<const FieldListTable*>& tables) const = 0;
    // The table whose name followed by "/" begins this table's name and
    // whose rest holds no further "/", or none.
    virtual const FieldListTable* findParentTable(const FieldListTable& table) const = 0;
};
