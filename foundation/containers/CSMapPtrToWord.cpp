/*
 * Empties the pointer-to-word map and gives it run-time type information.
 */
#include "foundation/containers/CSMapPtrToWord.h"

IMPLEMENT_DYNAMIC(CSMapPtrToWord, CObject)

CSMapPtrToWord::CSMapPtrToWord(INT_PTR blockSize) : CSMapBase(blockSize) {}

void CSMapPtrToWord::removeAll()
{
    m_map.RemoveAll();
}
