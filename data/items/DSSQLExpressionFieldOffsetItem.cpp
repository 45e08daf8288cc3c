/*
 * Stores and reloads the SQL text of an expression field together with its before-reading flag.
 * Both are plain copies inside the item, set at creation, by the setters or by load.
 */
#include "data/items/DSSQLExpressionFieldOffsetItem.h"

#include "data/items/FieldItemStatus.h"
#include "data/items/FieldItemSupport.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/records/CSRecordArchive.h"

IMPLEMENT_DYNAMIC(DSSQLExpressionFieldOffsetItem, DSFieldOffsetItem)

namespace {

// The expression item has no failure code of its own level.
constexpr uint32_t SQLExpressionItemFailed = 0;

} // namespace

// A null definition gives flag 0. The flag is a copy: a later change in the definition does not
// reach the item.
DSSQLExpressionFieldOffsetItem::DSSQLExpressionFieldOffsetItem(RDFieldDefinition* definition,
    uint32_t recordOffset, uint16_t fieldNumber, const CString& sqlText)
    : DSFieldOffsetItem(definition, recordOffset, fieldNumber),
      m_isBeforeReading(definition && definition->isBeforeReadingRecords() ? 1 : 0), m_sqlText(sqlText)
{
}

DSSQLExpressionFieldOffsetItem* DSSQLExpressionFieldOffsetItem::clone() const
{
    return CloneFieldItem(*this);
}

uint32_t DSSQLExpressionFieldOffsetItem::store(CSRecordArchive& archive)
{
    uint32_t status = beginKindRecord(archive, RecordTag);
    // The flag goes before the text, and load relies on that order. After a failure nothing more
    // is written, and the first failing status is returned.
    if (status == Status::Ok)
        status = archive.writeShort(m_isBeforeReading);
    if (status == Status::Ok)
        status = archive.writeString(m_sqlText);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSSQLExpressionFieldOffsetItem::load(CSRecordArchive& archive)
{
    uint32_t status = openKindRecord(archive, RecordTag, SQLExpressionItemFailed);
    if (status == Status::Ok)
        status = archive.readShort(m_isBeforeReading);
    if (status == Status::Ok)
        status = archive.readString(m_sqlText);
    // The record is closed only after both values were read. If the text fails, the flag has
    // already been replaced.
    if (status == Status::Ok)
        status = closeKindRecord(archive, SQLExpressionItemFailed);
    return status;
}
