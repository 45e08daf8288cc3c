// Sharing between opens of one file: what an open reads, writes and denies
// meets the other opens' whether they are in this process or another.
#include "platform/storage/lockbytes/FileLockBytes.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace storagetest;

namespace {

// Opens one file several times over and checks which opens are let in and with what error the
// others are turned away. The fixture makes a closed file for each test, and a table of mode pairs
// is run twice: with both opens in this process, and with the first one held by a forked child.
// Further tests use the same file for creating over an open file and for region locks. The last
// one needs no fixture and has threads race to create a new file.
struct ShareCase {
    DWORD first;
    DWORD second;
    bool conflict;
};

// A transacted open reports a conflict as a lock violation, a direct one
// as a share violation.
HRESULT expectedResult(const ShareCase& share)
{
    if (!share.conflict)
        return S_OK;
    // The second open is the one refused, so its mode alone picks the code: {0x12, 0x10040} gives
    // a lock violation, {0x10, 0x40} a share violation.
    return (share.second & STGM_TRANSACTED) ? STG_E_LOCKVIOLATION : STG_E_SHAREVIOLATION;
}

// Both kinds of test share this setup, so the pairs meet the same file whether one process or two
// are involved.
class ShareModeTest : public ::testing::TestWithParam<ShareCase> {
protected:
    void SetUp() override
    {
        path = U16((folder.path() / "shared.cfb").string());
        // The creating open ends with this function. If it lasted into the test, it would count as
        // one more open and upset the expected results.
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite, 0, root.out()), S_OK);
        ASSERT_EQ(WriteStream(root.get(), u"Contents", Pattern(3000, 1)), S_OK);
    }

    HRESULT open(DWORD mode, Ref<IStorage>& root)
    {
        return StgOpenStorage(path.c_str(), nullptr, mode, nullptr, 0, root.out());
    }

    TemporaryFolder folder;
    std::u16string path;
};

// Several pairs appear in both orders, since what the first open denies the second and what the
// second denies the first are separate checks. Order can matter for the error code even where both
// orders conflict.
const ShareCase shareCases[] = {
    // Opening for update while another process updates: read-only instead.
    {0x10022, 0x10022, true},
    {0x10022, 0x10040, false},
    {0x10040, 0x10022, false},
    {0x10020, 0x10022, true},
    {0x10020, 0x10020, false},
    {0x10022, 0x10020, true},
    {0x10, 0x40, true},
    {0x40, 0x10, true},
    {0x40, 0x40, false},
    {0x30, 0x40, true},
    {0x30, 0x20, true},
    {0x12, 0x10040, true},
    {0x40, 0x10042, false},
    {0x10042, 0x40, false},
    // Two writers never share a file, whatever they allow.
    {0x10042, 0x10042, true},
};

TEST_P(ShareModeTest, TwoOpensInOneProcess)
{
    const ShareCase& share = GetParam();
    Ref<IStorage> first;
    ASSERT_EQ(open(share.first, first), S_OK);
    Ref<IStorage> second;
    EXPECT_EQ(open(share.second, second), expectedResult(share));
    // With the first open gone the same mode must succeed, which shows that the refusal came from
    // sharing and not from the mode or the file.
    if (share.conflict) {
        first.reset();
        EXPECT_EQ(open(share.second, second), S_OK);
    }
}

TEST_P(ShareModeTest, TwoProcesses)
{
    const ShareCase& share = GetParam();
    // Two pipes set the order: over ready the child says that its open is done, and over done the
    // parent tells it to let go. They must exist before the fork for both sides to have them.
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Ref<IStorage> held;
        // A failed assertion in the child would not reach the parent's test result, so the outcome
        // travels as a single byte.
        char result = SUCCEEDED(open(share.first, held)) ? 'y' : 'n';
        (void)!write(ready[1], &result, 1);
        char ignored;
        (void)!read(done[0], &ignored, 1);
        // _exit runs no destructors, so the storage is released by hand. It also keeps the child
        // from going back into the test runner and finishing the test a second time.
        held.reset();
        _exit(0);
    }
    char opened = 0;
    // Blocks until the child has tried its open, so the open below is the second one for certain.
    ASSERT_EQ(read(ready[0], &opened, 1), 1);
    EXPECT_EQ(opened, 'y');
    Ref<IStorage> second;
    EXPECT_EQ(open(share.second, second), expectedResult(share));
    // Released before the child is told to finish, so that the final open of this test meets
    // neither of the earlier two.
    second.reset();
    (void)!write(done[1], "x", 1);
    int status = 0;
    // Waiting for the child to end makes sure that its descriptors are closed before the file is
    // opened again.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    for (int descriptor : {ready[0], ready[1], done[0], done[1]})
        close(descriptor);
    // Once the other process is gone, nothing stands in the way.
    EXPECT_EQ(open(share.second, second), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShareModeTest, ::testing::ValuesIn(shareCases));

// A suite of its own, because GoogleTest does not let TEST_F and TEST_P share one. These tests
// have no parameter, so they must not call GetParam.
class ShareFileTest : public ShareModeTest {};

