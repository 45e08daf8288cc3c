#pragma once
// The report definition's single link to the query engine, in the form the
// holder objects of the database layer need of it: the report's path and
// options, its table list, the connections of its tables and the
// completion of a new command table. Its lifecycle, the adding and removing
// of tables, links and parameters build on this.
#include "database/lists/DBDefinitionLists.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/CString.h"

#include <cstdint>

struct IQETable;
class PromptParameterValueList;

class DBDataInterface : public CSObject {
    DECLARE_DYNAMIC(DBDataInterface)
public:
    DBDataInterface() = default;
    DBDataInterface(const DBDataInterface&) = delete;
    DBDataInterface& operator=(const DBDataInterface&) = delete;

    // The report file's path, handed to the engine as the report location.
    const CString& getReportPath() const { return m_reportPath; }
    void setReportPath(const CString& path) { m_reportPath = path; }
    // The designer's "UpdateRepositoryObjects" option, copied in when the
    // data interface is made.
    uint16_t getUpdateRepositoryObjects() const { return m_updateRepositoryObjects; }
    void setUpdateRepositoryObjects(uint16_t update) { m_updateRepositoryObjects = update; }
    // The logon mode of the report's connections (0 never ask, 1 ask when
    // needed, 2 always ask).
    int32_t getLogOnPromptMode() const { return m_logOnPromptMode; }
    void setLogOnPromptMode(int32_t mode) { m_logOnPromptMode = mode; }
    // The report's conversion of date-time columns: 0 to string, 1 to date,
    // 2 kept (also when there is no report definition).
    int32_t getDateTimeConversion() const { return m_dateTimeConversion; }
    void setDateTimeConversion(int32_t conversion) { m_dateTimeConversion = conversion; }

    // The report's tables in report order; owned.
    DBDatabaseTableList& getTables() { return m_tables; }
    const DBDatabaseTableList& getTables() const { return m_tables; }
    // Appends a table of `table` owned by this data interface; 14594 when it
    // cannot be made.
    [[nodiscard]] uint32_t addTable(IQETable* table);

    // Appends to `connections` the distinct connections of the tables, in
    // table order; 14594 when memory runs out.
    [[nodiscard]] uint32_t collectConnections(DBDatabaseConnectionList& connections) const;
    // Completes a command table added on one of the report's connections:
    // the table joins the report. `values` describes its input parameters,
    // `prompt` tells whether their values may be asked for.
    [[nodiscard]] uint32_t finishCommandTable(IQETable* table, const PromptParameterValueList& values, int16_t prompt,
        const CString& groupName);

private:
    CString m_reportPath;
    uint16_t m_updateRepositoryObjects = 0;
    int32_t m_logOnPromptMode = 1;
    int32_t m_dateTimeConversion = 2;
    DBDatabaseTableList m_tables;
};
