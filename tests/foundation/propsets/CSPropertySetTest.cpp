/*
 * Tests that property sets survive being written to a stream and read back, that the bytes follow
 * the property set format, and that damaged streams are refused. Small helpers build little-endian
 * values by hand, so expected bytes do not come from the code under test. Tests fill a
 * CSPropertySet, write it to the fixture's stream, then either read it into a second set or take
 * the bytes, change some and put them back before reading. Positions follow one layout: 28 bytes
 * of header, 20 bytes per section entry, then the sections, whose offsets count from their own
 * start.
 */
#include "foundation/propsets/CSPropertySet.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"
#include "tests/foundation/propsets/PropertyStreamFixture.h"

#include <string>

namespace {

// Two different format identifiers, so a set can hold two sections and a lookup in the wrong one
// can be noticed.
constexpr GUID FormatA = {0x11111111, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB}};
constexpr GUID FormatB = {0xCAFEF00D, 0x0102, 0x0304, {0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C}};

// Shifts take the bytes out lowest first, so the result does not depend on the machine's byte
// order: 0x89ABCDEF gives EF CD AB 89.
std::vector<uint8_t> le32(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
        static_cast<uint8_t>(value >> 24)};
}

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The terminator is part of the value and of its counted length, so "abcd" makes five bytes.
std::vector<uint8_t> text8(const std::string& text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Two bytes per character, low byte first, then a two-byte terminator. Counts stored with such
// text are in characters including the terminator, so "ab" has count 3 and takes 6 bytes.
std::vector<uint8_t> text16(const std::u16string& text)
{
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Consecutive bytes differ, so a value that is shifted, reordered or cut no longer compares equal.
std::vector<uint8_t> sequence(size_t count, uint8_t first)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

// Natural is the form a caller passes to setProperty. It carries no length beside it, so the
// setter must find the size from the type, a terminator or a leading count.
struct TypeCase {
    const char* label;
    uint32_t type;
    std::vector<uint8_t> natural;
    // What getProperty answers: the value after any leading count.
    std::vector<uint8_t> expected;
};

// Plain strings are passed without a count, while blobs, clipboard data and vectors start with one
// and the versioned types with a four-byte number. getProperty leaves off just that first number.
// Elements inside a vector keep theirs: for the texts "ab" and "" the leading 2 goes, but 3 before
// "ab" and 1 before the empty text remain. Elements follow each other without padding in this
// form.
std::vector<TypeCase> typeCases()
{
    const auto blob = sequence(5, 0x40);
    const auto name = text16(u"Name");
    return {
        {"empty", PropertyType::Empty, {}, {}},
        {"int16", PropertyType::Int16, {0x34, 0x12}, {0x34, 0x12}},
        {"boolean", PropertyType::Boolean, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {"int32", PropertyType::Int32, le32(0x89ABCDEF), le32(0x89ABCDEF)},
        {"float", PropertyType::Float, le32(0x3F800000), le32(0x3F800000)},
        {"double", PropertyType::Double, sequence(8, 1), sequence(8, 1)},
        {"currency", PropertyType::Currency, sequence(8, 9), sequence(8, 9)},
        {"date", PropertyType::Date, sequence(8, 17), sequence(8, 17)},
        {"int64", PropertyType::Int64, sequence(8, 25), sequence(8, 25)},
        {"filetime", PropertyType::FileTime, sequence(8, 33), sequence(8, 33)},
        {"classid", PropertyType::ClassId, sequence(16, 50), sequence(16, 50)},
        {"text8", PropertyType::Text8, text8("abc"), text8("abc")},
        {"text8 empty", PropertyType::Text8, text8(""), text8("")},
        {"text16", PropertyType::Text16, text16(u"W\u00e9rt\u20ac"), text16(u"W\u00e9rt\u20ac")},
        {"bstr", PropertyType::Bstr, text16(u"bstr"), text16(u"bstr")},
        {"stream", PropertyType::Stream, name, name},
        {"storage", PropertyType::Storage, name, name},
        {"streamed object", PropertyType::StreamedObject, name, name},
        {"stored object", PropertyType::StoredObject, name, name},
        {"blob", PropertyType::Blob, join({le32(5), blob}), blob},
        {"blob object", PropertyType::BlobObject, join({le32(5), blob}), blob},
        {"clipboard data", PropertyType::ClipboardData, join({le32(3), sequence(3, 7)}), sequence(3, 7)},
        {"versioned stream", PropertyType::VersionedStream, join({le32(2), text16(u"v")}), text16(u"v")},
        {"versioned stream name", PropertyType::VersionedStreamName, join({le32(3), text16(u"ab")}),
            text16(u"ab")},
        {"vector of int16", PropertyType::Vector | PropertyType::Int16, join({le32(3), sequence(6, 1)}),
            sequence(6, 1)},
        {"vector of int32", PropertyType::Vector | PropertyType::Int32, join({le32(2), le32(7), le32(9)}),
            join({le32(7), le32(9)})},
        {"vector of text8", PropertyType::Vector | PropertyType::Text8,
            join({le32(2), le32(3), text8("ab"), le32(1), text8("")}),
            join({le32(3), text8("ab"), le32(1), text8("")})},
        {"vector of text16", PropertyType::Vector | PropertyType::Text16,
            join({le32(1), le32(3), text16(u"xy")}), join({le32(3), text16(u"xy")})},
        {"vector of blobs", PropertyType::Vector | PropertyType::Blob,
            join({le32(2), le32(1), {0xAA}, le32(2), {0xBB, 0xCC}}), join({le32(1), {0xAA}, le32(2), {0xBB, 0xCC}})},
        {"empty vector", PropertyType::Vector | PropertyType::Double, le32(0), {}},
    };
}

// Copies the bytes out, because the pointer refers to memory the set manages. Present tells a null
// answer from a value of zero bytes, which would both give an empty vector.
std::vector<uint8_t> valueOf(const CSPropertySet& set, const GUID& format, uint32_t identifier, bool& present)
{
    uint32_t size = 0;
    const auto* bytes = static_cast<const uint8_t*>(set.getProperty(format, identifier, size));
    present = bytes != nullptr;
    return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

class PropertySetTest : public PropertyStreamFixture {};

} // namespace

TEST_F(PropertySetTest, EveryTypeSurvivesARoundTrip)
{
    const auto cases = typeCases();
    CSPropertySet written;
    ASSERT_NE(written.addSection(FormatA), nullptr);
    // Identifiers start at 2 because 0 holds the dictionary and 1 is the code page in this format.
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        // Only the empty type has no natural bytes, and it gets an explicit null, since data() of
        // an empty vector need not be null. An empty list still passes its count of 0.
        ASSERT_TRUE(written.setProperty(FormatA, static_cast<uint32_t>(i + 2),
            c.natural.empty() ? nullptr : c.natural.data(), c.type))
            << c.label;
    }
    ASSERT_TRUE(written.writeTo(m_stream));

    CSPropertySet read;
    ASSERT_TRUE(read.readFrom(m_stream));
    CSPropertySection* section = read.getSection(FormatA);
    ASSERT_NE(section, nullptr);
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        auto identifier = static_cast<uint32_t>(i + 2);
        // The property is looked up directly as well, because a value of the empty type has no
        // bytes that could prove it was read.
        CSProperty* property = section->findProperty(identifier);
        ASSERT_NE(property, nullptr) << c.label;
        EXPECT_EQ(property->getType(), c.type) << c.label;
        bool present = false;
        EXPECT_EQ(valueOf(read, FormatA, identifier, present), c.expected) << c.label;
        bool writtenPresent = false;
        EXPECT_EQ(valueOf(written, FormatA, identifier, writtenPresent), c.expected) << c.label;
        // Compares the two sets with each other instead of expecting true, so whatever getProperty
        // answers for a value without bytes must be the same before and after the trip.
        EXPECT_EQ(present, writtenPresent) << c.label;
    }
}

// The property itself holds the count in front of the text, which getProperty on the set hides. In
// the stream the value is type, count 5, five text bytes and three zeros: 4 + 4 + 5 + 3 = 16
// bytes.
TEST_F(PropertySetTest, EightBitStringIsCountedAndPaddedToFourBytes)
{
    CSPropertySet set;
    ASSERT_NE(set.addSection(FormatA), nullptr);
    ASSERT_TRUE(set.setProperty(FormatA, 2, "abcd", PropertyType::Text8));

    CSProperty* property = set.getSection(FormatA)->findProperty(2);
    ASSERT_NE(property, nullptr);
    uint32_t size = 0;
    const auto* stored = static_cast<const uint8_t*>(property->getValue(size));
    EXPECT_EQ(std::vector<uint8_t>(stored, stored + size), join({le32(5), text8("abcd")}));

    ASSERT_TRUE(set.writeTo(m_stream));
    auto bytes = streamBytes();
    const size_t section = u32At(bytes, 44);
    ASSERT_EQ(u32At(bytes, section + 4), 2u);
    // The dictionary comes first; the string is the second pair.
    ASSERT_EQ(u32At(bytes, section + 16), 2u);
    const size_t value = section + u32At(bytes, section + 20);
    EXPECT_EQ(u32At(bytes, value), PropertyType::Text8);
    std::vector<uint8_t> afterType(bytes.begin() + static_cast<std::ptrdiff_t>(value + 4),
        bytes.begin() + static_cast<std::ptrdiff_t>(value + 16));
    EXPECT_EQ(afterType, join({le32(5), text8("abcd"), {0, 0, 0}}));
    // The value ends exactly at the section's stated size, so the three padding bytes are counted
    // in that size.
    EXPECT_EQ(value + 16, section + u32At(bytes, section));
}

TEST_F(PropertySetTest, HeaderAndSectionTableFollowTheFormat)
{
    CSPropertySet set;
    ASSERT_NE(set.addSection(FormatA), nullptr);
    ASSERT_NE(set.addSection(FormatB), nullptr);
    // Adding a format that exists returns the section already there, so it neither fails nor makes
    // a duplicate.
    EXPECT_EQ(set.addSection(FormatA), set.getSection(FormatA));
    ASSERT_TRUE(set.setProperty(FormatB, 5, le32(77).data(), PropertyType::Int32));
    ASSERT_TRUE(set.writeTo(m_stream));

    auto bytes = streamBytes();
    // Two sections need 28 + 2 * 20 = 68 bytes before the first one can start, which is also the
    // first offset in the table.
    ASSERT_GE(bytes.size(), 68u);
    EXPECT_EQ(bytes[0], 0xFE);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), 0);
    EXPECT_EQ(u32At(bytes, 4) >> 16, 2u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 24), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(u32At(bytes, 24), 2u);
    EXPECT_EQ(u32At(bytes, 28), FormatA.Data1);
    EXPECT_EQ(u32At(bytes, 44), 68u);
    EXPECT_EQ(u32At(bytes, 48), FormatB.Data1);
    const uint32_t second = u32At(bytes, 64);
    // The sections lie end to end: the second starts where the first one's size says it ends, and
    // the last one ends with the stream. No gap or tail is allowed.
    EXPECT_EQ(second, 68u + u32At(bytes, 68));
    EXPECT_EQ(second + u32At(bytes, second), bytes.size());

    CSPropertySet read;
    ASSERT_TRUE(read.readFrom(m_stream));
    EXPECT_EQ(read.getSectionCount(), 2u);
    EXPECT_EQ(read.getSystemVersion(), set.getSystemVersion());
    bool present = false;
    EXPECT_EQ(valueOf(read, FormatB, 5, present), le32(77));
    // Identifier 5 exists only under the other format, so a lookup that ignored the format would
    // find 77 here.
    EXPECT_FALSE(valueOf(read, FormatA, 5, present).size());
    EXPECT_FALSE(present);
}

