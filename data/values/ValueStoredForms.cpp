/*
 * Reads and writes single typed values in two archive formats, the legacy archive and the record
 * archive. Both store a size first and then the value's content; size 0 stands for null and
 * nothing follows it. The readers check the size against the type, build the value in an owned
 * buffer and release it to the caller only at the end. The fixed-width types share one switch for
 * reading and one for writing, and FormsLegacyIo and FormsRecordIo adapt each archive to them
 * through overloaded read and write. The order and width of what the writers emit must match the
 * readers.
 */
#include "data/values/ValueStoredForms.h"

#include "data/values/CompareDataValues.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/mfc/core/CException.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// What a legacy archive that holds something else than a value says.
constexpr uint32_t LegacyValueDamaged = Status::ArchiveExceptionBase + CArchiveException::genericException;

template <typename T> T formsLoad(const void* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The stored size of a non-null value: the fixed width, or a string's
// length + 1; 0 for the types that have no stored form.
uint64_t formsStoredSize(int32_t type, const void* value)
{
    // A string's size counts 16-bit units, not bytes: "abc" gives 4 although it takes 8 bytes in
    // memory. Memos are not covered by this test and get 0 from FixedValueSize, so they are stored
    // as null. The 64-bit result lets the writers compare it with their limits before narrowing.
    if (type == DSValueType::String)
        return uint64_t{StringValueLength(value)} + 1;
    return FixedValueSize(type);
}

// Frees a half-built value when a reader returns early; the readers call release only when the
// value is complete.
struct FormsBufferDeleter {
    void operator()(void* buffer) const { FreeValueBuffer(buffer); }
};
using FormsBuffer = std::unique_ptr<void, FormsBufferDeleter>;

// A buffer of `size` bytes holding `bytes`; 14594 when memory is short.
uint32_t formsMake(FormsBuffer& made, uint32_t size, const void* bytes)
{
    void* buffer = nullptr;
    if (!AllocateValueBuffer(buffer, size, bytes))
        return ReportError(Status::MemoryFull);
    made.reset(buffer);
    return Status::Ok;
}

// A terminated copy of `length` units of `text`.
uint32_t formsMakeString(FormsBuffer& made, const char16_t* text, uint32_t length)
{
    // The null source makes the block zero-filled, and that supplies the terminator: for 3 units 8
    // bytes are made, 6 are overwritten and the last 2 stay zero. An empty text is just those 2
    // bytes.
    if (const uint32_t status = formsMake(made, (length + 1) * 2, nullptr))
        return status;
    if (length)
        std::memcpy(made.get(), text, size_t{length} * 2);
    return Status::Ok;
}

// The fixed-width values through one archive's typed readers: `Reader`
// has read(int8_t&), read(uint8_t&) ... read(double&).
template <typename Reader> uint32_t formsReadFixed(int32_t type, Reader& reader, FormsBuffer& made)
{
    // Eight bytes hold the widest fixed type. Narrower values fill the front, and FixedValueSize
    // decides how many are copied out.
    uint8_t bytes[8] = {};
    uint32_t status = Status::Ok;
    // The argument's type picks the Reader overload and with it the width taken from the archive;
    // its zero is just a starting value. A failed status is checked after the switch, before any
    // buffer is made.
    auto take = [&](auto value) {
        status = reader.read(value);
        std::memcpy(bytes, &value, sizeof value);
    };
    switch (type) {
    case DSValueType::Int8:
        take(int8_t{});
        break;
    case DSValueType::UInt8:
        take(uint8_t{});
        break;
    case DSValueType::Int16:
    // A boolean is read as its full 16 bits, so a stored -1 comes back as -1 and not as 1.
    case DSValueType::Boolean:
        take(int16_t{});
        break;
    case DSValueType::UInt16:
        take(uint16_t{});
        break;
    case DSValueType::Int32:
    case DSValueType::Date:
    case DSValueType::Time:
        take(int32_t{});
        break;
    case DSValueType::UInt32:
        take(uint32_t{});
        break;
    case DSValueType::Number:
    case DSValueType::Currency:
        take(double{});
        break;
    case DSValueType::DateTime: {
        int32_t date = 0;
        int32_t time = 0;
        status = reader.read(date);
        if (!status)
            status = reader.read(time);
        std::memcpy(bytes, &date, 4);
        std::memcpy(bytes + 4, &time, 4);
        break;
    }
    // The readers here don't reach this, because formsSizeFits turns down types of no fixed width
    // first.
    default:
        break;
    }
    if (status)
        return status;
    return formsMake(made, FixedValueSize(type), bytes);
}

// The fixed-width values through one archive's typed writers.
template <typename Writer> uint32_t formsWriteFixed(int32_t type, const void* value, Writer& writer)
{
    // These cases must pair with those in formsReadFixed type by type; a different width here
    // would shift everything after it for the reader.
    switch (type) {
    case DSValueType::Int8:
        return writer.write(formsLoad<int8_t>(value));
    case DSValueType::UInt8:
        return writer.write(formsLoad<uint8_t>(value));
    case DSValueType::Int16:
    case DSValueType::Boolean:
        return writer.write(formsLoad<int16_t>(value));
    case DSValueType::UInt16:
        return writer.write(formsLoad<uint16_t>(value));
    case DSValueType::Int32:
    case DSValueType::Date:
    case DSValueType::Time:
        return writer.write(formsLoad<int32_t>(value));
    case DSValueType::UInt32:
        return writer.write(formsLoad<uint32_t>(value));
    case DSValueType::Number:
    case DSValueType::Currency:
        return writer.write(formsLoad<double>(value));
    case DSValueType::DateTime:
        if (const uint32_t status = writer.write(formsLoad<int32_t>(value)))
            return status;
        return writer.write(formsLoad<int32_t>(static_cast<const uint8_t*>(value) + 4));
    default:
        return Status::Ok;
    }
}

struct FormsLegacyIo {
    CSArchive& archive;
    uint32_t read(int8_t& value)
    {
        // Reads the byte unsigned and casts it back to signed: FF becomes -1.
        uint8_t byte = 0;
        const uint32_t status = archive.readByteSafe(byte);
        value = static_cast<int8_t>(byte);
        return status;
    }
    uint32_t read(uint8_t& value) { return archive.readByteSafe(value); }
    uint32_t read(int16_t& value) { return archive.readShortSafe(value); }
    uint32_t read(uint16_t& value) { return archive.readWordSafe(value); }
    uint32_t read(int32_t& value) { return archive.readLongSafe(value); }
    uint32_t read(uint32_t& value) { return archive.readDwordSafe(value); }
    uint32_t read(double& value) { return archive.readDoubleSafe(value); }
    uint32_t write(int8_t value) { return archive.writeCharSafe(value); }
    uint32_t write(uint8_t value) { return archive.writeByteSafe(value); }
    uint32_t write(int16_t value) { return archive.writeShortSafe(value); }
    uint32_t write(uint16_t value) { return archive.writeWordSafe(value); }
    uint32_t write(int32_t value) { return archive.writeLongSafe(value); }
    uint32_t write(uint32_t value) { return archive.writeDwordSafe(value); }
    uint32_t write(double value) { return archive.writeDoubleSafe(value); }
};

// Every read takes the caller's counter along, while the writes leave it alone.
struct FormsRecordIo {
    CSRecordArchive& archive;
    uint32_t& counter;
    uint32_t read(int8_t& value) { return archive.readChar(value, counter); }
    uint32_t read(uint8_t& value) { return archive.readByte(value, counter); }
    uint32_t read(int16_t& value) { return archive.readShort(value, counter); }
    uint32_t read(uint16_t& value) { return archive.readWord(value, counter); }
    uint32_t read(int32_t& value) { return archive.readLong(value, counter); }
    uint32_t read(uint32_t& value) { return archive.readDword(value, counter); }
    uint32_t read(double& value) { return archive.readDouble(value, counter); }
    uint32_t write(int8_t value) { return archive.writeChar(value); }
    uint32_t write(uint8_t value) { return archive.writeByte(value); }
    uint32_t write(int16_t value) { return archive.writeShort(value); }
    uint32_t write(uint16_t value) { return archive.writeWord(value); }
    uint32_t write(int32_t value) { return archive.writeLong(value); }
    uint32_t write(uint32_t value) { return archive.writeDword(value); }
    uint32_t write(double value) { return archive.writeDouble(value); }
};

// Whether a non-zero stored size fits the type: the fixed width, or for a
// string any size (its text is checked against it once read).
bool formsSizeFits(int32_t type, uint32_t size)
{
    if (type == DSValueType::String)
        return true;
    const uint32_t fixed = FixedValueSize(type);
    // Types without a fixed width fail for any size, so a memo or BLOB stored with a non-zero size
    // is an error and is not skipped.
    return fixed != 0 && fixed == size;
}

} // namespace

