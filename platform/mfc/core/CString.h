#pragma once
// The framework's string: UTF-16 code units, as in the original Unicode build.
#include "platform/base/WinTypes.h"

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char16_t* text) : m_text(text ? text : u"") {}
    CString(const char16_t* text, int length) : m_text(text, static_cast<size_t>(length > 0 ? length : 0)) {}
    CString(std::u16string text) : m_text(std::move(text)) {}
    CString(std::u16string_view text) : m_text(text) {}
    CString(char16_t c, int count) : m_text(static_cast<size_t>(count > 0 ? count : 0), c) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char16_t GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }
    void SetAt(int index, char16_t c) { m_text.at(static_cast<size_t>(index)) = c; }
    char16_t operator[](int index) const { return GetAt(index); }

    // The text with its terminator, valid until the string changes.
    const char16_t* GetString() const { return m_text.c_str(); }
    operator const char16_t*() const { return m_text.c_str(); }
    const std::u16string& str() const { return m_text; }
    std::u16string_view view() const { return m_text; }

    CString& operator=(const char16_t* text) { m_text = text ? text : u""; return *this; }
    CString& operator+=(const CString& other) { m_text += other.m_text; return *this; }
    CString& operator+=(const char16_t* text) { if (text) m_text += text; return *this; }
    CString& operator+=(char16_t c) { m_text.push_back(c); return *this; }
    friend CString operator+(CString left, const CString& right) { left += right; return left; }
    friend CString operator+(CString left, const char16_t* right) { left += right; return left; }
    friend CString operator+(const char16_t* left, const CString& right) { CString result(left); result += right; return result; }

    bool operator==(const CString& other) const { return m_text == other.m_text; }
    bool operator==(const char16_t* text) const { return m_text == (text ? text : u""); }
    auto operator<=>(const CString& other) const { return m_text <=> other.m_text; }

    // Ordinal comparisons; the ones without case fold A-Z and the Latin-1 letters.
    int Compare(const char16_t* text) const;
    int CompareNoCase(const char16_t* text) const;

    int Find(char16_t c, int start = 0) const;
    int Find(const char16_t* text, int start = 0) const;
    int ReverseFind(char16_t c) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString& MakeUpper();
    CString& MakeLower();
    CString& TrimLeft();
    CString& TrimRight();
    int Replace(const char16_t* oldText, const char16_t* newText);
    void Truncate(int length);

    // Writable room for at least `minLength` characters, the current text at
    // its start; until ReleaseBuffer the length is the larger of minLength
    // and the old length. A negative length throws CInvalidArgException,
    // exhausted memory CMemoryException.
    char16_t* GetBuffer(int minLength);
    // Ends the writing: the text becomes the first `newLength` characters of
    // the buffer, or those before its first terminator when it is -1.
    void ReleaseBuffer(int newLength = -1);

    // Loads string resource `id` through the framework's resource handle
    // first, then the module's own image; false (and empty) when missing.
    bool LoadString(UINT id);

    // UTF-8 form for the edges (paths, logs, the command line).
    std::string ToUtf8() const;
    static CString FromUtf8(std::string_view text);

private:
    std::u16string m_text;
};
