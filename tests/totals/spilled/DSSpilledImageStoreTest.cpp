// A spilled image deflated into a report file's stream and brought back,
// with and without the cipher, and the damage an expansion refuses.
#include "totals/spilled/DSSpilledImageStore.h"

#include "foundation/codecs/CSCompressor.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "platform/storage/StorageApi.h"
#include "totals/spilled/DSSpilledImage.h"
#include "totals/summaries/TotallerStatus.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using StoredBytes = std::vector<uint8_t>;

// Every case reads the current error chain or may leave one behind, so the chain is cleared on
// both sides; a record left by an earlier test would otherwise pass for this one's root cause.
class SpilledImageStoreTest : public ::testing::Test {
protected:
    void SetUp() override { (void)ClearCurrentError(); }
    void TearDown() override { (void)ClearCurrentError(); }
    TestModule m_module;
};

// A two-level image of `groups` first-level groups at the end of `spill`.
void writeStoreSample(CSMemFile& spill, uint32_t groups, uint32_t& base, uint32_t& length)
{
    // gtest's ASSERT macros need a function returning void, hence the results in `base` and
    // `length`. A failed assertion leaves only this helper: the caller carries on with the zeros
    // it set beforehand.
    DSSpilledImage image(2);
    // The report spans all the records, three for each group, and `None` in the last word says
    // that it has no summary values.
    const uint32_t report[4] = {0, 0, groups * 3, DSSpilledImageFormat::None};
    ASSERT_EQ(image.level(0).groups.append(report), Status::Ok);
    for (uint32_t g = 0; g < groups; ++g) {
        // Groups lie back to back: group 2 begins at record 6 and holds 3, so the last one ends
        // exactly at the report's `groups * 3`.
        const uint32_t words[4] = {g * 3, g * 3, 3, DSSpilledImageFormat::None};
        ASSERT_EQ(image.level(1).groups.append(words), Status::Ok);
        // The letter wraps after Z, so group 26 is "group A" again; a check by name has to apply
        // the same modulo.
        image.level(1).names.push_back(u"group " + std::u16string(1, static_cast<char16_t>(u'A' + g % 26)));
    }
    ASSERT_EQ(image.write(spill), Status::Ok);
    // Both are known only once the image is written. `base` is where it begins in `spill`, which
    // is past 0 when the stream already held bytes.
    base = image.getBase();
    length = image.getLength();
}

StoredBytes storeBytesOf(CSMemFile& file, uint32_t from, uint32_t count)
{
    // The range must lie within the file, as nothing here checks it. The result is a copy and
    // stays good when the file is written again.
    return StoredBytes(file.data() + from, file.data() + from + count);
}

