/*
 * Stores a value as a type code plus 16-bit units, so text and raw bytes share one buffer, and
 * keeps a cell's values in an array that owns them.
 */
#include "totals/valuegrids/GridValue.h"

#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(GridValue, CSObject)
IMPLEMENT_DYNAMIC(GridValueArray, CSObject)

GridValue::GridValue(const void* data, uint32_t valueType, uint32_t byteLength) : m_valueType(valueType)
{
    // An 8-byte double fills 4 units; an odd last byte is dropped.
    const size_t units = valueType == StringType ? byteLength : byteLength / 2;
    m_units.resize(units);
    // Null data leaves the units zeroed at full length.
    if (data && units)
        std::memcpy(m_units.data(), data, units * 2);
}

std::unique_ptr<GridValue> GridValue::number(double value)
{
    return std::unique_ptr<GridValue>(new (std::nothrow) GridValue(&value, NumberType, sizeof value));
}

std::unique_ptr<GridValue> GridValue::string(const CString& text)
{
    return std::unique_ptr<GridValue>(new (std::nothrow)
            GridValue(text.GetString(), StringType, static_cast<uint32_t>(text.GetLength())));
}

void GridValue::setContent(uint32_t valueType, std::vector<uint16_t> units)
{
    m_valueType = valueType;
    m_units = std::move(units);
}

double GridValue::getNumber() const
{
    double value = 0.0;
    // Copied bytewise, as the units need not be aligned for a double.
    if (m_units.size() * 2 >= sizeof value)
        std::memcpy(&value, m_units.data(), sizeof value);
    return value;
}

CString GridValue::getText() const
{
    if (!isString())
        return CString();
    std::u16string text(m_units.begin(), m_units.end());
    return CString(std::move(text));
}

bool GridValueArray::setAtGrow(int32_t index, std::unique_ptr<GridValue> value)
{
    // A null from number() or string() is reported here.
    if (index < 0 || !value)
        return false;
    try {
        // Skipped slots stay null: index 5 in an array of 2 leaves 2 to 4 empty.
        if (index >= getSize())
            m_values.resize(static_cast<size_t>(index) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_values[static_cast<size_t>(index)] = std::move(value);
    return true;
}
