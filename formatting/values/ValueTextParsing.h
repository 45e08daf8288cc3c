#pragma once
// Text read back as typed values (parameter prompts, default values,
// selection criteria, the formula editor's value lists), and values
// written as formula source. A parsed value is a new value buffer
// (data/values/ValueBuffers.h) that the caller frees with FreeValueBuffer:
// 1 byte for types 0 and 1, 2 for 2, 3 and 8, 4 for 4, 5, 9 and 10, 8 for
// 6 and 7 (the value times 100) and 15 (day number, then seconds), and a
// terminated copy of the text for type 11. None means nothing could be
// made.
//
// The success flag, when given, is set to 1 at the start and to 0 when the
// text is no valid value of the type; with a flag an invalid text gives no
// value, without one integers, numbers and booleans are still read as far
// as they go.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinition;

// The text as a value of `valueType`; strings cut to `maxLength`
// characters (0: no limit). Numbers and currency are read with the default
// numeric or currency format's symbols when `useSettingsSymbols` is set,
// else with ".", "," and "$".
void* ParseValueTextCore(int32_t valueType, uint32_t maxLength, const CString& text, uint16_t* success,
                         uint16_t useSettingsSymbols);
// The core with no length limit and the settings' symbols.
void* ParseValueTextChecked(int32_t valueType, const CString& text, uint16_t* success);
void* ParseValueText(int32_t valueType, const CString& text);
// By the field's value type and length; none for no field.
void* ParseFieldValueTextChecked(const RDFieldDefinition* field, const CString& text, uint16_t* success);
void* ParseFieldValueText(const RDFieldDefinition* field, const CString& text);

// A date (9), time (10) or date-time (15): the literal forms Date (y, m,
// d), CDate (...), Time (h, m, s), CTime (...), DateTime (y, m, d, h, m, s)
// and CDateTime (...), or free text in the default short date's order and
// separators and the default time's separators and AM and PM texts, then
// the system's reading of the text. A year must be 100 to 9,999; Date (0,
// 0, 0) is the null date; an impossible date such as Date (2001, 2, 30) is
// invalid.
void* ParseDateTimeLiteral(int32_t valueType, uint32_t maxLength, const CString& text, uint16_t* success);

// A number text made plain for reading: the currency symbol (its first
// occurrence) and every thousand symbol removed, blanks trimmed, the sign
// ("+" or "-" at either end, or brackets) made a leading "-" or nothing,
// the decimal symbol made ".". With `errorPosition` the characters are
// checked (digits, "-", the decimal symbol, and "e" or "E" followed by a
// sign); at the first other one its index is set and the text is left as
// it stands; -1 when all pass.
void NormalizeNumberText(const CString& text, CString& normalized, bool isCurrency, int32_t* errorPosition,
                         bool useSettingsSymbols);

// The default boolean format's texts, "TRUE" and "FALSE" without settings.
void GetBooleanTexts(CString& trueText, CString& falseText);

// The value as formula source: form 0 the plain literals (Date (2001, 03,
// 15)), 1 the conversion functions (CDate (...)), 2 the Basic-like syntax
// (currency as CCur (...)). A string is a quoted literal with its quotes
// doubled. Numbers, currency and integers by their default formats made
// plain: no groups, a leading minus, "." and every significant decimal.
// True when a text was made; a null value gives the empty text and true.
bool FormatValueAsFormulaText(int32_t valueType, const void* data, int32_t form, CString& text);
// The raw characters of a string value (cut to 65,534), unquoted.
CString StringValueRawText(const void* data);
