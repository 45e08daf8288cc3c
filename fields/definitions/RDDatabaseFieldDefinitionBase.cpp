/*
 * Wraps the plain field definition's data in an enclosing record: the inherited helpers open it
 * and handle the nested base record, and the methods here close it without adding anything
 * between.
 */
#include "fields/definitions/RDDatabaseFieldDefinitionBase.h"

#include "foundation/records/CSRecordArchive.h"

IMPLEMENT_DYNAMIC(RDDatabaseFieldDefinitionBase, RDFieldDefinition)

uint32_t RDDatabaseFieldDefinitionBase::store(CSRecordArchive& archive)
{
    if (uint32_t status = beginKindRecord(archive, DatabaseBaseRecordTag, 2))
        return status;
    return archive.endRecord();
}

uint32_t RDDatabaseFieldDefinitionBase::loadRecord(CSRecordArchive& archive, uint32_t& counter)
{
    if (uint32_t status = openKindRecord(archive, DatabaseBaseRecordTag, counter))
        return status;
    return archive.endRecordRead();
}
