#include "platform/mfc/collections/CMapWordToOb.h"

IMPLEMENT_DYNAMIC(CMapWordToOb, CObject)

CMapWordToOb::CMapWordToOb(UINT hashSize)
{
    InitHashTable(hashSize ? hashSize : 17, false);
}