TEST_F(ShareFileTest, CreatingOverAFileInUseLeavesItAlone)
{
    Ref<IStorage> held;
    ASSERT_EQ(open(0x10022, held), S_OK);
    Ref<IStorage> created;
    // Creating normally empties an existing file, so the refusal has to come before anything is
    // cut.
    EXPECT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite, 0, created.out()), STG_E_SHAREVIOLATION);
    EXPECT_EQ(ReadStream(held.get(), u"Contents"), Pattern(3000, 1));
    held.reset();
    Ref<IStorage> reader;
    // Read once more through a new open, since the held storage might have answered from what it
    // had already loaded.
    ASSERT_EQ(open(STGM_READ | STGM_SHARE_DENY_WRITE, reader), S_OK);
    EXPECT_EQ(ReadStream(reader.get(), u"Contents"), Pattern(3000, 1));
}

TEST_F(ShareFileTest, RegionLocksBelongToWritersAndKeepOthersOut)
{
    cfb::FileLockBytes* first = nullptr;
    cfb::FileLockBytes* second = nullptr;
    ASSERT_EQ(cfb::FileLockBytes::open(path, STGM_READWRITE | STGM_SHARE_DENY_NONE,
                  cfb::FileLockBytes::Disposition::OpenExisting, &first),
        S_OK);
    ASSERT_EQ(cfb::FileLockBytes::open(path, STGM_READ | STGM_SHARE_DENY_NONE,
                  cfb::FileLockBytes::Disposition::OpenExisting, &second),
        S_OK);
    Ref<ILockBytes> holdFirst(first);
    Ref<ILockBytes> holdSecond(second);
    STATSTG stat;
    ASSERT_EQ(first->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.grfLocksSupported, LOCK_EXCLUSIVE | LOCK_ONLYONCE);
    EXPECT_EQ(first->LockRegion(ULARGE_INTEGER{100}, ULARGE_INTEGER{10}, LOCK_EXCLUSIVE), S_OK);
    // LOCK_WRITE is not among the kinds Stat reported, so it is refused as unsupported and not as
    // a clash with the lock already held.
    EXPECT_EQ(first->LockRegion(ULARGE_INTEGER{100}, ULARGE_INTEGER{10}, LOCK_WRITE), STG_E_INVALIDFUNCTION);
    // The second open is a reader, and the bytes it asks for, 105 to 114, overlap the 100 to 109
    // held by the first.
    EXPECT_EQ(second->LockRegion(ULARGE_INTEGER{105}, ULARGE_INTEGER{10}, LOCK_ONLYONCE), STG_E_ACCESSDENIED);
    // With the reader gone only the first writer is left, so the two refusals below are due to it
    // alone. They differ just in STGM_TRANSACTED, which changes the error code.
    holdSecond.reset();
    ASSERT_EQ(cfb::FileLockBytes::open(path, STGM_READWRITE | STGM_SHARE_DENY_NONE,
                  cfb::FileLockBytes::Disposition::OpenExisting, &second),
        STG_E_SHAREVIOLATION);
    ASSERT_EQ(cfb::FileLockBytes::open(path, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_NONE,
                  cfb::FileLockBytes::Disposition::OpenExisting, &second),
        STG_E_LOCKVIOLATION);
    EXPECT_EQ(first->UnlockRegion(ULARGE_INTEGER{100}, ULARGE_INTEGER{10}, LOCK_EXCLUSIVE), S_OK);
}

// Opens racing to create one new name: whichever gets the file keeps it,
// and an open that lost never takes the name away from the one that won.
TEST(CreateRaceTest, AnOpenThatLosesNeverRemovesTheWinnersFile)
{
    TemporaryFolder folder;
    constexpr int rounds = 40;
    constexpr int racers = 4;
    for (int round = 0; round < rounds; ++round) {
        // A new name in each round means that the racers compete to create a file, not to open an
        // old one.
        const std::filesystem::path file = folder.path() / ("raced" + std::to_string(round) + ".cfb");
        const std::u16string name = U16(file.string());
        // The racers share these counters by reference, so they are atomic, and the threads are
        // joined before the counters go out of scope.
        std::atomic<int> ready{0};
        std::atomic<int> winners{0};
        std::atomic<int> lostTheirFile{0};
        std::vector<std::thread> threads;
        for (int racer = 0; racer < racers; ++racer) {
            threads.emplace_back([&] {
                ready.fetch_add(1);
                // Spins until all four racers are running, so that their creates overlap as
                // closely as possible.
                while (ready.load() < racers) {
                }
                Ref<IStorage> root;
                // Losing is a proper outcome and is not counted; only a racer that was given the
                // file goes on to be tested.
                if (StgCreateDocfile(name.c_str(), CreateReadWrite, 0, root.out()) != S_OK)
                    return;
                winners.fetch_add(1);
                // The existence check comes last, while root is still open: on this platform a
                // file can be written through an open descriptor even after its name was removed,
                // so the write and commit alone would not notice the loss.
                if (WriteStream(root.get(), u"Contents", "won") != S_OK || root->Commit(STGC_DEFAULT) != S_OK ||
                    !std::filesystem::exists(file))
                    lostTheirFile.fetch_add(1);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(lostTheirFile.load(), 0) << "round " << round;
        // The racers may all turn one another away, in which case there need not be a file to
        // read.
        if (winners.load() > 0) {
            Ref<IStorage> reader;
            ASSERT_EQ(StgOpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                          reader.out()),
                S_OK)
                << "round " << round;
            EXPECT_EQ(ReadStream(reader.get(), u"Contents"), "won");
        }
    }
}

} // namespace
