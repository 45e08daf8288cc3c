#pragma once
// What the engine keeps in memory of one custom function of a repository:
// enough to list it, and the identifier and version through which it is
// opened, updated and deleted.
#include "formula/types/FLValueType.h"
#include "foundation/object/CSObject.h"
#include "foundation/strings/CSString.h"

#include <cstdint>

class FLCustomFunctionIndexInfo : public CSObject {
    DECLARE_DYNAMIC(FLCustomFunctionIndexInfo)
public:
    FLCustomFunctionIndexInfo(const CString& name, const CString& category, uint16_t exposedInExperts,
        FLValueType returnType, const CString& repositoryId);

    // As the repository spells it.
    CSString name;
    CSString category;
    uint16_t exposedInExperts;
    FLValueType returnType;
    // Empty before the function is first saved.
    CString repositoryId;
    // As the repository returned it on the last open or update; 1 after an add.
    uint32_t repositoryVersion = 0;
};
