/*
 * Holds single field values behind one interface, compares them and stores them in archives.
 * DSFieldDataValue borrows its bytes, DSCachedDataValue owns a copy of them, and comparisons reach
 * either through the virtual getValuePointer, so the two can be mixed. The less, equal and greater
 * tests all rest on compareValue, which takes type and case rule from its own field. In an archive
 * each class first lets its base write or read, then adds its own version word and data, so the
 * order of these calls is the stored format. The field definition has to be known before a cached
 * value can be sized, copied or read.
 */
#include "data/values/DSDataValue.h"

#include "data/values/CompareDataValues.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "data/values/ValueStoredForms.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "platform/mfc/core/CException.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/records/RecordFormat.h"

#include <functional>
#include <new>

// The second name in each line has to be the class's direct base, or runtime type checks would
// follow the wrong chain.
IMPLEMENT_DYNAMIC(DSDataValueBase, CSSortableObject)
IMPLEMENT_DYNAMIC(DSDataValue, DSDataValueBase)
IMPLEMENT_DYNAMIC(DSFieldDataValue, DSDataValue)
IMPLEMENT_DYNAMIC(DSCachedDataValue, DSFieldDataValue)
IMPLEMENT_DYNAMIC(RFDataValue, DSDataValueBase)

namespace {

// Each level's own legacy version word.
uint32_t dataValueVersionWord(CSArchive& archive)
{
    // The same call serves both directions. A cached value passes here four times, once for each
    // class from DSDataValueBase down, so a level left out or added would shift everything read
    // after it.
    if (!archive.IsLoading())
        return archive.writeWordSafe(DSDataValueBase::LegacyVersion);
    uint16_t version = 0;
    if (const uint32_t status = archive.readWordSafe(version))
        return status;
    return version == DSDataValueBase::LegacyVersion ? Status::Ok : ReportError(Status::BadVersion);
}

// The field manager that numbers field references in `archive`: the
// report's being read or written, else the field's own.
RDFieldManagerInterface* dataValueFieldManager(CSArchive& archive, const RDFieldDefinition* field)
{
    // The archive's report comes first so that writing and reading number the fields by the same
    // manager. A value being loaded may also have no field yet to ask.
    if (RDReportDefinition* report = RecordFormat::reportDefinition(archive)) {
        if (RDFieldManagerInterface* manager = report->getFieldManager())
            return manager;
    }
    return field ? field->getFieldManagerInterface() : nullptr;
}

} // namespace

uint32_t DSDataValueBase::serialize(CSArchive& archive)
{
    return dataValueVersionWord(archive);
}

bool DSDataValueBase::isLessThan(const CSSortableObject*) const
{
    return false;
}

uint32_t DSDataValueBase::getValuePointer(const void*& value)
{
    // A null value is an ordinary answer with status 0; callers must tell it from a failure by the
    // status.
    value = nullptr;
    return Status::Ok;
}

uint32_t DSDataValueBase::setGlobalMemory(HGLOBAL)
{
    return Status::Ok;
}

uint32_t DSDataValue::serialize(CSArchive& archive)
{
    if (const uint32_t status = DSDataValueBase::serialize(archive))
        return status;
    return dataValueVersionWord(archive);
}

void DSDataValue::addRef()
{
    // Uses are counted without any locking, so a value must not be shared between threads without
    // a lock around it.
    ++m_useCount;
}

void DSDataValue::release()
{
    // A release without a use is the caller's fault; it neither wraps the
    // count nor deletes a value someone else may still hold.
    if (m_useCount == 0)
        return;
    // The last release deletes the object, so it must have been made with new, and the caller must
    // not touch it afterwards.
    if (--m_useCount == 0)
        delete this;
}

uint32_t DSDataValue::getGlobalMemory(HGLOBAL& handle)
{
    handle = nullptr;
    return Status::Ok;
}

uint32_t DSDataValue::isEqualValue(DSDataValue*, bool& equal)
{
    // With no value to compare, equal, less and greater all answer false, even for a value against
    // itself.
    equal = false;
    return Status::Ok;
}

uint32_t DSDataValue::isLessValue(DSDataValue*, bool& less)
{
    less = false;
    return Status::Ok;
}

uint32_t DSDataValue::isGreaterValue(DSDataValue*, bool& greater)
{
    greater = false;
    return Status::Ok;
}

uint32_t DSDataValue::compareValue(DSDataValue*, int16_t& result)
{
    result = 0;
    return Status::Ok;
}

// Only the pointer is kept, so the bytes must stay in place for as long as this object is asked
// for them.
DSFieldDataValue::DSFieldDataValue(RDFieldDefinition* field, const void* value)
    : m_fieldDefinition(field), m_value(value)
{
}

