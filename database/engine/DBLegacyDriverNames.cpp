/*
 * Answers questions about database drivers from their names. Mapping trims a name, looks it up in
 * a fixed table and, failing that, translates it through the legacy conversion rules and looks it
 * up again, so its result is a library of the table or empty. The logon test sorts drivers by
 * prefix. The prompt test follows a data source through the ODBC driver manager's ini files to a
 * driver file and compares that file's title with known names.
 */
#include "database/engine/DBLegacyDriverNames.h"

#include "database/engine/DBRegistryText.h"
#include "database/legacy/LegacyConversionRules.h"
#include "platform/base/Utf.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct DriverMapping {
    const char16_t* name;
    // Whether `name` is only the beginning of the names it maps.
    bool prefix;
    const char16_t* library;
};

// Compared ignoring case, in this order. The older SQL Server drivers reach
// their servers through ODBC here.
constexpr DriverMapping Mappings[] = {
    {u"lmdb_sqlite", false, u"lmdb_sqlite.dll"},
    {u"lmdb_odbc", false, u"lmdb_odbc.dll"},
    {u"lmdb_query", false, u"lmdb_query.dll"},
    {u"lmdb_dictionary", false, u"lmdb_dictionary.dll"},
    {u"SQLite", false, u"lmdb_sqlite.dll"},
    {u"ODBC", false, u"lmdb_odbc.dll"},
    {u"ODBC (RDO)", false, u"lmdb_odbc.dll"},
    {u"Microsoft SQL Server", false, u"lmdb_odbc.dll"},
    {u"q2ssql", true, u"lmdb_odbc.dll"},
    {u"qdssql", true, u"lmdb_odbc.dll"},
};

CString trimmed(const CString& name)
{
    CString text = name;
    text.TrimLeft();
    text.TrimRight();
    return text;
}

// The name without a trailing ".dll" or ".so" and surrounding blanks.
CString withoutSuffix(const CString& name)
{
    CString base = trimmed(name);
    for (const char16_t* suffix : {u".dll", u".so"}) {
        const int length = CString(suffix).GetLength();
        // Only one suffix goes, and only when something stands before it: "SQLite.DLL" becomes
        // "SQLite", "x.so.dll" becomes "x.so", and ".dll" alone stays.
        if (base.GetLength() > length && base.Right(length).CompareNoCase(suffix) == 0)
            return base.Left(base.GetLength() - length);
    }
    return base;
}

