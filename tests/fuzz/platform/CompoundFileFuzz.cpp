// Opens arbitrary bytes as a compound file and walks it: every storage
// enumerated and opened, every stream read to its end and its size checked.
// A file that opens is then changed in a transaction and committed, and
// what that wrote must open and walk again: whatever a reader accepts, the
// writer must turn into a file the reader accepts.
#include "platform/com/ComPtr.h"
#include "platform/com/TaskMemory.h"
#include "platform/storage/StorageApi.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

HRESULT walk(IStorage* storage, int depth, uint32_t& streams)
{
    STATSTG self;
    HRESULT hr = storage->Stat(&self, STATFLAG_DEFAULT);
    if (FAILED(hr))
        return hr;
    CoTaskMemFree(self.pwcsName);
    ComPtr<IEnumSTATSTG> elements;
    hr = storage->EnumElements(0, nullptr, 0, elements.out());
    if (FAILED(hr))
        return hr;
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        std::u16string name = stat.pwcsName;
        CoTaskMemFree(stat.pwcsName);
        if (stat.type == STGTY_STORAGE) {
            if (depth >= 32)
                continue;
            ComPtr<IStorage> child;
            hr = storage->OpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                child.out());
            if (SUCCEEDED(hr))
                hr = walk(child.get(), depth + 1, streams);
        } else {
            ++streams;
            ComPtr<IStream> stream;
            hr = storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out());
            uint64_t total = 0;
            char buffer[8192];
            ULONG read = 0;
            while (SUCCEEDED(hr) && SUCCEEDED(hr = stream->Read(buffer, sizeof(buffer), &read)) && read > 0)
                total += read;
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
    ComPtr<IStorage> root;
    HRESULT hr = StgOpenStorageOnILockBytes(bytes, nullptr, mode, nullptr, 0, root.out());
    return SUCCEEDED(hr) ? walk(root.get(), 0, streams) : hr;
}

ILockBytes* memoryHolding(const uint8_t* data, size_t size)
{
    ILockBytes* bytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)))
        __builtin_trap();
    if (size > 0 && FAILED(bytes->WriteAt(ULARGE_INTEGER{0}, data, static_cast<ULONG>(size), nullptr)))
        __builtin_trap();
    return bytes;
}

// Changes the file the way a save does: a stream rewritten, one added, a
// storage added, the first element destroyed; then commits.
void change(ILockBytes* bytes, const uint8_t* data, size_t size)
{
    ComPtr<IStorage> root;
    if (FAILED(StgOpenStorageOnILockBytes(bytes, nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
            nullptr, 0, root.out())))
        __builtin_trap();
    const DWORD create = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    ComPtr<IEnumSTATSTG> elements;
    STATSTG first;
    if (SUCCEEDED(root->EnumElements(0, nullptr, 0, elements.out())) &&
        elements->Next(1, &first, nullptr) == S_OK) {
        (void)root->DestroyElement(first.pwcsName);
        CoTaskMemFree(first.pwcsName);
    }
    {
        ComPtr<IStream> stream;
        if (SUCCEEDED(root->CreateStream(u"Fuzz added", create, 0, 0, stream.out()))) {
            (void)stream->Write(data, static_cast<ULONG>(size < 10000 ? size : 10000), nullptr);
            (void)stream->SetSize(ULARGE_INTEGER{size % 5000});
        }
        ComPtr<IStorage> storage;
        if (SUCCEEDED(root->CreateStorage(u"Fuzz storage", create | STGM_TRANSACTED, 0, 0, storage.out()))) {
            ComPtr<IStream> inner;
            if (SUCCEEDED(storage->CreateStream(u"inner", create, 0, 0, inner.out())))
                (void)inner->Write(data, static_cast<ULONG>(size < 300 ? size : 300), nullptr);
            (void)storage->Commit(STGC_DEFAULT);
        }
    }
    if (FAILED(root->Commit(STGC_DEFAULT)))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    const auto bytes = ComPtr<ILockBytes>::adopt(memoryHolding(data, size));
    uint32_t streams = 0;
    HRESULT hr = openAndWalk(bytes.get(), STGM_READ | STGM_SHARE_EXCLUSIVE, streams);
    if (SUCCEEDED(hr)) {
        change(bytes.get(), data, size);
        uint32_t after = 0;
        if (FAILED(openAndWalk(bytes.get(), STGM_READ | STGM_SHARE_EXCLUSIVE, after)))
            __builtin_trap();
    }
    return 0;
}
