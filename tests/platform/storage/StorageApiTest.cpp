// The entry points: creating and opening files in each mode the engine
// uses, conversion, temporary and delete-on-release files, priority opens,
// recognising compound files, and the memory byte array.
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/PrivateTempFolder.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace storagetest;

namespace {

// Gives each test its own folder. Names passed to the helpers are relative to it.
class StorageApiTest : public ::testing::Test {
protected:
    std::u16string pathOf(const char* name) const { return U16((folder.path() / name).string()); }

    // Makes an ordinary file, without going through the storage code, for tests that need
    // something other than a compound file.
    void writePlain(const char* name, const std::string& bytes) const
    {
        std::ofstream out(folder.path() / name, std::ios::binary);
        out << bytes;
    }

    // Asks the storage itself for its name, which is how a test learns the path of a file created
    // with a null name. Stat allocates the name, so it is freed here after being copied to UTF-8;
    // a missing name gives an empty string.
    std::string rootName(IStorage* root)
    {
        STATSTG stat;
        EXPECT_EQ(root->Stat(&stat, STATFLAG_DEFAULT), S_OK);
        std::string name = stat.pwcsName ? ToUtf8(stat.pwcsName) : std::string();
        CoTaskMemFree(stat.pwcsName);
        return name;
    }

    // lstat does not follow a symbolic link, so the mode is that of the entry itself. The mask
    // drops the file type and keeps the permission bits, which makes the result comparable with
    // 0600.
    static mode_t modeOf(const std::filesystem::path& path)
    {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    TemporaryFolder folder;
};

TEST_F(StorageApiTest, ModesTheEngineUses)
{
    const std::u16string path = pathOf("report.rpt");
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), 0x11022, 0, root.out()), S_OK);
        Ref<IStorage> sub;
        ASSERT_EQ(root->CreateStorage(u"Subdocument 3", 0x11012, 0, 0, sub.out()), S_OK);
        Ref<IStream> contents;
        ASSERT_EQ(sub->CreateStream(u"Contents", 0x1012, 0, 0, contents.out()), S_OK);
        ASSERT_EQ(contents->Write("sub", 3, nullptr), S_OK);
        contents.reset();
        // The substorage is committed before the root, because its changes first go to the parent
        // and reach the file with the root's own commit.
        ASSERT_EQ(sub->Commit(STGC_DEFAULT), S_OK);
        ASSERT_EQ(root->CreateStream(u"Contents", 0x1012, 0, 0, contents.out()), S_OK);
        ASSERT_EQ(contents->Write("main", 4, nullptr), S_OK);
        contents.reset();
        ASSERT_EQ(root->Commit(STGC_ONLYIFCURRENT), S_OK);
    }
    // The low two bits of the mode separate the cases: mode & 3 is 2 for 0x10022 and 0 for the
    // other two. That value picks the mode for the substorage and decides whether creating a
    // stream succeeds or gives STG_E_ACCESSDENIED.
    for (DWORD mode : {0x10022u, 0x10040u, 0x10020u}) {
        Ref<IStorage> root;
        ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, mode, nullptr, 0, root.out()), S_OK) << std::hex << mode;
        Ref<IStream> contents;
        ASSERT_EQ(root->OpenStream(u"Contents", nullptr, 0x10, 0, contents.out()), S_OK);
        EXPECT_EQ(ReadAll(contents.get()), "main");
        Ref<IStorage> sub;
        ASSERT_EQ(root->OpenStorage(u"Subdocument 3", nullptr, (mode & 3) ? 0x10012u : 0x10010u, nullptr, 0,
                      sub.out()),
            S_OK);
        EXPECT_EQ(ReadStream(sub.get(), u"Contents"), "sub");
        Ref<IStream> missing;
        // Nothing is committed after this, in the substorage or in the root.
        HRESULT created = sub->CreateStream(u"Other", 0x1010, 0, 0, missing.out());
        EXPECT_EQ(created, (mode & 3) ? S_OK : STG_E_ACCESSDENIED);
    }
}

