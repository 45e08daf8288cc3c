// The spilled totaller image: the compact summary values, the header and
// level headers, the level-1 name table, and loading damaged images.
#include "totals/spilled/DSSpilledImage.h"
#include "totals/spilled/DSSpilledSummaryValues.h"

#include "data/values/DataValueTypes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "totals/summaries/TotallerStatus.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using ImageBytes = std::vector<uint8_t>;

// The double goes in as its eight bytes in memory, the same form that decoding must give back even
// when the value was stored as a float.
DSSpilledSummaryValue numberSummary(double value)
{
    DSSpilledSummaryValue summary{DSSpilledSummaryValue::Kind::full, std::vector<uint8_t>(8)};
    std::memcpy(summary.bytes.data(), &value, 8);
    return summary;
}

// Serves for dates as well as counts, both being four-byte values here.
DSSpilledSummaryValue countSummary(uint32_t value)
{
    DSSpilledSummaryValue summary{DSSpilledSummaryValue::Kind::full, std::vector<uint8_t>(4)};
    std::memcpy(summary.bytes.data(), &value, 4);
    return summary;
}

// The terminating NUL is part of the value: "ab" takes 6 bytes and an empty text 2.
DSSpilledSummaryValue textSummary(const std::u16string& text)
{
    DSSpilledSummaryValue summary{DSSpilledSummaryValue::Kind::full, std::vector<uint8_t>((text.size() + 1) * 2)};
    std::memcpy(summary.bytes.data(), text.c_str(), summary.bytes.size());
    return summary;
}

// Null and zero are told by the kind alone and carry no bytes.
DSSpilledSummaryValue kindSummary(DSSpilledSummaryValue::Kind kind)
{
    return DSSpilledSummaryValue{kind, {}};
}

