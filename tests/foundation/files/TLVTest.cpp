/*
 * Tests reading and writing sequences of tagged items, each a two-byte tag, a two-byte length and
 * the value, over memory, a storage stream and a disk file. The fixture's open puts the same bytes
 * into the chosen medium and returns a descriptor, so the parameterized tests can demand equal
 * behaviour from the three forms. Further tests cover what is particular to one form, the writers
 * and the factories. Descriptors, blocks and the storage belong to the fixture, which releases
 * them in TearDown.
 */
#include "foundation/files/TLVDescriptor.h"

#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVFile.h"
#include "foundation/files/TLVMemory.h"
#include "foundation/files/TLVStream.h"
#include "platform/storage/StorageApi.h"
#include "tests/foundation/files/FileTestSupport.h"
#include "tests/support/ByteSequences.h"

#include <cstring>
#include <memory>

namespace {

using namespace filetest;

// The order matters: the values 0, 1 and 2 index the status arrays in TLVDamage.
enum class Form { memory, stream, file };

constexpr DWORD kStreamCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Item bytes as a writer lays them out: little-endian tag and length.
std::vector<uint8_t> item(uint16_t tag, uint16_t length, const std::vector<uint8_t>& value)
{
    // Low bytes come first: item(0x1234, 2, {9, 9}) gives 34 12 02 00 09 09. The length is written
    // as given and not checked against the value, which lets the damage table build items that lie
    // about their size.
    return testbytes::concatenated({static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8),
                                       static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)},
        value);
}

using testbytes::operator+;

// Descriptors of each form over given bytes; owns what they work on.
class TLVTest : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        // TRUE lets the byte array free its global memory on its last release. The compound file
        // on top of it lives wholly in memory, so the stream tests leave nothing on disk.
        ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &m_lockBytes), S_OK);
        ASSERT_EQ(StgCreateDocfileOnILockBytes(m_lockBytes, kStreamCreateMode, 0, &m_storage), S_OK);
    }
    void TearDown() override
    {
        // Descriptors go first, since they work on the blocks and on streams of the storage; the
        // storage then goes before the byte array beneath it.
        for (TLVDescriptor* descriptor : m_descriptors)
            (void)CloseDescriptor(descriptor);
        // Taken by reference because FreeCountedBlock is given the pointer variable itself.
        for (uint8_t*& block : m_blocks)
            FreeCountedBlock(block);
        if (m_storage)
            m_storage->Release();
        if (m_lockBytes)
            m_lockBytes->Release();
        FileTest::TearDown();
    }

    // The stream is created for exclusive use and released at the end, so a descriptor can open it
    // afterwards by name. CREATE replaces a stream that already has this name.
    void writeStream(const CString& name, const std::vector<uint8_t>& bytes)
    {
        IStream* stream = nullptr;
        ASSERT_EQ(m_storage->CreateStream(name.GetString(), kStreamCreateMode, 0, 0, &stream), S_OK);
        ULONG written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
        stream->Release();
    }

    // Returns null if the factory failed, after recording the failure with EXPECT. The result
    // belongs to the fixture and must not be deleted by the test.
    TLVDescriptor* open(Form form, const std::vector<uint8_t>& bytes)
    {
        TLVDescriptor* descriptor = nullptr;
        // The number of descriptors opened so far keeps the names apart, items0 then items1, so a
        // test can open several media in a row.
        const CString name = CString::FromUtf8("items" + std::to_string(m_descriptors.size()));
        switch (form) {
        case Form::memory: {
            uint8_t* block = nullptr;
            EXPECT_TRUE(AllocCountedBlock(block, static_cast<uint32_t>(bytes.size())));
            // An empty vector may have a null data pointer, which memcpy must not be given even
            // for a count of 0.
            if (!bytes.empty())
                std::memcpy(block, bytes.data(), bytes.size());
            // The block is recorded before the descriptor is made, so it is freed even if that
            // fails.
            m_blocks.push_back(block);
            EXPECT_EQ(CreateMemoryDescriptor(block, descriptor), Status::Ok);
            break;
        }
        case Form::stream:
            writeStream(name, bytes);
            EXPECT_EQ(OpenStreamDescriptor(m_storage, name, descriptor), Status::Ok);
            break;
        case Form::file: {
            const auto path = folder() / name.ToUtf8();
            writeWholeFile(path, bytes);
            EXPECT_EQ(OpenFileDescriptor(pathText(path), CFile::modeRead, descriptor), Status::Ok);
            break;
        }
        }
        if (descriptor)
            m_descriptors.push_back(descriptor);
        return descriptor;
    }

    // Asks for the position by seeking 0 bytes from the current place, which moves nothing.
    static uint32_t positionOf(TLVDescriptor& descriptor)
    {
        // A start value that no test expects, so a seek that fails to store a position shows up.
        uint32_t position = 0xFFFFFFFF;
        EXPECT_EQ(TLVSeek(descriptor, TLVDescriptor::current, 0, position), Status::Ok);
        return position;
    }

    IStorage* m_storage = nullptr;
    ILockBytes* m_lockBytes = nullptr;
    std::vector<TLVDescriptor*> m_descriptors;
    std::vector<uint8_t*> m_blocks;
};

