// Record 115 of a permanent stream's information: written and read back,
// found past other records, and refused when it ends before its fields.
#include "data/streams/DSPmtStreamInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using StreamInfoBytes = std::vector<uint8_t>;

// The callback writes records into an archive over a memory file, and the bytes are then copied
// straight out of that file. A failed ASSERT inside the callback leaves the callback alone, so
// this helper and the test still run on.
StreamInfoBytes archived(const std::function<void(CSRecordArchive&)>& write)
{
    auto* file = new CSMemFile(1 << 10);
    CSRecordArchive archive(file, 0x700, 0);
    write(archive);
    // The flush has to come before the copy, because the bytes are taken from the file itself and
    // not through the archive.
    EXPECT_EQ(archive.flush(), Status::Ok);
    return StreamInfoBytes(file->data(), file->data() + file->getLength());
}

// Hands back the status of the load unchecked, so that tests of good and of damaged records can
// share it.
uint32_t loadInfo(const StreamInfoBytes& bytes, DSPmtStreamInfo& info)
{
    auto* file = new CSMemFile(1 << 10);
    EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    // Writing left the position at the end of the bytes; without the rewind the archive would
    // start reading there.
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    CSRecordArchive archive(file, 0x700, 0);
    return info.load(archive);
}

// The four bytes of 0x01020304 all differ, so a byte order that differed between store and load
// would show. 0xBEEF and 0xFFFFFFFF have their top bits set, which a narrower or signed path could
// spoil.
DSPmtStreamInfo sampleInfo()
{
    DSPmtStreamInfo info;
    info.streamNumber = 0x01020304;
    info.baseName = u"SavedRecordsStream";
    info.word = 0xBEEF;
    info.first = 0xFFFFFFFF;
    info.second = 17;
    return info;
}

class StreamInfoRecord : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    TestModule m_module;
};

// Two records lie one after the other in a single archive. The second load can succeed only if the
// first one stopped exactly at the end of its own record.
TEST_F(StreamInfoRecord, RoundTripsAndLeavesTheRecordForTheNext)
{
    DSPmtStreamInfo stored = sampleInfo();
    DSPmtStreamInfo empty;
    const StreamInfoBytes bytes = archived([&](CSRecordArchive& archive) {
        ASSERT_EQ(stored.store(archive), Status::Ok);
        ASSERT_EQ(empty.store(archive), Status::Ok);
    });
    auto* file = new CSMemFile(1 << 10);
    ASSERT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    ASSERT_EQ(file->seekToBegin(), Status::Ok);
    CSRecordArchive archive(file, 0x700, 0);
    DSPmtStreamInfo first;
    ASSERT_EQ(first.load(archive), Status::Ok);
    EXPECT_TRUE(first == stored);
    // Starts filled, so that equality with the empty record proves that the load overwrote the old
    // values and did not just leave defaults standing.
    DSPmtStreamInfo second = sampleInfo();
    ASSERT_EQ(second.load(archive), Status::Ok);
    EXPECT_TRUE(second == empty);
}

TEST_F(StreamInfoRecord, IsFoundPastOtherRecords)
{
    DSPmtStreamInfo stored = sampleInfo();
    const StreamInfoBytes bytes = archived([&](CSRecordArchive& archive) {
        // A complete record with another tag and a four-byte body comes first; load has to step
        // over it to reach the one it wants.
        ASSERT_EQ(archive.beginRecord(200, 0x700, 4), Status::Ok);
        ASSERT_EQ(archive.writeDword(5), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        ASSERT_EQ(stored.store(archive), Status::Ok);
    });
    DSPmtStreamInfo read;
    ASSERT_EQ(loadInfo(bytes, read), Status::Ok);
    EXPECT_TRUE(read == stored);
}

TEST_F(StreamInfoRecord, ARecordShorterThanItsFieldsIsDamagedAndChangesNothing)
{
    // Record 115 cut after each of its fields in turn.
    for (int fields = 0; fields < 5; ++fields) {
        // A whole record holds five fields, so the loop's largest value, 4, still lacks the last
        // one. With 3, the body is 9, "Cut" and 1, and both closing dwords are missing.
        const StreamInfoBytes bytes = archived([&](CSRecordArchive& archive) {
            ASSERT_EQ(archive.beginRecord(DSPmtStreamInfo::RecordTag, DSPmtStreamInfo::RecordVersion, 4), Status::Ok);
            if (fields > 0) {
                ASSERT_EQ(archive.writeDword(9), Status::Ok);
            }
            if (fields > 1) {
                ASSERT_EQ(archive.writeString(u"Cut"), Status::Ok);
            }
            if (fields > 2) {
                ASSERT_EQ(archive.writeWord(1), Status::Ok);
            }
            if (fields > 3) {
                ASSERT_EQ(archive.writeDword(2), Status::Ok);
            }
            // The record is closed properly, so what is wrong is its short body and not an archive
            // that breaks off.
            ASSERT_EQ(archive.endRecord(), Status::Ok);
        });
        DSPmtStreamInfo read = sampleInfo();
        EXPECT_EQ(loadInfo(bytes, read), Status::InvalidTlvRecord) << fields << " fields";
        // The values written above differ from the sample's, so a load that assigned each field as
        // it was read would be caught here.
        EXPECT_TRUE(read == sampleInfo()) << fields << " fields";
    }
}

TEST_F(StreamInfoRecord, CopiesAsAUnit)
{
    const DSPmtStreamInfo stored = sampleInfo();
    DSPmtStreamInfo copy(stored);
    EXPECT_TRUE(copy == stored);
    DSPmtStreamInfo assigned;
    assigned = stored;
    EXPECT_TRUE(assigned == stored);
    // One changed field must break the equality, which shows that the comparison takes it into
    // account.
    assigned.second = 18;
    EXPECT_FALSE(assigned == stored);

    const DSTempStreamInfo temporary(1, 2, 3);
    DSTempStreamInfo other;
    // Checked before the assignment: if a default object already equalled 1, 2, 3, the check after
    // it would prove nothing.
    EXPECT_FALSE(other == temporary);
    other = temporary;
    EXPECT_TRUE(other == temporary);
    const DSTempStreamInfo copied(temporary);
    EXPECT_EQ(copied.values[2], 3u);
}

} // namespace
