/*
 * Wraps a position as a VT_I4 variant, which owns nothing to clear.
 */
#include "database/olap/OlapServerLists.h"

VARIANT OlapListPosition(LONG position)
{
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = position;
    return at;
}
