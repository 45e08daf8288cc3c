// The chart curve record body and the tail of curve entries a chart's
// record may end with.
#include "analysis/chart/RDChartCurveInfo.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using reporttest::ArchiveKind;

class ChartCurveInfoTest : public reporttest::ReportTest {};

constexpr uint16_t ChartCurveTestTag = 60;

// The bytes of record ChartCurveTestTag holding what `write` writes, then
// the sentinel.
reporttest::Bytes chartCurveRecord(const std::function<uint32_t(CSRecordArchive&)>& write)
{
    // Each step runs only while status is still zero, so the first failure is what the caller gets
    // and nothing more is written after it. The sentinel goes in after endRecord, outside the
    // record, so a reader that leaves the record at the wrong place won't find it.
    return reporttest::writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(ChartCurveTestTag, 0x700, 4);
        status = status ? status : write(archive);
        status = status ? status : archive.endRecord();
        return status ? status : reporttest::writeSentinel(archive);
    });
}

TEST_F(ChartCurveInfoTest, ABodyRoundTripsInFifteenOrSixteenBytes)
{
    struct Case {
        uint32_t word;
        uint32_t bodyLength;
    };
    // The body grows by one byte with the packed word: 0x7F is the last value that fits in one
    // byte and 0x80 the first that needs two, hence 15 and then 16 bytes.
    const Case cases[] = {{0, 15}, {0x7F, 15}, {0x80, 16}, {RDChartCurveInfo::MostWord, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        RDChartCurveInfo written;
        written.word = c.word;
        // 0xFFFF and -32768 sit at the ends of their 16-bit ranges, so a mix-up of signed and
        // unsigned reading would change them.
        written.unsignedValues[2] = 0xFFFF;
        written.signedValues[0] = -32768;
        written.signedValues[3] = 7;
        written.useCount = 5;
        const reporttest::Bytes bytes = chartCurveRecord([&](CSRecordArchive& archive) { return written.store(archive); });
        auto reader = reporttest::readerOf(ArchiveKind::plain, nullptr, bytes);
        uint16_t version = 0x700;
        uint32_t length = 0;
        ASSERT_EQ(reader->findRecord(ChartCurveTestTag, version, 101, length), Status::Ok);
        EXPECT_EQ(reader->bytesLeftInRecord(), c.bodyLength);
        RDChartCurveInfo read;
        ASSERT_EQ(read.load(*reader), Status::Ok);
        EXPECT_EQ(read.word, c.word);
        // The test never sets this element; 1 is what a fresh object holds.
        EXPECT_EQ(read.unsignedValues[0], 1);
        EXPECT_EQ(read.unsignedValues[2], 0xFFFF);
        EXPECT_EQ(read.signedValues[0], -32768);
        EXPECT_EQ(read.signedValues[3], 7);
        EXPECT_EQ(read.useCount, 0) << "the use count is not stored";
        ASSERT_EQ(reader->endRecordRead(), Status::Ok);
        reporttest::expectSentinel(*reader);
    }
}

TEST_F(ChartCurveInfoTest, AWordAPackedWordCannotHoldIsRefused)
{
    RDChartCurveInfo info;
    // One past the largest word must be reported as NotSupported, not cut down to fit.
    info.word = RDChartCurveInfo::MostWord + 1;
    auto archive = reporttest::makeArchive(ArchiveKind::plain, new CSMemFile(256));
    EXPECT_EQ(info.store(*archive), Status::NotSupported);
}

TEST_F(ChartCurveInfoTest, TheTailIsReadPastEntryByEntryAndACutOneFails)
{
    // Count and entries are given separately so that the stored count can disagree with what
    // follows it.
    const auto tail = [](int16_t count, int32_t entries) {
        return [count, entries](CSRecordArchive& archive) {
            uint32_t status = archive.writeShort(count);
            for (int32_t n = 0; n < entries && !status; ++n) {
                for (int16_t value : {int16_t{1}, int16_t{-2}, int16_t{3}})
                    status = status ? status : archive.writeShort(value);
                RDChartCurveInfo info;
                // Entry 0 holds word 0 and takes 6 + 15 = 21 bytes; entry 1 holds 200, which needs
                // a second byte, and takes 22. A reader that steps by a fixed size would therefore
                // miss the closing dword.
                info.word = static_cast<uint32_t>(200 * n);
                status = status ? status : info.store(archive);
            }
            return status ? status : archive.writeDword(0xC0FFEE);
        };
    };
    struct Case {
        const char* what;
        int16_t count;
        int32_t entries;
        bool read;
    };
    // A negative count reads as no entries. With a count of 3 and one entry, only the 4 bytes of
    // the closing dword are left where at least 21 are needed, so the read has to fail.
    const Case cases[] = {
        {"no entry", 0, 0, true},
        {"two entries", 2, 2, true},
        {"a negative count", -1, 0, true},
        {"a count past the entries", 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reader = reporttest::readerOf(ArchiveKind::plain, nullptr, chartCurveRecord(tail(c.count, c.entries)));
        uint16_t version = 0x700;
        uint32_t length = 0;
        ASSERT_EQ(reader->findRecord(ChartCurveTestTag, version, 101, length), Status::Ok);
        const uint32_t status = readChartCurveTail(*reader);
        if (!c.read) {
            EXPECT_NE(status, Status::Ok);
            continue;
        }
        ASSERT_EQ(status, Status::Ok);
        uint32_t after = 0;
        ASSERT_EQ(reader->readDword(after), Status::Ok);
        EXPECT_EQ(after, 0xC0FFEEu) << "the tail ends where its last entry does";
    }
}

} // namespace
