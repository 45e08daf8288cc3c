/*
 * Keeps a drill-down's two field conditions in step with the report's fields and moves the whole
 * drill-down to and from two storage forms. setCondition registers the object as a dependent of a
 * field it takes, update reacts when such a field is destroyed or retyped, and the destructor
 * deregisters. The copy constructor and both loaders go through setCondition as well, so copied
 * and loaded objects are registered in the same way. Reads and writes go on only while the status
 * is Ok, so the first failure is the one reported, and each loader must keep the exact order of
 * its store.
 */
#include "data/parameters/DSDrillDownParameters.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"

IMPLEMENT_DYNAMIC(DSDrillDownParameters, CSObject)

namespace {

// Records up to this version have their values read with longSize false; 0x0702, the version
// written now, is read with it true.
constexpr uint16_t ShortValueSizeVersion = 0x0701;
// The same number as DSDataSourceParameters::EndRecordTag, the record that closes the enclosing
// set, given to findRecord as the tag to stop at.
constexpr uint16_t DrillDownStopTag = 51;
// The value type written for a condition without a field.
constexpr int32_t NoFieldValueType = 255;

} // namespace

DSDrillDownParameters::DSDrillDownParameters(uint16_t kind, uint32_t number2, uint32_t number1,
    RDFieldDefinition* firstField, const Value* firstValue, RDFieldDefinition* secondField, const Value* secondValue,
    const GroupPath& path, uint16_t flags)
    : m_kind(kind), m_number1(number1), m_number2(number2), m_flags(flags), m_path(path)
{
    setCondition(0, firstField, firstValue);
    setCondition(1, secondField, secondValue);
}

// Conditions are set one by one rather than copied as structs, because the copy must register
// itself with each field. Otherwise its destructor would remove a dependent that was never added,
// and update would not reach it.
DSDrillDownParameters::DSDrillDownParameters(const DSDrillDownParameters& other)
    : CSObject(), m_kind(other.m_kind), m_number1(other.m_number1), m_number2(other.m_number2),
      m_flags(other.m_flags), m_path(other.m_path)
{
    for (int index = 0; index < 2; ++index)
        setCondition(index, other.m_conditions[index].field, other.getConditionValue(index));
}

// Deregisters from both fields, so that neither keeps a pointer to a deleted dependent.
DSDrillDownParameters::~DSDrillDownParameters()
{
    dropField(m_conditions[0]);
    dropField(m_conditions[1]);
}

void DSDrillDownParameters::dropField(Condition& condition)
{
    if (condition.field)
        condition.field->removeDependent(this);
    condition.field = nullptr;
    condition.hasValue = false;
    condition.value = Value();
}

// The old value goes first in every case, so `value` must not point at this condition's own held
// value. Setting the same field again changes the value only and leaves the registration alone. A
// null `field` empties the condition even when a value is given.
void DSDrillDownParameters::setCondition(int index, RDFieldDefinition* field, const Value* value)
{
    // The mask keeps the index inside the array: 2 lands on condition 0, 3 on condition 1.
    Condition& condition = m_conditions[index & 1];
    condition.hasValue = false;
    condition.value = Value();
    if (field != condition.field) {
        if (condition.field)
            condition.field->removeDependent(this);
        condition.field = field;
        if (field)
            field->addDependent(this);
    }
    if (field && value) {
        condition.value = *value;
        condition.hasValue = true;
    }
}

// Looser than matches: two drill-downs of different kind or numbers are equal here when their
// paths are. Neither comparison looks at the conditions.
BOOL DSDrillDownParameters::isEqual(const CSObject* other) const
{
    if (other == this)
        return true;
    const auto* drillDown = dynamic_cast<const DSDrillDownParameters*>(other);
    return drillDown && drillDown->m_path == m_path ? TRUE : FALSE;
}

bool DSDrillDownParameters::matches(const DSDrillDownParameters* other) const
{
    return other && other->m_kind == m_kind && other->m_number1 == m_number1 && other->m_number2 == m_number2
        && other->m_flags == m_flags && other->m_path == m_path;
}

