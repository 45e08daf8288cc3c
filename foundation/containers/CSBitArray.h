#pragma once
// An array of bits kept in a framework byte array: bit i is bit (i mod 8),
// from the least significant, of byte i / 8.
#include "foundation/object/CSObject.h"
#include "platform/mfc/collections/CTypedArrays.h"

class CArchive;

class CSBitArray : public CSObject {
    DECLARE_DYNAMIC(CSBitArray)
public:
    CSBitArray() = default;

    uint32_t getBitCount() const { return m_bitCount; }
    // Makes room for `bits` bits (ceil(bits / 8) bytes; new bytes are clear)
    // growing by ceil(growBy / 8) bytes, or the framework's default when
    // growBy is not positive. False, with the array unchanged, for a
    // negative size or when memory cannot be had.
    bool setSize(int32_t bits, int32_t growBy = 0);
    // The bit's byte must lie inside the bytes; otherwise the byte array
    // throws CInvalidArgException.
    bool getBit(uint32_t index) const;
    void setBit(uint32_t index, bool value);
    // The bytes, valid until the size next changes; null when there are none.
    void getBytes(uint32_t& byteCount, BYTE*& data);

    // Loads or stores, by the archive's direction: the bit count (32-bit),
    // the byte count (32-bit), then the bytes. Returns the status of a
    // framework exception. A damaged array (a byte count beyond the data or
    // not ceil(bits / 8)) loads as an empty one with an archive status.
    [[nodiscard]] virtual uint32_t serializeBits(CArchive& archive);

private:
    uint32_t m_bitCount = 0;
    CByteArray m_bytes;
};
