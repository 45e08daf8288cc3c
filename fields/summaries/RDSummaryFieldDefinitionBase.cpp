/*
 * Holds what a summary computes: an operation, its parameter, one or two fields and the percentage
 * options. For each field it keeps a use count and one registration as dependent, shared when both
 * roles name the same field. The value type is derived from operation, field type and percentage
 * flag, and is worked out again when a field reports a new type or length. When a field goes away
 * the summary drops both and tells its own dependants that it is gone. Reading either sets the
 * fields at once by name or queues references that resolveReferences later turns into fields.
 */
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryOperation.h"
#include "report/records/RecordFormat.h"

#include <string>

IMPLEMENT_DYNAMIC(RDSummaryFieldDefinitionBase, RDFieldDefinition)

namespace {

bool isOneOf(int32_t operation, std::initializer_list<int32_t> operations)
{
    for (int32_t candidate : operations) {
        if (candidate == operation)
            return true;
    }
    return false;
}

CString decimal(uint16_t value)
{
    // The digits are plain ASCII, so widening each char gives valid UTF-16.
    const std::string digits = std::to_string(value);
    return CString(std::u16string(digits.begin(), digits.end()));
}

} // namespace

RDSummaryFieldDefinitionBase::RDSummaryFieldDefinitionBase(RDFieldManager* manager) : RDFieldDefinition(manager) {}

RDSummaryFieldDefinitionBase::~RDSummaryFieldDefinitionBase()
{
    // Clearing one role at a time keeps the counts right when both name the same field: the first
    // call gives back one use and keeps the shared registration, the second removes the
    // registration and the other use.
    setSecondSummarizedField(nullptr);
    // Naming the class makes explicit that no further override can take part; inside a destructor
    // a virtual call would end here as well.
    RDSummaryFieldDefinitionBase::setSummarizedField(nullptr);
}

bool RDSummaryFieldDefinitionBase::IsPrintTimeValue(const RDFieldDefinition* field)
{
    // A formula counts only when it is evaluated while records print; a running total always
    // counts.
    return field && (field->isRunningTotalField() || (field->isFormulaBasedField() && field->isWhilePrintingRecords()));
}

bool RDSummaryFieldDefinitionBase::summarizesPrintTimeValue() const
{
    return !isRunningTotalField() && (IsPrintTimeValue(m_summarizedField) || IsPrintTimeValue(m_secondField));
}

void RDSummaryFieldDefinitionBase::update(CSObject* sender, int32_t hint, void* data)
{
    if (hint == 2 && sender && (sender == m_summarizedField || sender == m_secondField)) {
        // The dying field is only forgotten; the other one is released. A
        // field that merely announces it is gone (a summary whose own field
        // went) lives on, so its dependants must not keep this summary.
        RDFieldDefinition* gone = sender == m_summarizedField ? m_summarizedField : m_secondField;
        // When one field fills both roles this is the sender itself, and the test below keeps it
        // from being handled a second time.
        RDFieldDefinition* other = sender == m_summarizedField ? m_secondField : m_summarizedField;
        gone->removeDependent(this);
        // Both pointers are cleared before anything is released or announced. Either step can run
        // code that comes back to this summary or deletes it, and its destructor must then find no
        // fields left to release.
        m_summarizedField = nullptr;
        m_secondField = nullptr;
        if (other && other != sender) {
            other->removeDependent(this);
            other->releaseUse();
        }
        announceGone();
        return;
    }
    if ((hint == ValueTypeChangedHint || hint == ValueLengthChangedHint) && sender
               && (sender == m_summarizedField || sender == m_secondField)) {
        // The cast is sound because the sender was just found to be one of the two fields.
        const auto* field = static_cast<const RDFieldDefinition*>(sender);
        const RDSummaryOperation* entry = FindSummaryOperation(m_operation);
        // A memo, or a field no longer numeric under an operation that needs
        // numbers, can only be counted.
        if (field->isMemoField() || (entry && entry->numericOnly && !field->isNumericField())) {
            // Set directly, since the refresh below derives the type once operation, second field
            // and parameter all agree. A summary that falls back to counting ends up with a 4-byte
            // integer type.
            m_operation = CountOperation;
            setSecondSummarizedField(nullptr);
            m_operationParameter = 0;
        }
        // Needed even when the operation stays: a field that turns from number to currency makes
        // its sum a currency too.
        refreshValueType();
    }
    RDFieldDefinition::update(sender, hint, data);
}

