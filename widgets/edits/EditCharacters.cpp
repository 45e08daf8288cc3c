/*
 * Classifies one character through the system's character type table.
 */
#include "widgets/edits/EditCharacters.h"

#include "platform/nls/CharacterTypes.h"

bool PassesEveryEditFilter(WCHAR ch)
{
    WORD types = 0;
    // If the lookup fails the character is let through, not blocked.
    if (!GetStringTypeW(CT_CTYPE1, &ch, 1, &types))
        return true;
    return (types & C1_CNTRL) != 0 || (types & ~C1_DEFINED) == 0;
}
