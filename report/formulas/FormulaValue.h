#pragma once
// A formula's value for one record, and the byte form in which a formula
// keeps its last value and a default value gives the design value: numbers
// as an 8-byte floating-point value holding the number x 100 (the data
// engine's two implied decimals), booleans as a 16-bit word, texts as
// UTF-16 units with a terminator.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

struct FormulaValue {
    enum class Kind : uint8_t { None, Number, Boolean, Text };
    Kind kind = Kind::None;
    // value x 100
    double number = 0;
    bool boolean = false;
    CString text;

    static FormulaValue ofNumber(double hundredths);
    static FormulaValue ofBoolean(bool value);
    static FormulaValue ofText(const CString& value);
};

std::vector<uint8_t> FormulaNumberBytes(double hundredths);
std::vector<uint8_t> FormulaFlagBytes(uint16_t value);
std::vector<uint8_t> FormulaStringBytes(const CString& value);
// False when the buffer is too short for a number.
bool FormulaBytesToNumber(const std::vector<uint8_t>& bytes, double& hundredths);
// The units up to the terminator or the end of the buffer.
CString FormulaBytesToString(const std::vector<uint8_t>& bytes);

// The byte form of `value`; none for a value of kind None.
std::vector<uint8_t> FormulaValueBytes(const FormulaValue& value);
// Reads `bytes` in the form of the formula value type `valueType` (number
// and currency, boolean, string and memo); false for a buffer too short
// for the type and for types without a form here.
bool FormulaValueFromBytes(int32_t valueType, const std::vector<uint8_t>& bytes, FormulaValue& value);
