#include "database/query/EngineFieldForDefinition.h"

#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

uint32_t MakeEngineFieldForDefinition(const DBDataInterface& data, const RDFieldDefinition& definition,
    DBDatabaseField& field)
{
    const auto* column = dynamic_cast<const RDDatabaseFieldDefinition*>(&definition);
    if (!column)
        return ReportError(Status::NotSupported);
    return data.findField(column->getTableName(), column->getFieldName(), field);
}
