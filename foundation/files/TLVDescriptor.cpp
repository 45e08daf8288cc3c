/*
 * Holds the parts of the item format that do not depend on the medium: header coding, default
 * operations, factories and the checked readers. The defaults refuse with a status, and a derived
 * class overrides what its medium can do; findTag and writeItemFromBlock work through those
 * overrides. The readers peek first and consume an item only when it suits the caller. A
 * descriptor from a factory is used through the base class and must end in CloseDescriptor, which
 * closes before deleting.
 */
#include "foundation/files/TLVDescriptor.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/errors/StorageResultStatus.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVFile.h"
#include "foundation/files/TLVMemory.h"
#include "foundation/files/TLVStream.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/interfaces/IStorage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(TLVDescriptor, CObject)

namespace {

// The stream of an old report is read alone.
constexpr DWORD kStreamReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

} // namespace

// The low byte goes first whatever the machine's byte order: tag 0x0102 with length 300 (0x012C)
// becomes 02 01 2C 01.
void EncodeTLVHeader(uint16_t tag, uint16_t length, uint8_t header[TLV_HEADER_SIZE])
{
    header[0] = static_cast<uint8_t>(tag);
    header[1] = static_cast<uint8_t>(tag >> 8);
    header[2] = static_cast<uint8_t>(length);
    header[3] = static_cast<uint8_t>(length >> 8);
}

// Only joins the bytes; the result is unchecked, so callers apply IsValidTLVHeader before relying
// on the length.
void DecodeTLVHeader(const uint8_t header[TLV_HEADER_SIZE], uint16_t& tag, uint16_t& length)
{
    tag = static_cast<uint16_t>(header[0] | (header[1] << 8));
    length = static_cast<uint16_t>(header[2] | (header[3] << 8));
}

uint32_t TLVDescriptor::close()
{
    return Status::Ok;
}

uint32_t TLVDescriptor::readItem(uint16_t&, uint16_t&, uint8_t*&)
{
    return ReportError(Status::NotImplemented);
}

uint32_t TLVDescriptor::readItemAlloc(uint16_t&, uint16_t&, uint8_t*& buffer)
{
    // Cleared even on refusal, so a caller may delete[] the buffer whatever the status.
    buffer = nullptr;
    return ReportError(Status::NotImplemented);
}

uint32_t TLVDescriptor::rawRead(uint32_t, uint32_t& countRead, void*)
{
    countRead = 0;
    return ReportError(Status::NotImplemented);
}

uint32_t TLVDescriptor::writeItem(uint16_t, uint16_t, const void*)
{
    return ReportError(Status::NotImplemented);
}

uint32_t TLVDescriptor::writeItemFromBlock(uint16_t tag, uint16_t length, const uint8_t* block)
{
    const uint32_t size = CountedBlockSize(block);
    // This test comes before the length is looked at, so an empty block is refused even for length
    // 0; an empty item has to go through writeItem.
    if (size == 0)
        return ReportError(Status::MemoryFull);
    // Keeps writeItem from reading past the block: 12 bytes from a 10-byte block are refused,
    // while 8 write just its first 8.
    if (length > size)
        return ReportError(Status::InvalidTlvRecord);
    return writeItem(tag, length, block);
}

// A match leaves the position at the item's header, since only items that do not match are
// skipped. An item already at the current position counts, so finding the next one with the same
// tag takes a skipItem first. Tag 0 never matches in media that refuse it as damaged.
uint32_t TLVDescriptor::findTag(uint16_t tag)
{
    for (;;) {
        uint16_t found = 0;
        uint16_t length = 0;
        if (const uint32_t status = peek(found, length))
            return status;
        if (found == tag)
            return Status::Ok;
        if (const uint32_t status = skipItem())
            return status;
    }
}

uint32_t TLVDescriptor::peek(uint16_t& tag, uint16_t& length)
{
    tag = 0;
    length = 0;
    return ReportError(Status::NotImplemented);
}

uint32_t TLVDescriptor::skipItem()
{
    return ReportError(Status::NotImplemented);
}

