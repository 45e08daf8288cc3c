#pragma once
// The two binary layouts of dialog templates, read into one description and
// written back. All integers are little-endian. The classic layout is
//   style (4), extended style (4), item count (2), x, y, cx, cy (2 each),
// the extended one
//   version 1 (2), signature 0xFFFF (2), help id (4), extended style (4),
//   style (4), item count (2), x, y, cx, cy (2 each);
// then the menu, the window class and the title (each a name, see
// DialogName), and with DS_SETFONT in the style the font block: point size
// (2), in the extended layout also weight (2), italic (1) and character set
// (1), then the face as a terminated string. Every item starts on a 4-byte
// boundary of the template. A classic item is
//   style (4), extended style (4), x, y, cx, cy (2 each), id (2),
// an extended one
//   help id (4), extended style (4), style (4), x, y, cx, cy (2 each), id (4);
// both go on with the class and the title (names), then a 2-byte count of
// the creation data bytes that follow it.
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// A name stored as 0xFFFF and a 16-bit ordinal, or as a terminated UTF-16
// string; an empty string (a single 0 unit) is "none".
struct DialogName {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::u16string text;
    bool operator==(const DialogName&) const = default;

    static DialogName fromOrdinal(WORD ordinal) { return {true, ordinal, {}}; }
    static DialogName fromText(std::u16string text) { return {false, 0, std::move(text)}; }
};

struct DialogFont {
    WORD pointSize = 0;
    // Kept in the extended layout only.
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charSet = 0;
    std::u16string face;
    bool operator==(const DialogFont&) const = default;
};

struct DialogItem {
    DWORD helpId = 0; // extended layout only
    DWORD exStyle = 0;
    DWORD style = 0;
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    DWORD id = 0; // 16 bits in the classic layout
    DialogName windowClass;
    DialogName title;
    std::vector<BYTE> creationData;
    bool operator==(const DialogItem&) const = default;
};

struct DialogTemplateDescription {
    bool extended = false;
    DWORD helpId = 0; // extended layout only
    DWORD exStyle = 0;
    DWORD style = 0;
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    DialogName menu;
    DialogName windowClass;
    std::u16string title;
    // Present exactly when style has DS_SETFONT.
    DialogFont font;
    std::vector<DialogItem> items;
    bool operator==(const DialogTemplateDescription&) const = default;
};

// Reads the template at the start of bytes (size of them). False, with the
// description unspecified, when a field, name or item runs past the end.
// templateSize, when given, receives the bytes the template covers (the end
// of its last item, or of its header when it has none).
[[nodiscard]] bool ReadDialogTemplate(const void* bytes, size_t size, DialogTemplateDescription& description,
                                      size_t* templateSize = nullptr);

// Writes the template in its layout into bytes; the font block is written
// when the style has DS_SETFONT. Items keep their 4-byte alignment; padding
// bytes are 0. False, with bytes unspecified, when there are more than 65535
// items or an item has more than 65535 bytes of creation data.
[[nodiscard]] bool WriteDialogTemplate(const DialogTemplateDescription& description, std::vector<BYTE>& bytes);
