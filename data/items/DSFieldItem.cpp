#include "data/items/DSFieldItem.h"

#include "data/items/FieldItemStatus.h"
#include "data/items/FieldItemSupport.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(DSFieldItem, CSAssociationItem)

namespace {

// The special variables at these places of their list are written in the
// name form as older ones; record 64 marks them to be found again.
constexpr uint16_t FirstReresolvedSpecialIndex = 18;
constexpr uint16_t LastReresolvedSpecialIndex = 20;

bool isReresolvedSpecialVar(const RDFieldDefinition& field, uint16_t index)
{
    return field.isSpecialVarField() && index >= FirstReresolvedSpecialIndex && index <= LastReresolvedSpecialIndex;
}

} // namespace

DSFieldItem::DSFieldItem() = default;

DSFieldItem::DSFieldItem(RDFieldDefinition* definition)
{
    setFieldDefinition(definition);
}

DSFieldItem::DSFieldItem(const DSFieldItem& other)
    : CSAssociationItem(), m_changed(other.m_changed), m_valueIndex(other.m_valueIndex)
{
    setFieldDefinition(other.m_fieldDefinition);
}

DSFieldItem::~DSFieldItem()
{
    setFieldDefinition(nullptr);
}

void DSFieldItem::setFieldDefinition(RDFieldDefinition* definition)
{
    AssignFieldDefinitionRef(m_fieldDefinition, definition, this, HoldFieldReference);
}

bool DSFieldItem::matchesKey(const CString&) const
{
    return false;
}

bool DSFieldItem::matches(const CSObject* key) const
{
    return m_fieldDefinition && key == static_cast<const CSObject*>(m_fieldDefinition);
}

void DSFieldItem::update(CSObject* sender, int32_t hint, void*)
{
    m_changed = 1;
    if (hint == 2 && m_fieldDefinition && sender == static_cast<CSObject*>(m_fieldDefinition))
        setFieldDefinition(nullptr);
}

RDFieldManagerInterface* DSFieldItem::fieldManagerOf(CSRecordArchive& archive)
{
    RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    return definition ? definition->getFieldManager() : nullptr;
}

RDFieldManagerInterface* DSFieldItem::fieldManagerOf(CSArchive& archive)
{
    RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    return definition ? definition->getFieldManager() : nullptr;
}

uint32_t DSFieldItem::store(CSRecordArchive& archive)
{
    const RDFieldDefinition* field = m_fieldDefinition;
    const RDFieldManagerInterface* manager = field ? field->getFieldManagerInterface() : nullptr;
    const uint16_t index = manager ? manager->getFieldIndex(field) : RDFieldManagerInterface::NoIndex;
    const int16_t reresolve = field && isReresolvedSpecialVar(*field, index) ? 1 : 0;
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    if (status == Status::Ok)
        status = RDFieldManagerInterface::storeFieldDefinitionName(manager, field, archive);
    if (status == Status::Ok)
        status = archive.writeWord(m_valueIndex);
    if (status == Status::Ok)
        status = archive.writeShort(reresolve);
    if (status == Status::Ok)
        status = archive.writeWord(field ? index : 0);
    if (status == Status::Ok)
        status = archive.writePackedWord(field ? field->getFieldKind() : 0);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSFieldItem::loadItem(CSRecordArchive& archive, uint32_t& byteCount)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    uint32_t headerBytes = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, StopTag, length, &headerBytes))
        return ReportItemFailure(FieldItemStatus::FieldItemFailed, status);
    const RDFieldManagerInterface* manager = fieldManagerOf(archive);
    RDFieldDefinition* field = nullptr;
    uint32_t status = ReadFieldReference(archive, manager, field);
    if (status == Status::Ok)
        status = archive.readWord(m_valueIndex);
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0) {
        int16_t reresolve = 0;
        uint16_t index = 0;
        uint16_t kind = 0;
        status = archive.readShort(reresolve);
        if (status == Status::Ok)
            status = archive.readWord(index);
        if (status == Status::Ok)
            status = archive.readPackedWord(kind);
        RDFieldDefinitionInterface* again =
            status == Status::Ok && reresolve != 0 && manager ? manager->getFieldDefinition(kind, index) : nullptr;
        if (again)
            field = again->asFieldDefinition();
    }
    if (status == Status::Ok)
        status = archive.endRecordRead();
    if (status != Status::Ok)
        return ReportItemFailure(FieldItemStatus::FieldItemFailed, status);
    setFieldDefinition(field);
    byteCount += headerBytes + length;
    return Status::Ok;
}

uint32_t DSFieldItem::serialize(CSArchive& archive)
{
    if (const uint32_t status = RecordFormat::beginLegacyLoad(archive))
        return ReportItemFailure(FieldItemStatus::FieldItemFailed, status);
    RDFieldDefinitionInterface* field = nullptr;
    if (const uint32_t status =
            RDFieldManagerInterface::loadFieldDefinitionRef2(fieldManagerOf(archive), field, archive))
        return ReportItemFailure(FieldItemStatus::FieldItemFailed, status);
    setFieldDefinition(field ? field->asFieldDefinition() : nullptr);
    return Status::Ok;
}
