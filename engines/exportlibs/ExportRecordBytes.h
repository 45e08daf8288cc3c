#pragma once
// Reading and writing the export records of ExportLibraryApi.h field by
// field, checked against the bytes there are, and building object tables.
// Shared by the engine and the libraries; header only, so that a library
// module compiles it in itself.
#include "engines/exportlibs/ExportLibraryApi.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace exportlibs {

struct FieldLayout {
    const char* name;
    uint32_t offset;
    uint32_t width;
};

#define XR_FIELD_LAYOUT(record, field, offset, width) {#field, offset, width},
inline constexpr FieldLayout FormatListLayout[] = {XR_FORMAT_LIST_FIELDS(XR_FIELD_LAYOUT)};
inline constexpr FieldLayout FormatEntryLayout[] = {XR_FORMAT_ENTRY_FIELDS(XR_FIELD_LAYOUT)};
inline constexpr FieldLayout DestinationListLayout[] = {XR_DESTINATION_LIST_FIELDS(XR_FIELD_LAYOUT)};
inline constexpr FieldLayout DestinationEntryLayout[] = {XR_DESTINATION_ENTRY_FIELDS(XR_FIELD_LAYOUT)};
inline constexpr FieldLayout OutputItemListLayout[] = {XR_OUTPUT_ITEM_LIST_FIELDS(XR_FIELD_LAYOUT)};
inline constexpr FieldLayout OutputItemLayout[] = {XR_OUTPUT_ITEM_FIELDS(XR_FIELD_LAYOUT)};
inline constexpr FieldLayout DestinationInfoLayout[] = {XR_DESTINATION_INFO_FIELDS(XR_FIELD_LAYOUT)};
inline constexpr FieldLayout ExportIntermediateFilesRecordLayout[] = {XR_INTERMEDIATE_FILES_FIELDS(XR_FIELD_LAYOUT)};
inline constexpr FieldLayout ExportDestinationRecordLayout[] = {XR_DESTINATION_RECORD_FIELDS(XR_FIELD_LAYOUT)};
inline constexpr FieldLayout ItemDescriptionLayout[] = {XR_ITEM_DESCRIPTION_FIELDS(XR_FIELD_LAYOUT)};
inline constexpr FieldLayout CallbackRecordLayout[] = {XR_CALLBACK_RECORD_FIELDS(XR_FIELD_LAYOUT)};
#undef XR_FIELD_LAYOUT

// Whether a field list is packed: each field where the one before ends, the
// last ending at the record's size.
template <size_t N>
constexpr bool IsPacked(const FieldLayout (&fields)[N], uint32_t size)
{
    uint32_t next = 0;
    for (const FieldLayout& field : fields) {
        if (field.offset != next)
            return false;
        next += field.width;
    }
    return next == size;
}
static_assert(IsPacked(FormatListLayout, XR_FORMAT_LIST_SIZE));
static_assert(IsPacked(FormatEntryLayout, XR_FORMAT_ENTRY_SIZE));
static_assert(IsPacked(DestinationListLayout, XR_DESTINATION_LIST_SIZE));
static_assert(IsPacked(DestinationEntryLayout, XR_DESTINATION_ENTRY_SIZE));
static_assert(IsPacked(OutputItemListLayout, XR_OUTPUT_ITEM_LIST_SIZE));
static_assert(IsPacked(OutputItemLayout, XR_OUTPUT_ITEM_SIZE));
static_assert(IsPacked(DestinationInfoLayout, XR_DESTINATION_INFO_SIZE));
static_assert(IsPacked(ExportIntermediateFilesRecordLayout, XR_INTERMEDIATE_FILES_SIZE));
static_assert(IsPacked(ExportDestinationRecordLayout, XR_DESTINATION_RECORD_SIZE));
static_assert(IsPacked(ItemDescriptionLayout, XR_ITEM_DESCRIPTION_SIZE));
static_assert(IsPacked(CallbackRecordLayout, XR_CALLBACK_RECORD_SIZE));

// Little-endian field access; a field past `size` reads as 0 and is not
// written.
inline uint32_t ReadField(const uint8_t* bytes, uint32_t size, uint32_t offset, uint32_t width)
{
    if (!bytes || width > 4 || offset > size || width > size - offset)
        return 0;
    // Each width spelled out, so that the compiler reads the field at once.
    const uint8_t* at = bytes + offset;
    switch (width) {
    case 4:
        return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16
            | static_cast<uint32_t>(at[3]) << 24;
    case 2:
        return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
    case 3:
        return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16;
    case 1:
        return at[0];
    default:
        return 0;
    }
}