TEST_F(PropertySetTest, SectionWithoutNamesStillWritesADictionaryOfOneEntry)
{
    CSPropertySet set;
    ASSERT_NE(set.addSection(FormatA), nullptr);
    ASSERT_TRUE(set.writeTo(m_stream));
    // After the write, the set in memory holds property 0 as well, so the count is 1 although
    // nobody set a property.
    EXPECT_NE(set.getSection(FormatA)->findProperty(0), nullptr);
    EXPECT_EQ(set.getSection(FormatA)->getCount(), 1u);

    auto bytes = streamBytes();
    const size_t section = u32At(bytes, 44);
    ASSERT_EQ(u32At(bytes, section + 8), 0u);
    // The dictionary has no type field: its first four bytes are the entry count. The one entry is
    // identifier 0, length 1 and a single zero byte, the section's own empty name.
    const size_t dictionary = section + u32At(bytes, section + 12);
    EXPECT_EQ(u32At(bytes, dictionary), 1u);
    EXPECT_EQ(u32At(bytes, dictionary + 4), 0u);
    EXPECT_EQ(u32At(bytes, dictionary + 8), 1u);
    EXPECT_EQ(bytes[dictionary + 12], 0);
}

TEST_F(PropertySetTest, DictionaryNamesRoundTripLowerCased)
{
    CSPropertySet set;
    CSPropertySection* section = set.addSection(FormatA);
    ASSERT_NE(section, nullptr);
    section->setName(u"Custom");
    EXPECT_TRUE(section->setPropertyName(7, u"MyValue"));
    // Names are compared without regard to case, so this one is already taken by identifier 7 and
    // is refused. Of the three names, two remain.
    EXPECT_FALSE(section->setPropertyName(8, u"myvalue"));
    // The name is longer than a dictionary entry may hold. It is cut, not refused, and is found
    // afterwards under its first 254 characters. It also has no property behind it, which shows
    // that names are kept on their own.
    EXPECT_TRUE(section->setPropertyName(9, CString(std::u16string(300, u'n').c_str())));
    ASSERT_TRUE(section->setProperty(7, le32(1).data(), PropertyType::Int32));
    ASSERT_TRUE(set.writeTo(m_stream));

    CSPropertySet read;
    ASSERT_TRUE(read.readFrom(m_stream));
    CSPropertySection* back = read.getSection(FormatA);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), CString(u"Custom"));
    EXPECT_EQ(back->getNameCount(), 2);
    uint32_t identifier = 0;
    ASSERT_TRUE(back->lookupName(u"MYVALUE", identifier));
    EXPECT_EQ(identifier, 7u);
    ASSERT_TRUE(back->lookupName(CString(std::u16string(254, u'n').c_str()), identifier));
    EXPECT_EQ(identifier, 9u);
}

