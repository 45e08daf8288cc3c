#pragma once
// The engine's string: the framework's counted UTF-16 string with the
// library's pieces, searches, safe forms and number texts. It adds no
// fields. Positions and counts are code-unit indexes.
//
// The plain operations let the framework's exceptions (CMemoryException,
// CInvalidArgException) pass; the `...Safe` forms catch them, and
// std::bad_alloc, and report through their result.
#include "foundation/strings/MessageFormatter.h"
#include "platform/com/Bstr.h"
#include "platform/mfc/core/CString.h"

#include <initializer_list>

class CSString : public CString {
public:
    using CString::CString;
    CSString() = default;
    CSString(const CString& text) : CString(text) {}
    using CString::operator=;

    // Case-map the whole text in place with the platform's mapping, not
    // only A-Z.
    void makeUpper();
    void makeLower();

    // Index of the first exact occurrence of `text` at or after `start`;
    // -1 for a null text, a start below 0 or past the length, or none.
    int32_t find(const char16_t* text) const { return findFrom(text, 0); }
    int32_t findFrom(const char16_t* text, int32_t start) const;
    // Index of the first `ch` at or after `start`; -1 for a start below 0 or
    // at or past the length, or none.
    int32_t findChar(char16_t ch) const { return findCharFrom(ch, 0); }
    int32_t findCharFrom(char16_t ch, int32_t start) const;
    // Index of the first character that occurs in `set`; -1 when none or
    // `set` is null.
    int32_t findOneOf(const char16_t* set) const;
    // Index of the first occurrence of `text` compared without case by the
    // locale (FindString without the whole-word rule); -1 when none.
    int32_t findString(const char16_t* text) const;

    // Replaces every occurrence of `oldText`, left to right and not
    // overlapping; returns how many. A null or empty old text replaces
    // nothing; a null new text counts as empty.
    int32_t replace(const char16_t* oldText, const char16_t* newText);

    // Pieces written to `out`; the string itself is unchanged. Counts and
    // starts are unsigned, so a negative one acts as a very large one.
    void left(CString& out, uint32_t count) const;
    // From min(start, length) up to min(start + count, length).
    void mid(CString& out, uint32_t start, uint32_t count) const;
    void midToEnd(CString& out, uint32_t start) const;
    void right(CString& out, uint32_t count) const;

    // Removes up to `count` characters at `index`; a negative index or count
    // is taken as 0 and the count is cut to the characters after the index.
    // Returns the new length.
    int32_t deleteChars(int32_t index, int32_t count);
    int32_t deleteCharAt(uint32_t index);
    // Replaces the character at an index below the length, appends at the
    // length, and does nothing elsewhere.
    void setCharAt(int32_t index, char16_t ch);
    // For n > 0 (and a buffer) the text becomes the first n units of
    // `buffer`; otherwise it is unchanged.
    void setChars(const char16_t* buffer, int32_t n);

    // Remove leading, trailing, or both, blank characters (IsBlankChar);
    // carriage return and line feed are not blank and stay.
    void trimLeft();
    void trimRight();
    void trim();

    // Writable room for n characters (see CString::GetBuffer; end with
    // ReleaseBuffer); null on failure.
    char16_t* getBufferSafe(int32_t n);
    // True; on failure the text is emptied and false returned.
    bool assignSafe(const char16_t* text);
    // The string-table entry of `id`; false when there is none or on
    // failure, the text then being empty.
    bool loadStringSafe(UINT id);

    // A new BSTR of the whole text, released with SysFreeString. Throws
    // CMemoryException when memory runs out.
    BSTR allocSysString() const;
    // `out` receives that BSTR (true), or null (false) on failure.
    bool allocSysStringSafe(BSTR& out) const;

    // Becomes string resource `id` formatted with `arguments` (at most 511
    // characters); empty, and false, when the id has no entry or the format
    // does not fit the arguments.
    bool formatResource(UINT id, std::initializer_list<MessageArgument> arguments = {});

    // Integer texts. Width 0 formats the plain value (zero padding alone
    // changes nothing); a width w > 0 right-aligns in w characters, padded
    // with zeros or spaces. False, with the string unchanged, when the
    // result would be shorter than w or longer than 7 characters (12 for the
    // 32-bit forms).
    bool formatUnsigned(uint16_t value, bool zeroPad, uint16_t width);
    bool formatInt(int16_t value, bool zeroPad, uint16_t width);
    bool formatUnsignedLong(uint32_t value, bool zeroPad, uint16_t width);
    bool formatLong(int32_t value, bool zeroPad, uint16_t width);

    // The value (hundredths when `inUnits` is false) rounded, halves away
    // from zero, to `decimals` places, digits past the 15th significant one
    // shown as zeros: "123.46", "0.05", "0.50", "123"; "0" when it rounds to
    // nothing at that many places. The sign is not part of the text;
    // `negative` receives it. False, with the string unchanged, for a
    // non-finite value, negative decimals or more than 99 digits.
    bool formatFixed(double value, bool& negative, int32_t decimals, bool inUnits);
    // The value (hundredths when `inUnits` is false) with decimals + 1
    // significant digits, halves away from zero, and a signed three-digit
    // exponent: "1.23e+004", "1.2e-002". Digits past the 15th are zeros,
    // and a carry out of them adds a digit. Infinity and NaN give "inf" and
    // "nan" (true) and leave `negative` as it is. False, with the string
    // unchanged, for negative decimals or more than 99 digits.
    bool formatScientific(double value, bool& negative, int32_t decimals, bool inUnits);
    // On a text of decimal digits: from the 16th digit on everything becomes
    // '0', the 15th digit rounded up (carrying left) when the 16th was '5' or
    // more. A carry out of the first digit puts a '1' in front and raises
    // `pointPosition` by one. False only when memory runs out.
    bool roundDigitsTo15(int32_t& pointPosition);
};
