// The two stored forms of one typed value: every type with a form round
// trips in both, the byte images hold (little-endian u16 sizes in the
// legacy form, big-endian u32 sizes in the record form), and damaged or
// truncated input is a status, never a value read past its end.
#include "data/values/ValueStoredForms.h"

#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using FormsTestBytes = std::vector<uint8_t>;

// Hands a read value back to FreeValueBuffer. A deleter of its own is required because a void
// pointer cannot be deleted, and unique_ptr skips it for null, so a read that gave no value needs
// no special case.
struct FormsTestFree {
    void operator()(void* buffer) const { FreeValueBuffer(buffer); }
};
using FormsTestValue = std::unique_ptr<void, FormsTestFree>;

// Written by formsTestRecordImage and searched for by formsTestReadRecord; the two have to use the
// same tag or no record is found.
constexpr uint16_t formsTestTag = 700;

// Collects what `write` stores through a legacy archive over a memory file. The archive is closed
// before the file is looked at, since it buffers up to 4096 bytes that would otherwise be missing
// from the image.
FormsTestBytes formsTestLegacyImage(const std::function<uint32_t(CSArchive&)>& write)
{
    CSMemFile file;
    {
        CSArchive archive(&file, CArchive::store, 4096);
        EXPECT_EQ(write(archive), Status::Ok);
        archive.Close();
    }
    const BYTE* data = file.data();
    // A file that received nothing may have no data pointer, and the check keeps it out of pointer
    // arithmetic.
    return data ? FormsTestBytes(data, data + file.getLength()) : FormsTestBytes();
}

// Returns the status of the read without judging it, because the tests of damaged input expect a
// failure where the round trips expect Ok.
uint32_t formsTestReadLegacy(const FormsTestBytes& bytes, int32_t type, FormsTestValue& value)
{
    CSMemFile file;
    // The truncation test passes an empty image at its first cut; nothing is written then and the
    // reader meets the end of the file at once.
    if (!bytes.empty()) {
        EXPECT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }
    EXPECT_EQ(file.seekToBegin(), Status::Ok);
    CSArchive archive(&file, CArchive::load, 4096);
    void* read = nullptr;
    const uint32_t status = ReadValueLegacy(type, read, archive);
    // Ownership is taken whatever the status was. This frees the buffer of an earlier read and
    // lets a test check that a failed read left null.
    value.reset(read);
    archive.Abort();
    return status;
}

// One record holding what `write` writes.
FormsTestBytes formsTestRecordImage(const std::function<uint32_t(CSRecordArchive&)>& write)
{
    auto* file = new CSMemFile(1 << 10);
    CSRecordArchive archive(file, 0x700, 0);
    EXPECT_EQ(archive.beginRecord(formsTestTag, 0x700, 4), Status::Ok);
    EXPECT_EQ(write(archive), Status::Ok);
    EXPECT_EQ(archive.endRecord(), Status::Ok);
    // The bytes are copied while the archive still exists, so its buffer has to be flushed to the
    // file first.
    EXPECT_EQ(archive.flush(), Status::Ok);
    return FormsTestBytes(file->data(), file->data() + file->getLength());
}

// Reads one value from the record of `bytes`; its body length in `length`.
uint32_t formsTestReadRecord(const FormsTestBytes& bytes, int32_t type, FormsTestValue& value, bool longSize,
    uint32_t* length = nullptr, uint32_t* counted = nullptr)
{
    auto* file = new CSMemFile(1 << 10);
    EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    CSRecordArchive archive(file, 0x700, 0);
    uint16_t version = 0x700;
    uint32_t bodyLength = 0;
    // When the record is not found the function leaves here with `value` untouched, so a caller
    // that reuses a value still sees the earlier one.
    if (const uint32_t status = archive.findRecord(formsTestTag, version, 0xFFFE, bodyLength))
        return status;
    if (length)
        *length = bodyLength;
    // Starts at zero so that the count handed out covers just this value, its size field included.
    uint32_t counter = 0;
    void* read = nullptr;
    // `longSize` chooses the width of the size field: true reads 32 bits, false the 16 bits of
    // older records.
    const uint32_t status = ReadValueFromRecord(type, read, archive, counter, longSize);
    value.reset(read);
    if (counted)
        *counted = counter;
    return status;
}

