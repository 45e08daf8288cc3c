/*
 * Swaps in a maker of database tables for the lifetime of one object and puts the earlier maker
 * back at the end, so nested objects must end in reverse order.
 */
#include "tools/lumora/design/GroupSheetTablesInstalled.h"

#include "database/interface/DBDataInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "tools/lumora/report/DatabaseFieldListTables.h"

#include <memory>

namespace {

std::unique_ptr<FieldListTableSource> groupSheetDatabaseTables(RDReportDefinition& definition)
{
    RDDataInterfaceBase* data = definition.getDataInterface();
    // The kind check is what makes the downcast below valid.
    if (!data || !data->IsKindOf(RUNTIME_CLASS(DBDataInterface)) || data->getNumberOfTables() <= 0)
        return nullptr;
    auto tables = std::make_unique<DatabaseFieldListTables>();
    // A nonzero status drops the partly collected tables.
    if (tables->collect(*static_cast<DBDataInterface*>(data)))
        return nullptr;
    return tables;
}

} // namespace

GroupSheetTablesInstalled::GroupSheetTablesInstalled() : m_previous(SetGroupSheetTablesMaker(groupSheetDatabaseTables))
{
}

GroupSheetTablesInstalled::~GroupSheetTablesInstalled()
{
    SetGroupSheetTablesMaker(m_previous);
}
