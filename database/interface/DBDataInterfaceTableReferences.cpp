// After a table was replaced, the subreports that used it follow: their
// tables on the replaced table's connection, of its name and alias, take
// a copy of the new table.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDSubreportObject.h"

// Hands a replacement table on to the subreports, each reached through its definition's data
// interface, which does the relocating for the old table's connection, name and alias. The walk
// stops at the first failure, so subreports handled before it keep their new table. A report
// without a definition has no subreports to visit and counts as done.
uint32_t DBDataInterface::updateTableReferences(const DBDatabaseTable& oldTable, IQETable* newTable)
{
    if (!newTable)
        return ReportError(Status::NotSupported);
    if (!m_reportDefinition)
        return Status::Ok;
    DBDatabaseConnection connection(this);
    if (const uint32_t status = oldTable.getConnection(connection))
        return status;
    const CString name = oldTable.getName();
    const CString alias = oldTable.getAlias();
    const RDSubreportObjectList& subreports = m_reportDefinition->getSubreportObjects();
    for (int32_t index = 0; index < subreports.getSize(); ++index) {
        const auto* object = static_cast<const RDSubreportObject*>(subreports.getAt(index));
        RDReportDefinition* definition = object->getSubreportDefinition();
        if (!definition)
            return ReportError(Status::NotSupported);
        auto* data = dynamic_cast<DBDataInterface*>(definition->getDataInterface());
        // A subreport without a data interface of this kind is passed over, and so is one that
        // shares this interface, whose tables are the report's own.
        if (!data || data == this)
            continue;
        int32_t replaced = 0;
        if (const uint32_t status = data->relocateMatchingTables(connection, name, alias, newTable, replaced))
            return status;
    }
    return Status::Ok;
}
