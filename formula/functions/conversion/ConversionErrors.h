#pragma once
// The error ids that the conversion family raises by name beyond the
// common ones of FormulaErrorIds.h.
#include <cstdint>

namespace ConversionError {
constexpr uint32_t BadDecimalPlaces = 29324;
constexpr uint32_t WordsLibraryNotFound = 29326;
constexpr uint32_t WordsLibraryDamaged = 29327;
constexpr uint32_t BadWordsForm = 29363;
// "The number-to-words library has no words for this number."
constexpr uint32_t NoWordsForNumber = 31719;
} // namespace ConversionError
