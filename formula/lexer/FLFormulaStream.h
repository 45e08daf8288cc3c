#pragma once
// The characters of one formula text, read one line-end-folded character at
// a time: a carriage return, a line feed, or either pair of them reads as
// one line feed, and a line end that closes the text reads as its end.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class FLFormulaStream : public CSObject {
    DECLARE_DYNAMIC(FLFormulaStream)
public:
    explicit FLFormulaStream(const CString& text) : m_text(text) {}

    // The character at `offset` (a UTF-16 offset), 0 at the end; `offset`
    // moves past what was read.
    char16_t readChar(uint32_t& offset) const;
    uint32_t getLength() const { return static_cast<uint32_t>(m_text.GetLength()); }

private:
    CString m_text;
};
