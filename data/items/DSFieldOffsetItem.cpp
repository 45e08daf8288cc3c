#include "data/items/DSFieldOffsetItem.h"

#include "data/items/FieldItemStatus.h"
#include "data/items/FieldItemSupport.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/com/IUnknown.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(DSFieldOffsetItem, DSFieldItem)

namespace {

constexpr uint32_t LargestShortOffset = 0xFFFF;
constexpr uint16_t KindRecordVersion = 0x0701;

} // namespace

int32_t GetFieldEvaluationTime(const RDFieldDefinitionInterface* definition)
{
    return definition ? definition->getEvaluationTime() : -1;
}

DSFieldOffsetItem::DSFieldOffsetItem() = default;

DSFieldOffsetItem::DSFieldOffsetItem(RDFieldDefinition* definition, uint32_t recordOffset, uint16_t fieldNumber)
    : DSFieldItem(definition), m_fieldNumber(fieldNumber), m_recordOffset(recordOffset)
{
}

DSFieldOffsetItem::DSFieldOffsetItem(const DSFieldOffsetItem& other)
    : DSFieldItem(other), DBColumnBinding(other), m_fieldNumber(other.m_fieldNumber), m_recordOffset(other.m_recordOffset),
      m_secondaryFlag(other.m_secondaryFlag), m_memoIndex(other.m_memoIndex)
{
    setAttachedInterface(other.m_attachedInterface);
}

DSFieldOffsetItem::~DSFieldOffsetItem()
{
    setAttachedInterface(nullptr);
}

void DSFieldOffsetItem::setAttachedInterface(IUnknown* attached)
{
    if (attached == m_attachedInterface)
        return;
    if (attached)
        attached->AddRef();
    IUnknown* old = m_attachedInterface;
    m_attachedInterface = attached;
    if (old)
        old->Release();
}

DSFieldOffsetItem* DSFieldOffsetItem::clone() const
{
    return CloneFieldItem(*this);
}

int32_t DSFieldOffsetItem::getEvaluationTime() const
{
    return GetFieldEvaluationTime(getFieldDefinition());
}

uint32_t DSFieldOffsetItem::store(CSRecordArchive& archive)
{
    const bool longOffset = m_recordOffset > LargestShortOffset;
    uint32_t status = archive.beginRecord(RecordTag, longOffset ? LongOffsetVersion : RecordVersion, 4);
    if (status == Status::Ok)
        status = DSFieldItem::store(archive);
    if (status == Status::Ok)
        status = archive.writeWord(m_fieldNumber);
    if (status == Status::Ok)
        status = longOffset ? archive.writeDword(m_recordOffset)
                            : archive.writeWord(static_cast<uint16_t>(m_recordOffset));
    if (status == Status::Ok)
        status = archive.writeShort(m_secondaryFlag);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSFieldOffsetItem::loadItem(CSRecordArchive& archive, uint32_t& byteCount)
{
    uint16_t version = LongOffsetVersion;
    uint32_t length = 0;
    uint32_t headerBytes = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, StopTag, length, &headerBytes))
        return ReportItemFailure(FieldItemStatus::FieldOffsetItemFailed, status);
    uint32_t inner = 0;
    uint32_t status = DSFieldItem::loadItem(archive, inner);
    if (status == Status::Ok)
        status = archive.readWord(m_fieldNumber);
    if (status == Status::Ok && version >= LongOffsetVersion) {
        status = archive.readDword(m_recordOffset);
    } else if (status == Status::Ok) {
        uint16_t offset = 0;
        status = archive.readWord(offset);
        m_recordOffset = offset;
    }
    m_secondaryFlag = 0;
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = archive.readShort(m_secondaryFlag);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    if (status != Status::Ok)
        return ReportItemFailure(FieldItemStatus::FieldOffsetItemFailed, status);
    byteCount += headerBytes + length;
    return Status::Ok;
}

uint32_t DSFieldOffsetItem::serialize(CSArchive& archive)
{
    uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return DSFieldItem::serialize(archive); });
    uint16_t offset = 0;
    if (status == Status::Ok)
        status = archive.readWordSafe(offset);
    if (status == Status::Ok)
        status = archive.readWordSafe(m_fieldNumber);
    if (status != Status::Ok)
        return ReportItemFailure(FieldItemStatus::FieldOffsetItemFailed, status);
    m_recordOffset = offset;
    return Status::Ok;
}

uint32_t DSFieldOffsetItem::beginKindRecord(CSRecordArchive& archive, uint16_t tag)
{
    if (const uint32_t status = archive.beginRecord(tag, KindRecordVersion, 4))
        return status;
    return DSFieldOffsetItem::store(archive);
}

uint32_t DSFieldOffsetItem::openKindRecord(CSRecordArchive& archive, uint16_t tag, uint32_t failureCode)
{
    uint16_t version = KindRecordVersion;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(tag, version, StopTag, length);
    uint32_t inner = 0;
    if (status == Status::Ok)
        status = DSFieldOffsetItem::loadItem(archive, inner);
    return status == Status::Ok ? Status::Ok : ReportItemFailure(failureCode, status);
}

uint32_t DSFieldOffsetItem::closeKindRecord(CSRecordArchive& archive, uint32_t failureCode)
{
    const uint32_t status = archive.endRecordRead();
    return status == Status::Ok ? Status::Ok : ReportItemFailure(failureCode, status);
}