void RDSummaryFieldDefinitionBase::announceGone()
{
    // Held while the dependants let go, so that none of them deletes the
    // summary in the middle; the last release may delete it.
    addHold();
    // Hint 2 is the one update takes as a field going away, so a summary built on this one drops
    // it and announces itself gone in turn.
    notifyDependents(2, nullptr);
    releaseHold();
}

void RDSummaryFieldDefinitionBase::visitFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas)
{
    RDFieldDefinition::visitFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    if (!passOn)
        return;
    VisitFieldDefinition(m_summarizedField, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    // A field in both roles is visited once.
    if (m_secondField != m_summarizedField)
        VisitFieldDefinition(m_secondField, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

void RDSummaryFieldDefinitionBase::setSummarizedField(RDFieldDefinition* field)
{
    // Returning early matters beyond speed: releasing and retaking the same field could drop its
    // count to zero in between and delete it.
    if (field == m_summarizedField)
        return;
    if (RDFieldDefinition* old = m_summarizedField) {
        // A field that is also the second one keeps its single registration.
        if (old != m_secondField)
            old->removeDependent(this);
        // Comes after the registration is removed, because giving back the last use may delete the
        // old field, as it does for a summary its manager lists. A field that is also the second
        // one still has that role's use.
        old->releaseUse();
    }
    m_summarizedField = field;
    if (field) {
        field->addUse();
        // The summary is registered once per field, however many roles the field has; otherwise it
        // would receive each hint twice.
        if (field != m_secondField)
            field->addDependent(this);
    }
}

void RDSummaryFieldDefinitionBase::setSecondSummarizedField(RDFieldDefinition* field)
{
    if (field == m_secondField)
        return;
    if (RDFieldDefinition* old = m_secondField) {
        // Mirrors setSummarizedField: the registration stays while the other role still needs it,
        // but each role gives back its own use.
        if (old != m_summarizedField)
            old->removeDependent(this);
        old->releaseUse();
    }
    m_secondField = field;
    if (field) {
        field->addUse();
        if (field != m_summarizedField)
            field->addDependent(this);
    }
}

// With `refresh` false the value type is stale until refreshValueType is called, which lets a
// caller set several options and derive the type once.
void RDSummaryFieldDefinitionBase::setSummaryOperation(int32_t operation, bool refresh)
{
    m_operation = operation;
    if (refresh)
        refreshValueType();
}

// Returns the text without its closing parenthesis; callers add the group, if any, and close it.
// An empty result means there is no usable form, and callers test for it before appending.
CString RDSummaryFieldDefinitionBase::getFormulaForm() const
{
    const RDSummaryOperation* entry = FindSummaryOperation(m_operation);
    if (!entry || !m_summarizedField)
        return CString();
    const CString field = m_summarizedField->getFormulaForm();
    if (field.IsEmpty())
        return field;
    CString form(entry->keyword);
    // The parameter goes in front of the field, as in "5, {Orders.Amount}" after the keyword. The
    // cast limits it to 0 to 65535, the range of the word stored in the record.
    if (entry->hasParameter)
        form += decimal(static_cast<uint16_t>(m_operationParameter)) + u", ";
    form += field;
    if (entry->hasSecondField) {
        form += u", ";
        if (m_secondField)
            form += m_secondField->getFormulaForm();
    }
    return form;
}

bool RDSummaryFieldDefinitionBase::usesDatabaseFieldOnlyOnce() const
{
    return m_summarizedField && m_summarizedField->usesDatabaseFieldOnlyOnce();
}

bool RDSummaryFieldDefinitionBase::isTemplateField() const
{
    return m_summarizedField && m_summarizedField->isTemplateField();
}

bool RDSummaryFieldDefinitionBase::comparesStrings() const
{
    // The same operations are those for which refreshValueType keeps a string field's type, so the
    // result is itself a string.
    return m_summarizedField && m_summarizedField->getValueType() == StringType
        && isOneOf(m_operation, {4, 5, 15, 16, 17, 18});
}

uint32_t RDSummaryFieldDefinitionBase::storeUseDescription(CSRecordArchive& archive, uint16_t tag) const
{
    if (uint32_t status = beginDescriptionRecord(archive, tag))
        return status;
    // The closing value is 1 for a summary in use and 0 otherwise; holds do not count as use.
    return endDescriptionRecord(archive, getUseCount() > 0 ? 1 : 0);
}

uint32_t RDSummaryFieldDefinitionBase::refreshValueType()
{
    // Type and length are remembered before the change because the integer branch and the length
    // notice below both depend on them.
    const int32_t before = getValueType();
    const uint32_t oldLength = getValueLength();
    int32_t type = StringType;
    uint32_t length = DefaultValueLength;
    if (const RDFieldDefinition* field = m_summarizedField) {
        type = field->getValueType();
        length = field->getValueLength();
        const bool currency = type == CurrencyType;
        const bool numeric = field->isNumericField();
        const int32_t op = m_operation;
        constexpr uint32_t NumberLength = 8;
        // Must be tested first, since these operations also occur in the later sets. Operation 0
        // over a currency field gives a plain number of length 8 as a percentage, but a currency
        // value without the flag.
        if (m_percentageFlag && isOneOf(op, {0, 1, 4, 5, 6, 9})) {
            type = NumberType;
            length = NumberLength;
        } else if (isOneOf(op, {2, 7, 10, 11})) {
            type = NumberType;
            length = NumberLength;
        } else if (isOneOf(op, {0, 1, 3, 8, 12, 13, 14})) {
            type = currency ? CurrencyType : NumberType;
            length = NumberLength;
        } else if (isOneOf(op, {4, 5, 15, 16, 17, 18})) {
            // A maximum of dates is a date, a mode of strings a string.
            if (currency || numeric) {
                type = currency ? CurrencyType : NumberType;
                length = NumberLength;
            }
        } else if (isOneOf(op, {CountOperation, DistinctCountOperation})) {
            // An unsigned count stays unsigned; a summary coming from any other type becomes a
            // signed integer.
            type = before == Int32uType ? Int32uType : Int32sType;
            length = 4;
        }
    }
    setValueLength(length);
    setValueType(type);
    // The length hint is sent only while the type stays the same. Its data points to a local
    // variable, so dependants may read the old length only during the call.
    if (type == before && length != oldLength) {
        uint32_t old = oldLength;
        notifyDependents(ValueLengthChangedHint, &old);
    }
    return 0;
}

uint32_t RDSummaryFieldDefinitionBase::storeSummaryRecord(CSRecordArchive& archive)
{
    if (uint32_t status = beginKindRecord(archive, SummaryBaseRecordTag, 4))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(m_operation)))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(0)))
        return status;
    // Only the low 16 bits are kept, and loading reads them back unsigned, so the parameter must
    // lie between 0 and 65535.
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_operationParameter)))
        return status;
    // Summarized field first, then the second: the position in the record is all that tells the
    // two apart when reading.
    for (const RDFieldDefinition* field : {m_summarizedField, m_secondField}) {
        if (uint32_t status = RDFieldManager::storeReference(field, archive))
            return status;
    }
    // A running total is stored with flag 0, so no percentage group number follows it at this
    // point.
    const int16_t percentageFlag = isRunningTotalField() ? int16_t(0) : m_percentageFlag;
    if (uint32_t status = archive.writeShort(percentageFlag))
        return status;
    if (percentageFlag) {
        if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_percentageGroupNumber)))
            return status;
    }
    if (uint32_t status = archive.writePackedWord(m_hierarchicalSummaryType))
        return status;
    if (uint32_t status = archive.writePackedWord(m_crossTabPercentageDirection))
        return status;
    // The group number is written again after a direction, independently of the flag above. With
    // both set it appears twice, with neither it is not stored at all.
    if (m_crossTabPercentageDirection) {
        if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_percentageGroupNumber)))
            return status;
    }
    return archive.endRecord();
}

