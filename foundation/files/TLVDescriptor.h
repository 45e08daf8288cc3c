#pragma once
// Tag-length-value item sequences: each item a 16-bit tag (never 0), a
// 16-bit length (at most 65520) and that many bytes of value; tag and
// length little-endian, no padding, no end marker. A descriptor reads and
// writes them over a memory block, a compound-file stream or a disk file.
//
// Every length read is checked against what the medium holds: a damaged
// item reports 14563 "Invalid TLV record.", the end of the data 14543 "End
// of file reached.", and a failed item read leaves the position at the
// start of that item.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct IStorage;

// The largest length of an item's value.
constexpr uint16_t TLV_MAX_LENGTH = 65520;
// The bytes of an item's tag and length.
constexpr uint32_t TLV_HEADER_SIZE = 4;

class TLVDescriptor : public CObject {
    DECLARE_DYNAMIC(TLVDescriptor)
public:
    enum SeekOrigin : uint32_t { begin = 0, current = 1, end = 2 };

    // Default: 0.
    [[nodiscard]] virtual uint32_t close();
    // The next item; its value goes into the counted block `block`, resized
    // to the length. Default: 14593 "Not implemented.".
    [[nodiscard]] virtual uint32_t readItem(uint16_t& tag, uint16_t& length, uint8_t*& block);
    // The next item; its value goes into a new buffer that the caller frees
    // with delete[] (null for length 0). Default: 14593.
    [[nodiscard]] virtual uint32_t readItemAlloc(uint16_t& tag, uint16_t& length, uint8_t*& buffer);
    // Up to `count` bytes as they are. Default: 14593.
    [[nodiscard]] virtual uint32_t rawRead(uint32_t count, uint32_t& countRead, void* buffer);
    // Default: 14593.
    [[nodiscard]] virtual uint32_t writeItem(uint16_t tag, uint16_t length, const void* value);
    // writeItem with the first `length` bytes of the counted block `block`:
    // 14594 "Memory full." when the block holds no data, 14563 when it holds
    // fewer than `length` bytes.
    [[nodiscard]] virtual uint32_t writeItemFromBlock(uint16_t tag, uint16_t length, const uint8_t* block);
    // Positions before the next item with `tag`, from the current position
    // on; the end of the data or a damaged item ends the search with its
    // status.
    [[nodiscard]] virtual uint32_t findTag(uint16_t tag);
    [[nodiscard]] virtual uint32_t seek(uint32_t origin, int32_t offset, uint32_t& position) = 0;
    // The next item's header; the position does not change. Default: 14593.
    [[nodiscard]] virtual uint32_t peek(uint16_t& tag, uint16_t& length);
    // Moves past the next item. Default: 14593.
    [[nodiscard]] virtual uint32_t skipItem();

protected:
    TLVDescriptor() = default;
};

// Factories: the caller owns the new descriptor and ends it with
// CloseDescriptor. Each gives 14594 "Memory full." when the object cannot
// be made.
// Over the counted block `block`, which is not owned and must outlive it.
[[nodiscard]] uint32_t CreateMemoryDescriptor(const uint8_t* block, TLVDescriptor*& descriptor);
// Over the stream `name` of `storage`, opened read-only and share-exclusive;
// a failing open reports the storage status of its result.
[[nodiscard]] uint32_t OpenStreamDescriptor(IStorage* storage, const CString& name, TLVDescriptor*& descriptor);
// Over the file `path` opened with the framework open flags.
[[nodiscard]] uint32_t OpenFileDescriptor(const CString& path, UINT openFlags, TLVDescriptor*& descriptor);
// Closes and deletes the descriptor (null is allowed); the status of close.
[[nodiscard]] uint32_t CloseDescriptor(TLVDescriptor* descriptor);

// The next item must carry `tag` and hold at least `size` bytes (else
// 14563, nothing consumed); exactly `size` bytes are copied and the whole
// item is consumed.
[[nodiscard]] uint32_t readExpected(TLVDescriptor& descriptor, uint16_t tag, void* destination, uint32_t size);
// The next item must carry `tag` (else 14563, nothing consumed); at most
// `size` bytes are copied, and `size` becomes the item's full length.
[[nodiscard]] uint32_t readExpectedUpTo(TLVDescriptor& descriptor, uint16_t tag, void* destination, uint32_t& size);
// Reads the next item only when it carries `tag` and its length is at most
// `maximum`; otherwise nothing is consumed, the current error is left as it
// was, and false is returned.
bool tryReadExpected(TLVDescriptor& descriptor, uint16_t tag, void* destination, uint32_t maximum, uint16_t& length);

// Entry points that forward to the descriptor's operations.
[[nodiscard]] uint32_t TLVRawRead(TLVDescriptor& descriptor, uint32_t count, uint32_t& countRead, void* buffer);
[[nodiscard]] uint32_t TLVReadItemAlloc(TLVDescriptor& descriptor, uint16_t& tag, uint16_t& length, uint8_t*& buffer);
[[nodiscard]] uint32_t TLVReadItem(TLVDescriptor& descriptor, uint16_t& tag, uint16_t& length, uint8_t*& block);
[[nodiscard]] uint32_t TLVSeek(TLVDescriptor& descriptor, uint32_t origin, int32_t offset, uint32_t& position);
[[nodiscard]] uint32_t TLVFindTag(TLVDescriptor& descriptor, uint16_t tag);
[[nodiscard]] uint32_t TLVPeek(TLVDescriptor& descriptor, uint16_t& tag, uint16_t& length);
[[nodiscard]] uint32_t TLVSkipItem(TLVDescriptor& descriptor);

// The 4-byte header of an item, little-endian.
void EncodeTLVHeader(uint16_t tag, uint16_t length, uint8_t header[TLV_HEADER_SIZE]);
void DecodeTLVHeader(const uint8_t header[TLV_HEADER_SIZE], uint16_t& tag, uint16_t& length);
// A header a reader accepts: a tag other than 0 and a length of at most
// TLV_MAX_LENGTH.
constexpr bool IsValidTLVHeader(uint16_t tag, uint16_t length)
{
    return tag != 0 && length <= TLV_MAX_LENGTH;
}