inline void WriteField(uint8_t* bytes, uint32_t size, uint32_t offset, uint32_t width, uint32_t value)
{
    if (!bytes || width > 4 || offset > size || width > size - offset)
        return;
    uint8_t* at = bytes + offset;
    switch (width) {
    case 4:
        at[3] = static_cast<uint8_t>(value >> 24);
        [[fallthrough]];
    case 3:
        at[2] = static_cast<uint8_t>(value >> 16);
        [[fallthrough]];
    case 2:
        at[1] = static_cast<uint8_t>(value >> 8);
        [[fallthrough]];
    case 1:
        at[0] = static_cast<uint8_t>(value);
        break;
    default:
        break;
    }
}

inline uint32_t WidthOf(const FieldLayout* fields, size_t count, uint32_t offset)
{
    for (size_t i = 0; i < count; ++i) {
        if (fields[i].offset == offset)
            return fields[i].width;
    }
    return 0;
}

// One record read through a table: its bytes, checked to be at least the
// record's size field and at most the block.
class RecordView {
public:
    RecordView() = default;
    RecordView(const XRBlock* block) : m_block(block) {}
    bool valid() const { return m_block && m_block->bytes && m_block->size >= 2; }
    const uint8_t* bytes() const { return m_block ? m_block->bytes : nullptr; }
    // The record's own size, bounded by its block.
    uint32_t size() const
    {
        if (!valid())
            return 0;
        const uint32_t declared = ReadField(m_block->bytes, m_block->size, 0, 2);
        return declared < m_block->size ? declared : m_block->size;
    }
    uint32_t u(uint32_t offset, uint32_t width) const { return ReadField(bytes(), size(), offset, width); }

private:
    const XRBlock* m_block = nullptr;
};

// The block of a handle, or null for 0 and for a handle the table lacks.
inline const XRBlock* ResolveBlock(const XRObjectTable* table, uint32_t handle)
{
    if (!table || handle == 0 || handle > table->blockCount || !table->blocks)
        return nullptr;
    const XRBlock* block = &table->blocks[handle - 1];
    return block->bytes ? block : nullptr;
}

inline XRCallback ResolveEntry(const XRObjectTable* table, uint32_t handle)
{
    if (!table || handle == 0 || handle > table->entryCount || !table->entries)
        return nullptr;
    return table->entries[handle - 1];
}

// The little-endian units of `bytes` before the first zero one; `units`
// when there is none.
inline uint32_t WideUnitsBeforeTerminator(const uint8_t* bytes, uint32_t units)
{
    const auto unitAt = [bytes](uint32_t i) { return static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    uint32_t length = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four units a step: a lane's top bit is set by the test when the
        // lane is zero, and the lowest set one is always the first zero
        // unit (a borrow only runs upwards from a zero lane).
        constexpr uint64_t ones = 0x0001000100010001u;
        constexpr uint64_t highs = 0x8000800080008000u;
        for (; units - length >= 4; length += 4) {
            uint64_t word = 0;
            std::memcpy(&word, bytes + 2 * size_t{length}, sizeof word);
            if (const uint64_t zeros = (word - ones) & ~word & highs)
                return length + static_cast<uint32_t>(std::countr_zero(zeros)) / 16;
        }
        // The last units, fewer than four, as a text's terminator mostly
        // is: one word ending at the last unit. The lanes before them were
        // tested and are not zero, so they flag nothing and borrow nothing.
        if (length < units && units >= 4) {
            const uint32_t from = units - 4;
            uint64_t word = 0;
            std::memcpy(&word, bytes + 2 * size_t{from}, sizeof word);
            if (const uint64_t zeros = (word - ones) & ~word & highs)
                return from + static_cast<uint32_t>(std::countr_zero(zeros)) / 16;
            return units;
        }
    }
    while (length < units && unitAt(length) != 0)
        ++length;
    return length;
}

// A wide string where it lies in its block: `units` little-endian units
// from `bytes` on, at any address, without the terminator. It holds only
// while the block keeps its bytes.
struct WideTextView {
    const uint8_t* bytes = nullptr;
    uint32_t units = 0;

    uint32_t size() const { return units; }
    bool empty() const { return units == 0; }
    char16_t operator[](uint32_t i) const
    {
        const uint8_t* at = bytes + 2 * size_t{i};
        if constexpr (std::endian::native == std::endian::little) {
            // One load of the unit, wherever it lies.
            char16_t unit = 0;
            std::memcpy(&unit, at, sizeof unit);
            return unit;
        }
        return static_cast<char16_t>(at[0] | (at[1] << 8));
    }
};