TEST_F(SpilledImageStoreTest, AStoredImageComesBackWholeWithOrWithoutTheCipher)
{
    struct Case {
        bool cipher;
        uint32_t groups;
        uint32_t spillPadding;
    };
    // 5000 groups at 16 bytes a record make 80,000 bytes of group records alone, against 48 for 3
    // groups. The 11 bytes of padding put the larger images at a base other than 0.
    const Case cases[] = {{false, 3, 0}, {true, 3, 0}, {false, 5000, 11}, {true, 5000, 11}};
    for (const auto& c : cases) {
        CSMemFile spill;
        const StoredBytes padding(c.spillPadding, 0x5A);
        if (c.spillPadding != 0) {
            ASSERT_EQ(spill.write(padding.data(), c.spillPadding), Status::Ok);
        }
        uint32_t base = 0;
        uint32_t length = 0;
        writeStoreSample(spill, c.groups, base, length);
        const StoredBytes image = storeBytesOf(spill, base, length);

        CSMemFile target;
        const uint8_t before[3] = {9, 8, 7};
        // With three bytes in the target already, a store that wrote from the beginning or
        // reported a start of 0 would be noticed.
        ASSERT_EQ(target.write(before, 3), Status::Ok);
        const DSSpilledImageCipher cipher = DSSpilledImageCipher::fromSettings(c.cipher);
        uint32_t start = 0;
        uint32_t stored = 0;
        ASSERT_EQ(DSSpilledImageStore::store(spill, base, length, target, cipher, start, stored), Status::Ok);
        EXPECT_EQ(start, 3u);
        // `stored` has to account for every byte added, since the expansion is later told no more
        // than `start` and `stored`.
        EXPECT_EQ(target.getLength(), 3u + stored);
        // Without the cipher the stored bytes are a plain zlib stream.
        EXPECT_EQ(target.data()[3] == 0x78, !c.cipher) << c.cipher;

        CSMemFile loaded;
        const uint8_t other[7] = {};
        // Seven bytes stand before the expanded image, so its base differs from the one it had in
        // `spill`, whether that was 0 or 11. Loading it then shows that nothing inside the image
        // depends on where it lies.
        ASSERT_EQ(loaded.write(other, 7), Status::Ok);
        uint32_t loadedBase = 0;
        uint32_t loadedLength = 0;
        ASSERT_EQ(DSSpilledImageStore::expand(target, start, stored, loaded, cipher, 1u << 24, loadedBase,
                                              loadedLength),
                  Status::Ok);
        EXPECT_EQ(loadedBase, 7u);
        // Asserted rather than expected, because the next line copies `loadedLength` bytes out of
        // the file.
        ASSERT_EQ(loadedLength, length);
        EXPECT_EQ(storeBytesOf(loaded, loadedBase, loadedLength), image);
        DSSpilledImage read(2);
        ASSERT_EQ(read.load(loaded, loadedBase, loadedLength), Status::Ok);
        EXPECT_EQ(read.level(1).groups.getCount(), c.groups);
        std::u16string name;
        bool isStored = false;
        // The last group is the furthest into the name table. For 5000 groups its letter is 4999 %
        // 26 = 7, an H.
        ASSERT_EQ(read.readName(loaded, c.groups - 1, name, isStored), Status::Ok);
        EXPECT_TRUE(isStored);
        EXPECT_EQ(name, u"group " + std::u16string(1, static_cast<char16_t>(u'A' + (c.groups - 1) % 26)));
    }
}

// Each case spoils one condition of an otherwise good expansion. All five must give the same outer
// status and the same root cause, the size limit included.
TEST_F(SpilledImageStoreTest, AnExpansionRefusesWhatItCannotTrust)
{
    CSMemFile spill;
    uint32_t base = 0;
    uint32_t length = 0;
    writeStoreSample(spill, 40, base, length);
    const DSSpilledImageCipher on = DSSpilledImageCipher::fromSettings(true);
    CSMemFile target;
    uint32_t start = 0;
    uint32_t stored = 0;
    ASSERT_EQ(DSSpilledImageStore::store(spill, base, length, target, on, start, stored), Status::Ok);

    DSSpilledImageCipher otherVector = on;
    // Flipping a bit makes the vector differ whatever its value was.
    otherVector.initialVector[0] ^= 1;
    DSSpilledImageCipher off = on;
    // The vector stays as it was and only the switch changes, so the enciphered bytes are taken
    // for a plain zlib stream.
    off.enabled = false;
    struct Case {
        const char* name;
        DSSpilledImageCipher cipher;
        // The source holds all the stored bytes in every case; "cut short" only tells the
        // expansion of five fewer.
        uint32_t storedLength;
        uint32_t limit;
        bool flip;
    };
    // The limit applies to the expanded size: `length - 1` is one byte too small for this image,
    // while 1 << 24 leaves ample room.
    const Case cases[] = {
        {"another vector", otherVector, stored, 1u << 24, false},
        {"no cipher", off, stored, 1u << 24, false},
        {"cut short", on, stored - 5, 1u << 24, false},
        {"larger than allowed", on, stored, length - 1, false},
        {"a flipped byte", on, stored, 1u << 24, true},
    };
    for (const auto& c : cases) {
        // The stored bytes are copied alone into a new file, so they begin at 0 here and a flipped
        // byte does not reach the next case.
        CSMemFile source;
        StoredBytes bytes = storeBytesOf(target, start, stored);
        if (c.flip)
            bytes[bytes.size() / 2] ^= 0x40;
        ASSERT_EQ(source.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        CSMemFile loaded;
        uint32_t loadedBase = 0;
        uint32_t loadedLength = 0;
        (void)ClearCurrentError();
        EXPECT_EQ(DSSpilledImageStore::expand(source, 0, c.storedLength, loaded, c.cipher, c.limit, loadedBase,
                                              loadedLength),
                  DSTotallerStatus::ImageLoadFailed)
            << c.name;
        // The length began at 0, so this shows that a refusal reports no partly expanded image.
        EXPECT_EQ(loadedLength, 0u) << c.name;
        EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::CompressedDataDamaged) << c.name;
    }
}

