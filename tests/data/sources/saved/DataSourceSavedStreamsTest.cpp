// The constant-records and totaller streams of a data source: the images
// at the end of a stream and read back from their place, places outside
// the stream refused, a range copied unchanged into another stream, and
// stream numbers renewed and released through the permanent stream
// manager.
#include "data/sources/saved/DSDataSourceSavedStreams.h"

#include "data/streams/DSPmtStreamMgr.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "platform/storage/StorageApi.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using StreamBytes = std::vector<uint8_t>;

// The position is left at 0, so code that has to append to this file must seek to the end itself.
// An empty vector skips the write, since its data() may be null.
std::unique_ptr<CSMemFile> savedStreamsFile(const StreamBytes& bytes = {})
{
    auto file = std::make_unique<CSMemFile>(1024);
    if (!bytes.empty()) {
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    return file;
}

StreamBytes savedStreamsContent(CSMemFile& file)
{
    return StreamBytes(file.data(), file.data() + file.getLength());
}

// Bytes that differ from one place to the next.
StreamBytes savedStreamsImage(size_t size)
{
    StreamBytes image(size);
    // Neighbours mostly differ by 3, and by about 129 where the 44-byte cycle restarts: place 43
    // holds 129, place 44 holds 0. The slow term keeps distant cycles apart, as place 997 holds 29
    // * 3 + 1 = 88, so a block taken from the wrong place shows. Sums past 255 wrap in the cast.
    for (size_t at = 0; at < size; ++at)
        image[at] = static_cast<uint8_t>((at % 44) * 3 + at / 997);
    return image;
}

class SavedStreams : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_F(SavedStreams, ConstantImagesGoToTheEndAndComeBackFromTheirPlace)
{
    struct Case {
        StreamBytes formula;
        StreamBytes database;
    };
    for (const Case& c : {Case{{1, 2, 3}, {9, 8, 7, 6}}, Case{{}, {5, 5}}, Case{{4}, {}}, Case{{}, {}}}) {
        SCOPED_TRACE(testing::Message() << c.formula.size() << "+" << c.database.size());
        // The 13 bytes in front make the expected start differ from 0, so a writer that used the
        // current position instead of the end would be caught. The first case then gives start 13
        // and length 3 + 4 = 7.
        auto stream = savedStreamsFile(StreamBytes(13, 0xAA));
        uint32_t start = 0;
        uint32_t length = 0;
        ASSERT_EQ(DSSavedStreams::writeConstantRecords(*stream, c.formula, c.database, start, length), Status::Ok);
        EXPECT_EQ(start, 13u);
        EXPECT_EQ(length, c.formula.size() + c.database.size());
        // A leftover byte in each output shows that reading replaces the old content. Without it,
        // the cases with an empty part would pass even if the output were never touched.
        StreamBytes formula{0xEE};
        StreamBytes database{0xEE};
        ASSERT_EQ(DSSavedStreams::readConstantRecords(*stream, start, static_cast<uint32_t>(c.formula.size()),
                      static_cast<uint32_t>(c.database.size()), formula, database),
            Status::Ok);
        EXPECT_EQ(formula, c.formula);
        EXPECT_EQ(database, c.database);
    }
}

TEST_F(SavedStreams, PlacesOutsideTheStreamAreRefusedBeforeAnythingIsRead)
{
    auto stream = savedStreamsFile(StreamBytes(20, 1));
    struct Case {
        uint32_t start;
        uint32_t formula;
        uint32_t database;
    };
    // The stream holds 20 bytes. Start 21 is outside even with nothing to read, and 10 + 6 + 5 =
    // 21 ends one byte too far. The last two cases wrap in 32 bits: 0xFFFFFFFF + 2 gives 1 and 19
    // + 0xFFFFFFFF gives 18, so a check on a wrapped sum would accept them.
    for (const Case& c : {Case{21, 0, 0}, Case{10, 6, 5}, Case{0, 0xFFFFFFFF, 2}, Case{19, 0, 0xFFFFFFFF}}) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.formula << " " << c.database);
        StreamBytes formula{7};
        StreamBytes database{7};
        ClearCurrentError();
        EXPECT_EQ(DSSavedStreams::readConstantRecords(*stream, c.start, c.formula, c.database, formula, database),
            DSSavedStreams::LoadStoreFailed);
        EXPECT_EQ(formula, StreamBytes{7}) << "left as it was";
        EXPECT_EQ(database, StreamBytes{7});
    }
    StreamBytes formula;
    StreamBytes database;
    // 10 + 4 + 6 = 20 is exactly the length, so the bound on the end is inclusive.
    EXPECT_EQ(DSSavedStreams::readConstantRecords(*stream, 10, 4, 6, formula, database), Status::Ok)
        << "a place that ends at the stream's end";
}

