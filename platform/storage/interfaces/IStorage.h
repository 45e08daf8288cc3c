#pragma once
// Storages: folders of named streams and storages, and the enumerator of
// their elements.
#include "platform/storage/interfaces/IStream.h"

// Hands out copies of element descriptions; each name is the receiver's
// to free with CoTaskMemFree.
struct IEnumSTATSTG : IUnknown {
    // Up to `count` elements; S_FALSE when fewer were left.
    virtual HRESULT Next(ULONG count, STATSTG* elements, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumSTATSTG** clone) = 0;

protected:
    ~IEnumSTATSTG() = default;
};

struct IStorage : IUnknown {
    // Elements are named by up to 31 UTF-16 characters, none of \ / : !,
    // compared without case. Child elements are opened with
    // STGM_SHARE_EXCLUSIVE, at most once at a time, with no more access than
    // their storage has. The reserved arguments must be 0 or null.
    virtual HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
        IStream** stream) = 0;
    virtual HRESULT OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
        IStream** stream) = 0;
    virtual HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
        IStorage** storage) = 0;
    virtual HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
        DWORD reserved, IStorage** storage) = 0;
    // Copies every element, the class and the state bits into
    // `destination`, replacing streams and merging storages of the same
    // names. The exclusions (IID_IStream, IID_IStorage, names) apply to this
    // storage's own elements.
    virtual HRESULT CopyTo(DWORD excludeCount, const IID* excludeIids, SNB excludeNames, IStorage* destination) = 0;
    // Copies the element into `destination` as `newName`, then destroys it
    // here for STGMOVE_MOVE.
    virtual HRESULT MoveElementTo(const OLECHAR* name, IStorage* destination, const OLECHAR* newName,
        DWORD flags) = 0;
    // A transacted storage publishes its changes to its parent (the file,
    // for the root); a direct root writes its state to the file.
    virtual HRESULT Commit(DWORD commitFlags) = 0;
    // A transacted storage drops its changes since the last commit; the
    // elements opened below it become unusable (STG_E_REVERTED).
    virtual HRESULT Revert() = 0;
    virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** enumerator) = 0;
    // Destroys an element; an open instance of it becomes unusable.
    virtual HRESULT DestroyElement(const OLECHAR* name) = 0;
    virtual HRESULT RenameElement(const OLECHAR* oldName, const OLECHAR* newName) = 0;
    // Null times are left as they are; a null name is this storage.
    virtual HRESULT SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME* accessed,
        const FILETIME* modified) = 0;
    virtual HRESULT SetClass(REFCLSID clsid) = 0;
    virtual HRESULT SetStateBits(DWORD stateBits, DWORD mask) = 0;
    virtual HRESULT Stat(STATSTG* statstg, DWORD statFlag) = 0;

protected:
    ~IStorage() = default;
};
