/*
 * Checks that imploded data kept in tagged items expands again, one item into a buffer or a run of
 * items into a file. A test implodes plain bytes, puts a tag and length header before each result,
 * and lays a descriptor over a counted block that holds the items; the expanding calls read from
 * that descriptor. The fixture owns one block and one descriptor at a time, and closes the
 * descriptor before it frees the block.
 */
#include "foundation/codecs/ExplodeItems.h"

#include "foundation/codecs/CSCompressor.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVDescriptor.h"
#include "tests/foundation/codecs/DeflateTestSupport.h"
#include "tests/foundation/codecs/ImplodeTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <cstring>

using namespace deflatetest;

namespace {

constexpr uint16_t ChartTag = 0x51;
constexpr uint16_t OtherTag = 0x52;

class ExplodeItemsTest : public ImplodeLibraryFixture {
protected:
    void TearDown() override
    {
        EXPECT_EQ(CloseDescriptor(m_descriptor), Status::Ok);
        FreeCountedBlock(m_block);
        ImplodeLibraryFixture::TearDown();
    }

    static Bytes imploded(const Bytes& plain)
    {
        auto source = memoryFile(plain);
        auto destination = memoryFile();
        CSCompressor compressor(source.get(), destination.get(), nullptr, 0);
        EXPECT_TRUE(compressor.compress(nullptr, nullptr));
        return contentOf(*destination);
    }

    // The header stores the length in 16 bits, so an imploded value must stay below 65536 bytes or
    // its length would be cut.
    static void addItem(Bytes& items, uint16_t tag, const Bytes& value)
    {
        uint8_t header[TLV_HEADER_SIZE];
        EncodeTLVHeader(tag, static_cast<uint16_t>(value.size()), header);
        items.insert(items.end(), header, header + TLV_HEADER_SIZE);
        items.insert(items.end(), value.begin(), value.end());
    }

    // A descriptor over `items`; the one before is closed.
    TLVDescriptor& over(const Bytes& items)
    {
        // On the first call there is no descriptor yet, and closing null must give Ok as well.
        EXPECT_EQ(CloseDescriptor(m_descriptor), Status::Ok);
        m_descriptor = nullptr;
        FreeCountedBlock(m_block);
        EXPECT_TRUE(AllocCountedBlock(m_block, static_cast<uint32_t>(items.size())));
        // An empty vector may have a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (!items.empty())
            std::memcpy(m_block, items.data(), items.size());
        EXPECT_EQ(CreateMemoryDescriptor(m_block, m_descriptor), Status::Ok);
        return *m_descriptor;
    }

    // Seeking by zero from the current place reports the position without moving it.
    uint32_t position()
    {
        uint32_t at = 0;
        EXPECT_EQ(TLVSeek(*m_descriptor, TLVDescriptor::current, 0, at), Status::Ok);
        return at;
    }

