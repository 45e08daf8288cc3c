/*
 * Keeps the answers for one parameter field in one flat list, where a range takes two neighbouring
 * entries and one flag byte, and carries them to and from record 49 and the older archive. Answers
 * come in through addValue, addRange and setValue, or from a stored form. Record 49 is read in two
 * steps: loadRecordDeferred keeps the field id and the raw values, and resolve binds them later
 * without reshaping them, except for the single value of the first form. While bound, the object
 * is registered as a dependent of its field, so the field pointer and that registration must
 * change together. The range flag belongs to the held values and may differ from what the field
 * takes now; hasValidCurrentValue checks for that.
 */
#include "data/parameters/DSPromptingVarValue.h"

#include "data/parameters/ParameterChangeCount.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"

#include <new>
#include <string>

IMPLEMENT_DYNAMIC(DSPromptingVarValue, DBPromptingVarValueItem)

namespace {

// The record's first form holds one value with a two-byte size; the second
// holds every item with two-byte sizes, the current one four-byte sizes.
constexpr uint16_t SingleValueVersion = 0x0700;
constexpr uint16_t ShortSizeVersion = 0x0701;
constexpr uint16_t DefinitionStopTag = 101;
// Flags for a range made from one value: [5, 5] would contain nothing if either end were left out.
constexpr uint8_t BothBoundsIncluded = DSPromptingVarValue::IncludeUpperBound | DSPromptingVarValue::IncludeLowerBound;

bool takesRanges(const RDPromptingVarFieldDefinition* field)
{
    return DSPromptingVarValue::fieldTakesRanges(field);
}

} // namespace

// A null field takes no ranges, so an unbound value counts as discrete. A field that takes both
// kinds holds everything as ranges; its discrete 5 becomes [5, 5].
bool DSPromptingVarValue::fieldTakesRanges(const RDPromptingVarFieldDefinition* field)
{
    return field && (field->getRange() != 0 || field->getDiscreteAndRange() != 0);
}

bool DSPromptingVarValue::isProcedureParameter(const RDPromptingVarFieldDefinition* field)
{
    return field
        && (field->getParameterType() == RDPromptingVarFieldDefinition::StoredProcedureParameter
            || field->getParameterType() == RDPromptingVarFieldDefinition::ConnectionParameter);
}

bool DSPromptingVarValue::hasValidCurrentValue(bool requireValue) const
{
    if (!m_field)
        return false;
    // A use count of 0 rules out an ordinary parameter, while a procedure or connection parameter
    // counts regardless.
    if (m_field->getUseCount() == 0 && !isProcedureParameter(m_field))
        return false;
    if (requireValue) {
        const bool some = !m_values.empty();
        // A field that allows null passes with has-value alone, which is how an accepted null
        // looks: empty list, flag 1. The same state fails for a field that does not allow null,
        // since that one needs at least one entry.
        if (m_field->getEnableNullValue() != 0 ? !(some || m_hasValue) : !some)
            return false;
    }
    // Values kept from before the field's kind changed do not count.
    return takesRanges(m_field) == (m_rangeFlag != 0);
}

// The fields themselves are not compared, and order matters: 1, 2 differs from 2, 1.
bool DSPromptingVarValue::isEqualTo(const DSPromptingVarValue& other) const
{
    if (m_rangeFlag != other.m_rangeFlag || m_hasValue != other.m_hasValue
        || m_values.size() != other.m_values.size())
        return false;
    for (size_t index = 0; index < m_values.size(); ++index) {
        const Held& mine = m_values[index];
        const Held& theirs = other.m_values[index];
        // An entry may be an empty pointer, such as a range end without a value. Both sides must
        // agree on that before either is dereferenced.
        if (static_cast<bool>(mine) != static_cast<bool>(theirs))
            return false;
        if (mine && !(*mine == *theirs))
            return false;
    }
    for (size_t index = 0; index < m_rangeFlags.size(); ++index) {
        if (index >= other.m_rangeFlags.size() || m_rangeFlags[index] != other.m_rangeFlags[index])
            return false;
    }
    return true;
}

