#include "tools/lumora/data/NoFieldPlacedNotice.h"

#include "data/query/DSQueryCheckServices.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/HostCommand.h"

bool ShowsNoFieldOfItsTables(const RDReportDocument& document)
{
    const DBDataInterface* data = DSQueryCheckServices::databaseInterfaceOf(document.getReportDefinition());
    if (!data || data->getNumberOfTables() == 0)
        return false;
    const DBDatabaseTableList& tables = data->getTables();
    for (int32_t index = 0; index < tables.getSize(); ++index)
        if (data->tableHasUsedFields(tables.getTable(index)->getAlias()))
            return false;
    return true;
}

void NoticeNoFieldPlaced(const RDReportDocument& document, uint32_t recordsRead)
{
    if (recordsRead == 0 && ShowsNoFieldOfItsTables(document))
        ReportCommandError("the report shows no field of its tables, so no records were read; place fields with "
                           "lumora automation");
}