    uint8_t* m_block = nullptr;
    TLVDescriptor* m_descriptor = nullptr;
};

TEST_F(ExplodeItemsTest, AnItemExpandsIntoMemory)
{
    const Bytes plain = reportLikeBytes(40000);
    Bytes items;
    addItem(items, ChartTag, imploded(plain));
    Bytes out(50000);
    // The length goes in as the capacity, 50000, and comes back as the expanded size, 40000.
    uint32_t length = static_cast<uint32_t>(out.size());
    ASSERT_TRUE(ExplodeItemToMemory(over(items), ChartTag, out.data(), length));
    ASSERT_EQ(length, plain.size());
    out.resize(length);
    EXPECT_TRUE(out == plain);
}

TEST_F(ExplodeItemsTest, AnItemOfAnotherTagIsNotConsumed)
{
    Bytes items;
    addItem(items, OtherTag, imploded(reportLikeBytes(100)));
    Bytes out(1000);
    uint32_t length = static_cast<uint32_t>(out.size());
    EXPECT_FALSE(ExplodeItemToMemory(over(items), ChartTag, out.data(), length));
    // The position is still 0, so a caller can try the same item under another tag.
    EXPECT_EQ(position(), 0u);
    EXPECT_EQ(length, out.size());
}

TEST_F(ExplodeItemsTest, OutputBeyondTheCapacityIsAFailure)
{
    Bytes items;
    addItem(items, ChartTag, imploded(Bytes(5000, 'q')));
    // One byte less than the 5000 that the item expands to.
    Bytes out(4999, 0xEE);
    uint32_t length = static_cast<uint32_t>(out.size());
    EXPECT_FALSE(ExplodeItemToMemory(over(items), ChartTag, out.data(), length));
    EXPECT_EQ(length, out.size());
}

TEST_F(ExplodeItemsTest, ADamagedItemIsAFailure)
{
    Bytes stream = imploded(reportLikeBytes(3000));
    // The header is made from the halved stream, so the item itself is well formed and only its
    // imploded data ends early.
    stream.resize(stream.size() / 2);
    Bytes items;
    addItem(items, ChartTag, stream);
    Bytes out(5000);
    uint32_t length = static_cast<uint32_t>(out.size());
    EXPECT_FALSE(ExplodeItemToMemory(over(items), ChartTag, out.data(), length));
}

TEST_F(ExplodeItemsTest, ARunOfItemsExpandsIntoAFile)
{
    const Bytes parts[] = {reportLikeBytes(60000), randomBytes(30000), Bytes(200000, 7)};
    Bytes items;
    Bytes expected;
    for (const Bytes& part : parts) {
        addItem(items, ChartTag, imploded(part));
        expected = concat(expected, part);
    }
    // An item of another tag closes the run; its ten bytes must not reach the file.
    addItem(items, OtherTag, imploded(reportLikeBytes(10)));
    auto file = memoryFile();
    ASSERT_TRUE(ExplodeItemsToFile(over(items), ChartTag, *file, nullptr, 0, true));
    EXPECT_TRUE(contentOf(*file) == expected) << file->getLength() << " of " << expected.size();
}

TEST_F(ExplodeItemsTest, AnEmptyItemEndsTheRunWithSuccess)
{
    Bytes items;
    addItem(items, ChartTag, imploded(reportLikeBytes(500)));
    addItem(items, ChartTag, {});
    // Nothing behind the empty item may be expanded: the run succeeds with exactly the 500 bytes
    // of the first item.
    addItem(items, ChartTag, {0x01, 0x02});
    auto file = memoryFile();
    ASSERT_TRUE(ExplodeItemsToFile(over(items), ChartTag, *file, nullptr, 0, true));
    EXPECT_EQ(file->getLength(), 500u);

    Bytes onlyEmpty;
    addItem(onlyEmpty, ChartTag, {});
    EXPECT_TRUE(ExplodeItemsToFile(over(onlyEmpty), ChartTag, *file, nullptr, 0, true));
}

TEST_F(ExplodeItemsTest, NoItemOrADamagedOneFailsTheRun)
{
    auto file = memoryFile();
    // A block without items fails, unlike a run whose first item is empty.
    EXPECT_FALSE(ExplodeItemsToFile(over({}), ChartTag, *file, nullptr, 0, true));

    Bytes items;
    addItem(items, ChartTag, imploded(reportLikeBytes(500)));
    // A good item before the damaged one does not save the run.
    addItem(items, ChartTag, {0x00, 0x06, 0x55});
    EXPECT_FALSE(ExplodeItemsToFile(over(items), ChartTag, *file, nullptr, 0, true));
}

TEST_F(ExplodeItemsTest, TheRunStopsAtTheLimit)
{
    Bytes items;
    for (int i = 0; i < 3; ++i)
        addItem(items, ChartTag, imploded(Bytes(100000, 'r')));
    // Each item expands to 100000 bytes, well under the limit, so the limit must count the run as
    // a whole: two items make 200000 and the third would make 300000. It is set after the items
    // are made, and the base fixture puts the default back.
    SetImplodeLimits(ImplodeLimits{250000});
    auto file = memoryFile();
    EXPECT_FALSE(ExplodeItemsToFile(over(items), ChartTag, *file, nullptr, 0, true));
    EXPECT_LE(file->getLength(), 250000u);
}

TEST_F(ExplodeItemsTest, WithoutTheLibraryNothingExpands)
{
    Bytes items;
    // The item is made while the library can still be found; searchIn then unloads it and looks in
    // the temporary folder first.
    addItem(items, ChartTag, imploded(reportLikeBytes(500)));
    TemporaryFolder folder;
    searchIn(folder.path());
    Bytes out(1000);
    uint32_t length = static_cast<uint32_t>(out.size());
    EXPECT_FALSE(ExplodeItemToMemory(over(items), ChartTag, out.data(), length));
    auto file = memoryFile();
    EXPECT_FALSE(ExplodeItemsToFile(*m_descriptor, ChartTag, *file, nullptr, 0, true));
    EXPECT_EQ(file->getLength(), 0u);
}

} // namespace
