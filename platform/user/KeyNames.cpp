/*
 * Answers questions about keys from one constant table that ties each virtual key to its scan
 * code, name and unshifted character. MapVirtualKeyW converts between codes and characters, and
 * GetKeyNameTextW copies out the name of the key that a key message's lParam describes. Both
 * search the table from the top, so the order of its entries decides which key answers for a
 * shared scan code. The table is constant, so no lock is needed.
 */
#include "platform/user/KeyNames.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct KeyNameEntry {
    BYTE virtualKey;
    // The code without its extended prefix, which `extended` stands for, so two keys can share one
    // value here: 0x48 is both Up and Num 8.
    BYTE scanCode;
    // The key of the extended set with this scan code (the cursor block).
    bool extended;
    std::u16string_view name;
    // The unshifted character of a character key; 0 for none.
    char16_t character;
};

// Where a virtual key has two keys of one scan code (cursor block and
// number pad), the cursor block's comes first, so a scan code maps back to it.
constexpr std::array keyNameEntries = {
    KeyNameEntry{0x1B, 0x01, false, u"Esc", 0x1B},
    KeyNameEntry{0x08, 0x0E, false, u"Backspace", 0x08},
    KeyNameEntry{0x09, 0x0F, false, u"Tab", 0x09},
    KeyNameEntry{0x0D, 0x1C, false, u"Enter", 0x0D},
    KeyNameEntry{0x11, 0x1D, false, u"Ctrl", 0},
    KeyNameEntry{0x10, 0x2A, false, u"Shift", 0},
    KeyNameEntry{0x12, 0x38, false, u"Alt", 0},
    KeyNameEntry{0x20, 0x39, false, u"Space", u' '},
    KeyNameEntry{0x14, 0x3A, false, u"Caps Lock", 0},
    KeyNameEntry{0x70, 0x3B, false, u"F1", 0},
    KeyNameEntry{0x71, 0x3C, false, u"F2", 0},
    KeyNameEntry{0x72, 0x3D, false, u"F3", 0},
    KeyNameEntry{0x73, 0x3E, false, u"F4", 0},
    KeyNameEntry{0x74, 0x3F, false, u"F5", 0},
    KeyNameEntry{0x75, 0x40, false, u"F6", 0},
    KeyNameEntry{0x76, 0x41, false, u"F7", 0},
    KeyNameEntry{0x77, 0x42, false, u"F8", 0},
    KeyNameEntry{0x78, 0x43, false, u"F9", 0},
    KeyNameEntry{0x79, 0x44, false, u"F10", 0},
    KeyNameEntry{0x7A, 0x57, false, u"F11", 0},
    KeyNameEntry{0x7B, 0x58, false, u"F12", 0},
    KeyNameEntry{0x90, 0x45, false, u"Num Lock", 0},
    KeyNameEntry{0x91, 0x46, false, u"Scroll Lock", 0},
    KeyNameEntry{0x24, 0x47, true, u"Home", 0},
    KeyNameEntry{0x26, 0x48, true, u"Up", 0},
    KeyNameEntry{0x21, 0x49, true, u"Page Up", 0},
    KeyNameEntry{0x25, 0x4B, true, u"Left", 0},
    KeyNameEntry{0x27, 0x4D, true, u"Right", 0},
    KeyNameEntry{0x23, 0x4F, true, u"End", 0},
    KeyNameEntry{0x28, 0x50, true, u"Down", 0},
    KeyNameEntry{0x22, 0x51, true, u"Page Down", 0},
    KeyNameEntry{0x2D, 0x52, true, u"Ins", 0},
    KeyNameEntry{0x2E, 0x53, true, u"Del", 0},
    KeyNameEntry{0x67, 0x47, false, u"Num 7", u'7'},
    KeyNameEntry{0x68, 0x48, false, u"Num 8", u'8'},
    KeyNameEntry{0x69, 0x49, false, u"Num 9", u'9'},
    KeyNameEntry{0x6D, 0x4A, false, u"Num -", u'-'},
    KeyNameEntry{0x64, 0x4B, false, u"Num 4", u'4'},
    KeyNameEntry{0x65, 0x4C, false, u"Num 5", u'5'},
    KeyNameEntry{0x66, 0x4D, false, u"Num 6", u'6'},
    KeyNameEntry{0x6B, 0x4E, false, u"Num +", u'+'},
    KeyNameEntry{0x61, 0x4F, false, u"Num 1", u'1'},
    KeyNameEntry{0x62, 0x50, false, u"Num 2", u'2'},
    KeyNameEntry{0x63, 0x51, false, u"Num 3", u'3'},
    KeyNameEntry{0x60, 0x52, false, u"Num 0", u'0'},
    KeyNameEntry{0x6E, 0x53, false, u"Num Del", u'.'},
    KeyNameEntry{0x6A, 0x37, false, u"Num *", u'*'},
    KeyNameEntry{0x31, 0x02, false, u"1", u'1'},
    KeyNameEntry{0x32, 0x03, false, u"2", u'2'},
    KeyNameEntry{0x33, 0x04, false, u"3", u'3'},
    KeyNameEntry{0x34, 0x05, false, u"4", u'4'},
    KeyNameEntry{0x35, 0x06, false, u"5", u'5'},
    KeyNameEntry{0x36, 0x07, false, u"6", u'6'},
    KeyNameEntry{0x37, 0x08, false, u"7", u'7'},
    KeyNameEntry{0x38, 0x09, false, u"8", u'8'},
    KeyNameEntry{0x39, 0x0A, false, u"9", u'9'},
    KeyNameEntry{0x30, 0x0B, false, u"0", u'0'},
    KeyNameEntry{0xBD, 0x0C, false, u"-", u'-'},
    KeyNameEntry{0xBB, 0x0D, false, u"=", u'='},
    KeyNameEntry{0x51, 0x10, false, u"Q", u'Q'},
    KeyNameEntry{0x57, 0x11, false, u"W", u'W'},
    KeyNameEntry{0x45, 0x12, false, u"E", u'E'},
    KeyNameEntry{0x52, 0x13, false, u"R", u'R'},
    KeyNameEntry{0x54, 0x14, false, u"T", u'T'},
    KeyNameEntry{0x59, 0x15, false, u"Y", u'Y'},
    KeyNameEntry{0x55, 0x16, false, u"U", u'U'},
    KeyNameEntry{0x49, 0x17, false, u"I", u'I'},
    KeyNameEntry{0x4F, 0x18, false, u"O", u'O'},
    KeyNameEntry{0x50, 0x19, false, u"P", u'P'},
    KeyNameEntry{0xDB, 0x1A, false, u"[", u'['},
    KeyNameEntry{0xDD, 0x1B, false, u"]", u']'},
    KeyNameEntry{0x41, 0x1E, false, u"A", u'A'},
    KeyNameEntry{0x53, 0x1F, false, u"S", u'S'},
    KeyNameEntry{0x44, 0x20, false, u"D", u'D'},
    KeyNameEntry{0x46, 0x21, false, u"F", u'F'},
    KeyNameEntry{0x47, 0x22, false, u"G", u'G'},
    KeyNameEntry{0x48, 0x23, false, u"H", u'H'},
    KeyNameEntry{0x4A, 0x24, false, u"J", u'J'},
    KeyNameEntry{0x4B, 0x25, false, u"K", u'K'},
    KeyNameEntry{0x4C, 0x26, false, u"L", u'L'},
    KeyNameEntry{0xBA, 0x27, false, u";", u';'},
    KeyNameEntry{0xDE, 0x28, false, u"'", u'\''},
    KeyNameEntry{0xC0, 0x29, false, u"`", u'`'},
    KeyNameEntry{0xDC, 0x2B, false, u"\\", u'\\'},
    KeyNameEntry{0x5A, 0x2C, false, u"Z", u'Z'},
    KeyNameEntry{0x58, 0x2D, false, u"X", u'X'},
    KeyNameEntry{0x43, 0x2E, false, u"C", u'C'},
    KeyNameEntry{0x56, 0x2F, false, u"V", u'V'},
    KeyNameEntry{0x42, 0x30, false, u"B", u'B'},
    KeyNameEntry{0x4E, 0x31, false, u"N", u'N'},
    KeyNameEntry{0x4D, 0x32, false, u"M", u'M'},
    KeyNameEntry{0xBC, 0x33, false, u",", u','},
    KeyNameEntry{0xBE, 0x34, false, u".", u'.'},
    KeyNameEntry{0xBF, 0x35, false, u"/", u'/'},
    KeyNameEntry{0x6F, 0x35, true, u"Num /", u'/'},
    KeyNameEntry{0x2C, 0x37, true, u"Print Screen", 0},
    KeyNameEntry{0x13, 0x45, true, u"Pause", 0},
    KeyNameEntry{0x5B, 0x5B, true, u"Left Windows", 0},
    KeyNameEntry{0x5D, 0x5D, true, u"Application", 0},
};