TEST_F(PropertySetTest, SettingNeedsTheSectionAndASupportedType)
{
    CSPropertySet set;
    EXPECT_FALSE(set.setProperty(FormatA, 2, le32(1).data(), PropertyType::Int32));
    ASSERT_NE(set.addSection(FormatA), nullptr);
    EXPECT_FALSE(set.setProperty(FormatA, 2, le32(1).data(), PropertyType::Variant));
    EXPECT_FALSE(set.setProperty(FormatA, 2, le32(1).data(), 99));
    EXPECT_TRUE(set.setProperty(FormatA, 2, le32(1).data(), PropertyType::Int32));
    // Setting an identifier again replaces both value and type; the number does not have to be
    // removed first.
    EXPECT_TRUE(set.setProperty(FormatA, 2, "replaced", PropertyType::Text8));
    bool present = false;
    EXPECT_EQ(valueOf(set, FormatA, 2, present), text8("replaced"));

    set.removeProperty(FormatA, 2);
    valueOf(set, FormatA, 2, present);
    EXPECT_FALSE(present);
    set.removeSection(FormatA);
    EXPECT_EQ(set.getSection(FormatA), nullptr);
    EXPECT_EQ(set.getSectionCount(), 0u);
}

// Damages the length of a name and leaves everything else believable, so the limit on names is the
// one reason left to refuse the stream.
TEST_F(PropertySetTest, DictionaryNameLongerThanAllowedFailsTheRead)
{
    CSPropertySet set;
    CSPropertySection* section = set.addSection(FormatA);
    ASSERT_TRUE(section->setPropertyName(4, u"x"));
    ASSERT_TRUE(set.writeTo(m_stream));
    auto bytes = streamBytes();
    const size_t start = u32At(bytes, 44);
    const size_t dictionary = start + u32At(bytes, start + 12);
    // The second entry's length, after the count and the (0, 1, "\0") entry.
    ASSERT_EQ(u32At(bytes, dictionary + 13 + 4), 2u);
    // The dictionary's count takes 4 bytes and its first entry 4 + 4 + 1, so the second entry
    // starts at 13 and its length 4 bytes later. The 400 bytes added below, in the stream and in
    // the section's size, make sure a name of 300 would fit; otherwise the read could fail just
    // for lack of data.
    putU32(bytes, dictionary + 13 + 4, 300);
    bytes.resize(bytes.size() + 400, 'a');
    putU32(bytes, start, u32At(bytes, start) + 400);
    setStreamBytes(bytes);

    CSPropertySet read;
    EXPECT_FALSE(read.readFrom(m_stream));
}

