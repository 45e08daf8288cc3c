// The sort field infos of the saved records: record 38 and its widened
// offset, the doubling of a string key's older character count, the rule of
// equality that keeps a sort field from being added twice, and the answers
// to another record or a newer one.
#include "data/saved/SRSortFieldInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using SortInfoBytes = std::vector<uint8_t>;

// Runs the given writer against an archive over a memory file and returns the bytes it produced.
// The flush has to come before the copy, so that whatever the archive still holds is in the file
// when its length is taken, and the copy is made while the archive and its file are still alive.
SortInfoBytes sortInfoRecords(const std::function<void(CSRecordArchive&)>& write)
{
    auto* file = new CSMemFile(1 << 10);
    CSRecordArchive archive(file, 0x701, 0);
    write(archive);
    EXPECT_EQ(archive.flush(), Status::Ok);
    return SortInfoBytes(file->data(), file->data() + file->getLength());
}

// The file is made on the heap because the returned archive goes on reading it after this function
// has ended.
std::unique_ptr<CSRecordArchive> sortInfoReader(const SortInfoBytes& bytes)
{
    auto* file = new CSMemFile(1 << 10);
    EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    // Writing leaves the position behind the last byte, so without the seek the archive would
    // start reading at the end of the data.
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    return std::make_unique<CSRecordArchive>(file, 0x701, 0);
}

// The values are picked to reveal mistakes: 70000 does not fit in 16 bits, so a narrowed first
// would come back changed, and value type 6 keeps the length out of the doubling that type 11
// gets.
SRSortFieldInfo sampleSortField()
{
    SRSortFieldInfo info;
    info.valueType = 6;
    info.kind = 0;
    info.length = 8;
    info.offset = 24;
    info.value = 3;
    info.first = 70000;
    info.second = 5;
    info.fieldItem = 12;
    info.direction = 1;
    return info;
}

class SRSortFieldInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_F(SRSortFieldInfoTest, RoundTripsWithTheOffsetsWidthInItsVersion)
{
    struct Case {
        uint32_t offset;
        uint16_t version;
    };
    // 0xFFFF is the last offset that fits in 16 bits and still goes out as 0x701, while 0x12345
    // needs more and raises the record to 0x702. The archive is opened with 0x701 in each case, so
    // the higher version comes from store.
    for (const Case& test : {Case{0x1234, 0x701}, Case{0xFFFF, 0x701}, Case{0x12345, 0x702}}) {
        SRSortFieldInfo written = sampleSortField();
        written.offset = test.offset;
        const SortInfoBytes bytes = sortInfoRecords([&](CSRecordArchive& archive) {
            // A failed assertion here leaves only the lambda, and the test then goes on with the
            // bytes written so far.
            ASSERT_EQ(written.store(archive), Status::Ok);
        });
        // The header is read through a reader of its own, because load reads it again and must
        // start from the first byte.
        auto peek = sortInfoReader(bytes);
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        ASSERT_EQ(peek->readRecordHeader(tag, version, length), Status::Ok);
        EXPECT_EQ(tag, SRSortFieldInfo::RecordTag);
        EXPECT_EQ(version, test.version) << test.offset;
        SRSortFieldInfo read;
        ASSERT_EQ(read.load(*sortInfoReader(bytes)), Status::Ok);
        EXPECT_EQ(read.offset, test.offset);
        EXPECT_EQ(read.first, 70000u);
        EXPECT_EQ(read.fieldItem, 12u);
        EXPECT_EQ(read.direction, 1);
        EXPECT_TRUE(read == written);
    }
}

TEST_F(SRSortFieldInfoTest, AStringKeyCountedInCharactersIsDoubled)
{
    struct Case {
        uint32_t valueType;
        uint16_t length;
        uint32_t itemBytes;
        uint16_t expected;
    };
    // Doubling needs both value type 11 and an item size that matches: 20 characters make 40
    // bytes, which equals the item's 40, so the length becomes 40. With 30 or 0 item bytes it
    // stays 20, and so it does for type 6 even though 40 would match.
    const Case cases[] = {{11, 20, 40, 40}, {11, 20, 30, 20}, {11, 20, 0, 20}, {6, 20, 40, 20}};
    for (const Case& test : cases) {
        SRSortFieldInfo written = sampleSortField();
        written.valueType = test.valueType;
        written.length = test.length;
        const SortInfoBytes bytes = sortInfoRecords([&](CSRecordArchive& archive) {
            ASSERT_EQ(written.store(archive), Status::Ok);
        });
        SRSortFieldInfo read;
        ASSERT_EQ(read.load(*sortInfoReader(bytes), test.itemBytes), Status::Ok);
        EXPECT_EQ(read.length, test.expected) << test.valueType << " " << test.itemBytes;
    }
}

