// Transacted storages: nothing reaches the parent (or the file, for the
// root) before Commit; Revert and an uncommitted release go back to the
// last commit; what was opened below a reverted storage becomes unusable.
#include "tests/platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

using namespace storagetest;

namespace {

// Leaves out STGM_CREATE so that it can be used to open existing elements; calls that create add
// the flag.
constexpr DWORD TransactedReadWrite = STGM_TRANSACTED | ReadWriteExclusive;

// Prepares a file with a short stream, a large one and a storage with contents, but opens no root,
// since each test picks its own mode.
class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tree tree;
        tree["A"] = "1";
        tree["Big"] = Pattern(20000, 1);
        tree["Sub/"];
        tree["Sub/Inner"] = "inner";
        bytes = MemoryHolding(FileHolding(tree));
    }

    // What the byte array holds now, read by a second, independent open.
    Tree inFile()
    {
        Ref<IStorage> reader;
        // Sharing is denied to nobody, so the file can be read while the test's own root is still
        // open.
        EXPECT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0,
                      reader.out()),
            S_OK);
        return reader ? TreeOf(reader.get()) : Tree();
    }

    Ref<IStorage> open(DWORD mode)
    {
        Ref<IStorage> root;
        EXPECT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, mode, nullptr, 0, root.out()), S_OK);
        return root;
    }

    // Measures the array itself and not the elements, which shows space taken by changes that are
    // not committed yet.
    uint64_t arraySize() { return ContentsOf(bytes.get()).size(); }

    Ref<ILockBytes> bytes;
};

TEST_F(TransactionTest, TheRootReachesTheFileOnlyOnCommit)
{
    const Tree before = inFile();
    Ref<IStorage> root = open(TransactedReadWrite);
    ASSERT_EQ(WriteStream(root.get(), u"A", "2"), S_OK);
    ASSERT_EQ(WriteStream(root.get(), u"B", Pattern(9000, 2)), S_OK);
    ASSERT_EQ(root->DestroyElement(u"Sub"), S_OK);
    // The root is still open with three pending changes, and a second reader must see none of
    // them.
    EXPECT_SAME_TREE(before, inFile());

    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    Tree committed = before;
    committed["A"] = "2";
    committed["B"] = Pattern(9000, 2);
    // A tree has one entry for each element, so the storage and its contents are removed
    // separately.
    committed.erase("Sub/");
    committed.erase("Sub/Inner");
    EXPECT_SAME_TREE(committed, inFile());

    ASSERT_EQ(WriteStream(root.get(), u"A", "3"), S_OK);
    ASSERT_EQ(root->Revert(), S_OK);
    // Revert goes back to the last commit, where "A" is "2", and not to the state in which the
    // file was opened.
    EXPECT_SAME_TREE(committed, TreeOf(root.get()));

    ASSERT_EQ(WriteStream(root.get(), u"A", "4"), S_OK);
    // Released without a commit, so the pending "4" is dropped.
    root.reset();
    EXPECT_SAME_TREE(committed, inFile());
}

// Reverting cuts off the objects opened before it but not the root it was called on.
TEST_F(TransactionTest, RevertMakesOpenChildrenUnusable)
{
    Ref<IStorage> root = open(TransactedReadWrite);
    Ref<IStream> stream;
    ASSERT_EQ(root->OpenStream(u"A", nullptr, ReadWriteExclusive, 0, stream.out()), S_OK);
    Ref<IStorage> sub = OpenStorage(root.get(), u"Sub");
    ASSERT_EQ(root->Revert(), S_OK);
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_REVERTED);
    EXPECT_EQ(sub->DestroyElement(u"Inner"), STG_E_REVERTED);
    // The root itself goes on, and the elements open again.
    EXPECT_EQ(ReadStream(root.get(), u"A"), "1");
    // Succeeds because a reverted stream no longer counts as holding its element.
    EXPECT_EQ(root->OpenStream(u"A", nullptr, ReadWriteExclusive, 0, stream.out()), S_OK);
}

TEST_F(TransactionTest, ReleasingAnUncommittedRootLeavesItsChildrenUnusable)
{
    Ref<IStorage> root = open(TransactedReadWrite);
    Ref<IStorage> sub = OpenStorage(root.get(), u"Sub", TransactedReadWrite);
    Ref<IStream> stream;
    ASSERT_EQ(sub->CreateStream(u"New", CreateReadWrite, 0, 0, stream.out()), S_OK);
    ASSERT_EQ(stream->Write("x", 1, nullptr), S_OK);
    // This commit succeeds but publishes to the root alone. The root is then released uncommitted,
    // so the new stream never reaches the file.
    ASSERT_EQ(sub->Commit(STGC_DEFAULT), S_OK);
    root.reset();
    EXPECT_EQ(stream->Write("y", 1, nullptr), STG_E_REVERTED);
    EXPECT_EQ(sub->Commit(STGC_DEFAULT), STG_E_REVERTED);
    EXPECT_EQ(inFile().count("Sub/New"), 0u);
}

