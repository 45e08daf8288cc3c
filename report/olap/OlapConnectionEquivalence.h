#pragma once
// Whether two plain OLAP connection texts name the same cube: the provider
// part (before the first ";") equal exactly, the cube path (after "#")
// equal exactly and present in both or neither, and the same key-and-value
// items in any order, values compared without case, credential items
// ignored.
#include "platform/mfc/core/CString.h"

bool AreOlapConnectionTextsEquivalent(const CString& first, const CString& second);
