// Compound files laid out by hand the ways other writers lay them out read
// back exactly: mini streams beside whole-sector streams, FATs that need
// DIFAT sectors, deep and lopsided trees, version 4, and the liberties some
// writers take (longer chains, stray start sectors, garbage high size bits).
#include "tests/platform/storage/FixtureBuilder.h"
#include "tests/platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

using namespace storagetest;

namespace {

// Adds a stream entry holding `bytes` (in the mini stream when short).
uint32_t addStream(FixtureBuilder& builder, const std::u16string& name, const std::string& bytes)
{
    FixtureEntry entry{name, 2};
    entry.size = bytes.size();
    entry.start = bytes.size() < 4096 ? builder.addMiniChain(bytes) : builder.addChain(bytes);
    builder.entries.push_back(entry);
    return static_cast<uint32_t>(builder.entries.size() - 1);
}

uint32_t addStorage(FixtureBuilder& builder, const std::u16string& name)
{
    builder.entries.push_back(FixtureEntry{name, 1});
    return static_cast<uint32_t>(builder.entries.size() - 1);
}

// Links `children` as a chain of right siblings under `parent`, as some
// writers do (all black, one long branch).
void linkAsList(FixtureBuilder& builder, uint32_t parent, const std::vector<uint32_t>& children)
{
    builder.entries[parent].child = children.empty() ? NoStream : children.front();
    for (size_t i = 0; i + 1 < children.size(); ++i)
        builder.entries[children[i]].right = children[i + 1];
}

Tree readTree(const std::vector<uint8_t>& image)
{
    Ref<IStorage> root;
    EXPECT_EQ(OpenMemory(image, STGM_READ | STGM_SHARE_EXCLUSIVE, root), S_OK);
    return root ? TreeOf(root.get()) : Tree();
}

// Mini and whole-sector streams of the sizes around each boundary.
void addSizedStreams(FixtureBuilder& builder, uint32_t parent, Tree& expected, const std::string& prefix)
{
    std::vector<uint32_t> children;
    const size_t sizes[] = {1, 64, 100, 4095, 4096, 10000};
    for (size_t size : sizes) {
        std::string name = "stream" + std::to_string(size);
        std::string bytes = Pattern(size, static_cast<uint32_t>(size));
        children.push_back(addStream(builder, U16(name), bytes));
        expected[prefix + name] = bytes;
    }
    linkAsList(builder, parent, children);
}

TEST(FixtureReadTest, MiniAndWholeSectorStreamsOfVersion3)
{
    FixtureBuilder builder;
    Tree expected;
    addSizedStreams(builder, 0, expected, "");
    EXPECT_SAME_TREE(expected, readTree(builder.build()));
}

TEST(FixtureReadTest, Version4WithItsLargerSectors)
{
    FixtureBuilder builder(4);
    Tree expected;
    addSizedStreams(builder, 0, expected, "");
    std::vector<uint8_t> image = builder.build();
    EXPECT_SAME_TREE(expected, readTree(image));

    // Changed and committed, it stays a version 4 file.
    Ref<ILockBytes> bytes = MemoryHolding(image);
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, ReadWriteExclusive, nullptr, 0, root.out()), S_OK);
        ASSERT_EQ(WriteStream(root.get(), u"added", Pattern(5000, 7)), S_OK);
        ASSERT_EQ(root->DestroyElement(u"stream100"), S_OK);
    }
    expected["added"] = Pattern(5000, 7);
    expected.erase("stream100");
    std::vector<uint8_t> changed = ContentsOf(bytes.get());
    ASSERT_GE(changed.size(), 0x1Bu);
    EXPECT_EQ(changed[0x1A], 4);
    EXPECT_EQ(changed.size() % 4096, 0u);
    EXPECT_SAME_TREE(expected, readTree(changed));
}

TEST(FixtureReadTest, FatListedThroughDifatSectors)
{
    FixtureBuilder builder;
    builder.minimumFatSectors = 300;
    Tree expected;
    addSizedStreams(builder, 0, expected, "");
    std::vector<uint8_t> image = builder.build();
    ASSERT_EQ(builder.difatSectors.size(), 2u);
    EXPECT_SAME_TREE(expected, readTree(image));
}

TEST(FixtureReadTest, DeeplyNestedStorages)
{
    FixtureBuilder builder;
    Tree expected;
    uint32_t parent = 0;
    std::string path;
    for (int depth = 0; depth < 300; ++depth) {
        std::string name = "level" + std::to_string(depth);
        uint32_t storage = addStorage(builder, U16(name));
        std::string bytes = Pattern(static_cast<size_t>(depth % 7) * 50 + 1, static_cast<uint32_t>(depth));
        uint32_t stream = addStream(builder, u"data", bytes);
        linkAsList(builder, parent, {storage, stream});
        path += name + "/";
        expected[path];
        expected[path.substr(0, path.size() - name.size() - 1) + "data"] = bytes;
        parent = storage;
    }
    EXPECT_SAME_TREE(expected, readTree(builder.build()));
}

TEST(FixtureReadTest, ThousandsOfSiblingsInOneBranch)
{
    FixtureBuilder builder;
    Tree expected;
    std::vector<uint32_t> children;
    for (int i = 0; i < 3000; ++i) {
        std::string name = "s" + std::to_string(i);
        std::string bytes = Pattern(static_cast<size_t>(i % 5), static_cast<uint32_t>(i));
        children.push_back(addStream(builder, U16(name), bytes));
        expected[name] = bytes;
    }
    // Both ways round: all as left links, then as right links.
    builder.entries[0].child = children.front();
    for (size_t i = 0; i + 1 < children.size(); ++i)
        builder.entries[children[i]].left = children[i + 1];
    EXPECT_SAME_TREE(expected, readTree(builder.build()));

    FixtureBuilder right;
    Tree expectedRight;
    children.clear();
    for (int i = 0; i < 3000; ++i) {
        std::string name = "r" + std::to_string(i);
        children.push_back(addStream(right, U16(name), ""));
        expectedRight[name] = "";
    }
    linkAsList(right, 0, children);
    EXPECT_SAME_TREE(expectedRight, readTree(right.build()));
}

TEST(FixtureReadTest, LibertiesOtherWritersTake)
{
    FixtureBuilder builder;
    Tree expected;
    // A chain that runs past what the size needs.
    std::string longer = Pattern(5000, 1);
    FixtureEntry spare{u"spare sectors", 2};
    spare.start = builder.addChain(longer + std::string(3000, 'x'));
    spare.size = longer.size();
    builder.entries.push_back(spare);
    expected["spare sectors"] = longer;
    // An empty stream whose start sector points anywhere.
    FixtureEntry empty{u"empty", 2};
    empty.start = 12345;
    builder.entries.push_back(empty);
    expected["empty"] = "";
    // A version 3 size with garbage in its high half.
    std::string mini = Pattern(200, 2);
    FixtureEntry high{u"high bits", 2};
    high.start = builder.addMiniChain(mini);
    high.size = (uint64_t{0xDEADBEEF} << 32) | mini.size();
    builder.entries.push_back(high);
    expected["high bits"] = mini;
    // A storage with a start sector, and an unreachable entry full of junk.
    FixtureEntry storage{u"storage", 1};
    storage.start = EndOfChain;
    builder.entries.push_back(storage);
    expected["storage/"];
    builder.entries.push_back(FixtureEntry{u"orphan", 9, 7, 1, 2, 3});
    linkAsList(builder, 0, {1, 2, 3, 4});
    EXPECT_SAME_TREE(expected, readTree(builder.build()));
}

} // namespace
