/*
 * Carries out a stream's reads, writes, seeks and copies by handing the element, a position and a
 * buffer to the file's store. Methods that touch the element check their pointers first, then run
 * a lambda through guarded with the Need the call has. CopyTo differs: it takes the file's mutex
 * itself and loops over Read. The position belongs to one stream object, while the element is
 * shared with its clones.
 */
#include "platform/storage/docfile/DocfileStream.h"

#include "platform/storage/format/StatStg.h"

#include <algorithm>
#include <new>
#include <vector>

namespace cfb {

namespace {

// The checks a read or a write makes before the file is locked; what it
// reports done is nothing until it succeeds.
HRESULT checkTransfer(const void* buffer, ULONG count, ULONG* done)
{
    if (done)
        *done = 0;
    // A null buffer passes when `count` is 0, as no byte would be moved.
    return !buffer && count > 0 ? STG_E_INVALIDPOINTER : S_OK;
}

} // namespace

DocfileStream::DocfileStream(std::shared_ptr<CompoundFile> file, Element* element, DWORD mode)
    : OpenElement(std::move(file), element, mode)
{
}

IStream* DocfileStream::make(std::shared_ptr<CompoundFile> file, Element* element, DWORD mode)
{
    // Plain new, so a failed allocation throws here, whereas Clone returns an error code.
    return new DocfileStream(std::move(file), element, mode);
}

HRESULT DocfileStream::Read(void* buffer, ULONG count, ULONG* read)
{
    if (HRESULT hr = checkTransfer(buffer, count, read); FAILED(hr))
        return hr;
    return guarded(Need::Read, [&] {
        size_t got = 0;
        const HRESULT hr = m_file->store().read(*m_element, m_position, buffer, count, got);
        if (FAILED(hr))
            return hr;
        // Moves by what was delivered, not by what was asked: 100 bytes asked and 30 delivered
        // move it 30, and the call still returns S_OK. A failed read has returned above and leaves
        // the position alone.
        m_position += got;
        if (read)
            *read = static_cast<ULONG>(got);
        return S_OK;
    });
}

HRESULT DocfileStream::Write(const void* buffer, ULONG count, ULONG* written)
{
    if (HRESULT hr = checkTransfer(buffer, count, written); FAILED(hr))
        return hr;
    return guarded(Need::Write, [&] {
        // Comes before the store is called, so the mark is set even when the write then fails.
        m_file->markChanged();
        const HRESULT hr = m_file->store().write(*m_element, m_position, buffer, count);
        if (FAILED(hr))
            return hr;
        // The store reports no byte count for a write, so success counts as all of `count`; a
        // failure leaves the position unmoved and *written at 0.
        m_position += count;
        if (written)
            *written = count;
        return S_OK;
    });
}

HRESULT DocfileStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    return guarded(Need::Use, [&]() -> HRESULT {
        int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<int64_t>(m_position);
            break;
        case STREAM_SEEK_END:
            base = static_cast<int64_t>(m_element->size);
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        int64_t target = 0;
        // With a size of 100 and STREAM_SEEK_END, a move of -30 gives 70 and -101 is refused with
        // the position unchanged. A move of 50 gives 150, which is accepted: the end of the stream
        // is no limit here.
        if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<uint64_t>(target);
        if (newPosition)
            newPosition->QuadPart = m_position;
        return S_OK;
    });
}

HRESULT DocfileStream::SetSize(ULARGE_INTEGER newSize)
{
    return guarded(Need::Write, [&] {
        m_file->markChanged();
        // The position is not adjusted, so after shrinking it can lie past the new end.
        return m_file->store().resize(*m_element, newSize.QuadPart);
    });
}

HRESULT DocfileStream::CopyTo(IStream* destination, ULARGE_INTEGER count, ULARGE_INTEGER* read,
    ULARGE_INTEGER* written)
{
    if (read)
        read->QuadPart = 0;
    if (written)
        written->QuadPart = 0;
    if (!destination)
        return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_file->mutex());
    // With a `count` of 0 the loop never calls Read, so this is the check that still reports an
    // unusable stream.
    HRESULT hr = usable(Need::Read);
    if (FAILED(hr))
        return hr;
    std::vector<uint8_t> buffer;
    uint64_t remaining = count.QuadPart;
    uint64_t totalRead = 0;
    uint64_t totalWritten = 0;
    try {
        // The minimum is taken in 64 bits before narrowing, so a huge `count` cannot be cut to a
        // wrong size. A count of 614400 gets a buffer of 262144 bytes and is copied as 262144,
        // 262144 and 90112.
        buffer.resize(static_cast<size_t>(std::min<uint64_t>(remaining, StreamCopyChunk)));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    while (remaining > 0) {
        ULONG part = static_cast<ULONG>(std::min<uint64_t>(remaining, buffer.size()));
        ULONG got = 0;
        hr = Read(buffer.data(), part, &got);
        // Reading nothing means the source has ended. That leaves `hr` a success, so a `count`
        // larger than the stream copies what there is.
        if (FAILED(hr) || got == 0)
            break;
        totalRead += got;
        ULONG put = 0;
        hr = destination->Write(buffer.data(), got, &put);
        totalWritten += put;
        // The chunk is already in `totalRead` and the position has moved past it, so after a
        // failed write the two totals can differ. Both are still reported below.
        if (FAILED(hr))
            break;
        remaining -= got;
    }
    if (read)
        read->QuadPart = totalRead;
    if (written)
        written->QuadPart = totalWritten;
    // Folds other success codes, such as one from the destination's Write, into S_OK.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT DocfileStream::Commit(DWORD)
{
    return guarded(Need::Use, [] { return S_OK; });
}

HRESULT DocfileStream::Revert()
{
    // Writes have already gone to the element, so no earlier state is held here to return to.
    return guarded(Need::Use, [] { return S_OK; });
}

HRESULT DocfileStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT DocfileStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT DocfileStream::Stat(STATSTG* statstg, DWORD statFlag)
{
    if (!statstg)
        return STG_E_INVALIDPOINTER;
    return guarded(Need::Use, [&] { return DescribeElement(*m_element, statFlag, m_mode, *statstg); });
}

HRESULT DocfileStream::Clone(IStream** clone)
{
    if (!clone)
        return STG_E_INVALIDPOINTER;
    *clone = nullptr;
    return guarded(Need::Use, [&] {
        auto* copy = new (std::nothrow) DocfileStream(m_file, m_element, m_mode);
        if (!copy)
            return STG_E_INSUFFICIENTMEMORY;
        // The copy starts at the same place, and from then on the two positions move
        // independently.
        copy->m_position = m_position;
        *clone = copy;
        return S_OK;
    });
}

} // namespace cfb