class TLVFormTest : public TLVTest, public ::testing::WithParamInterface<Form> {};

const std::vector<uint8_t> kLargeValue = patternBytes(TLV_MAX_LENGTH);
// Offsets follow from the lengths: the empty item fills 0 to 3, the item with tag 1 starts at 4,
// and 0x1234 starts at 4 + 4 + 3 = 11. kLargeValue must stay defined above, because globals in one
// source file are initialized in order.
const std::vector<uint8_t> kItems = item(5, 0, {}) + item(1, 3, {'a', 'b', 'c'}) +
                                    item(0x1234, TLV_MAX_LENGTH, kLargeValue) + item(7, 6, {1, 2, 3, 4, 5, 6});

TEST_P(TLVFormTest, ItemsReadBackWithTheirTagsLengthsAndValues)
{
    TLVDescriptor* d = open(GetParam(), kItems);
    ASSERT_NE(d, nullptr);
    uint16_t tag = 0;
    uint16_t length = 0;

    // An item of length 0 has no value.
    uint8_t* buffer = reinterpret_cast<uint8_t*>(1);
    // The buffer holds a made-up address before the call, so the null checked below can only have
    // been stored by the call.
    ASSERT_EQ(TLVReadItemAlloc(*d, tag, length, buffer), Status::Ok);
    EXPECT_EQ(tag, 5);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(buffer, nullptr);

    // Peeking leaves the position.
    ASSERT_EQ(TLVPeek(*d, tag, length), Status::Ok);
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(length, 3);
    // The position is still 4, just behind the header of the empty first item.
    EXPECT_EQ(positionOf(*d), 4u);

    // The block must start as a valid counted block, as TLVReadItem replaces it with one sized to
    // the value. The second call reuses the variable, and the caller frees the last block.
    uint8_t* block = EmptyCountedBlock();
    ASSERT_EQ(TLVReadItem(*d, tag, length, block), Status::Ok);
    EXPECT_EQ(tag, 1);
    ASSERT_EQ(CountedBlockSize(block), 3u);
    EXPECT_EQ(std::memcmp(block, "abc", 3), 0);

    ASSERT_EQ(TLVReadItem(*d, tag, length, block), Status::Ok);
    EXPECT_EQ(tag, 0x1234);
    EXPECT_EQ(length, TLV_MAX_LENGTH);
    ASSERT_EQ(CountedBlockSize(block), TLV_MAX_LENGTH);
    EXPECT_EQ(std::memcmp(block, kLargeValue.data(), TLV_MAX_LENGTH), 0);
    FreeCountedBlock(block);

    ASSERT_EQ(TLVReadItemAlloc(*d, tag, length, buffer), Status::Ok);
    // TLVReadItemAlloc hands over an array made for the caller, to be released with delete[]; the
    // counted block above goes through FreeCountedBlock instead.
    std::unique_ptr<uint8_t[]> owned(buffer);
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(buffer[5], 6);

    // The end of the data ends the sequence.
    EXPECT_EQ(TLVPeek(*d, tag, length), Status::EndOfFile);
    EXPECT_EQ(currentErrorCode(), Status::EndOfFile);
}

