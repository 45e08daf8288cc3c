#pragma once
// The entry points of structured storage: compound files on disk or over
// any byte array, and a byte array in global memory.
#include "platform/kernel/GlobalMemory.h"
#include "platform/storage/interfaces/ILockBytes.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageErrors.h"

// Creates a compound file (version 3, 512-byte sectors). A null name makes
// a file in the temporary folder. STGM_CREATE replaces an existing file,
// STGM_CONVERT keeps its bytes as the stream "CONTENTS" (STG_S_CONVERTED),
// neither fails with STG_E_FILEALREADYEXISTS. Sharing is enforced between
// every open of the file, in this process or another: a conflict gives
// STG_E_LOCKVIOLATION in transacted mode, STG_E_SHAREVIOLATION in direct
// mode. STGM_DELETEONRELEASE removes the file when the storage is released.
HRESULT StgCreateDocfile(const OLECHAR* name, DWORD mode, DWORD reserved, IStorage** storage);
// The same over a byte array, which the storage holds a reference on.
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* lockBytes, DWORD mode, DWORD reserved, IStorage** storage);
// Opens a compound file (version 3 or 4). A file that is not one gives
// STG_E_FILEALREADYEXISTS; a damaged one STG_E_DOCFILECORRUPT or
// STG_E_INVALIDHEADER. With `priority` (a storage opened with
// STGM_PRIORITY), its file is opened and `priority` released. `exclude`
// names root elements that are opened empty; it needs STGM_TRANSACTED.
HRESULT StgOpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
    IStorage** storage);
HRESULT StgOpenStorageOnILockBytes(ILockBytes* lockBytes, IStorage* priority, DWORD mode, SNB exclude,
    DWORD reserved, IStorage** storage);
// S_OK when the file begins with a compound-file header, S_FALSE when not
// (and, without waiting, for anything but a regular file),
// STG_E_FILENOTFOUND when it cannot be opened.
HRESULT StgIsStorageFile(const OLECHAR* name);
HRESULT StgIsStorageILockBytes(ILockBytes* lockBytes);

// A byte array over the global memory block `global`, whose bytes are its
// first contents; null makes a new, empty block. With `deleteOnRelease` the
// block is freed when the array is released; without, it stays the
// caller's (also a block this call made: take it with
// GetHGlobalFromILockBytes). E_OUTOFMEMORY when memory runs out.
HRESULT CreateILockBytesOnHGlobal(HGLOBAL global, BOOL deleteOnRelease, ILockBytes** lockBytes);
// The block of an array made by CreateILockBytesOnHGlobal, its size cut to
// the contents; E_INVALIDARG for any other array.
HRESULT GetHGlobalFromILockBytes(ILockBytes* lockBytes, HGLOBAL* global);
