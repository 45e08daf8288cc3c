#pragma once
// Passwords of database and OLAP connections are stored scrambled into a
// printable text. The current stored form, which the writer always makes,
// is the marker "z", a length header of 4 characters (the byte count as a
// 24-bit number) and 4 characters for every 3 scrambled bytes, the last
// group filled up with zero bytes: 1 + 4 + 4 x ceil(n / 3) characters for n
// bytes. The older form, still read, is the same text without the marker.
// Scrambled bytes kept as bare 8-bit characters are not read: every text
// would pass for them, so a damaged text could never be told and would give
// bytes instead of failing.
//
// Scrambling combines byte i of the password (exclusive or) with byte
// i mod 64 of the scramble table in the current form and with byte
// 64 + i mod 64 in the older form. Each character carries 6 bits and is one
// of 64 consecutive characters of the alphabet; of a group of bytes b0 b1 b2,
// read as the 24-bit number b0 b1 b2 (most significant first), character k
// carries bits 6k to 6k + 5.
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>

// The scramble table and the alphabet, both settings of the engine: under
// HKEY_LOCAL_MACHINE "Software\Orvanta\10.5\Lumora Reports" the value
// "PasswordScrambleTable" (REG_BINARY, exactly 128 bytes) replaces the table
// and "PasswordScrambleAlphabet" (REG_SZ, 64 consecutive characters between
// "!" and "~", such as "?@AB...}~") replaces the alphabet. A missing value,
// or one of another type, size or content, leaves the built-in default. A
// text can be read back only with the settings it was written with.
struct PasswordScrambleSettings {
    static constexpr uint32_t TableSize = 128;
    static constexpr uint32_t AlphabetSize = 64;

    std::array<uint8_t, TableSize> table{};
    // The first of the alphabet's characters, "?" by default, so that the
    // default alphabet runs from "?" to "~".
    char firstCharacter = '?';

    // The built-in table and alphabet.
    static PasswordScrambleSettings defaults();
    // The defaults with the registry's values over them, read at each call.
    static PasswordScrambleSettings current();
};

// The most bytes the 24-bit length header can carry.
constexpr uint32_t MaxScrambledBytes = 0xFFFFFF;

// Byte-level operations. Each returns true on success, with `size` set to
// the length of the result. On false, `size` is the buffer size needed when
// the buffer of `size` was too small, and 0 when the input cannot be
// handled: more than MaxScrambledBytes bytes, or a text that no stored form
// reads. Nothing is reported through the error chain.

// The current stored form of `count` bytes into `out`, terminated; needs
// 8 + 4 x ceil(count / 3) bytes.
bool ScrambleBytes(const uint8_t* bytes, uint32_t count, char* out, uint32_t& size,
    const PasswordScrambleSettings& settings = PasswordScrambleSettings::current());
// The bytes of the current stored form, or else of the older form (the
// whole text taken as unmarked, so a text that begins with "z" but does not
// read as the current form is tried as the older form). Needs the header's
// byte count + 3 bytes. Damage is found where it breaks the form (a
// character outside the alphabet, a length that does not match the header,
// filling that is not zero); a character changed into another one of the
// alphabet still reads, as other bytes, and so does a text written with
// another table.
bool UnscrambleBytes(const char* text, uint32_t length, uint8_t* out, uint32_t& size,
    const PasswordScrambleSettings& settings = PasswordScrambleSettings::current());

// The length header and groups of `count` bytes, unchanged, into `out`,
// terminated; needs 5 + 4 x ceil(count / 3) bytes.
bool EncodeScrambledText(const uint8_t* bytes, uint32_t count, char* out, uint32_t& size,
    const PasswordScrambleSettings& settings = PasswordScrambleSettings::current());
// The bytes of a length header and groups. The text must hold exactly
// 4 + 4 x ceil(n / 3) characters for the header's n, every one of them from
// the alphabet, and the filling of the last group must be zero. Needs
// n + 3 bytes.
bool DecodeScrambledText(const char* text, uint32_t length, uint8_t* out, uint32_t& size,
    const PasswordScrambleSettings& settings = PasswordScrambleSettings::current());

// Text-level operations with the current settings. A password is scrambled
// as the bytes of its UTF-16 text, low byte first; an empty text and an empty
// stored text give an empty result.

// Status 14596 for a text of more than MaxScrambledBytes / 2 characters and
// 14594 when memory runs out; `stored` is then empty.
[[nodiscard]] uint32_t ScramblePasswordText(const CString& text, CString& stored);
// Status 14569 "Invalid scrambled text." (reported) for a stored text that
// no stored form reads (among them any text with a character beyond ASCII,
// which no stored form holds) or whose bytes are not whole UTF-16 units;
// 14594 when memory runs out. `password` is empty on failure.
[[nodiscard]] uint32_t UnscramblePasswordText(const CString& stored, CString& password);
// As UnscramblePasswordText, for values that were scrambled as 8-bit text:
// the bytes are read as text in the ANSI code page. 14569 also when they do
// not convert.
[[nodiscard]] uint32_t UnscrambleNarrowText(const CString& stored, CString& text);
