/*
 * Saves a picture held in a global memory block into two streams of the compound file and reads
 * either one back as a new block. When saving, LockedPicture makes the block readable as a file
 * and a compressor writes from it straight into the document's stream; loading runs the other way
 * into a growing memory file, whose block handOver passes to the caller. The zlib codec returns a
 * status itself, while the implode codec returns only a boolean, so failureStatus takes its status
 * from the current error.
 */
#include "objects/pictures/BlobPictureStreams.h"

#include "foundation/codecs/CSCompressor.h"
#include "foundation/codecs/CSZCompressor.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/files/CSSharedMemFile.h"
#include "foundation/records/DocumentKey.h"
#include "platform/com/ComPtr.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/storage/StorageApi.h"

namespace BlobPictureStreams {
namespace {

// STGM_CREATE replaces a stream of the same name, so saving again under a number overwrites the
// earlier picture. The exclusive share mode bars a second open of a stream while one is held.
constexpr DWORD CreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD ReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
// The memory files that receive pictures grow in these steps.
constexpr UINT PictureGrowth = 4096;

// The picture's bytes as a file for the compressors, locked while it lives.
class LockedPicture {
public:
    explicit LockedPicture(HGLOBAL picture) : m_picture(picture)
    {
        // A lock that fails leaves m_bytes null and m_ready false, so callers must ask ready()
        // before they use file().
        m_bytes = static_cast<BYTE*>(GlobalLock(picture));
        if (m_bytes)
            m_ready = m_file.attach(m_bytes, static_cast<UINT>(GlobalSize(picture)), 0) == Status::Ok;
    }
    ~LockedPicture()
    {
        // The file refers to the locked bytes, so it lets go of them before the unlock. The unlock
        // runs only for a lock that succeeded.
        m_file.detach();
        if (m_bytes)
            GlobalUnlock(m_picture);
    }
    // A copy would unlock the same block a second time when it is destroyed.
    LockedPicture(const LockedPicture&) = delete;
    LockedPicture& operator=(const LockedPicture&) = delete;

