#include "designer/formula/RepositoryInfo.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RepositoryInfo, CSObject)
IMPLEMENT_DYNAMIC(RepositoryInfoArray, CSObjectArray)

RepositoryInfo* RepositoryInfoArray::find(const CString& folderName) const
{
    for (int32_t i = 0; i < getSize(); ++i) {
        if (entry(i)->folderName.CompareNoCase(folderName) == 0)
            return entry(i);
    }
    return nullptr;
}

RepositoryInfo* RepositoryInfoArray::append(const CString& folderName,
    const RepositoryCustomFunctionInfoArray& functions)
{
    std::unique_ptr<RepositoryInfo> info(new (std::nothrow) RepositoryInfo(folderName));
    if (!info)
        return nullptr;
    for (int32_t i = 0; i < functions.getSize(); ++i) {
        const RepositoryCustomFunctionInfo* each = functions.entry(i);
        if (!info->functions.append(each->name, each->category, each->exposedInExperts, each->returnType))
            return nullptr;
    }
    for (int32_t i = 0; i < getSize(); ++i) {
        if (entry(i)->folderName.CompareNoCase(folderName) == 0) {
            delete entry(i);
            removeAt(i);
            break;
        }
    }
    if (!add(info.get()))
        return nullptr;
    return info.release();
}
