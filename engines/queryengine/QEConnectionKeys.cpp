#include "engines/queryengine/QEConnectionKeys.h"

#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char16_t* DriverKey = u"Driver";
// A file DSN names its own driver library; SAVEFILE is written by the
// driver manager.
constexpr const char16_t* FileKeys[] = {u"FILEDSN", u"SAVEFILE"};
// The engine's stored query (SqliteQuerySource.h) holds a query file's
// text, SQL with its own "=" signs, and no connection pairs.
constexpr const char16_t* StoredQueryKey = u"Stored Query";
// The keys whose value may name a file. An absolute path is a name on disk,
// which may hold ";" and "=" as any name may: it holds no pairs, and every
// writer of connection texts quotes it as one value.
constexpr const char16_t* FileNameKeys[] = {u"Database", u"DBQ", u"Data File", u"Lumora SQL Query"};

constexpr const char16_t* PublicKeys[] = {
    // The ODBC driver manager's data source and driver.
    u"DSN",
    DriverKey,
    // Where the source is, as ODBC drivers name it.
    u"Server",
    u"Servername",
    u"Host",
    u"Data Source",
    u"Port",
    // The database.
    u"Database",
    u"DBQ",
    u"DB",
    u"Initial Catalog",
    // The user, never the password.
    u"UID",
    u"User",
    u"UserName",
    u"User Id",
    u"UserId",
    // The engine's own settings, which a session has always kept: the read-
    // only switch and the query-file and dictionary sources.
    u"Read Only",
    u"Lumora SQL Query",
    u"Data File",
    StoredQueryKey,
    u"Query Engine Driver",
    // The names the report's database layer keeps for the same server,
    // database and user, and its switches for saved and DSN properties.
    u"PreQEServerType",
    u"PreQEServerName",
    u"PreQEDatabaseName",
    u"Session UserID",
    u"Use Saved Properties",
    u"UseDSNProperties",
    u"Repository URI",
    // Whether the connection runs commands of its own SQL: a capability the
    // explorer offers "Add Command" by, naming no file and no secret.
    u"Can Execute Command",
    // Options that only narrow what a connection may do, and name no file.
    // sslmode: whether the link must be encrypted and its server verified;
    // one of the driver's fixed modes.
    u"sslmode",
    // ReadOnly: the driver refuses every change.
    u"ReadOnly",
    // Protocol: which of the driver's own protocol versions it speaks.
    u"Protocol",
};

// Longer names are cut in a failure text: the name comes from outside.
constexpr size_t MaxShownNameUnits = 64;

char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool sameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t at = 0; at < a.size(); ++at)
        if (lowerAscii(a[at]) != lowerAscii(b[at]))
            return false;
    return true;
}

bool isPublic(std::u16string_view name)
{
    for (const char16_t* key : PublicKeys)
        if (sameIgnoringAsciiCase(name, key))
            return true;
    return false;
}

bool isKeyUnit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' '
        || c == u'_' || c == u'-' || c == u'.';
}

std::u16string_view trimmed(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// The NAME=VALUE pairs inside a value: every "=" whose text back to the
// start or the last ";", "{" or "}" is a name made of letters, digits,
// spaces, "_", "-" and "."; its value runs to the next ";", "{" or "}".
std::vector<std::pair<std::u16string_view, std::u16string_view>> pairsInside(std::u16string_view value)
{
    std::vector<std::pair<std::u16string_view, std::u16string_view>> pairs;
    constexpr std::u16string_view separators = u";{}";
    for (size_t equals = value.find(u'='); equals != std::u16string_view::npos; equals = value.find(u'=', equals + 1)) {
        const size_t before = value.find_last_of(separators, equals);
        const size_t start = before == std::u16string_view::npos ? 0 : before + 1;
        const std::u16string_view name = trimmed(value.substr(start, equals - start));
        bool keyLike = !name.empty();
        for (char16_t c : name)
            keyLike = keyLike && isKeyUnit(c);
        if (!keyLike)
            continue;
        const size_t end = value.find_first_of(separators, equals + 1);
        pairs.emplace_back(name, value.substr(equals + 1, end == std::u16string_view::npos ? end : end - equals - 1));
    }
    return pairs;
}

std::u16string shownName(std::u16string_view name)
{
    return name.size() <= MaxShownNameUnits ? std::u16string(name)
                                            : std::u16string(name.substr(0, MaxShownNameUnits)) + u"\u2026";
}

bool holdsPairs(const std::u16string& name, std::u16string_view value)
{
    if (sameIgnoringAsciiCase(name, StoredQueryKey))
        return false;
    if (value.starts_with(u'/'))
        for (const char16_t* key : FileNameKeys)
            if (sameIgnoringAsciiCase(name, key))
                return false;
    return true;
}

// Why the pair `name` = `value` may not be saved, empty when it may be;
// `within` names the key whose value holds the pair, if any.
std::u16string refusalOf(std::u16string_view name, std::u16string_view value, std::u16string_view within)
{
    const std::u16string where = within.empty() ? std::u16string() : u" inside the value of " + shownName(within);
    if (!isPublic(name))
        return u"The report's connection names the key " + shownName(name) + where
            + u", which a saved connection may not hold.";
    if (NamesDriverManagerFile(std::u16string(name), std::u16string(value)))
        return u"The report's connection names the key " + shownName(name) + where
            + u", which may name only a driver registered with the ODBC driver manager, never a file.";
    return {};
}

} // namespace

bool IsPublicConnectionKey(const std::u16string& name)
{
    return isPublic(name);
}

bool IsDriverNameText(const std::u16string& value)
{
    if (value.empty() || value.front() == u'.' || value.front() == u'~')
        return false;
    for (char16_t c : value)
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':')
            return false;
    std::u16string lowered = value;
    for (char16_t& c : lowered)
        c = lowerAscii(c);
    return !lowered.ends_with(u".so") && !lowered.ends_with(u".dll") && lowered.find(u".so.") == std::u16string::npos;
}

bool NamesDriverManagerFile(const std::u16string& name, const std::u16string& value)
{
    for (const char16_t* key : FileKeys)
        if (sameIgnoringAsciiCase(name, key))
            return true;
    const std::u16string driver(trimmed(value));
    return sameIgnoringAsciiCase(name, DriverKey) && !driver.empty() && !IsDriverNameText(driver);
}

bool IsSecretConnectionProperty(const std::u16string& name, const std::u16string& value)
{
    if (!IsPublicConnectionKey(name))
        return true;
    if (holdsPairs(name, value))
        for (const auto& [inner, innerValue] : pairsInside(value))
            if (!isPublic(inner))
                return true;
    return false;
}

HRESULT CheckSavedConnectionKey(const std::u16string& name, const std::u16string& value, std::u16string& failure)
{
    failure = refusalOf(name, value, {});
    if (failure.empty() && holdsPairs(name, value))
        for (const auto& [inner, innerValue] : pairsInside(value))
            if (failure.empty())
                failure = refusalOf(inner, innerValue, name);
    return failure.empty() ? S_OK : E_INVALIDARG;
}
