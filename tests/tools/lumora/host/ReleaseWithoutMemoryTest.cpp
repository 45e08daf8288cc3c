// What is released while memory has run out: a record archive destroyed in
// the middle of a compressed write, and a device context whose set-up runs
// out part way. Nothing may abort, and nothing may be kept (the sanitizer
// build checks for leaks).
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/RDReportFileArchive.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/PrivateTempFolder.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/FailingAllocations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class ReleaseWithoutMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.path().empty());
        ASSERT_TRUE(std::filesystem::create_directory(temporaryFolder()));
    }

    // Not plain ASCII, so that the name of a temporary file in it takes
    // more than one byte a character.
    std::filesystem::path temporaryFolder() const { return m_folder.path() / "temporäre Dateien"; }

    TemporaryFolder m_folder;
    ScopedEnvironment m_tmpdir{"TMPDIR", temporaryFolder().c_str()};
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
    ScopedEnvironment m_cups{"LUMORA_CUPS", "off"};
};

// The compressed body goes to the archive's own file as its outermost
// records end, so a record still open is held in memory, never in a
// temporary file: destroyed without memory, the archive lets go of it and
// leaves no file behind.
TEST_F(ReleaseWithoutMemoryTest, AnArchiveDestroyedMidWriteLeavesNoFileBehind)
{
    auto archive = std::make_unique<RDReportFileArchive>(new CSMemFile(1 << 16));
    archive->setCloseFileOnDestroy(true);
    ASSERT_EQ(archive->writeHeader(), Status::Ok);
    ASSERT_EQ(archive->beginRecord(100, 0x700, 4), Status::Ok);
    ASSERT_EQ(archive->writeString(u"Quarterly sales"), Status::Ok);
    EXPECT_TRUE(entriesLeftIn(temporaryFolder()).empty());
    {
        const FailingAllocations none(0);
        archive.reset();
    }
    EXPECT_TRUE(entriesLeftIn(temporaryFolder()).empty());
}

// The printer context is made with each count of allowed allocations in
// turn until it can be made: each attempt gives a working context or none.
TEST_F(ReleaseWithoutMemoryTest, APrinterContextThatRunsOutIsNotKept)
{
    constexpr int64_t mostAllocations = 200;
    int64_t allowed = 0;
    for (; allowed < mostAllocations; ++allowed) {
        SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
        HDC context = nullptr;
        try {
            const FailingAllocations limit(allowed);
            context = CreateICW(u"WINSPOOL", u"Lumora Default Printer", nullptr, nullptr);
        } catch (const std::bad_alloc&) {
            continue;
        }
        if (!context)
            continue;
        EXPECT_GT(GetDeviceCaps(context, LOGPIXELSX), 0);
        EXPECT_EQ(DeleteDC(context), TRUE);
        break;
    }
    EXPECT_GT(allowed, 0) << "the context is made without allocating";
    EXPECT_LT(allowed, mostAllocations);
}

} // namespace
