#pragma once
// The drivers an engine may use. A driver is named only from the engine's
// allow-list and loaded only from the engine's driver folder; nothing is
// installed on demand, a driver that is not there is reported as missing.
#include "platform/base/HResult.h"

#include <filesystem>
#include <string>
#include <vector>

class QEDriverCatalog {
public:
    // The drivers of this project: the embedded default and the ODBC bridge.
    static std::vector<std::u16string> defaultDrivers();

    // `folder`: where the driver modules lie; `allowed`: the base names
    // (without ".dll" or ".so") that may be named.
    explicit QEDriverCatalog(std::filesystem::path folder, std::vector<std::u16string> allowed = defaultDrivers());

    // A driver name without its ".dll" or ".so" suffix (ignoring case); the
    // name as it is when it has neither.
    static std::u16string baseName(const std::u16string& name);
    // False for an empty name and one holding a path separator ("/" or "\"),
    // a drive colon or a terminator.
    static bool isWellFormed(const std::u16string& name);

    // Well formed and on the allow-list (compared ignoring ASCII case).
    bool isAllowed(const std::u16string& name) const;
    // The module of an allowed driver in the driver folder ("<base>.so"):
    // E_INVALIDARG for a name that is not allowed, QE_E_DRIVER_MISSING when
    // the module is not in the folder.
    HRESULT locate(const std::u16string& name, std::filesystem::path& module) const;

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::vector<std::u16string> m_allowed;
};
