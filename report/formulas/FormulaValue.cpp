/*
 * Turns formula values into the raw bytes kept for them and back. Each kind has its own small
 * writer, and FormulaValueBytes picks one by the value's kind while FormulaValueFromBytes goes by
 * a field value type. The bytes carry no mark of their type, so they must be read with the type
 * they were written for. The copies are plain memory copies, so the byte order is the machine's
 * own.
 */
#include "report/formulas/FormulaValue.h"

#include "report/fields/RDFieldDefinitionInterface.h"

#include <cstring>

// The caller scales: 12.34 is passed in as 1234, and nothing here multiplies.
FormulaValue FormulaValue::ofNumber(double hundredths)
{
    FormulaValue result;
    result.kind = Kind::Number;
    result.number = hundredths;
    return result;
}

FormulaValue FormulaValue::ofBoolean(bool value)
{
    FormulaValue result;
    result.kind = Kind::Boolean;
    result.boolean = value;
    return result;
}

FormulaValue FormulaValue::ofText(const CString& value)
{
    FormulaValue result;
    result.kind = Kind::Text;
    result.text = value;
    return result;
}

std::vector<uint8_t> FormulaNumberBytes(double hundredths)
{
    std::vector<uint8_t> bytes(sizeof hundredths);
    std::memcpy(bytes.data(), &hundredths, sizeof hundredths);
    return bytes;
}

std::vector<uint8_t> FormulaFlagBytes(uint16_t value)
{
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

std::vector<uint8_t> FormulaStringBytes(const CString& value)
{
    // GetLength leaves out the terminator, so one unit is added for it: "AB" takes 3 units or 6
    // bytes, and an empty text still takes 2.
    const size_t units = static_cast<size_t>(value.GetLength()) + 1;
    std::vector<uint8_t> bytes(units * sizeof(char16_t));
    std::memcpy(bytes.data(), static_cast<const char16_t*>(value), bytes.size());
    return bytes;
}

bool FormulaBytesToNumber(const std::vector<uint8_t>& bytes, double& hundredths)
{
    // Extra bytes are ignored; on a short buffer `hundredths` keeps the value it had.
    if (bytes.size() < sizeof hundredths)
        return false;
    std::memcpy(&hundredths, bytes.data(), sizeof hundredths);
    return true;
}

CString FormulaBytesToString(const std::vector<uint8_t>& bytes)
{
    CString text;
    // Written as `i + 1 < size` so that an empty buffer cannot wrap the unsigned size. With 5
    // bytes the units at 0 and 2 are read and the odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t unit = 0;
        std::memcpy(&unit, bytes.data() + i, sizeof unit);
        if (unit == u'\0')
            break;
        text += unit;
    }
    return text;
}

std::vector<uint8_t> FormulaValueBytes(const FormulaValue& value)
{
    switch (value.kind) {
    case FormulaValue::Kind::Number:
        return FormulaNumberBytes(value.number);
    case FormulaValue::Kind::Boolean:
        return FormulaFlagBytes(value.boolean ? 1 : 0);
    case FormulaValue::Kind::Text:
        return FormulaStringBytes(value.text);
    case FormulaValue::Kind::None:
        break;
    }
    return {};
}

bool FormulaValueFromBytes(int32_t valueType, const std::vector<uint8_t>& bytes, FormulaValue& value)
{
    // Reset first, so a false return leaves kind None and not the caller's earlier value.
    value = FormulaValue();
    switch (valueType) {
    case RDFieldDefinitionInterface::NumberType:
    case RDFieldDefinitionInterface::CurrencyType: {
        double hundredths = 0;
        if (!FormulaBytesToNumber(bytes, hundredths))
            return false;
        value = FormulaValue::ofNumber(hundredths);
        return true;
    }
    case RDFieldDefinitionInterface::BooleanType: {
        uint16_t word = 0;
        if (bytes.size() < sizeof word)
            return false;
        std::memcpy(&word, bytes.data(), sizeof word);
        value = FormulaValue::ofBoolean(word != 0);
        return true;
    }
    case RDFieldDefinitionInterface::StringType:
    case RDFieldDefinitionInterface::TransientMemoType:
    case RDFieldDefinitionInterface::PersistentMemoType:
        // Texts have no length check: an empty buffer gives an empty Text value, not None.
        value = FormulaValue::ofText(FormulaBytesToString(bytes));
        return true;
    default:
        return false;
    }
}
