// The connection's repository table and custom-function index: finding a
// repository, loading, listing and deleting its custom functions.
#include "formula/repository/FLRepositoryConnection.h"

#include "formula/repository/RepositoryCustomFunctionInfo.h"
#include "formula/repository/RepositoryFunctionListing.h"
#include "formula/repository/RepositoryStatuses.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/repository/RepositoryServices.h"

#include <new>

namespace {

// Entry, lookup and deletion must all form their key here, or names would stop matching:
// "NetPrice" and "NETPRICE" both become "netprice". The entry itself keeps the name's own
// spelling.
CSString indexKeyOf(const CString& name)
{
    CSString key(name);
    key.makeLower();
    return key;
}

} // namespace

const CString& FLRepositoryConnection::CustomFunctionFolderName()
{
    static const CString name(u"Default folder for custom functions");
    return name;
}

const CString& FLRepositoryConnection::CustomFunctionProgramId()
{
    static const CString id(u"Corvalon.MetaData.MetaDataCustomFunction");
    return id;
}

FLRepositoryConnection::FLRepositoryConnection(IUnknown* repositoryObject) : m_repositoryObject(repositoryObject) {}

FLRepositoryConnection::~FLRepositoryConnection()
{
    // The map holds bare object pointers, so the repository infos are deleted here before the
    // unique_ptr frees the map itself.
    if (m_repositories)
        m_repositories->deleteAll();
}

CString FLRepositoryConnection::resolveRepositoryKey(const CString& address)
{
    if (address.IsEmpty())
        return CString();
    ComPtr<IRepositoryAddressResolver> resolver;
    // A call can succeed and still hand out no object, so both the result and the pointer are
    // tested, here and for the handle below.
    if (FAILED(CreateRepositoryAddressResolver(resolver.out())) || !resolver)
        return CString();
    if (FAILED(resolver->setAddress(address)))
        return CString();
    ComPtr<IRepositoryHandle> handle;
    if (FAILED(RequestRepositoryHandle(handle.out(), m_repositoryObject)) || !handle)
        return CString();
    CString key;
    if (FAILED(resolver->resolve(handle.get(), key)))
        return CString();
    return key;
}

// Builds a table of one entry, the repository reached through the connection's repository object.
// Its name goes through resolveRepositoryKey, as a caller's address does, so that the stored key
// and the key asked for come from the same resolver.
CSMapStringToOb* FLRepositoryConnection::getRepositories()
{
    if (m_repositories)
        return m_repositories.get();
    // The table is kept only once filled, so that a refused handle is asked
    // for again on the next call instead of leaving an empty table behind.
    std::unique_ptr<CSMapStringToOb> repositories(new (std::nothrow) CSMapStringToOb);
    if (!repositories)
        return nullptr;
    ComPtr<IRepositoryHandle> handle;
    if (const HRESULT result = RequestRepositoryHandle(handle.out(), m_repositoryObject); FAILED(result)) {
        (void)MapRepositoryResult(result);
        return nullptr;
    }
    CString name;
    if (!handle || FAILED(handle->getName(name)))
        return nullptr;
    const CString key = resolveRepositoryKey(name);
    if (key.IsEmpty())
        return nullptr;
    // The folder id starts empty, which findRepository takes as not yet looked up.
    auto* info = new (std::nothrow) FLRepositoryInfo(name, CString(), handle.get());
    if (!info)
        return nullptr;
    // Until setAt succeeds the info belongs to this method and must be deleted here; afterwards
    // the table owns it.
    if (!repositories->setAt(key, info)) {
        delete info;
        return nullptr;
    }
    m_repositories = std::move(repositories);
    return m_repositories.get();
}

FLRepositoryInfo* FLRepositoryConnection::findRepository(const CString& key)
{
    CSMapStringToOb* repositories = getRepositories();
    CObject* found = nullptr;
    if (!repositories || !repositories->lookup(key, found) || !found)
        return nullptr;
    auto* info = static_cast<FLRepositoryInfo*>(found);
    // Loading the index and adding a function both need the folder id, so a repository without the
    // folder counts as not found although its entry stays in the table. An id once found is kept
    // and not asked for again.
    if (info->folderId.IsEmpty()) {
        CString folderId;
        if (!info->handle || FAILED(info->handle->findFolder(info->repositoryName, CustomFunctionFolderName(), folderId))
            || folderId.IsEmpty())
            return nullptr;
        info->folderId = folderId;
    }
    return info;
}

