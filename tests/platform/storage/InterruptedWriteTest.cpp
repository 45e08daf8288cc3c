// A write that fails part-way, or stops as a crash would stop it, leaves a
// file that opens, walks and shows a state that was committed: the one
// before or the one after, never a mixture. Each run fails at the n-th
// change to the byte array, for every n the work reaches.
#include "tests/platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace storagetest;

namespace {

// A byte array in memory whose n-th change (write, size or flush) fails,
// and with `stop` every change after it too, as if the process had died.
class FailingLockBytes final : public ILockBytes {
public:
    FailingLockBytes(const std::vector<uint8_t>& contents, int failAt, bool stop)
        : m_inner(MemoryHolding(contents)), m_failAt(failAt), m_stop(stop)
    {
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_ILockBytes) {
            *object = static_cast<ILockBytes*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override { return --m_references; }

    HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override
    {
        return m_inner->ReadAt(offset, buffer, count, read);
    }
    HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override
    {
        if (failNow()) {
            if (written)
                *written = 0;
            return STG_E_WRITEFAULT;
        }
        return m_inner->WriteAt(offset, buffer, count, written);
    }
    HRESULT Flush() override { return failNow() ? STG_E_WRITEFAULT : S_OK; }
    HRESULT SetSize(ULARGE_INTEGER size) override { return failNow() ? STG_E_MEDIUMFULL : m_inner->SetSize(size); }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT Stat(STATSTG* stat, DWORD flag) override { return m_inner->Stat(stat, flag); }

    bool failed() const { return m_failed; }
    std::vector<uint8_t> contents() { return ContentsOf(m_inner.get()); }

private:
    bool failNow()
    {
        int call = m_calls++;
        if (call == m_failAt || (m_stop && call > m_failAt)) {
            m_failed = true;
            return true;
        }
        return false;
    }

    Ref<ILockBytes> m_inner;
    int m_failAt;
    bool m_stop;
    int m_calls = 0;
    bool m_failed = false;
    std::atomic<ULONG> m_references{1};
};

Tree baseTree()
{
    Tree tree;
    tree["Contents"] = Pattern(30000, 1);
    tree["Small"] = Pattern(200, 2);
    tree["Sub/"];
    tree["Sub/Inner"] = Pattern(6000, 3);
    tree["Sub/Tiny"] = "t";
    return tree;
}

// The changes a save makes, in two commits.
void firstChange(IStorage* root)
{
    (void)WriteStream(root, u"Contents", Pattern(45000, 10));
    (void)WriteStream(root, u"Added", Pattern(1000, 11));
}

void secondChange(IStorage* root)
{
    (void)root->DestroyElement(u"Sub");
    Ref<IStorage> created;
    if (SUCCEEDED(root->CreateStorage(u"Subdocument 1", CreateReadWrite, 0, 0, created.out())))
        (void)WriteStream(created.get(), u"Contents", Pattern(9000, 12));
    (void)WriteStream(root, u"Small", "");
}

struct InterruptedWriteOutcome {
    bool failed;
    std::vector<uint8_t> contents;
    // The states a reader may find: the file's first one and the writer's
    // own view at each commit it tried, a failed one included.
    std::vector<Tree> allowed;
};

InterruptedWriteOutcome run(DWORD mode, int failAt, bool stop)
{
    const std::vector<uint8_t> base = FileHolding(baseTree());
    FailingLockBytes bytes(base, failAt, stop);
    InterruptedWriteOutcome outcome;
    outcome.allowed.push_back(baseTree());
    {
        Ref<IStorage> root;
        if (SUCCEEDED(StgOpenStorageOnILockBytes(&bytes, nullptr, mode, nullptr, 0, root.out()))) {
            for (auto change : {firstChange, secondChange}) {
                change(root.get());
                outcome.allowed.push_back(TreeOf(root.get()));
                (void)root->Commit(STGC_DEFAULT);
            }
        }
    }
    outcome.failed = bytes.failed();
    outcome.contents = bytes.contents();
    return outcome;
}

struct InterruptCase {
    const char* name;
    DWORD mode;
    bool stop;
};

class InterruptedWriteTest : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(InterruptedWriteTest, EveryFailurePointLeavesACommittedState)
{
    const InterruptCase& interrupt = GetParam();
    int points = 0;
    for (int failAt = 0;; ++failAt) {
        InterruptedWriteOutcome outcome = run(interrupt.mode, failAt, interrupt.stop);
        if (!outcome.failed)
            break;
        ++points;
        Ref<IStorage> reader;
        ASSERT_EQ(OpenMemory(outcome.contents, STGM_READ | STGM_SHARE_EXCLUSIVE, reader), S_OK)
            << "failing at change " << failAt;
        Tree found = TreeOf(reader.get());
        bool committed = false;
        for (const Tree& allowed : outcome.allowed)
            committed = committed || found == allowed;
        EXPECT_TRUE(committed) << "failing at change " << failAt;
    }
    EXPECT_GT(points, 10);
}

INSTANTIATE_TEST_SUITE_P(Modes, InterruptedWriteTest,
    ::testing::Values(InterruptCase{"DirectCrash", ReadWriteExclusive, true},
        InterruptCase{"DirectFault", ReadWriteExclusive, false},
        InterruptCase{"TransactedCrash", STGM_TRANSACTED | ReadWriteExclusive, true},
        InterruptCase{"TransactedFault", STGM_TRANSACTED | ReadWriteExclusive, false}),
    [](const ::testing::TestParamInfo<InterruptCase>& info) { return std::string(info.param.name); });

TEST(InterruptedCommitTest, AFailedCommitCanBeRepeated)
{
    const std::vector<uint8_t> base = FileHolding(baseTree());
    // Fail at the first change the commit makes, then let the retry through.
    FailingLockBytes bytes(base, 0, false);
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorageOnILockBytes(&bytes, nullptr, STGM_TRANSACTED | ReadWriteExclusive, nullptr, 0,
                  root.out()),
        S_OK);
    const CLSID changed = {7, 7, 7, {7}};
    ASSERT_EQ(root->SetClass(changed), S_OK);
    EXPECT_EQ(root->Commit(STGC_DEFAULT), STG_E_MEDIUMFULL);
    EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root.reset();
    Ref<IStorage> reader;
    ASSERT_EQ(OpenMemory(bytes.contents(), STGM_READ | STGM_SHARE_EXCLUSIVE, reader), S_OK);
    STATSTG stat;
    ASSERT_EQ(reader->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.clsid, changed);
    EXPECT_SAME_TREE(baseTree(), TreeOf(reader.get()));
}

} // namespace