void DSDrillDownParameters::update(CSObject* sender, int32_t hint, void*)
{
    // Both conditions are visited without stopping at the first hit, since the same field may be
    // held in both.
    for (Condition& condition : m_conditions) {
        if (!condition.field || sender != condition.field)
            continue;
        if (hint == 2) {
            dropField(condition);
        } else if (hint == RDFieldDefinition::ValueTypeChangedHint) {
            // The held value belongs to the field's former type. The field itself stays held and
            // registered, so store goes on writing its reference, with an empty value.
            condition.hasValue = false;
            condition.value = Value();
        } else {
            continue;
        }
        // Reached only when a condition really changed; other hints leave the loop step early. As
        // matches ignores the conditions, these two numbers are what tells the changed drill-down
        // from its earlier state.
        m_number2 = NoNumber2;
        m_number1 = 0;
    }
}

uint32_t DSDrillDownParameters::store(CSRecordArchive& archive)
{
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 2);
    if (status == Status::Ok)
        status = archive.writeWord(m_kind);
    if (status == Status::Ok)
        status = archive.writeDword(m_number2);
    if (status == Status::Ok)
        status = archive.writeDword(m_number1);
    if (status == Status::Ok)
        status = archive.writeWord(m_flags);
    for (const Condition& condition : m_conditions) {
        if (status == Status::Ok)
            status = RDFieldManager::storeReference(condition.field, archive);
        // The type is not written here as an item of its own: loadRecord derives it from the field
        // reference, so the reference has to come before the value.
        const int32_t type = condition.field ? condition.field->getValueType() : NoFieldValueType;
        if (status == Status::Ok)
            status = RDPromptingVarFieldDefinition::writeValueRecord(archive, type,
                condition.hasValue ? condition.value : Value());
    }
    if (status == Status::Ok)
        status = m_path.store(archive);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSDrillDownParameters::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, DrillDownStopTag, length))
        return status;
    if (version > RecordVersion)
        return ReportError(Status::BadVersion);
    // Must be settled before the conditions are read, as it decides how readValueRecord takes each
    // value.
    const bool longSize = version > ShortValueSizeVersion;
    uint32_t status = archive.readWord(m_kind);
    if (status == Status::Ok)
        status = archive.readDword(m_number2);
    if (status == Status::Ok)
        status = archive.readDword(m_number1);
    if (status == Status::Ok)
        status = archive.readWord(m_flags);
    for (int index = 0; index < 2 && status == Status::Ok; ++index) {
        RDFieldDefinition* field = nullptr;
        status = RDFieldManager::loadReference(archive, field);
        const int32_t type = field ? field->getValueType() : NoFieldValueType;
        Value value;
        if (status == Status::Ok)
            status = RDPromptingVarFieldDefinition::readValueRecord(archive, type, longSize, value);
        // A value that reads back as null is held as no value, so getConditionValue then returns
        // none for it.
        if (status == Status::Ok)
            setCondition(index, field, value.isNull ? nullptr : &value);
    }
    if (status == Status::Ok)
        status = m_path.load(archive);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    return status;
}

