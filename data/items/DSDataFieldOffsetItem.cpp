#include "data/items/DSDataFieldOffsetItem.h"

#include "data/items/FieldItemStatus.h"
#include "data/items/FieldItemSupport.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(DSDataFieldOffsetItem, DSFieldOffsetItem)

DSDataFieldOffsetItem::DSDataFieldOffsetItem(RDFieldDefinition* definition, uint32_t recordOffset,
    uint16_t fieldNumber)
    : DSFieldOffsetItem(definition, recordOffset, fieldNumber),
      m_isBeforeReading(definition && definition->isBeforeReadingRecords() ? 1 : 0)
{
}

DSDataFieldOffsetItem* DSDataFieldOffsetItem::clone() const
{
    return CloneFieldItem(*this);
}

uint32_t DSDataFieldOffsetItem::store(CSRecordArchive& archive)
{
    uint32_t status = beginKindRecord(archive, RecordTag);
    if (status == Status::Ok)
        status = archive.writeShort(m_isBeforeReading);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSDataFieldOffsetItem::load(CSRecordArchive& archive)
{
    if (const uint32_t status = openKindRecord(archive, RecordTag, FieldItemStatus::DataItemFailed))
        return status;
    if (const uint32_t status = archive.readShort(m_isBeforeReading))
        return ReportItemFailure(FieldItemStatus::DataItemFailed, status);
    return closeKindRecord(archive, FieldItemStatus::DataItemFailed);
}

uint32_t DSDataFieldOffsetItem::serialize(CSArchive& archive)
{
    if (const uint32_t status =
            RecordFormat::beginLegacyLoad(archive, [&] { return DSFieldOffsetItem::serialize(archive); }))
        return ReportItemFailure(FieldItemStatus::DataItemFailed, status);
    const RDFieldDefinition* definition = getFieldDefinition();
    m_isBeforeReading = definition && definition->isBeforeReadingRecords() ? 1 : 0;
    return Status::Ok;
}