CSMapStringToOb* FLRepositoryConnection::getIndex(FLRepositoryInfo& info)
{
    if (info.index)
        return info.index.get();
    // Filled as a local map, so that a half-loaded index never becomes info.index. On failure the
    // entries made so far are deleted first, because dropping the map alone would leave them
    // allocated.
    std::unique_ptr<CSMapStringToOb> index(new (std::nothrow) CSMapStringToOb);
    if (!index)
        return nullptr;
    if (loadIndex(info, *index) != 0) {
        index->deleteAll();
        return nullptr;
    }
    info.index = std::move(index);
    return info.index.get();
}

uint32_t FLRepositoryConnection::loadIndex(FLRepositoryInfo& info, CSMapStringToOb& index)
{
    if (!info.handle)
        return ReportError(Status::NotImplemented);
    ComPtr<IRepositoryObjectList> objects;
    if (const HRESULT result = info.handle->query(info.folderId, u"SI_PROGID", CustomFunctionProgramId(),
            objects.out());
        FAILED(result))
        return MapRepositoryResult(result);
    int32_t count = 0;
    // A query that succeeds without a list is refused. Read as an empty folder, it would let
    // getIndex keep an index with nothing in it.
    if (!objects)
        return ReportError(RepositoryStatus::FunctionRefused);
    if (const HRESULT result = objects->getCount(count); FAILED(result))
        return MapRepositoryResult(result);
    // Tested before the first item is fetched. With the default limit a folder of 65536 functions
    // loads and one of 65537 is refused whole, not cut short.
    if (count > m_maxIndexedFunctions)
        return ReportError(RepositoryStatus::FunctionRefused, 0, u"more custom functions than the index takes");
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<IRepositoryObject> object;
        if (const HRESULT result = objects->getItem(i, object.out()); FAILED(result))
            return MapRepositoryResult(result);
        if (!object)
            return ReportError(RepositoryStatus::FunctionRefused);
        RepositoryFunctionListing listing;
        if (const uint32_t status = ReadRepositoryFunctionListing(*object.get(), listing))
            return status;
        const FLCustomFunctionIndexInfo entry(listing.title, listing.category, listing.exposedInExperts,
            listing.returnType, listing.id);
        // Titles that differ only in case share one key, so the later object in the list replaces
        // the earlier one in the index.
        if (!enterEntry(index, entry))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t FLRepositoryConnection::listRepositoryKeys(CSStringArray& keys)
{
    CSMapStringToOb* repositories = getRepositories();
    // Getting the table may itself contact the repository, so this also answers for a handle that
    // was refused just now.
    if (!repositories)
        return ReportError(Status::NotImplemented);
    POSITION position = repositories->getStartPosition();
    while (position) {
        CString key;
        CObject* info = nullptr;
        repositories->getNextAssoc(position, key, info);
        if (!keys.add(key))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

CString FLRepositoryConnection::getDefaultRepositoryKey()
{
    CSStringArray keys;
    // A failed listing and an empty table look alike to the caller: both give the empty key.
    if (listRepositoryKeys(keys) != 0 || keys.getSize() == 0)
        return CString();
    return keys.getAt(0);
}

uint32_t FLRepositoryConnection::listCustomFunctions(const CString& key, RepositoryCustomFunctionInfoArray& functions)
{
    FLRepositoryInfo* info = nullptr;
    CSMapStringToOb* index = nullptr;
    if (const uint32_t status = findRepositoryAndIndex(key, info, index))
        return status;
    POSITION position = index->getStartPosition();
    while (position) {
        CString name;
        CObject* value = nullptr;
        index->getNextAssoc(position, name, value);
        // The cast holds because loadIndex and saveCustomFunction fill an index only through
        // enterEntry, which stores this type alone.
        const auto* entry = static_cast<const FLCustomFunctionIndexInfo*>(value);
        if (!functions.append(entry->name, entry->category, entry->exposedInExperts, entry->returnType))
            break;
    }
    return 0;
}

uint32_t FLRepositoryConnection::deleteCustomFunction(const CString& key, const CString& name)
{
    FLRepositoryInfo* info = nullptr;
    FLCustomFunctionIndexInfo* entry = nullptr;
    if (const uint32_t status = findIndexedFunction(key, name, info, entry))
        return status;
    // The repository goes first: when it refuses, the entry must still be there with its
    // identifier. The removal below deletes `entry`, so nothing may use that pointer afterwards.
    if (const HRESULT result = info->handle->deleteObject(entry->repositoryId); FAILED(result))
        return ReportError(RepositoryStatus::FunctionRefused, MapRepositoryResult(result));
    (void)info->index->removeKeyAndDelete(indexKeyOf(name));
    return 0;
}

uint32_t FLRepositoryConnection::findRepositoryAndIndex(const CString& key, FLRepositoryInfo*& info,
    CSMapStringToOb*& index)
{
    // An unknown key, a missing folder and an index that failed to load all give the same status.
    // In the last case `info` is already set, so callers must go by the status and not by the
    // pointer.
    info = findRepository(key);
    index = info ? getIndex(*info) : nullptr;
    if (!index)
        return ReportError(Status::NotImplemented);
    return 0;
}

uint32_t FLRepositoryConnection::findIndexedFunction(const CString& key, const CString& name, FLRepositoryInfo*& info,
    FLCustomFunctionIndexInfo*& entry)
{
    entry = nullptr;
    CSMapStringToOb* index = nullptr;
    if (const uint32_t status = findRepositoryAndIndex(key, info, index))
        return status;
    // The index keeps ownership of the entry. The pointer is good until the name is deleted or
    // saved again, since enterEntry then deletes the old entry.
    entry = findEntry(*index, name);
    if (!entry)
        return ReportError(RepositoryStatus::FunctionRefused, 0, name);
    return 0;
}

uint32_t FLRepositoryConnection::openIndexedFunction(const CString& key, const CString& name,
    FLCustomFunctionIndexInfo*& entry, ComPtr<IRepositoryObject>& object, uint32_t& version)
{
    FLRepositoryInfo* info = nullptr;
    if (const uint32_t status = findIndexedFunction(key, name, info, entry))
        return status;
    // The object is opened by the identifier in the index, so a name missing from the loaded index
    // never reaches the repository. The version is only handed back; readCustomFunction stores it
    // in the entry and readDependees does not.
    if (const HRESULT result = info->handle->openObject(entry->repositoryId, object.out(), version); FAILED(result))
        return ReportError(RepositoryStatus::FunctionRefused, MapRepositoryResult(result));
    if (!object)
        return ReportError(RepositoryStatus::FunctionRefused, 0, name);
    return 0;
}

FLCustomFunctionIndexInfo* FLRepositoryConnection::findEntry(CSMapStringToOb& index, const CString& name)
{
    CObject* found = nullptr;
    if (!index.lookup(indexKeyOf(name), found))
        return nullptr;
    return static_cast<FLCustomFunctionIndexInfo*>(found);
}

bool FLRepositoryConnection::enterEntry(CSMapStringToOb& index, const FLCustomFunctionIndexInfo& entry)
{
    // A copy is entered because callers pass records of their own, in loadIndex a local of the
    // loop body.
    auto* copy = new (std::nothrow)
        FLCustomFunctionIndexInfo(entry.name, entry.category, entry.exposedInExperts, entry.returnType,
            entry.repositoryId);
    if (!copy)
        return false;
    // The constructor takes no version; without this line a saved function would be indexed with
    // version 0.
    copy->repositoryVersion = entry.repositoryVersion;
    const CSString key = indexKeyOf(entry.name);
    CObject* old = nullptr;
    // The old pointer is fetched before setAt overwrites it and deleted only after setAt has
    // succeeded, so when memory is short the index does not point to a deleted entry.
    const bool hadOld = index.lookup(key, old);
    if (!index.setAt(key, copy)) {
        delete copy;
        return false;
    }
    if (hadOld && old != copy)
        delete old;
    return true;
}

CString GetRepositoryKey(IUnknown* repositoryObject, const CString& address)
{
    // resolveRepositoryKey needs only the repository object, so this temporary connection builds
    // neither table nor index.
    FLRepositoryConnection connection(repositoryObject);
    return connection.resolveRepositoryKey(address);
}
