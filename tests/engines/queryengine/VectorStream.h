#pragma once
// A stream over a vector of bytes, read back from its start: where the
// engines' session tests write a session and read it again.
#include "platform/com/ComObject.h"
#include "platform/storage/interfaces/IStream.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// A stream over a vector of bytes, read back from its start.
class VectorStream final : public ComObject<ComInterface<IStream, IID_ISequentialStream, IID_IStream>> {
public:
    explicit VectorStream(std::vector<uint8_t> bytes = {}) : m_bytes(std::move(bytes)) {}
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        const size_t taken = std::min<size_t>(count, m_bytes.size() - m_position);
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position), taken, static_cast<uint8_t*>(buffer));
        m_position += taken;
        if (read)
            *read = static_cast<ULONG>(taken);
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
    // The bytes to read, which a test may replace before it rewinds.
    std::vector<uint8_t>& bytes() { return m_bytes; }
    void rewind() { m_position = 0; }

private:
    ~VectorStream() override = default;
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
};
