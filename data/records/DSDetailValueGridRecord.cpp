/*
 * Serves field reads for a detail value grid by handing each one to one of two installed sources,
 * picked by whether the field is a running total.
 */
#include "data/records/DSDetailValueGridRecord.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(DSDetailValueGridRecord, DSRecurringRecord)

DSDetailValueGridRecord::DSDetailValueGridRecord(DSRecordDataSource* dataSource) : DSRecurringRecord(dataSource) {}

DSDetailValueGridRecord::~DSDetailValueGridRecord()
{
    replaceSource(m_totaller, nullptr);
    replaceSource(m_gridMap, nullptr);
}

uint32_t DSDetailValueGridRecord::getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy,
    bool secondary, DSFieldOffsetItem* item)
{
    value = nullptr;
    if (!field)
        return Status::Ok;
    // The choice rests on the field alone: a missing totaller is reported, and the value map is
    // not tried in its place.
    DSRecordValueSource* source = field->isRunningTotalField() ? m_totaller : m_gridMap;
    if (!source)
        return ReportError(Status::NotImplemented);
    return source->getFieldValue(field, value, copy, secondary, item);
}

void DSDetailValueGridRecord::setTotaller(DSRecordValueSource* source)
{
    replaceSource(m_totaller, source);
}

void DSDetailValueGridRecord::setGridMap(DSRecordValueSource* map)
{
    replaceSource(m_gridMap, map);
}

void DSDetailValueGridRecord::replaceSource(DSRecordValueSource*& slot, DSRecordValueSource* source)
{
    if (slot == source)
        return;
    // The new source gains its use before the old one loses its own, so a source kept alive only
    // through the old one survives the swap.
    if (source)
        source->addRef();
    if (slot)
        slot->release();
    slot = source;
}
