#pragma once
// One repository a connection found: its name, the folder that holds its
// custom functions (resolved on first use), the handle every operation goes
// through, and the index of its custom functions (loaded on first use).
#include "foundation/containers/CSMapStringToPtr.h"
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"
#include "report/repository/RepositoryComponent.h"

#include <memory>

class FLRepositoryInfo : public CSObject {
    DECLARE_DYNAMIC(FLRepositoryInfo)
public:
    // Takes a reference of its own to `handle`.
    FLRepositoryInfo(const CString& repositoryName, const CString& folderId, IRepositoryHandle* handle);
    // Deletes the index with its entries.
    ~FLRepositoryInfo() override;

    CString repositoryName;
    // Empty until findRepository resolves it.
    CString folderId;
    ComPtr<IRepositoryHandle> handle;
    // Lower-cased names to FLCustomFunctionIndexInfo; none until loaded.
    std::unique_ptr<CSMapStringToOb> index;
};
