/*
 * Builds a command table from SQL text and adds it to the report in two separate steps.
 * MakeReportCommand() fills in the table's properties and has the connection create it;
 * AddReportCommand() takes that result and joins it to the report's tables. Both return a status,
 * 0 for success.
 */
#include "designer/database/ReportCommand.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/interface/DBDataInterface.h"
#include "database/parameters/PromptParameterValue.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"

namespace {

constexpr uint32_t CommandNameId = 20549;
constexpr int32_t CommandTableKind = 7;

} // namespace

uint32_t MakeReportCommand(DBDataInterface& data, IQEConnection& connection, const CString& sql,
    const PromptParameterValueList& parameters, ComPtr<IQETable>& command)
{
    DBTableProperties properties;
    properties.kind = CommandTableKind;
    CString base;
    base.LoadString(CommandNameId);
    // The resource text is only the starting name; the alias is made unique against those already
    // in the report.
    properties.alias = data.makeUniqueTableAlias(base);
    properties.commandText = sql;
    DBDatabaseConnection wrapper(&data, &connection);
    return wrapper.addCommand(properties, command, &parameters);
}

uint32_t AddReportCommand(DBDataInterface& data, IQETable& command)
{
    DBDataInterface::ReportTableOptions options;
    options.copyTable = false;
    options.askAboutDuplicate = false;
    // The call reports a position here, which is not passed on to the caller.
    int32_t addedAt = -1;
    return data.addReportTable(&command, options, nullptr, addedAt);
}
