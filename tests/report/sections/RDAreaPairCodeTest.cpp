/*
 * Stores the three nested codes of a section, reads them back, and pins their bytes. RDSectionCode
 * holds an area code and a number, RDAreaCode a pair code and a header value, and RDAreaPairCode a
 * kind and a group index. Record archives go through store and read, with each inner code as a
 * record inside the outer one; legacy archives go through serialize for both directions, with a
 * version word at each level. In both forms the inner code comes before the outer code's own
 * value.
 */
#include "report/sections/RDAreaPairCode.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

// The four values that make up one full section code. The kind and the group index go to the pair
// code, the header to the area code and the number to the section code.
struct CodeCase {
    uint32_t kind;
    uint16_t groupIndex;
    int16_t header;
    uint16_t number;
};

// Runs each test once for the plain archive and once for the report file archive, so both must
// give the codes back alike.
class RDAreaPairCodeTest : public ReportTest, public ::testing::WithParamInterface<ArchiveKind> {};

// The row with 65535 twice holds the largest value of both 16-bit fields, which would show a loss
// of the upper byte or a sign taken for granted.
const CodeCase kCodes[] = {
    {RDAreaPairCode::PageKind, 0, 1, 0},
    {RDAreaPairCode::ReportKind, 0, 0, 3},
    {RDAreaPairCode::GroupKind, 7, 1, 200},
    {RDAreaPairCode::GroupKind, 65535, 0, 65535},
    {RDAreaPairCode::DetailKind, 0, 1, 1},
    // A kind of 128 and more needs the two-byte packed word.
    {300, 2, 1, 4},
};

TEST_P(RDAreaPairCodeTest, EveryLevelOfTheCodeRoundTripsThroughItsRecord)
{
    for (const CodeCase& entry : kCodes) {
        SCOPED_TRACE(entry.kind);
        RDSectionCode written(RDAreaCode(entry.kind, entry.groupIndex, entry.header), entry.number);
        RDAreaCode area(entry.kind, entry.groupIndex, entry.header);
        RDAreaPairCode pair(entry.kind, entry.groupIndex);
        // The three levels are written one after another into the same archive. A code that reads
        // too much or too little would disturb the next one, and the sentinel shows the same for
        // the last.
        Bytes bytes = writeRecords(GetParam(), nullptr, [&](CSRecordArchive& archive) {
            if (uint32_t status = written.store(archive))
                return status;
            if (uint32_t status = area.store(archive))
                return status;
            if (uint32_t status = pair.store(archive))
                return status;
            return writeSentinel(archive);
        });
        auto reader = readerOf(GetParam(), nullptr, bytes);
        RDSectionCode readSection;
        RDAreaCode readArea;
        RDAreaPairCode readPair;
        ASSERT_EQ(readSection.read(*reader), Status::Ok);
        ASSERT_EQ(readArea.read(*reader), Status::Ok);
        ASSERT_EQ(readPair.read(*reader), Status::Ok);
        expectSentinel(*reader);
        EXPECT_EQ(readSection, written);
        EXPECT_EQ(readArea, area);
        EXPECT_EQ(readPair, pair);
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, RDAreaPairCodeTest, ::testing::Values(ArchiveKind::plain, ArchiveKind::reportFile),
    [](const auto& info) { return std::string(kindName(info.param)); });

TEST_F(ReportTest, PairCodeRecordHoldsThePackedKindAndTheGroupWord)
{
    // The group index 0x0102 has two different bytes, so the expected bytes also show the order:
    // the high byte comes first.
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr,
        [](CSRecordArchive& archive) { return RDAreaPairCode(RDAreaPairCode::GroupKind, 0x0102).store(archive); });
    // Tag 155 with a 1-byte length (0x40), no version word at the default
    // version, then kind 3 as one byte and the group index as a word.
    EXPECT_EQ(bytes, (Bytes{0x40, 155, 3, 3, 0x01, 0x02}));
}

TEST_F(ReportTest, NestedCodesAreEachClosedInsideTheirEnclosingRecord)
{
    RDSectionCode code(RDAreaCode(RDAreaPairCode::DetailKind, 0, 1), 2);
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) { return code.store(archive); });
    // The lengths add up from the inside. The pair code has 3 bytes: kind 4 and a group word of 0.
    // The area code has 8: a 3-byte head, those 3 and the header word 1. The section code has 13:
    // a 3-byte head, those 8 and the number word 2.
    EXPECT_EQ(bytes, (Bytes{0x40, 157, 13, 0x40, 156, 8, 0x40, 155, 3, 4, 0, 0, 0, 1, 0, 2}));
}

TEST_F(ReportTest, LegacyCodesRoundTripAndRefuseAnotherVersionWord)
{
    RDSectionCode code(RDAreaCode(RDAreaPairCode::GroupKind, 4, 0), 9);
    // The same serialize call writes here and reads below; the direction comes from the archive.
    LegacyBytes stored([&](CSArchive& archive) { return code.serialize(archive); });
    RDSectionCode read;
    EXPECT_EQ(stored.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::Ok);
    EXPECT_EQ(read, code);

    // Each of the three levels checks its own version word.
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        // Writes the levels by hand, from the pair code outwards, with 0x501 at the level under
        // test and 0x500 at the others. With level 1 the words are 0x500, 1, 0, then 0x501, 1,
        // then 0x500, 1.
        LegacyBytes damaged([&](CSArchive& archive) {
            for (int i = 0; i < 3; ++i) {
                if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(i == level ? 0x501 : 0x500)))
                    return status;
                if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(1)))
                    return status;
                // The pair code has two words after its version, the kind and the group index,
                // while the area and section codes have one each. Without this extra word the
                // later versions would be read from the wrong place.
                if (i == 0) {
                    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0)))
                        return status;
                }
            }
            return Status::Ok;
        });
        RDSectionCode refused;
        EXPECT_EQ(damaged.read([&](CSArchive& archive) { return refused.serialize(archive); }), Status::BadVersion);
    }
}

TEST_F(ReportTest, LegacyPairKindIsASignedWordWidened)
{
    LegacyBytes stored([](CSArchive& archive) {
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0x500)))
            return status;
        // Written as the 16-bit word 0xFFFE. Read as signed and widened it gives 0xFFFFFFFE;
        // widened without its sign it would give 0x0000FFFE.
        if (uint32_t status = archive.writeShortSafe(-2))
            return status;
        return archive.writeWordSafe(static_cast<uint16_t>(5));
    });
    RDAreaPairCode read;
    EXPECT_EQ(stored.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::Ok);
    EXPECT_EQ(read.getKind(), 0xFFFFFFFEu);
    EXPECT_EQ(read.getGroupIndex(), 5);
}

TEST_F(ReportTest, MissingCodeRecordBeforeTheEndRecordIsNotFound)
{
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [](CSRecordArchive& archive) {
        // Opens and closes a record that holds no code, so the search for the area code meets the
        // end record first and must report that, not take the end for a code.
        if (uint32_t status = archive.beginRecord(101, 0x700, 0))
            return status;
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
    RDAreaCode code;
    EXPECT_EQ(code.read(*reader), Status::TslvRecordNotFound);
}

} // namespace