// Assembled byte by byte, so the checks read the image as low byte first on whatever machine they
// run.
uint16_t imageU16(const ImageBytes& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t imageU32(const ImageBytes& bytes, size_t at)
{
    // The upper half is widened before the shift; as a promoted `int`, a half of 0x8000 or more
    // would overflow.
    return imageU16(bytes, at) | (static_cast<uint32_t>(imageU16(bytes, at + 2)) << 16);
}

// Writes in place and never grows the image, so `at` and the byte after it must exist.
void setImageU16(ImageBytes& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void setImageU32(ImageBytes& bytes, size_t at, uint32_t value)
{
    setImageU16(bytes, at, static_cast<uint16_t>(value));
    setImageU16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// The error chain is cleared around each test because several of them look up its root cause.
class SpilledImageTest : public ::testing::Test {
protected:
    void SetUp() override { (void)ClearCurrentError(); }
    void TearDown() override { (void)ClearCurrentError(); }
    TestModule m_module;
};

// `code` is the value's two bits in the bitmap, and `valueBytes` is what it adds after the bitmap.
struct SummaryFormCase {
    const char* name;
    DSSpilledSummaryType type;
    DSSpilledSummaryValue value;
    uint8_t code;
    uint32_t valueBytes;
};

TEST_F(SpilledImageTest, EachSummaryValueTakesItsCodeAndForm)
{
    // Code 0 is the value in full, 1 a null, 2 a zero and 3 a short form. The short form is used
    // only where it loses nothing: 2.5 and 1024.75 are exact as floats, 0.1 and -1e30 are not, and
    // 65535 is the last count that fits in 16 bits. A text has a four-byte length before its
    // units.
    const SummaryFormCase cases[] = {
        {"zero sum", {DSValueType::Number, 0}, kindSummary(DSSpilledSummaryValue::Kind::zero), 2, 0},
        {"null", {DSValueType::Number, 0}, kindSummary(DSSpilledSummaryValue::Kind::none), 1, 0},
        {"2.5 as a float", {DSValueType::Number, 0}, numberSummary(2.5), 3, 4},
        {"0.1 as a double", {DSValueType::Number, 0}, numberSummary(0.1), 0, 8},
        {"currency -1e30 as a double", {DSValueType::Currency, 0}, numberSummary(-1e30), 0, 8},
        {"currency 1024.75 as a float", {DSValueType::Currency, 0}, numberSummary(1024.75), 3, 4},
        {"count 65535 as a u16", {DSValueType::UInt32, 0}, countSummary(65535), 3, 2},
        {"count 65536 in full", {DSValueType::UInt32, 0}, countSummary(65536), 0, 4},
        {"text", {DSValueType::String, 0}, textSummary(u"ab"), 0, 4 + 6},
        {"empty text", {DSValueType::String, 0}, textSummary(u""), 0, 4 + 2},
        {"date by its size", {DSValueType::Date, 4}, countSummary(738000), 0, 4},
    };
    for (const auto& c : cases) {
        // The value sits second, after a null, so that its bits are 2 and 3.
        const std::vector<DSSpilledSummaryType> types = {{DSValueType::Number, 0}, c.type};
        const std::vector<DSSpilledSummaryValue> values = {kindSummary(DSSpilledSummaryValue::Kind::none), c.value};
        std::vector<uint8_t> bytes;
        ASSERT_EQ(DSSpilledSummaryValues::encode(types, 2, values, bytes), Status::Ok) << c.name;
        // Two values need four bits, thus one bitmap byte, and the leading null adds nothing. For
        // 2.5 that makes 1 + 4 = 5 bytes.
        ASSERT_EQ(bytes.size(), 1u + c.valueBytes) << c.name;
        EXPECT_EQ(bytes[0] & 3, 1) << c.name;
        // For 2.5 the bitmap byte is 1 | (3 << 2) = 0x0D.
        EXPECT_EQ((bytes[0] >> 2) & 3, c.code) << c.name;
        std::vector<DSSpilledSummaryValue> read;
        uint32_t used = 0;
        ASSERT_EQ(DSSpilledSummaryValues::decode(types, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), read, used),
                  Status::Ok)
            << c.name;
        EXPECT_EQ(used, bytes.size()) << c.name;
        ASSERT_EQ(read.size(), 2u);
        // A short form leaves no trace after decoding: the kind is full again and the bytes have
        // their original width.
        EXPECT_EQ(read[1].kind, c.value.kind) << c.name;
        EXPECT_EQ(read[1].bytes, c.value.bytes) << c.name;
    }
}

TEST_F(SpilledImageTest, AFloatOrDoubleIsWrittenLowByteFirst)
{
    const std::vector<DSSpilledSummaryType> types = {{DSValueType::Number, 0}, {DSValueType::Number, 0}};
    std::vector<uint8_t> bytes;
    ASSERT_EQ(DSSpilledSummaryValues::encode(types, 2, {numberSummary(2.5), numberSummary(0.1)}, bytes), Status::Ok);
    // 2.5f is 0x40200000; 0.1 is 0x3FB999999999999A.
    const std::vector<uint8_t> expected = {0x03, 0x00, 0x00, 0x20, 0x40, 0x9A, 0x99, 0x99,
                                           0x99, 0x99, 0x99, 0xB9, 0x3F};
    // The first byte, 0x03, is the bitmap: code 3 for the short 2.5 and code 0 for the full 0.1.
    // Four and eight bytes follow, 13 in all.
    EXPECT_EQ(bytes, expected);
}

TEST_F(SpilledImageTest, SummariesFromTheFirstBaseCopyOnAreNotStored)
{
    // Five summaries, the third a percentage-base copy: two stored, and
    // the bitmap covers only those two.
    const std::vector<DSSpilledSummaryType> types(5, DSSpilledSummaryType{DSValueType::Number, 0});
    // 0.1 and 0.3 need eight bytes, the other three values four. Each size below is the sum of a
    // prefix of these plus its bitmap.
    const std::vector<DSSpilledSummaryValue> values = {numberSummary(0.1), numberSummary(2.5), numberSummary(7.0),
                                                       numberSummary(0.3), numberSummary(9.0)};
    struct Case {
        uint32_t stored;
        uint32_t size;
    };
    // With nothing stored there is not even a bitmap. Four values fill one bitmap byte exactly, 1
    // + 8 + 4 + 4 + 8 = 25 bytes; the fifth opens a second one, for 30.
    const Case cases[] = {{0, 0}, {1, 1 + 8}, {2, 1 + 8 + 4}, {4, 1 + 8 + 4 + 4 + 8}, {5, 2 + 8 + 4 + 4 + 8 + 4}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        // All five values are passed each time, so `c.stored` alone decides where the encoding
        // ends.
        ASSERT_EQ(DSSpilledSummaryValues::encode(types, c.stored, values, bytes), Status::Ok);
        EXPECT_EQ(bytes.size(), c.size) << c.stored;
        // Two bits a value, rounded up to whole bytes: 4 gives 15 / 8 = 1 and 5 gives 17 / 8 = 2.
        EXPECT_EQ(DSSpilledSummaryValues::bitmapBytes(c.stored), (2 * c.stored + 7) / 8);
        std::vector<DSSpilledSummaryValue> read;
        uint32_t used = 0;
        ASSERT_EQ(DSSpilledSummaryValues::decode(types, c.stored, bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                 read, used),
                  Status::Ok);
        ASSERT_EQ(read.size(), c.stored);
        for (uint32_t i = 0; i < c.stored; ++i)
            EXPECT_EQ(read[i].bytes, values[i].bytes) << c.stored << " " << i;
    }
}

TEST_F(SpilledImageTest, DamagedSummaryValuesAreRefused)
{
    // Short, full, short and full values in turn, so that the cuts below fall in the bitmap, a
    // float, a text length, its units, a 16-bit count and a double.
    const std::vector<DSSpilledSummaryType> types = {
        {DSValueType::Number, 0}, {DSValueType::String, 0}, {DSValueType::UInt32, 0}, {DSValueType::Number, 0}};
    std::vector<uint8_t> bytes;
    ASSERT_EQ(DSSpilledSummaryValues::encode(types, 4, {numberSummary(2.5), textSummary(u"xyz"), countSummary(9),
                                                        numberSummary(0.1)},
                                             bytes),
              Status::Ok);
    // Every cut short of the whole is refused.
    for (uint32_t length = 0; length < bytes.size(); ++length) {
        std::vector<DSSpilledSummaryValue> read;
        uint32_t used = 0;
        EXPECT_EQ(DSSpilledSummaryValues::decode(types, 4, bytes.data(), length, read, used),
                  DSTotallerStatus::SummaryValuesReadFailed)
            << length;
        // Values decoded before the cut must not be handed out along with the failure.
        EXPECT_TRUE(read.empty());
    }
    struct Patch {
        const char* name;
        size_t at;
        uint8_t value;
    };
    // Bitmap at 0; 2.5 at 1..4; the text length at 5..8, its units at 9..16.
    const Patch patches[] = {
        {"odd text length", 5, 7},
        {"text length past the end", 8, 0x10},
        {"text without its NUL", 15, 'q'},
        {"short code on a text", 0, 0x0F},
    };
    // "xyz" with its NUL is 8 bytes long. The patches turn that length into 7, then into
    // 0x10000008, then put a letter in the NUL. The last sets the text's two bits to 3, a short
    // form that texts do not have.
    for (const auto& patch : patches) {
        std::vector<uint8_t> damaged = bytes;
        damaged[patch.at] = patch.value;
        std::vector<DSSpilledSummaryValue> read;
        uint32_t used = 0;
        EXPECT_EQ(DSSpilledSummaryValues::decode(types, 4, damaged.data(), static_cast<uint32_t>(damaged.size()), read,
                                                 used),
                  DSTotallerStatus::SummaryValuesReadFailed)
            << patch.name;
    }
}

// The words are the first record number, the first position, the record count and the offset of
// the summary values. Ranges have the same shape; in a merged group the first and last words hold
// range indexes instead.
void appendGroupRecord(DSSpilledStructCollection& collection, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
{
    const uint32_t words[4] = {w0, w1, w2, w3};
    ASSERT_EQ(collection.append(words), Status::Ok);
}

// Three levels: the report; five customers of 10, 10, 20, 20 and 10
// records (one named with 49 characters, one with 50); seven orders of 10,
// the last merged from two ranges, with hierarchy entries.
void fillSampleImage(DSSpilledImage& image)
{
    const std::vector<DSSpilledSummaryType> types = {{DSValueType::Number, 0}, {DSValueType::UInt32, 0}};
    // The offset is the size of the level's values before encoding, which is right only because
    // `encode` appends to the vector it is given.
    const auto summaries = [&](DSSpilledImageLevel& level, double sum, uint32_t count) {
        const auto offset = static_cast<uint32_t>(level.summaryValues.size());
        EXPECT_EQ(DSSpilledSummaryValues::encode(types, 2, {numberSummary(sum), countSummary(count)},
                                                 level.summaryValues),
                  Status::Ok);
        return offset;
    };
    DSSpilledImageLevel& report = image.level(0);
    ASSERT_EQ(report.groups.setCapacity(1), Status::Ok);
    // 70 is the sum of the customers' records, and also of the orders', so every level covers the
    // same records.
    appendGroupRecord(report.groups, 0, 0, 70, summaries(report, 1234.5, 70));
    DSSpilledImageLevel& customers = image.level(1);
    const uint32_t customerRecords[5] = {10, 10, 20, 20, 10};
    // The increment adds the current customer's count before moving on to the next, giving first
    // records 0, 10, 20, 40 and 60.
    for (uint32_t g = 0, first = 0; g < 5; first += customerRecords[g++]) {
        appendGroupRecord(customers.groups, first, first, customerRecords[g],
                          summaries(customers, g * 0.1, customerRecords[g]));
        // The names are 1, 49, 50, 4 and 5 units long, each of a letter of its own. The two long
        // ones sit on either side of the limit for a stored name.
        customers.names.push_back(g == 1 ? std::u16string(49, u'a' + g)
                                         : g == 2 ? std::u16string(50, u'a' + g) : std::u16string(g + 1, u'a' + g));
    }
    DSSpilledImageLevel& orders = image.level(2);
    // The tests that load this sample set the same flag on level 2 of the receiving image before
    // they call `load`.
    orders.hierarchical = true;
    for (uint32_t g = 0; g < 6; ++g) {
        appendGroupRecord(orders.groups, g * 10, g * 10, 10, summaries(orders, g * 2.5, 10));
        uint8_t entry[6];
        // An entry packs a 16-bit and a 32-bit field into 6 bytes without padding. The values vary
        // with `g` so that entries in the wrong order would be seen.
        DSSpilledHierarchyEntry{static_cast<uint16_t>(g % 2), g}.put(entry);
        ASSERT_EQ(orders.hierarchy.append(entry), Status::Ok);
    }
    // Encoded once, with both ranges pointing at the same offset.
    const uint32_t merged = summaries(orders, 99.0, 10);
    // The low bits of the first word are the index of the first range, 0, and the last word is the
    // index of the last range, 1. The group still states its own first position, 60, and its
    // count, 10.
    appendGroupRecord(orders.groups, DSSpilledImageFormat::MergedBit | DSSpilledImageFormat::MergeFlagBit | 0, 60, 10, 1);
    appendGroupRecord(orders.ranges, 60, 60, 4, merged);
    // Records 66 to 71 sit at positions 64 to 69. The gap after record 63 is what makes number and
    // position differ.
    appendGroupRecord(orders.ranges, 66, 64, 6, merged);
    uint8_t entry[6];
    DSSpilledHierarchyEntry{0, 0}.put(entry);
    // The merged group gets an entry too, which keeps the hierarchy at seven entries for seven
    // groups.
    ASSERT_EQ(orders.hierarchy.append(entry), Status::Ok);
}

ImageBytes writeSampleImage(uint32_t padding, uint32_t& length)
{
    DSSpilledImage image(3);
    fillSampleImage(image);
    CSMemFile file;
    // The filler is not zero, so an offset wrongly taken from the start of the file would read
    // something conspicuous.
    const std::vector<uint8_t> prefix(padding, 0xEE);
    if (padding != 0) {
        EXPECT_EQ(file.write(prefix.data(), padding), Status::Ok);
    }
    EXPECT_EQ(image.write(file), Status::Ok);
    EXPECT_EQ(image.getBase(), padding);
    length = image.getLength();
    // Returns the whole file, prefix included, while `length` counts the image alone. The two
    // agree only without padding.
    return ImageBytes(file.data(), file.data() + file.getLength());
}

// `base` and `length` are passed on as given, even where they disagree with the bytes; the damage
// tests rely on that. The file is gone on return, so afterwards only what `load` put into `image`
// can be looked at.
uint32_t loadImageBytes(const ImageBytes& bytes, uint32_t base, uint32_t length, DSSpilledImage& image)
{
    CSMemFile file;
    // The shortest cut has no bytes at all and is loaded from an empty file.
    if (!bytes.empty()) {
        EXPECT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }
    (void)ClearCurrentError();
    return image.load(file, base, length);
}

TEST_F(SpilledImageTest, TheImageHasItsHeaderLevelHeadersAndLayout)
{
    uint32_t length = 0;
    const ImageBytes bytes = writeSampleImage(0, length);
    ASSERT_EQ(bytes.size(), length);
    // The header runs to byte 38: version, its own length, the level count and a zero in 16 bits
    // each, then the remaining fields up to the 32-bit reserved word at 34.
    EXPECT_EQ(imageU16(bytes, 0), 0x0901);
    EXPECT_EQ(imageU16(bytes, 2), 38);
    EXPECT_EQ(imageU16(bytes, 4), 3);
    EXPECT_EQ(imageU16(bytes, 6), 0);
    EXPECT_EQ(imageU32(bytes, 8), 0u);
    EXPECT_EQ(imageU32(bytes, 24), DSSpilledImageFormat::None);
    EXPECT_EQ(imageU16(bytes, 32), 0x0B00);
    EXPECT_EQ(imageU32(bytes, 34), 0u);
    // Summary values follow the headers, the deepest level first.
    const size_t levels = 38;
    // Within a 44-byte level header the summary offset is at 24 and the summary length at 28. The
    // counts and offsets of groups and ranges stand before them, the hierarchy offset at 32 and
    // the names offset at 40.
    const uint32_t level2Summary = imageU32(bytes, levels + 2 * 44 + 24);
    const uint32_t level1Summary = imageU32(bytes, levels + 44 + 24);
    const uint32_t level0Summary = imageU32(bytes, levels + 24);
    EXPECT_EQ(level2Summary, 38u + 3 * 44);
    // Each level's values begin where those of the next deeper level end. Level 2 begins at 38 + 3
    // * 44 = 170, directly after the headers.
    EXPECT_EQ(level1Summary, level2Summary + imageU32(bytes, levels + 2 * 44 + 28));
    EXPECT_EQ(level0Summary, level1Summary + imageU32(bytes, levels + 44 + 28));
    for (uint32_t l = 0; l < 3; ++l) {
        const size_t at = levels + l * 44;
        EXPECT_EQ(imageU32(bytes, at), 44u) << l;
        EXPECT_EQ(imageU16(bytes, at + 4), 16) << l;
        EXPECT_EQ(imageU16(bytes, at + 6), 16) << l;
        EXPECT_EQ(imageU32(bytes, at + 36), DSSpilledImageFormat::None) << l;
    }
    // Level 0's groups come right after the summary values.
    EXPECT_EQ(imageU32(bytes, levels + 12), level0Summary + imageU32(bytes, levels + 28));
    EXPECT_EQ(imageU32(bytes, levels + 8), 1u);
    EXPECT_EQ(imageU32(bytes, levels + 44 + 8), 5u);
    EXPECT_EQ(imageU32(bytes, levels + 2 * 44 + 8), 7u);
    // Only the two runs of the merged order are ranges; ordinary groups need none.
    EXPECT_EQ(imageU32(bytes, levels + 2 * 44 + 16), 2u);
    EXPECT_NE(imageU32(bytes, levels + 2 * 44 + 32), DSSpilledImageFormat::None);
    // Level 1 alone has a name table, so the names offset of the other two levels is `None`.
    EXPECT_NE(imageU32(bytes, levels + 44 + 40), DSSpilledImageFormat::None);
    EXPECT_EQ(imageU32(bytes, levels + 40), DSSpilledImageFormat::None);
    EXPECT_EQ(imageU32(bytes, levels + 2 * 44 + 40), DSSpilledImageFormat::None);
}

TEST_F(SpilledImageTest, AnImageLoadsBackWithItsRecordsNamesAndValues)
{
    // The second round puts the image at an odd base, where offsets counted from the start of the
    // file, or reads that need alignment, would go wrong.
    for (const uint32_t padding : {0u, 77u}) {
        uint32_t length = 0;
        const ImageBytes bytes = writeSampleImage(padding, length);
        // Filled the same way a second time, so the loaded records are compared with the ones in
        // memory before any writing.
        DSSpilledImage written(3);
        fillSampleImage(written);
        DSSpilledImage image(3);
        image.level(2).hierarchical = true;
        CSMemFile file;
        ASSERT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        ASSERT_EQ(image.load(file, padding, length), Status::Ok) << padding;
        for (uint16_t l = 0; l < 3; ++l) {
            const DSSpilledImageLevel& level = image.level(l);
            const DSSpilledImageLevel& source = written.level(l);
            // The counts are asserted first because the loop reads both collections at the same
            // index.
            ASSERT_EQ(level.groups.getCount(), source.groups.getCount()) << l;
            for (uint32_t g = 0; g < level.groups.getCount(); ++g)
                EXPECT_EQ(std::memcmp(level.groups.getAt(g), source.groups.getAt(g), 16), 0) << l << " " << g;
            ASSERT_EQ(level.ranges.getCount(), source.ranges.getCount()) << l;
            for (uint32_t r = 0; r < level.ranges.getCount(); ++r)
                EXPECT_EQ(std::memcmp(level.ranges.getAt(r), source.ranges.getAt(r), 16), 0) << l << " " << r;
            ASSERT_EQ(level.hierarchy.getCount(), source.hierarchy.getCount()) << l;
            for (uint32_t h = 0; h < level.hierarchy.getCount(); ++h)
                EXPECT_EQ(std::memcmp(level.hierarchy.getAt(h), source.hierarchy.getAt(h), 6), 0) << l << " " << h;
        }
        const std::vector<DSSpilledSummaryType> types = {{DSValueType::Number, 0}, {DSValueType::UInt32, 0}};
        struct ValueCase {
            uint16_t level;
            uint32_t group;
            double sum;
        };
        // The sums are compared byte for byte, so customer 3 is written as 3 * 0.1, which is not
        // the same double as 0.3. Group 6 of level 2 is the merged one: its last word is a range
        // index, so its values must be found through its ranges.
        const ValueCase values[] = {{0, 0, 1234.5}, {1, 0, 0.0}, {1, 3, 3 * 0.1}, {2, 4, 10.0}, {2, 6, 99.0}};
        for (const auto& v : values) {
            std::vector<uint8_t> summary;
            ASSERT_EQ(image.readSummaryBytes(file, v.level, v.group, summary), Status::Ok);
            std::vector<DSSpilledSummaryValue> read;
            uint32_t used = 0;
            ASSERT_EQ(DSSpilledSummaryValues::decode(types, 2, summary.data(), static_cast<uint32_t>(summary.size()),
                                                     read, used),
                      Status::Ok);
            EXPECT_EQ(read[0].bytes, numberSummary(v.sum).bytes) << v.level << " " << v.group;
        }
        for (uint32_t g = 0; g < 5; ++g) {
            std::u16string name;
            // A name too long to be stored is no failure: group 2 gives `Ok`, false and an empty
            // text, leaving the caller to get the name some other way.
            bool stored = false;
            ASSERT_EQ(image.readName(file, g, name, stored), Status::Ok);
            // 49 characters and the NUL make 100 bytes, stored; 50 are not.
            EXPECT_EQ(stored, g != 2) << g;
            EXPECT_EQ(name, stored ? written.level(1).names[g] : std::u16string()) << g;
        }
    }
}

TEST_F(SpilledImageTest, AMergedGroupLocatesItsRecordsThroughItsRanges)
{
    uint32_t length = 0;
    const ImageBytes bytes = writeSampleImage(0, length);
    DSSpilledImage image(3);
    image.level(2).hierarchical = true;
    CSMemFile file;
    ASSERT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    ASSERT_EQ(image.load(file, 0, length), Status::Ok);
    // Ordinary groups hold positions 0 to 59 as their own record numbers;
    // the merged group's runs are 60-63 and 66-71.
    for (uint32_t position = 0; position < 70; ++position) {
        uint32_t number = 0;
        ASSERT_EQ(image.locateRecord(position, number), Status::Ok) << position;
        // Position 63 is record 63, position 64 is record 66 and position 69 is record 71.
        EXPECT_EQ(number, position < 64 ? position : position + 2) << position;
    }
    uint32_t number = 0;
    // 70 is the first position past the report's records.
    EXPECT_EQ(image.locateRecord(70, number), DSTotallerStatus::SpilledLocateFailed);
}

struct VersionCase {
    uint16_t version;
    uint32_t status;
};

TEST_F(SpilledImageTest, OnlyTheVersionsThisEngineReadsAreLoaded)
{
    // The refused versions lie right beside accepted ones: 0x0900 and 0x0902 around 0x0901, and
    // 0x054F just under 0x0550.
    const VersionCase cases[] = {
        {0x0901, Status::Ok},
        {0x0552, Status::Ok},
        {0x0550, Status::Ok},
        {0x0900, DSTotallerStatus::ImageVersionRefused},
        {0x0902, DSTotallerStatus::ImageVersionRefused},
        {0x054F, DSTotallerStatus::ImageVersionRefused},
        {0xFFFF, DSTotallerStatus::ImageVersionRefused},
    };
    uint32_t length = 0;
    const ImageBytes sample = writeSampleImage(0, length);
    for (const auto& c : cases) {
        ImageBytes bytes = sample;
        // Only the version word changes. The older versions load with the longer headers of the
        // sample because the header lengths are stated in the image.
        setImageU16(bytes, 0, c.version);
        DSSpilledImage image(3);
        image.level(2).hierarchical = true;
        EXPECT_EQ(loadImageBytes(bytes, 0, length, image), c.status) << std::hex << c.version;
    }
}

// `wide` chooses between a 32-bit and a 16-bit patch. In the narrow case `value` is cut to 16
// bits, so it has to fit.
struct ImageDamage {
    const char* name;
    size_t at;
    uint32_t value;
    bool wide;
    uint32_t status;
};

// Every patch touches one field of a good image, so the refusal can be laid to that field alone.
TEST_F(SpilledImageTest, DamagedImagesAreRefusedBeforeAnythingIsAllocated)
{
    constexpr size_t L0 = 38;
    constexpr size_t L1 = 38 + 44;
    constexpr size_t L2 = 38 + 88;
    // Some values are chosen for what 32-bit arithmetic makes of them. 0x10000000 groups of 16
    // bytes come to exactly 2^32, which wraps to 0 and would seem to fit. Lengths 23 and 31 are
    // one short of the smallest headers, 24 and 32. The names offset of 38 lies inside the image
    // and is refused only because level 2 may have no names.
    const ImageDamage cases[] = {
        {"level count", 4, 2, false, DSTotallerStatus::ImageHeaderDamaged},
        {"header length below 24", 2, 23, false, DSTotallerStatus::ImageHeaderDamaged},
        {"header length past the image", 2, 0xFFFF, false, DSTotallerStatus::ImageHeaderDamaged},
        {"reserved word", 34, 1, true, DSTotallerStatus::ImageHeaderDamaged},
        {"grid entries without a grid", 8, 3, true, DSTotallerStatus::ImageHeaderDamaged},
        {"level header length", L1, 31, true, DSTotallerStatus::ImageHeaderDamaged},
        {"level header past the image", L2, 0x7FFFFFFF, true, DSTotallerStatus::ImageHeaderDamaged},
        {"group record size", L1 + 4, 15, false, DSTotallerStatus::ImageHeaderDamaged},
        {"range record size", L2 + 6, 32, false, DSTotallerStatus::ImageHeaderDamaged},
        {"report with two groups", L0 + 8, 2, true, DSTotallerStatus::ImageHeaderDamaged},
        {"group count past the image", L1 + 8, 0x10000000, true, DSTotallerStatus::ImageHeaderDamaged},
        {"group count wrapping", L1 + 8, 0xFFFFFFFF, true, DSTotallerStatus::ImageHeaderDamaged},
        {"groups offset past the image", L1 + 12, 0xFFFFFFF0, true, DSTotallerStatus::ImageHeaderDamaged},
        {"no groups offset", L1 + 12, 0xFFFFFFFF, true, DSTotallerStatus::ImageHeaderDamaged},
        {"ranges counted without an offset", L1 + 16, 1, true, DSTotallerStatus::ImageHeaderDamaged},
        {"ranges past the image", L2 + 16, 0x01000000, true, DSTotallerStatus::ImageHeaderDamaged},
        {"summary length past the image", L1 + 28, 0xFFFFFF00, true, DSTotallerStatus::ImageHeaderDamaged},
        {"hierarchy past the image", L2 + 32, 0xFFFFFFF0, true, DSTotallerStatus::ImageHeaderDamaged},
        {"names on level 2", L2 + 40, 38, true, DSTotallerStatus::ImageHeaderDamaged},
        {"names past the image", L1 + 40, 0xFFFFFFF0, true, DSTotallerStatus::ImageHeaderDamaged},
    };
    uint32_t length = 0;
    const ImageBytes sample = writeSampleImage(0, length);
    for (const auto& c : cases) {
        ImageBytes bytes = sample;
        if (c.wide)
            setImageU32(bytes, c.at, c.value);
        else
            setImageU16(bytes, c.at, static_cast<uint16_t>(c.value));
        DSSpilledImage image(3);
        image.level(2).hierarchical = true;
        EXPECT_EQ(loadImageBytes(bytes, 0, length, image), c.status) << c.name;
        // Taken right after the load, which began with a cleared chain, so that it holds this
        // case's records only.
        const CSErrorInfoRef chain = GetCurrentError();
        // A level header's damage is said beneath the header's.
        if (c.at >= L0 && c.at < L2 + 44) {
            // The load answers with the header's status and keeps the level's as the root. Patches
            // below `L0` hit the image header itself and have no such cause beneath them.
            EXPECT_EQ(GetRootCauseCode(chain), DSTotallerStatus::LevelHeaderDamaged) << c.name;
        }
    }
}

TEST_F(SpilledImageTest, DamagedLevelContentsAreRefused)
{
    uint32_t length = 0;
    const ImageBytes sample = writeSampleImage(0, length);
    // The places to patch are read from the sample's own level headers, so they hold even if the
    // encoded size of the summary values changes. With a base of 0, an offset is also an index
    // into the bytes.
    const uint32_t level2Groups = imageU32(sample, 38 + 88 + 12);
    const uint32_t level1Groups = imageU32(sample, 38 + 44 + 12);
    const uint32_t names = imageU32(sample, 38 + 44 + 40);
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
    };
    // Group records are 16 bytes, so `6 * 16` is the merged order; with ranges 0 and 1 only, an
    // index of 2 is past the end. Name entries are 8 bytes, an offset and then a length: `names +
    // 4` is the length for customer 0, and `2 * 8 + 4` that of customer 2, whose name is not
    // stored. 102 is the first even length over the limit of 100.
    const Case cases[] = {
        {"summary offset past the level's values", level1Groups + 12, 0x00FFFFFF},
        {"merged group's last range past the ranges", level2Groups + 6 * 16 + 12, 2},
        {"merged group's first range after its last", level2Groups + 6 * 16, DSSpilledImageFormat::MergedBit | 2},
        {"name length odd", names + 4, 7},
        {"name too long to be stored", names + 4, 102},
        {"name past the image", names, 0x7FFFFFF0},
        {"no name with a length", names + 2 * 8 + 4, 4},
    };
    for (const auto& c : cases) {
        ImageBytes bytes = sample;
        setImageU32(bytes, c.at, c.value);
        DSSpilledImage image(3);
        image.level(2).hierarchical = true;
        // Here the level's status comes back from `load` itself, not wrapped in the header's as
        // for a damaged level header.
        EXPECT_EQ(loadImageBytes(bytes, 0, length, image), DSTotallerStatus::LevelHeaderDamaged) << c.name;
    }
}

TEST_F(SpilledImageTest, EveryCutOfAnImageIsRefused)
{
    uint32_t length = 0;
    const ImageBytes sample = writeSampleImage(0, length);
    for (uint32_t cut = 0; cut < length; ++cut) {
        // First the file ends early while the full length is claimed; further down the file is
        // whole and the claimed length is short. Either alone must be enough for a refusal.
        const ImageBytes bytes(sample.begin(), sample.begin() + cut);
        DSSpilledImage image(3);
        image.level(2).hierarchical = true;
        // The length said and the bytes there both fall short.
        EXPECT_NE(loadImageBytes(bytes, 0, length, image), Status::Ok) << cut;
        DSSpilledImage told(3);
        told.level(2).hierarchical = true;
        EXPECT_NE(loadImageBytes(sample, 0, cut, told), Status::Ok) << cut;
    }
}

// A one-level image with a 24-byte header and a level header of
// `levelHeaderLength` bytes, at `base`.
ImageBytes shortHeaderImage(uint32_t base, uint32_t legacy1, uint32_t legacy2, uint32_t levelHeaderLength)
{
    // The zeros in front stand for whatever came before the image. All offsets written below count
    // from `base`, except the two legacy positions, which go in as the caller gives them.
    ImageBytes bytes(base, 0);
    const auto u16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    const auto u32 = [&](uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    };
    // Version, header length, one level and a zero take 8 bytes. With the four words that follow,
    // the two legacy positions at 12 and 16 among them, the header is exactly 24.
    u16(0x0552);
    u16(24);
    u16(1);
    u16(0);
    u32(0);
    u32(legacy1);
    u32(legacy2);
    u32(0);
    // The single group record follows the level header directly: at 56 for a header of 32 bytes,
    // at 64 for one of 40.
    const uint32_t groups = 24 + levelHeaderLength;
    u32(levelHeaderLength);
    u16(16);
    u16(16);
    u32(1);
    u32(groups);
    u32(0);
    u32(0xFFFFFFFF);
    // The summary values are empty, and their offset is the end of the image, which must still be
    // accepted.
    u32(groups + 16);
    u32(0);
    // The fields up to here fill 32 bytes. A longer level header adds the hierarchy offset and one
    // more word, both empty; the names offset would need 44.
    if (levelHeaderLength >= 36)
        u32(0xFFFFFFFF);
    if (levelHeaderLength >= 40)
        u32(0xFFFFFFFF);
    // One group of 9 records without summary values.
    u32(0);
    u32(0);
    u32(9);
    u32(0xFFFFFFFF);
    return bytes;
}

TEST_F(SpilledImageTest, AShortHeaderDerivesTheGridOffsetsFromTheLegacyPositions)
{
    struct Case {
        uint32_t base;
        uint32_t legacy1;
        uint32_t legacy2;
        uint32_t levelHeaderLength;
        uint32_t keyTable;
        uint32_t gridData;
    };
    // In the second case the level headers end at 100 + 24 + 40 = 164, which matches, so the base
    // is taken off both: 110 becomes 10 and 164 becomes 64. In the third they end at 156, not 34,
    // so 12 and 34 stay as they are.
    const Case cases[] = {
        // The second position is where the level headers end: both absolute.
        {0, 10, 24 + 32, 32, 10, 56},
        {100, 110, 100 + 24 + 40, 40, 10, 64},
        // Otherwise they are offsets already.
        {100, 12, 34, 32, 12, 34},
        {0, 7, 5, 40, 7, 5},
    };
    for (const auto& c : cases) {
        const ImageBytes bytes = shortHeaderImage(c.base, c.legacy1, c.legacy2, c.levelHeaderLength);
        DSSpilledImage image(1);
        ASSERT_EQ(loadImageBytes(bytes, c.base, static_cast<uint32_t>(bytes.size()) - c.base, image), Status::Ok)
            << c.base << " " << c.levelHeaderLength;
        EXPECT_EQ(image.header().gridKeyTableOffset, c.keyTable);
        EXPECT_EQ(image.header().gridDataOffset, c.gridData);
        // A 24-byte header has no room for this word, so the loader has to supply it.
        EXPECT_EQ(image.header().gridFormatWord, DSSpilledImageFormat::LegacyGridFormatWord);
        EXPECT_EQ(image.level(0).header.hierarchyOffset, DSSpilledImageFormat::None);
        // None of these level headers reaches the names offset, so it must read as absent and not
        // as whatever bytes follow.
        EXPECT_EQ(image.level(0).header.namesOffset, DSSpilledImageFormat::None);
        ASSERT_EQ(image.level(0).groups.getCount(), 1u);
        uint32_t count = 0;
        // The record count is the third word, at byte 8. It is copied out because the record
        // pointer need not be aligned for a 32-bit read.
        std::memcpy(&count, image.level(0).groups.getAt(0) + 8, 4);
        EXPECT_EQ(count, 9u);
    }
}

} // namespace

namespace {

// `text` and `used` count only where `status` is `Ok`.
struct FixedBlockCase {
    const char* name;
    std::vector<uint8_t> block;
    bool unicode;
    uint32_t status;
    std::u16string text;
    uint32_t used;
};

TEST_F(SpilledImageTest, OlderImagesKeepTextsInPlaceInABlockOfFixedSize)
{
    // A short number, then a text of at most 8 bytes, then a null.
    const std::vector<DSSpilledSummaryType> types = {
        {DSValueType::Number, 0}, {DSValueType::String, 8}, {DSValueType::Number, 0}};
    // One bitmap byte, then full width for each value: 8 for a number even if it is short or null,
    // and the declared 8 for the text. This is the room set aside, not what a given block uses.
    EXPECT_EQ(DSSpilledSummaryValues::fixedBlockBytes(types, 3), 1u + 8 + 8 + 8);
    EXPECT_EQ(DSSpilledSummaryValues::fixedBlockBytes(types, 2), 1u + 8 + 8);
    // Bitmap 0b01'00'11: short, full, null.
    const uint8_t bitmap = 0x13;
    const std::vector<uint8_t> number = {0x00, 0x00, 0x20, 0x40};
    // The text has no length in front and runs to its NUL. The null at the end adds no bytes.
    const auto block = [&](std::vector<uint8_t> text) {
        std::vector<uint8_t> bytes = {bitmap};
        bytes.insert(bytes.end(), number.begin(), number.end());
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    const FixedBlockCase cases[] = {
        {"UTF-16", block({'a', 0, 'b', 0, 0, 0, 0xEE}), true, Status::Ok, u"ab", 11},
        {"8-bit", block({'x', 'y', 'z', 0, 0xEE}), false, Status::Ok, u"xyz", 9},
        {"empty", block({0, 0}), true, Status::Ok, u"", 7},
        {"UTF-16 without its NUL", block({'a', 0, 'b', 0, 'c'}), true, DSTotallerStatus::SummaryValuesReadFailed, u"", 0},
        {"8-bit without its NUL", block({'x', 'y'}), false, DSTotallerStatus::SummaryValuesReadFailed, u"", 0},
        {"cut in the number", {bitmap, 0x00, 0x00}, true, DSTotallerStatus::SummaryValuesReadFailed, u"", 0},
    };
    // The first block uses 1 + 4 + 6 = 11 bytes, the second 1 + 4 + 4 = 9 and the empty text 1 + 4
    // + 2 = 7. The trailing 0xEE must not be counted.
    for (const auto& c : cases) {
        std::vector<DSSpilledSummaryValue> values;
        uint32_t used = 0;
        EXPECT_EQ(DSSpilledSummaryValues::decodeFixedBlock(types, 3, c.block.data(),
                                                           static_cast<uint32_t>(c.block.size()), c.unicode, values,
                                                           used),
                  c.status)
            << c.name;
        if (c.status != Status::Ok) {
            // The number is good in two of the failing blocks, yet it is not handed out.
            EXPECT_TRUE(values.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(used, c.used) << c.name;
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[0].bytes, numberSummary(2.5).bytes) << c.name;
        // An 8-bit text comes back widened to UTF-16 with its NUL, so "xyz" is 8 bytes whichever
        // way it was stored.
        EXPECT_EQ(values[1].bytes, textSummary(c.text).bytes) << c.name;
        EXPECT_EQ(values[2].kind, DSSpilledSummaryValue::Kind::none) << c.name;
    }
}

} // namespace