TEST_P(TLVFormTest, FindTagAndSkipItemWalkTheSequence)
{
    TLVDescriptor* d = open(GetParam(), kItems);
    // The search stops before the header of the match, at 11, so the item can then be read or
    // skipped as a whole.
    ASSERT_EQ(TLVFindTag(*d, 0x1234), Status::Ok);
    EXPECT_EQ(positionOf(*d), 11u);
    ASSERT_EQ(TLVSkipItem(*d), Status::Ok);
    uint16_t tag = 0;
    uint16_t length = 0;
    ASSERT_EQ(TLVPeek(*d, tag, length), Status::Ok);
    EXPECT_EQ(tag, 7);
    // A tag that does not occur ends at the end of the data.
    EXPECT_EQ(TLVFindTag(*d, 99), Status::EndOfFile);
    EXPECT_EQ(currentErrorCode(), Status::EndOfFile);
}

TEST_P(TLVFormTest, ReadExpectedCopiesWhatIsAskedAndConsumesTheItem)
{
    TLVDescriptor* d = open(GetParam(), item(7, 6, {1, 2, 3, 4, 5, 6}) + item(8, 2, {9, 9}));
    uint8_t four[4] = {};
    ASSERT_EQ(readExpected(*d, 7, four, 4), Status::Ok);
    EXPECT_EQ(four[3], 4);
    // Four of six value bytes were asked for, yet the position is 4 + 6 = 10: the rest of the
    // value is passed over.
    EXPECT_EQ(positionOf(*d), 10u);

    // A wrong tag or a short item is refused and nothing is consumed.
    EXPECT_EQ(readExpected(*d, 7, four, 2), Status::InvalidTlvRecord);
    // The tag matches here, but the item has two bytes and three are asked for. A longer item is
    // acceptable, a shorter one is not.
    EXPECT_EQ(readExpected(*d, 8, four, 3), Status::InvalidTlvRecord);
    EXPECT_EQ(currentErrorCode(), Status::InvalidTlvRecord);
    EXPECT_EQ(positionOf(*d), 10u);
    ASSERT_EQ(readExpected(*d, 8, four, 2), Status::Ok);
}

TEST_P(TLVFormTest, ReadExpectedUpToGivesTheFullLength)
{
    TLVDescriptor* d = open(GetParam(), item(3, 5, {1, 2, 3, 4, 5}) + item(3, 2, {7, 8}) + item(4, 1, {0}));
    uint8_t bytes[8] = {};
    // Goes in as the room available and comes back as the item's full length: 3 in, 5 out. A
    // caller sees from a result above its own size that the value was cut.
    uint32_t size = 3;
    ASSERT_EQ(readExpectedUpTo(*d, 3, bytes, size), Status::Ok);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 0) << "no more than the given size is copied";
    size = 8;
    ASSERT_EQ(readExpectedUpTo(*d, 3, bytes, size), Status::Ok);
    EXPECT_EQ(size, 2u);
    // The next item has tag 4, so asking for 3 is refused, although the two items with tag 3 were
    // read.
    EXPECT_EQ(readExpectedUpTo(*d, 3, bytes, size), Status::InvalidTlvRecord);
}

