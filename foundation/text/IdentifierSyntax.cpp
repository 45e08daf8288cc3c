#include "foundation/text/IdentifierSyntax.h"

#include "foundation/strings/CharacterClasses.h"
#include "platform/nls/CharNext.h"

bool IsIdentifierStart(char16_t ch)
{
    return IsAlphaChar(ch);
}

bool IsIdentifierChar(char16_t ch)
{
    return IsAlnumChar(ch) || ch == u'_';
}

bool IsValidIdentifier(const char16_t* name)
{
    if (!name || !IsIdentifierStart(*name))
        return false;
    for (const char16_t* p = CharNextW(name); *p; p = CharNextW(p))
        if (!IsIdentifierChar(*p))
            return false;
    return true;
}
