// A report file as the designer opens, imports and saves it: a failed save
// leaves the old file with its bytes and permission bits, a save under the
// path tells the document, a FIFO or an oversized file named as a report
// is refused without waiting, and the report file dialog hands back only a
// name in a folder that exists.
#include "designer/format/VFilePersistence.h"

#include "foundation/document/DocumentSaveEnvironment.h"
#include "platform/mfc/documents/CView.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/user/FileDialogs.h"
#include "report/definition/RDReportReimportInfo.h"
#include "tests/designer/experts/SubreportTestSupport.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using FilePersistenceBytes = std::vector<char>;

// A path that cannot be opened reads as an empty vector, with no failure reported here.
FilePersistenceBytes filePersistenceBytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return FilePersistenceBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The mask drops the file type and keeps the permission, set-id and sticky bits: a regular file's
// 0100640 becomes 0640. A failed stat marks the test as failed but does not end it.
mode_t filePersistenceModeOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// The names in `folder`, so that a test sees what a save left beside.
std::vector<std::string> filePersistenceNamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is walked in no set order, so two listings can be compared with == only once
    // they are sorted.
    std::sort(names.begin(), names.end());
    return names;
}

// Fails one step of the document's save.
class FilePersistenceFailingStep : public DocumentSaveEnvironment {
public:
    explicit FilePersistenceFailingStep(SaveInPlaceStep step) : m_step(step) {}
    // Lets the other steps pass and answers the chosen one as a full medium would, so the save has
    // to undo what it did up to there.
    HRESULT beforeStep(SaveInPlaceStep step) override
    {
        if (step != m_step)
            return S_OK;
        ++failed;
        return STG_E_MEDIUMFULL;
    }
    // Counts how often the chosen step was reached. A save that failed earlier for another reason
    // would leave 0, so a test that expects 1 cannot pass by accident.
    int failed = 0;

private:
    SaveInPlaceStep m_step;
};

class FilePersistenceHintView : public CView {
public:
    // Keeps the hints in the order they come. LPARAM is wider than 32 bits on a 64-bit build, so
    // the hint is narrowed to the type the tests count with.
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int32_t>(hint)); }
    std::vector<int32_t> hints;
};

// Answers the report file dialog with a name, or cancels with none.
class FilePersistenceDialogSink : public IHostFileDialogSink {
public:
    // The request is copied before the answer is given, so a test can inspect it after the dialog
    // call has returned. An empty answer stands for a cancelled dialog.
    bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override
    {
        asked.push_back(request);
        chosen = answer;
        return !answer.empty();
    }
    std::u16string answer;
    std::vector<FileDialogRequest> asked;
};

class VFilePersistenceTest : public subreporttest::SubreportTest {
protected:
    // Goes through UTF-8, so the bytes of the path's native string have to be valid UTF-8.
    CString text(const fs::path& path) const { return CString::FromUtf8(path.string()); }

    // Runs `open` on another thread and fails when it has not answered
    // within five seconds; a FIFO it waits on is then given a writer so
    // that the thread ends.
    template <class Result>
    Result withoutWaiting(const fs::path& path, std::function<Result()> open)
    {
        // The async policy forces a real thread. A deferred task would not start until get(), and
        // wait_for would then report deferred, which the test below would take for a hang.
        std::future<Result> answer = std::async(std::launch::async, std::move(open));
        if (answer.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the open waited on " << path;
            // Opening a FIFO for both reading and writing does not wait for a peer on Linux, and
            // it releases a reader blocked in its own open. Without O_CREAT a missing path gives
            // -1 here, hence the check before close.
            const int writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
            // The callables passed in capture the test's locals by reference, so the thread must
            // have ended before this function returns. The writer stays open until then.
            answer.wait();
            if (writer >= 0)
                ::close(writer);
        }
        // Also rethrows in the test's thread whatever the callable threw in its own.
        return answer.get();
    }
};

