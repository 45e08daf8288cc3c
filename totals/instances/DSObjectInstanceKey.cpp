/*
 * Builds the key that tells one printing of an analysis object from another, compares keys and
 * moves them through two storage forms. Group levels, OLAP parameters or a cross-tab's instance
 * number supply its lists, depending on the object. The record form stores the object's position
 * and the data source's index and turns both back into pointers on loading; the copy form carries
 * the lists alone, so its caller must set the pointers. Building and loading fill local lists
 * first and change the key after the last step that can fail.
 */
#include "totals/instances/DSObjectInstanceKey.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "totals/valuegrids/DSGridKey.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(DSObjectInstanceKey, CSObject)

namespace {

// Copies the bytes because the address need not be aligned for T; a direct cast and read would
// require that.
template <typename T>
T keyRead(const void* data)
{
    T value{};
    std::memcpy(&value, data, sizeof value);
    return value;
}

CString fromAscii(const std::string& text)
{
    return CString::FromUtf8(text);
}

// Hours and minutes make up the text: 3725 seconds give 3725 / 3600 = 1 and 62 % 60 = 2, so "h = 1
// m = 2".
CString timeText(int32_t seconds)
{
    return fromAscii("h = " + std::to_string(seconds / 3600) + " m = " + std::to_string(seconds / 60 % 60));
}

// The group number of one level: 200, or the second field's value
// truncated toward zero; none when that field has no value.
bool levelNumber(const DSKeyGroupLevel& level, uint32_t& number)
{
    if (!level.numberFromField) {
        number = 200;
        return true;
    }
    if (!level.hasNumber)
        return false;
    // The step through int64_t keeps negative numbers defined, since converting a negative double
    // straight to an unsigned type is not. A value of -1.7 truncates to -1 and becomes 4294967295.
    number = static_cast<uint32_t>(static_cast<int64_t>(std::trunc(level.number)));
    return true;
}

} // namespace

// A record with another tag or a newer version is used up before the error returns, so a caller
// cannot try the same record again under a different tag. The status of the skip is dropped in
// favour of InvalidTlvRecord.
uint32_t ReadNextRecord(CSRecordArchive& archive, uint16_t tag)
{
    uint16_t found = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (uint32_t status = archive.readRecordHeader(found, version, length))
        return status;
    if (found != tag || version > DSObjectInstanceKey::RecordVersion) {
        static_cast<void>(archive.skipRestOfRecord());
        return Status::InvalidTlvRecord;
    }
    return 0;
}

// These texts are part of a key's identity and are stored with it. Changing the format of a type
// would stop keys from existing saved data from matching keys built afterwards.
CString formatKeyValue(int32_t valueTypeCode, const void* value)
{
    if (!value)
        return CString(u"NULL");
    switch (valueTypeCode) {
    case 0: return fromAscii(std::to_string(keyRead<int8_t>(value)));
    case 1: return fromAscii(std::to_string(keyRead<uint8_t>(value)));
    case 2: return fromAscii(std::to_string(keyRead<int16_t>(value)));
    case 3: return fromAscii(std::to_string(keyRead<uint16_t>(value)));
    case 4: return fromAscii(std::to_string(keyRead<int32_t>(value)));
    case 5: return fromAscii(std::to_string(keyRead<uint32_t>(value)));
    // The value is held in hundredths: 12345.0 gives "123.45". The largest finite double still has
    // 307 digits before the point after the division, which fits the buffer.
    case 6:
    case 7: {
        char text[400];
        std::snprintf(text, sizeof text, "%.2f", std::fabs(keyRead<double>(value) / 100.0));
        return fromAscii(text);
    }
    case 8: return CString(keyRead<uint16_t>(value) ? u"TRUE" : u"FALSE");
    case 9: {
        int16_t year = 0;
        uint16_t month = 0;
        uint16_t day = 0;
        DayNumberToDate(keyRead<int32_t>(value), year, month, day);
        return fromAscii("y = " + std::to_string(year) + " m = " + std::to_string(month) + " d = "
            + std::to_string(day));
    }
    case 10: return timeText(keyRead<int32_t>(value));
    // The text types are read up to a terminating zero, so the value must have one.
    case 11:
    case 12:
    case 13: return CString(static_cast<const char16_t*>(value));
    case 15: return timeText(keyRead<int32_t>(static_cast<const uint8_t*>(value) + 4));
    default: return CString(u"unknown type");
    }
}