TEST_F(StorageApiTest, FailIfThereCreateAndMissingFolders)
{
    const std::u16string path = pathOf("exists.cfb");
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite, 0, root.out()), S_OK);
        ASSERT_EQ(WriteStream(root.get(), u"old", "old"), S_OK);
    }
    Ref<IStorage> root;
    // Without the create flag an existing file is refused. Reading "old" afterwards shows that the
    // refusal did not touch it.
    EXPECT_EQ(StgCreateDocfile(path.c_str(), ReadWriteExclusive, 0, root.out()), STG_E_FILEALREADYEXISTS);
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.out()), S_OK);
    EXPECT_EQ(ReadStream(root.get(), u"old"), "old");
    // The reader denies writing to others, so it is released before the file is created anew.
    root.reset();
    // With the create flag the same path is replaced, and the root starts out empty.
    ASSERT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite, 0, root.out()), S_OK);
    EXPECT_TRUE(TreeOf(root.get()).empty());
    root.reset();

    // A missing folder on the way gives STG_E_PATHNOTFOUND, for creating and opening alike. A
    // missing file in a folder that exists gives STG_E_FILENOTFOUND, as checked last.
    const std::u16string nowhere = pathOf("no/such/folder.cfb");
    EXPECT_EQ(StgCreateDocfile(nowhere.c_str(), CreateReadWrite, 0, root.out()), STG_E_PATHNOTFOUND);
    EXPECT_EQ(StgOpenStorage(nowhere.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, root.out()),
        STG_E_PATHNOTFOUND);
    const std::u16string missing = pathOf("missing.cfb");
    EXPECT_EQ(StgOpenStorage(missing.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, root.out()),
        STG_E_FILENOTFOUND);
}

TEST_F(StorageApiTest, BadModesAndArguments)
{
    const std::u16string path = pathOf("modes.cfb");
    Ref<IStorage> root;
    // STGM_READ has the value 0, so this mode asks for read access only, which cannot create a
    // file.
    EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE, 0, root.out()), STG_E_INVALIDFLAG);
    // Replacing the old file and converting it exclude each other.
    EXPECT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite | STGM_CONVERT, 0, root.out()), STG_E_INVALIDFLAG);
    EXPECT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite | STGM_SHARE_DENY_NONE, 0, root.out()), STG_E_INVALIDFLAG);
    // The reserved argument has to be 0.
    EXPECT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite, 1, root.out()), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite, 0, nullptr), STG_E_INVALIDPOINTER);
    // The file has to exist from here on, so that the next two errors come from the flags and not
    // from a missing file.
    ASSERT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite, 0, root.out()), S_OK);
    root.reset();
    // The create flag belongs to StgCreateDocfile and is refused by an open, even for a file that
    // is there.
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, CreateReadWrite, nullptr, 0, root.out()), STG_E_INVALIDFLAG);
    // A priority open is for reading only.
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_PRIORITY | STGM_READWRITE, nullptr, 0, root.out()),
        STG_E_INVALIDFLAG);
    // A null name is an error here because there is no priority storage to take the file from;
    // APriorityOpenHandsItsFileOn shows the case where it is allowed.
    EXPECT_EQ(StgOpenStorage(nullptr, nullptr, STGM_READ, nullptr, 0, root.out()), STG_E_INVALIDNAME);
}

TEST_F(StorageApiTest, ConvertKeepsAPlainFileAsItsContents)
{
    writePlain("plain.rpt", "version 4 report bytes");
    const std::u16string path = pathOf("plain.rpt");
    // S_FALSE is a success code: the file could be examined and is not a compound file.
    EXPECT_EQ(StgIsStorageFile(path.c_str()), S_FALSE);
    Ref<IStorage> root;
    // This code is how an open reports that the file exists but is not a compound file.
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, root.out()),
        STG_E_FILEALREADYEXISTS);
    // STG_S_CONVERTED is a success code other than S_OK, so callers that compare with S_OK would
    // take it for a failure. The old bytes have become the stream CONTENTS.
    ASSERT_EQ(StgCreateDocfile(path.c_str(), 0x30022, 0, root.out()), STG_S_CONVERTED);
    EXPECT_EQ(ReadStream(root.get(), u"CONTENTS"), "version 4 report bytes");
    ASSERT_EQ(WriteStream(root.get(), u"Added", "x"), S_OK);
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    // Released before the file is opened again, so the tree below comes from what the commit wrote
    // and not from the writer's own view.
    root.reset();
    EXPECT_EQ(StgIsStorageFile(path.c_str()), S_OK);
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, root.out()), S_OK);
    Tree expected;
    expected["CONTENTS"] = "version 4 report bytes";
    expected["Added"] = "x";
    EXPECT_SAME_TREE(expected, TreeOf(root.get()));
    root.reset();
    const std::u16string fresh = pathOf("fresh.rpt");
    // The same mode on a path with no file has nothing to convert, and the plain S_OK says so.
    EXPECT_EQ(StgCreateDocfile(fresh.c_str(), 0x30022, 0, root.out()), S_OK);
}

