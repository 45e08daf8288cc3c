#pragma once
// A root stream of a compound file on disk read whole or replaced, for the
// tests that forge what a saved report holds.
#include "platform/mfc/core/CString.h"
#include "platform/storage/StorageApi.h"
#include "tests/platform/storage/StorageTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The bytes of the root stream `name` of the file at `path`; empty when it
// cannot be read.
inline std::vector<uint8_t> ReadRootStream(const std::filesystem::path& path, const char16_t* name)
{
    storagetest::Ref<IStorage> root;
    if (FAILED(StgOpenStorage(CString::FromUtf8(path.string()), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
            root.out())))
        return {};
    storagetest::Ref<IStream> stream;
    if (FAILED(root->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out())))
        return {};
    const std::string bytes = storagetest::ReadAll(stream.get());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Writes `bytes` as the root stream `name` of the file at `path`, in place
// of the one there or as a new one, and commits the file.
inline HRESULT ReplaceRootStream(const std::filesystem::path& path, const char16_t* name,
    const std::vector<uint8_t>& bytes)
{
    storagetest::Ref<IStorage> root;
    HRESULT result = StgOpenStorage(CString::FromUtf8(path.string()), nullptr, storagetest::ReadWriteExclusive, nullptr,
        0, root.out());
    if (SUCCEEDED(result))
        result = storagetest::WriteStream(root.get(), name, std::string(bytes.begin(), bytes.end()));
    if (SUCCEEDED(result))
        result = root->Commit(STGC_DEFAULT);
    return result;
}