uint32_t ReadValueLegacy(int32_t type, void*& value, CSArchive& archive)
{
    // Nulled first, so a failing path leaves the caller without a buffer to free.
    value = nullptr;
    uint16_t size = 0;
    if (const uint32_t status = archive.readWordSafe(size))
        return status;
    if (size == 0)
        return Status::Ok;
    if (!formsSizeFits(type, size))
        return ReportError(LegacyValueDamaged);
    FormsBuffer made;
    if (type == DSValueType::String) {
        CString text;
        if (const uint32_t status = archive.readStringSafe(text))
            return status;
        const auto length = static_cast<uint32_t>(text.GetLength());
        // The size was written as the text's units plus the terminator, so "abc" must arrive with
        // 4.
        if (length + 1 != size)
            return ReportError(LegacyValueDamaged);
        if (const uint32_t status = formsMakeString(made, text.GetString(), length))
            return status;
    } else {
        FormsLegacyIo io{archive};
        if (const uint32_t status = formsReadFixed(type, io, made))
            return status;
    }
    // From here the caller owns the block and frees it with FreeValueBuffer.
    value = made.release();
    return Status::Ok;
}

uint32_t WriteValueLegacy(int32_t type, const void* value, CSArchive& archive)
{
    // The types without a form are written as null, so that a reader stays
    // in step with what follows.
    const uint64_t size = value ? formsStoredSize(type, value) : 0;
    // The size field has 16 bits, so the longest text is 65534 units. A longer one is refused
    // before anything is written, so no partial value lands in the archive.
    if (size > 0xFFFF)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(size)))
        return status;
    if (size == 0)
        return Status::Ok;
    std::u16string copy;
    if (type == DSValueType::String)
        return archive.writeStringSafe(CString(AlignedStringValue(value, copy)));
    FormsLegacyIo io{archive};
    return formsWriteFixed(type, value, io);
}

