/*
 * Adds run-time type information to a map whose operations live in templates.
 */
#include "foundation/containers/CSMapStringToString.h"

IMPLEMENT_DYNAMIC(CSMapStringToString, CObject)

CSMapStringToString::CSMapStringToString(INT_PTR blockSize) : CSStringValueMap(blockSize) {}
