/*
 * Supplies the item and text readers on which the other decoders rest. Each reader that expects a
 * tag peeks first and reads only on a match, so a mismatch leaves the item for another reader. All
 * values pass through readAnyItem, which moves them from a raw buffer into a Bytes vector.
 */
#include "report/convert4x/Convert4xItems.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVDescriptor.h"
#include "foundation/propsets/PropertyStreamIo.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace convert4x {

CString textAt(const Bytes& bytes, size_t offset, size_t size)
{
    if (offset >= bytes.size())
        return CString();
    // The check above keeps this subtraction from wrapping. With 10 bytes and offset 8, the
    // default SIZE_MAX becomes 2, so the search for the NUL stays inside the vector; if none is
    // found, the whole range is the text.
    size = std::min(size, bytes.size() - offset);
    const auto* start = reinterpret_cast<const char*>(bytes.data() + offset);
    const void* end = std::memchr(start, 0, size);
    const size_t count = end ? static_cast<size_t>(static_cast<const char*>(end) - start) : size;
    return PropertyStreamIo::wideFromAnsi(start, static_cast<uint32_t>(count));
}

uint32_t readAnyItem(TLVDescriptor& items, uint16_t& tag, Bytes& value)
{
    uint16_t length = 0;
    uint8_t* buffer = nullptr;
    if (const uint32_t status = TLVReadItemAlloc(items, tag, length, buffer))
        return status;
    // The buffer is owned here once the read succeeds, and assign may throw, so it has to be
    // released on both paths.
    try {
        value.assign(buffer, buffer + length);
    } catch (const std::bad_alloc&) {
        delete[] buffer;
        return ReportError(Status::MemoryFull);
    }
    delete[] buffer;
    return Status::Ok;
}

uint32_t readItemOf(TLVDescriptor& items, uint16_t tag, Bytes& value)
{
    uint16_t next = 0;
    uint16_t length = 0;
    if (const uint32_t status = TLVPeek(items, next, length))
        return status;
    if (next != tag)
        return ReportError(Status::InvalidTlvRecord);
    return readAnyItem(items, next, value);
}

uint32_t readFixedItem(TLVDescriptor& items, uint16_t tag, std::initializer_list<uint16_t> accepted,
    uint16_t largest, Bytes& value, uint16_t& length)
{
    uint16_t next = 0;
    if (const uint32_t status = TLVPeek(items, next, length))
        return status;
    // The accepted list matters only below largest: a longer item passes here and is cut by the
    // resize.
    if (next != tag
        || (length < largest && std::find(accepted.begin(), accepted.end(), length) == accepted.end()))
        return ReportError(Status::InvalidTlvRecord);
    if (const uint32_t status = readAnyItem(items, next, value))
        return status;
    // length still holds the peeked size, which lets the caller tell stored bytes from the zeros
    // added here.
    value.resize(largest, 0);
    return Status::Ok;
}

uint32_t readTextItem(TLVDescriptor& items, uint16_t tag, CString& text)
{
    Bytes value;
    if (const uint32_t status = readItemOf(items, tag, value))
        return status;
    text = textAt(value, 0);
    return Status::Ok;
}

bool nextIs(TLVDescriptor& items, uint16_t tag)
{
    uint16_t next = 0;
    uint16_t length = 0;
    return TLVPeek(items, next, length) == Status::Ok && next == tag;
}

} // namespace convert4x
