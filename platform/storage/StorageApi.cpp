/*
 * Turns the public storage calls into work on a CompoundFile over a byte array. Each create or
 * open call checks its arguments and clears the result pointer, then gets a byte array from a file
 * or from the caller. createOn and openOn build the CompoundFile on it, and rootStorage makes the
 * storage object handed out. The compound file takes its own reference on the array, so a local
 * reference may go once the call ends. The remaining functions test for a header or wrap global
 * memory as a byte array.
 */
#include "platform/storage/StorageApi.h"

#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/TaskMemory.h"
#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/docfile/DocfileStorage.h"
#include "platform/storage/format/CompoundFileHeader.h"
#include "platform/storage/interfaces/Guarded.h"
#include "platform/storage/interfaces/StorageModes.h"
#include "platform/storage/lockbytes/FileLockBytes.h"
#include "platform/storage/lockbytes/GlobalLockBytes.h"
#include "platform/storage/lockbytes/LockBytesIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <vector>

using namespace cfb;

namespace {

// The stream that keeps the bytes of a file turned into a compound file.
constexpr char16_t ConvertedStreamName[] = u"CONTENTS";

HRESULT rootStorage(const std::shared_ptr<CompoundFile>& file, DWORD mode, SNB exclude, IStorage** storage)
{
    // The caller's shared pointer keeps the file, and so this mutex, alive even when root is
    // released below. The mutex is recursive, so code called from here may lock it again.
    std::lock_guard lock(file->mutex());
    IStorage* root = DocfileStorage::makeRoot(file, mode);
    if (exclude) {
        // This value stands when emptyElements runs out of memory. The exception is caught here so
        // that root is released on that path too, instead of leaking its reference.
        HRESULT hr = STG_E_INSUFFICIENTMEMORY;
        try {
            hr = static_cast<DocfileStorage*>(root)->emptyElements(exclude);
        } catch (const std::bad_alloc&) {
        }
        if (FAILED(hr)) {
            root->Release();
            return hr;
        }
    }
    *storage = root;
    return S_OK;
}

// Keeps what the array held as the stream "CONTENTS" of the new file.
HRESULT keepConverted(CompoundFile& file, const std::vector<uint8_t>& old)
{
    std::lock_guard lock(file.mutex());
    auto element = std::make_unique<Element>();
    element->name = ConvertedStreamName;
    element->mini = true;
    Element* contents = file.root().adopt(std::move(element));
    // CompoundFile::create has already committed and cleared the changed mark. Without setting it
    // again, the commit below would return S_OK without writing the new stream.
    file.markChanged();
    HRESULT hr = file.store().write(*contents, 0, old.data(), old.size());
    return SUCCEEDED(hr) ? file.commit(STGC_DEFAULT) : hr;
}

HRESULT createOn(ILockBytes* bytes, DWORD mode, IStorage** storage)
{
    // The old bytes must be read before CompoundFile::create, which cuts the array to size 0.
    std::vector<uint8_t> old;
    if (mode & STGM_CONVERT) {
        uint64_t size = 0;
        HRESULT hr = SizeOf(*bytes, size);
        if (FAILED(hr))
            return hr;
        // Tested before the resize, so an oversized array is refused before memory is taken for
        // it, and while its contents are still untouched.
        if (size > MaxVersion3StreamSize)
            return STG_E_DOCFILETOOLARGE;
        old.resize(static_cast<size_t>(size));
        hr = ReadExactly(*bytes, 0, old.data(), old.size(), STG_E_READFAULT);
        if (FAILED(hr))
            return hr;
    }
    std::shared_ptr<CompoundFile> file;
    HRESULT hr = CompoundFile::create(bytes, file);
    if (SUCCEEDED(hr) && !old.empty())
        hr = keepConverted(*file, old);
    if (SUCCEEDED(hr))
        hr = rootStorage(file, mode, nullptr, storage);
    if (FAILED(hr))
        return hr;
    // An array of 300 bytes opened with STGM_CONVERT gives STG_S_CONVERTED. An empty one has
    // nothing to keep, gets no "CONTENTS" stream and gives S_OK.
    return old.empty() ? S_OK : STG_S_CONVERTED;
}

HRESULT openOn(ILockBytes* bytes, DWORD mode, SNB exclude, IStorage** storage)
{
    // Leaving elements out empties them in the working tree, so it is allowed only in transacted
    // mode.
    if (exclude && !(mode & STGM_TRANSACTED))
        return STG_E_INVALIDFUNCTION;
    std::shared_ptr<CompoundFile> file;
    HRESULT hr = CompoundFile::open(bytes, ModeWrites(mode), file);
    return SUCCEEDED(hr) ? rootStorage(file, mode, exclude, storage) : hr;
}

// The file of a storage opened in priority mode; the storage is released.
HRESULT takePriorityName(IStorage* priority, std::u16string& name)
{
    STATSTG stat;
    HRESULT hr = priority->Stat(&stat, STATFLAG_DEFAULT);
    // Released before the result is looked at, so the caller's reference is used up on failure as
    // well.
    priority->Release();
    if (FAILED(hr))
        return hr;
    if (!stat.pwcsName)
        return STG_E_INVALIDPARAMETER;
    name = stat.pwcsName;
    // Stat hands over the name in task memory; it is freed once the string has its own copy.
    CoTaskMemFree(stat.pwcsName);
    return S_OK;
}

HRESULT checkHeaderOf(ILockBytes& bytes)
{
    uint8_t head[HeaderSize];
    size_t read = 0;
    HRESULT hr = ReadAtMost(bytes, 0, head, sizeof(head), read);
    if (FAILED(hr))
        return hr;
    // An array shorter than a header is an answer, S_FALSE, and not an error; only a failed read
    // returns its own code.
    return read == sizeof(head) && HasSignature(head, read) ? S_OK : S_FALSE;
}

} // namespace

