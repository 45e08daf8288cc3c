#include "database/parameters/PhysDbParam.h"

#include "database/engine/OdbcSqlTypes.h"
#include "foundation/strings/TextCopies.h"

#include <cstring>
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
    copiedLength = length;
    return true;
}

} // namespace

PhysDbParamValue* ParamValueList::getValue(int32_t index) const
{
    return index >= 0 && index < getSize() ? static_cast<PhysDbParamValue*>(getAt(index)) : nullptr;
}

PhysDbParam::PhysDbParam(uint16_t sqlDataType, uint32_t firstAttribute, uint16_t secondAttribute,
    const char16_t* name, uint16_t valueType, uint32_t thirdAttribute, uint32_t fourthAttribute)
    : PhysDbParam(sqlDataType, firstAttribute, secondAttribute, name, valueType, thirdAttribute, fourthAttribute,
          DefaultOptionWords, 0)
{
}

PhysDbParam::PhysDbParam(uint16_t sqlDataType, uint32_t firstAttribute, uint16_t secondAttribute,
    const char16_t* name, uint16_t valueType, uint32_t thirdAttribute, uint32_t fourthAttribute,
    const OptionWords& optionWords, uint32_t lastAttribute)
    : m_sqlDataType(sqlDataType), m_firstAttribute(firstAttribute), m_secondAttribute(secondAttribute),
      m_valueType(valueType), m_thirdAttribute(thirdAttribute), m_fourthAttribute(fourthAttribute),
      m_optionWords(optionWords), m_lastAttribute(lastAttribute)
{
    if (!setName(name))
        m_errorFlag = 1;
}

bool PhysDbParam::setName(const char16_t* text)
{
    if (!text)
        return false;
    m_name = DuplicateString(text);
    return m_name != nullptr;
}

bool PhysDbParam::addValue(std::span<const uint8_t> bytes, uint16_t length, std::span<const uint8_t> endBytes,
    uint16_t endLength, uint16_t valueKind, uint8_t rangeFlags)
{
    std::unique_ptr<PhysDbParamValue> value(new (std::nothrow) PhysDbParamValue);
    if (!value || !copyStoredBytes(bytes, length, value->m_value, value->m_valueLength)
        || !copyStoredBytes(endBytes, endLength, value->m_endValue, value->m_endValueLength))
        return false;
    value->m_valueKind = valueKind;
    value->m_rangeFlags = rangeFlags;
    if (!m_values.add(value.get()))
        return false;
    value.release();
    return true;
}

void PhysDbParam::destroy()
{
    m_name.reset();
    m_values.deleteAll();
}

bool PhysDbParam::hasDefaultOptions() const
{
    const OptionWords& words = m_optionWords;
    return words[0] == 0 && words[1] != 0 && words[2] == 0 && words[3] == 0 && words[4] == 0 && words[5] != 0
        && words[6] == 0 && words[7] == 0;
}

void PhysDbParam::setNull(int32_t makeNullable)
{
    if (makeNullable && !m_thirdAttribute)
        m_thirdAttribute = 1;
    if (!m_thirdAttribute)
        return;
    m_values.deleteAll();
    m_fourthAttribute = 1;
}

void PhysDbParam::setValueTypeFromSqlType()
{
    switch (static_cast<OdbcSqlType>(static_cast<int16_t>(m_sqlDataType))) {
    case OdbcSqlType::Bit:
        m_valueType = 8;
        break;
    case OdbcSqlType::TinyInt:
    case OdbcSqlType::Numeric:
    case OdbcSqlType::Decimal:
    case OdbcSqlType::Integer:
    case OdbcSqlType::SmallInt:
    case OdbcSqlType::Float:
    case OdbcSqlType::Real:
    case OdbcSqlType::Double:
        m_valueType = 6;
        break;
    case OdbcSqlType::BigInt:
    case OdbcSqlType::LongVarChar:
    case OdbcSqlType::Char:
    case OdbcSqlType::VarChar:
        m_valueType = 11;
        break;
    case OdbcSqlType::Date:
        m_valueType = 9;
        break;
    case OdbcSqlType::Time:
        m_valueType = 10;
        break;
    case OdbcSqlType::Timestamp:
        m_valueType = 15;
        break;
    default:
        m_valueType = 250;
        break;
    }
}
