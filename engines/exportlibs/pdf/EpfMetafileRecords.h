#pragma once
// The records of an enhanced metafile as a page carries it: each starts
// with its type and its size (little-endian words), the first is the
// header, the last the end record. `EpfMetafileRecord` reads fields of one
// record and answers 0 for any field past its end, so a short record can
// never be read beyond; `EpfCheckMetafile` walks a whole metafile once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace lmxfpdf {

namespace EpfEmr {
constexpr uint32_t Header = 1;
constexpr uint32_t EndOfFile = 14;
// The header's smallest size, and the signature " EMF" at offset 40.
constexpr uint32_t HeaderSize = 88;
constexpr uint32_t Signature = 0x464D4520;
} // namespace EpfEmr

class EpfMetafileRecord {
public:
    EpfMetafileRecord(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    size_t size() const { return m_size; }
    bool has(size_t at, size_t count) const { return at <= m_size && count <= m_size - at; }
    uint32_t u32(size_t at) const
    {
        if (!has(at, 4))
            return 0;
        const uint8_t* p = m_bytes + at;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t i32(size_t at) const { return static_cast<int32_t>(u32(at)); }
    int16_t i16(size_t at) const
    {
        return has(at, 2) ? static_cast<int16_t>(m_bytes[at] | m_bytes[at + 1] << 8) : int16_t(0);
    }
    uint8_t u8(size_t at) const { return has(at, 1) ? m_bytes[at] : uint8_t(0); }
    float f32(size_t at) const
    {
        const uint32_t bits = u32(at);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // `count` bytes at `at`, or null when they are not all inside.
    const uint8_t* bytes(size_t at, size_t count) const { return has(at, count) ? m_bytes + at : nullptr; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
};

// Calls `each(type, record)` for every record in order; false with `error`
// set when the metafile is not whole (a header first, sizes of at least 8
// bytes in fours inside the bytes, at most `maxRecords` records, an end
// record last) or when `each` answers false.
template <typename Each>
bool EpfWalkMetafile(const uint8_t* bytes, size_t size, size_t maxRecords, std::string& error, Each&& each)
{
    const EpfMetafileRecord whole(bytes, size);
    const uint32_t headerSize = whole.u32(4);
    if (whole.u32(0) != EpfEmr::Header || headerSize < EpfEmr::HeaderSize || headerSize > size
        || whole.u32(40) != EpfEmr::Signature) {
        error = "a metafile has no header";
        return false;
    }
    size_t at = 0;
    for (size_t records = 0; at < size; ++records) {
        if (records >= maxRecords) {
            error = "a metafile holds more records than a picture allows";
            return false;
        }
        const uint32_t type = whole.u32(at);
        const uint32_t length = whole.u32(at + 4);
        if (!whole.has(at, 8) || length < 8 || length % 4 || length > size - at) {
            error = "a metafile's record runs past its bytes";
            return false;
        }
        if (!each(type, EpfMetafileRecord(bytes + at, length)))
            return false;
        at += length;
        if (type == EpfEmr::EndOfFile)
            return true;
    }
    error = "a metafile has no end record";
    return false;
}

} // namespace lmxfpdf
