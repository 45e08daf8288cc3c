#pragma once
// The reader of the designer text files (".dsr") of a development
// environment's data report and data environment designers: files of
// nested property blocks, one key and its value a line. It reads the file
// line by line, cuts each line into tokens and converts the tokens that
// follow a key into numbers, flags, texts, GUIDs and references into a
// binary companion file. It knows no key of either design.
//
// A line is read as the original reader read it, in pieces of at most
// 1023 bytes (a longer line gives several lines), with a line break of
// "\r\n" read as "\n"; its bytes are ANSI text. The first token of a line
// is its key; a line whose second token is "=" is a value line. All
// readers answer false and leave their target as it was when there is no
// token to read.
#include "platform/base/Guid.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DSXReference;

class DSRParser {
public:
    // The most bytes one read takes from a line.
    static constexpr size_t PieceBytes = 1023;

    DSRParser() = default;
    DSRParser(const DSRParser&) = delete;
    DSRParser& operator=(const DSRParser&) = delete;
    DSRParser(DSRParser&&) = default;
    DSRParser& operator=(DSRParser&&) = default;

    // Reads the file `path` whole (at most DesignImportLimits::MaxFileBytes)
    // after closing the one open; false when it cannot be read.
    bool open(const CString& path);
    // The bytes of a file read by the caller.
    void openBytes(std::vector<uint8_t> bytes);
    void close();
    bool isOpen() const { return m_open; }

    // Reads and cuts the next line; false at the end of the file and for a
    // line without tokens. The key is the first token, which becomes the
    // current token.
    bool nextLine(CString& key);
    // Whether the line's second token is exactly "=".
    bool hasValue() const;
    // Moves the current token one on; false at the last.
    bool nextToken();
    const CString& currentToken() const;

    // The value of a value line, two tokens past the current one (the
    // key); the current token becomes the value.
    bool readInt(int32_t& value);
    bool readShort(int16_t& value);
    bool readBool(bool& value);
    bool readDouble(double& value);
    // A value that begins with a double quote runs on over the following
    // tokens, each after one space, to one that ends with a double quote;
    // the text then loses its quotes (StripQuotes).
    bool readString(CString& value);
    bool readGuidValue(GUID& value);
    // "file":offset, the offset in hexadecimal; without ":" the offset is
    // 0xFFFFFFFF. A quoted name runs to its closing quote, a drive's ":"
    // in it included. The reference is marked present either way.
    bool readBinaryRef(DSXReference& reference);
    // The token after the current one, which it becomes (block and
    // attribute names on key lines).
    bool readWord(CString& word);
    // The token after the current one read as a GUID.
    bool readGuid(GUID& value);
    // The header lines of a designer object: "Begin" with its class GUID and
    // name, "VERSION" with its number. True when `key` was one of them.
    bool readObjectHeader(const CString& key, GUID& classGuid, CString& name, double& version);
    // Whether the current token begins with `prefix` (case counts); the
    // number is the decimal number behind it, 0 without a digit.
    bool matchNumberedKey(const char16_t* prefix, int16_t& number) const;

private:
    void tokenize(std::u16string line);
    // The token `ahead` places past the current one, or null.
    const CString* valueToken();

    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    bool m_open = false;
    std::vector<CString> m_tokens;
    size_t m_current = 0;
};

// Only what lies between the first and the last double quote, when the
// text holds two at different places; otherwise the text as it is.
CString StripQuotes(const CString& text);

// The token conversions of the readers, each as the reader applies it.
// A decimal number: leading blanks and a sign allowed, reading stops at
// the first character that is no digit, 0 without a digit; clamped to
// 32 bits.
int32_t DesignNumber(std::u16string_view token);
// "True" and "False" in any case, else a number (kept in 16 bits) not 0.
bool DesignFlag(std::u16string_view token);
// A decimal floating-point number with the same stopping rule; 0 without
// one.
double DesignDouble(std::u16string_view token);
// The standard text form of a GUID, braces, hyphens and surrounding
// double quotes optional; false unless it holds 32 hexadecimal digits.
bool DesignGuid(std::u16string_view token, GUID& guid);
// The 16 bytes of a GUID as a file stores it (its first three fields
// little-endian).
std::vector<uint8_t> GuidBytes(const GUID& guid);
