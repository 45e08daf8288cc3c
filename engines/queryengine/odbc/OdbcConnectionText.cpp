/*
 * Builds the "name=value;" text for the ODBC driver manager out of name and value pairs, or
 * explains why it cannot. Each pair passes its checks before it is added, and the first bad one
 * ends the work. The text is collected in a local string and handed over only at the end, so a
 * failure leaves the caller with an empty text and a filled message.
 */
#include "engines/queryengine/odbc/OdbcConnectionText.h"

#include "engines/queryengine/QEConnectionKeys.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEObject.h"

namespace {

// Printable ASCII alone: the driver manager compares names as bytes, so a
// name of other units could stand for a key it knows once converted.
bool isAllowedName(const std::u16string& name)
{
    // A blank at either end is refused, since a name that differs from a known key only by blanks
    // would slip past the comparisons below.
    if (name.empty() || name.front() == u' ' || name.back() == u' ')
        return false;
    for (char16_t c : name)
        if (c < 0x20 || c > 0x7E)
            return false;
    // These characters separate or quote parts of a connection text, so inside a name they could
    // change how the pairs are split.
    return name.find_first_of(u"[]{}(),;?*=!@") == std::u16string::npos;
}

bool isRegistered(const std::u16string& driver, const std::vector<std::u16string>& registeredDrivers)
{
    for (const std::u16string& registered : registeredDrivers)
        if (SameNameIgnoringCase(driver, registered))
            return true;
    return false;
}

// Needs a value that is not empty, as front and back are undefined otherwise; the caller skips
// empty values first.
bool needsBraces(const std::u16string& value)
{
    return value.find_first_of(u";{}=") != std::u16string::npos || value.front() == u' ' || value.back() == u' ';
}

} // namespace

HRESULT BuildOdbcConnectionText(const OdbcPairs& pairs, const std::vector<std::u16string>& registeredDrivers,
    std::u16string& text, std::u16string& failure)
{
    text.clear();
    failure.clear();
    std::u16string built;
    for (const auto& [name, value] : pairs) {
        if (!isAllowedName(name)) {
            failure = u"The connection property name \"" + name + u"\" cannot be given to an ODBC driver.";
            return E_INVALIDARG;
        }
        if (value.find(u'\0') != std::u16string::npos) {
            failure = u"The connection property " + name + u" holds a terminator.";
            return E_INVALIDARG;
        }
        // Comes after the name check, so a bad name is refused even without a value.
        if (value.empty())
            continue;
        if (NamesDriverManagerFile(name, value)) {
            failure = u"The connection names the key " + name
                + u", which would have the ODBC driver manager load a library or read or write a file; name a data"
                  u" source (DSN) or a driver registered with the driver manager instead.";
            return E_INVALIDARG;
        }
        // The value must match a registered name, apart from ASCII case; a driver given in any
        // other way is reported as missing.
        if (SameNameIgnoringCase(name, u"Driver") && !isRegistered(value, registeredDrivers)) {
            failure = u"The ODBC driver manager has no driver registered as \"" + value + u"\".";
            return QE_E_DRIVER_MISSING;
        }
        built += name + u"=";
        if (!needsBraces(value)) {
            built += value;
        } else {
            // Inside braces a closing brace is doubled so that it does not end the value: a}b
            // becomes {a}}b}, and a semicolon stays part of the value.
            built += u'{';
            for (char16_t c : value) {
                built += c;
                if (c == u'}')
                    built += c;
            }
            built += u'}';
        }
        built += u';';
    }
    // Reached with no pairs, or when all the values were empty.
    if (built.empty()) {
        failure = u"The connection names no ODBC data source.";
        return E_INVALIDARG;
    }
    text = std::move(built);
    return S_OK;
}
