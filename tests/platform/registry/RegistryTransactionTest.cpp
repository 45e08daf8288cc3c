#include "platform/registry/Registry.h"

#include "tests/platform/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <thread>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace registrytest {
namespace {

using RegistryTransactionTest = RegistryTest;

constexpr int ProcessCount = 8;
constexpr int KeysEach = 15;

// Adds the keys of one process; true when every change succeeded.
bool addKeys(int process)
{
    for (int index = 0; index < KeysEach; ++index) {
        std::u16string path = u"Software\\Shared\\P" + std::u16string(1, static_cast<char16_t>(u'A' + process)) + u"K" +
            std::u16string(1, static_cast<char16_t>(u'a' + index));
        Key key;
        if (createKey(HKEY_CURRENT_USER, path.c_str(), key) != ERROR_SUCCESS)
            return false;
        if (setValue(key, u"Index", REG_DWORD, dwordData(static_cast<DWORD>(index))) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

// Runs `work` in a child process for each number and waits for all of them;
// true when every child reported success.
template <class Work>
bool inProcesses(int count, Work work)
{
    std::vector<pid_t> children;
    for (int process = 0; process < count; ++process) {
        pid_t child = fork();
        if (child == 0)
            _exit(work(process) ? 0 : 1);
        if (child < 0)
            return false;
        children.push_back(child);
    }
    bool allSucceeded = true;
    for (pid_t child : children) {
        int status = 0;
        allSucceeded = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && allSucceeded;
    }
    return allSucceeded;
}

size_t sharedKeyCount()
{
    Key shared;
    if (openKey(HKEY_CURRENT_USER, u"Software\\Shared", shared) != ERROR_SUCCESS)
        return 0;
    return subkeyNames(shared).size();
}

TEST_F(RegistryTransactionTest, ProcessesChangingOneHiveTogetherLoseNothing)
{
    ASSERT_TRUE(inProcesses(ProcessCount, addKeys));
    EXPECT_EQ(sharedKeyCount(), static_cast<size_t>(ProcessCount * KeysEach));
}

TEST_F(RegistryTransactionTest, ProcessesCommittingTransactionsTogetherLoseNothing)
{
    ASSERT_TRUE(inProcesses(ProcessCount, [](int process) {
        RegistryTransaction transaction;
        return addKeys(process) && transaction.commit() == ERROR_SUCCESS;
    }));
    EXPECT_EQ(sharedKeyCount(), static_cast<size_t>(ProcessCount * KeysEach));
}

// What a transaction read still holds when it saves: another process's
// change waits for its end. The parent removes each of two keys it finds, as
// an unregistration does, while the child adds both in one change of its own
// between the parent's two reads. Had the child's change not waited, the
// parent would have found the first key missing and the second there, and
// left the first without the second.
TEST_F(RegistryTransactionTest, AnotherProcessesChangeWaitsForWhatATransactionRead)
{
    const LPCWSTR pair[] = {u"Software\\Pair\\First", u"Software\\Pair\\Second"};
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        ::close(go[1]);
        char byte = 0;
        bool done = ::read(go[0], &byte, 1) == 1;
        RegistryTransaction transaction;
        for (LPCWSTR path : pair) {
            Key key;
            done = done && createKey(HKEY_CURRENT_USER, path, key) == ERROR_SUCCESS;
        }
        _exit(done && transaction.commit() == ERROR_SUCCESS ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    ::close(go[0]);
    {
        RegistryTransaction transaction;
        for (LPCWSTR path : pair) {
            Key key;
            const bool there = openKey(HKEY_CURRENT_USER, path, key) == ERROR_SUCCESS;
            if (path == pair[0]) {
                EXPECT_FALSE(there);
                ASSERT_EQ(::write(go[1], "g", 1), 1);
                // Time enough for the child to save, were it not held.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
            if (there) {
                EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, path), ERROR_SUCCESS);
            }
        }
        EXPECT_EQ(transaction.commit(), ERROR_SUCCESS);
    }
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Key first;
    Key second;
    const bool firstThere = openKey(HKEY_CURRENT_USER, pair[0], first) == ERROR_SUCCESS;
    const bool secondThere = openKey(HKEY_CURRENT_USER, pair[1], second) == ERROR_SUCCESS;
    EXPECT_TRUE(firstThere && secondThere) << "first " << firstThere << ", second " << secondThere;
}

TEST_F(RegistryTransactionTest, ChangesReachTheFileOnlyAtCommit)
{
    {
        Key before;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Before", before), ERROR_SUCCESS);
    }
    const std::string fileBefore = readFile(userHive());
    RegistryTransaction transaction;
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Batch", key), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key, u"Name", REG_SZ, stringData(u"batched")), ERROR_SUCCESS);
    // The process sees its own changes at once; the file does not yet.
    EXPECT_EQ(queryValue(key, u"Name").data, stringData(u"batched"));
    EXPECT_EQ(readFile(userHive()), fileBefore);
    ASSERT_EQ(transaction.commit(), ERROR_SUCCESS);
    const std::string fileAfter = readFile(userHive());
    EXPECT_NE(fileAfter.find("[HKEY_CURRENT_USER\\Software\\Batch]\n\"Name\"=\"batched\""), std::string::npos);
    EXPECT_NE(fileAfter.find("[HKEY_CURRENT_USER\\Software\\Before]"), std::string::npos);
}

TEST_F(RegistryTransactionTest, ATransactionNotCommittedLeavesNothing)
{
    {
        RegistryTransaction transaction;
        Key key;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Dropped", key), ERROR_SUCCESS);
    }
    Key key;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Dropped", key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(readFile(userHive()).find("Dropped"), std::string::npos);
}

TEST_F(RegistryTransactionTest, AnInnerScopeDroppedMakesTheOuterCommitFail)
{
    RegistryTransaction outer;
    {
        RegistryTransaction inner;
        Key key;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Inner", key), ERROR_SUCCESS);
    }
    EXPECT_EQ(outer.commit(), ERROR_ACCESS_DENIED);
    Key key;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Inner", key), ERROR_FILE_NOT_FOUND);
}

// Another process cannot take the hive's lock while a transaction holds it,
// and can once it has ended.
TEST_F(RegistryTransactionTest, ATransactionHoldsTheLockUntilItEnds)
{
    auto lockIsFree = [&] {
        return inProcesses(1, [&](int) {
            int fd = ::open((folder() / ".hkcu.reg.lock").c_str(), O_RDWR | O_CLOEXEC);
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        });
    };
    {
        RegistryTransaction transaction;
        Key key;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Held", key), ERROR_SUCCESS);
        EXPECT_FALSE(lockIsFree());
        ASSERT_EQ(transaction.commit(), ERROR_SUCCESS);
    }
    EXPECT_TRUE(lockIsFree());
}

} // namespace
} // namespace registrytest
