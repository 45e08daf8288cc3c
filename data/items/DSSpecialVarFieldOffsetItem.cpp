/*
 * Carries a special variable's offset item through storing, loading and copying without adding any
 * data of its own. What differs from the base item is the record tag and the failure code.
 */
#include "data/items/DSSpecialVarFieldOffsetItem.h"

#include "data/items/FieldItemStatus.h"
#include "data/items/FieldItemSupport.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(DSSpecialVarFieldOffsetItem, DSFieldOffsetItem)

DSSpecialVarFieldOffsetItem::DSSpecialVarFieldOffsetItem(RDFieldDefinition* definition, uint32_t recordOffset,
    uint16_t fieldNumber)
    : DSFieldOffsetItem(definition, recordOffset, fieldNumber)
{
}

DSSpecialVarFieldOffsetItem* DSSpecialVarFieldOffsetItem::clone() const
{
    return CloneFieldItem(*this);
}

uint32_t DSSpecialVarFieldOffsetItem::store(CSRecordArchive& archive)
{
    // The record is ended only if it was begun; otherwise the first status is passed on.
    const uint32_t status = beginKindRecord(archive, RecordTag);
    return status == Status::Ok ? archive.endRecord() : status;
}

uint32_t DSSpecialVarFieldOffsetItem::load(CSRecordArchive& archive)
{
    if (const uint32_t status = openKindRecord(archive, RecordTag, FieldItemStatus::SpecialVarItemFailed))
        return status;
    return closeKindRecord(archive, FieldItemStatus::SpecialVarItemFailed);
}

uint32_t DSSpecialVarFieldOffsetItem::serialize(CSArchive& archive)
{
    // The lambda hands the base item's reading to beginLegacyLoad, and a failure from either comes
    // back as one status, reported under this kind's code.
    const uint32_t status =
        RecordFormat::beginLegacyLoad(archive, [&] { return DSFieldOffsetItem::serialize(archive); });
    return status == Status::Ok ? Status::Ok : ReportItemFailure(FieldItemStatus::SpecialVarItemFailed, status);
}
