/*
 * Reads a character at an offset the caller keeps, so the stream itself holds no position; CR LF
 * moves the offset by two, while two equal line ends in a row stay two lines.
 */
#include "formula/lexer/FLFormulaStream.h"

IMPLEMENT_DYNAMIC(FLFormulaStream, CSObject)

namespace {

bool isLineEndUnit(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

char16_t FLFormulaStream::readChar(uint32_t& offset) const
{
    const uint32_t length = getLength();
    if (offset >= length)
        return 0;
    const char16_t c = m_text[static_cast<int>(offset)];
    ++offset;
    if (!isLineEndUnit(c))
        return c;
    if (offset < length) {
        const char16_t following = m_text[static_cast<int>(offset)];
        if (isLineEndUnit(following) && following != c)
            ++offset;
    }
    return offset >= length ? 0 : u'\n';
}