// One document is saved over its own file again and again. The first save has no failing step and
// shows that the setup works; each case then makes one step fail and compares bytes, mode and
// folder listing with what they were just before.
TEST_F(VFilePersistenceTest, AFailedSaveLeavesTheFileWithItsBytesAndPermissionBits)
{
    struct Case {
        const char* what;
        SaveInPlaceStep failing;
        bool keepBackup;
        mode_t mode;
    };
    // Each case has its own mode, different from the 0640 of the first save, so bits carried over
    // from another case or taken from a default would show.
    const Case cases[] = {
        {"flush, with a backup", SaveInPlaceStep::Flush, true, 0640},
        {"flush, without a backup", SaveInPlaceStep::Flush, false, 0604},
        {"rename, without a backup", SaveInPlaceStep::Rename, false, 0600},
        // Last: once it is read-only the document opens it again for reading.
        {"rename, with a backup, read-only", SaveInPlaceStep::Rename, true, 0444},
    };
    // Opened for update, as the designer opens a report file.
    const fs::path path = ordersPath;
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    VFilePersistence own(text(path));
    std::unique_ptr<RDReportDocument> document = own.createDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(own.saveDocument(*document, true, true));
    EXPECT_EQ(filePersistenceModeOf(path), 0640u) << "a save that succeeds keeps the bits too";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        // Both snapshots are taken after the chmod and right before the save, so anything earlier
        // saves left in the folder is already in the listing and only new names count.
        const FilePersistenceBytes before = filePersistenceBytesOf(path);
        const std::vector<std::string> namesBefore = filePersistenceNamesIn(path.parent_path());
        FilePersistenceFailingStep failing(c.failing);
        // The environment is global and points to a local object. It is put back straight after
        // the save, and the result is kept in a variable so that no check can leave the loop in
        // between.
        DocumentSaveEnvironment* previous = SetDocumentSaveEnvironment(&failing);
        VFilePersistence location(text(path));
        const bool saved = location.saveDocument(*document, c.keepBackup, true);
        SetDocumentSaveEnvironment(previous);
        EXPECT_FALSE(saved);
        EXPECT_EQ(failing.failed, 1) << "the save reached the failing step";
        EXPECT_TRUE(filePersistenceBytesOf(path) == before);
        EXPECT_EQ(filePersistenceModeOf(path), c.mode);
        EXPECT_EQ(filePersistenceNamesIn(path.parent_path()), namesBefore) << "nothing is left beside it";
        // The next case starts without an error left over from this one.
        ClearCurrentError();
    }
}

// The last argument of saveDocument decides the outcome: with false the document keeps its path
// and its views hear nothing, with true it takes the new path and sends the hint.
TEST_F(VFilePersistenceTest, ASaveUnderThePathTellsTheDocumentAndACopyLeavesItsFileAsItWas)
{
    FilePersistenceHintView view;
    main->AddView(&view);
    const CString own = main->GetPathName();
    const fs::path copy = folder.path() / "copy.rpt";
    VFilePersistence copyLocation(text(copy));
    ASSERT_TRUE(copyLocation.saveDocument(*main, true, false));
    EXPECT_TRUE(fs::is_regular_file(copy));
    EXPECT_EQ(main->GetPathName(), own);
    EXPECT_EQ(std::count(view.hints.begin(), view.hints.end(), VFilePersistence::SavedUnderNewPathHint), 0);

    const fs::path taken = folder.path() / "taken.rpt";
    VFilePersistence takenLocation(text(taken));
    ASSERT_TRUE(takenLocation.saveDocument(*main, false, true));
    EXPECT_TRUE(fs::is_regular_file(taken));
    EXPECT_EQ(main->GetPathName(), text(taken));
    // The count runs over both saves. It was 0 after the copy, so the 1 belongs to this save.
    EXPECT_EQ(std::count(view.hints.begin(), view.hints.end(), VFilePersistence::SavedUnderNewPathHint), 1);
    main->RemoveView(&view);

    // A new file that cannot be written leaves nothing at its name.
    const fs::path inMissingFolder = folder.path() / "missing" / "new.rpt";
    // The parent folder does not exist and the save must not create it, so there is nowhere to put
    // even a temporary file.
    VFilePersistence missing(text(inMissingFolder));
    EXPECT_FALSE(missing.saveDocument(*main, true, true));
    EXPECT_FALSE(fs::exists(inMissingFolder));
    ClearCurrentError();
}

TEST_F(VFilePersistenceTest, AReportFileOpensAsADocumentAndAsAnImportedSubDocument)
{
    VFilePersistence location(ordersFile());
    CString shown;
    location.getLocationText(shown);
    EXPECT_EQ(shown, ordersFile());
    // The title is the same text as the location, not a shortened name.
    location.getTitle(shown);
    EXPECT_EQ(shown, ordersFile());

    std::unique_ptr<RDReportDocument> opened = location.createDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetPathName(), ordersFile());
    EXPECT_NE(opened->getReportDefinition(), nullptr);
    // createDocument hands the document to the caller. It is released here, so the import below
    // reads the file with no other document from this test open on it.
    opened.reset();

    const int32_t before = main->getSubDocumentCount();
    // Unlike createDocument this returns a plain pointer, and the test does not delete it: the
    // document is now counted among the sub-documents of main.
    RDReportDocument* imported = location.openAsSubDocument(*main);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(main->getSubDocumentCount(), before + 1);
    EXPECT_EQ(imported->getReimportInfo().getSource(), ordersFile());
    EXPECT_NE(imported->getReimportInfo().getFileDate(), 0u) << "the file's time is remembered";
}

