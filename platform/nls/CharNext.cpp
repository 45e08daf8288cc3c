#include "platform/nls/CharNext.h"

// The platform returns writable pointers from these, whatever it was given.
LPWSTR CharNextW(LPCWSTR current)
{
    if (!current || *current == 0)
        return const_cast<LPWSTR>(current);
    return const_cast<LPWSTR>(current + 1);
}

LPWSTR CharPrevW(LPCWSTR start, LPCWSTR current)
{
    if (!start || !current)
        return const_cast<LPWSTR>(current);
    if (current <= start)
        return const_cast<LPWSTR>(start);
    return const_cast<LPWSTR>(current - 1);
}