TEST_F(TransactionTest, ARevertedRootGivesBackTheSpaceItUsed)
{
    const uint64_t before = arraySize();
    Ref<IStorage> root = open(TransactedReadWrite);
    ASSERT_EQ(WriteStream(root.get(), u"Huge", Pattern(3 << 20, 3)), S_OK);
    // Data written in a transaction goes into the array before the commit. The array has grown by
    // more than 3 MiB although a reader would not see the stream.
    EXPECT_GT(arraySize(), uint64_t{3} << 20);
    ASSERT_EQ(root->Revert(), S_OK);
    // Reverting must cut the array back to no more than its size at the start, not just forget the
    // stream.
    EXPECT_LE(arraySize(), before);
    EXPECT_SAME_TREE(inFile(), TreeOf(root.get()));
}

// Puts a transacted child under a direct root, so the child's commit is the one step that
// separates pending changes from the file.
TEST_F(TransactionTest, ATransactedChildPublishesToItsParentOnCommit)
{
    Ref<IStorage> root = open(ReadWriteExclusive);
    Ref<IStorage> sub = OpenStorage(root.get(), u"Sub", TransactedReadWrite);
    ASSERT_EQ(WriteStream(sub.get(), u"First", "committed"), S_OK);
    ASSERT_EQ(sub->Commit(STGC_DEFAULT), S_OK);
    ASSERT_EQ(WriteStream(sub.get(), u"Second", "pending"), S_OK);
    ASSERT_EQ(sub->DestroyElement(u"Inner"), S_OK);
    // The direct root writes what its child last committed.
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    Tree file = inFile();
    // "First" was committed by the child and is written. "Second" and the removal of "Inner" were
    // still pending, so the file lacks the one and keeps the other.
    EXPECT_EQ(file.count("Sub/First"), 1u);
    EXPECT_EQ(file.count("Sub/Second"), 0u);
    EXPECT_EQ(file.count("Sub/Inner"), 1u);

    ASSERT_EQ(sub->Revert(), S_OK);
    Tree expected;
    // "First" survives the revert because it belongs to the child's last commit.
    expected["First"] = "committed";
    expected["Inner"] = "inner";
    EXPECT_SAME_TREE(expected, TreeOf(sub.get()));

    ASSERT_EQ(WriteStream(sub.get(), u"Third", "dropped"), S_OK);
    // The child goes first, uncommitted, and then the root, so "Third" must not be carried along
    // when the root closes.
    sub.reset();
    root.reset();
    file = inFile();
    EXPECT_EQ(file.count("Sub/First"), 1u);
    EXPECT_EQ(file.count("Sub/Third"), 0u);
}