// A wide string of a handle, seen in its block: the units up to the first
// zero unit, which must lie inside the block; false for a damaged string,
// true with an empty text and `present` false for handle 0.
inline bool ResolveWideText(const XRObjectTable* table, uint32_t handle, WideTextView& text, bool* present = nullptr)
{
    text = WideTextView();
    if (present)
        *present = handle != 0;
    if (handle == 0)
        return true;
    const XRBlock* block = ResolveBlock(table, handle);
    if (!block)
        return false;
    const uint32_t units = block->size / 2;
    const uint32_t length = WideUnitsBeforeTerminator(block->bytes, units);
    if (length == units)
        return false;
    text = {block->bytes, length};
    return true;
}

// The units of `text` in place of what `out` held.
inline void CopyWideText(const WideTextView& text, std::u16string& out)
{
    out.resize(text.units);
    if constexpr (std::endian::native == std::endian::little) {
        // The block's bytes are already the string's units.
        if (text.units > 0)
            std::memcpy(out.data(), text.bytes, 2 * size_t{text.units});
    } else {
        for (uint32_t i = 0; i < text.units; ++i)
            out[i] = text[i];
    }
}

// The same text as a string of its own.
inline bool ResolveWideString(const XRObjectTable* table, uint32_t handle, std::u16string& text, bool* present = nullptr)
{
    text.clear();
    WideTextView seen;
    if (!ResolveWideText(table, handle, seen, present))
        return false;
    CopyWideText(seen, text);
    return true;
}

inline bool ResolveNarrowString(const XRObjectTable* table, uint32_t handle, std::string& text, bool* present = nullptr)
{
    text.clear();
    if (present)
        *present = handle != 0;
    if (handle == 0)
        return true;
    const XRBlock* block = ResolveBlock(table, handle);
    if (!block)
        return false;
    const void* end = std::memchr(block->bytes, 0, block->size);
    if (!end)
        return false;
    text.assign(reinterpret_cast<const char*>(block->bytes), static_cast<const uint8_t*>(end) - block->bytes);
    return true;
}

// An object table being built: blocks it owns, handed out by handle.
class TableBuilder {
public:
    TableBuilder() : m_serial(++s_serials) {}
    TableBuilder(const TableBuilder&) = delete;
    TableBuilder& operator=(const TableBuilder&) = delete;