    bool ready() const { return m_ready; }
    CSMemFile& file() { return m_file; }

private:
    HGLOBAL m_picture;
    BYTE* m_bytes = nullptr;
    CSMemFile m_file;
    bool m_ready = false;
};

// The status a boolean codec left as the current error; "Not supported."
// when it left none, so that a failure never reads as success.
uint32_t failureStatus()
{
    const uint32_t code = GetCurrentError().getCode();
    return code ? code : ReportError(Status::NotSupported);
}

// The received bytes as the caller's new block; an empty result is a
// damaged stream.
uint32_t handOver(CSSharedMemFile& received, HGLOBAL& picture)
{
    if (received.getLength() == 0)
        return ReportError(Status::CompressedDataDamaged);
    picture = received.detachHandle();
    return picture ? Status::Ok : Status::MemoryFull;
}

bool hasStream(IStorage* storage, const CString& name)
{
    // The probe is closed again on return. It has to be, because the exclusive mode would make the
    // real open that follows fail.
    ComPtr<IStream> stream;
    return SUCCEEDED(storage->OpenStream(name, nullptr, ReadMode, 0, stream.out()));
}

// With no previous storage or no such stream in it there is nothing to carry over, which counts as
// success and creates no stream in the document.
uint32_t copyPreviousStream(CSDoc& document, IStorage* previous, uint32_t number)
{
    CString name;
    if (!previous || !CSDoc::makeNamedStreamName(name, ImplodedPrefix, number) || !hasStream(previous, name))
        return Status::Ok;
    std::unique_ptr<CSOleStreamFile> source = document.openNumberedStream(number, ReadMode, ImplodedPrefix, previous);
    if (!source)
        return Status::Ok;
    std::unique_ptr<CSOleStreamFile> target = document.openNumberedStream(number, CreateMode, ImplodedPrefix, nullptr);
    if (!target)
        return ReportError(Status::MemoryFull);
    const uint32_t length = source->getLength();
    uint64_t read = 0;
    uint64_t written = 0;
    if (uint32_t status = source->copyTo(*target, length, read, written))
        return status;
    // Success from copyTo is not enough, both counts must match the source: of 5000 bytes, 5000
    // read but 4096 written is still a failure.
    if (read != length || written != length)
        return ReportError(Status::NoSystemResources, 0, name);
    return Status::Ok;
}

} // namespace

uint32_t saveZlibStream(CSDoc& document, HGLOBAL picture, uint32_t zlibNumber)
{
    if (!document.getRootStorage())
        return ReportError(Status::NotSupported);
    LockedPicture source(picture);
    if (!source.ready())
        return ReportError(Status::MemoryFull);
    std::unique_ptr<CSOleStreamFile> stream = document.openNumberedStream(zlibNumber, CreateMode, ZlibPrefix, nullptr);
    if (!stream)
        return ReportError(Status::NoSystemResources);
    const PictureCipherSettings cipher = GetPictureCipherSettings();
    CSZCompressor compressor(nullptr, 0);
    uint32_t compressedSize = 0;
    // The key and the initial register come from the same settings that loadZlibStream uses; the
    // two calls have to agree or the stream cannot be deciphered.
    return compressor.compress(&source.file(), 0, source.file().getLength(), stream.get(), compressedSize, nullptr,
        cipher.key.data(), cipher.initialRegister.data(), true);
}

uint32_t saveImplodedStream(CSDoc& document, HGLOBAL picture, uint32_t number, IStorage* previous)
{
    if (!LoadImplodeLibrary()) {
        // A missing library is no failure of the save, so the error of the attempt is cleared and
        // the result is that of the copy alone.
        ClearCurrentError();
        return copyPreviousStream(document, previous, number);
    }
    LockedPicture source(picture);
    if (!source.ready())
        return ReportError(Status::MemoryFull);
    std::unique_ptr<CSOleStreamFile> stream = document.openNumberedStream(number, CreateMode, ImplodedPrefix, nullptr);
    if (!stream)
        return ReportError(Status::MemoryFull);
    CSCompressor compressor(&source.file(), stream.get(), nullptr, 0);
    if (compressor.compress(&source.file(), stream.get()))
        return Status::Ok;
    // The status is fetched before the clean-up, which could change the current error. The stream
    // is then closed before it is destroyed, since it was opened exclusively.
    const uint32_t status = failureStatus();
    // No half-written stream stays for an older reader to stumble on.
    stream.reset();
    document.destroyNumberedStream(ImplodedPrefix, number);
    return status;
}

uint32_t loadZlibStream(CSDoc& document, uint32_t zlibNumber, HGLOBAL& picture)
{
    // Cleared first, so that each return before handOver leaves the caller with null and no block
    // to free.
    picture = nullptr;
    std::unique_ptr<CSOleStreamFile> stream = document.openNumberedStream(zlibNumber, ReadMode, ZlibPrefix, nullptr);
    if (!stream) {
        // A stream that does not open counts as absent: the error is cleared and the caller tells
        // this case by a null picture with an Ok status.
        ClearCurrentError();
        return Status::Ok;
    }
    CSSharedMemFile received(GMEM_MOVEABLE, PictureGrowth);
    const PictureCipherSettings cipher = GetPictureCipherSettings();
    CSZCompressor decompressor(nullptr, 0);
    uint32_t inflated = 0;
    if (uint32_t status = decompressor.decompress(stream.get(), 0, stream->getLength(), &received, inflated, false, 0,
            true, cipher.key.data(), cipher.initialRegister.data()))
        return status;
    return handOver(received, picture);
}

uint32_t loadImplodedStream(CSDoc& document, uint32_t number, HGLOBAL& picture)
{
    picture = nullptr;
    std::unique_ptr<CSOleStreamFile> stream = document.openNumberedStream(number, ReadMode, ImplodedPrefix, nullptr);
    if (!stream) {
        ClearCurrentError();
        return Status::Ok;
    }
    CSSharedMemFile received(GMEM_MOVEABLE, PictureGrowth);
    CSCompressor decompressor(stream.get(), &received, nullptr, 0);
    if (!decompressor.decompress(stream.get(), &received, false, 0))
        return failureStatus();
    return handOver(received, picture);
}

bool removeStreams(CSDoc& document, uint32_t number, uint32_t zlibNumber)
{
    // Both removals run before their results are combined. Joined directly with &&, a failure of
    // the first would leave the second stream in place.
    const bool imploded = document.destroyNumberedStream(ImplodedPrefix, number);
    const bool zlib = document.destroyNumberedStream(ZlibPrefix, zlibNumber);
    return imploded && zlib;
}

} // namespace BlobPictureStreams