uint32_t RDSummaryFieldDefinitionBase::loadSummaryRecord(CSRecordArchive& archive, uint32_t& counter,
    RDFieldDefinitionReferenceList& pending, bool resolveByName)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status =
            archive.findRecord(SummaryBaseRecordTag, version, RecordFormat::StopTag, length, &counter))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = RDFieldDefinition::loadRecord(archive, inner))
        return status;
    uint16_t operation = 0;
    if (uint32_t status = archive.readPackedWord(operation))
        return status;
    m_operation = operation;
    uint16_t ignored = 0;
    if (uint32_t status = archive.readPackedWord(ignored))
        return status;
    uint16_t parameter = 0;
    if (uint32_t status = archive.readWord(parameter))
        return status;
    m_operationParameter = parameter;
    RDFieldManager* manager = getFieldManager();
    // Reads the two fields in stored order. When names are not resolved, each reference is only
    // queued and the members stay as they are until resolveReferences runs.
    for (bool second : {false, true}) {
        if (!resolveByName) {
            if (uint32_t status = RDFieldManager::loadFieldDefinitionReference(pending, archive, inner, this))
                return status;
            continue;
        }
        RDFieldDefinition* field = nullptr;
        const uint32_t status = manager ? manager->loadFieldDefinitionName(field, archive, inner)
                                        : RDFieldManager::loadReference(archive, field);
        if (status)
            return status;
        if (second)
            setSecondSummarizedField(field);
        else
            setSummarizedField(field);
    }
    // From here on the values are optional. A record that ends early is accepted, and the members
    // it does not reach keep the values they had.
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readShort(m_percentageFlag))
            return status;
        if (m_percentageFlag) {
            int16_t group = 0;
            if (uint32_t status = archive.readShort(group))
                return status;
            // Read as a signed short, so a stored -1 comes back as -1 and not as 65535.
            m_percentageGroupNumber = group;
        }
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readPackedWord(m_hierarchicalSummaryType))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readPackedWord(m_crossTabPercentageDirection))
            return status;
        if (m_crossTabPercentageDirection) {
            int16_t group = 0;
            if (uint32_t status = archive.readShort(group))
                return status;
            // Replaces the number read with the percentage flag, if there was one;
            // storeSummaryRecord writes the same value in both places.
            m_percentageGroupNumber = group;
        }
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    // Counted only after the whole record was read, so a failed load leaves the caller's counter
    // without this record's length.
    counter += length;
    return 0;
}

