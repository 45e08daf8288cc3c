#pragma once
// In-house map from engine strings (case-sensitive) to 16-bit values.
#include "foundation/containers/CSMapStringToString.h"
#include "foundation/strings/CSString.h"

using CMapStringToWord = CMap<CSString, const CString&, WORD, WORD>;

class CSMapStringToWord : public CSStringValueMap<CMapStringToWord, CSString, WORD, WORD> {
    DECLARE_DYNAMIC(CSMapStringToWord)
public:
    explicit CSMapStringToWord(INT_PTR blockSize = 10);
};
