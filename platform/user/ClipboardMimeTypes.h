#pragma once
// How the clipboard's formats and text look on a desktop clipboard, where
// blocks are named by MIME type. Unicode text is UTF-8 with LF line ends
// there (UTF-16 with CR LF and a terminator here); a registered private
// format travels under a MIME type of its own made from its name, so that
// another process of ours, which numbers its formats otherwise, finds it
// by name. Pure: no display is involved.
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The MIME type Unicode text is offered under.
inline constexpr std::string_view ClipboardTextMimeType = "text/plain;charset=utf-8";
// The start of every private format's MIME type.
inline constexpr std::string_view PrivateFormatMimePrefix = "application/x-lumora-";
// The longest format name (UTF-16 units) that travels; a longer one stays in the process.
constexpr size_t MaxPrivateFormatNameUnits = 255;

// The MIME type of a private format's name: the prefix, then the name's
// UTF-8 bytes, capital ASCII letters written small (names compare without
// case, and displays fold MIME types to small letters) and each byte that
// is not a letter, a digit, '.', '-' or '_' written %xx (small hex digits).
// Empty for an empty name or one longer than MaxPrivateFormatNameUnits.
std::string PrivateFormatMimeType(std::u16string_view name);
// The name a private format's MIME type carries (in small letters), read
// without case; false for a type without the prefix, a bad %xx, a byte
// that should not have been written %xx, text that is not UTF-8, or an
// empty or too long name.
bool PrivateFormatNameOfMimeType(std::string_view mimeType, std::u16string& name);

// The MIME types a format travels under, the one it is offered under
// first and any others it is read from after it; none for a format that
// stays in the process (bitmaps, metafiles, unregistered numbers).
std::vector<std::string> ClipboardMimeTypesOfFormat(UINT format);
// The format a MIME type of a desktop offer stands for, registering a
// private format's name on first sight; 0 for a type that stands for none.
UINT ClipboardFormatOfMimeType(std::string_view mimeType);

// A CF_UNICODETEXT block (UTF-16 units in the machine's order, up to the
// first terminator or the block's end; a trailing odd byte is dropped) as
// desktop text: UTF-8, with CR LF written as LF. Unpaired surrogates
// become U+FFFD.
std::string ClipboardTextToDesktop(const std::vector<uint8_t>& block);
// Desktop text (UTF-8, up to the first NUL; ill-formed bytes become
// U+FFFD) as a CF_UNICODETEXT block: a LF not after a CR is written CR LF,
// and one terminator ends it.
std::vector<uint8_t> ClipboardTextFromDesktop(const std::vector<uint8_t>& text);
