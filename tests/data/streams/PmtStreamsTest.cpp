// The permanent streams of saved data: opened once per storage and shared
// by an open count that holds across nested opens, object numbers taken
// from the document, closing all, and releasing what is not listed.
#include "data/streams/DSPmtStreamMgr.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "platform/storage/StorageApi.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A compound file of its own, gone from the disk when released.
class ScratchStorage {
public:
    ScratchStorage() { EXPECT_EQ(StgCreateDocfile(nullptr, 0x04001012, 0, &storage), S_OK); }
    // The storage can be null here, because a failed EXPECT in the constructor does not stop the
    // object from being built.
    ~ScratchStorage()
    {
        if (storage)
            storage->Release();
    }
    // The object holds one reference and gives it back once; a copy would release the same
    // reference a second time.
    ScratchStorage(const ScratchStorage&) = delete;
    ScratchStorage& operator=(const ScratchStorage&) = delete;
    // Takes the full element name as it stands in the storage, number and trailing letter
    // included, such as "IndexStream 3l", and not the base name that the manager is given.
    bool hasStream(const char16_t* name) const
    {
        CSOleStreamFile file;
        return file.openStream(storage, name, 0x10);
    }
    IStorage* storage = nullptr;
};

// Members are built in this order and destroyed in the reverse one. The manager is made from the
// document and so must come after it, and it goes first, while the storage and the document still
// exist.
class PermanentStreams : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    TestModule m_module;
    std::unique_ptr<RDReportDocument> m_document = std::make_unique<RDReportDocument>();
    ScratchStorage m_root;
    DSPmtStreamMgr m_streams{m_document.get()};
};

// Opening and counting are two separate steps. Two opens and two addRef calls give a count of 2
// and not 4, so openPermStream by itself adds no user; whoever opens a stream must call addRef to
// be counted.
TEST_F(PermanentStreams, OpenCountsHoldAcrossNestedOpens)
{
    CSFileBase* file = m_streams.openPermStream(12, u"TotallerStream", DSPmtStreamMgr::CreateMode, m_document.get(),
        m_root.storage);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(m_streams.addRef(12, u"TotallerStream", m_root.storage), Status::Ok);
    // An inner user opens the same stream again and counts itself.
    EXPECT_EQ(m_streams.openPermStream(12, u"TotallerStream", DSPmtStreamMgr::ReadMode, m_document.get(),
                  m_root.storage),
        file);
    ASSERT_EQ(m_streams.addRef(12, u"TotallerStream", m_root.storage), Status::Ok);
    // The second open, though in another mode, returned the file already open and added no second
    // holder.
    ASSERT_EQ(m_streams.getHolderCount(), 1u);
    EXPECT_EQ(m_streams.getHolder(0)->openCount, 2u);

    // The first release takes the count from 2 to 1 and leaves the holder and its file as they
    // were. The next one takes it to 0, which closes the file and drops the holder from the list.
    EXPECT_EQ(m_streams.releasePermStream(12, u"TotallerStream", m_root.storage, m_document.get(), false), Status::Ok);
    ASSERT_EQ(m_streams.getHolderCount(), 1u);
    EXPECT_EQ(m_streams.getHolder(0)->openCount, 1u);
    EXPECT_EQ(m_streams.getHolder(0)->file.get(), file) << "still open for the outer user";

    EXPECT_EQ(m_streams.releasePermStream(12, u"TotallerStream", m_root.storage, m_document.get(), false), Status::Ok);
    EXPECT_EQ(m_streams.getHolderCount(), 0u);
    // The last argument of the release was false, so the element outlives its holder. Its name is
    // the base name, a space, the number and the letter l.
    EXPECT_TRUE(m_root.hasStream(u"TotallerStream 12l")) << "closed, not destroyed";

    EXPECT_EQ(m_streams.releasePermStream(12, u"TotallerStream", m_root.storage, m_document.get(), false),
        Status::NotSupported)
        << "no longer listed";
}

TEST_F(PermanentStreams, TheLastReleaseWithDestroyTakesTheElementOut)
{
    ASSERT_NE(m_streams.openPermStream(3, u"IndexStream", DSPmtStreamMgr::CreateMode, m_document.get(),
                  m_root.storage),
        nullptr);
    ASSERT_EQ(m_streams.addRef(3, u"IndexStream", m_root.storage), Status::Ok);
    // With true as the last argument, the release that brings the count to 0 also removes the
    // element from the storage.
    EXPECT_EQ(m_streams.releasePermStream(3, u"IndexStream", m_root.storage, m_document.get(), true), Status::Ok);
    EXPECT_FALSE(m_root.hasStream(u"IndexStream 3l"));
}

