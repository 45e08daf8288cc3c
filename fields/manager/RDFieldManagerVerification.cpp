// The report's database fields brought in line with their columns after a
// verification of the report's database: a column that was resized, or
// that changed its description, changes its field definition too.
#include "fields/manager/RDFieldManager.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldDatabase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

uint32_t RDFieldManager::updateAfterVerification()
{
    const std::unique_ptr<RDFieldDatabase> database = RDFieldDatabase::create(getReportDefinition());
    if (!database)
        return ReportError(Status::MemoryFull);
    for (int32_t index = 0; index < getNDatabaseFields(); ++index) {
        auto* field = dynamic_cast<RDDatabaseFieldDefinition*>(getDatabaseField(index));
        if (!field)
            continue;
        RDDatabaseColumn column;
        // A column that went is the verification's to remove, not this.
        if (database->findColumn(field->getColumn().getQualifiedName(), column) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        field->bindColumn(column);
    }
    return Status::Ok;
}