// Unlike record 50, which pairs each field with its value, this form has both field references
// first and then both values.
uint32_t DSDrillDownParameters::storeLegacy(CSArchive& archive) const
{
    const RDFieldManager* fields = nullptr;
    // One manager serves both references, taken from the first condition whose field yields one.
    // It stays null when neither condition has a field.
    for (const Condition& condition : m_conditions) {
        if (condition.field && !fields)
            fields = dynamic_cast<const RDFieldManager*>(condition.field->getFieldManagerInterface());
    }
    uint32_t status = archive.writeWordSafe(LegacyVersion);
    if (status == Status::Ok)
        status = archive.writeWordSafe(m_kind);
    if (status == Status::Ok)
        status = archive.writeDwordSafe(m_number2);
    if (status == Status::Ok)
        status = archive.writeDwordSafe(m_number1);
    if (status == Status::Ok)
        status = archive.writeWordSafe(m_flags);
    for (const Condition& condition : m_conditions) {
        if (status != Status::Ok)
            break;
        if (fields)
            status = fields->storeFieldDefinitionRef2(condition.field, archive);
        else
            status = archive.writeWordSafe(static_cast<uint16_t>(1));
    }
    for (const Condition& condition : m_conditions) {
        if (status == Status::Ok)
            status = RDPromptingVarFieldDefinition::writeValueLegacy(archive,
                condition.field ? condition.field->getValueType() : NoFieldValueType,
                condition.hasValue ? condition.value : Value());
    }
    if (status == Status::Ok)
        status = archive.writeWordSafe(m_path.getCount());
    // The bound is inclusive, so one entry more than the count is written: a path of count 2 gives
    // the word 2 and then entries 0, 1 and 2.
    for (uint16_t index = 0; index <= m_path.getCount() && status == Status::Ok; ++index)
        status = archive.writeDwordSafe(m_path.getEntry(index));
    return status == Status::Ok ? Status::Ok : ReportError(LegacyFailed, status);
}

uint32_t DSDrillDownParameters::loadLegacy(CSArchive& archive, const RDFieldManager* fields)
{
    const auto failed = [](uint32_t status) { return ReportError(LegacyFailed, status); };
    uint16_t version = 0;
    uint32_t status = archive.readWordSafe(version);
    // Accepts 0x0500 to 0x0650, both included; anything else ends as BadVersion inside
    // LegacyFailed.
    if (status == Status::Ok && (version < 0x0500 || version > LegacyVersion))
        status = ReportError(Status::BadVersion);
    if (status == Status::Ok)
        status = archive.readWordSafe(m_kind);
    if (status == Status::Ok)
        status = archive.readDwordSafe(m_number2);
    if (status == Status::Ok)
        status = archive.readDwordSafe(m_number1);
    if (status == Status::Ok)
        status = archive.readWordSafe(m_flags);
    // The fields wait here because both references precede the first value, and each value can be
    // read only once its field's type is known.
    RDFieldDefinition* conditionFields[2] = {nullptr, nullptr};
    for (RDFieldDefinition*& field : conditionFields) {
        if (status != Status::Ok)
            break;
        if (fields) {
            status = fields->loadFieldDefinitionRef2(field, archive);
        } else {
            uint16_t absent = 0;
            status = archive.readWordSafe(absent);
            // Without a manager no reference can be resolved, so any word but the absent mark 1
            // ends the load.
            if (status == Status::Ok && absent != 1)
                status = ReportError(Status::BadVersion);
        }
    }
    for (int index = 0; index < 2 && status == Status::Ok; ++index) {
        RDFieldDefinition* field = conditionFields[index];
        Value value;
        status = RDPromptingVarFieldDefinition::readValueLegacy(archive,
            field ? field->getValueType() : NoFieldValueType, value);
        if (status == Status::Ok)
            setCondition(index, field, value.isNull ? nullptr : &value);
    }
    // With the upper limit checked above, this means exactly 0x0650. Older data carries no path,
    // and m_path stays as it was.
    if (status == Status::Ok && version >= LegacyVersion) {
        uint16_t count = 0;
        status = archive.readWordSafe(count);
        // The count comes from the archive, so it is held against MaxCount before any entry is
        // read by it.
        if (status == Status::Ok && count > GroupPath::MaxCount)
            status = ReportError(Status::InvalidTlvRecord);
        // Filled aside and assigned only after the last entry was read, so a failure midway leaves
        // m_path unchanged.
        GroupPath path;
        path.setCount(count);
        for (uint16_t index = 0; index <= count && status == Status::Ok; ++index) {
            uint32_t entry = 0;
            status = archive.readDwordSafe(entry);
            path.setEntry(index, entry);
        }
        if (status == Status::Ok)
            m_path = path;
    }
    return status == Status::Ok ? Status::Ok : failed(status);
}
