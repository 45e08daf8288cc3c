#pragma once
// The default field formats as the user's profile keeps them: section
// "NewObject", one value per option named by the default's prefix and the
// option ("NumericDecimalPlaces", "DateTimeOrder" ...). Flags are the texts
// "Yes" and "No", choices one text of the option's list, numbers REG_DWORD
// values, texts REG_SZ values.
//
// Reading keeps an option whose stored text is not one of its texts, a
// negative number of decimals, and everything not stored. Writing leaves
// out a flag that is neither 0 nor 1 and writes a choice outside its list
// as the empty text. The older day-of-week names "LeadingDayType" and
// "LeadingDaySeparator" are read when the new ones are missing and never
// written.
#include <cstdint>

class RDFieldFormat;

enum class DefaultFieldFormatKind : int32_t { Number, Currency, Boolean, DateTime, Date, Time, Text };

// The value-name prefix of a kind: "Numeric", "Currency", "Boolean",
// "DateTime", "Date", "Time", "Text".
const char16_t* DefaultFieldFormatPrefix(DefaultFieldFormatKind kind);

// The options of `kind` (the common ones and those of its sub-formats; the
// number and currency kinds their own numeric sub-format) read over
// `format`, each stored value replacing the option.
void ReadDefaultFieldFormat(DefaultFieldFormatKind kind, RDFieldFormat& format);
// Writes every option of `kind` from `format`.
void WriteDefaultFieldFormat(DefaultFieldFormatKind kind, const RDFieldFormat& format);
