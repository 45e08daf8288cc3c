// Record buffers saved with 8-bit strings, converted value by value to the
// current layout as they are read. The old buffer comes from a file: every
// offset, width and bit the plan names is checked against both buffers.
#include "data/state/DSReportState.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/nls/CodePages.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The bytes after an empty string's terminator that a slot this wide keeps
// as they are: there an older writer left what stands for a value kept
// outside the buffer.
constexpr uint32_t kKeptMarkerBytes = 16;
// A database row ends with a tag of this many bytes.
constexpr uint32_t kRowTagBytes = 4;

bool fitsIn(uint32_t offset, uint32_t width, uint32_t size)
{
    return offset <= size && width <= size - offset;
}

bool isKnownBufferKind(uint32_t kind)
{
    return kind == DSReportState::DatabaseRowBuffer || kind == DSReportState::RecurringFormulaBuffer
        || kind == DSReportState::ConstantDatabaseBuffer || kind == DSReportState::ConstantFormulaBuffer;
}

// Writes the 8-bit string at old[oldOffset] (ending at its terminator or
// at the end of the old buffer) into the slot at out as UTF-16, cut to the
// slot with its last character 0. False when the code page refuses it.
bool convertString(uint32_t codePage, const std::vector<uint8_t>& old, uint32_t oldOffset, uint8_t* out,
    uint32_t width)
{
    const uint8_t* source = old.data() + oldOffset;
    const size_t available = old.size() - oldOffset;
    const auto* terminator = static_cast<const uint8_t*>(std::memchr(source, 0, available));
    const size_t length = terminator ? static_cast<size_t>(terminator - source) : available;
    if (length == 0) {
        if (width >= kKeptMarkerBytes && terminator) {
            const size_t kept = std::min<size_t>({kKeptMarkerBytes, width - 2, available - 1});
            std::memcpy(out + 2, source + 1, kept);
        }
        return true;
    }
    const auto count = static_cast<int>(length);
    const int needed = MultiByteToWideChar(codePage, 0, reinterpret_cast<LPCSTR>(source), count, nullptr, 0);
    if (needed <= 0)
        return false;
    std::vector<char16_t> wide(static_cast<size_t>(needed));
    if (MultiByteToWideChar(codePage, 0, reinterpret_cast<LPCSTR>(source), count, wide.data(), needed) != needed)
        return false;
    // The slot is cleared: what is not written is the terminator.
    const size_t slotChars = width / 2;
    const size_t written = std::min(wide.size(), slotChars - 1);
    for (size_t i = 0; i < written; ++i) {
        const char16_t unit = wide[i];
        out[2 * i] = static_cast<uint8_t>(unit & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>(unit >> 8);
    }
    return true;
}

} // namespace

uint32_t DSReportState::convertSavedBuffer(uint32_t kind, const DSSavedBufferLayout& layout,
    const uint8_t* oldBuffer, uint32_t oldSize, uint8_t* newBuffer, uint32_t newSize) const
{
    if (!isKnownBufferKind(kind) || (!oldBuffer && oldSize) || (!newBuffer && newSize)
        || !IsValidCodePage(m_savedDataCodePage))
        return ReportError(Status::NotSupported);
    std::vector<uint8_t> old;
    try {
        // Aside first: the new buffer may be the old one.
        old.assign(oldBuffer, oldBuffer + oldSize);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (newSize)
        std::memset(newBuffer, 0, newSize);
    auto damaged = [&] {
        if (newSize)
            std::memset(newBuffer, 0, newSize);
        return ReportError(Status::InvalidTlvRecord);
    };

    const uint64_t bitmapBytes = (static_cast<uint64_t>(layout.bitmapCount) + 7) / 8;
    if (bitmapBytes > oldSize || bitmapBytes > newSize)
        return damaged();
    if (bitmapBytes)
        std::memcpy(newBuffer, old.data(), static_cast<size_t>(bitmapBytes));
    try {
        for (const DSSavedBufferField& field : layout.fields) {
            if (field.nullIndex >= layout.bitmapCount)
                return damaged();
            if ((old[field.nullIndex / 8] & (1u << (field.nullIndex % 8))) == 0)
                continue;
            if (!fitsIn(field.newOffset, field.width, newSize))
                return damaged();
            uint8_t* out = newBuffer + field.newOffset;
            if (field.valueType == RDFieldDefinitionInterface::StringType) {
                if (field.width < 2 || field.oldOffset >= oldSize)
                    return damaged();
                if (!convertString(m_savedDataCodePage, old, field.oldOffset, out, field.width))
                    return damaged();
            } else {
                if (!fitsIn(field.oldOffset, field.width, oldSize))
                    return damaged();
                if (field.width)
                    std::memcpy(out, old.data() + field.oldOffset, field.width);
            }
        }
    } catch (const std::bad_alloc&) {
        if (newSize)
            std::memset(newBuffer, 0, newSize);
        return ReportError(Status::MemoryFull);
    }
    if (kind == DatabaseRowBuffer) {
        if (oldSize < kRowTagBytes || newSize < kRowTagBytes)
            return damaged();
        std::memcpy(newBuffer + newSize - kRowTagBytes, old.data() + oldSize - kRowTagBytes, kRowTagBytes);
    }
    return Status::Ok;
}
