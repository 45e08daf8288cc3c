// The opening that every legacy reader shares.
#include "report/records/RecordFormat.h"

#include "foundation/object/CSArchive.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

// The two words a legacy reader meets first: its base's word and the
// version word, then a word of its own.
LegacyBytes baseAndVersion(uint16_t version)
{
    // The lambda takes the version by value. It writes three words in order, for instance 0xB45E,
    // 0x0500, 0x1234, and passes on the first status that is not 0.
    return LegacyBytes([version](CSArchive& archive) -> uint32_t {
        for (uint16_t word : {uint16_t{0xB45E}, version, uint16_t{0x1234}}) {
            if (uint32_t status = archive.writeWordSafe(word))
                return status;
        }
        return 0;
    });
}

TEST_F(ReportTest, LegacyLoadReadsTheBaseThenAVersionInItsRange)
{
    struct Case {
        uint16_t version;
        uint16_t newest;
        uint32_t status;
    };
    // The accepted range runs from 0x500 up to the newest version the caller names, both ends
    // included. So 0x502 passes when the newest is 0x503, 0x501 fails when the newest is 0x500,
    // and 0x4FF fails below the lower end.
    const Case cases[] = {
        {0x500, 0x500, Status::Ok},
        {0x501, 0x501, Status::Ok},
        {0x503, 0x503, Status::Ok},
        {0x502, 0x503, Status::Ok},
        {0x501, 0x500, Status::BadVersion},
        {0x504, 0x503, Status::BadVersion},
        {0x4FF, 0x503, Status::BadVersion},
        {0x000, 0x500, Status::BadVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        LegacyBytes bytes = baseAndVersion(c.version);
        uint16_t base = 0;
        uint16_t version = 0;
        uint16_t next = 0;
        const uint32_t status = bytes.read([&](CSArchive& archive) -> uint32_t {
            // Stands in for a base class's own load: it takes the first word, which leaves the
            // version word next in the archive.
            auto loadBase = [&] { return archive.readWordSafe(base); };
            if (uint32_t failed = RecordFormat::beginLegacyLoad(archive, loadBase, c.newest, version))
                return failed;
            return archive.readWordSafe(next);
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(base, 0xB45E);
        // The version read is handed out even when it is refused, so 0x504 is still seen here
        // beside BadVersion.
        EXPECT_EQ(version, c.version);
        // On success the archive stands just behind the version word, so the reader's own word
        // follows. On a refusal the lambda returns before that read, and the 0 set above remains.
        EXPECT_EQ(next, c.status == Status::Ok ? 0x1234 : 0);
    }
}

TEST_F(ReportTest, LegacyLoadRefusesAStoringArchiveBeforeTheBaseCanWrite)
{
    bool baseCalled = false;
    LegacyBytes bytes([&](CSArchive& archive) -> uint32_t {
        auto loadBase = [&] {
            baseCalled = true;
            // Would put a word into the archive if it were ever called. The flag and the file
            // length of 0 below both show that the direction is checked before the base gets its
            // turn.
            return archive.writeWordSafe(1);
        };
        EXPECT_EQ(RecordFormat::beginLegacyLoad(archive, loadBase), Status::NotSupported);
        EXPECT_EQ(RecordFormat::beginLegacyLoad(archive), Status::NotSupported);
        return 0;
    });
    EXPECT_FALSE(baseCalled);
    EXPECT_EQ(bytes.file().getLength(), 0u);
}

TEST_F(ReportTest, LegacyLoadStopsAtAFailingBase)
{
    LegacyBytes bytes = baseAndVersion(0x500);
    uint16_t next = 0;
    const uint32_t status = bytes.read([&](CSArchive& archive) -> uint32_t {
        // The base reads nothing and fails with a status that differs from BadVersion, so the
        // result shows that the base's own status comes through unchanged.
        if (uint32_t failed = RecordFormat::beginLegacyLoad(archive, [] { return Status::DiskFull; }))
            return failed;
        return archive.readWordSafe(next);
    });
    EXPECT_EQ(status, Status::DiskFull);
    // Without a base the first word is taken for the version, and refused.
    EXPECT_EQ(bytes.read([](CSArchive& archive) { return RecordFormat::beginLegacyLoad(archive); }),
        Status::BadVersion);
    // Still 0, because the failing load returned before the reader's own word was read.
    EXPECT_EQ(next, 0);
}

} // namespace
