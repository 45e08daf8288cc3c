#include "automation/database/TableLinkSnapshot.h"

#include "database/engine/QEValueTypes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

int32_t TablePositionOf(const DBDataInterface& data, const DBDatabaseTable& table)
{
    const DBDatabaseTableList& tables = data.getTables();
    for (int32_t position = 0; position < tables.getSize(); ++position)
        if (tables.getTable(position)->isSame(table))
            return position;
    return -1;
}

int32_t FieldPositionOf(const DBDatabaseFieldList& fields, const DBDatabaseField& field)
{
    for (int32_t position = 0; position < fields.getSize(); ++position)
        if (fields.getField(position)->isSameField(field.get()))
            return position;
    return -1;
}

uint32_t TableLinkSnapshot::read(DBDataInterface& data, const DBDatabaseJoin& join)
{
    DBDatabaseTable source(&data);
    DBDatabaseTable destination(&data);
    if (const uint32_t status = join.getFromTable(source))
        return status;
    if (const uint32_t status = join.getToTable(destination))
        return status;
    const int32_t sourcePosition = TablePositionOf(data, source);
    const int32_t destinationPosition = TablePositionOf(data, destination);
    if (sourcePosition < 0 || destinationPosition < 0)
        return ReportError(TableLinkErrorStatus);
    DBDatabaseFieldList sourceList;
    DBDatabaseFieldList destinationList;
    if (const uint32_t status = data.getTables().getTable(sourcePosition)->getFields(sourceList))
        return status;
    if (const uint32_t status = data.getTables().getTable(destinationPosition)->getFields(destinationList))
        return status;

    TableLinkSnapshot read;
    read.sourceTable = static_cast<uint16_t>(sourcePosition);
    read.destinationTable = static_cast<uint16_t>(destinationPosition);
    const DBDatabaseLinkList& links = join.getLinks();
    const int32_t pairs = links.getSize() < MaxFieldPairs ? links.getSize() : MaxFieldPairs;
    for (int32_t pair = 0; pair < pairs; ++pair) {
        const DBDatabaseLink& link = *links.getLink(pair);
        DBDatabaseField from(&data);
        DBDatabaseField to(&data);
        DBDatabaseTable fromTable(&data);
        if (const uint32_t status = link.getFromField(from))
            return status;
        if (const uint32_t status = link.getToField(to))
            return status;
        if (const uint32_t status = link.getFromTable(fromTable))
            return status;
        const bool forward = fromTable.isSame(source);
        const int32_t sourceField = FieldPositionOf(sourceList, forward ? from : to);
        const int32_t destinationField = FieldPositionOf(destinationList, forward ? to : from);
        if (sourceField < 0 || destinationField < 0)
            return ReportError(TableLinkErrorStatus);
        read.sourceFields[pair] = static_cast<uint16_t>(sourceField);
        read.destinationFields[pair] = static_cast<uint16_t>(destinationField);
    }
    read.sourceFieldCount = static_cast<uint16_t>(pairs);
    read.destinationFieldCount = static_cast<uint16_t>(pairs);
    read.joinType = static_cast<int16_t>(join.getJoinType());
    read.lookupType = static_cast<int16_t>(read.joinType == lmJTAdvance && pairs > 0
            ? EngineLinkTypeToLookupType(links.getLink(0)->getLinkType())
            : lmLTLookupProduct);
    *this = read;
    return Status::Ok;
}