TEST_F(PermanentStreams, ModesOtherThanReadAndCreateOpenNothing)
{
    struct Case {
        uint16_t mode;
        bool opens;
    };
    const Case cases[] = {{DSPmtStreamMgr::CreateMode, true}, {2, false}, {0xFFFF, false}};
    // The number is raised before each open, so the cases use 21, 22 and 23. No case can be handed
    // a stream that an earlier one left open, which would hide a refused mode.
    uint32_t number = 20;
    for (const Case& test : cases) {
        CSFileBase* file = m_streams.openPermStream(++number, u"S", test.mode, m_document.get(), m_root.storage);
        EXPECT_EQ(file != nullptr, test.opens) << test.mode;
    }
    // Reading a stream that is not there fails.
    EXPECT_EQ(m_streams.openPermStream(99, u"Missing", DSPmtStreamMgr::ReadMode, m_document.get(), m_root.storage),
        nullptr);
    EXPECT_EQ(m_streams.closeAll(), Status::Ok);
}

// A holder is told apart by number, name and storage together, so the same number and name in two
// storages give two files and two holders.
TEST_F(PermanentStreams, OneStreamMayBeOpenInTwoStoragesAndAClosedHolderMatchesAny)
{
    ScratchStorage other;
    CSFileBase* inRoot = m_streams.openPermStream(5, u"MemoValuesStream", DSPmtStreamMgr::CreateMode,
        m_document.get(), m_root.storage);
    CSFileBase* inOther = m_streams.openPermStream(5, u"MemoValuesStream", DSPmtStreamMgr::CreateMode,
        m_document.get(), other.storage);
    ASSERT_NE(inRoot, nullptr);
    ASSERT_NE(inOther, nullptr);
    EXPECT_NE(inRoot, inOther);
    EXPECT_EQ(m_streams.getHolderCount(), 2u);
    // Holders stay in the order in which they were added: 0 is the one in the root storage, 1 the
    // one in the other.
    EXPECT_EQ(m_streams.findHolder(5, u"MemoValuesStream", other.storage), m_streams.getHolder(1));
    EXPECT_EQ(m_streams.findHolder(5, u"memovaluesstream", other.storage), nullptr) << "names compare exactly";

    // Counting a user of a stream that was never opened lists a holder without file or storage.
    // Having no storage to compare, it is found whichever storage is asked for.
    ASSERT_EQ(m_streams.addRef(8, u"Closed", nullptr), Status::Ok);
    const DSPmtStreamMgr::DSPermStreamFileHolder* closed = m_streams.getHolder(2);
    EXPECT_EQ(m_streams.findHolder(8, u"Closed", m_root.storage), closed);
    EXPECT_EQ(m_streams.findHolder(8, u"Closed", other.storage), closed);
    EXPECT_EQ(m_streams.closeAll(), Status::Ok);
}

// The list holds the numbers 0, 7 and 0. Closing all removes both zeros, one of which never had a
// file, and keeps 7 without its file and storage, so that its number and name stay known for a
// later open.
TEST_F(PermanentStreams, CloseAllClosesEveryStreamAndForgetsThoseOfNumberZero)
{
    ASSERT_NE(m_streams.openPermStream(0, u"Scratch", DSPmtStreamMgr::CreateMode, m_document.get(), m_root.storage),
        nullptr);
    ASSERT_NE(m_streams.openPermStream(7, u"Kept", DSPmtStreamMgr::CreateMode, m_document.get(), m_root.storage),
        nullptr);
    ASSERT_EQ(m_streams.addRef(0, u"Other", nullptr), Status::Ok);
    ASSERT_EQ(m_streams.getHolderCount(), 3u);
    EXPECT_EQ(m_streams.closeAll(), Status::Ok);
    ASSERT_EQ(m_streams.getHolderCount(), 1u);
    EXPECT_EQ(m_streams.getHolder(0)->number, 7u);
    EXPECT_EQ(m_streams.getHolder(0)->file, nullptr);
    EXPECT_EQ(m_streams.getHolder(0)->storage, nullptr);
    // Closed, the stream can be opened again for reading.
    EXPECT_NE(m_streams.openPermStream(7, u"Kept", DSPmtStreamMgr::ReadMode, m_document.get(), m_root.storage),
        nullptr);
    EXPECT_EQ(m_streams.closeAll(), Status::Ok);
}