TEST_F(StorageApiTest, TemporaryAndDeleteOnReleaseFiles)
{
    // Sends temporary files into the test's own folder, so their location can be checked and
    // nothing is left in the real one.
    ScopedEnvironment temporary("TMPDIR", folder.path().c_str());
    std::string kept;
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(nullptr, 0x04001012, 0, root.out()), S_OK);
        std::string name = rootName(root.get());
        // This mode puts the file in the scratch folder, whereas the create without a delete flag
        // further down uses the user's temporary folder.
        EXPECT_EQ(std::filesystem::path(name).parent_path(), scratchTempFolderIn(folder.path()));
        EXPECT_TRUE(std::filesystem::exists(name));
        EXPECT_EQ(modeOf(name), 0600u);
        ASSERT_EQ(WriteStream(root.get(), u" 1", Pattern(10000, 1)), S_OK);
        // An explicit reset, not the end of the block, because the name is still needed to see
        // that the file has gone.
        root.reset();
        EXPECT_FALSE(std::filesystem::exists(name));
    }
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(nullptr, 0x04011012, 0, root.out()), S_OK);
        std::string name = rootName(root.get());
        root.reset();
        EXPECT_FALSE(std::filesystem::exists(name));
    }
    {
        Ref<IStorage> root;
        // No delete flag, so the file outlives its root. Its name is kept outside the block for
        // the check that follows.
        ASSERT_EQ(StgCreateDocfile(nullptr, CreateReadWrite, 0, root.out()), S_OK);
        kept = rootName(root.get());
        EXPECT_EQ(std::filesystem::path(kept).parent_path(), userTempFolderIn(folder.path()));
        EXPECT_EQ(modeOf(kept), 0600u);
    }
    EXPECT_EQ(StgIsStorageFile(U16(kept).c_str()), S_OK);
    const std::u16string named = pathOf("named.cfb");
    {
        Ref<IStorage> root;
        // The flag works for a file with a given name as well: it exists while the root is open
        // and is gone after the release.
        ASSERT_EQ(StgCreateDocfile(named.c_str(), CreateReadWrite | STGM_DELETEONRELEASE, 0, root.out()), S_OK);
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "named.cfb"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "named.cfb"));
}

// A process killed while it holds a temporary compound file cannot remove
// it; the next process that makes one does.
TEST_F(StorageApiTest, TemporaryFilesOfAKilledProcessAreRemovedByTheNext)
{
    ScopedEnvironment temporary("TMPDIR", folder.path().c_str());
    const pid_t child = ::fork();
    if (child == 0) {
        // A raw pointer, and _exit instead of a return: no destructor runs and the storage is not
        // released, which leaves the file behind as a killed process would. The exit status tells
        // the parent whether the create succeeded.
        IStorage* root = nullptr;
        ::_exit(StgCreateDocfile(nullptr, CreateReadWrite | STGM_DELETEONRELEASE, 0, &root) == S_OK ? 0 : 1);
    }
    int status = 0;
    // Waiting also reaps the child, so its process id no longer belongs to a running process when
    // the clean-up looks at it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Each process keeps its temporary files in a folder named after its process id; the child
    // left exactly one entry there.
    const std::filesystem::path left = userTempFolderIn(folder.path()) / std::to_string(child);
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(left), std::filesystem::directory_iterator()), 1);
    // Older than this process, as the folder of a process that ended before
    // it started would be.
    timespec times[2] = {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    // Done after the last change to the folder, since adding or removing an entry would bring its
    // modification time back to the present.
    ASSERT_EQ(::utimensat(AT_FDCWD, left.c_str(), times, 0), 0);

    Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(nullptr, CreateReadWrite | STGM_DELETEONRELEASE, 0, root.out()), S_OK);
    // Checked while the new storage is still open: the removal belongs to the create, not to the
    // release.
    EXPECT_FALSE(std::filesystem::exists(left));
    root.reset();
    // After the release this process's own file and folders have gone too.
    EXPECT_EQ(entriesLeftIn(folder.path()), std::vector<std::string>{});
}

