/*
 * Exercises merging page margins and moving them through two storage forms. Merging is
 * table-driven; the record form is checked by writing margins with inRecord and parsing them back
 * with readInRecord, and the legacy form by running serializeMargins over a file in memory.
 * Expected bytes are built value by value, so a change of field order or width shows up even if
 * writer and reader still agree with each other.
 */
#include "foundation/printers/PageMargins.h"

#include "foundation/object/CSArchive.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/files/CFile.h"
#include "tests/foundation/records/RecordArchiveTestSupport.h"
#include "tests/platform/mfc/files/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <functional>

using recordtest::Bytes;
using recordtest::Kind;
using recordtest::Writer;

namespace {

constexpr int32_t unset = NotSetMargin;

struct MergeCase {
    const char* name;
    PageMargins target;
    PageMargins source;
    PageMargins expected;
};

// Only the sentinel means "leave alone"; zero and negative margins count as set. In "some set",
// {1, 2, 3, 4} merged with {unset, 0, unset, -5} keeps 1 and 3 and takes 0 and -5.
const MergeCase mergeCases[] = {
    {"all set", {1, 2, 3, 4}, {10, 20, 30, 40}, {10, 20, 30, 40}},
    {"none set", {1, 2, 3, 4}, {unset, unset, unset, unset}, {1, 2, 3, 4}},
    {"some set", {1, 2, 3, 4}, {unset, 0, unset, -5}, {1, 0, 3, -5}},
    {"into unset", {unset, unset, unset, unset}, {360, unset, 720, unset}, {360, unset, 720, unset}},
};

TEST(PageMargins, MergeCopiesTheSetMargins)
{
    EXPECT_EQ(NotSetMargin, static_cast<int32_t>(0x80000000u));
    for (const MergeCase& c : mergeCases) {
        SCOPED_TRACE(c.name);
        PageMargins target = c.target;
        mergeMargins(target, c.source);
        EXPECT_EQ(target, c.expected);
    }
}

class PageMarginsRecordTest : public recordtest::RecordArchiveTest {};

// The margins are fields of the definition's record; a record of tag 100
// holds them here, followed by the end record.
Bytes inRecord(const std::function<void(CSRecordArchive&)>& write)
{
    Writer writer(Kind::plain);
    EXPECT_EQ(writer.archive->beginRecord(100, 0x700, 4), 0u);
    write(*writer.archive);
    EXPECT_EQ(writer.archive->endRecord(), 0u);
    EXPECT_EQ(writer.archive->beginRecord(101, 0x700, 0), 0u);
    EXPECT_EQ(writer.archive->endRecord(), 0u);
    return writer.bytes();
}

// The header has to be consumed first, because readMargins reads bare fields of a record that is
// already open. The status returned is that of readMargins alone.
uint32_t readInRecord(const Bytes& bytes, PageMargins& margins)
{
    auto reader = recordtest::reader(Kind::plain, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    EXPECT_EQ(reader->readRecordHeader(tag, version, length), 0u);
    return readMargins(*reader, margins);
}

TEST_F(PageMarginsRecordTest, FourLongsInOrder)
{
    const PageMargins margins{720, unset, -1, 1440};
    const Bytes bytes = inRecord([&](CSRecordArchive& archive) { ASSERT_EQ(writeMargins(archive, margins), 0u); });
    const Bytes expected = inRecord([&](CSRecordArchive& archive) {
        for (int32_t value : margins) {
            ASSERT_EQ(archive.writeLong(value), 0u);
        }
    });
    EXPECT_EQ(bytes, expected);
    PageMargins read{};
    ASSERT_EQ(readInRecord(bytes, read), 0u);
    EXPECT_EQ(read, margins);
}

TEST_F(PageMarginsRecordTest, AShortRecordLeavesTheMarginsAlone)
{
    const Bytes bytes = inRecord([](CSRecordArchive& archive) {
        for (int32_t value : {1, 2, 3}) {
            ASSERT_EQ(archive.writeLong(value), 0u);
        }
    });
    // Three longs are 12 of the 16 bytes the margins need, so the fourth read meets the end of the
    // record even though record 101 follows in the stream. The nines show that values read before
    // the failure do not reach the caller's margins.
    PageMargins read{9, 9, 9, 9};
    EXPECT_EQ(readInRecord(bytes, read), Status::ReadPastEndOfTslvRecord);
    EXPECT_EQ(read, (PageMargins{9, 9, 9, 9}));
}

TEST_F(PageMarginsRecordTest, LegacyFormHasItsVersionWord)
{
    PageMargins margins{100, unset, 300, 400};
    CMemFile file;
    {
        CSArchive archive(&file, CArchive::store);
        ASSERT_EQ(serializeMargins(archive, margins), 0u);
        archive.Close();
    }
    const std::vector<BYTE> bytes = contentsOf(file);
    // One version word and four dwords make 2 + 4 * 4 = 18 bytes, with the unset margin stored as
    // its raw bit pattern.
    const std::vector<BYTE> expected =
        ArchiveBytes().word(0x500).dword(100).dword(0x80000000u).dword(300).dword(400);
    EXPECT_EQ(bytes, expected);

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        uint32_t status;
    };
    const Case cases[] = {
        {"round trip", bytes, 0},
        {"another version", ArchiveBytes().word(0x501).dword(1).dword(2).dword(3).dword(4), Status::BadVersion},
        {"cut short", std::vector<BYTE>(bytes.begin(), bytes.end() - 1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedMemFile input(c.bytes);
        CSArchive archive(&input, CArchive::load);
        PageMargins read{7, 7, 7, 7};
        const uint32_t status = serializeMargins(archive, read);
        // Status 1 in the table stands for any failure: the 17-byte input must be refused, but the
        // exact code is not pinned.
        if (c.status == 1) {
            EXPECT_NE(status, 0u);
        } else {
            EXPECT_EQ(status, c.status);
        }
        EXPECT_EQ(read, c.status == 0 ? margins : (PageMargins{7, 7, 7, 7}));
    }
}

} // namespace