uint32_t CreateMemoryDescriptor(const uint8_t* block, TLVDescriptor*& descriptor)
{
    descriptor = new (std::nothrow) TLVMemory(block);
    return descriptor ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t OpenStreamDescriptor(IStorage* storage, const CString& name, TLVDescriptor*& descriptor)
{
    descriptor = nullptr;
    if (!storage)
        return ReportError(Status::InvalidFileHandle);
    ComPtr<IStream> stream;
    const HRESULT result = storage->OpenStream(name.GetString(), nullptr, kStreamReadMode, 0, stream.out());
    // A call that succeeds without giving a stream is treated as a failure with E_POINTER, so the
    // descriptor is never built over null.
    if (FAILED(result) || !stream)
        return ReportError(StatusFromStorageResult(FAILED(result) ? result : E_POINTER));
    descriptor = new (std::nothrow) TLVStream(stream.get());
    return descriptor ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t OpenFileDescriptor(const CString& path, UINT openFlags, TLVDescriptor*& descriptor)
{
    descriptor = nullptr;
    // Owned here until the open succeeds, so a failed open deletes the object and the caller's
    // pointer stays null.
    std::unique_ptr<TLVFile> file(new (std::nothrow) TLVFile);
    if (!file)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = file->open(path, openFlags))
        return status;
    descriptor = file.release();
    return Status::Ok;
}

uint32_t CloseDescriptor(TLVDescriptor* descriptor)
{
    if (!descriptor)
        return Status::Ok;
    const uint32_t status = descriptor->close();
    // Deleted even when close fails: the status tells of the failure, but the pointer must not be
    // used again.
    delete descriptor;
    return status;
}

uint32_t readExpected(TLVDescriptor& descriptor, uint16_t tag, void* destination, uint32_t size)
{
    uint16_t found = 0;
    uint16_t length = 0;
    if (const uint32_t status = descriptor.peek(found, length))
        return status;
    // The length test guards the copy below, which takes `size` bytes from a buffer of `length`.
    // With size 4, an item of length 6 passes and its last 2 bytes are dropped; one of length 3 is
    // refused.
    if (found != tag || length < size)
        return ReportError(Status::InvalidTlvRecord);
    uint8_t* value = nullptr;
    if (const uint32_t status = descriptor.readItemAlloc(found, length, value))
        return status;
    std::unique_ptr<uint8_t[]> owned(value);
    // An empty item has a null value, and memcpy must not be given null even for 0 bytes.
    if (size != 0)
        std::memcpy(destination, value, size);
    return Status::Ok;
}

uint32_t readExpectedUpTo(TLVDescriptor& descriptor, uint16_t tag, void* destination, uint32_t& size)
{
    uint16_t found = 0;
    uint16_t length = 0;
    if (const uint32_t status = descriptor.peek(found, length))
        return status;
    if (found != tag)
        return ReportError(Status::InvalidTlvRecord);
    uint8_t* value = nullptr;
    if (const uint32_t status = descriptor.readItemAlloc(found, length, value))
        return status;
    std::unique_ptr<uint8_t[]> owned(value);
    // With room for 8 and an item of 20, 8 bytes are copied and `size` becomes 20, so a result
    // above the room given tells the caller that the value was cut.
    const uint32_t copied = std::min<uint32_t>(size, length);
    if (copied != 0)
        std::memcpy(destination, value, copied);
    size = length;
    return Status::Ok;
}

bool tryReadExpected(TLVDescriptor& descriptor, uint16_t tag, void* destination, uint32_t maximum, uint16_t& length)
{
    length = 0;
    // Taken before peek, which may report an error of its own; a missing optional item, or the end
    // of the data, must not replace the error the caller already had.
    const CSErrorInfoRef before = GetCurrentError();
    uint16_t found = 0;
    uint16_t size = 0;
    if (descriptor.peek(found, size) != Status::Ok) {
        (void)SetCurrentError(before);
        return false;
    }
    if (found != tag || size > maximum)
        return false;
    uint8_t* value = nullptr;
    if (descriptor.readItemAlloc(found, size, value) != Status::Ok)
        return false;
    std::unique_ptr<uint8_t[]> owned(value);
    if (size != 0)
        std::memcpy(destination, value, size);
    // Set only on success, so true with length 0 means the item is there but empty, while false
    // leaves 0.
    length = size;
    return true;
}

uint32_t TLVRawRead(TLVDescriptor& descriptor, uint32_t count, uint32_t& countRead, void* buffer)
{
    return descriptor.rawRead(count, countRead, buffer);
}

uint32_t TLVReadItemAlloc(TLVDescriptor& descriptor, uint16_t& tag, uint16_t& length, uint8_t*& buffer)
{
    return descriptor.readItemAlloc(tag, length, buffer);
}

uint32_t TLVReadItem(TLVDescriptor& descriptor, uint16_t& tag, uint16_t& length, uint8_t*& block)
{
    return descriptor.readItem(tag, length, block);
}

uint32_t TLVSeek(TLVDescriptor& descriptor, uint32_t origin, int32_t offset, uint32_t& position)
{
    return descriptor.seek(origin, offset, position);
}

uint32_t TLVFindTag(TLVDescriptor& descriptor, uint16_t tag)
{
    return descriptor.findTag(tag);
}

uint32_t TLVPeek(TLVDescriptor& descriptor, uint16_t& tag, uint16_t& length)
{
    return descriptor.peek(tag, length);
}

uint32_t TLVSkipItem(TLVDescriptor& descriptor)
{
    return descriptor.skipItem();
}
