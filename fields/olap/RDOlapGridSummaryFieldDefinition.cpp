/*
 * Gives the value of the OLAP grid cells a field with a fixed type and length, whose record adds
 * nothing to the common field part, so storing and loading just open and close it.
 */
#include "fields/olap/RDOlapGridSummaryFieldDefinition.h"

#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CSString.h"

IMPLEMENT_DYNAMIC(RDOlapGridSummaryFieldDefinition, RDFieldDefinition)

RDOlapGridSummaryFieldDefinition::RDOlapGridSummaryFieldDefinition(RDFieldManager* manager)
    : RDFieldDefinition(manager)
{
    CSString name;
    // A string resource that cannot be loaded gives way to the English name.
    if (!name.loadStringSafe(NameStringId))
        name = u"Value";
    setName(CString(name));
    setValueType(NumberType);
    setValueLength(8);
}

uint32_t RDOlapGridSummaryFieldDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = beginKindRecord(archive, RecordTag, 2))
        return status;
    return archive.endRecord();
}

uint32_t RDOlapGridSummaryFieldDefinition::loadSummaryRecord(CSRecordArchive& archive, RDFieldManager* manager)
{
    setFieldManager(manager);
    uint32_t counter = 0;
    if (uint32_t status = openKindRecord(archive, RecordTag, counter))
        return status;
    return archive.endRecordRead();
}
