#include "engines/queryengine/odbc/OdbcConnectionText.h"

namespace {

bool isAllowedName(const std::u16string& name)
{
    if (name.empty() || name.front() == u' ' || name.back() == u' ')
        return false;
    return name.find_first_of(std::u16string(u"[]{}(),;?*=!@") + u'\0') == std::u16string::npos;
}

bool needsBraces(const std::u16string& value)
{
    return value.find_first_of(u";{}=") != std::u16string::npos || value.front() == u' ' || value.back() == u' ';
}

} // namespace

HRESULT BuildOdbcConnectionText(const OdbcPairs& pairs, std::u16string& text, std::u16string& failure)
{
    text.clear();
    failure.clear();
    for (const auto& [name, value] : pairs) {
        if (!isAllowedName(name)) {
            failure = u"The connection property name \"" + name + u"\" cannot be given to an ODBC driver.";
            return E_INVALIDARG;
        }
        if (value.find(u'\0') != std::u16string::npos) {
            failure = u"The connection property " + name + u" holds a terminator.";
            return E_INVALIDARG;
        }
        if (value.empty())
            continue;
        text += name + u"=";
        if (!needsBraces(value)) {
            text += value;
        } else {
            text += u'{';
            for (char16_t c : value) {
                text += c;
                if (c == u'}')
                    text += c;
            }
            text += u'}';
        }
        text += u';';
    }
    if (text.empty()) {
        failure = u"The connection names no ODBC data source.";
        return E_INVALIDARG;
    }
    return S_OK;
}
