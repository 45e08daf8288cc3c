/*
 * Checks that registry calls and the hive files behind them stay in step. A test changes one side
 * and looks at the other: after a call, the file's text, mode and neighbours; after an edit to the
 * file, what the next call returns. Failures come from real file system conditions, such as a size
 * limit, a FIFO or a link to itself, and must leave the old file as it was. Tests on RegistryTest
 * start with empty hives; the location test sets up its own environment to reach the default
 * folder.
 */
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryDisk.h"

#include "tests/platform/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace registrytest {
namespace {

using RegistryPersistenceTest = RegistryTest;

std::vector<std::string> folderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    // The iterator gives no fixed order, hence the sort below. Dot files are included, so the lock
    // file shows up in the lists.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type bits and keeps the permissions. A path that cannot be examined
// gives 0, which matches none of the expected modes. stat follows links.
mode_t permissions(const std::filesystem::path& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Limits the size of files this process may write, so that writing a hive
// fails part-way even for a user whom permissions do not stop.
class FileSizeLimit {
public:
    // SIGXFSZ would by default end the process, so it is ignored before the limit takes effect; a
    // write past the limit then fails with an error. Only the soft limit is lowered: the hard one
    // stays, so the destructor can raise it again without privileges. Both settings hold for the
    // whole process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes first, so that no write can raise the signal once the old handler is
        // back.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(RegistryPersistenceTest, EveryChangeIsSavedAtOnce)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Saved", key), ERROR_SUCCESS);
    // The whole text is compared: the parent made on the way has a section of its own, and a blank
    // line follows each section.
    EXPECT_EQ(readFile(userHive()), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\Saved]\n\n");
    ASSERT_EQ(setValue(key, u"v", REG_DWORD, dwordData(5)), ERROR_SUCCESS);
    EXPECT_NE(readFile(userHive()).find("\"v\"=dword:00000005\n"), std::string::npos);
    // Deletes v under the name V, as value names ignore case.
    ASSERT_EQ(RegDeleteValueW(key, u"V"), ERROR_SUCCESS);
    EXPECT_EQ(readFile(userHive()).find("\"v\""), std::string::npos);
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Saved"), ERROR_SUCCESS);
    EXPECT_EQ(readFile(userHive()), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n");
    EXPECT_EQ(folderEntries(folder()), (std::vector<std::string>{".hkcu.reg.lock", "hkcu.reg"})); // no temporary file left, only the lock
    EXPECT_EQ(permissions(userHive()), 0600u);
}

// A writer killed before its rename leaves its new hive beside the hive;
// the next write removes it, but never a file a live writer holds.
TEST_F(RegistryPersistenceTest, AWriteRemovesWhatKilledWritersLeftBesideTheHive)
{
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, u"v", REG_DWORD, dwordData(1)), ERROR_SUCCESS);
    for (const char* name : {".hkcu.reg.aB3dE9", ".hkcu.reg.Zz0000"})
        writeFile(folder() / name, "REGEDIT4\n");
    const std::filesystem::path held = folder() / ".hkcu.reg.Held00";
    writeFile(held, "REGEDIT4\n");
    // A flock belongs to the open file, not to the process, so this descriptor stands in for
    // another live writer even though the registry runs in the same process.
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, u"v", REG_DWORD, dwordData(2)), ERROR_SUCCESS);
    // The lock file begins with the same .hkcu.reg. as the leftovers and has to stay; the two
    // files nobody holds are gone.
    EXPECT_EQ(folderEntries(folder()), (std::vector<std::string>{".hkcu.reg.Held00", ".hkcu.reg.lock", "hkcu.reg"}));
    ::close(holder);
}

