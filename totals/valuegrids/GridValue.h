#pragma once
// One value of a chart or map value grid: a string, or the bytes of a value
// of an internal field value type in 16-bit units (numbers the grids place
// are type 6: an IEEE double).
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class GridValue : public CSObject {
    DECLARE_DYNAMIC(GridValue)
public:
    static constexpr uint32_t StringType = 11;
    static constexpr uint32_t NumberType = 6;
    static constexpr uint32_t EmptyType = 255;

    GridValue() = default;
    // A string copies `length` characters; any other type byteLength / 2
    // units.
    GridValue(const void* data, uint32_t valueType, uint32_t byteLength);
    static std::unique_ptr<GridValue> number(double value);
    static std::unique_ptr<GridValue> string(const CString& text);

    uint32_t getValueType() const { return m_valueType; }
    uint16_t getLength() const { return static_cast<uint16_t>(m_units.size()); }
    const std::vector<uint16_t>& getUnits() const { return m_units; }
    void setContent(uint32_t valueType, std::vector<uint16_t> units);
    bool isString() const { return m_valueType == StringType; }
    bool isNotString() const { return !isString(); }
    // A number's data read as a double (0.0 when it holds fewer bytes).
    double getNumber() const;
    CString getText() const;

private:
    uint32_t m_valueType = EmptyType;
    std::vector<uint16_t> m_units;
};

// The values of one cell, by value number.
class GridValueArray : public CSObject {
    DECLARE_DYNAMIC(GridValueArray)
public:
    int32_t getSize() const { return static_cast<int32_t>(m_values.size()); }
    GridValue* getAt(int32_t index) const
    {
        return index >= 0 && index < getSize() ? m_values[static_cast<size_t>(index)].get() : nullptr;
    }
    // Grows the array; replaces (deletes) a value at the index.
    bool setAtGrow(int32_t index, std::unique_ptr<GridValue> value);

private:
    std::vector<std::unique_ptr<GridValue>> m_values;
};