TEST_F(StorageApiTest, RootStatNamesTheFile)
{
    const std::u16string path = pathOf("stat.cfb");
    Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite | STGM_TRANSACTED, 0, root.out()), S_OK);
    STATSTG stat;
    ASSERT_EQ(root->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    // Stat returns the path as it was passed in, and below it the whole mode, the create flag
    // included. None of this waits for a commit.
    EXPECT_EQ(std::u16string(stat.pwcsName), path);
    CoTaskMemFree(stat.pwcsName);
    EXPECT_EQ(stat.type, STGTY_STORAGE);
    EXPECT_EQ(stat.grfMode, CreateReadWrite | STGM_TRANSACTED);
    // A new root carries a modification time from the start.
    EXPECT_NE(stat.mtime, FILETIME{});
}

TEST_F(StorageApiTest, APriorityOpenHandsItsFileOn)
{
    const std::u16string path = pathOf("priority.cfb");
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite, 0, root.out()), S_OK);
        ASSERT_EQ(WriteStream(root.get(), u"s", "priority"), S_OK);
    }
    // Held as a raw pointer because the second open takes the priority storage over; releasing it
    // here as well would be one release too many.
    IStorage* priority = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_PRIORITY | STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0,
                  &priority),
        S_OK);
    Ref<IStorage> root;
    // The name is null: the file comes from the priority storage.
    ASSERT_EQ(StgOpenStorage(nullptr, priority, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.out()), S_OK);
    EXPECT_EQ(ReadStream(root.get(), u"s"), "priority");
}

