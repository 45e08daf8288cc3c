/*
 * Hands out a registered type library and its type information by id, loading each on first
 * request and keeping it for later ones. Both lookups go through loadLocked under the object's
 * mutex. What they keep holds references that releaseLocked gives back when the lock count returns
 * to zero or the cache is destroyed. AfxGetTypeLibCache keeps one such cache per library id.
 */
#include "platform/mfc/com/CTypeLibCache.h"

#include "platform/com/TypeLibrary.h"

#include <cstring>
#include <map>
#include <memory>

CTypeLibCache::CTypeLibCache(const GUID& libid) : m_libid(libid) {}

CTypeLibCache::~CTypeLibCache()
{
    releaseLocked();
}

void CTypeLibCache::Lock()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_lockCount;
}

void CTypeLibCache::Unlock()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // An Unlock without a matching Lock is ignored, so the count cannot go below zero.
    if (m_lockCount == 0)
        return;
    if (--m_lockCount == 0)
        releaseLocked();
}

// Unlock calls this with m_mutex held; the destructor does not take it, as no other thread may
// still be using the object by then.
void CTypeLibCache::releaseLocked()
{
    for (CachedTypeInfo& cached : m_typeInfos)
        cached.typeInfo->Release();
    m_typeInfos.clear();
    if (m_typeLib) {
        m_typeLib->Release();
        m_typeLib = nullptr;
    }
}

HRESULT CTypeLibCache::loadLocked(ITypeLib** typeLib)
{
    if (!m_typeLib) {
        // Whichever version is registered for the id serves.
        HRESULT loaded = LoadRegTypeLib(m_libid, TypeLibraryAnyVersion, TypeLibraryAnyVersion, 0, &m_typeLib);
        if (FAILED(loaded))
            return loaded;
    }
    *typeLib = m_typeLib;
    return S_OK;
}

HRESULT CTypeLibCache::Lookup(LCID, ITypeLib** typeLib)
{
    if (!typeLib)
        return E_POINTER;
    *typeLib = nullptr;
    std::lock_guard<std::mutex> guard(m_mutex);
    ITypeLib* library = nullptr;
    HRESULT loaded = loadLocked(&library);
    if (FAILED(loaded))
        return loaded;
    // The cache keeps its own reference; this one is the caller's to release.
    library->AddRef();
    *typeLib = library;
    return S_OK;
}

HRESULT CTypeLibCache::LookupTypeInfo(LCID, REFGUID iid, ITypeInfo** typeInfo)
{
    if (!typeInfo)
        return E_POINTER;
    *typeInfo = nullptr;
    // Held from the search to the insertion, so two threads cannot both add the same id.
    std::lock_guard<std::mutex> guard(m_mutex);
    for (const CachedTypeInfo& cached : m_typeInfos) {
        if (cached.iid == iid) {
            cached.typeInfo->AddRef();
            *typeInfo = cached.typeInfo;
            return S_OK;
        }
    }
    ITypeLib* library = nullptr;
    HRESULT loaded = loadLocked(&library);
    if (FAILED(loaded))
        return loaded;
    ITypeInfo* found = nullptr;
    HRESULT looked = library->GetTypeInfoOfGuid(iid, &found);
    if (FAILED(looked))
        return TYPE_E_ELEMENTNOTFOUND;
    try {
        // The reference from GetTypeInfoOfGuid passes to the list; if the list cannot grow, it is
        // released below.
        m_typeInfos.push_back(CachedTypeInfo{iid, found});
    } catch (const std::bad_alloc&) {
        found->Release();
        return E_OUTOFMEMORY;
    }
    found->AddRef();
    *typeInfo = found;
    return S_OK;
}

CTypeLibCache* AfxGetTypeLibCache(const GUID* libid)
{
    if (!libid)
        return nullptr;
    struct Less {
        bool operator()(const GUID& a, const GUID& b) const
        {
            // The map needs only a consistent order, and comparing bytes gives one because a GUID
            // has no padding.
            return std::memcmp(&a, &b, sizeof(GUID)) < 0;
        }
    };
    static std::mutex mutex;
    // Never destroyed: objects released while the process ends may still
    // reach their cache.
    static auto* caches = new std::map<GUID, std::unique_ptr<CTypeLibCache>, Less>;
    std::lock_guard<std::mutex> guard(mutex);
    auto& cache = (*caches)[*libid];
    if (!cache)
        cache = std::make_unique<CTypeLibCache>(*libid);
    return cache.get();
}
