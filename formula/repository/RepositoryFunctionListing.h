#pragma once
// What the index load and a full read both take from a custom-function
// object: its title, identifier, property set and the three listed
// properties.
#include "formula/types/FLValueType.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"
#include "report/repository/RepositoryComponent.h"

#include <cstdint>

struct RepositoryFunctionListing {
    CString title;
    CString id;
    CString category;
    FLValueType returnType = 0;
    uint16_t exposedInExperts = 0;
    ComPtr<IRepositoryPropertySet> properties;
};

// A refused call's mapped status; 14598 for a missing property set or an
// "ExposedInExperts" text that is no flag.
[[nodiscard]] uint32_t ReadRepositoryFunctionListing(IRepositoryObject& object, RepositoryFunctionListing& listing);