BOOL DSFieldDataValue::isEqual(const CSObject* other) const
{
    if (other == this)
        return TRUE;
    // This is equality of fields, not of contents: two values of one field are equal here whatever
    // their bytes, and isEqualValue compares the contents. Two different objects without a field
    // are not equal.
    const auto* value = dynamic_cast<const DSDataValue*>(other);
    return value && m_fieldDefinition && value->getFieldDefinition() == m_fieldDefinition;
}

uint32_t DSFieldDataValue::serialize(CSArchive& archive)
{
    if (const uint32_t status = DSDataValue::serialize(archive))
        return status;
    if (const uint32_t status = dataValueVersionWord(archive))
        return status;
    RDFieldManagerInterface* manager = dataValueFieldManager(archive, m_fieldDefinition);
    if (!archive.IsLoading())
        return RDFieldManagerInterface::storeFieldDefinitionRef2(manager, m_fieldDefinition, archive);
    RDFieldDefinitionInterface* field = nullptr;
    if (const uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, field, archive))
        return status;
    // The loaded reference may name no field. The value then has none, and a cached value refuses
    // to load any further.
    m_fieldDefinition = field ? field->asFieldDefinition() : nullptr;
    return Status::Ok;
}

bool DSFieldDataValue::isLessThan(const CSSortableObject* other) const
{
    const auto* value = dynamic_cast<const DSDataValue*>(other);
    const RDFieldDefinition* theirs = value ? value->getFieldDefinition() : nullptr;
    // std::less orders unrelated pointers, which the plain operator does not promise. The order is
    // that of addresses: good for looking up fields within one run, but not repeatable in the
    // next.
    return std::less<const RDFieldDefinition*>()(m_fieldDefinition, theirs);
}

uint32_t DSFieldDataValue::getValuePointer(const void*& value)
{
    value = m_value;
    return Status::Ok;
}

int32_t DSFieldDataValue::getComparedType() const
{
    // The string form overrides the field's type, because the bytes are then text whatever the
    // field holds.
    if (m_isStringForm)
        return DSValueType::String;
    return m_fieldDefinition ? m_fieldDefinition->getValueType() : -1;
}

// Both sides are read as this value's type, so the other value must hold bytes of that type too. A
// null `other` counts as a null value, which sorts below any value present.
uint32_t DSFieldDataValue::compareValue(DSDataValue* other, int16_t& result)
{
    result = 0;
    if (!m_fieldDefinition)
        return Status::Ok;
    const void* mine = nullptr;
    if (const uint32_t status = getValuePointer(mine))
        return status;
    const void* theirs = nullptr;
    if (other) {
        if (const uint32_t status = other->getValuePointer(theirs))
            return status;
    }
    const int32_t type = getComparedType();
    // Booleans, dates and times are compared under condition 0, which for booleans is a full
    // three-way comparison and not a test for one kind of break.
    const int32_t condition = type == DSValueType::DateTime ? 8 : 0;
    DSStringCompareRoutine routine = CompareStringValues;
    if (IsStringValueType(type)) {
        const RDReportDefinition* report = m_fieldDefinition->getReportDefinition();
        // Case is ignored only when a report is known and says so; a field without a report
        // compares case-sensitively.
        if (report && !report->isCaseSensitiveSQLData())
            routine = CompareStringValuesNoCase;
    }
    result = CompareDataValues(mine, theirs, type, condition, 0, routine, 0);
    return Status::Ok;
}

uint32_t DSFieldDataValue::isEqualValue(DSDataValue* other, bool& equal)
{
    int16_t result = 0;
    const uint32_t status = compareValue(other, result);
    // Without a field compareValue answers 0 for lack of anything to compare, so the field is
    // checked again here to keep that from passing as equal.
    equal = status == Status::Ok && m_fieldDefinition && result == 0;
    return status;
}

uint32_t DSFieldDataValue::isLessValue(DSDataValue* other, bool& less)
{
    int16_t result = 0;
    const uint32_t status = compareValue(other, result);
    less = status == Status::Ok && result < 0;
    return status;
}

uint32_t DSFieldDataValue::isGreaterValue(DSDataValue* other, bool& greater)
{
    int16_t result = 0;
    const uint32_t status = compareValue(other, result);
    // A failed comparison answers false, so the status has to be looked at before false is taken
    // to mean "not greater".
    greater = status == Status::Ok && result > 0;
    return status;
}

// The base gets a null pointer because the bytes live in m_ownValue, which this class's
// getValuePointer returns in its place.
DSCachedDataValue::DSCachedDataValue(RDFieldDefinition* field, const void* bytes) : DSFieldDataValue(field, nullptr)
{
    // A failure is reported and leaves the value null; make answers it.
    (void)setValue(bytes);
}