// A path taken from a link or a bookmark may name anything: only a regular
// file within the limit is read, and nothing waits on what is there.
TEST_F(VFilePersistenceTest, AFifoAMissingFileOrAnOversizedFileIsRefusedWithoutWaiting)
{
    // A blocking open for reading on a FIFO with no writer does not return until one appears,
    // which is what withoutWaiting detects.
    const fs::path fifo = folder.path() / "pipe.rpt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path sparse = folder.path() / "huge.rpt";
    {
        const int fd = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // 2 << 30 is 2147483648, one more than a 32-bit int can hold, so the shift is done in
        // off_t. Extending the file this way writes no data.
        ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0) << "a sparse file of 2 GiB";
        ::close(fd);
    }
    const fs::path missing = folder.path() / "absent.rpt";
    // The fourth path is the folder itself, so a directory is covered as well. All three ways in
    // are tried on each path: the plain open, the document and the import.
    for (const fs::path& path : {fifo, sparse, missing, folder.path()}) {
        SCOPED_TRACE(path.string());
        VFilePersistence location(text(path));
        // The result type is spelled out because it cannot be deduced from a lambda passed as a
        // std::function. The status is the same for all four paths, also for those that exist.
        EXPECT_EQ(withoutWaiting<uint32_t>(path, [&] {
            int descriptor = -1;
            CString readable;
            return OpenReportFileForReading(text(path), descriptor, readable);
        }),
            Status::FileNotFound);
        // The pointer is turned into a bool inside the callable, so a document that did open would
        // be destroyed on that thread.
        EXPECT_FALSE(withoutWaiting<bool>(path, [&] { return location.createDocument() != nullptr; }));
        const int32_t before = main->getSubDocumentCount();
        EXPECT_FALSE(withoutWaiting<bool>(path, [&] { return location.openAsSubDocument(*main) != nullptr; }));
        // A refused import must not leave a half-made entry among the sub-documents.
        EXPECT_EQ(main->getSubDocumentCount(), before);
    }
}

TEST_F(VFilePersistenceTest, TheReportFileDialogHandsBackANameInAFolderThatExists)
{
    FilePersistenceDialogSink sink;
    IHostFileDialogSink* previous = SetHostFileDialogSink(&sink);
    struct Case {
        const char* what;
        std::u16string answer;
        bool chosen;
    };
    const std::u16string newName = text(folder.path() / "new.rpt").GetString();
    const std::u16string inMissingFolder = text(folder.path() / "nowhere" / "new.rpt").GetString();
    const Case cases[] = {
        {"cancelled", u"", false},
        {"a new name in a folder that exists", newName, true},
        {"a folder that does not exist", inMissingFolder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink.answer = c.answer;
        // Cleared for each case, so the size of 1 below means one dialog per call.
        sink.asked.clear();
        std::unique_ptr<VFilePersistence> chosen = BrowseForReportFile();
        ASSERT_EQ(sink.asked.size(), 1u);
        const FileDialogRequest& request = sink.asked.front();
        EXPECT_FALSE(request.saving);
        EXPECT_EQ(request.filter, u"Lumora Reports|*.rpt|All Files|*.*||");
        EXPECT_EQ(request.defaultExtension, u"rpt");
        EXPECT_EQ(request.fileName, u"");
        EXPECT_EQ(request.owner, nullptr);
        EXPECT_EQ(request.flags, DWORD{0x804});
        // A name in a missing folder gives the same null as a cancelled dialog. This is an ASSERT
        // because the lines below use the pointer.
        ASSERT_EQ(chosen != nullptr, c.chosen);
        if (!chosen)
            continue;
        CString path;
        chosen->getPath(path);
        EXPECT_EQ(std::u16string(path.GetString()), c.answer);
        EXPECT_EQ(chosen->getKind(), CString(u"rpt"));
        // The chosen file need not exist: new.rpt is accepted because its folder does, and
        // browsing alone must not create it.
        EXPECT_FALSE(fs::exists(fs::path(path.ToUtf8()))) << "nothing is made";
    }
    SetHostFileDialogSink(previous);
}

} // namespace