// Completes a load that queued its references: entry 0 is the summarized field, entry 1 the
// second, and further entries are ignored. NoIndex stands for no field, while any other index that
// finds nothing is an error.
uint32_t RDSummaryFieldDefinitionBase::resolveReferences(const RDFieldDefinitionReferenceList& references)
{
    RDFieldManager* manager = getFieldManager();
    RDFieldDefinition* found[2] = {nullptr, nullptr};
    for (int32_t i = 0; i < references.getSize() && i < 2; ++i) {
        const RDFieldDefinitionReference* reference = references.reference(i);
        if (reference->getIndex() == RDFieldManager::NoIndex)
            continue;
        found[i] = manager ? manager->getFieldDefinition(reference->getKind(), reference->getIndex()) : nullptr;
        if (!found[i])
            return ReportError(Status::BadVersion);
    }
    // Set only after both lookups succeeded, so an error leaves the previous fields in place.
    setSummarizedField(found[0]);
    setSecondSummarizedField(found[1]);
    return 0;
}

uint32_t RDSummaryFieldDefinitionBase::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeWordSafe(m_operation))
        return status;
    if (m_summarizedField) {
        if (uint32_t status = m_summarizedField->writeIdentity(archive))
            return status;
    }
    // This marker tells whether a second field's identity follows.
    if (uint32_t status = archive.writeWordSafe(m_secondField ? 1 : 0))
        return status;
    if (m_secondField) {
        if (uint32_t status = m_secondField->writeIdentity(archive))
            return status;
    }
    if (uint32_t status = archive.writeWordSafe(m_operationParameter))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<int32_t>(m_hierarchicalSummaryType)))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<int32_t>(m_percentageFlag)))
        return status;
    // The percentage group number is part of the identity only for a percentage, so plain
    // summaries that differ in nothing else write the same words.
    if (isSummaryField() && m_percentageFlag)
        return archive.writeWordSafe(m_percentageGroupNumber);
    return 0;
}