TEST_F(SpilledImageStoreTest, AnImageStoredWithoutTheCipherReadsWithPlainTools)
{
    const std::string python = storagetest::PythonWithOlefile();
    if (python.empty()) {
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    }
    CSMemFile spill;
    uint32_t base = 0;
    uint32_t length = 0;
    writeStoreSample(spill, 30, base, length);
    // Declared outside the block below because the file has to exist until the Python command has
    // read it.
    TemporaryFolder folder;
    const std::string path = (folder.path() / "totals.rpt").string();
    {
        const std::u16string wide(path.begin(), path.end());
        IStorage* storage = nullptr;
        // Compound files want exclusive sharing for the streams inside them, so the stream below
        // is opened with the same flags.
        ASSERT_EQ(StgCreateDocfile(wide.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
                  S_OK);
        IStream* stream = nullptr;
        ASSERT_EQ(storage->CreateStream(u"TotallerStream", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                        &stream),
                  S_OK);
        {
            // The wrapper has its own block so that it is gone before the stream under it is
            // released and the storage committed.
            CSOleStreamFile target(stream);
            uint32_t start = 0;
            uint32_t stored = 0;
            ASSERT_EQ(DSSpilledImageStore::store(spill, base, length, target,
                                                 DSSpilledImageCipher::fromSettings(false), start, stored),
                      Status::Ok);
        }
        // The stream goes first, then the commit, then the storage. Only after the last release is
        // the exclusively opened file free for another process.
        stream->Release();
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
        storage->Release();
    }
    // The image as a reader without this engine sees it: version, header
    // length, levels, then per level its header length and group count.
    const std::string script =
        "import sys, olefile, struct, zlib\n"
        "image = zlib.decompress(olefile.OleFileIO(sys.argv[1]).openstream('TotallerStream').read())\n"
        "version, header, levels = struct.unpack_from('<HHH', image, 0)\n"
        "print(len(image), hex(version), header, levels)\n"
        "for level in range(levels):\n"
        "    size, groups = struct.unpack_from('<I4xI', image, header + 44 * level)\n"
        "    print(size, groups)\n";
    const auto output =
        storagetest::RunCommand(python + " -c " + storagetest::Quoted(script) + " " + storagetest::Quoted(path));
    ASSERT_TRUE(output.has_value());
    std::ostringstream expected;
    // The first line is the expanded size, the version, the 38-byte header and two levels. After
    // it come the levels, each with a 44-byte header: one report group, then the 30 groups of the
    // sample.
    expected << length << " 0x901 38 2\n44 1\n44 30\n";
    EXPECT_EQ(*output, expected.str());
}

} // namespace

namespace {

// The implode library and its search folders are set through free functions and outlive a test, so
// each test starts and ends with the library unloaded.
class SpilledImplodedImageTest : public SpilledImageStoreTest {
protected:
    void SetUp() override
    {
        SpilledImageStoreTest::SetUp();
        // Unloading comes before the new folder is set, so that the next use has to look the
        // library up again instead of keeping one found elsewhere.
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString::FromUtf8(testpaths::programFolder().string()));
    }
    void TearDown() override
    {
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString());
        SpilledImageStoreTest::TearDown();
    }
};