// Suppose the counter stands at 10. The first request takes 10 and its repetition returns 10
// again. The fresh request takes 11, and the one for 77 finds that 11. The counter is then 12, and
// "X" is given 12.
TEST_F(PermanentStreams, ObjectNumbersComeFromTheDocumentOnceAndFreshOnesUnderZero)
{
    const uint32_t counter = m_document->getObjectCounter();
    const uint32_t number = m_streams.getObjectNumber(4, u"DataViewSortIndex", nullptr, m_document.get(), false);
    EXPECT_NE(number, 0u);
    EXPECT_EQ(m_streams.getObjectNumber(4, u"DataViewSortIndex", nullptr, m_document.get(), false), number);
    const uint32_t fresh = m_streams.getObjectNumber(4, u"DataViewSortIndex", nullptr, m_document.get(), true);
    EXPECT_NE(fresh, number);
    // The number 77 plays no part here: with the last argument true the lookup ignores it, so this
    // request meets the entry made for 4 and uses up no new number.
    EXPECT_EQ(m_streams.getObjectNumber(77, u"DataViewSortIndex", nullptr, m_document.get(), true), fresh)
        << "fresh always looks under the number 0";
    EXPECT_EQ(m_document->getObjectCounter(), counter + 2);
    EXPECT_EQ(m_streams.getObjectNumber(4, u"X", nullptr, nullptr, false), counter + 2)
        << "without a document given, the manager's numbers it";
    // Neither the call nor the manager has a document, so there is no counter to draw from and 0
    // comes back. Callers must treat 0 as no number.
    DSPmtStreamMgr alone(nullptr);
    EXPECT_EQ(alone.getObjectNumber(4, u"X", nullptr, nullptr, false), 0u) << "no document to number it";
}

// Stream 7 is written, closed and opened again for reading, while stream 8 is open for writing.
// closeWritten must go by the mode of the present open, not by whether a stream was ever written.
TEST_F(PermanentStreams, EndingASaveClosesTheWrittenStreamsAndKeepsTheReadOnesOpen)
{
    CSFileBase* written = m_streams.openPermStream(7, u"SavedRecordsStream", DSPmtStreamMgr::CreateMode,
        m_document.get(), m_root.storage);
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->write("batch", 5), Status::Ok);
    // This user is never released. Closing all shuts the file but keeps the holder, since its
    // number is not 0.
    ASSERT_EQ(m_streams.addRef(7, u"SavedRecordsStream", m_root.storage), Status::Ok);
    ASSERT_EQ(m_streams.closeAll(), Status::Ok);
    // Opened again for the data read from it.
    CSFileBase* read = m_streams.openPermStream(7, u"SavedRecordsStream", DSPmtStreamMgr::ReadMode,
        m_document.get(), m_root.storage);
    ASSERT_NE(read, nullptr);
    CSFileBase* other = m_streams.openPermStream(8, u"FormulaRecordsStream", DSPmtStreamMgr::CreateMode,
        m_document.get(), m_root.storage);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(m_streams.addRef(8, u"FormulaRecordsStream", m_root.storage), Status::Ok);

    EXPECT_EQ(m_streams.closeWritten(), Status::Ok);
    const DSPmtStreamMgr::DSPermStreamFileHolder* kept = m_streams.findHolder(7, u"SavedRecordsStream", m_root.storage);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->file.get(), read) << "the reader's stream stays usable";
    char bytes[5] = {};
    uint32_t got = 0;
    ASSERT_EQ(read->seekToBegin(), Status::Ok);
    ASSERT_EQ(read->read(bytes, 5, got), Status::Ok);
    // The five bytes were written without a terminator, so the string is built from the count that
    // was read.
    EXPECT_EQ(std::string(bytes, got), "batch");
    // Looked up without a storage, as the holder has lost its own by being closed.
    const DSPmtStreamMgr::DSPermStreamFileHolder* closed = m_streams.findHolder(8, u"FormulaRecordsStream", nullptr);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->file, nullptr) << "written: closed";
    EXPECT_EQ(closed->openCount, 1u) << "its users still count";
    EXPECT_EQ(m_streams.closeAll(), Status::Ok);
    // The pointer is used after closing all. That holds because a holder whose number is not 0
    // stays in the list; for number 0 it would point to a removed one.
    EXPECT_EQ(kept->file, nullptr);
}

} // namespace
