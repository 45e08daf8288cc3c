/*
 * Runs every test twice, over compound storage in a disk file and in memory, and expects the
 * stream file to behave alike on both. The fixture creates the storage, and makeStream fills a
 * stream through a file object that is gone when it returns. That matters because a stream can be
 * open only once at a time, so a test can open it again only after the writer has let go. The
 * tests then cover transfers and positions, the mapping of storage results to statuses, clones and
 * copies, reference counts, and archives and buffers on top.
 */
#include "foundation/files/CSOleStreamFile.h"

#include "foundation/object/CSArchive.h"
#include "foundation/files/CSFileBuffer.h"
#include "platform/storage/StorageApi.h"
#include "tests/foundation/files/FileTestSupport.h"

#include <memory>

namespace {

using namespace filetest;

// STGM_CREATE replaces an element of the same name; the collision test leaves that flag out to be
// refused. Streams in a compound file must be opened for exclusive sharing.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE; // 0x1012
constexpr DWORD kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;                         // 0x10

// A compound file on disk or over memory lock bytes, released at the end.
class StorageHolder {
public:
    // The storage goes first because it may still write to the lock bytes beneath it. Either
    // pointer may be null: the disk case has no lock bytes, and a failed set-up may leave both
    // unset.
    ~StorageHolder()
    {
        if (storage)
            storage->Release();
        if (lockBytes)
            lockBytes->Release();
    }
    IStorage* storage = nullptr;
    ILockBytes* lockBytes = nullptr;
};

// The parameter picks the medium: true for a compound file on disk, false for one in memory.
class CSOleStreamFileTest : public FileTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The base part clears the current error, so it must run here as well.
        FileTest::SetUp();
        if (GetParam()) {
            // Kept in a named string so that the pointer passed on the next line stays valid
            // during the call.
            const std::u16string path = pathText(folder() / "store.cfb").str();
            ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreateMode, 0, &m_holder.storage), S_OK);
        } else {
            // Null asks for a new global block, and TRUE has it freed with the last release of the
            // lock bytes.
            ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &m_holder.lockBytes), S_OK);
            ASSERT_EQ(StgCreateDocfileOnILockBytes(m_holder.lockBytes, kCreateMode, 0, &m_holder.storage), S_OK);
        }
    }

    // Lends the pointer without adding a reference; the holder keeps it alive, so callers must not
    // release it.
    IStorage* storage() const { return m_holder.storage; }

    // Creates the stream `name` holding `bytes`.
    void makeStream(const CString& name, const std::vector<uint8_t>& bytes)
    {
        // The file object ends with this function and so frees the stream for the test to open. A
        // failed assertion here leaves only the helper, not the test that called it.
        CSOleStreamFile file;
        ASSERT_TRUE(file.createStream(storage(), name, kCreateMode));
        ASSERT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }

    // As a member of the derived class it is destroyed before the base's folder, so the storage is
    // released while its file still exists.
    StorageHolder m_holder;
};

TEST_P(CSOleStreamFileTest, WhatIsWrittenReadsBack)
{
    const std::vector<uint8_t> bytes = patternBytes(3000);
    makeStream(u"Contents", bytes);

    CSOleStreamFile file;
    ASSERT_TRUE(file.openStream(storage(), u"Contents", kReadMode));
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.getLength(), 3000u);
    std::vector<uint8_t> got(4000);
    uint32_t count = 0;
    // 4000 bytes asked and 3000 there: a short read is Ok, and the count tells how much of the
    // buffer is valid. The buffer is cut to that count before the comparison.
    ASSERT_EQ(file.read(got.data(), 4000, count), Status::Ok);
    ASSERT_EQ(count, 3000u);
    got.resize(count);
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(file.read(got.data(), 1, count), Status::EndOfFile);

    uint32_t position = 0;
    ASSERT_EQ(file.seek(-10, CSFileBase::end, position), Status::Ok);
    EXPECT_EQ(position, 2990u);
    EXPECT_EQ(file.getPosition(), 2990u);
    EXPECT_EQ(file.seek(-1, CSFileBase::begin, position), Status::InvalidSeekAddress);
}