bool startsWith(const CString& text, const char16_t* prefix)
{
    const int length = CString(prefix).GetLength();
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

CString mapKnown(const CString& base)
{
    for (const DriverMapping& mapping : Mappings) {
        const CString known(mapping.name);
        // A prefix row takes longer names too: "Q2SSQL70" maps through "q2ssql" to lmdb_odbc.dll,
        // whereas "SQLite3" matches no row.
        const bool matches = mapping.prefix ? startsWith(base, mapping.name) : base.CompareNoCase(known) == 0;
        if (matches)
            return CString(mapping.library);
    }
    return CString();
}

// The value `key` of section `section` of an ini file of the ODBC driver
// manager (names ignore case, blanks around them); false when it has none.
bool readIniValue(const std::string& path, const std::string& section, const std::string& key, std::string& value)
{
    std::ifstream file(path);
    if (!file)
        return false;
    const auto strip = [](std::string text) {
        const size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            return std::string();
        return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
    };
    // Folds A to Z only, so other letters must match exactly.
    const auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    bool inSection = false;
    std::string line;
    // A data source's section is a few lines; the file itself is bounded.
    for (int count = 0; count < 100000 && std::getline(file, line); ++count) {
        line = strip(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // For "[Sales]" the bracket closes at 6 and the 5 characters from 1 are the name. A
            // header without "]" ends the current section.
            inSection = close != std::string::npos && lower(strip(line.substr(1, close - 1))) == lower(section);
            continue;
        }
        // The first "=" splits the line, so a value may hold others. The first matching key wins,
        // and an empty value still counts as found.
        const size_t equals = line.find('=');
        if (inSection && equals != std::string::npos && lower(strip(line.substr(0, equals))) == lower(key)) {
            value = strip(line.substr(equals + 1));
            return true;
        }
    }
    return false;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The driver file of the user's data source `name`: its "Driver", which is
// a path, or the name of a driver whose path the driver manager's list
// gives.
std::string dataSourceDriver(const std::string& name)
{
    // ODBCINI names the file outright; .odbc.ini in HOME is used only when ODBCINI is unset or
    // empty.
    std::string userFile = environment("ODBCINI");
    if (userFile.empty() && !environment("HOME").empty())
        userFile = environment("HOME") + "/.odbc.ini";
    std::string driver;
    if (userFile.empty() || !readIniValue(userFile, name, "Driver", driver) || driver.empty())
        return std::string();
    if (driver.find('/') != std::string::npos)
        return driver;
    std::string drivers = environment("ODBCINSTINI");
    // An absolute ODBCINSTINI is taken as it is; a relative one is put under ODBCSYSINI, or under
    // /etc without it. With neither set the path is /etc/odbcinst.ini.
    if (drivers.empty() || drivers.front() != '/')
        drivers = (environment("ODBCSYSINI").empty() ? std::string("/etc") : environment("ODBCSYSINI")) + "/"
            + (drivers.empty() ? std::string("odbcinst.ini") : drivers);
    std::string path;
    // A driver missing from the list falls back to its own name.
    return readIniValue(drivers, driver, "Driver", path) ? path : driver;
}

} // namespace

CString MapLegacyDriverName(const CString& name)
{
    const CString base = withoutSuffix(name);
    if (base.IsEmpty())
        return CString();
    // Names the table knows are settled here, so the legacy rules cannot redirect them.
    if (const CString known = mapKnown(base); !known.IsEmpty())
        return known;
    // An older library or server type whose driver is one of ours.
    const CString whole = trimmed(name);
    // The rules get the trimmed name with its suffix still on. An answer equal to the question is
    // taken as no translation.
    const CString driver = LegacyServerTypeToDriverName(whole);
    if (driver.IsEmpty() || driver == whole)
        return CString();
    // A second pass through the table: an answer of "sqlite" is looked up as "lmdb_sqlite" and
    // gives lmdb_sqlite.dll, while an answer the table lacks gives an empty name.
    return mapKnown(withoutSuffix(startsWith(driver, u"lmdb_") ? driver : u"lmdb_" + driver));
}

CString GetLogonDriverName(const CString& serverType, const CString& serverLibrary)
{
    return LegacyLogonDriverName(serverType, serverLibrary);
}

bool IsSqlServerDriverLogon(const CString& serverType, const CString& serverLibrary)
{
    const CString driver = GetLogonDriverName(serverType, serverLibrary);
    // These must be tried before the shorter prefixes below: "lmdb_q2ssql" also begins with
    // "lmdb_q2s", which answers false.
    for (const char16_t* server : {u"lmdb_q2ssql", u"lmdb_q2sifmx", u"lmdb_q2sdb2", u"lmdb_q2ssyb", u"lmdb_q2sora",
             u"lmdb_q2sodbc"})
        if (startsWith(driver, server))
            return true;
    for (const char16_t* other : {u"lmdb_q2s", u"lmdb_q2b", u"OLAP", u"File"})
        if (startsWith(driver, other))
            return false;
    // A driver matching neither list gives true, an empty name included.
    return true;
}

bool DriverHasOwnPrompt(const CString& dataSource)
{
    if (dataSource.IsEmpty() || dataSource.GetLength() > 256)
        return false;
    const std::string driver = dataSourceDriver(ToUtf8(dataSource.view()));
    // Cuts the path down to a title: "/opt/lib/PSQODB32.so" becomes "PSQODB32". A dot at the very
    // start is not taken for an extension, so ".so" stays whole.
    std::string title = driver.substr(driver.find_last_of('/') == std::string::npos ? 0 : driver.find_last_of('/') + 1);
    title = title.substr(0, title.find_last_of('.') == std::string::npos || title.find_last_of('.') == 0
            ? title.size()
            : title.find_last_of('.'));
    // An empty title must stop here, because the searches below look for the title inside longer
    // texts.
    if (title.empty())
        return false;
    CString file(FromUtf8(title));
    file.MakeLower();
    CString known(u"PSQODB32");
    known.MakeLower();
    // The title is sought within the known name, not the other way round, so "psqodb32w" does not
    // match.
    if (known.Find(file) >= 0)
        return true;
    CString listed;
    if (!ReadRegistryString(DBProductKey, u"DBDriverOptions", u"NameOfDllHasPrompt", listed, 260))
        return false;
    listed.MakeLower();
    return listed.Find(file) >= 0;
}