uint32_t DSPromptingVarValue::copyFrom(const DSPromptingVarValue& other)
{
    NoteParameterChange();
    // Without this check a self-copy would clear the very values it is about to read.
    if (this == &other)
        return Status::Ok;
    // The field goes first because setFieldDefinition derives the range flag and the kept id and
    // type from it. The other's own flag and kept id are laid over them at the end, so values held
    // in a form the field no longer takes are copied in that form.
    setFieldDefinition(other.m_field);
    clearValues();
    try {
        // The copies are built aside and moved in whole, so running out of memory leaves this
        // object without values, not with part of a list. Its earlier values are gone by then.
        std::vector<Held> values;
        values.reserve(other.m_values.size());
        // A range of one shared value comes back as two equal values.
        for (const Held& value : other.m_values)
            values.push_back(value ? std::make_shared<const Value>(*value) : Held());
        std::vector<uint8_t> flags = other.m_rangeFlags;
        m_values = std::move(values);
        m_rangeFlags = std::move(flags);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    m_rangeFlag = other.m_rangeFlag;
    m_hasValue = other.m_hasValue;
    m_pendingFieldId = other.m_pendingFieldId;
    m_pendingValueType = other.m_pendingValueType;
    return Status::Ok;
}

uint32_t DSPromptingVarValue::loadRecord(CSRecordArchive& archive, RDFieldManager* fields)
{
    if (const uint32_t status = loadRecordDeferred(archive))
        return status;
    return resolve(fields);
}

DSPromptingVarValue::DSPromptingVarValue(RDPromptingVarFieldDefinition* field)
{
    setFieldDefinition(field);
}

// The kept id, type and first-form mark are copied too, so a copy made before resolve can still be
// resolved on its own.
DSPromptingVarValue::DSPromptingVarValue(const DSPromptingVarValue& other)
    : m_rangeFlag(other.m_rangeFlag), m_rangeFlags(other.m_rangeFlags), m_hasValue(other.m_hasValue),
      m_pendingFieldId(other.m_pendingFieldId), m_pendingValueType(other.m_pendingValueType),
      m_pendingSingleValue(other.m_pendingSingleValue)
{
    NoteParameterChange();
    if (other.m_field) {
        m_field = other.m_field;
        // The copy registers for itself; the original's registration does not bring the field's
        // hints to it.
        m_field->addDependent(this);
    }
    // Each value its own copy, a range of one shared value included.
    for (const Held& value : other.m_values)
        m_values.push_back(value ? std::make_shared<const Value>(*value) : Held());
}

DSPromptingVarValue::~DSPromptingVarValue()
{
    NoteParameterChange();
    // The field must not keep a pointer to a destroyed dependent.
    if (m_field)
        m_field->removeDependent(this);
}

// Hands two static functions to the base class, so that code knowing only DBPromptingVarValueItem
// can get objects of this class.
void DSPromptingVarValue::installRecordReader()
{
    DBPromptingVarValueItem::installRecordReader(makeFromRecord);
    DBPromptingVarValueItem::installMaker(makeForField);
}

// Memory running out inside the constructor also ends in null, not only a failure to allocate the
// object itself.
DBPromptingVarValueItem* DSPromptingVarValue::makeForField(RDPromptingVarFieldDefinition* field)
{
    try {
        return new DSPromptingVarValue(field);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void DSPromptingVarValue::setFieldDefinition(RDPromptingVarFieldDefinition* field)
{
    NoteParameterChange();
    // Discrete entries must not be read as pairs: 1, 2, 3 would turn into the range [1, 2] with 3
    // left over. The test needs the old range flag, so it comes before the flag is set below.
    if (takesRanges(field) && !m_rangeFlag)
        clearValues();
    // Setting the same field again must not register this object twice.
    if (field != m_field) {
        if (m_field)
            m_field->removeDependent(this);
        m_field = field;
        if (m_field)
            m_field->addDependent(this);
    }
    // Refreshed for an unchanged field as well, since its kind may have changed since it was set.
    m_rangeFlag = takesRanges(field) ? 1 : 0;
    // With a null field the last known id and type stay, so the object can still say which
    // parameter it belonged to.
    if (field) {
        m_pendingFieldId = field->getNumber();
        m_pendingValueType = field->getValueType();
    }
}

// Lets go of the field only. The values, the range flag and the kept id and type remain, which
// resolve relies on; a caller that wants the values gone clears them itself.
void DSPromptingVarValue::dropField()
{
    NoteParameterChange();
    if (m_field)
        m_field->removeDependent(this);
    m_field = nullptr;
}

// The field and the range flag stay, so values added next are held in the same form as before.
void DSPromptingVarValue::clearValues()
{
    NoteParameterChange();
    m_values.clear();
    m_rangeFlags.clear();
    m_hasValue = 0;
}

// Adds one entry and touches neither has-value nor the inclusion flags. The caller keeps those in
// step, with one flag byte for two entries when ranges are held.
uint32_t DSPromptingVarValue::append(const Held& value)
{
    NoteParameterChange();
    try {
        m_values.push_back(value);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSPromptingVarValue::addValue(const Value* value)
{
    NoteParameterChange();
    // For a field with a single value, adding 7 after 5 leaves only 7. An unbound object behaves
    // the same way.
    if (!m_field || !m_field->allowsMultipleValues())
        clearValues();
    // Set after clearValues, which resets it, and before the null test, so that a null answer
    // counts as given.
    m_hasValue = 1;
    if (!value)
        return Status::Ok;
    Held held;
    try {
        held = std::make_shared<const Value>(*value);
        if (m_rangeFlag)
            m_rangeFlags.push_back(BothBoundsIncluded);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = append(held))
        return status;
    // The same shared value goes in twice. Adding 7 to an object that holds ranges gives two
    // entries and one flag byte, which reads back as the one range [7, 7].
    return m_rangeFlag ? append(held) : Status::Ok;
}

uint32_t DSPromptingVarValue::addRange(const Value* start, const Value* end, uint8_t flags)
{
    NoteParameterChange();
    // Refused before anything is cleared, so the discrete values held survive the call.
    if (!m_rangeFlag)
        return ReportError(Status::NotSupported);
    if (!m_field || !m_field->allowsMultipleValues())
        clearValues();
    m_hasValue = 1;
    try {
        // A null start or end becomes an empty entry, which getNthRange gives back as a null
        // pointer for that end.
        const Held first = start ? std::make_shared<const Value>(*start) : Held();
        Held second = end ? std::make_shared<const Value>(*end) : Held();
        // Equal ends share one object, the same shape addValue produces.
        if (start && end && *end == *start)
            second = first;
        // Flag byte n belongs to entries 2n and 2n + 1, so each range adds exactly one byte and
        // two entries.
        m_rangeFlags.push_back(flags);
        m_values.push_back(first);
        m_values.push_back(second);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Adds no entry. On an empty list whose field allows null, this is what makes isNullValue true.
void DSPromptingVarValue::markHasValue()
{
    NoteParameterChange();
    m_hasValue = 1;
}

// Clears even when the field allows several values, which is where it differs from addValue.
uint32_t DSPromptingVarValue::setValue(const Value* value)
{
    clearValues();
    m_hasValue = 1;
    return addValue(value);
}

// Null is also the answer for an entry held without a value, so use getNumberOfValues to tell that
// from an index past the end. The pointer belongs to this object and should not be kept across a
// change of its values.
const DSPromptingVarValue::Value* DSPromptingVarValue::getNthDiscreteValue(int32_t index) const
{
    if (m_rangeFlag || index < 0 || index >= static_cast<int32_t>(m_values.size()))
        return nullptr;
    return m_values[static_cast<size_t>(index)].get();
}

bool DSPromptingVarValue::getNthRange(int32_t index, const Value*& start, const Value*& end, uint8_t& flags) const
{
    // Reset first, so a false return leaves no stale pointers with the caller.
    start = end = nullptr;
    flags = 0;
    if (index < 0 || index >= getNumberOfRanges())
        return false;
    // Range 1 is entries 2 and 3 with flag byte 1.
    start = m_values[static_cast<size_t>(2 * index)].get();
    end = m_values[static_cast<size_t>(2 * index + 1)].get();
    // A record states its number of flag bytes apart from its number of values, and
    // loadRecordDeferred does not compare the two, so a range without a byte reads as flags 0.
    flags = static_cast<size_t>(index) < m_rangeFlags.size() ? m_rangeFlags[static_cast<size_t>(index)] : 0;
    return true;
}

bool DSPromptingVarValue::isNullValue() const
{
    return m_field && m_field->getEnableNullValue() != 0 && m_values.empty() && m_hasValue;
}

CString DSPromptingVarValue::getParameterFieldName() const
{
    return m_field ? m_field->getName() : CString();
}

uint16_t DSPromptingVarValue::getParameterFieldId() const
{
    return m_field ? m_field->getNumber() : m_pendingFieldId;
}

// The kept type lets store write the values of an object that is not bound.
int32_t DSPromptingVarValue::valueType() const
{
    return m_field ? m_field->getValueType() : m_pendingValueType;
}

uint32_t DSPromptingVarValue::resolve(RDFieldManager* fields)
{
    NoteParameterChange();
    RDPromptingVarFieldDefinition* field = fields ? fields->findPromptingVarFieldById(getParameterFieldId()) : nullptr;
    // Nothing has changed at this point, so the values and the kept id are still there for another
    // attempt with other fields.
    if (!field)
        return ReportError(Status::BadVersion);
    // The values read stay as they were: values kept from before the
    // field's kind changed are the data source's to judge.
    const uint16_t rangeFlag = m_rangeFlag;
    // Binds by hand, not through setFieldDefinition, which would clear discrete values when the
    // field now takes ranges and set the range flag anew.
    if (field != m_field) {
        dropField();
        m_field = field;
        m_field->addDependent(this);
    }
    m_rangeFlag = rangeFlag;
    if (m_pendingSingleValue) {
        // The first form's one value is set as setValue sets it, ranges and
        // all, for the field as it is now.
        m_pendingSingleValue = false;
        // This shared pointer keeps the value alive while the list is cleared here and again in
        // setValue. A stored 5 ends as the discrete 5, or as [5, 5] when the field takes ranges
        // now.
        const Held single = m_values.empty() ? Held() : m_values.front();
        m_values.clear();
        m_rangeFlag = takesRanges(field) ? 1 : 0;
        return setValue(single.get());
    }
    return Status::Ok;
}

DBPromptingVarValueItem* DSPromptingVarValue::clone() const
{
    try {
        return new DSPromptingVarValue(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool DSPromptingVarValue::matchesKey(const CString& key) const
{
    return key == CString::FromUtf8(std::to_string(getParameterFieldId()));
}

void DSPromptingVarValue::update(CSObject* sender, int32_t hint, void*)
{
    // Hints from other objects are ignored, as is any hint while unbound.
    if (sender != m_field || !m_field)
        return;
    if (hint == 2 || hint == RDFieldDefinition::ValueTypeChangedHint
        || hint == RDPromptingVarFieldDefinition::PromptingOptionChangedHint) {
        // The pointer must go before a destroyed field leaves it dangling. The kept id survives,
        // so a later resolve can look the field up again, but without values.
        dropField();
        clearValues();
    }
}

bool DSPromptingVarValue::holdsPassword() const
{
    return m_field && RDPromptingVarFieldDefinition::isPasswordMask(m_field->getEditMask());
}

// Each step runs only if the one before it succeeded, so the first failure is the status returned.
// The order of the writes is the record's layout and must match loadRecordDeferred.
uint32_t DSPromptingVarValue::store(CSRecordArchive& archive)
{
    const int32_t type = valueType();
    // A password is asked again on the next run; it never reaches the file.
    const bool secret = holdsPassword();
    const size_t valueCount = secret ? 0 : m_values.size();
    const size_t flagCount = secret ? 0 : m_rangeFlags.size();
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    if (status == Status::Ok)
        status = archive.writeDword(getParameterFieldId());
    if (status == Status::Ok)
        status = archive.writePackedWord(type);
    if (status == Status::Ok)
        status = archive.writeWord(m_rangeFlag);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(valueCount));
    for (size_t index = 0; index < valueCount && status == Status::Ok; ++index)
        status = RDPromptingVarFieldDefinition::writeValueRecord(archive, type,
            m_values[index] ? *m_values[index] : Value());
    // The range [10, 20] gives a value count of 2 and a flag count of 1.
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(flagCount));
    for (size_t index = 0; index < flagCount && status == Status::Ok; ++index)
        status = archive.writeByte(m_rangeFlags[index]);
    if (status == Status::Ok)
        status = archive.writeWord(0);
    // Has-value is cleared together with the values of a password. Otherwise a field that allows
    // null would come back looking as if null had been answered, and would not be asked for.
    if (status == Status::Ok)
        status = archive.writeWord(secret ? 0 : m_hasValue);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSPromptingVarValue::loadRecordDeferred(CSRecordArchive& archive)
{
    NoteParameterChange();
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    // A record that is not found leaves the present field and values untouched; beyond this point
    // they are gone even if the reading fails.
    if (const uint32_t status = archive.findRecord(RecordTag, version, DefinitionStopTag, length))
        return status;
    dropField();
    clearValues();
    // The first form stores no range flag, so it must not inherit the one from earlier use of this
    // object.
    m_rangeFlag = 0;
    uint32_t fieldId = 0;
    uint16_t type = 0;
    uint32_t status = archive.readDword(fieldId);
    if (status == Status::Ok)
        status = archive.readPackedWord(type);
    // A size on its own can never be trusted to skip a value of a type
    // that has no stored form.
    if (status == Status::Ok && (fieldId > 0xFFFF || RDPromptingVarFieldDefinition::getValueTypeLength(type) == 0))
        status = ReportError(Status::InvalidTlvRecord);
    m_pendingFieldId = static_cast<uint16_t>(fieldId);
    m_pendingValueType = type;
    const auto readValue = [&](bool longSize) -> uint32_t {
        Value value;
        if (const uint32_t read = RDPromptingVarFieldDefinition::readValueRecord(archive, type, longSize, value))
            return read;
        try {
            // A null value is kept as an empty entry, the same form addRange uses for an end
            // without a value.
            m_values.push_back(value.isNull ? Held() : std::make_shared<const Value>(value));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        return Status::Ok;
    };
    m_pendingSingleValue = false;
    uint16_t storedHasValue = 1;
    // Version 0x0700 takes this branch, 0x0701 reads a list with two-byte sizes, and 0x0702 a list
    // with four-byte sizes.
    if (status == Status::Ok && version <= SingleValueVersion) {
        status = readValue(false);
        // The value is only marked here. Whether it becomes a discrete value or a range depends on
        // the field, which is not known until resolve.
        m_pendingSingleValue = status == Status::Ok;
    } else if (status == Status::Ok) {
        const bool longSize = version > ShortSizeVersion;
        uint16_t count = 0;
        status = archive.readWord(m_rangeFlag);
        if (status == Status::Ok)
            status = archive.readWord(count);
        for (uint16_t index = 0; index < count && status == Status::Ok; ++index)
            status = readValue(longSize);
        uint16_t flagCount = 0;
        if (status == Status::Ok)
            status = archive.readWord(flagCount);
        for (uint16_t index = 0; index < flagCount && status == Status::Ok; ++index) {
            uint8_t flag = 0;
            status = archive.readByte(flag);
            if (status == Status::Ok) {
                try {
                    m_rangeFlags.push_back(flag);
                } catch (const std::bad_alloc&) {
                    status = ReportError(Status::MemoryFull);
                }
            }
        }
        // The reserved word and has-value are read when present. The stored
        // has-value is kept, so that a parameter saved without an accepted
        // value is asked for again; a record without it was written for
        // values that were given.
        uint16_t ignored = 0;
        if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
            status = archive.readWord(ignored);
        if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
            status = archive.readWord(storedHasValue);
    }
    // Ranges are read as pairs of entries, so three values would leave a start without its end.
    if (status == Status::Ok && m_rangeFlag && m_values.size() % 2 != 0)
        status = ReportError(Status::InvalidTlvRecord);
    // Any nonzero stored word becomes 1, because isEqualTo compares the flags as numbers and a 2
    // would differ from a 1.
    m_hasValue = storedHasValue != 0 ? 1 : 0;
    if (status == Status::Ok)
        status = archive.endRecordRead();
    return status;
}

// The object made is not bound yet: it holds the id and values until resolve is called. On failure
// the partly read object is deleted and made stays null.
uint32_t DSPromptingVarValue::makeFromRecord(CSRecordArchive& archive, DBPromptingVarValueItem*& made)
{
    made = nullptr;
    auto* value = new (std::nothrow) DSPromptingVarValue;
    if (!value)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = value->loadRecordDeferred(archive)) {
        delete value;
        return status;
    }
    made = value;
    return Status::Ok;
}

uint32_t DSPromptingVarValue::storeLegacy(CSArchive& archive) const
{
    const int32_t type = valueType();
    // Ranges have no legacy form: a parameter that holds them writes none;
    // nor does a password parameter.
    const uint16_t count = m_rangeFlag || holdsPassword() ? 0 : static_cast<uint16_t>(m_values.size());
    uint32_t status = archive.writeWordSafe(LegacyVersion);
    if (status == Status::Ok)
        status = archive.writeWordSafe(getParameterFieldId());
    if (status == Status::Ok)
        status = archive.writeWordSafe(static_cast<uint16_t>(type));
    // Written even when the values are left out, so a parameter with ranges reloads as one that
    // holds ranges but has none.
    if (status == Status::Ok)
        status = archive.writeWordSafe(m_rangeFlag);
    if (status == Status::Ok)
        status = archive.writeWordSafe(count);
    for (uint16_t index = 0; index < count && status == Status::Ok; ++index)
        status = RDPromptingVarFieldDefinition::writeValueLegacy(archive, type,
            m_values[index] ? *m_values[index] : Value());
    // Follows the same condition as the value count, so flag bytes are not written for values that
    // were left out.
    const uint16_t flagCount = m_rangeFlag || holdsPassword() ? 0 : static_cast<uint16_t>(m_rangeFlags.size());
    if (status == Status::Ok)
        status = archive.writeWordSafe(flagCount);
    for (uint16_t index = 0; index < flagCount && status == Status::Ok; ++index)
        status = archive.writeByteSafe(m_rangeFlags[index]);
    return status == Status::Ok ? Status::Ok : ReportError(LegacyFailed, status);
}

uint32_t DSPromptingVarValue::loadLegacy(CSArchive& archive, RDFieldManager* fields)
{
    NoteParameterChange();
    const auto failed = [](uint32_t status) { return ReportError(LegacyFailed, status); };
    uint16_t version = 0;
    uint16_t fieldId = 0;
    uint16_t type = 0;
    uint32_t status = archive.readWordSafe(version);
    // Only 0x0500 and 0x0501 are accepted.
    if (status == Status::Ok && (version < 0x0500 || version > LegacyVersion))
        status = ReportError(Status::BadVersion);
    if (status == Status::Ok)
        status = archive.readWordSafe(fieldId);
    if (status == Status::Ok)
        status = archive.readWordSafe(type);
    if (status != Status::Ok)
        return failed(status);
    // Unlike record 49, this form is bound while it is read, so the fields must exist already.
    // When the id is not found, the present content is left as it was.
    RDPromptingVarFieldDefinition* field = fields ? fields->findPromptingVarFieldById(fieldId) : nullptr;
    if (!field)
        return failed(ReportError(Status::BadVersion));
    dropField();
    clearValues();
    // Sets the range flag from the field as it is now. The single value of 0x0500 depends on that,
    // as setValue may turn it into a range; the list form replaces the flag with the stored one
    // below.
    setFieldDefinition(field);
    if (version == 0x0500) {
        Value value;
        status = RDPromptingVarFieldDefinition::readValueLegacy(archive, type, value);
        if (status == Status::Ok)
            status = setValue(value.isNull ? nullptr : &value);
    } else {
        uint16_t rangeFlag = 0;
        uint16_t count = 0;
        status = archive.readWordSafe(rangeFlag);
        if (status == Status::Ok)
            status = archive.readWordSafe(count);
        for (uint16_t index = 0; index < count && status == Status::Ok; ++index) {
            Value value;
            status = RDPromptingVarFieldDefinition::readValueLegacy(archive, type, value);
            // Appended directly, because addValue would keep just the last value for a
            // single-value field and double each value for a field that takes ranges.
            if (status == Status::Ok)
                status = append(value.isNull ? Held() : std::make_shared<const Value>(value));
        }
        uint16_t flagCount = 0;
        if (status == Status::Ok)
            status = archive.readWordSafe(flagCount);
        for (uint16_t index = 0; index < flagCount && status == Status::Ok; ++index) {
            uint8_t flag = 0;
            status = archive.readByteSafe(flag);
            // The byte is read in either case so the archive moves past it, but it is kept only
            // for ranges.
            if (status == Status::Ok && rangeFlag) {
                try {
                    m_rangeFlags.push_back(flag);
                } catch (const std::bad_alloc&) {
                    status = ReportError(Status::MemoryFull);
                }
            }
        }
        m_rangeFlag = rangeFlag;
        // A range flag with values that do not pair up keeps none of them.
        if (m_rangeFlag && (m_values.size() % 2 != 0 || m_values.size() / 2 != m_rangeFlags.size())) {
            // Four values with two flag bytes are kept; four values with one are dropped, and the
            // load still succeeds.
            m_values.clear();
            m_rangeFlags.clear();
        }
    }
    // This form stores no has-value, so the parameter counts as given even when it arrives without
    // values.
    m_hasValue = 1;
    return status == Status::Ok ? Status::Ok : failed(status);
}