// `bytes` is the value as it lies in memory, which is also what the readers hand back, so a sample
// can be compared byte for byte with a result.
struct FormsTestSample {
    const char* what;
    int32_t type;
    FormsTestBytes bytes;
};

// Takes the bytes in host order, so T has to be a type that may be copied as plain memory.
template <typename T> FormsTestBytes formsTestBytesOf(T value)
{
    FormsTestBytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Adds room for one terminating zero: "ab" makes six bytes, the last two zero. A comparison over
// the full size thus checks the terminator of a text that was read back too.
FormsTestBytes formsTestText(const std::u16string& text)
{
    FormsTestBytes bytes((text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
}

// Date first, then time, four bytes each. Swapping them would still give eight bytes but another
// moment.
FormsTestBytes formsTestMoment(int32_t date, int32_t time)
{
    FormsTestBytes bytes = formsTestBytesOf(date);
    const FormsTestBytes second = formsTestBytesOf(time);
    bytes.insert(bytes.end(), second.begin(), second.end());
    return bytes;
}

// Shared by the round trips and the truncation test, so a row added here is covered by both.
// Signed samples are negative and unsigned ones lie above the signed maximum of their width, which
// exposes a mixed-up sign: -56 and 200 are the same byte, 0xC8. The empty string is a value of two
// zero bytes, not a null.
std::vector<FormsTestSample> formsTestSamples()
{
    return {
        {"signed 8-bit", DSValueType::Int8, formsTestBytesOf<int8_t>(-56)},
        {"unsigned 8-bit", DSValueType::UInt8, formsTestBytesOf<uint8_t>(200)},
        {"signed 16-bit", DSValueType::Int16, formsTestBytesOf<int16_t>(-12345)},
        {"unsigned 16-bit", DSValueType::UInt16, formsTestBytesOf<uint16_t>(54321)},
        {"signed 32-bit", DSValueType::Int32, formsTestBytesOf<int32_t>(-123456789)},
        {"unsigned 32-bit", DSValueType::UInt32, formsTestBytesOf<uint32_t>(4000000000u)},
        {"number", DSValueType::Number, formsTestBytesOf<double>(-1234.5)},
        {"currency", DSValueType::Currency, formsTestBytesOf<double>(99999999.0)},
        {"boolean", DSValueType::Boolean, formsTestBytesOf<int16_t>(1)},
        {"date", DSValueType::Date, formsTestBytesOf<int32_t>(2453172)},
        {"time", DSValueType::Time, formsTestBytesOf<int32_t>(86399)},
        {"string", DSValueType::String, formsTestText(u"Zürich \u00e9t\u00e9")},
        {"empty string", DSValueType::String, formsTestText(u"")},
        {"date-time", DSValueType::DateTime, formsTestMoment(2453172, 3600)},
    };
}

class ValueStoredForms : public ::testing::Test {
protected:
    // Clears the current error before each test, so that one reported by the test before does not
    // carry over.
    void SetUp() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_F(ValueStoredForms, EveryTypeWithAFormRoundTripsInBothForms)
{
    for (const FormsTestSample& sample : formsTestSamples()) {
        SCOPED_TRACE(sample.what);
        const FormsTestBytes legacy = formsTestLegacyImage(
            [&](CSArchive& archive) { return WriteValueLegacy(sample.type, sample.bytes.data(), archive); });
        // Serves both reads of the sample; the second one frees the buffer of the first when it
        // stores its own.
        FormsTestValue read;
        ASSERT_EQ(formsTestReadLegacy(legacy, sample.type, read), Status::Ok);
        ASSERT_NE(read, nullptr);
        // The length compared is that of the sample, so a reader that returned a shorter buffer
        // would be read past its end here.
        EXPECT_EQ(std::memcmp(read.get(), sample.bytes.data(), sample.bytes.size()), 0);

        const FormsTestBytes record = formsTestRecordImage(
            [&](CSRecordArchive& archive) { return WriteValueToRecord(sample.type, sample.bytes.data(), archive); });
        // For a 32-bit integer both come to 8, four bytes of size and four of value.
        uint32_t length = 0;
        uint32_t counted = 0;
        ASSERT_EQ(formsTestReadRecord(record, sample.type, read, true, &length, &counted), Status::Ok);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::memcmp(read.get(), sample.bytes.data(), sample.bytes.size()), 0);
        // Every byte read is counted for the caller.
        EXPECT_EQ(counted, length);
    }
}

TEST_F(ValueStoredForms, NullValuesAndTypesWithoutAFormAreStoredAsNull)
{
    // The first six codes are types with a form and are given a null value; the other six are
    // given real bytes and have to end up the same.
    const int32_t types[] = {0, 4, 6, 8, 11, 15, 12, 13, 14, 16, 20, 21};
    // Sixteen readable bytes that are not zero, so a type wrongly taken to have a form would leave
    // them in the image.
    const int32_t dummy[4] = {1, 2, 3, 4};
    for (int32_t type : types) {
        SCOPED_TRACE(type);
        // Memos, BLOBs and 16 upward have no form, whatever they hold.
        const void* value = type >= 12 && type != 15 ? dummy : nullptr;
        const FormsTestBytes legacy =
            formsTestLegacyImage([&](CSArchive& archive) { return WriteValueLegacy(type, value, archive); });
        // Null is a size of zero with nothing after it. Reading it back is Ok with a null pointer,
        // which keeps a stored null apart from a failure.
        EXPECT_EQ(legacy, (FormsTestBytes{0, 0}));
        FormsTestValue read;
        EXPECT_EQ(formsTestReadLegacy(legacy, type, read), Status::Ok);
        EXPECT_EQ(read, nullptr);
        const FormsTestBytes record =
            formsTestRecordImage([&](CSRecordArchive& archive) { return WriteValueToRecord(type, value, archive); });
        uint32_t length = 0;
        EXPECT_EQ(formsTestReadRecord(record, type, read, true, &length), Status::Ok);
        EXPECT_EQ(read, nullptr);
        // In the record form the size alone takes four bytes, so that is the whole body.
        EXPECT_EQ(length, 4u);
    }
}

TEST_F(ValueStoredForms, LegacyImagesHoldALittleEndianSizeThenTheValue)
{
    // The expected images are spelled out by hand, so a change made alike to writer and reader is
    // still noticed. The time 0x01020304 is stored lowest byte first as 4, 3, 2, 1, and the double
    // 1.0 ends in F0 3F, the top of its IEEE pattern.
    const struct {
        const char* what;
        int32_t type;
        FormsTestBytes value;
        FormsTestBytes image;
    } rows[] = {
        {"unsigned 8-bit", DSValueType::UInt8, formsTestBytesOf<uint8_t>(0xAB), {1, 0, 0xAB}},
        {"boolean", DSValueType::Boolean, formsTestBytesOf<int16_t>(1), {2, 0, 1, 0}},
        {"time", DSValueType::Time, formsTestBytesOf<int32_t>(0x01020304), {4, 0, 4, 3, 2, 1}},
        {"number", DSValueType::Number, formsTestBytesOf<double>(1.0), {8, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"date-time", DSValueType::DateTime, formsTestMoment(0x10, 0x20), {8, 0, 0x10, 0, 0, 0, 0x20, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(formsTestLegacyImage(
                      [&](CSArchive& archive) { return WriteValueLegacy(row.type, row.value.data(), archive); }),
            row.image);
    }
    // A string: the size is length + 1, then the archive's own string form.
    const FormsTestBytes text = formsTestText(u"ab");
    const FormsTestBytes image =
        formsTestLegacyImage([&](CSArchive& archive) { return WriteValueLegacy(DSValueType::String, text.data(), archive); });
    // The size counts characters and not bytes: two for "ab" and one for the terminator.
    FormsTestBytes expected{3, 0};
    // The string part is produced by the archive itself, so this test fixes the size and what
    // follows it but not how the archive encodes a string.
    const FormsTestBytes form =
        formsTestLegacyImage([&](CSArchive& archive) { return archive.writeStringSafe(CString(u"ab")); });
    expected.insert(expected.end(), form.begin(), form.end());
    EXPECT_EQ(image, expected);
}

TEST_F(ValueStoredForms, RecordImagesHoldABigEndianSizeThenTheValue)
{
    const FormsTestBytes number = formsTestRecordImage([](CSRecordArchive& archive) {
        const int32_t value = 0x01020304;
        return WriteValueToRecord(DSValueType::Int32, &value, archive);
    });
    // The same record built from single archive calls; comparing the two whole images covers the
    // record header as well.
    const FormsTestBytes byHand = formsTestRecordImage([](CSRecordArchive& archive) {
        const uint32_t status = archive.writeDword(4);
        return status ? status : archive.writeLong(0x01020304);
    });
    EXPECT_EQ(number, byHand);
    // Only the last eight bytes are spelled out, which spares the test any assumption about how
    // long the record header is.
    const FormsTestBytes tail(number.end() - 8, number.end());
    EXPECT_EQ(tail, (FormsTestBytes{0, 0, 0, 4, 1, 2, 3, 4}));

    // A null string takes the 4 bytes of its size; "ab" the size 3 and the
    // archive's string form.
    FormsTestValue read;
    uint32_t length = 0;
    const FormsTestBytes none = formsTestRecordImage(
        [](CSRecordArchive& archive) { return WriteValueToRecord(DSValueType::String, nullptr, archive); });
    ASSERT_EQ(formsTestReadRecord(none, DSValueType::String, read, true, &length), Status::Ok);
    EXPECT_EQ(length, 4u);
    const FormsTestBytes text = formsTestText(u"ab");
    const FormsTestBytes ab = formsTestRecordImage(
        [&](CSRecordArchive& archive) { return WriteValueToRecord(DSValueType::String, text.data(), archive); });
    const FormsTestBytes abByHand = formsTestRecordImage([](CSRecordArchive& archive) {
        const uint32_t status = archive.writeDword(3);
        return status ? status : archive.writeString(u"ab");
    });
    EXPECT_EQ(ab, abByHand);
    uint32_t formLength = 0;
    // A record with the string form alone, written to learn how many bytes that form takes.
    const FormsTestBytes formOnly =
        formsTestRecordImage([](CSRecordArchive& archive) { return archive.writeString(u"ab"); });
    // The read is only a way to get at the body length, which is handed out before the value is
    // read. Three bytes cannot even hold the 32-bit size, so the read fails.
    EXPECT_NE(formsTestReadRecord(formOnly, DSValueType::Blob, read, true, &formLength), Status::Ok);
    EXPECT_EQ(formLength, 3u);
    ASSERT_EQ(formsTestReadRecord(ab, DSValueType::String, read, true, &length), Status::Ok);
    // Four bytes of size and three of string form make seven for "ab".
    EXPECT_EQ(length, 4 + formLength);
}

TEST_F(ValueStoredForms, OlderRecordsHoldASixteenBitSize)
{
    // Made by hand from a 16-bit size of 4 and the value.
    const FormsTestBytes older = formsTestRecordImage([](CSRecordArchive& archive) {
        const uint32_t status = archive.writeWord(4);
        return status ? status : archive.writeLong(-7);
    });
    FormsTestValue read;
    uint32_t counted = 0;
    ASSERT_EQ(formsTestReadRecord(older, DSValueType::Int32, read, false, nullptr, &counted), Status::Ok);
    ASSERT_NE(read, nullptr);
    int32_t value = 0;
    std::memcpy(&value, read.get(), 4);
    EXPECT_EQ(value, -7);
    // Two bytes of size and four of value, where the newer form would count eight.
    EXPECT_EQ(counted, 6u);
    // Read with a 32-bit size, the same bytes are no value of the type.
    EXPECT_NE(formsTestReadRecord(older, DSValueType::Int32, read, true), Status::Ok);
    // `read` still held the buffer with -7 before this last call, so null shows that a failed read
    // also drops the earlier value.
    EXPECT_EQ(read, nullptr);
}

TEST_F(ValueStoredForms, ASizeThatDoesNotFitTheTypeIsAStatus)
{
    // Each size disagrees either with the type or with what follows it. The text written is "abc",
    // whose right size is 4, so 9 and 2 lie on either side of it.
    const struct {
        const char* what;
        int32_t type;
        uint32_t size;
    } rows[] = {
        {"an integer of the wrong width", DSValueType::Int32, 2},
        {"a double of four bytes", DSValueType::Number, 4},
        {"a date-time of four bytes", DSValueType::DateTime, 4},
        {"a memo, which has no form", DSValueType::TransientMemo, 4},
        {"a BLOB, which has no form", DSValueType::Blob, 4},
        {"a type past the last", 40, 4},
        {"a string longer than its text", DSValueType::String, 9},
        {"a string shorter than its text", DSValueType::String, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // For the types other than strings a full four-byte integer follows the size. The row with
        // size 2 therefore has bytes enough, and it is the size that has to be refused.
        const FormsTestBytes record = formsTestRecordImage([&](CSRecordArchive& archive) {
            uint32_t status = archive.writeDword(row.size);
            if (!status)
                status = row.type == DSValueType::String ? archive.writeString(u"abc") : archive.writeLong(1);
            return status;
        });
        FormsTestValue read;
        EXPECT_NE(formsTestReadRecord(record, row.type, read, true), Status::Ok);
        EXPECT_EQ(read, nullptr);
        const FormsTestBytes legacy = formsTestLegacyImage([&](CSArchive& archive) {
            // The cast loses nothing, as the largest size in the table is 9.
            uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(row.size));
            if (!status)
                status = row.type == DSValueType::String ? archive.writeStringSafe(CString(u"abc"))
                                                         : archive.writeLongSafe(1);
            return status;
        });
        EXPECT_NE(formsTestReadLegacy(legacy, row.type, read), Status::Ok);
        EXPECT_EQ(read, nullptr);
    }
}

TEST_F(ValueStoredForms, TruncatedImagesAreAStatusAtEveryLength)
{
    for (const FormsTestSample& sample : formsTestSamples()) {
        SCOPED_TRACE(sample.what);
        const FormsTestBytes legacy = formsTestLegacyImage(
            [&](CSArchive& archive) { return WriteValueLegacy(sample.type, sample.bytes.data(), archive); });
        // Stops one short of the full image, which would be valid. An unsigned 8-bit value has the
        // image 1, 0, 200 and is tried with none, one and two of its bytes; the last of these has
        // a whole size but no value.
        for (size_t cut = 0; cut < legacy.size(); ++cut) {
            SCOPED_TRACE(cut);
            FormsTestValue read;
            EXPECT_NE(formsTestReadLegacy(FormsTestBytes(legacy.begin(), legacy.begin() + cut), sample.type, read),
                Status::Ok);
            EXPECT_EQ(read, nullptr);
        }
        // A record whose value was cut short: the record ends before it.
        const FormsTestBytes whole = formsTestRecordImage(
            [&](CSRecordArchive& archive) { return WriteValueToRecord(sample.type, sample.bytes.data(), archive); });
        // An empty record measures the header, and what the full record has beyond that is the
        // body. This relies on the header being equally long for both.
        const FormsTestBytes header = formsTestRecordImage([](CSRecordArchive&) { return Status::Ok; });
        const size_t body = whole.size() - header.size();
        for (size_t kept = 0; kept < body; ++kept) {
            SCOPED_TRACE(kept);
            // The shortened body is written as a proper record instead of chopping the file, so
            // the record itself is intact and its value is what ends early. A 32-bit integer has a
            // body of 8 and is tried with 0 to 7 bytes kept.
            const FormsTestBytes cut = formsTestRecordImage([&](CSRecordArchive& archive) {
                return archive.writeBytes(whole.data() + header.size(), static_cast<uint32_t>(kept));
            });
            FormsTestValue read;
            EXPECT_NE(formsTestReadRecord(cut, sample.type, read, true), Status::Ok);
            EXPECT_EQ(read, nullptr);
        }
    }
}

TEST_F(ValueStoredForms, ALegacyStringTooLongForItsSixteenBitSizeIsNotWritten)
{
    // With the terminator the size would be 70001, above the 65535 that 16 bits can hold. Cut to
    // 16 bits it would become 4465 and no longer match the text, so the writer has to refuse.
    const std::u16string text(70000, u'x');
    const FormsTestBytes bytes = formsTestText(text);
    CSMemFile file;
    CSArchive archive(&file, CArchive::store, 4096);
    EXPECT_EQ(WriteValueLegacy(DSValueType::String, bytes.data(), archive), Status::NotSupported);
    // The archive is given up without storing anything further, as its contents are not looked at.
    archive.Abort();
}

} // namespace