TEST_F(PropertySetTest, TruncatedSectionTableKeepsTheCompleteSections)
{
    // Two sections announced; the first lies right after its pair and is so
    // short that the second pair runs past the end.
    std::vector<uint8_t> bytes = {0xFE, 0xFF, 0, 0};
    appendU32(bytes, 0x0002000A);
    // Fills the class identifier with zeros up to byte 24, where the section count belongs.
    bytes.resize(24, 0);
    appendU32(bytes, 2);
    appendU32(bytes, FormatA.Data1);
    bytes.insert(bytes.end(), {0x22, 0x22, 0x33, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB});
    // The first section starts at 48, directly behind its pair, and is 8 bytes long with no
    // properties, so the stream ends at 56. The second pair would need bytes 48 to 67.
    appendU32(bytes, 48);
    appendU32(bytes, 8);
    appendU32(bytes, 0);
    setStreamBytes(bytes);

    CSPropertySet read;
    // Failure does not empty the set: a false result can still leave sections that were read
    // before the error.
    EXPECT_FALSE(read.readFrom(m_stream));
    EXPECT_NE(read.getSection(FormatA), nullptr);
}

// Mixes a name, a counted text, a list of blobs and a fixed-size value, so the cuts fall inside
// different kinds of data. Even a stream short of its last byte must be refused, and so must an
// empty one.
TEST_F(PropertySetTest, EveryTruncationFailsCleanly)
{
    CSPropertySet set;
    CSPropertySection* section = set.addSection(FormatA);
    ASSERT_TRUE(section->setPropertyName(3, u"named"));
    ASSERT_TRUE(set.setProperty(FormatA, 3, "some text", PropertyType::Text8));
    ASSERT_TRUE(set.setProperty(FormatA, 4, join({le32(2), le32(1), {1}, le32(2), {2, 3}}).data(),
        PropertyType::Vector | PropertyType::Blob));
    ASSERT_TRUE(set.setProperty(FormatA, 5, sequence(8, 1).data(), PropertyType::FileTime));
    ASSERT_TRUE(set.writeTo(m_stream));
    const auto full = streamBytes();

    for (size_t length = 0; length < full.size(); ++length) {
        setStreamBytes(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)));
        CSPropertySet read;
        EXPECT_FALSE(read.readFrom(m_stream)) << length;
    }
}

