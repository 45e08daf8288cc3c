#pragma once
// Adapters that let one walk over an object's fields serve storing and
// loading, in the record archive and in the legacy archive alike: the walk
// names each field once, in its stored order, and passes it to
// `io.field(...)`, which writes or reads it by its type (int8_t a signed
// byte, uint8_t a byte, int16_t a short, uint16_t a word, int32_t a long,
// uint32_t a dword, double, CString).
// What the forms do not share, the walk asks of the adapter:
// - `reads` and `record` tell the direction and the archive kind;
// - `packedWord` is the record archive's packed form of a number;
// - `more()` is false only when a reader has reached the end of a record
//   whose older writer stopped before the optional fields that follow.
// Include only in the source files of the classes that walk their fields.
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct RecordFieldWriter {
    static constexpr bool reads = false;
    static constexpr bool record = true;
    CSRecordArchive& archive;
    uint32_t field(const int8_t& v) { return archive.writeChar(v); }
    uint32_t field(const uint8_t& v) { return archive.writeByte(v); }
    uint32_t field(const int16_t& v) { return archive.writeShort(v); }
    uint32_t field(const uint16_t& v) { return archive.writeWord(v); }
    uint32_t field(const int32_t& v) { return archive.writeLong(v); }
    uint32_t field(const uint32_t& v) { return archive.writeDword(v); }
    uint32_t field(const double& v) { return archive.writeDouble(v); }
    uint32_t field(const CString& v) { return archive.writeString(v); }
    uint32_t packedWord(const uint32_t& v) { return archive.writePackedWord(v); }
    bool more() const { return true; }
};

struct RecordFieldReader {
    static constexpr bool reads = true;
    static constexpr bool record = true;
    CSRecordArchive& archive;
    uint32_t field(int8_t& v) { return archive.readChar(v); }
    uint32_t field(uint8_t& v) { return archive.readByte(v); }
    uint32_t field(int16_t& v) { return archive.readShort(v); }
    uint32_t field(uint16_t& v) { return archive.readWord(v); }
    uint32_t field(int32_t& v) { return archive.readLong(v); }
    uint32_t field(uint32_t& v) { return archive.readDword(v); }
    uint32_t field(double& v) { return archive.readDouble(v); }
    uint32_t field(CString& v) { return archive.readString(v); }
    uint32_t packedWord(uint32_t& v) { return archive.readPackedWord(v); }
    bool more() const { return archive.bytesLeftInRecord() > 0; }
};

struct LegacyFieldWriter {
    static constexpr bool reads = false;
    static constexpr bool record = false;
    CSArchive& archive;
    uint32_t field(const int8_t& v) { return archive.writeCharSafe(v); }
    uint32_t field(const uint8_t& v) { return archive.writeByteSafe(v); }
    uint32_t field(const int16_t& v) { return archive.writeShortSafe(v); }
    uint32_t field(const uint16_t& v) { return archive.writeWordSafe(v); }
    uint32_t field(const int32_t& v) { return archive.writeLongSafe(v); }
    uint32_t field(const uint32_t& v) { return archive.writeDwordSafe(v); }
    uint32_t field(const double& v) { return archive.writeDoubleSafe(v); }
    uint32_t field(const CString& v) { return archive.writeStringSafe(v); }
    bool more() const { return true; }
};

struct LegacyFieldReader {
    static constexpr bool reads = true;
    static constexpr bool record = false;
    CSArchive& archive;
    uint32_t field(int8_t& v)
    {
        uint8_t byte = 0;
        const uint32_t status = archive.readByteSafe(byte);
        v = static_cast<int8_t>(byte);
        return status;
    }
    uint32_t field(uint8_t& v) { return archive.readByteSafe(v); }
    uint32_t field(int16_t& v) { return archive.readShortSafe(v); }
    uint32_t field(uint16_t& v) { return archive.readWordSafe(v); }
    uint32_t field(int32_t& v) { return archive.readLongSafe(v); }
    uint32_t field(uint32_t& v) { return archive.readDwordSafe(v); }
    uint32_t field(double& v) { return archive.readDoubleSafe(v); }
    uint32_t field(CString& v) { return archive.readStringSafe(v); }
    bool more() const { return true; }
};
