#pragma once
// The persistence interfaces through which a container or a host hands an
// object its storage, a stream or a file to load from and save into.
#include "platform/storage/interfaces/IStorage.h"

struct IPersist : IUnknown {
    // The class the object's saved form belongs to.
    virtual HRESULT GetClassID(CLSID* classId) = 0;

protected:
    ~IPersist() = default;
};

// An object kept in a storage of its container.
struct IPersistStorage : IPersist {
    // S_OK when the object changed since it was last saved, else S_FALSE.
    virtual HRESULT IsDirty() = 0;
    // Starts a new object in `storage`, which it keeps.
    virtual HRESULT InitNew(IStorage* storage) = 0;
    virtual HRESULT Load(IStorage* storage) = 0;
    // Writes the object into `storage`; `sameAsLoad` says that it is the
    // storage the object holds.
    virtual HRESULT Save(IStorage* storage, BOOL sameAsLoad) = 0;
    // The save is over; with a storage the object keeps that one from now on.
    virtual HRESULT SaveCompleted(IStorage* newStorage) = 0;
    // Lets go of the storage until SaveCompleted gives it one again.
    virtual HRESULT HandsOffStorage() = 0;

protected:
    ~IPersistStorage() = default;
};

// An object loaded from and saved to a stream.
struct IPersistStreamInit : IPersist {
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
    // The most bytes Save may write.
    virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
    virtual HRESULT InitNew() = 0;

protected:
    ~IPersistStreamInit() = default;
};

// An object loaded from and saved to a file by its name.
struct IPersistFile : IPersist {
    virtual HRESULT IsDirty() = 0;
    // Opens the file at `path`; `mode` is a STGM_ access mode.
    virtual HRESULT Load(const OLECHAR* path, DWORD mode) = 0;
    // Writes the object to `path` (null: to its own file); with `remember`
    // the file becomes the object's own.
    virtual HRESULT Save(const OLECHAR* path, BOOL remember) = 0;
    virtual HRESULT SaveCompleted(const OLECHAR* path) = 0;
    // The object's own file, for the caller to free with CoTaskMemFree;
    // S_FALSE with a default name when it has none.
    virtual HRESULT GetCurFile(OLECHAR** path) = 0;

protected:
    ~IPersistFile() = default;
};