namespace {

// Where a damaging value goes, relative to the single section of the set
// written by the test below.
enum class Anchor { Stream, Section, FirstValue };

// One four-byte value to write over good data, at an offset counted from the anchor.
struct DamageCase {
    const char* label;
    Anchor anchor;
    size_t offset;
    uint32_t value;
};

} // namespace

TEST_F(PropertySetTest, DamagedCountsAndOffsetsFailTheRead)
{
    // With one property besides the dictionary, the section holds size at 0, count at 4, the
    // dictionary's pair at 8 and the string's pair at 16, so offset 20 is the string's position.
    // The large numbers also catch sums done in 32 bits: a section at 48 with size 0xFFFFFFF0
    // would seem to end at 32.
    const DamageCase cases[] = {
        {"byte order", Anchor::Stream, 0, 0xFFFF},
        {"section count", Anchor::Stream, 24, 0x7FFFFFFF},
        {"section offset", Anchor::Stream, 44, 0x00FFFFFF},
        {"section size", Anchor::Section, 0, 0xFFFFFFF0},
        {"section size below its header", Anchor::Section, 0, 4},
        {"property count", Anchor::Section, 4, 0x10000000},
        {"property offset", Anchor::Section, 20, 0x7FFFFFFF},
        {"property offset into the header", Anchor::Section, 20, 2},
        {"string count", Anchor::FirstValue, 4, 0xFFFFFFFF},
        {"dictionary entry count", Anchor::Section, 0x18, 0x40000000},
    };

    CSPropertySet set;
    ASSERT_NE(set.addSection(FormatA), nullptr);
    ASSERT_TRUE(set.setProperty(FormatA, 2, "text", PropertyType::Text8));
    ASSERT_TRUE(set.writeTo(m_stream));
    const auto original = streamBytes();
    const size_t section = u32At(original, 44);
    const size_t firstValue = section + u32At(original, section + 20);
    // The row for the dictionary's entry count relies on this fixed position: 8 bytes of header
    // plus two pairs of 8 make 0x18.
    ASSERT_EQ(u32At(original, section + 12), 0x18u);

    for (const auto& c : cases) {
        // Starts from the undamaged bytes again, so a failure belongs to this row alone.
        auto bytes = original;
        size_t base = c.anchor == Anchor::Stream ? 0 : c.anchor == Anchor::Section ? section : firstValue;
        putU32(bytes, base + c.offset, c.value);
        setStreamBytes(bytes);
        CSPropertySet read;
        EXPECT_FALSE(read.readFrom(m_stream)) << c.label;
    }
}