TEST_P(TLVFormTest, TryReadExpectedReadsOnlyAMatchAndLeavesTheErrorAlone)
{
    TLVDescriptor* d = open(GetParam(), item(2, 4, {1, 2, 3, 4}));
    (void)ReportError(Status::UserCancelled);
    // The error set above is a marker: a probe that does not match is normal, so it must not
    // overwrite what an earlier failure reported.
    uint8_t bytes[4] = {};
    uint16_t length = 0;
    // The first probe fails on the tag, 3 against 2, and the second on the room, 3 bytes against a
    // length of 4. Neither moves the position, so the probe with room for 4 still finds the item.
    EXPECT_FALSE(tryReadExpected(*d, 3, bytes, 4, length));
    EXPECT_FALSE(tryReadExpected(*d, 2, bytes, 3, length)) << "too long for the destination";
    EXPECT_EQ(positionOf(*d), 0u);
    EXPECT_EQ(currentErrorCode(), Status::UserCancelled);
    EXPECT_TRUE(tryReadExpected(*d, 2, bytes, 4, length));
    EXPECT_EQ(length, 4);
    EXPECT_EQ(bytes[3], 4);
    EXPECT_FALSE(tryReadExpected(*d, 2, bytes, 4, length)) << "at the end";
    EXPECT_EQ(currentErrorCode(), Status::UserCancelled);
}

TEST_P(TLVFormTest, AnEmptyMediumHasNoItem)
{
    TLVDescriptor* d = open(GetParam(), {});
    uint16_t tag = 0;
    uint16_t length = 0;
    EXPECT_EQ(TLVPeek(*d, tag, length), Status::EndOfFile);
    // A search in empty data gives the same status as one that runs out of items.
    EXPECT_EQ(TLVFindTag(*d, 1), Status::EndOfFile);
    uint8_t* buffer = nullptr;
    EXPECT_EQ(TLVReadItemAlloc(*d, tag, length, buffer), Status::EndOfFile);
    EXPECT_EQ(buffer, nullptr);
}

// Damaged items: the status each form gives to a read (readItem and
// readItemAlloc) and to a peek. A read that is refused leaves the position at
// the item's start in every form.
struct TLVDamage {
    const char* name;
    std::vector<uint8_t> bytes;
    // Indexed by Form, so the entries must keep the order of that enumeration.
    uint32_t read[3]; // memory, stream, file
    uint32_t peek[3];
};

// Each entry begins with an intact item of 4 + 2 bytes, which puts the damage at offset 6 and not
// at the start, where a position reset to 0 would go unnoticed.
const TLVDamage kDamages[] = {
    {"length 0xFFF1", item(4, 2, {1, 2}) + item(5, 0xFFF1, patternBytes(20)), {14563, 14563, 14563},
        {14563, 14563, 14563}},
    {"tag 0", item(4, 2, {1, 2}) + item(0, 2, {1, 2}), {14563, 14563, 14563}, {14563, 14563, 14563}},
    // Only the memory form knows from the header that the value is cut.
    {"value past the end", item(4, 2, {1, 2}) + item(5, 10, {1, 2, 3}), {14563, 14563, 14563}, {14563, 0, 0}},
    // The stream form's short read is the end of the file; a disk file gives
    // what it has, which is too little for a header.
    {"header cut short", item(4, 2, {1, 2}) + std::vector<uint8_t>{5, 0}, {14563, 14543, 14563},
        {14563, 14543, 14563}},
};

