/*
 * Decides whether a driver may be named: the name must pass a character check, then loses its
 * library suffix, and what is left must equal an allow-list entry. Case is folded for A to Z only,
 * so the answer does not depend on the locale.
 */
#include "engines/queryengine/QEDriverCatalog.h"

#include "engines/queryengine/common/QEDriverNames.h"

namespace {

char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool equalIgnoringAsciiCase(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

bool endsWithIgnoringAsciiCase(const std::u16string& text, const std::u16string& suffix)
{
    // The sizes are compared first because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return text.size() >= suffix.size()
        && equalIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace

std::vector<std::u16string> QEDriverCatalog::defaultDrivers()
{
    return {SqliteDriverBaseName, OdbcDriverBaseName};
}

QEDriverCatalog::QEDriverCatalog(std::vector<std::u16string> allowed) : m_allowed(std::move(allowed)) {}

std::u16string QEDriverCatalog::baseName(const std::u16string& name)
{
    // One suffix at most is taken off: "x.dll.so" becomes "x.dll".
    for (const std::u16string suffix : {u".dll", u".so"})
        if (endsWithIgnoringAsciiCase(name, suffix))
            return name.substr(0, name.size() - suffix.size());
    return name;
}

bool QEDriverCatalog::isWellFormed(const std::u16string& name)
{
    if (name.empty())
        return false;
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == 0)
            return false;
    return true;
}

bool QEDriverCatalog::isAllowed(const std::u16string& name) const
{
    if (!isWellFormed(name))
        return false;
    const std::u16string base = baseName(name);
    // Entries are compared as they stand; one listed with its suffix, "x.dll", would not match the
    // name "x.dll", whose base is "x".
    for (const std::u16string& allowed : m_allowed)
        if (equalIgnoringAsciiCase(base, allowed))
            return true;
    return false;
}
