// The report's database fields brought in line with their columns after a
// verification of the report's database: a column that was resized, or
// that changed its description, changes its field definition too. A
// definition whose type or length no longer matches its column (a report
// saved when text lengths were cut) counts as a change, so it is saved.
#include "fields/manager/RDFieldManager.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldDatabase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

uint32_t RDFieldManager::updateAfterVerification(bool& changed)
{
    changed = false;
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
        const int32_t valueType = field->getValueType();
        const uint32_t valueLength = field->getValueLength();
        field->bindColumn(column);
        changed = changed || field->getValueType() != valueType || field->getValueLength() != valueLength;
    }
    return Status::Ok;
}
