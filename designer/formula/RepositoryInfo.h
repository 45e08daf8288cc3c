#pragma once
// What the custom function tree keeps of a repository folder it has read:
// the folder's name and copies of its functions' descriptions, so that a
// folder can be shown again without another trip to the repository.
#include "formula/repository/RepositoryCustomFunctionInfo.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RepositoryInfo : public CSObject {
    DECLARE_DYNAMIC(RepositoryInfo)
public:
    explicit RepositoryInfo(const CString& folderName) : folderName(folderName) {}

    CString folderName;
    RepositoryCustomFunctionInfoArray functions;
};

// Owns its entries.
class RepositoryInfoArray : public CSObjectArray {
    DECLARE_DYNAMIC(RepositoryInfoArray)
public:
    RepositoryInfoArray() = default;
    ~RepositoryInfoArray() override { deleteAll(); }
    RepositoryInfo* entry(int32_t index) const { return static_cast<RepositoryInfo*>(getAt(index)); }
    // The entry of the folder (case aside); none when it was not read.
    RepositoryInfo* find(const CString& folderName) const;
    // A new entry with copies of `functions`, in place of the folder's
    // earlier one; none when memory is short.
    RepositoryInfo* append(const CString& folderName, const RepositoryCustomFunctionInfoArray& functions);
};