TEST_F(RegistryPersistenceTest, MissingFoldersAreCreatedPrivate)
{
    // Two levels are missing, so both modes are checked: the folder made on the way must be as
    // private as the last one.
    std::filesystem::path nested = folder() / "new" / "nested";
    moveTo(nested);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, u"v", REG_DWORD, dwordData(1)), ERROR_SUCCESS);
    ASSERT_EQ(setValue(HKEY_LOCAL_MACHINE, u"v", REG_DWORD, dwordData(1)), ERROR_SUCCESS);
    EXPECT_EQ(permissions(folder() / "new"), 0700u);
    EXPECT_EQ(permissions(nested), 0700u);
    EXPECT_EQ(permissions(nested / "hkcu.reg"), 0600u);
    EXPECT_EQ(permissions(nested / "hklm.reg"), 0600u);
}

TEST_F(RegistryPersistenceTest, ARewriteKeepsTheModeTheHiveHas)
{
    for (mode_t mode : {0600u, 0640u, 0644u}) {
        SCOPED_TRACE(mode);
        // Makes sure there is a file for chmod in the first round. The data differs from round to
        // round (0600 is 384, 0640 is 416), so these writes change the hive each time.
        ASSERT_EQ(setValue(HKEY_CURRENT_USER, u"before", REG_DWORD, dwordData(mode)), ERROR_SUCCESS);
        ASSERT_EQ(::chmod(userHive().c_str(), mode), 0);
        ASSERT_EQ(setValue(HKEY_CURRENT_USER, u"after", REG_DWORD, dwordData(mode)), ERROR_SUCCESS);
        // A new hive gets 0600, so 0640 and 0644 survive only if the rewrite carries the old mode
        // over.
        EXPECT_EQ(permissions(userHive()), mode);
        EXPECT_NE(readFile(userHive()).find("\"after\"=dword:"), std::string::npos);
    }
}

// A FIFO would block a plain open for ever; it, like a folder, is refused at
// once and left as it is.
TEST_F(RegistryPersistenceTest, AHiveThatIsNoRegularFileIsRefusedAtOnce)
{
    // The captureless lambdas convert to plain function pointers, so each case brings its own way
    // to make the obstacle and to recognise it afterwards.
    struct Case {
        const char* what;
        bool (*make)(const std::filesystem::path&);
        bool (*stillThere)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"a FIFO", [](const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
            [](const std::filesystem::path& path) { return std::filesystem::is_fifo(path); }},
        {"a folder", [](const std::filesystem::path& path) { return std::filesystem::create_directory(path); },
            [](const std::filesystem::path& path) { return std::filesystem::is_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make(userHive()));
        Key key;
        EXPECT_EQ(openKey(HKEY_CURRENT_USER, u"Software", key), ERROR_CANTREAD);
        EXPECT_EQ(createKey(HKEY_CURRENT_USER, u"Software", key), ERROR_CANTREAD);
        EXPECT_EQ(setValue(HKEY_CURRENT_USER, u"v", REG_DWORD, dwordData(1)), ERROR_CANTREAD);
        EXPECT_EQ(RegistryHiveProblem(HKEY_CURRENT_USER),
            "the registry hive " + userHive().string() + " cannot be read: it is not a regular file");
        EXPECT_TRUE(c.stillThere(userHive()));
        // Frees the path for the next case; remove also takes an empty folder.
        std::filesystem::remove(userHive());
    }
}

// A sparse file costs nothing to make and would cost its size many times
// over to read and decode; one just over the limit is refused before it is
// read, and left as it is.
TEST_F(RegistryPersistenceTest, AHiveLargerThanTheLimitIsRefusedUnread)
{
    writeFile(machineHive(), "REGEDIT4\n\n");
    // Growing the file fills it with zeros. One byte over is the smallest size that must be
    // refused.
    std::filesystem::resize_file(machineHive(), RegistryMaxFileBytes + 1);
    Key key;
    EXPECT_EQ(openKey(HKEY_LOCAL_MACHINE, u"Software", key), ERROR_CANTREAD);
    EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, u"v", REG_DWORD, dwordData(1)), ERROR_CANTREAD);
    EXPECT_EQ(RegistryHiveProblem(HKEY_LOCAL_MACHINE),
        "the registry hive " + machineHive().string() + " cannot be read: it holds more than " +
            std::to_string(RegistryMaxFileBytes) + " bytes");
    EXPECT_EQ(std::filesystem::file_size(machineHive()), static_cast<uintmax_t>(RegistryMaxFileBytes + 1));

    // At the limit it is read, its zeros kept as a line; with a value more
    // it would pass the limit, so it is not written.
    std::filesystem::resize_file(machineHive(), RegistryMaxFileBytes);
    // The error differs from the one above because another step fails: at the limit the hive can
    // be read, and it is the write that is refused. The old file therefore keeps its size.
    EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, u"v", REG_DWORD, dwordData(1)), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegistryHiveProblem(HKEY_LOCAL_MACHINE),
        "the registry hive " + machineHive().string() + " cannot be written: it would hold more than " +
            std::to_string(RegistryMaxFileBytes) + " bytes");
    EXPECT_EQ(std::filesystem::file_size(machineHive()), static_cast<uintmax_t>(RegistryMaxFileBytes));
}

