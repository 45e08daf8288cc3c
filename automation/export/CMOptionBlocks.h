#pragma once
// Reading and writing the fields of an option block: packed, least
// significant byte first, a text field holding a handle into the job's
// texts. The reader stays within the block's size: a field beyond it reads
// as 0, a handle the job does not hold as an empty text.
#include "automation/export/CMExportJobOptions.h"

#include <bit>
#include <cstdint>
#include <string_view>

class CMOptionBlockWriter {
public:
    // `bytes` holds the whole block.
    CMOptionBlockWriter(uint8_t* bytes, CMExportJobTexts& texts) : m_bytes(bytes), m_texts(texts) {}
    void u16(uint32_t offset, uint32_t value) { put(offset, value, 2); }
    void u32(uint32_t offset, uint32_t value) { put(offset, value, 4); }
    void flag(uint32_t offset, BOOL value) { u32(offset, value ? 1 : 0); }
    void f64(uint32_t offset, double value)
    {
        const auto bits = std::bit_cast<uint64_t>(value);
        put(offset, static_cast<uint32_t>(bits), 4);
        put(offset + 4, static_cast<uint32_t>(bits >> 32), 4);
    }
    // A copy of `value` into the texts, its handle into the field.
    void text(uint32_t offset, const CString& value) { u32(offset, m_texts.add(value)); }

private:
    void put(uint32_t offset, uint32_t value, uint32_t width)
    {
        for (uint32_t i = 0; i < width; ++i)
            m_bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    uint8_t* m_bytes;
    CMExportJobTexts& m_texts;
};

class CMOptionBlockReader {
public:
    // `size` bytes of `bytes` are read (none for a null block).
    CMOptionBlockReader(const uint8_t* bytes, uint32_t size, const CMExportJobTexts& texts)
        : m_bytes(bytes), m_size(bytes ? size : 0), m_texts(texts)
    {
    }
    uint32_t u16(uint32_t offset) const { return get(offset, 2); }
    uint32_t u32(uint32_t offset) const { return get(offset, 4); }
    BOOL flag(uint32_t offset) const { return u32(offset) ? 1 : 0; }
    double f64(uint32_t offset) const
    {
        const uint64_t low = get(offset, 4);
        const uint64_t high = get(offset + 4, 4);
        return std::bit_cast<double>(low | high << 32);
    }
    CString text(uint32_t offset) const
    {
        const char16_t* found = m_texts.find(u32(offset));
        return found ? CString(found) : CString();
    }
    // The text itself, in the job's table: a password read this way leaves
    // no copy behind.
    std::u16string_view textView(uint32_t offset) const
    {
        const char16_t* found = m_texts.find(u32(offset));
        return found ? std::u16string_view(found) : std::u16string_view();
    }

private:
    uint32_t get(uint32_t offset, uint32_t width) const
    {
        if (uint64_t{offset} + width > m_size)
            return 0;
        uint32_t value = 0;
        for (uint32_t i = 0; i < width; ++i)
            value |= static_cast<uint32_t>(m_bytes[offset + i]) << (8 * i);
        return value;
    }
    const uint8_t* m_bytes;
    uint32_t m_size;
    const CMExportJobTexts& m_texts;
};

// The size a block declares in its first word; 0 for none.
inline uint16_t OptionBlockSize(const uint8_t* block)
{
    return block ? static_cast<uint16_t>(block[0] | block[1] << 8) : 0;
}
