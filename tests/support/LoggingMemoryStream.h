#pragma once
// A stream over bytes in memory, for the readers and writers of streams a
// host hands the engine: it keeps what is written and logs what each read
// gave.
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageErrors.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// A stream over bytes in memory that logs how many bytes each read gave;
// `failReadAt` makes that read (from 0) fail.
class LoggingMemoryStream final : public IStream {
public:
    explicit LoggingMemoryStream(std::vector<uint8_t> bytes = {}) : m_bytes(std::move(bytes)) {}

    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override { return --m_references; }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (static_cast<int>(reads.size()) == failReadAt)
            return STG_E_READFAULT;
        const size_t got = std::min<size_t>(count, m_bytes.size() - m_position);
        if (got > 0)
            std::memcpy(buffer, m_bytes.data() + m_position, got);
        m_position += got;
        reads.push_back(static_cast<ULONG>(got));
        if (read)
            *read = static_cast<ULONG>(got);
        return S_OK;
    }
    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override
    {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
        if (written)
            *written = count;
        return S_OK;
    }
    HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return E_NOTIMPL; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<ULONG> reads;
    int failReadAt = -1;

private:
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    ULONG m_references = 1;
};