// The two pointers are copied as they stand and the key does not own their targets, so both must
// outlive every copy. A new field has to be added here and in operator= by hand.
DSObjectInstanceKey::DSObjectInstanceKey(const DSObjectInstanceKey& other)
    : CSObject(), m_reportObject(other.m_reportObject), m_groupNumbers(other.m_groupNumbers),
      m_groupValues(other.m_groupValues), m_displayNames(other.m_displayNames), m_dataSource(other.m_dataSource)
{
}

DSObjectInstanceKey& DSObjectInstanceKey::operator=(const DSObjectInstanceKey& other)
{
    if (this != &other) {
        m_reportObject = other.m_reportObject;
        m_groupNumbers = other.m_groupNumbers;
        m_groupValues = other.m_groupValues;
        m_displayNames = other.m_displayNames;
        m_dataSource = other.m_dataSource;
    }
    return *this;
}

// The lists are compared by length and position, so the group numbers 200, 3 do not match 3, 200.
bool DSObjectInstanceKey::matches(const DSObjectInstanceKey& other) const
{
    return m_reportObject == other.m_reportObject && SameDataSourceAndAlerts(m_dataSource, other.m_dataSource)
        && m_groupNumbers == other.m_groupNumbers && m_groupValues == other.m_groupValues;
}

uint32_t DSObjectInstanceKey::build(DSAnalysisInstanceHost& host, DSDataContext& context, const CSObject& object,
    DSObjectInstanceKey& key)
{
    std::vector<uint32_t> numbers;
    std::vector<CString> values;
    std::vector<CString> names;
    const DSInstanceKind kind = host.getInstanceKind(object);
    // This test comes first so that a chart or map based on OLAP data is keyed by its parameter
    // values; its group numbers and display names then stay empty.
    if (kind == DSInstanceKind::OlapGrid || host.isOlapBased(object)) {
        if (uint32_t status = host.getOlapParameterValues(context, object, values))
            return status;
    } else if (kind == DSInstanceKind::Chart || kind == DSInstanceKind::Map || kind == DSInstanceKind::OtherAnalysis) {
        std::vector<DSKeyGroupLevel> levels;
        if (uint32_t status = host.getGroupLevels(context, object, levels))
            return status;
        for (const DSKeyGroupLevel& level : levels) {
            uint32_t number = 0;
            // A level without a number still adds a value and a name. Three levels of which the
            // second has no number give two numbers and three values, so the lists must not be
            // paired by index.
            if (levelNumber(level, number))
                numbers.push_back(number);
            // A missing value becomes an empty text here, not the "NULL" that formatKeyValue would
            // return.
            values.push_back(level.value ? formatKeyValue(level.valueType, level.value) : CString());
            names.push_back(level.displayName);
        }
    } else if (kind == DSInstanceKind::CrossTab) {
        uint32_t instance = 0;
        if (uint32_t status = host.getCrossTabGroupInstance(context, object, instance))
            return status;
        numbers.push_back(instance);
    }
    // Nothing in the key changes before this point, so a failed build leaves it as it was.
    key.m_groupNumbers = std::move(numbers);
    key.m_groupValues = std::move(values);
    key.m_displayNames = std::move(names);
    key.m_reportObject = &object;
    key.m_dataSource = host.getDataSource(context);
    return 0;
}

// The object must be found and both list sizes must fit a 16-bit count before the record is begun,
// so a refused key writes nothing.
uint32_t DSObjectInstanceKey::storeKey(CSRecordArchive& archive, const DSAnalysisInstanceHost& host) const
{
    DSObjectLocator locator{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    if (!m_reportObject || !host.locateObject(*m_reportObject, locator))
        return Status::NotSupported;
    if (m_groupNumbers.size() > 0xFFFF || m_groupValues.size() > 0xFFFF)
        return Status::NotSupported;
    if (uint32_t status = archive.beginRecord(KeyTag, RecordVersion, 4))
        return status;
    if (uint32_t status = archive.writeWord(locator[0]))
        return status;
    if (uint32_t status = archive.writeWord(locator[1]))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_groupNumbers.size())))
        return status;
    for (uint32_t number : m_groupNumbers) {
        if (uint32_t status = archive.writeDword(number))
            return status;
    }
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_groupValues.size())))
        return status;
    for (const CString& value : m_groupValues) {
        if (uint32_t status = archive.writeString(value.GetString()))
            return status;
    }
    if (uint32_t status = archive.writeWord(host.getDataSourceIndex(m_dataSource)))
        return status;
    // The last four positions follow all other fields because loadFromRecord treats them as
    // optional.
    for (size_t i = 2; i < locator.size(); ++i) {
        if (uint32_t status = archive.writeWord(locator[i]))
            return status;
    }
    return archive.endRecord();
}