HRESULT StgCreateDocfile(const OLECHAR* name, DWORD mode, DWORD reserved, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    HRESULT hr = CheckRootMode(mode, true);
    if (FAILED(hr))
        return hr;
    return Guarded([&] {
        using Disposition = FileLockBytes::Disposition;
        // A null name wins over the flags. With a name, either STGM_CREATE or STGM_CONVERT accepts
        // an existing file, and with neither the file must be new.
        Disposition disposition = !name                                  ? Disposition::Temporary
                                  : mode & (STGM_CREATE | STGM_CONVERT) ? Disposition::OpenOrCreate
                                                                         : Disposition::CreateNew;
        FileLockBytes* bytes = nullptr;
        HRESULT result = FileLockBytes::open(name ? name : u"", mode, disposition, &bytes);
        if (FAILED(result))
            return result;
        // Takes over the reference that open returned, without adding one. On failure it is
        // dropped here; on success the compound file holds another.
        const auto reference = ComPtr<FileLockBytes>::adopt(bytes);
        // Set before the compound file is built, so the mark is in place even when createOn fails.
        if (mode & STGM_DELETEONRELEASE)
            bytes->deleteOnRelease();
        return createOn(bytes, mode, storage);
    });
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* lockBytes, DWORD mode, DWORD reserved, IStorage** storage)
{
    if (!storage || !lockBytes)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    HRESULT hr = CheckRootMode(mode, true);
    if (FAILED(hr))
        return hr;
    // The array belongs to the caller and there is no file to remove, so the flag is refused.
    if (mode & STGM_DELETEONRELEASE)
        return STG_E_INVALIDFLAG;
    return Guarded([&] {
        // Size plays the part of existence here: an array with even one byte counts as an existing
        // file unless a flag allows replacing or converting it.
        if (!(mode & (STGM_CREATE | STGM_CONVERT))) {
            uint64_t size = 0;
            HRESULT result = SizeOf(*lockBytes, size);
            if (FAILED(result))
                return result;
            if (size > 0)
                return STG_E_FILEALREADYEXISTS;
        }
        return createOn(lockBytes, mode, storage);
    });
}