TEST_F(SRSortFieldInfoTest, EqualityComparesOffsetsOnlyWhereTheRecordPlacesTheField)
{
    struct Case {
        const char* name;
        std::function<void(SRSortFieldInfo&)> change;
        uint32_t kind;
        bool withoutItem;
        bool equal;
    };
    // Kind 0 compares the offset. Kind 1 ignores it, with or without a field item, and compares
    // value only when there is no item to identify the field. Direction, length and second are
    // each shown to matter in one case.
    const Case cases[] = {
        {"another offset", [](SRSortFieldInfo& info) { info.offset += 4; }, 0, false, false},
        {"another offset, placed by its item", [](SRSortFieldInfo& info) { info.offset += 4; }, 1, false, true},
        {"another value, placed by its item", [](SRSortFieldInfo& info) { info.value = 9; }, 1, false, true},
        {"another value, no item", [](SRSortFieldInfo& info) { info.value = 9; }, 1, true, false},
        {"another offset, no item", [](SRSortFieldInfo& info) { info.offset += 4; }, 1, true, true},
        {"another direction", [](SRSortFieldInfo& info) { info.direction = 0; }, 1, false, false},
        {"another length", [](SRSortFieldInfo& info) { info.length = 4; }, 0, false, false},
        {"another second value", [](SRSortFieldInfo& info) { info.second = 6; }, 0, false, false},
        {"the same", [](SRSortFieldInfo&) {}, 0, false, true},
    };
    for (const Case& test : cases) {
        SRSortFieldInfo one = sampleSortField();
        one.kind = test.kind;
        if (test.withoutItem)
            one.fieldItem = SRSortFieldInfo::NoFieldItem;
        // Copied after kind and item are set, so the two differ only by the case's change.
        SRSortFieldInfo other = one;
        test.change(other);
        EXPECT_EQ(one == other, test.equal) << test.name;

        // A fresh list for each case makes the counts exact: the first add succeeds, and the
        // second leaves one field if the two are equal and two if not.
        SRRecordSortInfo sort;
        EXPECT_TRUE(sort.addUnlessPresent(one));
        EXPECT_EQ(sort.addUnlessPresent(other), !test.equal) << test.name;
        EXPECT_EQ(sort.fields.size(), test.equal ? 1u : 2u) << test.name;
    }
}

TEST_F(SRSortFieldInfoTest, AnotherRecordOrANewerOneIsRefusedAndChangesNothing)
{
    struct Case {
        uint16_t tag;
        uint16_t version;
        uint32_t expected;
    };
    // Each case has one thing wrong in the header: tag 39 with a version load accepts, or the
    // right tag with 0x703, one above the highest version store writes here.
    for (const Case& test : {Case{39, 0x701, Status::InvalidTlvRecord}, Case{38, 0x703, Status::BadVersion}}) {
        const SortInfoBytes bytes = sortInfoRecords([&](CSRecordArchive& archive) {
            ASSERT_EQ(archive.beginRecord(test.tag, test.version, 4), Status::Ok);
            ASSERT_EQ(archive.writeDword(0x01020304), Status::Ok);
            ASSERT_EQ(archive.endRecord(), Status::Ok);
        });
        // Starting from filled fields rather than defaults lets the comparison below notice a load
        // that changed them before it failed.
        SRSortFieldInfo read = sampleSortField();
        EXPECT_EQ(read.load(*sortInfoReader(bytes)), test.expected) << test.tag;
        EXPECT_TRUE(read == sampleSortField());
    }
    // A record shorter than its fields is damage.
    const SortInfoBytes cut = sortInfoRecords([](CSRecordArchive& archive) {
        // Tag and version are both acceptable here, so the refusal comes from the body, a single
        // word that runs out before the fields do.
        ASSERT_EQ(archive.beginRecord(SRSortFieldInfo::RecordTag, 0x701, 4), Status::Ok);
        ASSERT_EQ(archive.writeWord(1), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    });
    SRSortFieldInfo read = sampleSortField();
    EXPECT_EQ(read.load(*sortInfoReader(cut)), Status::InvalidTlvRecord);
    EXPECT_TRUE(read == sampleSortField());
}

} // namespace
