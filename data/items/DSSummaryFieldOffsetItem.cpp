/*
 * Keeps the settings a summary was computed with, so that hasChanged can tell whether saved values
 * still fit the definition. The summarized and second fields are held, and one that is itself a
 * running total also gets a running-total item with its settings. Constructors and loads take
 * fields through holdSummarizedField and then holdSecondField, in that order; releaseFields undoes
 * both. store and load share one record layout, in which a single flag decides whether the two
 * owner values are present.
 */
#include "data/items/DSSummaryFieldOffsetItem.h"

#include "data/items/DSFieldDependencies.h"
#include "data/items/FieldItemStatus.h"
#include "data/items/FieldItemSupport.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(DSSummaryFieldOffsetItem, DSFieldOffsetItem)

namespace {

// The owner's identifier takes one byte in the record.
constexpr int32_t LargestIdentifierByte = 255;

// The running-total item of a field that is itself a running total; none
// for other fields and when memory runs out.
std::unique_ptr<DSRunningTotalFieldOffsetItem> runningTotalItemFor(RDFieldDefinition* field,
    const DSRunningTotalFieldOffsetItem* model)
{
    if (!field || !field->isRunningTotalField())
        return nullptr;
    // Copying an item must keep the settings its data was computed with, so the model is cloned.
    // Building from the field would take the definition's present settings and hide a change.
    if (model)
        return std::unique_ptr<DSRunningTotalFieldOffsetItem>(model->clone());
    // If memory runs out, hasChanged still checks the field itself but has no running-total
    // settings to compare.
    try {
        return std::make_unique<DSRunningTotalFieldOffsetItem>(field);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

DSSummaryFieldOffsetItem::DSSummaryFieldOffsetItem(RDFieldDefinition* definition)
    : DSFieldOffsetItem(definition, 0, 0)
{
    // A definition of another kind leaves the members at their defaults and holds no fields.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(definition);
    if (!summary)
        return;
    m_operation = static_cast<uint32_t>(summary->getOperation());
    m_operationParameter = static_cast<uint16_t>(summary->getOperationParameter());
    // The option values the saved data depends on beyond the operation:
    // the hierarchical type, the percentage group and the percentage flag.
    m_optionLong = summary->getHierarchicalSummaryType();
    m_optionWord = static_cast<uint16_t>(summary->getPercentageGroupNumber());
    m_optionFlag = static_cast<uint16_t>(summary->getPercentageFlag());
    const RDAreaPair* pair = summary->getAreaPair();
    const RDReportDefinition* report = summary->getReportDefinition();
    // -1 stands for a summary without an area pair or without a report. hasChanged derives its
    // index by the same rule, so the two can be compared.
    m_groupIndex = static_cast<int16_t>(pair && report ? report->getAreaPairIndex(pair) : -1);
    holdSummarizedField(summary->getSummarizedField());
    holdSecondField(summary->getSecondField());
}

// The owning object is copied as a plain pointer, while the fields are taken anew in the body so
// that this item has holds of its own. The other item's running-total items serve as models.
DSSummaryFieldOffsetItem::DSSummaryFieldOffsetItem(const DSSummaryFieldOffsetItem& other)
    : DSFieldOffsetItem(other), m_groupIndex(other.m_groupIndex), m_owningObject(other.m_owningObject),
      m_operation(other.m_operation), m_operationParameter(other.m_operationParameter),
      m_secondaryIndex(other.m_secondaryIndex), m_printOffset(other.m_printOffset), m_optionLong(other.m_optionLong),
      m_optionWord(other.m_optionWord), m_optionFlag(other.m_optionFlag),
      m_storedOwnerIndex(other.m_storedOwnerIndex), m_hasStoredOwnerIdentifier(other.m_hasStoredOwnerIdentifier),
      m_storedOwnerIdentifier(other.m_storedOwnerIdentifier)
{
    holdSummarizedField(other.m_summarizedField, other.m_summarizedRunningTotal.get());
    holdSecondField(other.m_secondField, other.m_secondRunningTotal.get());
}

DSSummaryFieldOffsetItem::~DSSummaryFieldOffsetItem()
{
    releaseFields();
}

void DSSummaryFieldOffsetItem::holdSummarizedField(RDFieldDefinition* field,
    const DSRunningTotalFieldOffsetItem* model)
{
    AssignFieldDefinitionRef(m_summarizedField, field, this, HoldFieldReference);
    // Made again whenever the field is set, so it matches the field; a null field or one that is
    // no running total leaves it empty.
    m_summarizedRunningTotal = runningTotalItemFor(field, model);
}

// Call it after holdSummarizedField, whose result it compares with, and with no second field held,
// because the last assignment releases nothing.
void DSSummaryFieldOffsetItem::holdSecondField(RDFieldDefinition* field, const DSRunningTotalFieldOffsetItem* model)
{
    // A field in both places is held once, and has one running-total item.
    if (field && field != m_summarizedField) {
        AssignFieldDefinitionRef(m_secondField, field, this, HoldFieldReference);
        m_secondRunningTotal = runningTotalItemFor(field, model);
    }
    m_secondField = field;
}

void DSSummaryFieldOffsetItem::releaseFields()
{
    m_summarizedRunningTotal.reset();
    m_secondRunningTotal.reset();
    // This comparison needs m_summarizedField still set. Clearing that first would make a shared
    // field look separately held, and it would be released twice.
    if (m_secondField && m_secondField != m_summarizedField)
        AssignFieldDefinitionRef(m_secondField, static_cast<RDFieldDefinition*>(nullptr), this, HoldFieldReference);
    m_secondField = nullptr;
    AssignFieldDefinitionRef(m_summarizedField, static_cast<RDFieldDefinition*>(nullptr), this, HoldFieldReference);
}

int32_t DSSummaryFieldOffsetItem::hasChanged(const RDFieldDefinition* definition, const CSObArray& changedFields) const
{
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(definition);
    if (!summary)
        return 1;
    const RDAreaPair* pair = summary->getAreaPair();
    const RDReportDefinition* report = summary->getReportDefinition();
    const int16_t groupIndex = static_cast<int16_t>(pair && report ? report->getAreaPairIndex(pair) : -1);
    if (groupIndex != m_groupIndex || summary->getSummarizedField() != m_summarizedField
        || static_cast<uint32_t>(summary->getOperation()) != m_operation
        || summary->getSecondField() != m_secondField
        || static_cast<uint16_t>(summary->getOperationParameter()) != m_operationParameter
        || summary->getHierarchicalSummaryType() != m_optionLong
        || static_cast<uint16_t>(summary->getPercentageFlag()) != m_optionFlag)
        return 1;
    // The flags are known to be equal here, so the saved one speaks for both. The percentage group
    // counts only when the flag is set: a group going from 1 to 3 is no change with flag 0 and is
    // one with flag 1.
    if (m_optionFlag != 0 && static_cast<uint16_t>(summary->getPercentageGroupNumber()) != m_optionWord)
        return 1;
    const auto fieldChanged = [&changedFields](const RDFieldDefinition* field,
                                  const DSRunningTotalFieldOffsetItem* runningTotal) {
        if (!field)
            return false;
        if (FieldDependsOnChangedField(field, changedFields))
            return true;
        // The settings of a running total can change while the summary still points at the same
        // field, so they are compared as well.
        return runningTotal
            && runningTotal->hasChanged(dynamic_cast<const RDRunningTotalFieldDefinition*>(field), changedFields) != 0;
    };
    if (fieldChanged(m_summarizedField, m_summarizedRunningTotal.get()))
        return 1;
    // For a field in both places m_secondRunningTotal is empty; its settings were already compared
    // in the call before.
    return fieldChanged(m_secondField, m_secondRunningTotal.get()) ? 1 : 0;
}

DSSummaryFieldOffsetItem* DSSummaryFieldOffsetItem::clone() const
{
    return CloneFieldItem(*this);
}

void DSSummaryFieldOffsetItem::update(CSObject* sender, int32_t hint, void* data)
{
    DSFieldOffsetItem::update(sender, hint, data);
    // The sender test keeps a null sender from matching an empty member. Either field lets both
    // go, and hasChanged then reports a change against a definition that still names one.
    if (hint == 2 && sender
        && (sender == static_cast<CSObject*>(m_summarizedField) || sender == static_cast<CSObject*>(m_secondField)))
        releaseFields();
}

uint8_t DSSummaryFieldOffsetItem::ownerIdentifier() const
{
    // An identifier that does not fit a byte falls back to the stored one: 7 is written as 7, but
    // 300 is not cut down to 44. Having no owner gives -1 and takes the same way.
    const int32_t identifier = m_owningObject ? m_owningObject->getGridIdentifier() : -1;
    return identifier >= 0 && identifier <= LargestIdentifierByte ? static_cast<uint8_t>(identifier)
                                                                  : m_storedOwnerIdentifier;
}

uint32_t DSSummaryFieldOffsetItem::store(CSRecordArchive& archive)
{
    // An owner read but not found again is written back as it was read.
    const bool hasOwner = m_owningObject || m_storedOwnerIndex != NoOwnerIndex || m_hasStoredOwnerIdentifier;
    uint32_t status = beginKindRecord(archive, RecordTag);
    if (status == Status::Ok)
        status = archive.writeShort(m_groupIndex);
    // This flag announces two values, the index right after it and the identifier byte at the end
    // of the record. Both writes must depend on the same hasOwner, or load loses its place.
    if (status == Status::Ok)
        status = archive.writeShort(hasOwner ? 1 : 0);
    if (status == Status::Ok && hasOwner)
        status = archive.writeWord(m_storedOwnerIndex);
    if (status == Status::Ok)
        status = RDFieldManagerInterface::storeReference(m_summarizedField, archive);
    if (status == Status::Ok)
        status = archive.writePackedWord(m_operation);
    // A fixed zero that load reads and drops; it has to stay so that the values after it keep
    // their position.
    if (status == Status::Ok)
        status = archive.writePackedWord(0U);
    if (status == Status::Ok)
        status = RDFieldManagerInterface::storeReference(m_secondField, archive);
    if (status == Status::Ok)
        status = archive.writeWord(m_operationParameter);
    if (status == Status::Ok)
        status = archive.writeWord(m_secondaryIndex);
    if (status == Status::Ok)
        status = archive.writePackedWord(m_optionLong);
    // The casts change the sign and not the bits: 65535 is written as -1, and load turns it back
    // into 65535.
    if (status == Status::Ok)
        status = archive.writeShort(static_cast<int16_t>(m_optionWord));
    if (status == Status::Ok)
        status = archive.writeShort(static_cast<int16_t>(m_optionFlag));
    if (status == Status::Ok && hasOwner)
        status = archive.writeByte(ownerIdentifier());
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSSummaryFieldOffsetItem::load(CSRecordArchive& archive)
{
    // Cleared before reading, so that fields and owner values from earlier contents cannot mix
    // with a record that lacks them or fails halfway.
    releaseFields();
    m_owningObject = nullptr;
    m_storedOwnerIndex = NoOwnerIndex;
    m_hasStoredOwnerIdentifier = false;
    if (const uint32_t status = openKindRecord(archive, RecordTag, FieldItemStatus::SummaryItemFailed))
        return status;
    const RDFieldManagerInterface* manager = fieldManagerOf(archive);
    int16_t ownerFlag = 0;
    RDFieldDefinition* field = nullptr;
    uint32_t status = archive.readShort(m_groupIndex);
    if (status == Status::Ok)
        status = archive.readShort(ownerFlag);
    if (status == Status::Ok && ownerFlag != 0)
        status = archive.readWord(m_storedOwnerIndex);
    if (status == Status::Ok)
        status = ReadFieldReference(archive, manager, field);
    // Held before the second field is read, because holdSecondField compares with it.
    if (status == Status::Ok)
        holdSummarizedField(field);
    if (status == Status::Ok)
        status = archive.readPackedWord(m_operation);
    uint16_t reserved = 0;
    if (status == Status::Ok)
        status = archive.readPackedWord(reserved);
    // From here on the record may end early. Each part is read only while bytes are left, and
    // members of a part that is absent keep the values they had. The second field and the
    // operation parameter form one part.
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0) {
        status = ReadFieldReference(archive, manager, field);
        if (status == Status::Ok)
            holdSecondField(field);
        if (status == Status::Ok)
            status = archive.readWord(m_operationParameter);
    }
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = archive.readWord(m_secondaryIndex);
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = archive.readPackedWord(m_optionLong);
    // These two come as a pair: if any bytes are left, both are read.
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0) {
        int16_t word = 0;
        int16_t flag = 0;
        status = archive.readShort(word);
        if (status == Status::Ok)
            status = archive.readShort(flag);
        m_optionWord = static_cast<uint16_t>(word);
        m_optionFlag = static_cast<uint16_t>(flag);
    }
    // A record may carry an owner index and still end before the identifier. The flag set here
    // records that an identifier was really read, and store counts it as a sign of an owner.
    if (status == Status::Ok && ownerFlag != 0 && archive.bytesLeftInRecord() > 0) {
        status = archive.readByte(m_storedOwnerIdentifier);
        m_hasStoredOwnerIdentifier = status == Status::Ok;
    }
    if (status == Status::Ok)
        status = archive.endRecordRead();
    return status == Status::Ok ? Status::Ok : ReportItemFailure(FieldItemStatus::SummaryItemFailed, status);
}

uint32_t DSSummaryFieldOffsetItem::serialize(CSArchive& archive)
{
    // The legacy data read below names the summarized field only, so the second field stays empty
    // after this.
    releaseFields();
    uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return DSFieldOffsetItem::serialize(archive); });
    int16_t ownerFlag = 0;
    if (status == Status::Ok)
        status = archive.readShortSafe(m_groupIndex);
    if (status == Status::Ok)
        status = archive.readShortSafe(ownerFlag);
    if (status == Status::Ok && ownerFlag != 0)
        status = archive.readWordSafe(m_storedOwnerIndex);
    RDFieldDefinitionInterface* field = nullptr;
    if (status == Status::Ok)
        status = RDFieldManagerInterface::loadFieldDefinitionRef2(fieldManagerOf(archive), field, archive);
    // The reference arrives as the interface type and is converted here; a null one means no
    // summarized field.
    if (status == Status::Ok)
        holdSummarizedField(field ? field->asFieldDefinition() : nullptr);
    int32_t operation = 0;
    if (status == Status::Ok)
        status = archive.readShortAsLongSafe(operation);
    m_operation = static_cast<uint32_t>(operation);
    // Read only to move past it; the value is not used.
    int16_t ignored = 0;
    if (status == Status::Ok)
        status = archive.readShortSafe(ignored);
    return status == Status::Ok ? Status::Ok : ReportItemFailure(FieldItemStatus::SummaryItemFailed, status);
}