TEST_F(StorageApiTest, RecognisesCompoundFiles)
{
    const std::u16string path = pathOf("real.cfb");
    Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite, 0, root.out()), S_OK);
    // Asked while the root is still open for writing, so the check has to work alongside a writer.
    EXPECT_EQ(StgIsStorageFile(path.c_str()), S_OK);
    // Eight bytes are too few for a compound-file header, which takes 512. The length is passed
    // explicitly so that exactly eight are written.
    writePlain("short", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    EXPECT_EQ(StgIsStorageFile(pathOf("short").c_str()), S_FALSE);
    writePlain("text", std::string(1000, 'x'));
    EXPECT_EQ(StgIsStorageFile(pathOf("text").c_str()), S_FALSE);
    // A file that cannot be found is an error, unlike S_FALSE for one that was examined and did
    // not match.
    EXPECT_EQ(StgIsStorageFile(pathOf("missing").c_str()), STG_E_FILENOTFOUND);
    EXPECT_EQ(StgIsStorageFile(nullptr), STG_E_INVALIDNAME);

    Ref<ILockBytes> memory = MemoryHolding(FileHolding({}));
    EXPECT_EQ(StgIsStorageILockBytes(memory.get()), S_OK);
    // 600 bytes are more than a header, so here the content decides and not the length.
    Ref<ILockBytes> garbage = MemoryHolding(std::vector<uint8_t>(600, 7));
    EXPECT_EQ(StgIsStorageILockBytes(garbage.get()), S_FALSE);
    Ref<IStorage> opened;
    EXPECT_EQ(StgOpenStorageOnILockBytes(garbage.get(), nullptr, STGM_READ, nullptr, 0, opened.out()),
        STG_E_FILEALREADYEXISTS);
    // Without the create flag an array that already holds bytes is refused, like an existing file.
    EXPECT_EQ(StgCreateDocfileOnILockBytes(garbage.get(), ReadWriteExclusive, 0, opened.out()), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(StgCreateDocfileOnILockBytes(garbage.get(), CreateReadWrite | STGM_DELETEONRELEASE, 0, opened.out()),
        STG_E_INVALIDFLAG);
}

TEST_F(StorageApiTest, MemoryByteArrays)
{
    Ref<ILockBytes> bytes;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, nullptr), E_INVALIDARG);
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.out()), S_OK);
    ULONG done = 0;
    // Writing at offset 10 of an empty array extends it to 13 bytes, and the gap before the data
    // reads as zeros.
    ASSERT_EQ(bytes->WriteAt(ULARGE_INTEGER{10}, "abc", 3, &done), S_OK);
    EXPECT_EQ(done, 3u);
    char buffer[20] = {};
    // From offset 8 only 13 - 8 = 5 bytes are left, two zeros and "abc". A short read still
    // returns S_OK, so the count is what tells the caller.
    ASSERT_EQ(bytes->ReadAt(ULARGE_INTEGER{8}, buffer, sizeof(buffer), &done), S_OK);
    EXPECT_EQ(done, 5u);
    EXPECT_EQ(std::string(buffer, 5), std::string("\0\0abc", 5));
    // A read that starts past the end is no error either; it returns 0 bytes.
    ASSERT_EQ(bytes->ReadAt(ULARGE_INTEGER{100}, buffer, sizeof(buffer), &done), S_OK);
    EXPECT_EQ(done, 0u);
    // Cuts the 13 bytes down to 11, which Stat confirms below.
    ASSERT_EQ(bytes->SetSize(ULARGE_INTEGER{11}), S_OK);
    STATSTG stat;
    ASSERT_EQ(bytes->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(stat.type, STGTY_LOCKBYTES);
    EXPECT_EQ(stat.cbSize.QuadPart, 11u);
    EXPECT_EQ(stat.pwcsName, nullptr);
    EXPECT_EQ(bytes->LockRegion(ULARGE_INTEGER{0}, ULARGE_INTEGER{1}, LOCK_EXCLUSIVE), STG_E_INVALIDFUNCTION);
    // An offset of 2^50 must be turned down with an error code instead of trying to allocate that
    // much memory.
    EXPECT_EQ(bytes->WriteAt(ULARGE_INTEGER{uint64_t{1} << 50}, "x", 1, &done), STG_E_MEDIUMFULL);
}

// Where a compound file is expected, a FIFO (which would block until a
// writer came), a folder or a device is refused at once and left as it was.
TEST_F(StorageApiTest, OnlyRegularFilesOpen)
{
    const std::filesystem::path fifo = folder.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path subfolder = folder.path() / "folder";
    std::filesystem::create_directory(subfolder);
    for (const std::filesystem::path& path : {fifo, subfolder, std::filesystem::path("/dev/null")}) {
        SCOPED_TRACE(path.string());
        const std::u16string name = U16(path.string());
        // Read-only and read-write opens are both tried, since either could otherwise reach the
        // FIFO or the device.
        for (DWORD mode : {DWORD{STGM_READ | STGM_SHARE_DENY_WRITE}, DWORD{STGM_READWRITE | STGM_SHARE_EXCLUSIVE}}) {
            Ref<IStorage> opened;
            EXPECT_EQ(StgOpenStorage(name.c_str(), nullptr, mode, nullptr, 0, opened.out()), STG_E_ACCESSDENIED);
        }
        Ref<IStorage> created;
        // The create flag normally replaces what is at the path, so this checks that a FIFO,
        // folder or device is not replaced.
        EXPECT_EQ(StgCreateDocfile(name.c_str(), CreateReadWrite, 0, created.out()), STG_E_ACCESSDENIED);
        EXPECT_EQ(StgIsStorageFile(name.c_str()), S_FALSE);
    }
    struct stat info = {};
    // Looks at the type after the attempts: a FIFO that had been replaced by a regular file would
    // fail here.
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(std::filesystem::is_directory(subfolder));
}

} // namespace
