#pragma once
// The stored values of older reports' stored-procedure parameters: the raw
// form the data engine takes of a value stored by its ODBC SQL type, and
// the value types and null marker of the oldest header layout.
#include "database/legacy/LegacyDatabaseModel.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Numbers become 100 times their value, dates day numbers, times seconds
// since midnight, the character types text; none for another type or for
// bytes too few for the type.
std::optional<LegacyRawValue> ConvertOdbcParameterValue(const uint8_t* bytes, size_t length, int16_t sqlType);

// The field value type of an ODBC SQL type: 8 boolean, 6 number, 11 string,
// 9 date, 10 time, 15 date-time, 250 for any other.
uint16_t ValueTypeOfSqlType(int16_t sqlType);

// Whether a stored current value is the null marker "LMWNull": exactly 8
// bytes, the marker's ANSI text with its terminator, in any case.
bool IsNullMarkerValue(const std::vector<uint8_t>& value);
