/*
 * Reads printer entries from the system profile and turns their comma-separated text into driver,
 * device and port names. GetDefaultPrinterNames fetches one entry and passes it to
 * ParseDefaultPrinterString, while CheckDriverAndPort splits the entry of a device and corrects
 * the caller's names from it. Both fetch through profileString, where a missing entry is an empty
 * text that the parsing then refuses.
 */
#include "foundation/printers/PrinterProfile.h"

#include "foundation/strings/TextComparison.h"
#include "platform/spooler/Profile.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t localeEqual = 2;
constexpr DWORD ignoreCase = 1;

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

const char16_t* skipBlanks(const char16_t* text)
{
    while (isBlank(*text))
        ++text;
    return text;
}

// The whole profile value, however long; empty when there is none.
std::u16string profileString(const char16_t* section, const char16_t* key)
{
    std::u16string buffer(256, u'\0');
    for (;;) {
        const DWORD copied =
            GetProfileStringW(section, key, u"", buffer.data(), static_cast<DWORD>(buffer.size()));
        // A result that fills the buffer up to its terminator may have been cut short, so it is
        // fetched again at twice the size: with 256 characters, a length of 254 is accepted and
        // 255 leads to a retry with 512.
        if (copied + 1 < buffer.size()) {
            buffer.resize(copied);
            return buffer;
        }
        buffer.assign(buffer.size() * 2, u'\0');
    }
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part.
// CheckDriverAndPort needs this to notice a malformed entry.
std::vector<std::u16string> splitAtCommas(const std::u16string& text)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(u',', start);
        parts.push_back(text.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start));
        if (comma == std::u16string::npos)
            return parts;
        start = comma + 1;
    }
}

} // namespace

bool ParseDefaultPrinterString(const char16_t* text, PrinterNames& names)
{
    if (!text)
        return false;
    const char16_t* device = skipBlanks(text);
    const char16_t* firstComma = device;
    while (*firstComma && *firstComma != u',')
        ++firstComma;
    if (!*firstComma)
        return false;
    const char16_t* driver = skipBlanks(firstComma + 1);
    const char16_t* secondComma = driver;
    while (*secondComma && *secondComma != u',')
        ++secondComma;
    if (!*secondComma)
        return false;
    // Assigned only once both commas are found. " Office, winspool,Ne00:" gives "Office",
    // "winspool" and "Ne00:"; blanks in front of a comma would stay in the part.
    names.device = CString(device, static_cast<int>(firstComma - device));
    names.driver = CString(driver, static_cast<int>(secondComma - driver));
    names.port = CString(skipBlanks(secondComma + 1));
    return true;
}

bool GetDefaultPrinterNames(PrinterNames& names)
{
    const std::u16string entry = profileString(u"windows", u"device");
    return ParseDefaultPrinterString(entry.c_str(), names);
}

bool CheckDriverAndPort(const CString& device, CString& driver, CString& port)
{
    if (device.IsEmpty())
        return false;
    const std::vector<std::u16string> parts = splitAtCommas(profileString(u"devices", device));
    if (parts.size() < 2)
        return false;
    for (const std::u16string& part : parts)
        if (part.empty())
            return false;
    // The entry is sound from here on. The driver is replaced even when the port matches, and a
    // matching port keeps the caller's spelling.
    driver = CString(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i)
        if (LocaleCompareStrings(ignoreCase, port, -1, parts[i].c_str(), -1) == localeEqual)
            return true;
    port = CString(parts[1]);
    return true;
}