    // A zeroed record of `size` bytes with its size field set; its handle.
    uint32_t addRecord(uint32_t size)
    {
        std::vector<uint8_t> bytes(size, 0);
        WriteField(bytes.data(), size, 0, 2, size);
        return addBytes(std::move(bytes));
    }
    uint32_t addWideString(const std::u16string& text)
    {
        std::vector<uint8_t> bytes;
        bytes.reserve(2 * (text.size() + 1));
        for (char16_t unit : text) {
            bytes.push_back(static_cast<uint8_t>(unit));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
        return addBytes(std::move(bytes));
    }
    uint32_t addNarrowString(const std::string& text)
    {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        bytes.push_back(0);
        return addBytes(std::move(bytes));
    }
    // An array of `count` u32 handles.
    uint32_t addHandleArray(const std::vector<uint32_t>& handles)
    {
        std::vector<uint8_t> bytes(4 * handles.size(), 0);
        for (size_t i = 0; i < handles.size(); ++i)
            WriteField(bytes.data(), static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(4 * i), 4, handles[i]);
        if (bytes.empty())
            bytes.push_back(0); // a block is never empty, so that its handle resolves
        return addBytes(std::move(bytes));
    }
    uint32_t addBytes(std::vector<uint8_t> bytes)
    {
        m_written.push_back(m_writes + 1);
        const size_t size = bytes.size();
        m_blocks.push_back(std::make_unique<Block>(Block{std::move(bytes), size}));
        ++m_writes;
        m_dirty = true;
        return static_cast<uint32_t>(m_blocks.size());
    }
    // Gives the block of `handle` new bytes (never empty); the old ones go.
    void replace(uint32_t handle, std::vector<uint8_t> bytes)
    {
        if (handle == 0 || handle > m_blocks.size())
            return;
        if (bytes.empty())
            bytes.push_back(0);
        Block& block = *m_blocks[handle - 1];
        block.size = bytes.size();
        block.storage = std::move(bytes);
        refreshView(handle);
    }
    // The same with a copy of `count` bytes, written into the block's own
    // storage in one go: the storage only grows, so that a block rewritten
    // for every value, now shorter and now longer, is neither refilled nor
    // copied in two pieces.
    void assign(uint32_t handle, const uint8_t* bytes, size_t count)
    {
        if (handle == 0 || handle > m_blocks.size())
            return;
        Block& block = *m_blocks[handle - 1];
        // The common case, bytes that fit, is kept short.
        if (count == 0 || block.storage.size() < count) {
            assignGrown(handle, bytes, count);
            return;
        }
        std::memmove(block.storage.data(), bytes, count);
        block.size = count;
        refreshView(handle);
    }
    uint32_t addEntry(XRCallback entry)
    {
        m_entries.push_back(entry);
        m_dirty = true;
        return static_cast<uint32_t>(m_entries.size());
    }
    // Writes a field of the record of `handle`.
    void set(uint32_t handle, uint32_t offset, uint32_t width, uint32_t value)
    {
        if (handle == 0 || handle > m_blocks.size())
            return;
        Block& block = *m_blocks[handle - 1];
        WriteField(block.storage.data(), static_cast<uint32_t>(block.size), offset, width, value);
        m_written[handle - 1] = ++m_writes;
    }
    // Tells this table and how far its blocks have been written apart from
    // every other table's: while both stay the same, every block holds
    // what was last written into it.
    uint64_t serial() const { return m_serial; }
    uint64_t writes() const { return m_writes; }
    // Whether none of the first `count` blocks of `handles` was written
    // after the table had taken `since` writes (a handle outside the table
    // counts as written): a record republished into them then finds them
    // as it left them, whatever else was written.
    bool isUnwrittenSince(const std::vector<uint32_t>& handles, size_t count, uint64_t since) const
    {
        if (count > handles.size())
            return false;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t handle = handles[i];
            if (handle == 0 || handle > m_written.size() || m_written[handle - 1] > since)
                return false;
        }
        return true;
    }
    // The table as it stands; it is looked at after every value handed
    // out, so only a table that took new blocks is laid out again.
    const XRObjectTable* table()
    {
        if (m_dirty)
            layOut();
        return &m_table;
    }

private:
    // A block's bytes are the first `size` of its storage.
    struct Block {
        std::vector<uint8_t> storage;
        size_t size = 0;
    };

    void layOut()
    {
        m_views.clear();
        for (const auto& block : m_blocks)
            m_views.push_back({block->storage.data(), static_cast<uint32_t>(block->size)});
        m_table = {static_cast<uint32_t>(m_views.size()), m_views.data(), static_cast<uint32_t>(m_entries.size()),
            m_entries.data()};
        m_dirty = false;
    }

    // assign of no bytes, or of more than the storage holds.
    void assignGrown(uint32_t handle, const uint8_t* bytes, size_t count)
    {
        Block& block = *m_blocks[handle - 1];
        const size_t size = count == 0 ? 1 : count;
        if (block.storage.size() < size)
            block.storage.resize(size);
        if (count == 0)
            block.storage[0] = 0;
        else
            std::memmove(block.storage.data(), bytes, count);
        block.size = size;
        refreshView(handle);
    }

    // A block rewritten in place changes only its own view: a record
    // handed out anew for every value does not rebuild the whole table.
    void refreshView(uint32_t handle)
    {
        m_written[handle - 1] = ++m_writes;
        if (m_dirty || handle > m_views.size()) {
            m_dirty = true;
            return;
        }
        const Block& block = *m_blocks[handle - 1];
        m_views[handle - 1] = {block.storage.data(), static_cast<uint32_t>(block.size)};
    }

    std::vector<std::unique_ptr<Block>> m_blocks;
    // The write count each block was last written at.
    std::vector<uint64_t> m_written;
    std::vector<XRCallback> m_entries;
    std::vector<XRBlock> m_views;
    XRObjectTable m_table{};
    bool m_dirty = true;
    inline static std::atomic<uint64_t> s_serials{0};
    uint64_t m_serial;
    uint64_t m_writes = 0;
};

// The handles of a handle array block, at most `count`; false when the
// block is missing or too short.
inline bool ResolveHandleArray(const XRObjectTable* table, uint32_t handle, uint32_t count, std::vector<uint32_t>& out)
{
    out.clear();
    if (count == 0)
        return true;
    const XRBlock* block = ResolveBlock(table, handle);
    if (!block || block->size / 4 < count)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        out.push_back(ReadField(block->bytes, block->size, 4 * i, 4));
    return true;
}

} // namespace exportlibs