TEST_F(RegistryPersistenceTest, AFailedWriteKeepsTheOldFileAndTheStateInMemory)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Kept", key), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key, u"old", REG_SZ, stringData(u"before")), ERROR_SUCCESS);
    const std::string before = readFile(userHive());
    {
        // Leaves room for 16 more bytes, which each change below exceeds: 200 bytes take 599
        // characters as a hex list, and the new string has 42 characters in place of 6. The block
        // ends the limit before the state is checked.
        FileSizeLimit limit(before.size() + 16);
        EXPECT_EQ(setValue(key, u"new", REG_BINARY, std::vector<BYTE>(200, 0xAB)), ERROR_ACCESS_DENIED);
        EXPECT_EQ(setValue(key, u"old", REG_SZ, stringData(u"changed, and long enough to pass the limit")), ERROR_ACCESS_DENIED);
        Key child;
        EXPECT_EQ(createKey(key, u"A child with a name long enough to pass the limit", child), ERROR_ACCESS_DENIED);
        // A failed create must hand out no handle.
        EXPECT_EQ(static_cast<HKEY>(child), nullptr);
    }
    EXPECT_EQ(readFile(userHive()), before);
    EXPECT_EQ(folderEntries(folder()), (std::vector<std::string>{".hkcu.reg.lock", "hkcu.reg"}));
    // Memory has to agree with the file: if the failed changes stayed in the tree, the next
    // successful write would save them after all.
    EXPECT_EQ(queryValue(key, u"new").status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(queryValue(key, u"old").data, stringData(u"before"));
    EXPECT_TRUE(subkeyNames(key).empty());

    ASSERT_EQ(setValue(key, u"new", REG_DWORD, dwordData(1)), ERROR_SUCCESS); // writable again
    EXPECT_NE(readFile(userHive()).find("\"old\"=\"before\"\n\"new\"=dword:00000001\n"), std::string::npos);
}

