// What is written comes back: trees of streams of every size class around
// the mini-stream cutoff and the sector size, nested storages, class ids,
// state bits and times, through memory and through a file.
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace storagetest;

namespace {

Tree sizesTree()
{
    Tree tree;
    // The sizes sit one below, on and one above each boundary: 64 for a mini sector, 512 for a
    // sector and 4096 for the cutoff. 0 needs no sector at all, and 70000 needs a chain of 137
    // sectors.
    const size_t sizes[] = {0, 1, 63, 64, 65, 511, 512, 513, 4095, 4096, 4097, 70000};
    uint32_t seed = 1;
    // Each stream has its own seed, so two streams whose data were swapped would be noticed.
    for (size_t size : sizes)
        tree["s" + std::to_string(size)] = Pattern(size, seed++);
    tree["Sub/"];
    tree["Sub/Inner"] = Pattern(300, 99);
    tree["Sub/Deeper/"];
    tree["Sub/Deeper/Big"] = Pattern(9000, 100);
    tree["Empty/"];
    return tree;
}

TEST(RoundTripTest, TreesComeBackThroughMemory)
{
    const Tree tree = sizesTree();
    std::vector<uint8_t> file = FileHolding(tree);
    Ref<IStorage> root;
    ASSERT_EQ(OpenMemory(file, STGM_READ | STGM_SHARE_EXCLUSIVE, root), S_OK);
    EXPECT_SAME_TREE(tree, TreeOf(root.get()));
}

TEST(RoundTripTest, TreesComeBackThroughAFile)
{
    TemporaryFolder folder;
    const std::u16string path = U16((folder.path() / "tree.cfb").string());
    const Tree tree = sizesTree();
    {
        // Released at the end of the block, so the checks below see a closed file.
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite, 0, root.out()), S_OK);
        BuildTree(root.get(), tree);
    }
    EXPECT_EQ(StgIsStorageFile(path.c_str()), S_OK);
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.out()), S_OK);
    EXPECT_SAME_TREE(tree, TreeOf(root.get()));
}

TEST(RoundTripTest, ClassStateBitsAndTimesAreKept)
{
    const CLSID rootClass = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    const CLSID childClass = {0x87654321, 0x4321, 0x8765, {8, 7, 6, 5, 4, 3, 2, 1}};
    const FILETIME created = {0x11111111, 0x01D00000};
    const FILETIME modified = {0x22222222, 0x01D10000};
    // Declared outside the block because the byte array has to outlive the root that writes it;
    // the second root opens the same array.
    Ref<ILockBytes> bytes = MemoryHolding({});
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), CreateReadWrite, 0, root.out()), S_OK);
        ASSERT_EQ(root->SetClass(rootClass), S_OK);
        ASSERT_EQ(root->SetStateBits(0xF0F0, 0xFFFF), S_OK);
        Ref<IStorage> child = CreateStorage(root.get(), u"Child");
        ASSERT_EQ(child->SetClass(childClass), S_OK);
        // The second argument is the mask of bits to change, here the lowest three. A new storage
        // starts with no bits set, so the result is 5.
        ASSERT_EQ(child->SetStateBits(0x5, 0x7), S_OK);
        // Released first, so that the parent sets the times of an element that is no longer open.
        child.reset();
        // A null pointer leaves that time alone, here the access time, which is not checked later.
        ASSERT_EQ(root->SetElementTimes(u"Child", &created, nullptr, &modified), S_OK);
    }
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                  root.out()),
        S_OK);
    STATSTG stat;
    // With STATFLAG_NONAME no name is allocated, so there is nothing to free. The child's Stat
    // below asks for the name and has to release it.
    ASSERT_EQ(root->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.clsid, rootClass);
    EXPECT_EQ(stat.grfStateBits, 0xF0F0u);
    EXPECT_EQ(stat.type, STGTY_STORAGE);
    // Opened in lower case although it was created as "Child": the lookup ignores case, while Stat
    // returns the spelling that was stored.
    Ref<IStorage> child = OpenStorage(root.get(), u"child", STGM_READ | STGM_SHARE_EXCLUSIVE);
    ASSERT_EQ(child->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(std::u16string(stat.pwcsName), u"Child");
    CoTaskMemFree(stat.pwcsName);
    EXPECT_EQ(stat.clsid, childClass);
    EXPECT_EQ(stat.grfStateBits, 0x5u);
    EXPECT_EQ(stat.ctime, created);
    EXPECT_EQ(stat.mtime, modified);
}

TEST(RoundTripTest, AnUnchangedFileIsNotRewritten)
{
    const std::vector<uint8_t> original = FileHolding(sizesTree());
    Ref<ILockBytes> bytes = MemoryHolding(original);
    // Both modes run on the same array, one after the other, and the comparison at the end covers
    // both.
    for (DWORD mode : {ReadWriteExclusive, STGM_TRANSACTED | ReadWriteExclusive}) {
        Ref<IStorage> root;
        ASSERT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, mode, nullptr, 0, root.out()), S_OK);
        EXPECT_TRUE(ReadStream(root.get(), u"s4097") == sizesTree()["s4097"]);
        // A commit with nothing changed must leave the array as it is, down to the header and the
        // stored times.
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    EXPECT_TRUE(ContentsOf(bytes.get()) == original);
}

} // namespace
