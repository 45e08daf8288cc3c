/*
 * Spots property names that suggest a secret by searching a lowered copy for fixed words.
 */
#include "engines/queryengine/QEPropertyNames.h"

#include <string>

namespace {

char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Keep these in lower case: the name is lowered before the search, so a capital here would never
// match.
constexpr const char16_t* SecretWords[] = {u"password", u"pwd", u"secret", u"credential"};

} // namespace

bool IsPasswordLikePropertyName(const char16_t* name)
{
    if (!name)
        return false;
    std::u16string lowered(name);
    for (char16_t& c : lowered)
        c = lowerAscii(c);
    for (const char16_t* word : SecretWords)
        if (lowered.find(word) != std::u16string::npos)
            return true;
    return false;
}