TEST_F(PropertySetTest, DamagedVectorCountFailsTheRead)
{
    CSPropertySet set;
    ASSERT_NE(set.addSection(FormatA), nullptr);
    ASSERT_TRUE(set.setProperty(FormatA, 2, join({le32(2), le32(5), le32(6)}).data(),
        PropertyType::Vector | PropertyType::Int32));
    ASSERT_TRUE(set.writeTo(m_stream));
    auto bytes = streamBytes();
    const size_t section = u32At(bytes, 44);
    const size_t value = section + u32At(bytes, section + 20);
    ASSERT_EQ(u32At(bytes, value + 4), 2u);

    // A count of 3 is one element more than the 8 bytes hold. The others test the multiplication
    // by the element size: 0xFFFFFFFF * 4 wraps to 0xFFFFFFFC in 32 bits.
    for (uint32_t count : {3u, 0x20000000u, 0xFFFFFFFFu}) {
        putU32(bytes, value + 4, count);
        setStreamBytes(bytes);
        CSPropertySet read;
        EXPECT_FALSE(read.readFrom(m_stream)) << count;
    }
}

// The lists' blocks fail at each one in turn: the read ends with
// CMemoryException and keeps nothing it made (the sanitizer build checks
// for leaks), until it has blocks enough to finish.
TEST_F(PropertySetTest, AReadThatRunsOutOfMemoryThrowsAndKeepsNothingItMade)
{
    CSPropertySet written;
    ASSERT_NE(written.addSection(FormatA), nullptr);
    const std::vector<uint8_t> number = le32(7);
    ASSERT_TRUE(written.setProperty(FormatA, 2, nullptr, PropertyType::Empty));
    ASSERT_TRUE(written.setProperty(FormatA, 3, number.data(), PropertyType::Int32));
    ASSERT_TRUE(written.setProperty(FormatA, 4, nullptr, PropertyType::Empty));
    ASSERT_TRUE(written.writeTo(m_stream));

    constexpr int32_t mostBlocks = 100;
    // Declared outside the loop because its final value is the result: the number of blocks with
    // which the read first succeeded.
    int32_t allowed = 0;
    for (; allowed < mostBlocks; ++allowed) {
        // A new set for each attempt, so nothing left by a failed read can help the next one
        // along.
        CSPropertySet read;
        try {
            // The limit starts after the set has been built and ends with the try block, so it
            // covers the read alone and the handler and checks run without it.
            const AfxBlockAllocationLimit limit(allowed);
            ASSERT_TRUE(read.readFrom(m_stream)) << allowed;
        } catch (const CMemoryException&) {
            continue;
        }
        bool present = false;
        EXPECT_EQ(valueOf(read, FormatA, 3, present), number);
        break;
    }
    // At least one attempt must have failed, or no exception was ever tested, and one must have
    // finished before the cap, or the loop ran out without a complete read.
    EXPECT_GT(allowed, 0);
    EXPECT_LT(allowed, mostBlocks);
}
