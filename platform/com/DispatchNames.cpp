/*
 * Compares two names character by character, folding only a to z, so other letters must match
 * exactly.
 */
#include "platform/com/DispatchNames.h"

namespace {

char16_t upperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

} // namespace

bool SameDispatchName(const char16_t* name, std::u16string_view expected)
{
    if (!name)
        return false;
    size_t i = 0;
    for (; name[i] && i < expected.size(); ++i) {
        if (upperAscii(name[i]) != upperAscii(expected[i]))
            return false;
    }
    // Both must end together: "Ite" does not match "Item".
    return !name[i] && i == expected.size();
}
