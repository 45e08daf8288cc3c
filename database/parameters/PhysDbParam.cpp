/*
 * Holds one parameter's definition together with its values, which are kept as raw byte copies.
 * addValue copies the bytes it is given and hands the finished value to the list, while
 * setNullValue and destroy empty that list. setValueTypeFromSqlType derives the field value type
 * from the SQL type through a table. Methods that can fail return false, but a constructor cannot,
 * so it records a failed name in m_errorFlag.
 */
#include "database/parameters/PhysDbParam.h"

#include "database/engine/OdbcSqlTypes.h"
#include "foundation/strings/TextCopies.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

IMPLEMENT_DYNAMIC(PhysDbParamValue, CSObject)
IMPLEMENT_DYNAMIC(ParamValueList, CSObjectArray)

namespace {

// A copy of the first `length` bytes of `bytes` in `copy`; true with no
// copy for no bytes. False when the length passes the bytes or memory runs
// out.
bool copyStoredBytes(std::span<const uint8_t> bytes, uint16_t length, std::unique_ptr<uint8_t[]>& copy,
    uint16_t& copiedLength)
{
    copiedLength = 0;
    if (bytes.empty() || length == 0)
        return true;
    if (length > bytes.size())
        return false;
    copy.reset(new (std::nothrow) uint8_t[length]);
    if (!copy)
        return false;
    std::memcpy(copy.get(), bytes.data(), length);
    // Set only after the copy exists, so a nonzero length implies that there are bytes.
    copiedLength = length;
    return true;
}

// The field value type of each ODBC SQL type code; a code not listed has
// none.
constexpr uint16_t NoFieldValueType = 250;

struct SqlTypeValueType {
    OdbcSqlType sqlType;
    uint16_t valueType;
};

// Searched from the front by setValueTypeFromSqlType, so order matters only if a code appears
// twice. Integer gives 6 and Timestamp 15; an entry with NoFieldValueType gives the same answer as
// a code that is not listed.
constexpr SqlTypeValueType SqlTypeValueTypes[] = {
    {OdbcSqlType::Guid, NoFieldValueType},
    {OdbcSqlType::WLongVarChar, NoFieldValueType},
    {OdbcSqlType::WVarChar, NoFieldValueType},
    {OdbcSqlType::WChar, NoFieldValueType},
    {OdbcSqlType::Bit, 8},
    {OdbcSqlType::TinyInt, 6},
    // A 64-bit integer does not fit a number without loss.
    {OdbcSqlType::BigInt, 11},
    {OdbcSqlType::LongVarBinary, NoFieldValueType},
    {OdbcSqlType::VarBinary, NoFieldValueType},
    {OdbcSqlType::Binary, NoFieldValueType},
    {OdbcSqlType::LongVarChar, 11},
    {OdbcSqlType::UnknownType, NoFieldValueType},
    {OdbcSqlType::Char, 11},
    {OdbcSqlType::Numeric, 6},
    {OdbcSqlType::Decimal, 6},
    {OdbcSqlType::Integer, 6},
    {OdbcSqlType::SmallInt, 6},
    {OdbcSqlType::Float, 6},
    {OdbcSqlType::Real, 6},
    {OdbcSqlType::Double, 6},
    {OdbcSqlType::Date, 9},
    {OdbcSqlType::Time, 10},
    {OdbcSqlType::Timestamp, 15},
    {OdbcSqlType::VarChar, 11},
    // The older definitions never hold the ODBC 3 codes.
    {OdbcSqlType::TypeDate, NoFieldValueType},
    {OdbcSqlType::TypeTime, NoFieldValueType},
    {OdbcSqlType::TypeTimestamp, NoFieldValueType},
    {OdbcSqlType::IntervalYear, NoFieldValueType},
    {OdbcSqlType::IntervalMonth, NoFieldValueType},
    {OdbcSqlType::IntervalDay, NoFieldValueType},
    {OdbcSqlType::IntervalHour, NoFieldValueType},
    {OdbcSqlType::IntervalMinute, NoFieldValueType},
    {OdbcSqlType::IntervalSecond, NoFieldValueType},
    {OdbcSqlType::IntervalYearToMonth, NoFieldValueType},
    {OdbcSqlType::IntervalDayToHour, NoFieldValueType},
    {OdbcSqlType::IntervalDayToMinute, NoFieldValueType},
    {OdbcSqlType::IntervalDayToSecond, NoFieldValueType},
    {OdbcSqlType::IntervalHourToMinute, NoFieldValueType},
    {OdbcSqlType::IntervalHourToSecond, NoFieldValueType},
    {OdbcSqlType::IntervalMinuteToSecond, NoFieldValueType},
};

} // namespace

