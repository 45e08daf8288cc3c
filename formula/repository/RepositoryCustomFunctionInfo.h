#pragma once
// The description of a repository custom function that the designer lists.
#include "formula/types/FLValueType.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class RepositoryCustomFunctionInfo : public CSObject {
    DECLARE_DYNAMIC(RepositoryCustomFunctionInfo)
public:
    RepositoryCustomFunctionInfo(const CString& name, const CString& category, uint16_t exposedInExperts,
        FLValueType returnType);
    RepositoryCustomFunctionInfo(const RepositoryCustomFunctionInfo& other);

    CString name;
    CString category;
    uint16_t exposedInExperts;
    FLValueType returnType;
};

// Owns its entries.
class RepositoryCustomFunctionInfoArray : public CSObjectArray {
    DECLARE_DYNAMIC(RepositoryCustomFunctionInfoArray)
public:
    RepositoryCustomFunctionInfoArray() = default;
    ~RepositoryCustomFunctionInfoArray() override { deleteAll(); }
    RepositoryCustomFunctionInfo* entry(int32_t index) const
    {
        return static_cast<RepositoryCustomFunctionInfo*>(getAt(index));
    }
    // Appends a new entry; false when memory is short.
    bool append(const CString& name, const CString& category, uint16_t exposedInExperts, FLValueType returnType);
};

// Copies of the entries ordered by category, then name, both compared
// without case by the user's locale; none when memory is short.
std::unique_ptr<RepositoryCustomFunctionInfoArray> SortRepositoryCustomFunctions(
    const RepositoryCustomFunctionInfoArray& functions);
