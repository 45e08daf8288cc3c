#pragma once
// Small conversions and look-ups shared by the database layer.
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSMapStringToPtr;
class CSObArray;

// The item at a 1-based index of an array whose first 16-bit word is its
// count, the item pointers following it; null for index 0 or above the
// count.
void* CountedArrayGetAt(const void* countedArray, uint16_t index);
// Whether `pointer` is among the first entries of `list` (its count taken
// as 16 bits).
bool ListContains(const CSObArray& list, const void* pointer);
// The value as a 16-bit integer (the foundation's VariantToShort reads
// booleans only): itself for VT_I2, else converted (0 when
// it does not convert).
int16_t DBVariantToShort(const VARIANT& value);
// A VT_UI1 array of the text's UTF-16 units and its terminator, (length +
// 1) × 2 bytes; 14594 and no array when memory runs out.
[[nodiscard]] uint32_t TextToByteArray(const CString& text, SAFEARRAY*& array);
// The inverse: a new BSTR of byteCount ÷ 2 units; null for no bytes;
// 14594 when it cannot be made.
[[nodiscard]] uint32_t BytesToText(const uint8_t* bytes, uint32_t byteCount, BSTR& text);
// Clears `pointer`, then looks `key` up in the map.
bool LookupPointer(const CSMapStringToPtr& map, const CString& key, void*& pointer);
// Ordinal comparison, the order of the maps keyed by text.
bool LessThanText(const CString& a, const CString& b);

// The number of elements of a one-dimensional array (upper bound - lower
// bound + 1); -1 for no array, another number of dimensions or a bound
// that cannot be read.
LONG SafeArrayElementCount(SAFEARRAY* array);
// Whether two VARIANTs hold the same value: false when their types differ;
// numbers, dates, currency amounts and booleans by value, texts by their
// units, decimals by their parts, objects by identity, errors by code,
// empty and null always equal. Arrays, references and other types are
// never equal.
bool VariantsEqual(const VARIANT& a, const VARIANT& b);
// Splits `text` at its first "." or, when it has none, at its first ":"
// into the parts before and after; false (the parts untouched) for an
// empty text or one without either.
bool SplitQualifiedName(const CString& text, CString& left, CString& right);
