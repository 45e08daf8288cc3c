/*
 * Compares, searches, cuts and edits UTF-16 text held in a single std::u16string. Positions and
 * lengths count code units, so a surrogate pair counts as two. Out-of-range cuts are clamped
 * rather than refused, while searches report -1. GetBuffer hands out the string's own storage, and
 * ReleaseBuffer must follow it to set the final length.
 */
#include "platform/mfc/core/CString.h"

#include "platform/base/Utf.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/core/CException.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

char16_t foldCase(char16_t c)
{
    // In Latin-1 too, a small letter lies 32 above its capital: 0xC0 becomes 0xE0. 0xD7 is the
    // multiplication sign, not a letter.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 32);
    return c;
}

char16_t raiseCase(char16_t c)
{
    // 0xF7 is the division sign. 0xDF and 0xFF stay outside the range because their capitals do
    // not lie 32 below them.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 32);
    return c;
}

bool isSpace(char16_t c)
{
    return c == u' ' || (c >= 0x09 && c <= 0x0D);
}

} // namespace

int CString::Compare(const char16_t* text) const
{
    int result = m_text.compare(text ? text : u"");
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int CString::CompareNoCase(const char16_t* text) const
{
    std::u16string_view other(text ? text : u"");
    size_t count = std::min(m_text.size(), other.size());
    for (size_t i = 0; i < count; ++i) {
        char16_t a = foldCase(m_text[i]);
        char16_t b = foldCase(other[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // The shared length matched, so the shorter text sorts first: "ab" comes before "ABC".
    return m_text.size() < other.size() ? -1 : m_text.size() > other.size() ? 1 : 0;
}

int CString::Find(char16_t c, int start) const
{
    if (start < 0 || static_cast<size_t>(start) >= m_text.size())
        return -1;
    size_t found = m_text.find(c, static_cast<size_t>(start));
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

int CString::Find(const char16_t* text, int start) const
{
    // Unlike the character search, a start equal to the length is allowed, so empty text is found
    // at the end: Find(u"", 3) in "abc" gives 3.
    if (!text || start < 0 || static_cast<size_t>(start) > m_text.size())
        return -1;
    size_t found = m_text.find(text, static_cast<size_t>(start));
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

int CString::ReverseFind(char16_t c) const
{
    size_t found = m_text.rfind(c);
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

CString CString::Left(int count) const
{
    return CString(m_text.substr(0, static_cast<size_t>(std::max(count, 0))));
}

CString CString::Right(int count) const
{
    // Clamped to the length so that the subtraction below cannot wrap: Right(5) of "abc" takes 3
    // and returns it all.
    size_t n = std::min(static_cast<size_t>(std::max(count, 0)), m_text.size());
    return CString(m_text.substr(m_text.size() - n));
}

CString CString::Mid(int first) const
{
    // The whole length is at least what remains after first, and substr stops at the end.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // substr throws when the start lies beyond the end, so Mid(5, 2) of "abc" starts at 3 and
    // gives empty text. A negative first becomes 0 without shortening count.
    size_t start = std::min(static_cast<size_t>(std::max(first, 0)), m_text.size());
    return CString(m_text.substr(start, static_cast<size_t>(std::max(count, 0))));
}

CString& CString::MakeUpper()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), raiseCase);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), foldCase);
    return *this;
}

CString& CString::TrimLeft()
{
    size_t first = 0;
    while (first < m_text.size() && isSpace(m_text[first]))
        ++first;
    m_text.erase(0, first);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_text.empty() && isSpace(m_text.back()))
        m_text.pop_back();
    return *this;
}

int CString::Replace(const char16_t* oldText, const char16_t* newText)
{
    // Empty search text would match at each position, and with an empty replacement the loop would
    // never advance.
    if (!oldText || !*oldText)
        return 0;
    std::u16string_view from(oldText);
    std::u16string_view to(newText ? newText : u"");
    int count = 0;
    size_t pos = 0;
    while ((pos = m_text.find(from, pos)) != std::u16string::npos) {
        m_text.replace(pos, from.size(), to);
        // Continues after the inserted text, so a replacement containing the search text does not
        // loop: "a" to "aa" turns "aba" into "aabaa" and returns 2.
        pos += to.size();
        ++count;
    }
    return count;
}

void CString::Truncate(int length)
{
    if (length >= 0 && static_cast<size_t>(length) < m_text.size())
        m_text.resize(static_cast<size_t>(length));
}

char16_t* CString::GetBuffer(int minLength)
{
    if (minLength < 0)
        AfxThrowInvalidArgException();
    try {
        // Only grows, filling the new room with zeros, so the current text is never cut.
        if (static_cast<size_t>(minLength) > m_text.size())
            m_text.resize(static_cast<size_t>(minLength));
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    } catch (const std::length_error&) {
        AfxThrowMemoryException();
    }
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // The scan for a terminator ends at the latest at the string's own.
    size_t length = newLength < 0 ? std::char_traits<char16_t>::length(m_text.c_str()) : static_cast<size_t>(newLength);
    // Capped at the current size, so a newLength beyond the buffer cannot lengthen the text.
    m_text.resize(std::min(length, m_text.size()));
}

bool CString::LoadString(UINT id)
{
    const char16_t* text = AfxFindStringResource(id);
    m_text = text ? text : u"";
    // Tells a missing string from one that exists but is empty; both leave the text empty.
    return text != nullptr;
}

std::string CString::ToUtf8() const
{
    // The leading :: is needed because the member of the same name hides the free function.
    return ::ToUtf8(m_text);
}

CString CString::FromUtf8(std::string_view text)
{
    return CString(::FromUtf8(text));
}
