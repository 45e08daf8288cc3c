/*
 * Adds run-time type information and a constructor to the template-built string-to-word map.
 */
#include "foundation/containers/CSMapStringToWord.h"

IMPLEMENT_DYNAMIC(CSMapStringToWord, CObject)

CSMapStringToWord::CSMapStringToWord(INT_PTR blockSize) : CSStringValueMap(blockSize) {}