TEST_F(RegistryPersistenceTest, AFolderThatCannotBeMadeRefusesChanges)
{
    // A plain file in the middle of the path cannot hold a folder, whatever the permissions, so
    // this works for the superuser too.
    writeFile(folder() / "plain file", "not a folder");
    moveTo(folder() / "plain file" / "registry");
    Key key;
    EXPECT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Nowhere", key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, u"v", REG_DWORD, dwordData(1)), ERROR_ACCESS_DENIED);
    // Reading is no failure here: a hive that does not exist answers like an empty one.
    EXPECT_EQ(queryValue(HKEY_LOCAL_MACHINE, u"v").status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Nowhere", key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryPersistenceTest, AReadOnlyFolderRefusesChanges)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, u"old", REG_DWORD, dwordData(1)), ERROR_SUCCESS);
    const std::string before = readFile(userHive());
    // Without write permission on the folder no file can be created or renamed in it, while the
    // hive can still be read.
    std::filesystem::permissions(folder(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(setValue(HKEY_CURRENT_USER, u"new", REG_DWORD, dwordData(2)), ERROR_ACCESS_DENIED);
    // Restored before the checks. The call above is an EXPECT, not an ASSERT, so that this line is
    // reached even when it fails.
    std::filesystem::permissions(folder(), std::filesystem::perms::owner_all);
    EXPECT_EQ(readFile(userHive()), before);
    EXPECT_EQ(queryValue(HKEY_CURRENT_USER, u"new").status, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryPersistenceTest, AHiveThatCannotBeReadIsNeverOverwritten)
{
    // Something is there that cannot be read as a file: saving over it would
    // lose whatever it holds.
    std::filesystem::create_symlink("hkcu.reg", userHive()); // a link to itself
    std::filesystem::create_directory(machineHive());
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_EQ(queryValue(root, u"v").status, ERROR_CANTREAD);
        EXPECT_EQ(setValue(root, u"v", REG_DWORD, dwordData(1)), ERROR_CANTREAD);
    }
    // is_symlink looks at the link itself, so a hive written in its place would be noticed.
    EXPECT_TRUE(std::filesystem::is_symlink(userHive()));
    EXPECT_TRUE(std::filesystem::is_directory(machineHive()));

    std::filesystem::remove(userHive());
    EXPECT_EQ(setValue(HKEY_CURRENT_USER, u"v", REG_DWORD, dwordData(1)), ERROR_SUCCESS); // readable again
}

// An empty hive answers "not found"; a file that is there but holds no hive
// must not look like one, or a removal would find nothing to remove and
// report success.
TEST_F(RegistryPersistenceTest, AHiveFileThatIsNoHiveIsToldFromAnEmptyOne)
{
    struct Case {
        const char* what;
        std::string text;
        LONG result;
    };
    // The result is what opening Software gives. Blank text counts as an empty hive, and blank
    // lines may come before the header; other content gives ERROR_BADDB. The last text has its
    // length spelled out because it contains NULs, and is split after \x7f because the E would
    // otherwise be read as part of the escape.
    const Case cases[] = {
        {"an empty file", "", ERROR_FILE_NOT_FOUND},
        {"blank lines", "\n  \n\t\n", ERROR_FILE_NOT_FOUND},
        {"only a header", "REGEDIT4\n", ERROR_FILE_NOT_FOUND},
        {"a header after blank lines", "\n\nREGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n", ERROR_SUCCESS},
        {"text of another kind", "[section]\nname=value\n", ERROR_BADDB},
        {"bytes of another kind", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), ERROR_BADDB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(userHive(), c.text);
        Key key;
        EXPECT_EQ(openKey(HKEY_CURRENT_USER, u"Software", key), c.result);
        if (c.result == ERROR_BADDB) {
            EXPECT_EQ(setValue(HKEY_CURRENT_USER, u"v", REG_DWORD, dwordData(1)), ERROR_BADDB);
            EXPECT_EQ(readFile(userHive()), c.text) << "a file that is no hive is never rewritten";
            EXPECT_EQ(RegistryHiveProblem(HKEY_CURRENT_USER),
                "the registry hive " + userHive().string() + " is not a registry file (its first line is not REGEDIT4)");
        } else {
            EXPECT_EQ(RegistryHiveProblem(HKEY_CURRENT_USER), "");
        }
    }
}

TEST_F(RegistryPersistenceTest, AHiveWhoseLockCannotBeTakenSaysSoUntilItCan)
{
    const std::filesystem::path lock = folder() / ".hkcu.reg.lock";
    // A folder in the lock file's place makes opening it fail, which also holds for the superuser.
    // The message below ends in the system's own text for that error.
    std::filesystem::create_directory(lock);
    EXPECT_EQ(setValue(HKEY_CURRENT_USER, u"v", REG_DWORD, dwordData(1)), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegistryHiveProblem(HKEY_CURRENT_USER),
        "the registry hive " + userHive().string() + " cannot be locked: Is a directory");
    std::filesystem::remove(lock);
    EXPECT_EQ(setValue(HKEY_CURRENT_USER, u"v", REG_DWORD, dwordData(1)), ERROR_SUCCESS);
    // The success above has to clear the stored problem.
    EXPECT_EQ(RegistryHiveProblem(HKEY_CURRENT_USER), "");
}

TEST_F(RegistryPersistenceTest, ALinkedHiveIsWrittenWhereTheLinkPoints)
{
    std::filesystem::create_directory(folder() / "real");
    writeFile(folder() / "real" / "target.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"old\"=dword:00000001\n");
    std::filesystem::create_symlink("real/target.reg", userHive());
    Key key;
    // Full access is asked for because openKey defaults to KEY_READ.
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, u"Software", key, KEY_ALL_ACCESS), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key, u"new", REG_DWORD, dwordData(2)), ERROR_SUCCESS);
    // Renaming a new hive onto the link would replace the link and leave the target old.
    EXPECT_TRUE(std::filesystem::is_symlink(userHive()));
    EXPECT_EQ(readFile(folder() / "real" / "target.reg"), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"old\"=dword:00000001\n\"new\"=dword:00000002\n\n");
}