HRESULT StgOpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
    IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    return Guarded([&] {
        std::u16string path;
        // A priority storage decides the path and `name` is then ignored. It is taken before the
        // mode is checked, so it is released even when the mode is refused.
        if (priority) {
            HRESULT result = takePriorityName(priority, path);
            if (FAILED(result))
                return result;
        } else if (!name) {
            return STG_E_INVALIDNAME;
        } else {
            path = name;
        }
        HRESULT result = CheckRootMode(mode, false);
        if (FAILED(result))
            return result;
        FileLockBytes* bytes = nullptr;
        result = FileLockBytes::open(path, mode, FileLockBytes::Disposition::OpenExisting, &bytes);
        if (FAILED(result))
            return result;
        const auto reference = ComPtr<FileLockBytes>::adopt(bytes);
        return openOn(bytes, mode, exclude, storage);
    });
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* lockBytes, IStorage* priority, DWORD mode, SNB exclude,
    DWORD reserved, IStorage** storage)
{
    if (!storage || !lockBytes)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    // The array is given directly, so nothing is asked of the priority storage; it is only
    // released, and before the mode check.
    if (priority)
        priority->Release();
    HRESULT hr = CheckRootMode(mode, false);
    if (FAILED(hr))
        return hr;
    return Guarded([&] { return openOn(lockBytes, mode, exclude, storage); });
}

HRESULT StgIsStorageFile(const OLECHAR* name)
{
    if (!name)
        return STG_E_INVALIDNAME;
    std::string path = ToUtf8(name);
    // Without blocking, so that a FIFO is answered at once.
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return StorageResultFromErrno(errno, false);
    struct stat info = {};
    // The type is asked of the open descriptor and not of the path, so the answer concerns the
    // very file that is read below.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return S_FALSE;
    }
    uint8_t head[HeaderSize];
    size_t read = 0;
    // pread may return fewer bytes than asked, so the loop goes on from `read`. An interrupted
    // call is repeated; end of file or another error stops it. A file of 100 bytes leaves `read`
    // at 100 and gives S_FALSE.
    while (read < sizeof(head)) {
        ssize_t got = pread(descriptor, head + read, sizeof(head) - read, static_cast<off_t>(read));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        read += static_cast<size_t>(got);
    }
    close(descriptor);
    return read == sizeof(head) && HasSignature(head, read) ? S_OK : S_FALSE;
}

HRESULT StgIsStorageILockBytes(ILockBytes* lockBytes)
{
    if (!lockBytes)
        return STG_E_INVALIDPOINTER;
    return checkHeaderOf(*lockBytes);
}

HRESULT CreateILockBytesOnHGlobal(HGLOBAL global, BOOL deleteOnRelease, ILockBytes** lockBytes)
{
    if (!lockBytes)
        return E_INVALIDARG;
    *lockBytes = nullptr;
    HGLOBAL block = global ? global : GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 0);
    if (!block)
        return E_OUTOFMEMORY;
    GlobalLockBytes* bytes = GlobalLockBytes::make(block, deleteOnRelease != FALSE);
    if (!bytes) {
        // Only a block allocated by this call is freed; one passed in remains the caller's when
        // the call fails.
        if (!global)
            GlobalFree(block);
        return E_OUTOFMEMORY;
    }
    *lockBytes = bytes;
    return S_OK;
}

HRESULT GetHGlobalFromILockBytes(ILockBytes* lockBytes, HGLOBAL* global)
{
    if (!global)
        return E_INVALIDARG;
    *global = nullptr;
    // The cast gives null both for a null pointer and for an array of another class, so one test
    // covers both.
    auto* bytes = dynamic_cast<GlobalLockBytes*>(lockBytes);
    if (!bytes)
        return E_INVALIDARG;
    *global = bytes->global();
    return S_OK;
}