DSCachedDataValue::~DSCachedDataValue()
{
    FreeValueBuffer(m_ownValue);
}

uint32_t DSCachedDataValue::make(RDFieldDefinition* field, const void* bytes, DSCachedDataValue*& made)
{
    // The object is first made without bytes, so that setValue can be called where its status is
    // seen; the constructor has no way to return one.
    made = new (std::nothrow) DSCachedDataValue(field, nullptr);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = made->setValue(bytes)) {
        delete made;
        made = nullptr;
        return status;
    }
    return Status::Ok;
}

uint32_t DSCachedDataValue::serialize(CSArchive& archive)
{
    if (const uint32_t status = DSFieldDataValue::serialize(archive))
        return status;
    if (const uint32_t status = dataValueVersionWord(archive))
        return status;
    const int32_t fieldType = m_fieldDefinition ? m_fieldDefinition->getValueType() : -1;
    // The stored form is the size, a zero word, the type, the value and a second, null value.
    // Without a field the type -1 is written as 0xFFFF.
    if (!archive.IsLoading()) {
        uint32_t status = archive.writeDwordSafe(m_ownSize);
        if (!status)
            status = archive.writeWordSafe(uint16_t{0});
        if (!status)
            status = archive.writeWordSafe(static_cast<uint16_t>(fieldType));
        if (!status)
            status = WriteValueLegacy(fieldType, m_ownValue, archive);
        // The reader expects this second value and discards it, so neither side can drop it alone.
        if (!status)
            status = WriteValueLegacy(fieldType, nullptr, archive);
        return status;
    }
    // The size and the reserved word are read only to get past them; the size that is kept is
    // worked out again from the loaded value.
    uint32_t storedSize = 0;
    uint16_t reserved = 0;
    uint16_t storedType = 0;
    uint32_t status = archive.readDwordSafe(storedSize);
    if (!status)
        status = archive.readWordSafe(reserved);
    if (!status)
        status = archive.readWordSafe(storedType);
    if (status)
        return status;
    // Bytes of another type than the field's would be read past their end
    // by every comparison.
    if (!m_fieldDefinition || storedType != static_cast<uint16_t>(fieldType))
        return ReportError(Status::ArchiveExceptionBase + CArchiveException::genericException);
    // The value is read into a local first, and the old buffer is freed only once both reads have
    // succeeded. If the second fails, the first is freed so that it does not leak.
    void* value = nullptr;
    if ((status = ReadValueLegacy(fieldType, value, archive)) != 0)
        return status;
    void* discarded = nullptr;
    if ((status = ReadValueLegacy(fieldType, discarded, archive)) != 0) {
        FreeValueBuffer(value);
        return status;
    }
    FreeValueBuffer(discarded);
    FreeValueBuffer(m_ownValue);
    m_ownValue = value;
    m_ownSize = value ? FieldValueBufferSize(m_fieldDefinition, value) : 0;
    return Status::Ok;
}

uint32_t DSCachedDataValue::getValuePointer(const void*& value)
{
    value = m_ownValue;
    return Status::Ok;
}

void DSCachedDataValue::detachValue()
{
    // The buffer is let go without being freed. Whoever takes it over must fetch the pointer with
    // getValuePointer beforehand and later free it with FreeValueBuffer.
    m_ownValue = nullptr;
    m_ownSize = 0;
}

uint32_t DSCachedDataValue::setValue(const void* bytes)
{
    // The field determines how many bytes a value has, so without one nothing can be copied; the
    // call changes nothing and answers 0.
    if (!m_fieldDefinition)
        return Status::Ok;
    // The copy is made before the old one goes: `bytes` may be the old one.
    void* copy = nullptr;
    // Null bytes skip the allocation and leave the copy null with size 0, which stores a null
    // value.
    const uint32_t size = bytes ? FieldValueBufferSize(m_fieldDefinition, bytes) : 0;
    if (bytes && !AllocateValueBuffer(copy, size, bytes)) {
        // When no copy can be made the old value goes too, so the object reads as null and not as
        // the value it held before.
        FreeValueBuffer(m_ownValue);
        m_ownValue = nullptr;
        m_ownSize = 0;
        return ReportError(DSDataValueStatus::CachedCopyFailed, Status::MemoryFull);
    }
    FreeValueBuffer(m_ownValue);
    m_ownValue = copy;
    m_ownSize = size;
    return Status::Ok;
}

uint32_t RFDataValue::getValuePointer(const void*& value)
{
    // The pointer is handed out as it is held, with no copy, so the caller must not free it.
    value = m_value;
    return Status::Ok;
}