TEST_F(SavedStreams, CopyingARangeMovesItsBytesUnchanged)
{
    const StreamBytes image = savedStreamsImage(150000);
    auto from = savedStreamsFile(image);
    struct Case {
        uint32_t start;
        uint32_t length;
    };
    // The empty range still has to report where it would start, and the last two cases end exactly
    // at the source's 150000 bytes, one of them covering it whole.
    for (const Case& c : {Case{0, 0}, Case{100, 9000}, Case{1, 149999}, Case{0, 150000}}) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
        // Five bytes already in the target show that the copy is appended: newStart must be 5 and
        // the range follows it without a gap.
        auto to = savedStreamsFile(StreamBytes(5, 4));
        uint32_t newStart = 0;
        ASSERT_EQ(DSSavedStreams::copyStreamRange(*from, c.start, c.length, *to, newStart), Status::Ok);
        EXPECT_EQ(newStart, 5u);
        const StreamBytes copied = savedStreamsContent(*to);
        ASSERT_EQ(copied.size(), 5u + c.length);
        EXPECT_TRUE(std::equal(copied.begin() + 5, copied.end(), image.begin() + c.start));
    }
    auto to = savedStreamsFile();
    uint32_t newStart = 0;
    // 1 + 150000 ends one byte past the source. The target must stay empty, so the range has to be
    // checked before the first block is written.
    EXPECT_EQ(DSSavedStreams::copyStreamRange(*from, 1, 150000, *to, newStart), DSSavedStreams::LoadStoreFailed);
    EXPECT_EQ(to->getLength(), 0u) << "nothing copied from outside the stream";
}

// A compound file of its own, gone from the disk when released.
class SavedStreamsStorage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        ASSERT_EQ(StgCreateDocfile(nullptr, 0x04001012, 0, &m_root), S_OK);
        ASSERT_EQ(StgCreateDocfile(nullptr, 0x04001012, 0, &m_other), S_OK);
    }
    // The stream manager closes first, because the streams it holds were opened inside the two
    // storages released after it.
    void TearDown() override
    {
        (void)m_streams.closeAll();
        m_root->Release();
        m_other->Release();
    }
    // Existence is tested by opening, so a stream that cannot be opened for another reason also
    // counts as missing.
    bool hasElement(IStorage* storage, const char16_t* name) const
    {
        CSOleStreamFile file;
        return file.openStream(storage, name, 0x10);
    }
    TestModule m_module;
    std::unique_ptr<RDReportDocument> m_document = std::make_unique<RDReportDocument>();
    // Built from the document's pointer, so it must stay declared after m_document; members are
    // destroyed in reverse order, which also ends the manager before its document.
    DSPmtStreamMgr m_streams{m_document.get()};
    IStorage* m_root = nullptr;
    IStorage* m_other = nullptr;
};

