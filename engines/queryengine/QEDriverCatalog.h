#pragma once
// The drivers an engine may use. A driver is named only from the engine's
// allow-list; both drivers of this project are linked into the engine, so
// no driver is ever loaded from a file, and nothing is installed on demand.
#include <string>
#include <vector>

class QEDriverCatalog {
public:
    // The drivers of this project: the embedded default and the ODBC bridge.
    static std::vector<std::u16string> defaultDrivers();

    // `allowed`: the base names (without ".dll" or ".so") that may be named.
    explicit QEDriverCatalog(std::vector<std::u16string> allowed = defaultDrivers());

    // A driver name without its ".dll" or ".so" suffix (ignoring case); the
    // name as it is when it has neither.
    static std::u16string baseName(const std::u16string& name);
    // False for an empty name and one holding a path separator ("/" or "\"),
    // a drive colon or a terminator.
    static bool isWellFormed(const std::u16string& name);

    // Well formed and on the allow-list (compared ignoring ASCII case).
    bool isAllowed(const std::u16string& name) const;

private:
    std::vector<std::u16string> m_allowed;
};