TEST_F(SpilledImplodedImageTest, AnImplodedOlderImageExpandsIntoTheSpillStream)
{
    CSMemFile spill;
    uint32_t base = 0;
    uint32_t length = 0;
    writeStoreSample(spill, 200, base, length);
    CSMemFile image;
    ASSERT_EQ(image.write(spill.data() + base, length), Status::Ok);
    // Writing left the position at the end, and the compressor would find nothing to read from
    // there.
    ASSERT_EQ(image.seekToBegin(), Status::Ok);
    CSMemFile imploded;
    CSCompressor compressor(&image, &imploded, nullptr, 0);
    ASSERT_TRUE(compressor.compress(nullptr, nullptr));

    struct Case {
        const char* name;
        uint32_t limit;
        bool cut;
        uint32_t status;
    };
    // The limit of `length - 1` is the largest that must still refuse this image.
    const Case cases[] = {
        {"whole", 1u << 24, false, Status::Ok},
        {"past the limit", length - 1, false, DSTotallerStatus::ImageLoadFailed},
        {"cut short", 1u << 24, true, DSTotallerStatus::ImageLoadFailed},
    };
    for (const auto& c : cases) {
        CSMemFile source;
        const uint32_t bytes = c.cut ? imploded.getLength() / 2 : imploded.getLength();
        ASSERT_EQ(source.write(imploded.data(), bytes), Status::Ok);
        CSMemFile target;
        const uint8_t before[4] = {1, 2, 3, 4};
        // Four bytes already in the target make 4 the expected base, which shows that the
        // expansion appends.
        ASSERT_EQ(target.write(before, 4), Status::Ok);
        uint32_t loadedBase = 0;
        uint32_t loadedLength = 0;
        (void)ClearCurrentError();
        ASSERT_EQ(DSSpilledImageStore::expandImploded(source, target, c.limit, loadedBase, loadedLength), c.status)
            << c.name;
        // After a refusal only the reported length is checked; what the target then holds is left
        // open.
        if (c.status != Status::Ok) {
            EXPECT_EQ(loadedLength, 0u) << c.name;
            continue;
        }
        EXPECT_EQ(loadedBase, 4u);
        ASSERT_EQ(loadedLength, length);
        EXPECT_EQ(storeBytesOf(target, 4, length), storeBytesOf(spill, base, length));
        DSSpilledImage read(2);
        EXPECT_EQ(read.load(target, loadedBase, loadedLength), Status::Ok);
    }
}

TEST_F(SpilledImplodedImageTest, WithoutTheImplodeLibraryTheLoadFailsWithItsMessageInTheChain)
{
    UnloadImplodeLibrary();
    // The folder is one that should hold no library. Together with the unloading it leaves nothing
    // to fall back on.
    SetImplodeSearchFolders(CString::FromUtf8((std::filesystem::temp_directory_path() / "no-implode-here").string()));
    CSMemFile source;
    // The bytes need not be a valid imploded stream, since the expected root cause is the missing
    // library and not damaged data.
    const uint8_t bytes[8] = {};
    ASSERT_EQ(source.write(bytes, 8), Status::Ok);
    CSMemFile target;
    uint32_t base = 0;
    uint32_t length = 0;
    EXPECT_EQ(DSSpilledImageStore::expandImploded(source, target, 1u << 20, base, length),
              DSTotallerStatus::ImageLoadFailed);
    const CSErrorInfoRef chain = GetCurrentError();
    EXPECT_EQ(GetRootCauseCode(chain), Status::NotImplemented);
    bool saysMissing = false;
    // Walks from the outermost record down to the root. The flag stays set once the code is found,
    // so its depth in the chain does not matter.
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        saysMissing = saysMissing || record->getCode() == DSTotallerStatus::ImplodeLibraryMissing;
    EXPECT_TRUE(saysMissing);
    EXPECT_EQ(target.getLength(), 0u);
}

} // namespace

