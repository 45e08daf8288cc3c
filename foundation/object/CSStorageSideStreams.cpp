/*
 * Finds and reads the streams that a storage holds beside a legacy archive's main stream. Both
 * queries apply the id filter, build the stream's name and open it for reading; one then lets it
 * go, the other copies it into a memory file that passes to the caller.
 */
#include "foundation/object/CSStorageSideStreams.h"

#include "platform/com/ComPtr.h"
#include "platform/mfc/files/CFile.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageTypes.h"

#include <cstdio>
#include <memory>

namespace {

// A storage refuses names of 32 characters or more.
constexpr int LongestName = 31;

bool openStream(IStorage* storage, const CString& prefix, uint16_t id, ComPtr<IStream>& stream)
{
    if (!storage)
        return false;
    char number[16];
    // The l after %u is literal text, not a length modifier: id 7 gives " 7l".
    std::snprintf(number, sizeof number, " %ul", static_cast<unsigned>(id));
    const CString name = prefix + CString::FromUtf8(number);
    if (name.GetLength() > LongestName)
        return false;
    return SUCCEEDED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out()));
}

} // namespace

CSStorageSideStreams::CSStorageSideStreams(IStorage* storage, const CString& prefix,
    std::function<bool(uint16_t)> supported)
    : m_storage(storage), m_prefix(prefix), m_supported(std::move(supported))
{
}

bool CSStorageSideStreams::hasSideStream(const CString& prefix, uint16_t id)
{
    if (m_supported && !m_supported(id))
        return false;
    ComPtr<IStream> stream;
    return openStream(m_storage, prefixFor(prefix), id, stream);
}

CFile* CSStorageSideStreams::openSideStream(const CString& prefix, uint16_t id, bool forStoring)
{
    ComPtr<IStream> stream;
    if (forStoring || (m_supported && !m_supported(id)) || !openStream(m_storage, prefixFor(prefix), id, stream))
        return nullptr;
    auto copy = std::make_unique<CMemFile>();
    BYTE chunk[4096];
    for (;;) {
        ULONG got = 0;
        // A failed read drops the partial copy, so the caller gets the whole stream or nothing.
        if (FAILED(stream->Read(chunk, sizeof chunk, &got)))
            return nullptr;
        if (got == 0)
            break;
        copy->Write(chunk, got);
    }
    // Writing left the position at the end; the caller has to start at the first byte.
    copy->SeekToBegin();
    return copy.release();
}