TEST_P(CSOleStreamFileTest, OpeningAMissingStreamGivesTheCause)
{
    CSOleStreamFile file;
    CFileException error;
    // Opening answers with a bool, and the details go into the optional exception object: a
    // portable cause and the raw storage code.
    EXPECT_FALSE(file.openStream(storage(), u"Nothing", kReadMode, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, STG_E_FILENOTFOUND);
    EXPECT_FALSE(file.isOpen());
    uint8_t byte = 0;
    uint32_t count = 0;
    // After the failed open the object behaves like one that was never opened.
    EXPECT_EQ(file.read(&byte, 1, count), Status::InvalidFileHandle);
    EXPECT_EQ(file.getPosition(), 0xFFFFFFFFu);
}

TEST_P(CSOleStreamFileTest, ACreationThatCollidesGivesTheCause)
{
    makeStream(u"Twice", {1});
    CSOleStreamFile file;
    CFileException error;
    // Without STGM_CREATE an existing name is an error and is not replaced.
    EXPECT_FALSE(file.createStream(storage(), u"Twice", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &error));
    EXPECT_EQ(error.m_lOsError, STG_E_FILEALREADYEXISTS);
}

TEST_P(CSOleStreamFileTest, AStreamResultBecomesItsStorageStatus)
{
    makeStream(u"ReadOnly", {1, 2, 3});
    CSOleStreamFile file;
    ASSERT_TRUE(file.openStream(storage(), u"ReadOnly", kReadMode));
    // The stream refuses the write with access denied: 14534.
    EXPECT_EQ(file.write("x", 1), Status::AccessDenied);
    EXPECT_EQ(currentErrorCode(), Status::AccessDenied);
    // A change of length counts as a write, so a stream opened for reading refuses it too.
    EXPECT_EQ(file.setLength(1), Status::AccessDenied);
}

TEST_P(CSOleStreamFileTest, ADuplicateHasItsOwnPositionAndClosesItsClone)
{
    makeStream(u"Shared", patternBytes(100));
    CSOleStreamFile file;
    ASSERT_TRUE(file.openStream(storage(), u"Shared", kReadMode));
    uint32_t position = 0;
    ASSERT_EQ(file.seek(50, CSFileBase::begin, position), Status::Ok);

    CSFileBase* copy = nullptr;
    ASSERT_EQ(file.duplicate(copy, 0), Status::Ok);
    // The caller owns the clone and must delete it.
    std::unique_ptr<CSFileBase> owned(copy);
    EXPECT_EQ(copy->getPosition(), 50u) << "a clone starts where its stream was";
    // From here the two positions part: the clone goes to 0 while the original stays at 50.
    ASSERT_EQ(copy->seekToBegin(), Status::Ok);
    EXPECT_EQ(file.getPosition(), 50u);
    uint8_t byte = 0xFF;
    uint32_t count = 0;
    ASSERT_EQ(copy->read(&byte, 1, count), Status::Ok);
    // The pattern starts with 0, and the variable held 0xFF before, so the 0 must come from the
    // read.
    EXPECT_EQ(byte, 0);

    CSOleStreamFile closed;
    // The call may overwrite copy, but the clone is still freed through owned.
    EXPECT_EQ(closed.duplicate(copy, 0), Status::InvalidFileHandle);
}

TEST_P(CSOleStreamFileTest, CopyToAndCopyAllUseTheStreamsOwnCopy)
{
    const std::vector<uint8_t> bytes = patternBytes(5000);
    makeStream(u"Source", bytes);
    CSOleStreamFile source;
    ASSERT_TRUE(source.openStream(storage(), u"Source", kReadMode));
    CSOleStreamFile target;
    ASSERT_TRUE(target.createStream(storage(), u"Target", kCreateMode));

    uint64_t read = 0;
    uint64_t written = 0;
    // Copying runs from the current position of the source to that of the target and moves both on
    // by 1000.
    ASSERT_EQ(source.copyTo(target, 1000, read, written), Status::Ok);
    EXPECT_EQ(read, 1000u);
    EXPECT_EQ(written, 1000u);
    // Only the source is rewound. The target stays at 1000, so the full copy is added behind the
    // first one: 1000 + 5000 = 6000 bytes.
    ASSERT_EQ(source.seekToBegin(), Status::Ok);
    ASSERT_EQ(source.copyAll(target), Status::Ok);
    EXPECT_EQ(target.getLength(), 6000u);

    uint32_t position = 0;
    // The second copy starts at 1000, right after the partial one.
    ASSERT_EQ(target.seek(1000, CSFileBase::begin, position), Status::Ok);
    std::vector<uint8_t> got(5000);
    uint32_t count = 0;
    ASSERT_EQ(target.read(got.data(), 5000, count), Status::Ok);
    EXPECT_EQ(got, bytes);

    CSOleStreamFile closed;
    EXPECT_EQ(closed.copyAll(target), Status::InvalidFileHandle);
}

TEST_P(CSOleStreamFileTest, AFileOverAGivenStreamKeepsItsOwnReference)
{
    makeStream(u"Given", {7, 8, 9});
    IStream* stream = nullptr;
    ASSERT_EQ(storage()->OpenStream(u"Given", nullptr, kReadMode, 0, &stream), S_OK);
    {
        // The constructor adds a reference of its own, which the end of this scope gives back.
        CSOleStreamFile file(stream);
        EXPECT_TRUE(file.isOpen());
        EXPECT_EQ(file.getStream(), stream);
        EXPECT_EQ(file.getLength(), 3u);
    }
    // The caller's reference is still good.
    uint8_t bytes[3] = {};
    ULONG count = 0;
    // The file used this very stream object and its seek pointer. All 3 bytes can be read only if
    // asking for the length left the position at the start.
    EXPECT_EQ(stream->Read(bytes, 3, &count), S_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(bytes[2], 9);
    // A count of 0 shows that this was the last reference, so the file kept none.
    EXPECT_EQ(stream->Release(), 0u);
}

TEST_P(CSOleStreamFileTest, ClosingReleasesTheStreamSoItCanBeOpenedAgain)
{
    makeStream(u"Once", {1});
    CSOleStreamFile file;
    ASSERT_TRUE(file.openStream(storage(), u"Once", kReadMode));
    CSOleStreamFile other;
    EXPECT_FALSE(other.openStream(storage(), u"Once", kReadMode)) << "a stream is opened once at a time";
    // Closing must release the stream at once, not when the object ends, or the second open below
    // would fail again.
    ASSERT_EQ(file.close(), Status::Ok);
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(other.openStream(storage(), u"Once", kReadMode));
}

TEST_P(CSOleStreamFileTest, ArchivesAndBuffersWorkOverAStream)
{
    {
        CSOleStreamFile file;
        ASSERT_TRUE(file.createStream(storage(), u"Legacy", kCreateMode));
        CSArchive archive(static_cast<CSFileBase*>(&file), CArchive::store);
        ASSERT_EQ(archive.writeDoubleSafe(2.5), Status::Ok);
        // The archive passes its buffered bytes on here, while the file below it is still open.
        archive.Close();
    }
    {
        CSOleStreamFile file;
        ASSERT_TRUE(file.openStream(storage(), u"Legacy", kReadMode));
        CSArchive archive(static_cast<CSFileBase*>(&file), CArchive::load);
        double value = 0;
        ASSERT_EQ(archive.readDoubleSafe(value), Status::Ok);
        // 2.5 has an exact binary form, so comparing for equality is sound.
        EXPECT_EQ(value, 2.5);
    }

    // Two full buffers and 77 bytes more make the transfer cross the buffer's limits and end in a
    // partly filled one.
    const std::vector<uint8_t> bytes = patternBytes(2 * CSFileBuffer::DefaultSize + 77);
    {
        CSOleStreamFile file;
        ASSERT_TRUE(file.createStream(storage(), u"Buffered", kCreateMode));
        CSFileBuffer buffer(&file);
        ASSERT_EQ(buffer.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        // Closing the buffer writes out what it still holds, so it has to come before the length
        // check. The file under it stays open.
        ASSERT_EQ(buffer.close(), Status::Ok);
        EXPECT_EQ(file.getLength(), bytes.size());
    }
    CSOleStreamFile file;
    ASSERT_TRUE(file.openStream(storage(), u"Buffered", kReadMode));
    // Declared after the file it points to, so it is destroyed first.
    CSFileBuffer buffer(&file);
    std::vector<uint8_t> got(bytes.size());
    uint32_t count = 0;
    ASSERT_EQ(buffer.read(got.data(), static_cast<uint32_t>(got.size()), count), Status::Ok);
    EXPECT_EQ(count, bytes.size());
    EXPECT_EQ(got, bytes);
}

// The generator puts the medium into the test name, so a failure shows which of the two it
// concerns.
INSTANTIATE_TEST_SUITE_P(Media, CSOleStreamFileTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "DiskFile" : "MemoryLockBytes"; });

} // namespace
