#pragma once
// Compound-file bytes that run out of room on demand, for tests of what a
// full disk does to a save.
#include "platform/com/ComObject.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/ILockBytes.h"

// Bytes in memory whose writes fail with `failure` while it is a failure, as
// a disk that fills.
class FillingLockBytes final : public ComObject<ComInterface<ILockBytes, IID_ILockBytes>> {
public:
    explicit FillingLockBytes(ILockBytes* inner) : m_inner(inner) {}
    ~FillingLockBytes() override { m_inner->Release(); }
    HRESULT failure = S_OK;
    HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override
    {
        return m_inner->ReadAt(offset, buffer, count, read);
    }
    HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override
    {
        return FAILED(failure) ? failure : m_inner->WriteAt(offset, buffer, count, written);
    }
    HRESULT Flush() override { return FAILED(failure) ? failure : m_inner->Flush(); }
    HRESULT SetSize(ULARGE_INTEGER size) override { return FAILED(failure) ? failure : m_inner->SetSize(size); }
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override
    {
        return m_inner->LockRegion(offset, count, lockType);
    }
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override
    {
        return m_inner->UnlockRegion(offset, count, lockType);
    }
    HRESULT Stat(STATSTG* statstg, DWORD statFlag) override { return m_inner->Stat(statstg, statFlag); }

private:
    ILockBytes* m_inner;
};