TEST_P(TLVFormTest, ADamagedItemIsItsStatusAndTheReadLeavesThePositionAtItsStart)
{
    for (const TLVDamage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // Every pass opens a fresh medium; the descriptors pile up in the fixture until TearDown.
        TLVDescriptor* d = open(GetParam(), damage.bytes);
        uint8_t* buffer = nullptr;
        uint16_t tag = 0;
        uint16_t length = 0;
        // Reading the intact item moves to 6, the place to which each refused read must return.
        ASSERT_EQ(TLVReadItemAlloc(*d, tag, length, buffer), Status::Ok);
        delete[] buffer;
        const uint32_t start = positionOf(*d);
        ASSERT_EQ(start, 6u);

        const auto form = static_cast<size_t>(GetParam());
        EXPECT_EQ(TLVReadItemAlloc(*d, tag, length, buffer), damage.read[form]);
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(positionOf(*d), start);
        // The shared empty block serves as the known start value, and the comparison below is by
        // address: a refused read must not swap in a new block.
        uint8_t* block = EmptyCountedBlock();
        EXPECT_EQ(TLVReadItem(*d, tag, length, block), damage.read[form]);
        EXPECT_EQ(block, EmptyCountedBlock()) << "the caller's block is left as it was";
        EXPECT_EQ(positionOf(*d), start);
        EXPECT_EQ(currentErrorCode(), damage.read[form]);

        // The peek comes last because the position after a refused peek is checked for the memory
        // form alone; a read placed after it could start elsewhere in the other forms.
        EXPECT_EQ(TLVPeek(*d, tag, length), damage.peek[form]);
        if (GetParam() == Form::memory) {
            EXPECT_EQ(positionOf(*d), start) << "the memory form does not move on a refused peek";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, TLVFormTest, ::testing::Values(Form::memory, Form::stream, Form::file),
    [](const ::testing::TestParamInfo<Form>& info) {
        // GoogleTest builds the test names from these strings, so they must differ and contain no
        // spaces or punctuation.
        return info.param == Form::memory ? "Memory" : info.param == Form::stream ? "Stream" : "File";
    });

TEST_F(TLVTest, WritersLayOutLittleEndianItems)
{
    const auto path = folder() / "written.tlv";
    {
        TLVFile file;
        ASSERT_EQ(file.open(pathText(path), CFile::modeCreate | CFile::modeWrite), Status::Ok);
        // A null value is accepted because the length is 0; with a length above 0 it is refused.
        ASSERT_EQ(file.writeItem(5, 0, nullptr), Status::Ok);
        // The two bytes of the tag differ, so a swapped order would show: 01 02 is expected on
        // disk.
        ASSERT_EQ(file.writeItem(0x0201, 3, "abc"), Status::Ok);
        ASSERT_EQ(file.writeItem(0x1234, TLV_MAX_LENGTH, kLargeValue.data()), Status::Ok);
        // The temporary vector lives until the end of the full expression, long enough for the
        // call to use its data.
        ASSERT_EQ(file.writeItem(7, 6, std::vector<uint8_t>{1, 2, 3, 4, 5, 6}.data()), Status::Ok);
        // Closed before the bytes are read back through a separate function, and the status is
        // checked because a late write error can surface here.
        ASSERT_EQ(file.close(), Status::Ok);
    }
    const std::vector<uint8_t> bytes = readWholeFile(path);
    EXPECT_EQ(bytes, item(5, 0, {}) + item(0x0201, 3, {'a', 'b', 'c'}) + item(0x1234, TLV_MAX_LENGTH, kLargeValue) +
                         item(7, 6, {1, 2, 3, 4, 5, 6}));

    IStream* stream = nullptr;
    ASSERT_EQ(m_storage->CreateStream(u"Written", kStreamCreateMode, 0, 0, &stream), S_OK);
    {
        // The writer works on a stream that the test created and releases itself once the writer
        // is gone.
        TLVStream writer(stream);
        ASSERT_EQ(writer.writeItem(0x0201, 3, "abc"), Status::Ok);
        uint8_t* block = nullptr;
        ASSERT_TRUE(CountedBlockFromString(block, u"x"));
        // The text "x" with its terminator is two UTF-16 units, so four bytes: 'x', 0, 0, 0.
        ASSERT_EQ(writer.writeItemFromBlock(9, 4, block), Status::Ok);
        FreeCountedBlock(block);
        // Closing no descriptor at all counts as success.
        ASSERT_EQ(CloseDescriptor(nullptr), Status::Ok);
    }
    // The stream was created for exclusive use, so it has to be released before it is opened again
    // by name.
    stream->Release();
    TLVDescriptor* reader = nullptr;
    ASSERT_EQ(OpenStreamDescriptor(m_storage, u"Written", reader), Status::Ok);
    // Opened without the fixture's open, so it is added by hand for TearDown to close.
    m_descriptors.push_back(reader);
    uint8_t three[3];
    ASSERT_EQ(readExpected(*reader, 0x0201, three, 3), Status::Ok);
    uint8_t text[4];
    ASSERT_EQ(readExpected(*reader, 9, text, 4), Status::Ok);
    EXPECT_EQ(text[0], 'x');
    EXPECT_EQ(text[2], 0);
}

TEST_F(TLVTest, WritersRefuseItemsNoReaderAccepts)
{
    TLVFile file;
    ASSERT_EQ(file.open(pathText(folder() / "refused.tlv"), CFile::modeCreate | CFile::modeWrite), Status::Ok);
    // Tag 0 is refused here just as the readers refuse it, and so is a length above the maximum.
    EXPECT_EQ(file.writeItem(0, 1, "a"), Status::InvalidTlvRecord);
    EXPECT_EQ(file.writeItem(1, TLV_MAX_LENGTH + 1, kLargeValue.data()), Status::InvalidTlvRecord);
    EXPECT_EQ(file.writeItem(1, 2, nullptr), Status::InvalidTlvRecord);
    // A block without data, or with fewer bytes than the length.
    EXPECT_EQ(file.writeItemFromBlock(1, 0, EmptyCountedBlock()), Status::MemoryFull);
    uint8_t* block = nullptr;
    ASSERT_TRUE(AllocCountedBlock(block, 2));
    // The block holds 2 bytes and 3 are asked for; the block's own count is what reveals this.
    EXPECT_EQ(file.writeItemFromBlock(1, 3, block), Status::InvalidTlvRecord);
    FreeCountedBlock(block);
    // The refusals come before anything is written: no stray header is left in the file.
    EXPECT_EQ(file.getFile().getLength(), 0u);
}

TEST_F(TLVTest, TheMemoryFormSeeksOnlyWithinItsBlock)
{
    // The block is 6 bytes long: a header of 4 and a value of 2.
    TLVDescriptor* d = open(Form::memory, item(1, 2, {1, 2}));
    uint32_t position = 0;
    // Offset 6, just behind the last byte, is a valid position, as it is where reading the last
    // item ends; 7 is not.
    ASSERT_EQ(TLVSeek(*d, TLVDescriptor::begin, 6, position), Status::Ok);
    EXPECT_EQ(position, 6u);
    EXPECT_EQ(TLVSeek(*d, TLVDescriptor::begin, 7, position), Status::InvalidTlvRecord);
    EXPECT_EQ(TLVSeek(*d, TLVDescriptor::begin, -1, position), Status::InvalidTlvRecord);
    ASSERT_EQ(TLVSeek(*d, TLVDescriptor::begin, 2, position), Status::Ok);
    ASSERT_EQ(TLVSeek(*d, TLVDescriptor::current, 4, position), Status::Ok);
    EXPECT_EQ(position, 6u);
    EXPECT_EQ(TLVSeek(*d, TLVDescriptor::current, 1, position), Status::InvalidTlvRecord);
    // Going back from the current position is refused even though 6 - 2 = 4 lies within the block.
    EXPECT_EQ(TLVSeek(*d, TLVDescriptor::current, -2, position), Status::InvalidTlvRecord);
    EXPECT_EQ(TLVSeek(*d, TLVDescriptor::end, 0, position), Status::NotSupported);

    // Raw reads copy at most what is left.
    ASSERT_EQ(TLVSeek(*d, TLVDescriptor::begin, 3, position), Status::Ok);
    uint8_t bytes[10] = {};
    uint32_t count = 0;
    // The block is 01 00 02 00 01 02, so from offset 3 the bytes 00 01 02 remain. Asking for 10
    // gives these three with status Ok, unlike the stream form, which reports the end of the file.
    ASSERT_EQ(TLVRawRead(*d, 10, count, bytes), Status::Ok);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(bytes[2], 2);

    // The memory form cannot write.
    EXPECT_EQ(d->writeItem(1, 1, "a"), Status::NotImplemented);

    // Closed, it has no data: every seek is refused and nothing is left.
    ASSERT_EQ(d->close(), Status::Ok);
    // The descriptor is still on the fixture's list, so TearDown passes it to CloseDescriptor
    // after this close by hand.
    EXPECT_EQ(TLVSeek(*d, TLVDescriptor::begin, 0, position), Status::InvalidTlvRecord);
    uint16_t tag = 0;
    uint16_t length = 0;
    EXPECT_EQ(TLVPeek(*d, tag, length), Status::EndOfFile);

    // The empty block and a null pointer both mean no data; even a seek to 0 is refused, although
    // 0 is the end of an empty block.
    TLVMemory empty(EmptyCountedBlock());
    EXPECT_EQ(empty.seek(TLVDescriptor::begin, 0, position), Status::InvalidTlvRecord);
    TLVMemory none(nullptr);
    EXPECT_EQ(none.peek(tag, length), Status::EndOfFile);
}

TEST_F(TLVTest, TheStreamFormsStatuses)
{
    // A stream form without a stream answers each of these calls with a status and does not use
    // the null pointer.
    TLVStream none(nullptr);
    uint8_t byte = 0;
    uint32_t count = 0;
    uint32_t position = 0;
    EXPECT_EQ(none.rawRead(1, count, &byte), Status::InvalidFileHandle);
    EXPECT_EQ(none.rawWrite(1, count, &byte), Status::InvalidFileHandle);
    EXPECT_EQ(none.seek(TLVDescriptor::begin, 0, position), Status::InvalidFileHandle);

    // Counts above 65535 come back as 65535.
    writeStream(u"Big", patternBytes(70000));
    TLVDescriptor* d = nullptr;
    ASSERT_EQ(OpenStreamDescriptor(m_storage, u"Big", d), Status::Ok);
    m_descriptors.push_back(d);
    std::vector<uint8_t> bytes(80000);
    // All 70000 bytes arrive, as the last byte shows; the reported count alone stops at 65535, so
    // a caller cannot rely on it for larger reads.
    EXPECT_EQ(TLVRawRead(*d, 70000, count, bytes.data()), Status::Ok);
    EXPECT_EQ(count, 65535u);
    EXPECT_EQ(bytes[69999], patternBytes(70000)[69999]);
    // A short read is the end of the file.
    ASSERT_EQ(TLVSeek(*d, TLVDescriptor::begin, 69990, position), Status::Ok);
    // From 69990 only 10 of the 20 bytes are left. They are copied and counted even though the
    // status is EndOfFile.
    EXPECT_EQ(TLVRawRead(*d, 20, count, bytes.data()), Status::EndOfFile);
    EXPECT_EQ(count, 10u);

    // Opened read-only, the stream refuses writes with its storage status.
    EXPECT_EQ(static_cast<TLVStream*>(d)->rawWrite(1, count, &byte), Status::AccessDenied);
}

TEST_F(TLVTest, FactoriesReportWhatCannotBeOpened)
{
    // A made-up address shows that a failing factory stores null, so a caller is not left with an
    // old pointer.
    TLVDescriptor* d = reinterpret_cast<TLVDescriptor*>(1);
    EXPECT_EQ(OpenStreamDescriptor(m_storage, u"Missing", d), Status::FileNotFound);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(currentErrorCode(), Status::FileNotFound);
    EXPECT_EQ(OpenStreamDescriptor(nullptr, u"Missing", d), Status::InvalidFileHandle);

    // A stream open elsewhere cannot be opened again: its storage status.
    writeStream(u"Busy", {1});
    IStream* busy = nullptr;
    // Held open for exclusive use until the release below, which makes the second opening fail
    // with the storage's refusal.
    ASSERT_EQ(m_storage->OpenStream(u"Busy", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &busy), S_OK);
    EXPECT_EQ(OpenStreamDescriptor(m_storage, u"Busy", d), Status::AccessDenied);
    busy->Release();

    EXPECT_EQ(OpenFileDescriptor(pathText(folder() / "missing.tlv"), CFile::modeRead, d), Status::FileNotFound);
    EXPECT_EQ(d, nullptr);
}

} // namespace
