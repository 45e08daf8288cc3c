/*
 * Fills the record without an index, and on destruction has a loaded index delete its entries
 * before the map itself goes.
 */
#include "formula/repository/FLRepositoryInfo.h"

IMPLEMENT_DYNAMIC(FLRepositoryInfo, CSObject)

FLRepositoryInfo::FLRepositoryInfo(const CString& repositoryName, const CString& folderId,
    IRepositoryHandle* handle)
    : repositoryName(repositoryName), folderId(folderId), handle(handle)
{
}

FLRepositoryInfo::~FLRepositoryInfo()
{
    if (index)
        index->deleteAll();
}