uint32_t ReadValueFromRecord(int32_t type, void*& value, CSRecordArchive& archive, uint32_t& byteCount,
    bool longSize)
{
    value = nullptr;
    uint32_t size = 0;
    // The caller has to know which width was written: WriteValueToRecord writes 32 bits, so its
    // output needs `longSize` true. With the wrong choice the size and the content after it would
    // be split at the wrong place.
    if (longSize) {
        if (const uint32_t status = archive.readDword(size, byteCount))
            return status;
    } else {
        uint16_t shortSize = 0;
        if (const uint32_t status = archive.readWord(shortSize, byteCount))
            return status;
        size = shortSize;
    }
    if (size == 0)
        return Status::Ok;
    if (!formsSizeFits(type, size))
        return ReportError(Status::InvalidTlvRecord);
    FormsBuffer made;
    if (type == DSValueType::String) {
        const char16_t* text = nullptr;
        uint32_t length = 0;
        if (const uint32_t status = archive.readWideString(text, length, byteCount))
            return status;
        // The length read counts the terminator, as the size does.
        if (!text || length != size)
            return ReportError(Status::InvalidTlvRecord);
        // The length is at least 1 here, since it equals the non-zero size, so the subtraction
        // can't wrap. For "abc" it is 4, and 3 units are copied.
        if (const uint32_t status = formsMakeString(made, text, length - 1))
            return status;
    } else {
        FormsRecordIo io{archive, byteCount};
        if (const uint32_t status = formsReadFixed(type, io, made))
            return status;
    }
    value = made.release();
    return Status::Ok;
}

uint32_t WriteValueToRecord(int32_t type, const void* value, CSRecordArchive& archive)
{
    const uint64_t size = value ? formsStoredSize(type, value) : 0;
    if (size > 0xFFFFFFFF)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = archive.writeDword(static_cast<uint32_t>(size)))
        return status;
    if (size == 0)
        return Status::Ok;
    std::u16string copy;
    if (type == DSValueType::String)
        return archive.writeString(AlignedStringValue(value, copy));
    // FormsRecordIo needs a counter to refer to, but writing doesn't use it.
    uint32_t unused = 0;
    FormsRecordIo io{archive, unused};
    return formsWriteFixed(type, value, io);
}
