// Byte arrays over global memory blocks: the block holds the contents, a
// given block's bytes are the first contents, and the block is freed with
// the array or left to the caller as asked.
#include "platform/base/AddressSanitizer.h"
#include "platform/storage/lockbytes/FileLockBytes.h"
#include "tests/platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <malloc.h>

#ifdef LUMORA_ADDRESS_SANITIZER
// The sanitizer's allocator, which replaces malloc's, answers for the heap;
// declared here as g++ installs no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace storagetest;

namespace {

// Heap bytes the process holds now, from whichever allocator serves it.
size_t HeapBytesInUse()
{
#ifdef LUMORA_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    // glibc counts blocks inside its arenas in uordblks and those it maps separately in hblkhd. A
    // large block may be served either way, so only the sum is sure to show it.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::vector<uint8_t> BytesOf(HGLOBAL global)
{
    // The pointer is good only while the block is locked, so the bytes are copied before the
    // unlock. The length comes from GlobalSize, which means callers also check that the block is
    // exactly as long as its contents.
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(global));
    std::vector<uint8_t> copy(bytes, bytes + GlobalSize(global));
    GlobalUnlock(global);
    return copy;
}

HGLOBAL BlockHolding(const std::string& text)
{
    // A movable block is known by a handle, not an address, so it has to be locked for the copy.
    // If the allocation fails the caller gets null and is expected to test for it; otherwise the
    // caller owns the block.
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, text.size());
    if (global) {
        std::memcpy(GlobalLock(global), text.data(), text.size());
        GlobalUnlock(global);
    }
    return global;
}

// The sizes fall on both sides of the 4096-byte limit for small streams, and a name ending in a
// slash stands for a storage.
const Tree sampleStorageTree = {
    {"Contents", Pattern(5000, 1)},
    {"Pictures/", ""},
    {"Pictures/Small", Pattern(100, 2)},
    {"Pictures/Large", Pattern(70000, 3)},
};

TEST(GlobalLockBytesTest, ACompoundFileOnAGivenBlockIsReadFromTheBlocksBytes)
{
    // The block starts with no bytes, so the whole file has to come from growing it.
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(global, nullptr);
    {
        Ref<ILockBytes> bytes;
        ASSERT_EQ(CreateILockBytesOnHGlobal(global, FALSE, bytes.out()), S_OK);
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), CreateReadWrite, 0, root.out()), S_OK);
        BuildTree(root.get(), sampleStorageTree);
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
        HGLOBAL held = nullptr;
        ASSERT_EQ(GetHGlobalFromILockBytes(bytes.get(), &held), S_OK);
        // Growing from nothing to more than 70000 bytes must not swap the handle, since the caller
        // still refers to the block by the old one.
        EXPECT_EQ(held, global);
    }
    // The block is the caller's and holds exactly the file.
    const std::vector<uint8_t> file = BytesOf(global);
    ASSERT_GT(file.size(), 70000u);
    EXPECT_EQ(file.size() % 512, 0u);
    {
        // Reading from a separate copy shows that the bytes alone make up a complete file, with
        // nothing left behind in the first array.
        Ref<ILockBytes> copy = MemoryHolding(file);
        Ref<IStorage> root;
        ASSERT_EQ(StgOpenStorageOnILockBytes(copy.get(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, root.out()),
            S_OK);
        EXPECT_SAME_TREE(sampleStorageTree, TreeOf(root.get()));
    }
    // A second array over the same block reads it in place, then frees it.
    Ref<ILockBytes> again;
    // TRUE hands the block over to this array, so the test must not free it itself. At the end
    // root goes before again, being declared later, and the block is freed last.
    ASSERT_EQ(CreateILockBytesOnHGlobal(global, TRUE, again.out()), S_OK);
    EXPECT_EQ(ContentsOf(again.get()), file);
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorageOnILockBytes(again.get(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, root.out()),
        S_OK);
    EXPECT_SAME_TREE(sampleStorageTree, TreeOf(root.get()));
}