// Runs the same steps twice with a different end: the child commits both times, but its storage
// lasts only when the root commits too.
TEST_F(TransactionTest, ACommittedChildStillFollowsItsTransactedRoot)
{
    const Tree before = inFile();
    {
        Ref<IStorage> root = open(TransactedReadWrite);
        Ref<IStorage> created;
        ASSERT_EQ(root->CreateStorage(u"Subdocument 1", STGM_CREATE | TransactedReadWrite, 0, 0, created.out()), S_OK);
        ASSERT_EQ(WriteStream(created.get(), u"Contents", Pattern(5000, 4)), S_OK);
        ASSERT_EQ(created->Commit(STGC_DEFAULT), S_OK);
        created.reset();
        ASSERT_EQ(root->Revert(), S_OK);
        Ref<IStorage> gone;
        // The revert removes the storage itself along with its contents, because its creation was
        // part of the root's transaction.
        EXPECT_EQ(root->OpenStorage(u"Subdocument 1", nullptr, TransactedReadWrite, nullptr, 0, gone.out()),
            STG_E_FILENOTFOUND);
    }
    EXPECT_SAME_TREE(before, inFile());
    {
        Ref<IStorage> root = open(TransactedReadWrite);
        Ref<IStorage> created;
        ASSERT_EQ(root->CreateStorage(u"Subdocument 1", STGM_CREATE | TransactedReadWrite, 0, 0, created.out()), S_OK);
        ASSERT_EQ(WriteStream(created.get(), u"Contents", Pattern(5000, 4)), S_OK);
        ASSERT_EQ(created->Commit(STGC_DEFAULT), S_OK);
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    Tree expected = before;
    expected["Subdocument 1/"];
    expected["Subdocument 1/Contents"] = Pattern(5000, 4);
    EXPECT_SAME_TREE(expected, inFile());
}

TEST_F(TransactionTest, NestedTransactionsRevertFromTheOuterOne)
{
    Ref<IStorage> root = open(ReadWriteExclusive);
    Ref<IStorage> outer = OpenStorage(root.get(), u"Sub", TransactedReadWrite);
    Ref<IStorage> inner;
    ASSERT_EQ(outer->CreateStorage(u"Inner storage", STGM_CREATE | TransactedReadWrite, 0, 0, inner.out()), S_OK);
    ASSERT_EQ(WriteStream(inner.get(), u"deep", "deep"), S_OK);
    // Passes the changes from the inner to the outer storage, which still holds them back from the
    // root.
    ASSERT_EQ(inner->Commit(STGC_DEFAULT), S_OK);
    // The outer storage has not committed, so the root sees neither.
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(inFile().count("Sub/Inner storage/"), 0u);
    ASSERT_EQ(outer->Revert(), S_OK);
    // The inner storage was created inside the outer transaction, so undoing that one leaves it
    // unusable, even though it had committed.
    EXPECT_EQ(inner->Commit(STGC_DEFAULT), STG_E_REVERTED);
    Tree expected;
    expected["Inner"] = "inner";
    EXPECT_SAME_TREE(expected, TreeOf(outer.get()));

    // The name is free again after the revert, and inner.out() releases the unusable holder before
    // the new storage is stored in it.
    ASSERT_EQ(outer->CreateStorage(u"Inner storage", STGM_CREATE | TransactedReadWrite, 0, 0, inner.out()), S_OK);
    ASSERT_EQ(WriteStream(inner.get(), u"deep", "kept"), S_OK);
    ASSERT_EQ(inner->Commit(STGC_DEFAULT), S_OK);
    ASSERT_EQ(WriteStream(inner.get(), u"later", "not committed"), S_OK);
    // Committing the outer one takes what the inner one last committed.
    ASSERT_EQ(outer->Commit(STGC_DEFAULT), S_OK);
    inner.reset();
    outer.reset();
    root.reset();
    Tree file = inFile();
    // Indexing a missing path would give an empty string, so the comparison fails if the stream
    // did not arrive.
    EXPECT_EQ(file["Sub/Inner storage/deep"], "kept");
    EXPECT_EQ(file.count("Sub/Inner storage/later"), 0u);
}

// Both roots are opened before either commits, so each starts from the same state of the file.
TEST_F(TransactionTest, CommitOnlyIfCurrentNoticesAnotherCommit)
{
    Ref<IStorage> first = open(STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_NONE);
    Ref<IStorage> second = open(STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_NONE);
    const CLSID firstClass = {1, 0, 0, {}};
    const CLSID secondClass = {2, 0, 0, {}};
    ASSERT_EQ(first->SetClass(firstClass), S_OK);
    ASSERT_EQ(second->SetClass(secondClass), S_OK);
    ASSERT_EQ(first->Commit(STGC_ONLYIFCURRENT), S_OK);
    // The first root has committed since this one was opened, so the conditional commit is
    // refused.
    EXPECT_EQ(second->Commit(STGC_ONLYIFCURRENT), STG_E_NOTCURRENT);
    // Without the condition the commit goes through, and the last one to commit decides the class.
    ASSERT_EQ(second->Commit(STGC_OVERWRITE), S_OK);
    Ref<IStorage> reader = open(STGM_READ | STGM_SHARE_DENY_NONE);
    STATSTG stat;
    ASSERT_EQ(reader->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.clsid, secondClass);
}

TEST_F(TransactionTest, AReadOnlyTransactedRootRefusesChanges)
{
    Ref<IStorage> root = open(STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_NONE);
    Ref<IStream> stream;
    EXPECT_EQ(root->CreateStream(u"x", CreateReadWrite, 0, 0, stream.out()), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->DestroyElement(u"A"), STG_E_ACCESSDENIED);
    // Committing is still accepted on a read-only root, where there is nothing to write.
    EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(ReadStream(root.get(), u"Big"), Pattern(20000, 1));
}

// Excluded elements keep their place in the storage but open without their contents.
TEST_F(TransactionTest, ExcludedElementsOpenEmpty)
{
    OLECHAR big[] = u"Big";
    OLECHAR sub[] = u"Sub";
    OLECHAR* exclude[] = {big, sub, nullptr};
    Ref<IStorage> root;
    // Exclusion is refused in direct mode and accepted for the same array in transacted mode.
    EXPECT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, ReadWriteExclusive, exclude, 0, root.out()),
        STG_E_INVALIDFUNCTION);
    ASSERT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, TransactedReadWrite, exclude, 0, root.out()), S_OK);
    Tree expected;
    expected["A"] = "1";
    expected["Big"] = "";
    // The storage itself stays, while its stream "Inner" is expected to be gone.
    expected["Sub/"];
    EXPECT_SAME_TREE(expected, TreeOf(root.get()));
}

} // namespace
