// What of the report's tables its fields use: whether any database field
// is in use, the used fields of one table, and the engine objects of the
// used tables and of every link, as the query is prepared from them.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

#include <new>

// Answers what the report uses by asking the field manager, which is reached through the report
// definition and may be absent. Without one there is no field in use and collectTableFields adds
// nothing, yet neither counts as an error. collectUsedTablesAndLinks filters the tables by their
// used fields but takes the links unfiltered.
bool DBDataInterface::anyDatabaseFieldInUse() const
{
    const auto* fields =
        m_reportDefinition ? dynamic_cast<const RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    if (!fields)
        return false;
    for (int32_t index = 0; index < fields->getNDatabaseFields(); ++index) {
        const RDFieldDefinition* field = fields->getDatabaseField(index);
        if (field && field->getUseCount() > 0)
            return true;
    }
    return false;
}

uint32_t DBDataInterface::collectTableFields(const CString& alias, DBDatabaseFieldList& fields) const
{
    const DBDatabaseTable* table = findTableByAlias(alias);
    if (!table)
        return ReportError(Status::TableNotFound, 0, alias);
    const auto* manager =
        m_reportDefinition ? dynamic_cast<const RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    // The status of the collecting is dropped, so Ok tells only that the table exists, not that
    // the field list is complete.
    if (manager)
        (void)table->collectFields(fields, *manager, true);
    return Status::Ok;
}

uint32_t DBDataInterface::collectUsedTablesAndLinks(bool everyTable, std::vector<ComPtr<IQETable>>& tables,
    std::vector<ComPtr<IQELink>>& links) const
{
    // Both vectors are emptied first, so earlier contents never mix with the result. A link may
    // still name a table that was left out, because its tables are not checked here.
    tables.clear();
    links.clear();
    try {
        for (int32_t index = 0; index < m_tables.getSize(); ++index) {
            const DBDatabaseTable* table = m_tables.getTable(index);
            if (everyTable || tableHasUsedFields(table->getAlias()))
                tables.emplace_back(table->get());
        }
        for (int32_t index = 0; index < m_links.getSize(); ++index)
            links.emplace_back(m_links.getLink(index)->get());
    } catch (const std::bad_alloc&) {
        // Growing a vector reports lack of memory by throwing; it is turned into a status here,
        // and the vectors may then be partly filled.
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
