// The little-endian field access every record of the export protocol goes
// through: each width writes only its own bytes, low byte first, and a
// field that does not fit its record is neither written nor read.
#include "engines/exportlibs/ExportRecordBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint8_t Untouched = 0xEE;

struct FieldCase {
    const char* what;
    uint32_t size;
    uint32_t offset;
    uint32_t width;
    uint32_t value;
    // The record's bytes after the write (all Untouched before), and what
    // reading the field back gives.
    std::vector<uint8_t> bytes;
    uint32_t read;
};

TEST(RecordFieldAccess, EachWidthWritesItsOwnBytesLowFirstAndNothingPastTheRecord)
{
    const FieldCase cases[] = {
        {"one byte", 4, 1, 1, 0x12345678, {0xEE, 0x78, 0xEE, 0xEE}, 0x78},
        {"two bytes", 4, 1, 2, 0x12345678, {0xEE, 0x78, 0x56, 0xEE}, 0x5678},
        {"three bytes", 5, 1, 3, 0x12345678, {0xEE, 0x78, 0x56, 0x34, 0xEE}, 0x345678},
        {"four bytes", 6, 1, 4, 0x12345678, {0xEE, 0x78, 0x56, 0x34, 0x12, 0xEE}, 0x12345678},
        {"four bytes ending at the record's end", 4, 0, 4, 0x01020304, {0x04, 0x03, 0x02, 0x01}, 0x01020304},
        {"two bytes ending one past the end", 4, 3, 2, 0xFFFF, {0xEE, 0xEE, 0xEE, 0xEE}, 0},
        {"an offset past the end", 4, 5, 1, 0xFF, {0xEE, 0xEE, 0xEE, 0xEE}, 0},
        {"no width", 4, 0, 0, 0xFF, {0xEE, 0xEE, 0xEE, 0xEE}, 0},
        {"a width wider than a field", 8, 0, 5, 0xFF, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, 0},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(c.size, Untouched);
        exportlibs::WriteField(bytes.data(), c.size, c.offset, c.width, c.value);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(exportlibs::ReadField(bytes.data(), c.size, c.offset, c.width), c.read);
    }
}

TEST(RecordFieldAccess, AMissingRecordReadsAsZeroAndTakesNoWrite)
{
    EXPECT_EQ(exportlibs::ReadField(nullptr, 4, 0, 4), 0u);
    exportlibs::WriteField(nullptr, 4, 0, 4, 1);
    // A field read where the record holds its top byte set keeps it.
    const std::vector<uint8_t> high{0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(exportlibs::ReadField(high.data(), 4, 0, 4), 0x80000000u);
}

} // namespace