namespace {

// Plain zlib, as any reader of a totaller stream written without the
// cipher inflates it.
StoredBytes storeInflated(const uint8_t* bytes, size_t length, size_t expected)
{
    // The 64 spare bytes let a stream somewhat longer than expected still inflate, so that it
    // shows up as a difference in content and not as a zlib buffer error.
    StoredBytes out(expected + 64);
    // zlib reads this as the room available and replaces it with the size written, which the
    // resize below then uses.
    uLongf outLength = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &outLength, bytes, static_cast<uLong>(length)), Z_OK);
    out.resize(outLength);
    return out;
}

TEST_F(SpilledImplodedImageTest, AnImplodedOlderImageConvertsToTheCurrentFormWithoutTheCipher)
{
    for (const uint32_t groups : {1u, 60u, 3000u}) {
        SCOPED_TRACE(groups);
        CSMemFile spill;
        uint32_t base = 0;
        uint32_t length = 0;
        writeStoreSample(spill, groups, base, length);
        CSMemFile image;
        ASSERT_EQ(image.write(spill.data() + base, length), Status::Ok);
        ASSERT_EQ(image.seekToBegin(), Status::Ok);
        CSMemFile imploded;
        CSCompressor compressor(&image, &imploded, nullptr, 0);
        ASSERT_TRUE(compressor.compress(nullptr, nullptr));

        CSMemFile target;
        const uint8_t before[6] = {1, 2, 3, 4, 5, 6};
        ASSERT_EQ(target.write(before, 6), Status::Ok);
        // The count is static and runs on across tests, so only its growth by one says anything.
        const uint64_t stores = DSSpilledImageStore::storeCount();
        uint32_t start = 0;
        uint32_t stored = 0;
        ASSERT_EQ(DSSpilledImageStore::convertImploded(imploded, target, 1u << 24, start, stored), Status::Ok);
        EXPECT_EQ(DSSpilledImageStore::storeCount(), stores + 1);
        EXPECT_EQ(start, 6u);
        ASSERT_EQ(target.getLength(), 6u + stored);
        // Equal bytes mean that the conversion changes the compression alone and leaves the image
        // inside untouched.
        EXPECT_EQ(storeInflated(target.data() + start, stored, length), storeBytesOf(spill, base, length));

        // Loaded back as any current totaller stream, the same groups.
        CSMemFile loaded;
        uint32_t loadedBase = 0;
        uint32_t loadedLength = 0;
        // A default cipher has to be one that is switched off, as plain zlib has just inflated the
        // same bytes.
        ASSERT_EQ(DSSpilledImageStore::expand(target, start, stored, loaded, DSSpilledImageCipher{}, 1u << 24,
                                              loadedBase, loadedLength),
                  Status::Ok);
        DSSpilledImage read(2);
        ASSERT_EQ(read.load(loaded, loadedBase, loadedLength), Status::Ok);
        EXPECT_EQ(read.level(1).groups.getCount(), groups);
    }
}

TEST_F(SpilledImplodedImageTest, AConversionThatCannotExpandWritesNothing)
{
    CSMemFile damaged;
    const StoredBytes bytes(48, 0xFF);
    ASSERT_EQ(damaged.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    CSMemFile target;
    // Both start at 7 so that the zero expected in `stored` must come from the call itself.
    uint32_t start = 7;
    uint32_t stored = 7;
    EXPECT_EQ(DSSpilledImageStore::convertImploded(damaged, target, 1u << 20, start, stored),
              DSTotallerStatus::ImageLoadFailed);
    EXPECT_EQ(target.getLength(), 0u);
    EXPECT_EQ(stored, 0u);
}

} // namespace