// The table has one entry per virtual key. The code is compared at full width, so 0x141 is not
// taken for 0x41 but finds nothing.
const KeyNameEntry* keyNamesOfVirtualKey(UINT virtualKey)
{
    for (const KeyNameEntry& entry : keyNameEntries)
        if (entry.virtualKey == virtualKey)
            return &entry;
    return nullptr;
}

const KeyNameEntry* keyNamesOfScanCode(UINT scanCode, bool extended)
{
    const KeyNameEntry* other = nullptr;
    for (const KeyNameEntry& entry : keyNameEntries) {
        if (entry.scanCode != scanCode)
            continue;
        // An exact pair wins at once: 0x48 gives Up with the extended mark and Num 8 without it.
        if (entry.extended == extended)
            return &entry;
        // Kept as the fallback while the search for an exact pair goes on: 0x1C with the mark has
        // no entry of its own and answers Enter.
        other = other ? other : &entry;
    }
    // A key with one scan code only answers with or without the extended mark.
    return other;
}

} // namespace

UINT MapVirtualKeyW(UINT code, UINT mapType)
{
    switch (mapType) {
    case MAPVK_VK_TO_VSC: {
        // The extended mark is lost in this answer, so Up and Num 8 both give 0x48.
        const KeyNameEntry* entry = keyNamesOfVirtualKey(code);
        return entry ? entry->scanCode : 0;
    }
    case MAPVK_VSC_TO_VK:
        // Only the scan code is compared, so of two keys sharing it the earlier entry answers:
        // 0x48 gives 0x26 (Up), never 0x68 (Num 8), and 0x35 gives 0xBF, not the number pad's
        // 0x6F. Moving an entry in the table can change these answers.
        for (const KeyNameEntry& entry : keyNameEntries)
            if (entry.scanCode == code)
                return entry.virtualKey;
        return 0;
    case MAPVK_VK_TO_CHAR: {
        const KeyNameEntry* entry = keyNamesOfVirtualKey(code);
        // Letters come as capitals, 0x41 giving 'A'. A result of 0 stands for an unknown key as
        // well as for one without a character, such as F1.
        return entry ? entry->character : 0;
    }
    default:
        return 0;
    }
}

int GetKeyNameTextW(LONG keyData, LPWSTR buffer, int size)
{
    const auto data = static_cast<DWORD>(keyData);
    // Bits 16 to 23 hold the scan code and bit 24 the extended mark: 0x01480000 names Up,
    // 0x00480000 names Num 8.
    const KeyNameEntry* entry = keyNamesOfScanCode((data >> 16) & 0xFF, (data & 0x01000000) != 0);
    // The size is checked before 1 is taken from it, since a size of 0 would turn into a huge
    // count as a size_t. The buffer is left untouched on this path.
    if (!entry || !buffer || size <= 0)
        return 0;
    // One place is kept for the terminator and a longer name is cut: Backspace in a buffer of 4
    // becomes "Bac" and the answer is 3. A size of 1 yields an empty string and 0, the same answer
    // as a failure.
    const size_t copied = std::min(entry->name.size(), static_cast<size_t>(size - 1));
    std::copy_n(entry->name.data(), copied, buffer);
    // The copy takes just the characters of the string_view, so the terminator has to be written
    // separately.
    buffer[copied] = u'\0';
    return static_cast<int>(copied);
}
