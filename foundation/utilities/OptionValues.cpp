/*
 * Moves single option values between the registry and a group's members, layering the user's
 * profile over the machine settings over the value the caller passes in. The two helpers
 * readNumber and readText do that layering, and the typed readers convert their result, leaving
 * the member alone when a text does not parse. Colours and rectangles are stored as text, so they
 * pass through an ASCII copy that the number scanners can work on. Writers touch the user's
 * profile only. FindOptionSource probes the same two places in the same order to tell which one
 * supplies a value.
 */
#include "foundation/utilities/OptionValues.h"

#include "foundation/utilities/MachineSettings.h"
#include "foundation/utilities/ProfileSettings.h"
#include "foundation/utilities/RegistryValues.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/registry/Registry.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The position is the member's value: 0 is "No" and 1 is "Yes". Reading and writing both rely on
// this order.
const char16_t* const BooleanTexts[] = {u"No", u"Yes"};

// The stored number: the machine default over `defaultValue`, the user's value over that.
uint32_t readNumber(const char16_t* subkey, const char16_t* name, uint32_t defaultValue)
{
    // With a default of 5, a machine value of 8 and no user value the result is 8; a user value of
    // 3 makes it 3.
    const uint32_t machine = GetMachineNumber(subkey, name, defaultValue);
    return GetProfileNumber(subkey, name, machine);
}

CString readText(const char16_t* subkey, const char16_t* name, const char16_t* defaultText)
{
    CString machine;
    GetMachineText(machine, subkey, name, defaultText);
    CString text;
    GetProfileText(subkey, name, machine, text);
    return text;
}

// The text as the C library's number scanners see it: characters outside
// ASCII cannot be part of a number and end it.
std::string narrowText(const CString& text)
{
    std::string narrow;
    narrow.reserve(static_cast<size_t>(text.GetLength()));
    // The filler 0x7f is neither a digit nor a blank, so it ends a number where it stands. An
    // embedded null character is replaced too and cannot cut the string short.
    for (char16_t c : text.view())
        narrow.push_back(c > 0 && c < 0x80 ? static_cast<char>(c) : '\x7f');
    return narrow;
}

bool isBlank(char c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed,
    // the blanks isspace accepts in the C locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// One "%d" of a scan: blanks, a sign and decimal digits; a number beyond
// 32 bits stops at the nearest limit. False when no digit is there.
bool scanInteger(const char*& cursor, int32_t& value)
{
    // Works on a copy, so a failed scan leaves the caller's cursor and value untouched.
    const char* at = cursor;
    while (isBlank(*at))
        ++at;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    if (*at < '0' || *at > '9')
        return false;
    int64_t number = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        // Once the number passes 2147483648 further digits are consumed but no longer added, so
        // the 64-bit sum cannot overflow however long the text is. "99999999999" stops growing at
        // 9999999999 and is then limited to 2147483647. The bound is one above INT32_MAX so that
        // "-2147483648" is read exactly.
        if (number <= int64_t{INT32_MAX} + 1)
            number = number * 10 + (*at - '0');
    }
    number = negative ? -number : number;
    value = static_cast<int32_t>(number < INT32_MIN ? INT32_MIN : number > INT32_MAX ? INT32_MAX : number);
    cursor = at;
    return true;
}

bool hasValue(HKEY root, const CString& path, const char16_t* name, DWORD type)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    bool found = false;
    if (type == REG_DWORD) {
        DWORD value = 0;
        found = QueryRegistryDword(key, name, value);
    } else {
        DWORD storedType = REG_NONE;
        CString text;
        // An expandable string counts only below the machine key, where GetMachineText accepts
        // that type. In the user's key the value must be REG_SZ.
        found = QueryRegistryText(key, name, storedType, text) == ERROR_SUCCESS &&
                (storedType == REG_SZ || (root == HKEY_LOCAL_MACHINE && storedType == REG_EXPAND_SZ));
    }
    RegCloseKey(key);
    return found;
}

} // namespace

void readLongValue(const char16_t* subkey, const char16_t* name, int32_t& member)
{
    member = static_cast<int32_t>(readNumber(subkey, name, static_cast<uint32_t>(member)));
}

void readShortValue(const char16_t* subkey, const char16_t* name, int16_t& member)
{
    // Widening with the sign lets a negative default survive the trip: -2 goes in as 0xFFFFFFFE
    // and its low 16 bits give -2 again. A stored 70000 (0x11170) comes back as 4464 (0x1170).
    const uint32_t widened = static_cast<uint32_t>(static_cast<int32_t>(member));
    member = static_cast<int16_t>(readNumber(subkey, name, widened) & 0xFFFF);
}

void writeLongValue(const char16_t* subkey, const char16_t* name, int32_t value)
{
    WriteProfileNumber(subkey, name, static_cast<uint32_t>(value));
}

