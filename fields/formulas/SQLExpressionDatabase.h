#pragma once
// What an SQL expression field needs of the database layer: the report's
// tables with their aliases and field names, the SQL dialect of its
// database, and the compilation of an expression text against them. The
// database layer installs its maker (setMaker); without one the interface
// made here knows no tables and compiles nothing, so every SQL expression
// fails to compile.
#include "engines/queryengine/common/QESqlDialect.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSObjectArray;
class RDReportDefinition;

// A field of a table as the database names it, and its value type.
struct SQLExpressionColumn {
    CString name;
    int32_t valueType;
};

struct SQLExpressionTable {
    CString alias;
    std::vector<SQLExpressionColumn> fields;
};

class SQLExpressionDatabase {
public:
    using Maker = std::unique_ptr<SQLExpressionDatabase> (*)(RDReportDefinition* definition);

    explicit SQLExpressionDatabase(RDReportDefinition* definition) : m_definition(definition) {}
    virtual ~SQLExpressionDatabase() = default;
    SQLExpressionDatabase(const SQLExpressionDatabase&) = delete;
    SQLExpressionDatabase& operator=(const SQLExpressionDatabase&) = delete;

    // The installed maker's interface for `definition`, else this one.
    static std::unique_ptr<SQLExpressionDatabase> create(RDReportDefinition* definition);
    // Installs `maker` (null: none); returns the previous one.
    static Maker setMaker(Maker maker);

    RDReportDefinition* getDefinition() const { return m_definition; }

    // The report's tables in the order the database lists them; 14596
    // without a database.
    [[nodiscard]] virtual uint32_t getTables(std::vector<SQLExpressionTable>& tables);
    // The dialect the expression texts are written in: the database's, or
    // SQLite's (the engine's first driver) when it does not say.
    virtual QESqlDialect getSqlDialect();
    // Compiles `text` with `fields` (the database field definitions it
    // refers to), opening the report's connections first: 0 with the value
    // type and length, or a status with the database's error text when it
    // has one (31816 when it cannot be reached); 14596 without a database.
    [[nodiscard]] virtual uint32_t compileSQLExpression(const CString& text, const CSObjectArray& fields,
        int32_t& valueType, uint32_t& length, CString& errorText);

private:
    RDReportDefinition* m_definition;
};