TEST_F(SavedStreamsStorage, ANumberStaysInTheRootStorageAndIsRenewedElsewhere)
{
    const DSSavedStreams::Place root{&m_streams, m_document.get(), m_root};
    const DSSavedStreams::Place other{&m_streams, m_document.get(), m_other};
    uint32_t number = 0;
    // Number 0 stands for no stream yet, so a fresh one is given out. The later calls pass this
    // number back and differ only in whether the place's storage is the root storage given as
    // second argument.
    ASSERT_EQ(DSSavedStreams::renewStreamNumber(root, m_root, 0, DSSavedStreams::TotallerName, number), Status::Ok);
    EXPECT_NE(number, 0u);
    uint32_t kept = 0;
    ASSERT_EQ(DSSavedStreams::renewStreamNumber(root, m_root, number, DSSavedStreams::TotallerName, kept), Status::Ok);
    EXPECT_EQ(kept, number);
    uint32_t renewed = 0;
    ASSERT_EQ(DSSavedStreams::renewStreamNumber(other, m_root, number, DSSavedStreams::TotallerName, renewed),
        Status::Ok);
    EXPECT_NE(renewed, number) << "another storage takes a number of its own";
    // An empty Place has neither manager nor document to take a number from, and this is answered
    // with a status.
    EXPECT_EQ(DSSavedStreams::renewStreamNumber({}, m_root, 0, DSSavedStreams::TotallerName, renewed),
        Status::MemoryFull);
}

TEST_F(SavedStreamsStorage, ANewNumberPassesOverAStreamStillHeld)
{
    const DSSavedStreams::Place other{&m_streams, m_document.get(), m_other};
    // Number 40 is now held in the same storage and under the same name that the renewal asks for,
    // so it is no longer free: 40 is passed over and 41 is taken.
    ASSERT_EQ(m_streams.addRef(40, DSSavedStreams::TotallerName, m_other), Status::Ok);
    // The object counter comes round to a number whose stream is in use.
    m_document->setObjectCounter(40);
    uint32_t renewed = 0;
    ASSERT_EQ(DSSavedStreams::renewStreamNumber(other, m_root, 0, DSSavedStreams::TotallerName, renewed), Status::Ok);
    EXPECT_EQ(renewed, 41u);
    // One holder is the stream added above, the other the number just renewed.
    ASSERT_EQ(m_streams.getHolderCount(), 2u);
    EXPECT_EQ(m_streams.getHolder(0)->openCount, 1u) << "the stream in use keeps its one opener";
}

TEST_F(SavedStreamsStorage, ReleasingDestroysTheElementUnlessTheDocumentIsTornDown)
{
    for (const bool tearingDown : {false, true}) {
        SCOPED_TRACE(tearingDown);
        const DSSavedStreams::Place root{&m_streams, m_document.get(), m_root};
        uint32_t number = 0;
        ASSERT_EQ(DSSavedStreams::renewStreamNumber(root, m_root, 0, DSSavedStreams::ConstantRecordsName, number),
            Status::Ok);
        // The stream is opened in create mode so that its element exists in the storage; otherwise
        // its absence after the release would prove nothing.
        ASSERT_NE(m_streams.openPermStream(number, DSSavedStreams::ConstantRecordsName, DSPmtStreamMgr::CreateMode,
                      m_document.get(), m_root),
            nullptr);
        CString element;
        ASSERT_TRUE(CSDoc::makeNamedStreamName(element, DSSavedStreams::ConstantRecordsName, number));
        // The release takes the number by reference and sets it to 0 unless the document is torn
        // down, so the old value is kept for the comparison. The holder goes in both cases; only
        // the element and the number differ.
        const uint32_t held = number;
        ASSERT_EQ(DSSavedStreams::releaseStreamNumber(root, number, DSSavedStreams::ConstantRecordsName, tearingDown),
            Status::Ok);
        EXPECT_EQ(number, tearingDown ? held : 0u);
        EXPECT_EQ(hasElement(m_root, element.GetString()), tearingDown);
        EXPECT_EQ(m_streams.getHolderCount(), 0u);
    }
    uint32_t none = 0;
    // Unlike renewing, releasing number 0 succeeds even with an empty Place.
    EXPECT_EQ(DSSavedStreams::releaseStreamNumber({}, none, DSSavedStreams::TotallerName, false), Status::Ok)
        << "nothing to release for number 0";
}

} // namespace
