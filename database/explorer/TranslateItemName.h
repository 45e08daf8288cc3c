#pragma once
// The display text of an explorer item's fixed internal name ("Favorites",
// "More Data Sources", "...no items found..."): the string table's text for
// one of the 49 fixed names (compared exactly), any other name as it is.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <span>

struct ExplorerItemName {
    const char16_t* name;
    uint32_t stringId;
};

// The fixed names with their string ids.
std::span<const ExplorerItemName> ExplorerItemNames();

CString translateItemName(const CString& name);
