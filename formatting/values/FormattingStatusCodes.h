#pragma once
// The statuses of value formatting.
#include <cstdint>

namespace FormattingStatus {
// The value could not be formatted: its raw data could not be read, its
// type has no text form, or its type's formatting failed (the cause).
constexpr uint32_t ValueNotFormatted = 30017;
// A part of a date could not be made: an option outside its table, or a
// locale without the name asked for.
constexpr uint32_t DatePartNotMade = 30018;
// The boolean texts are missing from the string resources.
constexpr uint32_t BooleanTextMissing = 30020;
// The fixed-point or exponent digits of a number could not be written.
constexpr uint32_t NumberDigitsNotMade = 30021;
} // namespace FormattingStatus
