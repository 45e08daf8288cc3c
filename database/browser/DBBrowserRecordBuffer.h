#pragma once
// The one record of the data browser: a null bitmap of (item count / 8) + 1
// bytes, one bit per item in item order (set: the value is null), then one
// slot per item in item order. A slot is the value's length + 1 bytes: a
// value holds the report's representation of its field value type (see
// VariantToFieldValue); a text slot is its field's byte length, which
// counts two bytes a character and the two-byte terminator; a memo or blob
// slot holds a 64-bit reference to the value,
// which the buffer keeps for the current record.
#include "platform/com/Variant.h"

#include <cstdint>
#include <memory>
#include <vector>

class DBBrowserRecordBuffer {
public:
    struct Item {
        int32_t valueType = 0;
        // Characters of a text, bytes of the other types.
        int32_t length = 0;
        uint32_t offset = 0;
        uint32_t slotSize = 0;
    };

    DBBrowserRecordBuffer() = default;
    ~DBBrowserRecordBuffer();
    DBBrowserRecordBuffer(const DBBrowserRecordBuffer&) = delete;
    DBBrowserRecordBuffer& operator=(const DBBrowserRecordBuffer&) = delete;

    static uint32_t nullBitmapSize(size_t itemCount) { return static_cast<uint32_t>(itemCount / 8 + 1); }
    // The slot of a value of `valueType` whose field has `length`.
    static uint32_t slotSize(int32_t valueType, int32_t length);
    static bool isReferenceType(int32_t valueType) { return valueType >= 12 && valueType <= 14; }

    // Gives every item its offset and makes the buffer, all values null;
    // 14594 when it cannot be had (nothing is kept then), 31853 when it
    // would pass `maxSize` bytes.
    [[nodiscard]] uint32_t layOut(const std::vector<std::pair<int32_t, int32_t>>& fields, uint32_t maxSize);
    // Frees the buffer and forgets the items.
    void release();
    // Every value null again.
    void clear();
    // The item's value from an engine VARIANT; a null or empty one leaves
    // the item null. 31853 for a value that does not convert to the item's
    // type, 14594 when memory runs out.
    [[nodiscard]] uint32_t store(size_t index, const VARIANT& value);

    size_t getItemCount() const { return m_items.size(); }
    const Item& getItem(size_t index) const { return m_items[index]; }
    uint32_t getSize() const { return static_cast<uint32_t>(m_bytes.size()); }
    const uint8_t* getBytes() const { return m_bytes.data(); }
    // The address of the item's slot; null past the items.
    const uint8_t* getValueAddress(size_t index) const;
    // Whether the item's bit in the null bitmap is clear.
    bool hasValue(size_t index) const;
    // The item's value as a VARIANT (VT_NULL when it has none): whole
    // numbers VT_I4, numbers and currency VT_R8, Booleans VT_BOOL, dates
    // and times VT_DATE, texts and memos VT_BSTR, blobs byte arrays.
    [[nodiscard]] uint32_t getValue(size_t index, VARIANT& value) const;

private:
    std::vector<Item> m_items;
    std::vector<uint8_t> m_bytes;
    // The memo and blob values of the current record, one per item (unused
    // for the others), at addresses that stay put while the buffer lives.
    std::unique_ptr<VARIANT[]> m_references;
    // Slots lie at any byte offset: a value is converted in this aligned
    // space, as long as the largest slot, and copied in or out.
    mutable std::vector<uint64_t> m_scratch;
};
