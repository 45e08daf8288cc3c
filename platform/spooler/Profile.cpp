#include "platform/spooler/Profile.h"

#include "platform/spooler/PrinterCatalog.h"
#include "platform/spooler/PrinterNames.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char16_t windowsSection[] = u"windows";
constexpr char16_t devicesSection[] = u"devices";
constexpr char16_t portsSection[] = u"PrinterPorts";
// Timeouts (seconds) the port entries carry: device not selected, retry.
constexpr char16_t portTimeouts[] = u",15,45";

std::optional<std::u16string> entryOf(std::u16string_view section, std::u16string_view key)
{
    if (SamePrinterName(section, windowsSection)) {
        if (!SamePrinterName(key, u"device"))
            return std::nullopt;
        PrinterModelRef printer = DefaultPrinter();
        return printer->name + u"," + printer->driver + u"," + printer->port;
    }
    bool ports = SamePrinterName(section, portsSection);
    if (!ports && !SamePrinterName(section, devicesSection))
        return std::nullopt;
    if (key.empty())
        return std::nullopt;
    PrinterModelRef printer = FindPrinter(key);
    if (!printer)
        return std::nullopt;
    return printer->driver + u"," + printer->port + (ports ? portTimeouts : u"");
}

std::vector<std::u16string> keysOf(std::u16string_view section)
{
    std::vector<std::u16string> keys;
    if (SamePrinterName(section, windowsSection))
        keys.push_back(u"device");
    else if (SamePrinterName(section, devicesSection) || SamePrinterName(section, portsSection))
        for (const PrinterModelRef& printer : ListPrinters())
            keys.push_back(printer->name);
    return keys;
}

DWORD copyValue(std::u16string_view value, LPWSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    size_t count = std::min<size_t>(value.size(), size - 1);
    std::copy_n(value.data(), count, buffer);
    buffer[count] = u'\0';
    return static_cast<DWORD>(count);
}

// Zero-terminated names and one more zero; a list that does not fit is cut
// at a whole name where possible and returns size - 2.
DWORD copyList(const std::vector<std::u16string>& names, LPWSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    if (size == 1) {
        buffer[0] = u'\0';
        return 0;
    }
    size_t used = 0;
    for (const std::u16string& name : names) {
        if (used + name.size() + 2 > size) {
            size_t room = used + 2 <= size ? size - 2 - used : 0;
            std::copy_n(name.data(), std::min(room, name.size()), buffer + used);
            buffer[size - 2] = u'\0';
            buffer[size - 1] = u'\0';
            return size - 2;
        }
        std::copy(name.begin(), name.end(), buffer + used);
        used += name.size();
        buffer[used++] = u'\0';
    }
    buffer[used] = u'\0';
    return static_cast<DWORD>(used);
}

} // namespace

DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size)
{
    if (!section)
        return copyList({windowsSection, devicesSection, portsSection}, buffer, size);
    if (!key)
        return copyList(keysOf(section), buffer, size);
    std::optional<std::u16string> value = entryOf(section, key);
    return copyValue(value ? std::u16string_view(*value) : TextOf(defaultValue), buffer, size);
}
