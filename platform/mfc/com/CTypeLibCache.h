#pragma once
// The framework's type-library cache: one per library id, keeping the
// library and the type information looked up in it while the cache is
// locked, so objects of the library need not load it on every call.
#include "platform/com/TypeInfo.h"

#include <mutex>
#include <vector>

class CTypeLibCache {
public:
    explicit CTypeLibCache(const GUID& libid);
    ~CTypeLibCache();
    CTypeLibCache(const CTypeLibCache&) = delete;
    CTypeLibCache& operator=(const CTypeLibCache&) = delete;

    const GUID& GetLibID() const { return m_libid; }

    void Lock();
    // Drops a lock; at zero the library and its cached type information are
    // released (the next lookup loads them again).
    void Unlock();

    // The library with a reference for the caller, loaded on first use with
    // whatever version is registered for the id.
    HRESULT Lookup(LCID locale, ITypeLib** typeLib);
    // The type information of `iid` with a reference for the caller;
    // TYPE_E_ELEMENTNOTFOUND when the library has no such type, the load
    // error when the library cannot be had.
    HRESULT LookupTypeInfo(LCID locale, REFGUID iid, ITypeInfo** typeInfo);

private:
    struct CachedTypeInfo {
        GUID iid;
        ITypeInfo* typeInfo;
    };

    HRESULT loadLocked(ITypeLib** typeLib);
    void releaseLocked();

    const GUID m_libid;
    std::mutex m_mutex;
    LONG m_lockCount = 0;
    ITypeLib* m_typeLib = nullptr;
    std::vector<CachedTypeInfo> m_typeInfos;
};

// The process's cache for `libid`, made on first use; null for a null id.
// Caches live until the process ends.
CTypeLibCache* AfxGetTypeLibCache(const GUID* libid);
