// The readers that take their bytes in place from the inflated bytes read
// ahead against the general path: the same record read from the compressed
// body and from a plain archive, where every read goes the general way,
// gives the same values, statuses, errors, counters and places. The record
// is moved byte by byte across the end of the bytes read ahead, cut at
// every length, in both string forms, scrambled or not, with a short or a
// long tag, with or without a version word, under the default limits and
// under a field length and a nesting depth the record runs into.
#include "tests/foundation/records/RecordArchiveTestSupport.h"

#include "foundation/records/RecordArchiveLimits.h"

#include <cstring>
#include <string>

using namespace recordtest;

namespace {

constexpr uint16_t InPlaceOuterTag = 7;
constexpr uint16_t InPlaceTrailer = 0xC0DE;
// The inflated bytes the archive reads ahead at a time.
constexpr uint32_t InPlaceAheadSize = 4096;
// The inflated bytes before the inner record but for the padding: the
// padding record's header and the outer record's.
constexpr uint32_t InPlaceBefore = 10;

struct InnerShape {
    uint16_t tag;
    uint16_t version;
    uint16_t lengthSize;
    uint16_t form;
    bool scrambled;
};

const char16_t InnerText[] = u"Quarterly sales \u00e9 \u20ac";

// The inner record as a plain archive writes it: one field of every kind,
// its length field then set to `declared`.
Bytes innerRecord(const InnerShape& shape, uint32_t declared)
{
    Writer writer(Kind::plain);
    CSRecordArchive& archive = *writer.archive;
    archive.setScramble(shape.scrambled);
    archive.setWriteStringForm(shape.form);
    EXPECT_EQ(archive.beginRecord(shape.tag, shape.version, shape.lengthSize), Status::Ok);
    EXPECT_EQ(archive.writeByte(0xA5), Status::Ok);
    EXPECT_EQ(archive.writeBool(true), Status::Ok);
    EXPECT_EQ(archive.writeChar(-3), Status::Ok);
    EXPECT_EQ(archive.writeShort(-12345), Status::Ok);
    EXPECT_EQ(archive.writeWord(0xBEEF), Status::Ok);
    EXPECT_EQ(archive.writeLong(-1234567890), Status::Ok);
    EXPECT_EQ(archive.writeDword(0xFEEDF00Du), Status::Ok);
    EXPECT_EQ(archive.writeDouble(-2.5e-7), Status::Ok);
    EXPECT_EQ(archive.writePackedWord(uint32_t{0x41}), Status::Ok);
    EXPECT_EQ(archive.writePackedWord(uint32_t{0x1234}), Status::Ok);
    EXPECT_EQ(archive.writePackedWord(uint32_t{0x7F}), Status::Ok);
    EXPECT_EQ(archive.writePackedWord(uint32_t{0x80}), Status::Ok);
    EXPECT_EQ(archive.writePackedLong(uint32_t{0x7FFF}), Status::Ok);
    EXPECT_EQ(archive.writePackedLong(uint32_t{0x12345678}), Status::Ok);
    EXPECT_EQ(archive.writeString(InnerText), Status::Ok);
    EXPECT_EQ(archive.writeString(u""), Status::Ok);
    EXPECT_EQ(archive.writeString(InnerText), Status::Ok);
    EXPECT_EQ(archive.writeString(nullptr), Status::Ok);
    EXPECT_EQ(archive.writeWord(0x1357), Status::Ok);
    EXPECT_EQ(archive.endRecord(), Status::Ok);
    Bytes bytes = writer.bytes();
    // The length field follows the flags, the tag and the version word,
    // unscrambled at the top level.
    const uint32_t at = 2 + (shape.tag > 0x3FF ? 2 : 0) + (shape.version != PlainVersion ? 2 : 0);
    for (uint16_t i = 0; i < shape.lengthSize; ++i)
        bytes[at + i] = static_cast<uint8_t>(declared >> (8 * (shape.lengthSize - 1 - i)));
    return bytes;
}

uint32_t wholeLength(const InnerShape& shape)
{
    const Bytes bytes = innerRecord(shape, 0);
    return static_cast<uint32_t>(bytes.size()) - 2 - (shape.tag > 0x3FF ? 2 : 0)
           - (shape.version != PlainVersion ? 2 : 0) - shape.lengthSize;
}

// A record of `padding` bytes, then the outer record holding the inner
// record and a trailing word; in the compressed body behind the header record, or plain; both
// archives plain ones, so that they take the same default version. The
// outer records are scrambled when the inner one is.
Bytes inPlaceDocument(CSRecordArchiveDocument& key, bool compressed, bool scrambled, uint32_t padding,
    const Bytes& inner)
{
    Writer writer(Kind::plain);
    CSRecordArchive& archive = *writer.archive;
    archive.setDocument(&key);
    archive.setScramble(scrambled);
    if (compressed) {
        EXPECT_EQ(archive.writeHeader(), Status::Ok);
    }
    // The padding in a record before the outer one, for findRecord to pass
    // over.
    EXPECT_EQ(archive.beginRecord(InPlaceOuterTag + 1, PlainVersion, 2), Status::Ok);
    const Bytes pad(padding, 0x5C);
    EXPECT_EQ(archive.writeBytes(pad.data(), padding), Status::Ok);
    EXPECT_EQ(archive.endRecord(), Status::Ok);
    EXPECT_EQ(archive.beginRecord(InPlaceOuterTag, PlainVersion, 4), Status::Ok);
    EXPECT_EQ(archive.writeBytes(inner.data(), static_cast<uint32_t>(inner.size())), Status::Ok);
    EXPECT_EQ(archive.writeWord(InPlaceTrailer), Status::Ok);
    EXPECT_EQ(archive.endRecord(), Status::Ok);
    // Room after the outer record, so that a record whose short length is
    // raised past its end is read and passed over in the stream: the two
    // bodies would fail differently at the stream's end.
    EXPECT_EQ(archive.beginRecord(InPlaceOuterTag + 2, PlainVersion, 4), Status::Ok);
    const Bytes room(600, 0x3A);
    EXPECT_EQ(archive.writeBytes(room.data(), static_cast<uint32_t>(room.size())), Status::Ok);
    EXPECT_EQ(archive.endRecord(), Status::Ok);
    EXPECT_EQ(archive.beginRecord(CSRecordArchive::EndTag, PlainVersion, 0), Status::Ok);
    EXPECT_EQ(archive.endRecord(), Status::Ok);
    if (compressed) {
        EXPECT_EQ(archive.finishCompressedWrite(), Status::Ok);
    }
    return writer.bytes();
}

// One read: its status, the error then current, the value's bits, the
// counter, and where the archive stands in the inner record after it.
struct ReadStep {
    uint32_t status = 0;
    uint32_t error = 0;
    uint64_t value = 0;
    uint32_t counter = 0;
    uint32_t offset = 0;
    uint32_t left = 0;
    bool operator==(const ReadStep&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReadStep& step)
{
    return out << "{status " << step.status << " error " << step.error << " value " << step.value << " counter "
               << step.counter << " offset " << step.offset << " left " << step.left << "}";
}

template <typename T> uint64_t inPlaceBitsOf(const T& value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

uint64_t inPlaceBitsOf(const CString& text)
{
    uint64_t hash = 1469598103934665603u;
    for (char16_t unit : text.view())
        hash = (hash ^ unit) * 1099511628211u;
    return hash ^ text.view().size();
}

// Reads the document up to and through the inner record, one step a read,
// stopping after the first failure; then passes over the rest of the inner
// record and reads the outer record's trailer.
std::vector<ReadStep> readInPlaceSteps(CSRecordArchiveDocument& key, bool compressed, const Bytes& stored,
    uint32_t& outcomeStatus)
{
    std::vector<ReadStep> steps;
    outcomeStatus = Status::Ok;
    auto archive = reader(Kind::plain, stored);
    archive->setDocument(&key);
    if (compressed && archive->readHeader() != Status::Ok) {
        outcomeStatus = 1;
        return steps;
    }
    uint16_t version = PlainVersion;
    uint32_t length = 0;
    if (archive->findRecord(InPlaceOuterTag, version, CSRecordArchive::EndTag, length) != Status::Ok) {
        outcomeStatus = 2;
        return steps;
    }
    const uint32_t innerStart = archive->getPosition();
    uint32_t counter = 0;
    // The value is taken once the read is made.
    auto record = [&](uint32_t status, auto valueOf) {
        const uint64_t value = status == Status::Ok ? static_cast<uint64_t>(valueOf()) : 0;
        steps.push_back({status, currentErrorCode(), value, counter, archive->getPosition() - innerStart,
            archive->bytesLeftInRecord()});
        ClearCurrentError();
        return status == Status::Ok;
    };
    uint16_t tag = 0;
    uint16_t innerVersion = 0;
    uint32_t innerLength = 0;
    ClearCurrentError();
    if (record(archive->readRecordHeader(tag, innerVersion, innerLength, &counter),
            [&] { return (uint64_t{tag} << 48) | (uint64_t{innerVersion} << 32) | innerLength; })) {
        uint8_t byte = 0;
        bool flag = false;
        int8_t character = 0;
        int16_t shortValue = 0;
        uint16_t word = 0;
        int32_t longValue = 0;
        uint32_t dword = 0;
        double real = 0;
        uint16_t packed16 = 0;
        uint32_t packed32 = 0;
        int32_t packedLong = 0;
        CString text;
        // Each read only while the ones before it succeeded.
        auto step = [&](auto read, auto valueOf) {
            if (steps.back().status == Status::Ok)
                record(read(), valueOf);
        };
        step([&] { return archive->readByte(byte, counter); }, [&] { return byte; });
        step([&] { return archive->readBool(flag, counter); }, [&] { return flag; });
        step([&] { return archive->readChar(character, counter); }, [&] { return inPlaceBitsOf(character); });
        step([&] { return archive->readShort(shortValue, counter); }, [&] { return inPlaceBitsOf(shortValue); });
        step([&] { return archive->readWord(word, counter); }, [&] { return word; });
        step([&] { return archive->readLong(longValue, counter); }, [&] { return inPlaceBitsOf(longValue); });
        step([&] { return archive->readDword(dword, counter); }, [&] { return dword; });
        step([&] { return archive->readDouble(real, counter); }, [&] { return inPlaceBitsOf(real); });
        for (int i = 0; i < 2; ++i)
            step([&] { return archive->readPackedWord(packed16, counter); }, [&] { return packed16; });
        for (int i = 0; i < 2; ++i)
            step([&] { return archive->readPackedWord(packed32, counter); }, [&] { return packed32; });
        for (int i = 0; i < 2; ++i)
            step([&] { return archive->readPackedLong(packedLong, counter); },
                [&] { return inPlaceBitsOf(packedLong); });
        step([&] { return archive->readString(text, counter); }, [&] { return inPlaceBitsOf(text); });
        for (int i = 0; i < 2; ++i)
            step([&] { return archive->skipString(counter); }, [] { return 0; });
        step([&] { return archive->readString(text, counter); }, [&] { return inPlaceBitsOf(text); });
        step([&] { return archive->readWord(word, counter); }, [&] { return word; });
        record(archive->skipRestOfRecord(), [&] { return 0; });
    }
    uint16_t trailer = 0;
    record(archive->readWord(trailer), [&] { return trailer; });
    return steps;
}

struct InPlaceLimitsCase {
    const char* name;
    uint32_t maxFieldLength;
    uint16_t maxDepth;
};

// The default limits; a field length the text runs past; a depth that
// refuses the inner record.
const InPlaceLimitsCase InPlaceLimits[] = {
    {"default", RecordArchiveLimits().maxFieldLength, RecordArchiveLimits().maxDepth},
    {"short fields", 10, RecordArchiveLimits().maxDepth},
    {"shallow", RecordArchiveLimits().maxFieldLength, 1},
};

class InPlaceReadingTest : public RecordArchiveTest {
protected:
    void TearDown() override
    {
        SetRecordArchiveLimits(m_limits);
        RecordArchiveTest::TearDown();
    }

    RecordArchiveLimits m_limits = GetRecordArchiveLimits();
};

// Compares the compressed body's reading with the plain archive's for one
// shape, padding and declared length; true when the whole inner record was
// read.
void expectSameReading(const InnerShape& shape, uint32_t padding, uint32_t declared, bool& readWhole)
{
    CSRecordArchiveDocument key;
    const Bytes inner = innerRecord(shape, declared);
    uint32_t plainStatus = 0;
    uint32_t compressedStatus = 0;
    const std::vector<ReadStep> plain =
        readInPlaceSteps(key, false, inPlaceDocument(key, false, shape.scrambled, padding, inner), plainStatus);
    const std::vector<ReadStep> compressed =
        readInPlaceSteps(key, true, inPlaceDocument(key, true, shape.scrambled, padding, inner), compressedStatus);
    ASSERT_EQ(plainStatus, Status::Ok);
    ASSERT_EQ(compressedStatus, Status::Ok);
    EXPECT_EQ(compressed, plain);
    readWhole = plain.size() == 22 && plain[20].status == Status::Ok;
}

TEST_F(InPlaceReadingTest, ARecordReadsInTheCompressedBodyAsInAPlainArchiveAtEveryPlaceAndCut)
{
    const InnerShape shapes[] = {
        {0x5A, PlainVersion, 4, 1, true},
        {0x5A, PlainVersion, 4, 1, false},
        {0x5A, PlainVersion, 1, 1, true},
        {0x5A, 0x701, 4, 0, true},
        {0x5A, 0x701, 1, 0, false},
        {0x4A5, 0x701, 4, 1, true},
        {0x4A5, PlainVersion, 1, 0, true},
    };
    for (const InPlaceLimitsCase& limits : InPlaceLimits) {
        RecordArchiveLimits set = m_limits;
        set.maxFieldLength = limits.maxFieldLength;
        set.maxDepth = limits.maxDepth;
        SetRecordArchiveLimits(set);
        for (const InnerShape& shape : shapes) {
            const uint32_t whole = wholeLength(shape);
            const auto innerSize = static_cast<uint32_t>(innerRecord(shape, whole).size());
            // The paddings move the inner record
            // from wholly before the end of the first bytes read ahead,
            // through every place across it, to its start there.
            const uint32_t first = InPlaceAheadSize - InPlaceBefore - innerSize - 4;
            for (uint32_t padding = first; padding <= InPlaceAheadSize - InPlaceBefore; ++padding) {
                // Every cut where the end of the bytes read ahead falls at the
                // record's end, inside its header or at its start, and in its
                // fields at every 29th place; only the whole record elsewhere
                // and under the other limits.
                const uint32_t innerStart = InPlaceBefore + padding;
                const uint32_t innerEnd = innerStart + innerSize;
                const bool crossing = innerEnd >= InPlaceAheadSize && innerStart <= InPlaceAheadSize;
                const bool sweepCuts = limits.maxDepth > 1 && limits.maxFieldLength > 100
                                       && (innerEnd == InPlaceAheadSize || InPlaceAheadSize - innerStart < 8
                                           || (InPlaceAheadSize - innerStart) % 29 == 0);
                const uint32_t longest = shape.lengthSize == 1 ? std::min<uint32_t>(whole, 255) : whole;
                for (uint32_t declared = (crossing && sweepCuts) ? 0 : whole; declared <= longest; ++declared) {
                    SCOPED_TRACE(::testing::Message()
                                 << limits.name << " tag " << shape.tag << " version " << shape.version
                                 << " length size " << shape.lengthSize << " form " << shape.form << " scrambled "
                                 << shape.scrambled << " padding " << padding << " declared " << declared);
                    bool readWhole = false;
                    expectSameReading(shape, padding, declared, readWhole);
                    if (HasFatalFailure() || HasNonfatalFailure())
                        return;
                    // The whole record under the default limits reads every
                    // field.
                    if (declared == whole && limits.maxDepth > 1 && limits.maxFieldLength > 100) {
                        EXPECT_TRUE(readWhole);
                    }
                }
            }
        }
    }
}

// The values read are the ones written, so the two paths do not agree on a
// wrong reading.
TEST_F(InPlaceReadingTest, TheFieldsReadInPlaceAreTheOnesWritten)
{
    const InnerShape shape{0x5A, 0x701, 4, 1, true};
    CSRecordArchiveDocument key;
    const uint32_t whole = wholeLength(shape);
    uint32_t status = 0;
    const std::vector<ReadStep> steps =
        readInPlaceSteps(key, true, inPlaceDocument(key, true, true, 16, innerRecord(shape, whole)), status);
    ASSERT_EQ(status, Status::Ok);
    ASSERT_EQ(steps.size(), 22u);
    const uint64_t expected[] = {
        (uint64_t{0x5A} << 48) | (uint64_t{0x701} << 32) | whole,
        0xA5,
        1,
        inPlaceBitsOf(int8_t{-3}),
        inPlaceBitsOf(int16_t{-12345}),
        0xBEEF,
        inPlaceBitsOf(int32_t{-1234567890}),
        0xFEEDF00Du,
        inPlaceBitsOf(-2.5e-7),
        0x41,
        0x1234,
        0x7F,
        0x80,
        inPlaceBitsOf(int32_t{0x7FFF}),
        inPlaceBitsOf(int32_t{0x12345678}),
        inPlaceBitsOf(CString(InnerText)),
        0,
        0,
        inPlaceBitsOf(CString()),
        0x1357,
        0,
        InPlaceTrailer,
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].status, Status::Ok);
        EXPECT_EQ(steps[i].value, expected[i]);
    }
    EXPECT_EQ(steps[19].left, 0u);
    EXPECT_EQ(steps[20].left, 2u);
}

} // namespace
