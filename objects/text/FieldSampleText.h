#pragma once
// What an embedded field shows in the designer when field names are not
// shown: a sample value of the field's value type, and the cut that keeps
// it short.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// A sample of a value of `valueType`: strings and memos as many "X" as the
// field holds characters (`valueLength` is in bytes), the other types a
// fixed sample each; empty for types without a shown value.
CString FieldSampleText(int32_t valueType, uint32_t valueLength);

// The first `count` characters of `text`, a surrogate pair counting as one.
CString CutToCharacters(const CString& text, int32_t count);