TEST_F(RegistryPersistenceTest, AFileRewrittenInPlaceIsSeenAtTheNextCall)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Shared", key), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key, u"n", REG_DWORD, dwordData(1)), ERROR_SUCCESS);
    std::string text = readFile(userHive());
    size_t digit = text.find("dword:00000001");
    ASSERT_NE(digit, std::string::npos);
    // dword: has 6 characters and 8 digits follow, so offset 13 is the last digit and 1 becomes 2.
    text[digit + 13] = '2'; // same size, at once: only the content tells
    writeFile(userHive(), text);
    EXPECT_EQ(queryValue(key, u"n").data, dwordData(2));
}

TEST_F(RegistryPersistenceTest, AFileReplacedByAnotherProcessIsSeenAtTheNextCall)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Shared", key), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key, u"mine", REG_DWORD, dwordData(1)), ERROR_SUCCESS);

    std::filesystem::path replacement = folder() / "other.tmp";
    writeFile(replacement, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Shared]\n\"mine\"=dword:00000001\n\"theirs\"=\"hello\"\n\n"
                           "[HKEY_CURRENT_USER\\Software\\Shared\\Added]\n\n");
    // The rename puts a different file under the hive's name in one step, unlike the rewrite in
    // place in the test before.
    std::filesystem::rename(replacement, userHive());
    EXPECT_EQ(queryValue(key, u"theirs").data, stringData(u"hello")); // the open handle still works
    EXPECT_EQ(subkeyNames(key), std::vector<std::u16string>{u"Added"});

    // A change made now keeps what the other process wrote.
    ASSERT_EQ(setValue(key, u"later", REG_DWORD, dwordData(3)), ERROR_SUCCESS);
    std::string text = readFile(userHive());
    EXPECT_NE(text.find("\"theirs\"=\"hello\"\n"), std::string::npos);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Shared\\Added]\n"), std::string::npos);

    std::filesystem::remove(userHive());
    // The open handle and a fresh lookup answer differently: the handle's key has gone with the
    // file, while the new open finds no such path.
    EXPECT_EQ(queryValue(key, u"mine").status, ERROR_KEY_DELETED);
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, u"Software\\Shared", key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryPersistenceTest, ChangingTheFolderSettingSwitchesBothHives)
{
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, u"where", REG_SZ, stringData(u"first")), ERROR_SUCCESS);
    ASSERT_EQ(setValue(HKEY_LOCAL_MACHINE, u"where", REG_SZ, stringData(u"first machine")), ERROR_SUCCESS);
    std::filesystem::path second = folder() / "second";
    moveTo(second);
    // The root handles are not tied to a folder: the same HKEY_CURRENT_USER now leads to the
    // second folder, which does not exist until the first write.
    EXPECT_EQ(queryValue(HKEY_CURRENT_USER, u"where").status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(queryValue(HKEY_LOCAL_MACHINE, u"where").status, ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(setValue(HKEY_CURRENT_USER, u"where", REG_SZ, stringData(u"second")), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(second / "hkcu.reg"));
    moveTo(folder());
    EXPECT_EQ(queryValue(HKEY_CURRENT_USER, u"where").data, stringData(u"first"));
    EXPECT_EQ(queryValue(HKEY_LOCAL_MACHINE, u"where").data, stringData(u"first machine"));
}

// Uses TEST and not the fixture, because LUMORA_REGISTRY_DIR has to be unset for the default
// location to count.
TEST(RegistryLocationTest, UserHiveLivesInTheUserConfigurationFolder)
{
    TemporaryFolder home;
    ASSERT_FALSE(home.path().empty());
    std::filesystem::path config = home.path() / "config";
    struct Case {
        const char* xdgConfigHome; // null: unset
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {config.c_str(), config / "lumora" / "hkcu.reg"},
        {nullptr, home.path() / ".config" / "lumora" / "hkcu.reg"},
        {"", home.path() / ".config" / "lumora" / "hkcu.reg"},
        {"relative/config", home.path() / ".config" / "lumora" / "hkcu.reg"}, // only an absolute one counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        ScopedEnvironment noFolder("LUMORA_REGISTRY_DIR", nullptr);
        ScopedEnvironment homeFolder("HOME", home.path().c_str());
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        // Three cases expect the same path, so a hive left by the one before would satisfy the
        // exists check.
        std::filesystem::remove_all(config);
        std::filesystem::remove_all(home.path() / ".config");
        ASSERT_EQ(setValue(HKEY_CURRENT_USER, u"here", REG_DWORD, dwordData(1)), ERROR_SUCCESS);
        EXPECT_TRUE(std::filesystem::exists(c.expected));
        EXPECT_EQ(permissions(c.expected.parent_path()), 0700u);
        EXPECT_EQ(queryValue(HKEY_CURRENT_USER, u"here").data, dwordData(1));
    }
}

TEST_F(RegistryPersistenceTest, ThreadsChangingValuesTogetherLoseNothing)
{
    Key key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, u"Software\\Threads", key), ERROR_SUCCESS);
    constexpr int threadCount = 4;
    constexpr int valuesEach = 10;
    std::vector<std::thread> threads;
    // One slot per thread, so the counts need no lock.
    std::vector<int> failures(threadCount, 0);
    for (int t = 0; t < threadCount; ++t) {
        // t is copied because the loop changes it; the rest is captured by reference and lives
        // until the threads are joined.
        threads.emplace_back([&, t] {
            Key own;
            if (openKey(HKEY_CURRENT_USER, u"Software\\Threads", own, KEY_ALL_ACCESS) != ERROR_SUCCESS) {
                ++failures[t];
                return;
            }
            for (int i = 0; i < valuesEach; ++i) {
                // Thread 2 with i = 3 writes t2-d, so no two threads share a name.
                std::u16string name = u"t" + std::u16string(1, static_cast<char16_t>(u'0' + t)) + u"-" + std::u16string(1, static_cast<char16_t>(u'a' + i));
                if (setValue(own, name.c_str(), REG_DWORD, dwordData(static_cast<DWORD>(i))) != ERROR_SUCCESS)
                    ++failures[t];
                if (queryValue(own, name.c_str()).data != dwordData(static_cast<DWORD>(i)))
                    ++failures[t];
            }
        });
    }
    // The counts may be read only after the joins.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(threadCount, 0));
    // 4 threads with 10 values make 40. A thread that saved an outdated copy of the hive would
    // wipe out another's values and leave fewer.
    EXPECT_EQ(valueNames(key).size(), static_cast<size_t>(threadCount * valuesEach));
}

} // namespace
} // namespace registrytest