void writeShortValue(const char16_t* subkey, const char16_t* name, int16_t value)
{
    WriteProfileNumber(subkey, name, static_cast<uint32_t>(static_cast<int32_t>(value)));
}

void readBooleanValue(const char16_t* subkey, const char16_t* name, int16_t& member)
{
    // Any non-zero member is offered as "Yes", so a member of 5 with nothing stored comes back as
    // 1.
    const CString text = readText(subkey, name, member ? u"Yes" : u"No");
    const int32_t index = FindOptionText(text, BooleanTexts, 2);
    if (index >= 0)
        member = static_cast<int16_t>(index);
}

void writeBooleanValue(const char16_t* subkey, const char16_t* name, int16_t value)
{
    // The test also keeps the index within the two entries of BooleanTexts.
    if (value == 0 || value == 1)
        WriteProfileText(subkey, name, BooleanTexts[value]);
}

void readStringValue(const char16_t* subkey, const char16_t* name, CString& member)
{
    member = readText(subkey, name, member);
}

void writeStringValue(const char16_t* subkey, const char16_t* name, const CString& value)
{
    WriteProfileText(subkey, name, value);
}

void readColourValue(const char16_t* subkey, const char16_t* name, uint32_t& member)
{
    // The empty default marks a colour stored in neither place, and the member then stays as it
    // is.
    const CString text = readText(subkey, name, u"");
    if (text.IsEmpty())
        return;
    const std::string narrow = narrowText(text);
    char* end = nullptr;
    const unsigned long number = std::strtoul(narrow.c_str(), &end, 0);
    // strtoul returns 0 both for "0" and for a text without a number; only the end pointer tells
    // them apart, so black can be stored.
    if (end != narrow.c_str())
        member = static_cast<uint32_t>(number);
}

void writeColourValue(const char16_t* subkey, const char16_t* name, uint32_t value)
{
    char text[24];
    // At most "0xffffffff" is produced, ten characters and the terminator.
    std::snprintf(text, sizeof(text), "0x%lx", static_cast<unsigned long>(value));
    WriteProfileText(subkey, name, CString::FromUtf8(text));
}

void readRectValue(const char16_t* subkey, const char16_t* name, RECT& member)
{
    const CString text = readText(subkey, name, u"");
    if (text.IsEmpty())
        return;
    const std::string narrow = narrowText(text);
    const char* cursor = narrow.c_str();
    // The order of these pointers is the order of the fields in the text, and writeRectValue
    // prints them in the same one.
    LONG* const fields[] = {&member.left, &member.top, &member.right, &member.bottom};
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) {
            // The comma must follow the number directly, while blanks after it are skipped by
            // scanInteger: "10, 20" goes on, "10 ,20" stops after the left edge. With "10,20,x,40"
            // left and top are set, and right and bottom keep their values.
            if (*cursor != ',')
                return;
            ++cursor;
        }
        if (!scanInteger(cursor, *fields[i]))
            return;
    }
}

void writeRectValue(const char16_t* subkey, const char16_t* name, const RECT& value)
{
    char text[64];
    // Four numbers of up to 11 characters, three commas and the terminator need 48 bytes at most.
    std::snprintf(text, sizeof(text), "%d,%d,%d,%d", value.left, value.top, value.right, value.bottom);
    WriteProfileText(subkey, name, CString::FromUtf8(text));
}

int32_t FindOptionText(const CString& text, const char16_t* const* list, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (text == list[i])
            return i;
    }
    return -1;
}

CString OptionTextAt(int32_t index, const char16_t* const* list, int32_t count)
{
    if (index < 0 || index >= count)
        return CString();
    return CString(list[index]);
}

OptionSource FindOptionSource(const char16_t* subkey, const char16_t* name, DWORD type)
{
    const CWinApp* app = AfxGetApp();
    // Both parts of the path are needed; with either one empty no key can be named and the value
    // counts as the default.
    if (!app || app->m_pszRegistryKey.IsEmpty() || app->m_pszProfileName.IsEmpty())
        return OptionSource::Default;
    const CString userPath = u"Software\\" + app->m_pszRegistryKey + u"\\" + app->m_pszProfileName + u"\\" + subkey;
    // The user's key is asked first because its value wins in a read. A value of another type does
    // not count there, and the search goes on to the machine key.
    if (hasValue(HKEY_CURRENT_USER, userPath, name, type))
        return OptionSource::User;
    CString machinePath;
    if (GetMachineKeyPath(subkey, machinePath) && hasValue(HKEY_LOCAL_MACHINE, machinePath, name, type))
        return OptionSource::Machine;
    return OptionSource::Default;
}

const char16_t* OptionSourceName(OptionSource source)
{
    switch (source) {
    case OptionSource::User:
        return u"user";
    case OptionSource::Machine:
        return u"machine";
    case OptionSource::Default:
        break;
    }
    // Standing after the switch, this also answers for a value outside the enumeration.
    return u"default";
}