uint32_t DSObjectInstanceKey::loadFromRecord(CSRecordArchive& archive, const DSAnalysisInstanceHost& host)
{
    if (uint32_t status = ReadNextRecord(archive, KeyTag))
        return status;
    // Positions that a shorter record does not hold keep 0xFFFF, the same starting value that
    // storeKey uses.
    DSObjectLocator locator{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    if (uint32_t status = archive.readWord(locator[0]))
        return status;
    if (uint32_t status = archive.readWord(locator[1]))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    // The bound is checked before the vector is sized, so a damaged count cannot cause a large
    // allocation.
    if (count > MaxGroupEntries)
        return Status::InvalidTlvRecord;
    std::vector<uint32_t> numbers(count);
    for (uint32_t& number : numbers) {
        if (uint32_t status = archive.readDword(number))
            return status;
    }
    if (uint32_t status = archive.readWord(count))
        return status;
    if (count > MaxGroupEntries)
        return Status::InvalidTlvRecord;
    std::vector<CString> values(count);
    for (CString& value : values) {
        if (uint32_t status = archive.readString(value))
            return status;
    }
    uint16_t dataSourceIndex = 0xFFFF;
    if (uint32_t status = archive.readWord(dataSourceIndex))
        return status;
    // Older records end before the positions inside a containing object.
    if (archive.bytesLeftInRecord() > 0) {
        for (size_t i = 2; i < locator.size(); ++i) {
            if (uint32_t status = archive.readWord(locator[i]))
                return status;
        }
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The object is looked up after the record has been read to its end, so a key whose object is
    // gone still leaves the archive behind its record.
    const CSObject* object = host.findObject(locator);
    if (!object)
        return Status::NotSupported;
    m_reportObject = object;
    m_groupNumbers = std::move(numbers);
    m_groupValues = std::move(values);
    // An index outside the host's list is no error here and gives a null data source;
    // DSObjectInstanceManager::addObjectInstance then discards the instance.
    m_dataSource = dataSourceIndex < host.getDataSourceCount() ? host.getDataSourceAt(dataSourceIndex) : nullptr;
    return 0;
}

// Both sizes are checked before the first write, as the casts to 16 bits would otherwise cut them
// off.
uint32_t DSObjectInstanceKey::storeToArchive(CSArchive& archive) const
{
    if (m_groupNumbers.size() > 0xFFFF || m_groupValues.size() > 0xFFFF)
        return Status::NotSupported;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_groupNumbers.size())))
        return status;
    for (uint32_t number : m_groupNumbers) {
        if (uint32_t status = archive.writeDwordSafe(number))
            return status;
    }
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_groupValues.size())))
        return status;
    for (const CString& value : m_groupValues) {
        if (uint32_t status = archive.writeStringSafe(value))
            return status;
    }
    return 0;
}

// The object, data source and display names keep their old values;
// DSObjectInstance::loadFromArchive sets the first two afterwards.
uint32_t DSObjectInstanceKey::loadFromArchive(CSArchive& archive)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    if (count > MaxGroupEntries)
        return Status::InvalidTlvRecord;
    std::vector<uint32_t> numbers(count);
    for (uint32_t& number : numbers) {
        if (uint32_t status = archive.readDwordSafe(number))
            return status;
    }
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    if (count > MaxGroupEntries)
        return Status::InvalidTlvRecord;
    std::vector<CString> values(count);
    for (CString& value : values) {
        if (uint32_t status = archive.readStringSafe(value))
            return status;
    }
    m_groupNumbers = std::move(numbers);
    m_groupValues = std::move(values);
    return 0;
}
