// The platform the saved data was produced on: record 9 and its older
// archive form, read back, refused when newer, and damaged.
#include "data/state/DSDataSourcePlatformInfo.h"
#include "data/state/ReportStateStatus.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>

namespace {

using reporttest::ArchiveKind;
using reporttest::Bytes;

// Writes platform records into memory, reads them back through DSDataSourcePlatformInfo, and
// checks the returned status together with the code left in the info. written() supplies the
// bytes, record() frames a body of the test's choosing on top of it, and load() reads such bytes
// into an info preset to 7, so that a 7 found afterwards shows a failed load changed nothing. The
// older form takes another path, through LegacyBytes and serialize(), which reads but does not
// store.
class PlatformInfoTest : public reporttest::ReportTest {
protected:
    Bytes written(const std::function<uint32_t(CSRecordArchive&)>& write)
    {
        return reporttest::writeRecords(ArchiveKind::plain, &m_report, write);
    }

    // Record 9 as `version` with `body` written inside it.
    Bytes record(uint16_t version, const std::function<uint32_t(CSRecordArchive&)>& body)
    {
        return written([&](CSRecordArchive& archive) {
            uint32_t status = archive.beginRecord(DSDataSourcePlatformInfo::RecordTag, version, 1);
            // Each step runs only while the status is still zero, so the first failure is what
            // comes back and the steps after it are skipped.
            status = status ? status : body(archive);
            status = status ? status : archive.endRecord();
            return status ? status : reporttest::writeSentinel(archive);
        });
    }

    // Loads `bytes` into an info whose code was 7 before; the status.
    uint32_t load(const Bytes& bytes, DSDataSourcePlatformInfo& info)
    {
        info.setPlatform(7);
        auto archive = reporttest::readerOf(ArchiveKind::plain, &m_report, bytes);
        return info.load(*archive);
    }

    // Writers and readers are given its address, so it has to outlive them; as a fixture member it
    // outlasts the locals of a test body.
    reporttest::TestReport m_report;
};

TEST_F(PlatformInfoTest, TheCodeReadsBackAndTellsTheCurrentPlatform)
{
    EXPECT_EQ(DSDataSourcePlatformInfo().getPlatform(), 2u);
    EXPECT_TRUE(DSDataSourcePlatformInfo::isSupportedPlatform());
    struct Case {
        uint32_t platform;
        bool current;
    };
    // Codes other than 2, zero included, load without error and come back unchanged; they merely
    // do not count as the current platform.
    for (const Case& c : {Case{2, true}, Case{1, false}, Case{3, false}, Case{5, false}, Case{0, false}}) {
        SCOPED_TRACE(c.platform);
        DSDataSourcePlatformInfo stored;
        stored.setPlatform(c.platform);
        const Bytes bytes = written([&](CSRecordArchive& archive) {
            uint32_t status = stored.store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
        DSDataSourcePlatformInfo read;
        auto archive = reporttest::readerOf(ArchiveKind::plain, &m_report, bytes);
        ASSERT_EQ(read.load(*archive), Status::Ok);
        EXPECT_EQ(read.getPlatform(), c.platform);
        EXPECT_EQ(read.isCurrentPlatform(), c.current);
        // The sentinel was written straight after the record, so finding it here shows that load()
        // consumed the record exactly, neither less nor more.
        reporttest::expectSentinel(*archive);
        read.setCurrentPlatform();
        EXPECT_TRUE(read.isCurrentPlatform());
    }
}

TEST_F(PlatformInfoTest, ANewerOrDamagedRecordIsRefusedAndChangesNothing)
{
    auto packedTwo = [](CSRecordArchive& archive) { return archive.writePackedWord(uint32_t{2}); };
    auto nothing = [](CSRecordArchive&) { return Status::Ok; };
    // Whole, these bytes are the control at the end of the test; their first half serves as the
    // record cut short.
    const Bytes good = record(DSDataSourcePlatformInfo::RecordVersion, packedTwo);
    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t status;
    };
    // A status of 0 in a row means that some failure is expected but not which one; the other rows
    // name the exact status.
    const Case cases[] = {
        {"a newer version", record(0x0702, packedTwo), Status::BadVersion},
        {"a record without its code", record(DSDataSourcePlatformInfo::RecordVersion, nothing), 0},
        {"the end of the data sources first",
            written([](CSRecordArchive& archive) {
                // The stop tag stands where the platform record is looked for, so the load must
                // report a missing record instead of reading on.
                uint32_t status = archive.beginRecord(DSDataSourcePlatformInfo::StopTag, 0x0701, 1);
                status = status ? status : archive.endRecord();
                return status;
            }),
            Status::TslvRecordNotFound},
        {"no bytes at all", Bytes(), 0},
        {"a record cut short", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DSDataSourcePlatformInfo info;
        const uint32_t status = load(c.bytes, info);
        EXPECT_NE(status, Status::Ok);
        if (c.status) {
            EXPECT_EQ(status, c.status);
        }
        EXPECT_EQ(info.getPlatform(), 7u);
    }
    // The undamaged bytes do replace the preset 7 with 2, so the refusals above come from the
    // damage and not from how the records are made.
    DSDataSourcePlatformInfo info;
    ASSERT_EQ(load(good, info), Status::Ok);
    EXPECT_EQ(info.getPlatform(), 2u);
}

TEST_F(PlatformInfoTest, TheOlderFormIsReadOnly)
{
    // The older form has no record around it: a version word, then the code as a short.
    reporttest::LegacyBytes stored([](CSArchive& archive) {
        uint32_t status = archive.writeWordSafe(uint16_t{0x0500});
        return status ? status : archive.writeShortSafe(1);
    });
    DSDataSourcePlatformInfo info;
    ASSERT_EQ(stored.read([&](CSArchive& archive) { return info.serialize(archive); }), Status::Ok);
    EXPECT_EQ(info.getPlatform(), 1u);
    EXPECT_FALSE(info.isCurrentPlatform());

    // One version above 0x0500 is already refused, even though a readable code follows.
    reporttest::LegacyBytes newer([](CSArchive& archive) {
        uint32_t status = archive.writeWordSafe(uint16_t{0x0501});
        return status ? status : archive.writeShortSafe(2);
    });
    EXPECT_EQ(newer.read([&](CSArchive& archive) { return info.serialize(archive); }), Status::BadVersion);

    // The version is accepted here and the read of the code fails. The error left by the refusal
    // above is cleared first, so that the codes checked next belong to this read.
    reporttest::LegacyBytes cut([](CSArchive& archive) { return archive.writeWordSafe(uint16_t{0x0500}); });
    ClearCurrentError();
    EXPECT_EQ(cut.read([&](CSArchive& archive) { return info.serialize(archive); }),
        ReportStateStatus::PlatformInfoFailed);
    EXPECT_EQ(reporttest::currentErrorCode(), ReportStateStatus::PlatformInfoFailed);
    // PlatformInfoFailed is only the outer error; the failure that led to it stays beneath as the
    // root cause.
    EXPECT_NE(GetRootCauseCode(GetCurrentError()), ReportStateStatus::PlatformInfoFailed);
    // The same info went through both failed reads and still holds the 1 from the first.
    EXPECT_EQ(info.getPlatform(), 1u);

    // The status is carried out through this variable because the callback itself reports Ok. It
    // starts as Ok, so a callback that did not run would fail the check below.
    uint32_t storing = Status::Ok;
    reporttest::LegacyBytes refused([&](CSArchive& archive) {
        storing = info.serialize(archive);
        return Status::Ok;
    });
    EXPECT_EQ(storing, Status::NotSupported);
}

} // namespace