PhysDbParamValue* ParamValueList::getValue(int32_t index) const
{
    // The cast is unchecked, so the list must hold nothing but PhysDbParamValue objects. An index
    // of -1 or one equal to the size gives null.
    return index >= 0 && index < getSize() ? static_cast<PhysDbParamValue*>(getAt(index)) : nullptr;
}

PhysDbParam::PhysDbParam(uint16_t sqlDataType, uint32_t firstAttribute, uint16_t secondAttribute,
    const char16_t* name, uint16_t valueType, uint32_t nullAllowed, uint32_t nullValue)
    : PhysDbParam(sqlDataType, firstAttribute, secondAttribute, name, valueType, nullAllowed, nullValue,
          DefaultOptionWords, 0)
{
}

PhysDbParam::PhysDbParam(uint16_t sqlDataType, uint32_t firstAttribute, uint16_t secondAttribute,
    const char16_t* name, uint16_t valueType, uint32_t nullAllowed, uint32_t nullValue,
    const OptionWords& optionWords, uint32_t lastAttribute)
    : m_sqlDataType(sqlDataType), m_firstAttribute(firstAttribute), m_secondAttribute(secondAttribute),
      m_valueType(valueType), m_nullAllowed(nullAllowed), m_nullValue(nullValue),
      m_optionWords(optionWords), m_lastAttribute(lastAttribute)
{
    // A null name or a failed copy still leaves a constructed object, so the flag is what tells
    // the caller.
    if (!setName(name))
        m_errorFlag = 1;
}

bool PhysDbParam::setName(const char16_t* text)
{
    if (!text)
        return false;
    // A failed copy also loses the earlier name, whereas a null text returns before touching it.
    m_name = DuplicateString(text);
    return m_name != nullptr;
}

bool PhysDbParam::addValue(std::span<const uint8_t> bytes, uint16_t length, std::span<const uint8_t> endBytes,
    uint16_t endLength, uint16_t valueKind, uint8_t rangeFlags)
{
    std::unique_ptr<PhysDbParamValue> value(new (std::nothrow) PhysDbParamValue);
    // If the second copy fails, the unique_ptr frees the value along with the first copy, and the
    // list is unchanged.
    if (!value || !copyStoredBytes(bytes, length, value->m_value, value->m_valueLength)
        || !copyStoredBytes(endBytes, endLength, value->m_endValue, value->m_endValueLength))
        return false;
    value->m_valueKind = valueKind;
    value->m_rangeFlags = rangeFlags;
    if (!m_values.add(value.get()))
        return false;
    // Released only after the list has accepted the value; releasing earlier would leak it when
    // add fails.
    value.release();
    return true;
}

void PhysDbParam::destroy()
{
    // Only the name and the values go; the types, attributes and option words stay as they were.
    m_name.reset();
    m_values.deleteAll();
}

bool PhysDbParam::hasDefaultOptions() const
{
    // Words 1 and 5 must be nonzero and the other six zero. Any nonzero value will do: 7 in word 1
    // passes just as 1 does.
    const OptionWords& words = m_optionWords;
    return words[0] == 0 && words[1] != 0 && words[2] == 0 && words[3] == 0 && words[4] == 0 && words[5] != 0
        && words[6] == 0 && words[7] == 0;
}

void PhysDbParam::setNullValue(uint16_t allowNull)
{
    // The argument can grant the permission but not withdraw it. With both at 0 nothing changes
    // and the values are kept; with 0 given and the permission already set, the values are still
    // replaced by null.
    if (allowNull && !m_nullAllowed)
        m_nullAllowed = 1;
    if (!m_nullAllowed)
        return;
    m_values.deleteAll();
    m_nullValue = 1;
}

void PhysDbParam::setValueTypeFromSqlType()
{
    // The type is stored unsigned while ODBC codes may be negative, so the sign is restored first:
    // 65529 becomes -7, the code for a bit, and gives value type 8. Without the inner cast the
    // negative codes would find no entry.
    const auto sqlType = static_cast<OdbcSqlType>(static_cast<int16_t>(m_sqlDataType));
    const auto* found = std::find_if(std::begin(SqlTypeValueTypes), std::end(SqlTypeValueTypes),
        [sqlType](const SqlTypeValueType& entry) { return entry.sqlType == sqlType; });
    m_valueType = found != std::end(SqlTypeValueTypes) ? found->valueType : NoFieldValueType;
}

int32_t isPairSet(const PhysDbParam& parameter)
{
    // A null value counts only while null is allowed: allowed 0 with null 1 answers 0.
    return parameter.getNullAllowed() != 0 && parameter.getNullValue() != 0 ? 1 : 0;
}