TEST(GlobalLockBytesTest, AGivenBlocksBytesAreTheFirstContentsAndGrowInPlace)
{
    HGLOBAL global = BlockHolding("header");
    ASSERT_NE(global, nullptr);
    {
        Ref<ILockBytes> bytes;
        ASSERT_EQ(CreateILockBytesOnHGlobal(global, FALSE, bytes.out()), S_OK);
        EXPECT_EQ(ContentsOf(bytes.get()), std::vector<uint8_t>({'h', 'e', 'a', 'd', 'e', 'r'}));
        ULONG written = 0;
        // Overwrites in the middle without changing the length: "header" becomes "heADer".
        ASSERT_EQ(bytes->WriteAt(ULARGE_INTEGER{2}, "AD", 2, &written), S_OK);
        // Starts three bytes past the end of the six present. The gap at 6 to 8 must read as
        // zeros, and the block ends up 9 + 4 = 13 bytes long.
        ASSERT_EQ(bytes->WriteAt(ULARGE_INTEGER{9}, "tail", 4, &written), S_OK);
        HGLOBAL held = nullptr;
        ASSERT_EQ(GetHGlobalFromILockBytes(bytes.get(), &held), S_OK);
        EXPECT_EQ(held, global);
        const std::vector<uint8_t> expected = {'h', 'e', 'A', 'D', 'e', 'r', 0, 0, 0, 't', 'a', 'i', 'l'};
        EXPECT_EQ(BytesOf(global), expected);
        // Cut and grown again, the cut bytes come back as zeros.
        ASSERT_EQ(bytes->SetSize(ULARGE_INTEGER{4}), S_OK);
        ASSERT_EQ(bytes->SetSize(ULARGE_INTEGER{7}), S_OK);
        EXPECT_EQ(ContentsOf(bytes.get()), std::vector<uint8_t>({'h', 'e', 'A', 'D', 0, 0, 0}));
    }
    // The array is gone here, but it was made with FALSE, so the block is still valid and keeps
    // the last size set.
    EXPECT_EQ(BytesOf(global), std::vector<uint8_t>({'h', 'e', 'A', 'D', 0, 0, 0}));
    // GlobalFree returns null on success.
    EXPECT_EQ(GlobalFree(global), nullptr);
}

TEST(GlobalLockBytesTest, NullMakesANewBlockOfItsOwn)
{
    Ref<ILockBytes> first;
    Ref<ILockBytes> second;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, first.out()), S_OK);
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, FALSE, second.out()), S_OK);
    EXPECT_TRUE(ContentsOf(first.get()).empty());
    HGLOBAL firstBlock = nullptr;
    HGLOBAL secondBlock = nullptr;
    ASSERT_EQ(GetHGlobalFromILockBytes(first.get(), &firstBlock), S_OK);
    ASSERT_EQ(GetHGlobalFromILockBytes(second.get(), &secondBlock), S_OK);
    ASSERT_NE(firstBlock, nullptr);
    ASSERT_NE(secondBlock, nullptr);
    EXPECT_NE(firstBlock, secondBlock);
    ULONG written = 0;
    ASSERT_EQ(second->WriteAt(ULARGE_INTEGER{0}, "kept", 4, &written), S_OK);
    // Only the second array is let go by hand; the first one was made with TRUE and frees its own
    // block at the end of the test.
    second.reset();
    // Without delete-on-release the new block outlives its array.
    EXPECT_EQ(BytesOf(secondBlock), std::vector<uint8_t>({'k', 'e', 'p', 't'}));
    EXPECT_EQ(GlobalFree(secondBlock), nullptr);
}

TEST(GlobalLockBytesTest, DeleteOnReleaseFreesTheBlockAndOnlyThen)
{
    // Eight mebibytes dwarf whatever else releasing an array might free, so the drop in heap use
    // tells clearly whether the block went with it.
    constexpr size_t Large = 8u << 20;
    for (const BOOL deleteOnRelease : {TRUE, FALSE}) {
        HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, Large);
        ASSERT_NE(global, nullptr);
        // A raw pointer lets the last release happen exactly between the two measurements, and
        // lets its returned count be checked.
        ILockBytes* bytes = nullptr;
        ASSERT_EQ(CreateILockBytesOnHGlobal(global, deleteOnRelease, &bytes), S_OK);
        const size_t before = HeapBytesInUse();
        EXPECT_EQ(bytes->Release(), 0u);
        const size_t after = HeapBytesInUse();
        if (deleteOnRelease) {
            // The sizes are unsigned, so min keeps the difference from wrapping if the heap grew:
            // with 100 before and 120 after it gives 100 - 100 = 0.
            EXPECT_GE(before - std::min(before, after), Large) << "the block is still held";
        } else {
            EXPECT_LT(before - std::min(before, after), Large) << "the caller's block was freed";
            // The block must be whole as well as present, and it is the test's to free in this
            // round.
            EXPECT_EQ(GlobalSize(global), Large);
            EXPECT_EQ(GlobalFree(global), nullptr);
        }
    }
}

TEST(GlobalLockBytesTest, OnlyArraysOverGlobalMemoryHaveABlock)
{
    cfb::FileLockBytes* file = nullptr;
    ASSERT_EQ(cfb::FileLockBytes::open(u"", CreateReadWrite, cfb::FileLockBytes::Disposition::Temporary, &file), S_OK);
    file->deleteOnRelease();
    Ref<ILockBytes> onFile(file);
    // A value other than null shows that the failing call clears the result and doesn't merely
    // leave it untouched. It is set again before the next call for the same reason.
    HGLOBAL global = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(GetHGlobalFromILockBytes(onFile.get(), &global), E_INVALIDARG);
    EXPECT_EQ(global, nullptr);
    global = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(GetHGlobalFromILockBytes(nullptr, &global), E_INVALIDARG);
    EXPECT_EQ(global, nullptr);
    Ref<ILockBytes> bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.out()), S_OK);
    // A missing place for the result is refused even when the array itself would do.
    EXPECT_EQ(GetHGlobalFromILockBytes(bytes.get(), nullptr), E_INVALIDARG);
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, nullptr), E_INVALIDARG);
}

} // namespace
