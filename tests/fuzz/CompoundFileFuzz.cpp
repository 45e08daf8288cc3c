// Opens arbitrary bytes as a compound file and walks it: every storage
// enumerated and opened, every stream read to its end and its size checked.
// A file that opens is then changed in a transaction and committed, and
// what that wrote must open and walk again: whatever a reader accepts, the
// writer must turn into a file the reader accepts.
#include "platform/com/TaskMemory.h"
#include "platform/storage/StorageApi.h"
#include "tests/fuzz/HeldInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using fuzzsupport::Held;

// Goes depth first and returns the first failure. The streams found are added to the caller's
// count, which is not reset here.
HRESULT walk(IStorage* storage, int depth, uint32_t& streams)
{
    STATSTG self;
    HRESULT hr = storage->Stat(&self, STATFLAG_DEFAULT);
    if (FAILED(hr))
        return hr;
    // The default flag makes Stat allocate the name, which the caller has to free even when it
    // isn't used.
    CoTaskMemFree(self.pwcsName);
    Held<IEnumSTATSTG> elements;
    hr = storage->EnumElements(0, nullptr, 0, &elements.pointer);
    if (FAILED(hr))
        return hr;
    STATSTG stat;
    while (elements.pointer->Next(1, &stat, nullptr) == S_OK) {
        // Copied so that the allocated name can be freed at once, before any of the paths out of
        // this loop.
        std::u16string name = stat.pwcsName;
        CoTaskMemFree(stat.pwcsName);
        if (stat.type == STGTY_STORAGE) {
            // Bounds the recursion on input that nests storages deeply. A storage below this depth
            // is passed over and does not count as a failure.
            if (depth >= 32)
                continue;
            Held<IStorage> child;
            hr = storage->OpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                &child.pointer);
            if (SUCCEEDED(hr))
                hr = walk(child.pointer, depth + 1, streams);
        } else {
            ++streams;
            Held<IStream> stream;
            hr = storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream.pointer);
            uint64_t total = 0;
            char buffer[8192];
            ULONG read = 0;
            // Ends at a failed read or one that gives no bytes. A stream of 20000 bytes comes as
            // 8192, 8192, 3616 and then 0.
            while (SUCCEEDED(hr) && SUCCEEDED(hr = stream.pointer->Read(buffer, sizeof(buffer), &read)) && read > 0)
                total += read;
            // Only a stream read to its end is compared. A failed read is an allowed answer to
            // damaged input, but a wrong length stops the fuzzer.
            if (SUCCEEDED(hr) && total != stat.cbSize.QuadPart)
                __builtin_trap();
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT openAndWalk(ILockBytes* bytes, DWORD mode, uint32_t& streams)
{
    Held<IStorage> root;
    HRESULT hr = StgOpenStorageOnILockBytes(bytes, nullptr, mode, nullptr, 0, &root.pointer);
    return SUCCEEDED(hr) ? walk(root.pointer, 0, streams) : hr;
}

ILockBytes* memoryHolding(const uint8_t* data, size_t size)
{
    ILockBytes* bytes = nullptr;
    // TRUE ties the memory to the object, so the last Release frees both.
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)))
        __builtin_trap();
    // An empty input skips the write and leaves the object without bytes.
    if (size > 0 && FAILED(bytes->WriteAt(ULARGE_INTEGER{0}, data, static_cast<ULONG>(size), nullptr)))
        __builtin_trap();
    return bytes;
}

// Changes the file the way a save does: a stream rewritten, one added, a
// storage added, the first element destroyed; then commits.
void change(ILockBytes* bytes, const uint8_t* data, size_t size)
{
    Held<IStorage> root;
    // The caller has already opened and walked these bytes for reading, so a refusal here is an
    // error and not a matter of bad input.
    if (FAILED(StgOpenStorageOnILockBytes(bytes, nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
            nullptr, 0, &root.pointer)))
        __builtin_trap();
    const DWORD create = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    Held<IEnumSTATSTG> elements;
    STATSTG first;
    // A file without elements has nothing to destroy and goes straight on to the additions.
    if (SUCCEEDED(root.pointer->EnumElements(0, nullptr, 0, &elements.pointer)) &&
        elements.pointer->Next(1, &first, nullptr) == S_OK) {
        (void)root.pointer->DestroyElement(first.pwcsName);
        CoTaskMemFree(first.pwcsName);
    }
    {
        // The block ends the lives of the stream and storage holders before the root is committed.
        Held<IStream> stream;
        // Writes at most 10000 bytes and then sets another size, so the stream can shrink after it
        // was written: an input of 12000 bytes writes 10000 and keeps 2000, one of 5000 keeps
        // none.
        if (SUCCEEDED(root.pointer->CreateStream(u"Fuzz added", create, 0, 0, &stream.pointer))) {
            (void)stream.pointer->Write(data, static_cast<ULONG>(size < 10000 ? size : 10000), nullptr);
            (void)stream.pointer->SetSize(ULARGE_INTEGER{size % 5000});
        }
        Held<IStorage> storage;
        // The new storage is transacted itself, so its stream reaches the root only through its
        // own commit, which has to come before the root's.
        if (SUCCEEDED(root.pointer->CreateStorage(u"Fuzz storage", create | STGM_TRANSACTED, 0, 0, &storage.pointer))) {
            Held<IStream> inner;
            if (SUCCEEDED(storage.pointer->CreateStream(u"inner", create, 0, 0, &inner.pointer)))
                (void)inner.pointer->Write(data, static_cast<ULONG>(size < 300 ? size : 300), nullptr);
            (void)storage.pointer->Commit(STGC_DEFAULT);
        }
    }
    // The single steps above may fail, but the commit of whatever they achieved may not.
    if (FAILED(root.pointer->Commit(STGC_DEFAULT)))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 4 MiB are skipped, which also keeps the size within the ULONG passed to WriteAt.
    if (size > (1u << 22))
        return 0;
    ILockBytes* bytes = memoryHolding(data, size);
    uint32_t streams = 0;
    // Refusing the input is a valid outcome. Only a file that opened and was walked without a
    // failure goes on to be changed.
    HRESULT hr = openAndWalk(bytes, STGM_READ | STGM_SHARE_EXCLUSIVE, streams);
    if (SUCCEEDED(hr)) {
        change(bytes, data, size);
        // Counted apart from the first walk and not compared with it, since the change destroys
        // and adds elements.
        uint32_t after = 0;
        if (FAILED(openAndWalk(bytes, STGM_READ | STGM_SHARE_EXCLUSIVE, after)))
            __builtin_trap();
    }
    bytes->Release();
    return 0;
}
