/*
 * Implodes and explodes memory files through CSCompressor, which depends on a library loaded at
 * run time. One group of tests checks round trips, limits, damaged input and progress reports; the
 * other changes where the library is searched for and what is found there. The library, its search
 * folders and the limits are set through free functions, not on a compressor, so tests that need a
 * stream make it before they take the library away.
 */
#include "foundation/codecs/CSCompressor.h"

#include "foundation/errors/StatusCodes.h"
#include "foundation/module/ShutdownSteps.h"
#include "foundation/utilities/CSStatusSink.h"
#include "tests/foundation/codecs/DeflateTestSupport.h"
#include "tests/foundation/codecs/ImplodeTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <fstream>

using namespace deflatetest;

namespace {

class CSCompressorTest : public ImplodeLibraryFixture {
protected:
    // Implodes all of `plain`; fails the test unless it succeeds.
    Bytes imploded(const Bytes& plain)
    {
        auto source = memoryFile(plain);
        auto destination = memoryFile();
        CSCompressor compressor(source.get(), destination.get(), nullptr, 0);
        // Not fatal, so after a failure the helper still returns whatever reached the destination.
        EXPECT_TRUE(compressor.compress(nullptr, nullptr));
        return contentOf(*destination);
    }

    // Explodes `stream` into `plain`; the compressor's answer.
    bool exploded(const Bytes& stream, Bytes& plain)
    {
        auto source = memoryFile(stream);
        auto destination = memoryFile();
        CSCompressor compressor(nullptr, nullptr, nullptr, 0);
        bool done = compressor.decompress(source.get(), destination.get(), false, 0);
        // Filled on failure too, so that callers can check how much came out before the stop.
        plain = contentOf(*destination);
        return done;
    }
};

TEST_F(CSCompressorTest, ExplodesWhatItImplodes)
{
    ASSERT_TRUE(LoadImplodeLibrary()) << currentErrorCode();
    const Bytes inputs[] = {reportLikeBytes(200000), randomBytes(70000), Bytes(1, 0x5A), Bytes(300000, 0)};
    for (const Bytes& plain : inputs) {
        Bytes stream = imploded(plain);
        // Bounds the growth of bytes that do not compress to an eighth plus a small constant:
        // 70000 random bytes must stay below 70000 + 8750 + 16 = 78766.
        EXPECT_LT(stream.size(), plain.size() + plain.size() / 8 + 16);
        Bytes back;
        ASSERT_TRUE(exploded(stream, back));
        // Compared inside EXPECT_TRUE so that a mismatch prints two sizes and not hundreds of
        // thousands of bytes.
        EXPECT_TRUE(back == plain) << back.size() << " of " << plain.size();
    }
}

TEST_F(CSCompressorTest, AnEmptySourceStillGivesAWholeStream)
{
    Bytes stream = imploded({});
    ASSERT_GE(stream.size(), 4u);
    EXPECT_EQ(stream[0], ImplodeBinaryMode);
    EXPECT_EQ(stream[1], 6);
    // Starts with one byte in it, so that being empty afterwards shows that the result was
    // replaced.
    Bytes back{1};
    EXPECT_TRUE(exploded(stream, back));
    EXPECT_TRUE(back.empty());
}

TEST_F(CSCompressorTest, ADamagedStreamIsAFailure)
{
    Bytes stream = imploded(reportLikeBytes(20000));
    const Bytes damaged[] = {Bytes(stream.begin(), stream.begin() + stream.size() / 2), Bytes{0x01, 0x06, 0x00},
        Bytes{0x00, 0x06}, Bytes{}};
    for (const Bytes& bytes : damaged) {
        Bytes back;
        EXPECT_FALSE(exploded(bytes, back)) << bytes.size();
    }
}

TEST_F(CSCompressorTest, ExplodingStopsAtTheLimit)
{
    Bytes stream = imploded(Bytes(200000, 'z'));
    // Half of what the stream holds: exploding has to fail, and what was written may not go past
    // the limit.
    SetImplodeLimits(ImplodeLimits{100000});
    Bytes back;
    EXPECT_FALSE(exploded(stream, back));
    EXPECT_LE(back.size(), 100000u);
    // The limit is inclusive: exactly 200000 bytes under a limit of 200000 succeed.
    SetImplodeLimits(ImplodeLimits{200000});
    EXPECT_TRUE(exploded(stream, back));
    EXPECT_EQ(back.size(), 200000u);
}

TEST_F(CSCompressorTest, AMissingLibraryFailsEveryOperationAndIsSearchedAgain)
{
    TemporaryFolder folder;
    searchIn(folder.path());
    EXPECT_FALSE(LoadImplodeLibrary());
    // A library that is not found leaves no error status, unlike one that is found but cannot be
    // loaded.
    EXPECT_EQ(currentErrorCode(), Status::Ok);

    auto source = memoryFile(reportLikeBytes(1000));
    auto destination = memoryFile();
    CSCompressor compressor(source.get(), destination.get(), nullptr, 0);
    EXPECT_FALSE(compressor.compress(nullptr, nullptr));
    EXPECT_FALSE(compressor.decompress(nullptr, nullptr, false, 0));
    EXPECT_EQ(destination->getLength(), 0u);

    // The earlier failure must not be remembered: once the file is in the searched folder, the
    // next call has to find it.
    std::filesystem::copy_file(builtLibrary(), folder.path() / "implode.so");
    EXPECT_TRUE(LoadImplodeLibrary());
}

TEST_F(CSCompressorTest, EngineShutDownUnloadsTheLibrary)
{
    ASSERT_TRUE(LoadImplodeLibrary());
    runRegisteredShutdownSteps();
    // Loaded still, the library would answer true without a search.
    TemporaryFolder folder;
    SetImplodeSearchFolders(CString::FromUtf8(folder.path().string()));
    EXPECT_FALSE(LoadImplodeLibrary());
}

TEST_F(CSCompressorTest, ALibraryThatCannotBeLoadedIsAFailureWithItsStatus)
{
    // Made first, while the library can still be loaded; after the search folder changes nothing
    // can be imploded.
    const Bytes stream = imploded(reportLikeBytes(1000));
    TemporaryFolder folder;
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the load is tried.
    std::ofstream(folder.path() / "implode.so") << "not a library";
    searchIn(folder.path());
    EXPECT_FALSE(LoadImplodeLibrary());
    EXPECT_NE(currentErrorCode(), Status::Ok);
    Bytes back{1, 2, 3};
    EXPECT_FALSE(exploded(stream, back));
    EXPECT_TRUE(back.empty());
}

TEST_F(CSCompressorTest, AFailedImplodeTakesBackWhatItWrote)
{
    const Bytes prefix = {'k', 'e', 'e', 'p'};
    // With 0 the very first write fails. With 1 some output lands behind the prefix before the
    // failure, and that is what has to be removed again.
    for (uint32_t writesAllowed : {0u, 1u}) {
        auto source = memoryFile(randomBytes(300000));
        auto inner = memoryFile(prefix);
        uint32_t end = 0;
        ASSERT_EQ(inner->seekToEnd(end), Status::Ok);
        ProbeFile destination(*inner);
        destination.writesAllowed = writesAllowed;
        CSCompressor compressor(source.get(), &destination, nullptr, 0);
        EXPECT_FALSE(compressor.compress(nullptr, nullptr)) << writesAllowed;
        EXPECT_TRUE(contentOf(*inner) == prefix) << writesAllowed << ": " << inner->getLength();
        // The position goes back as well, to 4, so that a later write would follow the prefix
        // directly.
        EXPECT_EQ(inner->getPosition(), prefix.size());
    }
}

TEST_F(CSCompressorTest, RequiresASourceAndADestination)
{
    auto file = memoryFile(reportLikeBytes(100));
    CSCompressor noSource(nullptr, file.get(), nullptr, 0);
    EXPECT_FALSE(noSource.compress(nullptr, nullptr));
    EXPECT_EQ(noSource.getSourceLength(), 0u);
    CSCompressor noDestination(file.get(), nullptr, nullptr, 0);
    EXPECT_FALSE(noDestination.decompress(nullptr, nullptr, false, 0));
}

class CountingSink : public CSStatusSink {
public:
    uint32_t reports = 0;
    uint32_t lastCurrent = 0;
    uint32_t lastTotal = 0;
    uint32_t lastContext = 0;
    void reportProgress(uint32_t current, uint32_t total, uint32_t scale, uint32_t) override
    {
        ++reports;
        lastCurrent = current;
        lastTotal = total;
        // The third argument carries the context value given to the compressor's constructor, here
        // 42, whatever the parameter is called.
        lastContext = scale;
    }
};

TEST_F(CSCompressorTest, ReportsProgressAgainstTheSourceLength)
{
    auto* sink = new CountingSink;
    // The test holds its own reference, so the sink can still be read after the compressor in the
    // inner scope is gone.
    sink->addRef();
    const Bytes plain = reportLikeBytes(150000);
    auto source = memoryFile(plain);
    auto destination = memoryFile();
    {
        CSCompressor compressor(source.get(), destination.get(), sink, 42);
        ASSERT_TRUE(compressor.compress(nullptr, nullptr));
    }
    ASSERT_GE(sink->reports, 1u);
    EXPECT_EQ(sink->lastTotal, plain.size());
    EXPECT_LE(sink->lastCurrent, plain.size());
    EXPECT_EQ(sink->lastContext, 42u);
    sink->release();
}

} // namespace
