// Opening and saving documents: the open modes, the device-name check, the
// saves in place and as new files, sub-document storages and named streams.
#include "tests/foundation/document/DocumentTestSupport.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/document/DocumentSaveEnvironment.h"
#include "foundation/document/LinkUpdateHost.h"
#include "foundation/files/OpenStorageWithRetry.h"
#include "platform/mfc/documents/CDocTemplate.h"
#include "platform/com/TaskMemory.h"
#include "platform/user/FileDialogs.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/LinkSwapping.h"
#include "tests/support/MissingTool.h"
#include "tests/support/PrivateTempFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>

using namespace doctest;

namespace {

constexpr DWORD createExclusive = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// A compound file with one stream "Data" of `size` bytes.
void makeCompoundFile(const std::filesystem::path& path, uint32_t size)
{
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(pathText(path), createExclusive, 0, &root), S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(root->CreateStream(u"Data", createExclusive, 0, 0, &stream), S_OK);
    // Every byte has the same value, since the tests care only about the size of the stream.
    const Bytes bytes(size, 0x5A);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
    // The stream is released before the root is committed, and releasing the root then frees the
    // file for the test to open.
    stream->Release();
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    root->Release();
}

// Whether the file can be opened for writing, denying everyone else.
HRESULT openExclusively(const std::filesystem::path& path)
{
    IStorage* storage = nullptr;
    const HRESULT result = StgOpenStorage(pathText(path), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0,
        &storage);
    // The storage is released at once, so the probe itself does not keep the file locked.
    if (storage)
        storage->Release();
    return result;
}

// Lists the direct children of the storage only. If the listing cannot be started the set is
// empty, so a test that expects a name fails rather than crashes.
std::set<std::u16string> elementNames(IStorage* storage)
{
    std::set<std::u16string> names;
    IEnumSTATSTG* elements = nullptr;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &elements)))
        return names;
    STATSTG element;
    ULONG fetched = 0;
    while (elements->Next(1, &element, &fetched) == S_OK && fetched == 1) {
        names.insert(element.pwcsName);
        // The enumerator allocates each name with the COM task allocator and leaves it to the
        // caller to free.
        CoTaskMemFree(element.pwcsName);
    }
    elements->Release();
    return names;
}

// Gives the first 256 bytes of the stream as text. A stream that cannot be opened gives a marker
// text, so a comparison fails with a readable value.
std::string streamText(IStorage* storage, const char16_t* name)
{
    IStream* stream = nullptr;
    if (FAILED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
        return "<missing>";
    std::string text(256, '\0');
    ULONG read = 0;
    stream->Read(text.data(), static_cast<ULONG>(text.size()), &read);
    stream->Release();
    // Cuts the buffer to the bytes really read, as the stream is usually shorter.
    text.resize(read);
    return text;
}

// Every element of the file as olefile lists it, "a/b" for nested ones.
std::optional<std::set<std::string>> olefileListing(const std::filesystem::path& path)
{
    // No result means that the tool is not there and the check may be left out. An empty set means
    // that the script ran and failed, which then differs from the expected listing and fails the
    // test.
    const std::string python = storagetest::PythonWithOlefile();
    if (python.empty())
        return std::nullopt;
    const std::string script =
        "import sys, olefile\n"
        "for entry in olefile.OleFileIO(sys.argv[1]).listdir(streams=True, storages=True):\n"
        "    print('/'.join(entry))\n";
    auto output = storagetest::RunCommand(python + " -c " + storagetest::Quoted(script) + " " +
                                          storagetest::Quoted(path.string()));
    if (!output)
        return std::set<std::string>{};
    std::set<std::string> names;
    std::istringstream lines(*output);
    for (std::string line; std::getline(lines, line);)
        names.insert(line);
    return names;
}

// A document with two sub-documents, saved as a new file at `path`.
std::unique_ptr<RecordDoc> savedTree(const std::filesystem::path& path)
{
    // EXPECT is used because the function returns a value. The document comes back still open on
    // its file, so a test that wants the file free lets it go out of scope first. Tests that save
    // in place call SetPathName themselves before doing so.
    auto document = std::make_unique<RecordDoc>();
    EXPECT_TRUE(document->OnNewDocument());
    EXPECT_NE(document->newSubDocument(), nullptr);
    EXPECT_NE(document->newSubDocument(), nullptr);
    // ReopeningRestoresTheTreeAndTheBaseRecord looks for this 40 and for the preview flag after
    // loading.
    document->setObjectCounter(40);
    document->setSavePreviewPicture(TRUE);
    EXPECT_TRUE(document->saveByPath(pathText(path), 0));
    return document;
}

// Fails the chosen steps of a save in place, or its writes after a budget.
class FaultySaveEnvironment : public DocumentSaveEnvironment {
public:
    // Lets `budget` bytes through, then every write fails.
    class BudgetLockBytes final : public ILockBytes {
    public:
        // Takes its own reference on the inner object and gives it back when the last reference to
        // the wrapper goes.
        BudgetLockBytes(ILockBytes* inner, uint64_t budget) : m_inner(inner), m_budget(budget) { inner->AddRef(); }
        HRESULT QueryInterface(REFIID iid, void** object) override
        {
            if (iid == IID_IUnknown || iid == IID_ILockBytes) {
                *object = this;
                AddRef();
                return S_OK;
            }
            *object = nullptr;
            return E_NOINTERFACE;
        }
        ULONG AddRef() override { return ++m_references; }
        ULONG Release() override
        {
            const ULONG left = --m_references;
            if (left == 0) {
                m_inner->Release();
                delete this;
            }
            return left;
        }
        HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override
        {
            return m_inner->ReadAt(offset, buffer, count, read);
        }
        HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override
        {
            // Counts the bytes of all writes together, so writing the same place twice uses the
            // budget twice. A write that does not fit is refused whole and not counted: with a
            // budget of 10 and 8 bytes through, a write of 4 fails and the total stays at 8.
            if (m_written + count > m_budget) {
                if (written)
                    *written = 0;
                return STG_E_WRITEFAULT;
            }
            m_written += count;
            return m_inner->WriteAt(offset, buffer, count, written);
        }
        HRESULT Flush() override { return m_inner->Flush(); }
        HRESULT SetSize(ULARGE_INTEGER size) override { return m_inner->SetSize(size); }
        HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override
        {
            return m_inner->LockRegion(offset, count, type);
        }
        HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override
        {
            return m_inner->UnlockRegion(offset, count, type);
        }
        HRESULT Stat(STATSTG* statstg, DWORD flag) override { return m_inner->Stat(statstg, flag); }

    private:
        // Private, so the object can only live on the heap and end through Release.
        ~BudgetLockBytes() = default;
        ILockBytes* m_inner;
        uint64_t m_budget;
        uint64_t m_written = 0;
        ULONG m_references = 1;
    };

    // The step is noted before it is decided whether it fails, so steps also holds the ones that
    // were refused.
    HRESULT beforeStep(SaveInPlaceStep step) override
    {
        steps.push_back(step);
        return std::find(failing.begin(), failing.end(), step) != failing.end() ? STG_E_ACCESSDENIED : S_OK;
    }
    // Without a budget the base class decides, as in a normal save. Otherwise each wrapped file
    // gets the full budget for itself, and the single reference the wrapper starts with goes to
    // the caller.
    ILockBytes* wrapLockBytes(ILockBytes* file) override
    {
        if (!writeBudget)
            return DocumentSaveEnvironment::wrapLockBytes(file);
        return new BudgetLockBytes(file, *writeBudget);
    }

    std::vector<SaveInPlaceStep> failing;
    // No value means unlimited writes, while 0 refuses the first byte.
    std::optional<uint64_t> writeBudget;
    std::vector<SaveInPlaceStep> steps;
};

// Puts the previous environment back at the end of the scope. The environment is held by pointer,
// so it has to be declared before this object and outlive it.
class ScopedSaveEnvironment {
public:
    explicit ScopedSaveEnvironment(DocumentSaveEnvironment* environment)
        : m_previous(SetDocumentSaveEnvironment(environment))
    {
    }
    ~ScopedSaveEnvironment() { SetDocumentSaveEnvironment(m_previous); }

private:
    DocumentSaveEnvironment* m_previous;
};

class StorageTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Replaces the wait between attempts by a counter, so the retry tests take no real time
        // and can tell how often a pause was made. The lambda captures nothing, which is why the
        // counter is static.
        m_previousPause = SetStorageRetryPause([](uint32_t) { ++pauses; });
        // The counter outlives the fixture object and would otherwise carry over from the test
        // before.
        pauses = 0;
    }
    void TearDown() override
    {
        // Restored before the base class is torn down, in the reverse order of SetUp.
        SetStorageRetryPause(m_previousPause);
        DocumentTest::TearDown();
    }

    static inline int pauses = 0;
    StorageRetryPause m_previousPause = nullptr;
};

} // namespace

// The table pins an exact match in lower case: a device name alone or with the .rpt extension is
// refused. Another case, another extension or a longer number, as in lpt12.rpt, is an ordinary
// file name.
TEST_F(StorageTest, ReservedDeviceNamesAreRefusedWithoutOpening)
{
    struct Case {
        const char* title;
        bool reserved;
    };
    const Case cases[] = {
        {"lpt1.rpt", true},
        {"nul", true},
        {"com3", true},
        {"con.rpt", true},
        {"clock$", true},
        {"prn.rpt", true},
        {"NUL", false},
        {"lpt12.rpt", false},
        {"lpt1.txt", false},
        {"comx", false},
        {"nul.txt", false},
        {"Lpt1.rpt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GetHeadlessMessageSink().clear();
        const std::filesystem::path path = folder() / c.title;
        // A reserved title never reaches the file: none exists there.
        if (!c.reserved)
            makeCompoundFile(path, 16);
        CSDoc document;
        const uint32_t status = document.openDocument(pathText(path), CSDoc::OpenReadWrite, FALSE);
        if (c.reserved) {
            // A file that was merely missing would give OleError, as
            // OpeningFailuresReportTheirCause shows, so this status proves that the name itself
            // was refused.
            EXPECT_EQ(status, Status::BadVersion);
            EXPECT_EQ(shownTexts(), (std::vector<std::u16string>{u"Failed to open document."}));
            EXPECT_EQ(document.getRootStorage(), nullptr);
        } else {
            EXPECT_EQ(status, Status::Ok);
            EXPECT_NE(document.getRootStorage(), nullptr);
            EXPECT_TRUE(shownTexts().empty());
        }
    }
}

// A small file is read into memory and let go, while a large one stays open. The two sizes lie on
// either side of the limit and do not fix where it is: 102400 bytes are copied, 2097152 are not.
TEST_F(StorageTest, SmallReadOnlyFilesAreReadThroughAMemoryCopy)
{
    struct Case {
        uint32_t size;
        bool fileStaysFree;
    };
    for (const Case c : {Case{100 * 1024, true}, Case{2 * 1024 * 1024, false}}) {
        SCOPED_TRACE(c.size);
        const std::filesystem::path path = folder() / ("file" + std::to_string(c.size) + ".rpt");
        makeCompoundFile(path, c.size);
        IStorage* storage = nullptr;
        ASSERT_EQ(OpenStorageWithRetry(pathText(path), nullptr, 0x10040, nullptr, 0, &storage), S_OK);
        // Probed while the storage is still open, which is the only moment at which the two ways
        // differ from outside.
        EXPECT_EQ(SUCCEEDED(openExclusively(path)), c.fileStaysFree);
        // Either way the contents are there.
        STATSTG status;
        IStream* stream = nullptr;
        ASSERT_EQ(storage->OpenStream(u"Data", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream), S_OK);
        ASSERT_EQ(stream->Stat(&status, STATFLAG_NONAME), S_OK);
        EXPECT_EQ(status.cbSize.QuadPart, c.size);
        stream->Release();
        storage->Release();
        // Once the storage is released the file is free in both cases.
        EXPECT_EQ(openExclusively(path), S_OK);
    }
}

TEST_F(StorageTest, TheMemoryCopyOfASmallFileHonoursAWritersDenial)
{
    const std::filesystem::path path = folder() / "written.rpt";
    makeCompoundFile(path, 64);
    // A direct writer that lets others read but denies them writing: a
    // reader that denies writing itself is refused, one that does not reads.
    IStorage* writer = nullptr;
    ASSERT_EQ(StgOpenStorage(pathText(path), nullptr, STGM_READWRITE | STGM_SHARE_DENY_WRITE, nullptr, 0, &writer),
        S_OK);
    IStorage* storage = nullptr;
    const HRESULT refused = OpenStorageWithRetry(pathText(path), nullptr, 0x10020, nullptr, 0, &storage);
    EXPECT_TRUE(refused == STG_E_LOCKVIOLATION || refused == STG_E_SHAREVIOLATION) << std::hex << refused;
    // A refused open must leave the pointer null, so the caller has nothing to release.
    EXPECT_EQ(storage, nullptr);
    ASSERT_EQ(OpenStorageWithRetry(pathText(path), nullptr, 0x10040, nullptr, 0, &storage), S_OK);
    storage->Release();
    writer->Release();
    // The mode that was refused now succeeds, so the refusal came from the writer and not from the
    // mode or the file.
    ASSERT_EQ(OpenStorageWithRetry(pathText(path), nullptr, 0x10020, nullptr, 0, &storage), S_OK);
    storage->Release();
}

TEST_F(StorageTest, LockedFilesAreRetriedTenTimes)
{
    const std::filesystem::path path = folder() / "held.rpt";
    makeCompoundFile(path, 64);
    IStorage* holder = nullptr;
    // The holder opens with the same mode as the attempts below, so the two exclude each other.
    ASSERT_EQ(StgOpenStorage(pathText(path), nullptr, 0x10022, nullptr, 0, &holder), S_OK);
    IStorage* storage = nullptr;
    const HRESULT result = OpenStorageWithRetry(pathText(path), nullptr, 0x10022, nullptr, 0, &storage);
    EXPECT_TRUE(result == STG_E_LOCKVIOLATION || result == STG_E_ACCESSDENIED) << std::hex << result;
    EXPECT_EQ(storage, nullptr);
    // Pauses lie between attempts and none follows the last one, so n attempts make n - 1 pauses.
    EXPECT_EQ(pauses, StorageOpenAttempts - 1);
    holder->Release();
    // Reset so that the next check counts only its own open, which succeeds at the first attempt.
    pauses = 0;
    ASSERT_EQ(OpenStorageWithRetry(pathText(path), nullptr, 0x10022, nullptr, 0, &storage), S_OK);
    EXPECT_EQ(pauses, 0);
    storage->Release();
    // Other failures end at once.
    EXPECT_EQ(OpenStorageWithRetry(pathText(folder() / "missing.rpt"), nullptr, 0x10022, nullptr, 0, &storage),
        STG_E_FILENOTFOUND);
    EXPECT_EQ(pauses, 0);
}

// The state a document ends in can differ from the mode asked for. Read-write falls back to
// OpenReadOnlyRefused when someone else is writing. With makeCopy the document works on a
// temporary file of its own and is read-write there, whatever mode was given and even while the
// original is being written.
TEST_F(StorageTest, OpenModesGiveTheirOpenStates)
{
    struct Case {
        const char* name;
        uint32_t mode;
        BOOL makeCopy;
        bool heldByAWriter;
        uint32_t expectedState;
        bool temporaryCopy;
    };
    const Case cases[] = {
        {"read-write", CSDoc::OpenReadWrite, FALSE, false, CSDoc::OpenReadWrite, false},
        {"read-write refused", CSDoc::OpenReadWrite, FALSE, true, CSDoc::OpenReadOnlyRefused, false},
        {"read-only denying writers", CSDoc::OpenReadOnlyDenyWrite, FALSE, false, CSDoc::OpenReadOnlyDenyWrite, false},
        {"read-only", CSDoc::OpenReadOnly, FALSE, false, CSDoc::OpenReadOnly, false},
        {"read-only while written", CSDoc::OpenReadOnly, FALSE, true, CSDoc::OpenReadOnly, false},
        {"copy", CSDoc::OpenReadOnlyRefused, TRUE, false, CSDoc::OpenReadWrite, true},
        {"copy while written", CSDoc::OpenReadOnly, TRUE, true, CSDoc::OpenReadWrite, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder() / "modes.rpt";
        {
            // The saved document is destroyed at once, so the file is held by nobody unless the
            // case adds a writer.
            auto saved = savedTree(path);
        }
        IStorage* writer = nullptr;
        if (c.heldByAWriter) {
            ASSERT_EQ(StgOpenStorage(pathText(path), nullptr, 0x10022, nullptr, 0, &writer), S_OK);
        }
        CString copyPath;
        {
            // The inner scope ends the document before the temporary copy is looked for, because
            // the copy is deleted together with the document.
            RecordDoc document;
            ASSERT_EQ(document.openDocument(pathText(path), c.mode, c.makeCopy), Status::Ok);
            EXPECT_EQ(document.getOpenState(), c.expectedState);
            // The contents are read once, also when the read-write attempt was refused and a
            // second open was needed.
            EXPECT_EQ(document.loads, 1u);
            EXPECT_EQ(document.getSubDocumentCount(), 2);
            EXPECT_FALSE(document.IsModified());
            copyPath = document.getTemporaryCopyPath();
            EXPECT_EQ(!copyPath.IsEmpty(), c.temporaryCopy);
            if (c.temporaryCopy) {
                EXPECT_TRUE(std::filesystem::exists(copyPath.ToUtf8()));
                // The copy is compared while the document has it open, so opening must not have
                // changed a byte of it.
                EXPECT_EQ(readWholeFile(copyPath.ToUtf8()), readWholeFile(path));
            }
        }
        if (c.temporaryCopy) {
            EXPECT_FALSE(std::filesystem::exists(copyPath.ToUtf8()));
        }
        // The next case saves to the same path and needs it free.
        if (writer)
            writer->Release();
    }
}

TEST_F(StorageTest, ReadOnlyDocumentRefusesToSaveInPlace)
{
    const std::filesystem::path path = folder() / "shared.rpt";
    {
        auto saved = savedTree(path);
    }
    const Bytes before = readWholeFile(path);
    IStorage* writer = nullptr;
    ASSERT_EQ(StgOpenStorage(pathText(path), nullptr, 0x10022, nullptr, 0, &writer), S_OK);
    RecordDoc document;
    ASSERT_EQ(document.openDocument(pathText(path), CSDoc::OpenReadWrite, FALSE), Status::Ok);
    EXPECT_EQ(document.getOpenState(), CSDoc::OpenReadOnlyRefused);
    // The writer is gone before the save, so nothing locks the file any more. The save is refused
    // because of the state the document got when it was opened.
    writer->Release();
    GetHeadlessMessageSink().clear();
    EXPECT_FALSE(document.saveByPath(pathText(path), 0));
    EXPECT_EQ(shownTexts(),
        (std::vector<std::u16string>{u"Unable to write to shared.rpt, it is read-only or opened by someone else."}));
    // A refused save must not have touched the file.
    EXPECT_EQ(readWholeFile(path), before);
    // Save asks for a new name instead, which the base has none for.
    EXPECT_FALSE(document.DoFileSave());
}

// Both files fail with the same status, and only the text tells the user which problem it was.
TEST_F(StorageTest, OpeningFailuresReportTheirCause)
{
    struct Case {
        const char* name;
        uint32_t mode;
        const char16_t* message;
    };
    const Case cases[] = {
        {"missing.rpt", CSDoc::OpenReadWrite, u"missing.rpt\nCannot find this file.\nVerify that the correct path and file name are given."},
        {"plain.rpt", CSDoc::OpenReadOnly, u"Unable to read from plain.rpt, it is opened by someone else."},
    };
    // The temporary stream ends with the statement, so the text is on disk and the file closed
    // before it is opened below.
    std::ofstream(folder() / "plain.rpt") << "not a compound file";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetHeadlessMessageSink().clear();
        CSDoc document;
        const uint32_t status = document.openDocument(pathText(folder() / c.name), c.mode, FALSE);
        EXPECT_EQ(status, Status::OleError);
        EXPECT_EQ(shownTexts(), (std::vector<std::u16string>{c.message}));
        EXPECT_EQ(document.getRootStorage(), nullptr);
    }
}

TEST_F(StorageTest, TreeSavedAsNewFileAndInPlaceListsItsStorages)
{
    const std::filesystem::path path = folder() / "tree.rpt";
    auto document = savedTree(path);
    auto listing = olefileListing(path);
    // The chart streams carry the number of their document: 5 for the top document, 15 for number
    // 1 and 25 for number 2, with number 3 adding 35 further down.
    const std::set<std::string> expected = {"Contents", "Chart 5l", "\x05SummaryInformation", "Subdocument 1",
        "Subdocument 1/Contents", "Subdocument 1/Chart 15l", "Subdocument 2", "Subdocument 2/Contents",
        "Subdocument 2/Chart 25l"};
    if (listing) {
        EXPECT_EQ(*listing, expected);
    }

    // In place: the document's own file, replaced whole.
    document->SetPathName(pathText(path), FALSE);
    // Added after the first save, so the save in place has to write a storage that the old file
    // does not have.
    CSDoc* third = document->newSubDocument();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getNumber(), 3u);
    document->setModified(TRUE, FALSE);
    ASSERT_TRUE(document->saveByPath(pathText(path), 0));
    EXPECT_FALSE(document->IsModified());
    // The file written beside the old one must have taken its name, leaving nothing else in the
    // folder.
    EXPECT_EQ(entriesLeftIn(folder()), (std::vector<std::string>{"tree.rpt"}));
    // Every document of the tree is open on the new file.
    ASSERT_NE(document->getRootStorage(), nullptr);
    // Read through the sub-document's own storage, which shows that it was opened again on the new
    // file and not left on the replaced one.
    EXPECT_EQ(streamText(document->getSubDocument(2)->getRootStorage(), u"Chart 35l"), "chart of document 3");
    listing = olefileListing(path);
    if (listing) {
        std::set<std::string> withThird = expected;
        withThird.insert({"Subdocument 3", "Subdocument 3/Contents", "Subdocument 3/Chart 35l"});
        EXPECT_EQ(*listing, withThird);
    } else {
        // Reached after the checks that need no tool have run, so a machine without it still tests
        // the save itself.
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    }
}

TEST_F(StorageTest, ReopeningRestoresTheTreeAndTheBaseRecord)
{
    const std::filesystem::path path = folder() / "reopen.rpt";
    // Saving and opening happen at two different fixed times, so the modified date checked below
    // shows which of them it came from.
    EngineClock::setFixedTime(SecondMoment);
    {
        auto document = savedTree(path);
        document->setModified(TRUE, FALSE);
    }
    EngineClock::setFixedTime(FirstMoment);
    RecordDoc reopened;
    ASSERT_EQ(reopened.openDocument(pathText(path), CSDoc::OpenReadWrite, FALSE), Status::Ok);
    EXPECT_EQ(reopened.getSubDocumentCount(), 2);
    EXPECT_EQ(reopened.getSubDocument(0)->getNumber(), 1u);
    EXPECT_EQ(reopened.getSubDocument(1)->getNumber(), 2u);
    // Numbers 1 and 2 are in use, so the next one is 3 and a new sub-document cannot take a
    // storage name that exists.
    EXPECT_EQ(reopened.getNextSubDocumentNumber(), 3u);
    EXPECT_EQ(reopened.getObjectCounter(), 40u);
    EXPECT_EQ(reopened.getSavePreviewPicture(), 1);
    EXPECT_GT(reopened.lastCounter, 0u);
    // The stamp the document carried when it was saved, not the opening's.
    EXPECT_EQ(reopened.getModifiedDate(), DateToDayNumber(SecondMoment.year, SecondMoment.month, SecondMoment.day));
    EXPECT_EQ(reopened.getArchiveState().encipheredWord, 1);
    EXPECT_EQ(reopened.getArchiveState().formatWord, 256);
    for (int32_t i = 0; i < 2; ++i) {
        auto* child = static_cast<RecordDoc*>(reopened.getSubDocument(i));
        EXPECT_EQ(child->loads, 1u);
        // Sub-documents have no file of their own and carry the path of the top document.
        EXPECT_EQ(child->GetPathName(), pathText(path));
        EXPECT_EQ(streamText(child->getRootStorage(), i == 0 ? u"Chart 15l" : u"Chart 25l"), child->streamText());
    }
    EXPECT_NE(reopened.getSummaryInfo(), nullptr);
}

TEST_F(StorageTest, LegacyContentsCarryTheSubDocuments)
{
    const std::filesystem::path path = folder() / "legacy.rpt";
    {
        LegacyDoc document;
        ASSERT_TRUE(document.OnNewDocument());
        // Numbers with gaps are used on purpose: had loading simply counted, it would give 1 and 2
        // instead of 4 and 9.
        ASSERT_NE(document.createSubDocument(4), nullptr);
        ASSERT_NE(document.createSubDocument(9), nullptr);
        for (int32_t i = 0; i < 2; ++i)
            ASSERT_EQ(document.getSubDocument(i)->createSubDocumentStorage(), Status::Ok);
        document.setObjectCounter(77);
        ASSERT_TRUE(document.saveByPath(pathText(path), 0));
    }
    LegacyDoc reopened;
    ASSERT_EQ(reopened.openDocument(pathText(path), CSDoc::OpenReadOnly, FALSE), Status::Ok);
    ASSERT_EQ(reopened.getSubDocumentCount(), 2);
    EXPECT_EQ(reopened.getSubDocument(0)->getNumber(), 4u);
    EXPECT_EQ(reopened.getSubDocument(1)->getNumber(), 9u);
    EXPECT_NE(reopened.getSubDocument(1)->getRootStorage(), nullptr);
    EXPECT_EQ(reopened.getObjectCounter(), 77u);
    const std::set<std::u16string> names = elementNames(reopened.getRootStorage());
    EXPECT_TRUE(names.count(u"Subdocument 4"));
    EXPECT_TRUE(names.count(u"Subdocument 9"));
    EXPECT_TRUE(names.count(u"Contents"));
}

// Each case breaks one save at another point and expects the same outcome: the old file byte for
// byte, no stray file beside it, one message, and the whole tree still open and able to save.
TEST_F(StorageTest, FailedSaveInPlaceLeavesTheOldFileWhole)
{
    // The share of the old file's size that may be written before the
    // writes fail; the last byte is part of the header, written last.
    enum class Budget { none, nothing, half, allButOne };
    struct Case {
        const char* name;
        Budget budget;
        std::vector<SaveInPlaceStep> failing;
        const char16_t* message;
    };
    // The message depends on where the save broke. A failed flush reports the access-denied result
    // that the environment returns, while a failed rename ends in the general text. With both
    // creating steps refused there is no place left to write the new file.
    const Case cases[] = {
        {"first write", Budget::nothing, {}, u"Encountered an unexpected error while writing fault.rpt."},
        {"half-way", Budget::half, {}, u"Failed to save document."},
        {"last write", Budget::allButOne, {}, u"Encountered an unexpected error while writing fault.rpt."},
        {"flush", Budget::none, {SaveInPlaceStep::Flush}, u"Unable to write to fault.rpt, it is read-only or opened by someone else."},
        {"rename", Budget::none, {SaveInPlaceStep::Rename}, u"Failed to save document."},
        {"no file anywhere", Budget::none, {SaveInPlaceStep::CreateBeside, SaveInPlaceStep::CreateInTemporaryFolder},
            u"Unable to write to fault.rpt, it is read-only or opened by someone else."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder() / "fault.rpt";
        // Removes the file the previous case left, so that savedTree starts from nothing each
        // time.
        std::filesystem::remove(path);
        auto document = savedTree(path);
        document->SetPathName(pathText(path), FALSE);
        const Bytes before = readWholeFile(path);
        ASSERT_FALSE(before.empty());
        document->setModified(TRUE, FALSE);
        GetHeadlessMessageSink().clear();
        FaultySaveEnvironment environment;
        // The budget is taken from the old file's size. For a file of 4096 bytes the cases would
        // allow 0, 2048 or 4095 bytes.
        switch (c.budget) {
        case Budget::none: break;
        case Budget::nothing: environment.writeBudget = 0; break;
        case Budget::half: environment.writeBudget = before.size() / 2; break;
        case Budget::allButOne: environment.writeBudget = before.size() - 1; break;
        }
        environment.failing = c.failing;
        {
            // The scope ends before the last save of the case, which therefore runs without the
            // fault.
            ScopedSaveEnvironment installed(&environment);
            EXPECT_FALSE(document->saveByPath(pathText(path), 0));
        }
        EXPECT_EQ(shownTexts(), (std::vector<std::u16string>{c.message}));
        // Compared whole, so even a single changed byte in the old file would fail the test.
        EXPECT_EQ(readWholeFile(path), before);
        EXPECT_EQ(entriesLeftIn(folder()), (std::vector<std::string>{"fault.rpt"}));
        EXPECT_EQ(document->GetPathName(), pathText(path));
        // Still open on the old file, the whole tree with it.
        ASSERT_NE(document->getRootStorage(), nullptr);
        EXPECT_EQ(streamText(document->getRootStorage(), u"Chart 5l"), "chart of document 0");
        for (int32_t i = 0; i < document->getSubDocumentCount(); ++i) {
            auto* child = static_cast<RecordDoc*>(document->getSubDocument(i));
            // The sub-documents must have been opened again as well: a save that restored only the
            // top document would leave them without a storage.
            ASSERT_NE(child->getRootStorage(), nullptr);
            EXPECT_EQ(streamText(child->getRootStorage(), i == 0 ? u"Chart 15l" : u"Chart 25l"),
                child->streamText());
        }
        // And a save without the fault goes through.
        ASSERT_TRUE(document->saveByPath(pathText(path), 0));
        RecordDoc reopened;
        ASSERT_EQ(reopened.openDocument(pathText(path), CSDoc::OpenReadOnly, FALSE), Status::Ok);
        EXPECT_EQ(reopened.getSubDocumentCount(), 2);
    }
}

// Whoever can write in the folder puts a link to another file at the name
// of the file written beside, once it is written and before it takes the
// old file's name.
class LinkSwappingEnvironment : public DocumentSaveEnvironment {
public:
    LinkSwappingEnvironment(std::filesystem::path folder, std::string besidePrefix, std::filesystem::path victim)
        : m_folder(std::move(folder)), m_besidePrefix(std::move(besidePrefix)), m_victim(std::move(victim))
    {
    }
    HRESULT beforeStep(SaveInPlaceStep step) override
    {
        // At this step the new file has been written but not yet renamed, so the swap falls
        // exactly between the two.
        if (step == SaveInPlaceStep::Flush)
            swapped += swapFilesBesideForLinks(m_folder, m_besidePrefix, m_victim);
        // The environment reports success, so the save goes on and has to notice the exchanged
        // file by itself.
        return S_OK;
    }
    int swapped = 0;

private:
    std::filesystem::path m_folder;
    std::string m_besidePrefix;
    std::filesystem::path m_victim;
};

TEST_F(StorageTest, SaveInPlaceWhoseFileBesideIsSwappedForALinkKeepsTheOldFile)
{
    const std::filesystem::path path = folder() / "swapped.rpt";
    const std::filesystem::path victim = folder() / "victim.txt";
    auto document = savedTree(path);
    document->SetPathName(pathText(path), FALSE);
    const Bytes before = readWholeFile(path);
    std::ofstream(victim) << 'v';

    // The file beside the old one has a name that begins with a dot and the report's name, and
    // this prefix is how the swap finds it.
    LinkSwappingEnvironment environment(folder(), ".swapped.rpt.", victim);
    {
        ScopedSaveEnvironment installed(&environment);
        EXPECT_FALSE(document->saveByPath(pathText(path), 0));
    }
    // Exactly one file must have been exchanged. Without this check a changed naming scheme would
    // let the test pass without having swapped anything.
    ASSERT_EQ(environment.swapped, 1);
    EXPECT_FALSE(std::filesystem::is_symlink(path)) << "the link took the report's name";
    EXPECT_EQ(readWholeFile(path), before);
    // Nothing may have been written through the link into the file it points to.
    EXPECT_EQ(readWholeFile(victim), (Bytes{'v'}));
    EXPECT_EQ(document->GetPathName(), pathText(path));
}

TEST_F(StorageTest, SaveInPlaceKeepsPermissionsAndFallsBackToTheTemporaryFolder)
{
    const std::filesystem::path temporary = folder() / "temporary";
    std::filesystem::create_directory(temporary);
    // Sends the temporary files into a folder of the test's own, where leftovers can be seen.
    ScopedEnvironment tmpdir("TMPDIR", temporary.c_str());
    const std::filesystem::path path = folder() / "kept.rpt";
    auto document = savedTree(path);
    document->SetPathName(pathText(path), FALSE);
    // The save replaces the file by a new one, so these permissions survive only if they are
    // carried over to it.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    FaultySaveEnvironment environment;
    environment.failing = {SaveInPlaceStep::CreateBeside};
    {
        ScopedSaveEnvironment installed(&environment);
        ASSERT_TRUE(document->saveByPath(pathText(path), 0));
    }
    // Proves that the save went through the temporary folder, and that the successful result does
    // not come from a file beside the old one after all.
    EXPECT_EQ(std::find(environment.steps.begin(), environment.steps.end(), SaveInPlaceStep::CreateInTemporaryFolder)
                  != environment.steps.end(),
        true);
    struct stat information {};
    ASSERT_EQ(::stat(path.c_str(), &information), 0);
    EXPECT_EQ(information.st_mode & 0777, 0640u);
    // The file in the temporary folder is a step on the way here and must be gone after a
    // successful save.
    EXPECT_TRUE(entriesLeftIn(temporary).empty());
    EXPECT_EQ(document->GetPathName(), pathText(path));
    RecordDoc reopened;
    ASSERT_EQ(reopened.openDocument(pathText(path), CSDoc::OpenReadOnly, FALSE), Status::Ok);
    EXPECT_EQ(reopened.getSubDocumentCount(), 2);
}

TEST_F(StorageTest, CopyThatCannotReplaceTheFileBecomesTheDocument)
{
    const std::filesystem::path temporary = folder() / "temporary";
    std::filesystem::create_directory(temporary);
    ScopedEnvironment tmpdir("TMPDIR", temporary.c_str());
    const std::filesystem::path path = folder() / "elsewhere.rpt";
    auto document = savedTree(path);
    document->SetPathName(pathText(path), FALSE);
    const Bytes before = readWholeFile(path);
    GetHeadlessMessageSink().clear();

    FaultySaveEnvironment environment;
    // The first failure sends the new file to the temporary folder, the second keeps it from
    // replacing the old one. In the rename case of FailedSaveInPlaceLeavesTheOldFileWhole the file
    // lay beside the old one and was dropped, but here it is kept.
    environment.failing = {SaveInPlaceStep::CreateBeside, SaveInPlaceStep::Rename};
    {
        ScopedSaveEnvironment installed(&environment);
        // The save returns FALSE although the data is written, because it is not under the name
        // that was asked for.
        EXPECT_FALSE(document->saveByPath(pathText(path), 0));
    }
    EXPECT_EQ(readWholeFile(path), before);
    const std::vector<std::string> copies = entriesLeftIn(temporary);
    ASSERT_EQ(copies.size(), 1u);
    // The copy lies in the user's own subfolder of the temporary folder, so the entry has that
    // folder as its parent.
    EXPECT_EQ(std::filesystem::path(copies[0]).parent_path(), userTempFolderIn(temporary).filename())
        << "the copy is kept, not scratch";
    const CString copy = document->GetPathName();
    // Compares the files and not the text of the paths, which may be spelled differently.
    EXPECT_TRUE(std::filesystem::equivalent(copy.ToUtf8(), temporary / copies[0]));
    // The new path has to reach the sub-documents too.
    EXPECT_EQ(document->getSubDocument(0)->GetPathName(), copy);
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    const MessageBoxRequest& box = GetHeadlessMessageSink().shown()[0];
    EXPECT_EQ(box.caption, u"File Save Failed");
    EXPECT_EQ(box.text, u"The document could not be saved in " + pathText(path).str() + u". It has been saved in " +
                            copy.str() + u".");
    EXPECT_EQ(box.style & MB_ICONMASK, MB_ICONEXCLAMATION);
    // The document works on its copy now.
    EXPECT_FALSE(document->IsModified());
    ASSERT_NE(document->getRootStorage(), nullptr);
    EXPECT_EQ(streamText(document->getRootStorage(), u"Chart 5l"), "chart of document 0");
    // Closes the copy before it is opened again. The copy outlives the document, unlike the
    // temporary copy of a document opened with makeCopy.
    document.reset();
    RecordDoc reopened;
    ASSERT_EQ(reopened.openDocument(copy, CSDoc::OpenReadOnly, FALSE), Status::Ok);
    EXPECT_EQ(reopened.getSubDocumentCount(), 2);
}

TEST_F(StorageTest, SavingACopyKeepsTheDocumentOnItsFile)
{
    const std::filesystem::path path = folder() / "original.rpt";
    const std::filesystem::path copyPath = folder() / "copy.rpt";
    auto document = savedTree(path);
    document->SetPathName(pathText(path), FALSE);
    // Kept to show that the document still uses the very same storage object after the save.
    IStorage* before = document->getRootStorage();
    // This flag is what makes the save a copy: the document stays on its file and remains
    // modified. It holds for one save only and is TRUE again afterwards.
    document->m_bRemember = FALSE;
    document->setModified(TRUE, FALSE);
    ASSERT_TRUE(document->saveByPath(pathText(copyPath), 0));
    EXPECT_EQ(document->getRootStorage(), before);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(document->m_bRemember);
    RecordDoc copy;
    ASSERT_EQ(copy.openDocument(pathText(copyPath), CSDoc::OpenReadOnly, FALSE), Status::Ok);
    EXPECT_EQ(copy.getSubDocumentCount(), 2);
    // The sub-documents must not have moved to the copy either.
    EXPECT_EQ(streamText(document->getSubDocument(1)->getRootStorage(), u"Chart 25l"), "chart of document 2");
}

TEST_F(StorageTest, NamedStreamNames)
{
    struct Case {
        const char16_t* base;
        uint32_t number;
        const char16_t* expected;
    };
    // A name is the base, a space, the number and the letter l, and a null base becomes Binary
    // Data. The limit is 32 characters in all: a base of 29 with number 1 gives 29 + 3 = 32 and
    // passes, with number 10 it gives 33 and is refused. The largest number shows that it is
    // printed unsigned.
    const Case cases[] = {
        {u"Chart", 5, u"Chart 5l"},
        {nullptr, 12, u"Binary Data 12l"},
        {u"", 0, u"Binary Data 0l"},
        {u"ReportParametersStream", 0, u"ReportParametersStream 0l"},
        {u"abcdefghijklmnopqrstuvwxyz012", 1, u"abcdefghijklmnopqrstuvwxyz012 1l"},
        {u"abcdefghijklmnopqrstuvwxyz0123", 1, nullptr},
        {u"abcdefghijklmnopqrstuvwxyz01", 10, u"abcdefghijklmnopqrstuvwxyz01 10l"},
        {u"abcdefghijklmnopqrstuvwxyz012", 10, nullptr},
        {u"Map", 4294967295u, u"Map 4294967295l"},
    };
    for (const Case& c : cases) {
        // Starts with an old value, so the refused cases show that the name is cleared and not
        // left as it was.
        CString name = u"stale";
        const bool made = CSDoc::makeNamedStreamName(name, c.base, c.number);
        if (c.expected) {
            EXPECT_TRUE(made);
            EXPECT_EQ(name, CString(c.expected));
        } else {
            EXPECT_FALSE(made);
            EXPECT_TRUE(name.IsEmpty());
        }
    }
}

TEST_F(StorageTest, NamedStreamsRaiseTheObjectCounterUnlessItWrapped)
{
    struct Case {
        uint32_t counter;
        bool wrapped;
        uint32_t number;
        uint32_t expectedCounter;
    };
    // Opening number n for creation lifts the counter to at least n + 1: number 5 turns 1 into 6,
    // leaves 6 alone and turns 5 into 6. Number 3 does not lower a 9. After a wrap the counter
    // stays put, so number 50 leaves it at 2.
    const Case cases[] = {
        {1, false, 5, 6},
        {6, false, 5, 6},
        {5, false, 5, 6},
        {9, false, 3, 9},
        {2, true, 50, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " " << c.number);
        CSDoc document;
        ASSERT_TRUE(document.OnNewDocument());
        if (c.wrapped) {
            // Taking a number at 100000 makes the counter wrap, and setting the counter below does
            // not undo that.
            document.setObjectCounter(100000);
            document.nextObjectNumber();
        }
        document.setObjectCounter(c.counter);
        auto stream = document.openNumberedStream(c.number, createExclusive, u"Chart", nullptr);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(document.getObjectCounter(), c.expectedCounter);
        CString name;
        ASSERT_TRUE(CSDoc::makeNamedStreamName(name, u"Chart", c.number));
        // The stream was opened exclusively and is closed before its element is listed and
        // destroyed.
        stream.reset();
        EXPECT_TRUE(elementNames(document.getRootStorage()).count(name.str()));
        EXPECT_TRUE(document.destroyNumberedStream(u"Chart", c.number));
        EXPECT_FALSE(elementNames(document.getRootStorage()).count(name.str()));
        // Destroying a stream that is no longer there reports false.
        EXPECT_FALSE(document.destroyNumberedStream(u"Chart", c.number));
    }
    // A document that was neither created nor opened has no root storage, so both calls fail
    // quietly.
    CSDoc withoutStorage;
    EXPECT_EQ(withoutStorage.openNumberedStream(1, createExclusive, u"Chart", nullptr), nullptr);
    EXPECT_FALSE(withoutStorage.destroyNumberedStream(u"Chart", 1));
}

// Until the counter wraps, a number belongs to one object and creating its stream again is a
// rewrite. After the wrap numbers come round again, so creating over an existing stream could
// destroy another object's data and is refused.
TEST_F(StorageTest, AfterTheWrapAStreamIsNeverReplaced)
{
    CSDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    {
        auto older = document.openNumberedStream(7, createExclusive, u"Chart", nullptr);
        ASSERT_NE(older, nullptr);
        ASSERT_EQ(older->write("older object", 12), Status::Ok);
    }
    // Before the wrap an owner may write its stream again.
    {
        auto again = document.openNumberedStream(7, createExclusive, u"Chart", nullptr);
        ASSERT_NE(again, nullptr);
        ASSERT_EQ(again->write("older object", 12), Status::Ok);
    }
    document.setObjectCounter(100000);
    EXPECT_EQ(document.nextObjectNumber(), 1u);
    ASSERT_TRUE(document.hasObjectCounterWrapped());
    // Clears any earlier error, so the code checked below can only come from the refused open.
    ClearCurrentError();
    EXPECT_EQ(document.openNumberedStream(7, createExclusive, u"Chart", nullptr), nullptr);
    EXPECT_EQ(currentErrorCode(), Status::FileAlreadyExists);
    EXPECT_EQ(streamText(document.getRootStorage(), u"Chart 7l"), "older object");
    // Opening without the create flag still reads it.
    EXPECT_NE(document.openNumberedStream(7, STGM_READ | STGM_SHARE_EXCLUSIVE, u"Chart", nullptr), nullptr);

    // A fresh number skips the taken ones.
    document.setObjectCounter(6);
    uint32_t number = 0;
    // The counter stands at 6. Number 6 is free, 7 is taken by the older stream, so the second
    // call goes on to 8 and leaves the counter at 9.
    for (uint32_t expected : {6u, 8u}) {
        auto fresh = document.createNewNamedStream(createExclusive, u"Chart", nullptr, number);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(number, expected);
    }
    EXPECT_EQ(document.getObjectCounter(), 9u);
    EXPECT_EQ(streamText(document.getRootStorage(), u"Chart 7l"), "older object");
}

TEST_F(StorageTest, SubDocumentStoragesAreNamedByNumber)
{
    CSDoc top;
    ASSERT_TRUE(top.OnNewDocument());
    CSDoc* twelve = top.createSubDocument(12);
    ASSERT_EQ(twelve->createSubDocumentStorage(), Status::Ok);
    CSDoc* next = top.newSubDocument();
    ASSERT_NE(next, nullptr);
    // The next number follows the highest one in use, not the count of sub-documents: after 12
    // comes 13. newSubDocument also makes the storage, which is why no separate step is needed
    // here.
    EXPECT_EQ(next->getNumber(), 13u);
    EXPECT_EQ(CSDoc::subDocumentStorageName(3), CString(u"Subdocument 3"));
    std::set<std::u16string> names = elementNames(top.getRootStorage());
    EXPECT_TRUE(names.count(u"Subdocument 12"));
    EXPECT_TRUE(names.count(u"Subdocument 13"));
    // Removing a sub-document with its storage takes the element away.
    EXPECT_TRUE(top.removeSubDocumentAndStorage(twelve));
    names = elementNames(top.getRootStorage());
    EXPECT_FALSE(names.count(u"Subdocument 12"));
    EXPECT_TRUE(names.count(u"Subdocument 13"));
    EXPECT_EQ(top.getSubDocumentCount(), 1);
    // Without a parent storage there is none to make.
    CSDoc bare;
    // The sub-document is added even without a storage, and only making its storage fails.
    EXPECT_EQ(bare.createSubDocument(1)->createSubDocumentStorage(), Status::OleError);
    EXPECT_EQ(bare.newSubDocument(), nullptr);
    // newSubDocument takes its sub-document away again when the storage cannot be made, so only
    // the one from createSubDocument is left.
    EXPECT_EQ(bare.getSubDocumentCount(), 1);
}

TEST_F(StorageTest, SaveLoadPromptsFollowTheStorageResult)
{
    struct Case {
        HRESULT result;
        BOOL saving;
        const char16_t* text;
    };
    // For a refused access, share or lock the saving flag chooses between the reading and the
    // writing text. A missing file or path gets the same text either way, as the second row shows
    // with saving set.
    const Case cases[] = {
        {STG_E_FILENOTFOUND, FALSE, u"r.rpt\nCannot find this file.\nVerify that the correct path and file name are given."},
        {STG_E_PATHNOTFOUND, TRUE, u"r.rpt\nCannot find this file.\nVerify that the correct path and file name are given."},
        {STG_E_ACCESSDENIED, FALSE, u"Unable to read from r.rpt, it is opened by someone else."},
        {STG_E_SHAREVIOLATION, TRUE, u"Unable to write to r.rpt, it is read-only or opened by someone else."},
        {STG_E_LOCKVIOLATION, FALSE, u"Unable to read from r.rpt, it is opened by someone else."},
        {STG_E_WRITEFAULT, TRUE, u"Encountered an unexpected error while writing r.rpt."},
        {STG_E_READFAULT, FALSE, u"Encountered an unexpected error while reading r.rpt."},
        {STG_E_MEDIUMFULL, TRUE, u"Destination disk drive is full."},
    };
    CSDoc document;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.result);
        GetHeadlessMessageSink().clear();
        COleException failure(c.result);
        // The Windows path is cut to its last part, so the messages name just r.rpt.
        document.ReportSaveLoadException(u"C:\\reports\\r.rpt", &failure, c.saving, AFX_IDP_FAILED_TO_OPEN_DOC);
        ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
        EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text, c.text);
        EXPECT_EQ(GetHeadlessMessageSink().shown()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
    // Another result shows the exception's own text instead of the prompt.
    GetHeadlessMessageSink().clear();
    // A result without a text of its own is shown as its code in hexadecimal.
    COleException other(STG_E_INVALIDNAME);
    document.ReportSaveLoadException(u"/reports/r.rpt", &other, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text, u"OLE Error 0x800300FC");
    // Any other exception gets the framework's report.
    GetHeadlessMessageSink().clear();
    CArchiveException damaged(CArchiveException::badSchema);
    document.ReportSaveLoadException(u"/reports/r.rpt", &damaged, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    // Only checks that the text is not the OLE one, and leaves the framework's wording open.
    EXPECT_NE(GetHeadlessMessageSink().shown()[0].text, u"OLE Error 0x800300FC");
}

TEST_F(StorageTest, SaveAsNameComesFromTheHost)
{
    class AnsweringDialogs : public IHostFileDialogSink {
    public:
        // Records each request and answers from the script. An empty answer stands for a cancelled
        // dialog.
        bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override
        {
            asked.push_back(request);
            chosen = answer;
            return !answer.empty();
        }
        std::vector<FileDialogRequest> asked;
        std::u16string answer;
    };
    CMultiDocTemplate documents(0, RUNTIME_CLASS(CSDoc), nullptr, nullptr);
    // The template string is a list separated by line breaks. Its last part is the extension that
    // ends the proposed names below.
    documents.m_strDocStrings = u"\nReport\nReport\nReports (*.rpt)\n.rpt";
    struct Case {
        const char16_t* path;
        const char16_t* title;
        const char16_t* initial;
    };
    // A title is cut at the first character that does not suit a file name and then to eight
    // characters: Sales Report stops at the space, Q1.2024 at the dot, and Abcdefghijk becomes
    // Abcdefgh. The title #1 is cut at its first character, leaving only the extension. A document
    // that has a path proposes that path unchanged.
    const Case cases[] = {
        {u"", u"Sales Report", u"Sales.rpt"},
        {u"", u"Q1.2024", u"Q1.rpt"},
        {u"", u"Abcdefghijk", u"Abcdefgh.rpt"},
        {u"", u"#1", u".rpt"},
        {u"", u"ab;cd", u"ab.rpt"},
        {u"/r/full.rpt", u"ignored", u"/r/full.rpt"},
    };
    AnsweringDialogs dialogs;
    IHostFileDialogSink* previous = SetHostFileDialogSink(&dialogs);
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.title).ToUtf8());
        CSDoc top;
        documents.AddDocument(&top);
        if (*c.path)
            top.SetPathName(c.path, FALSE);
        else
            top.SetTitle(c.title);
        // The prompt is asked of a sub-document, but the proposed name has to come from the top
        // document's title or path.
        CSDoc* child = top.createSubDocument(0);
        dialogs.asked.clear();
        dialogs.answer = u"/chosen/name.rpt";
        CString name;
        child->promptSaveAsName(name, CString(), AFX_IDP_FAILED_TO_SAVE_DOC);
        EXPECT_EQ(name, CString(u"/chosen/name.rpt"));
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].fileName, c.initial);
        EXPECT_TRUE(dialogs.asked[0].saving);
        EXPECT_EQ(dialogs.asked[0].flags, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST);
        // The message passed as the last argument becomes the title of the dialog.
        EXPECT_EQ(dialogs.asked[0].title, u"Failed to save document.");
        // A proposed name needs no dialog.
        child->promptSaveAsName(name, u"/given.rpt", 0);
        EXPECT_EQ(name, CString(u"/given.rpt"));
        // Still one request, so the given name was taken without asking.
        EXPECT_EQ(dialogs.asked.size(), 1u);
        // A cancelled dialog gives no name.
        dialogs.answer.clear();
        child->promptSaveAsName(name, CString(), 0);
        EXPECT_TRUE(name.IsEmpty());
        // The template outlives this document, so it has to be taken off the template's list
        // before it is destroyed.
        documents.RemoveDocument(&top);
    }
    SetHostFileDialogSink(previous);
    // Headless, there is nobody to answer: no name.
    GetHeadlessFileDialogSink().clear();
    CSDoc alone;
    CString name = u"stale";
    alone.promptSaveAsName(name, CString(), 0);
    EXPECT_TRUE(name.IsEmpty());
    // The headless sink does receive the request, and the name is cleared because nobody answers
    // it.
    EXPECT_EQ(GetHeadlessFileDialogSink().shown().size(), 1u);
}

// saveAs hands the work to doSaveAs and turns each way it can end into a status: TRUE gives Ok,
// FALSE gives SharingViolation, and an OLE exception is caught and gives OleError.
TEST_F(StorageTest, SaveAsTurnsTheHookIntoAStatus)
{
    class SavingDoc : public CSDoc {
    public:
        BOOL doSaveAs(LPCWSTR path, BOOL replace, uint32_t flags) override
        {
            // Recorded before the throw, so a call that fails is counted as well.
            calls.push_back({CString(path), replace, flags});
            if (throws)
                AfxThrowOleException(STG_E_MEDIUMFULL);
            return answer;
        }
        struct Call {
            CString path;
            BOOL replace;
            uint32_t flags;
        };
        std::vector<Call> calls;
        BOOL answer = TRUE;
        bool throws = false;
    };
    const std::filesystem::path own = folder() / "own.rpt";
    makeCompoundFile(own, 8);
    SavingDoc document;
    document.SetPathName(pathText(own), FALSE);
    // A flag left over from saving a copy must not apply here, and saveAs sets it back to TRUE.
    document.m_bRemember = FALSE;
    EXPECT_EQ(document.saveAs(pathText(own), 3), Status::Ok);
    EXPECT_TRUE(document.m_bRemember);
    document.answer = FALSE;
    EXPECT_EQ(document.saveAs(pathText(folder() / "other.rpt"), 0), Status::SharingViolation);
    document.throws = true;
    EXPECT_EQ(document.saveAs(pathText(own), 0), Status::OleError);
    ASSERT_EQ(document.calls.size(), 3u);
    // Replace is set when the target is the document's own path and not for another file. The
    // flags are passed on as given.
    EXPECT_TRUE(document.calls[0].replace);
    EXPECT_EQ(document.calls[0].flags, 3u);
    EXPECT_FALSE(document.calls[1].replace);
}

TEST_F(StorageTest, LinksAreOfferedOncePerTree)
{
    class LinkItem : public COleClientItem {
    public:
        LinkItem(COleDocument* container, OLE_OBJTYPE type, OLEUPDATE update) : COleClientItem(container)
        {
            m_nItemType = type;
            m_nLinkUpdateOptions = update;
        }
    };
    class ScriptedHost : public ILinkUpdateHost {
    public:
        // Notes which document was asked, so the order of the prompts across the tree can be
        // compared.
        int runUpdateLinksDialog(CSDoc& document) override
        {
            asked.push_back("update " + std::to_string(document.getNumber()));
            return updateAnswer;
        }
        int promptLinkNotUpdated(const CString&) override
        {
            asked.push_back("prompt");
            return promptAnswer;
        }
        void runEditLinksDialog(CSDoc& document) override { asked.push_back("edit " + std::to_string(document.getNumber())); }
        int updateAnswer = IDOK;
        int promptAnswer = IDOK;
        std::vector<std::string> asked;
    };
    struct Case {
        const char* name;
        bool topHasLink;
        int updateAnswer;
        int promptAnswer;
        BOOL goesOn;
        std::vector<std::string> asked;
    };
    // Top is number 0, its sub-documents 1 and 2. An OK goes on to the next document with
    // automatic links, and cancelling ends the offer at once. A failed update shows the prompt and
    // ends the offer too, and the links button first opens the edit dialog for the same document.
    const Case cases[] = {
        {"links on both", true, IDOK, IDOK, TRUE, {"update 0", "update 2"}},
        {"cancelled", true, IDCANCEL, IDOK, FALSE, {"update 0"}},
        {"failed update", true, IDABORT, IDOK, FALSE, {"update 0", "prompt"}},
        {"failed update, links button", true, IDABORT, IDC_PU_LINKS, FALSE, {"update 0", "prompt", "edit 0"}},
        {"only the sub-document", false, IDCANCEL, IDOK, FALSE, {"update 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSDoc top;
        CSDoc* plain = top.createSubDocument(0);
        CSDoc* linked = top.createSubDocument(0);
        // A link updated by hand and an embedded object do not count as automatic links, so
        // document 1 is never asked about.
        new LinkItem(plain, OT_LINK, OLEUPDATE_ONCALL);
        new LinkItem(plain, OT_EMBEDDED, OLEUPDATE_ALWAYS);
        new LinkItem(linked, OT_LINK, OLEUPDATE_ALWAYS);
        if (c.topHasLink)
            new LinkItem(&top, OT_LINK, OLEUPDATE_ALWAYS);
        ScriptedHost host;
        host.updateAnswer = c.updateAnswer;
        host.promptAnswer = c.promptAnswer;
        ILinkUpdateHost* previous = SetLinkUpdateHost(&host);
        EXPECT_EQ(top.offerLinkUpdate(), c.goesOn);
        EXPECT_TRUE(top.haveLinksBeenOffered());
        EXPECT_EQ(host.asked, c.asked);
        host.asked.clear();
        // The tree remembers that the offer was made, even when it was cancelled. A later call
        // from a sub-document therefore returns TRUE without asking.
        EXPECT_TRUE(linked->offerLinkUpdate());
        EXPECT_TRUE(host.asked.empty());
        SetLinkUpdateHost(previous);
    }
    // Without automatic links nobody is asked.
    GetHeadlessLinkUpdateHost().clear();
    CSDoc quiet;
    // The update option alone is not enough, since a static item is not a link.
    new LinkItem(&quiet, OT_STATIC, OLEUPDATE_ALWAYS);
    EXPECT_TRUE(quiet.offerLinkUpdate());
    EXPECT_TRUE(GetHeadlessLinkUpdateHost().asked().empty());
}

TEST_F(StorageTest, ContainerStoragesCarryTheTree)
{
    ILockBytes* bytes = nullptr;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    IStorage* client = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, createExclusive, 0, &client), S_OK);
    // The storage holds its own reference to the memory, so the test can give up this one. The
    // memory is freed along with the last reference.
    bytes->Release();
    {
        RecordDoc document;
        ASSERT_TRUE(document.OnNewDocument());
        ASSERT_NE(document.newSubDocument(), nullptr);
        document.setObjectCounter(31);
        document.setModified(TRUE, FALSE);
        ASSERT_EQ(document.saveToStorage(client), Status::Ok);
        // Saving this way makes the container's storage the document's own, in contrast to
        // saveToContainerStorage in the next test.
        EXPECT_EQ(document.getRootStorage(), client);
        EXPECT_FALSE(document.IsModified());
        EXPECT_NE(document.getSubDocument(0)->getRootStorage(), nullptr);
    }
    // Listed after the document is gone: the container's storage stays usable because the test
    // holds its own reference.
    const std::set<std::u16string> names = elementNames(client);
    EXPECT_TRUE(names.count(u"Contents"));
    EXPECT_TRUE(names.count(u"Subdocument 1"));

    // Views outlive the documents they show.
    auto view = std::make_unique<RecordingView>();
    RecordDoc loaded;
    loaded.AddView(view.get());
    ASSERT_EQ(loaded.loadFromStorage(client), Status::Ok);
    EXPECT_EQ(loaded.getSubDocumentCount(), 1);
    EXPECT_EQ(loaded.getObjectCounter(), 31u);
    EXPECT_FALSE(loaded.IsModified());
    // Loading refreshes the views once for the whole tree, not once per document.
    EXPECT_EQ(view->updates.size(), 1u);

    // Starts a new embedded document on the container's storage. It counts as modified and has no
    // path, as there is no file behind it.
    RecordDoc fresh;
    ASSERT_EQ(fresh.initNewFromStorage(client), Status::Ok);
    EXPECT_TRUE(fresh.m_bEmbedded);
    EXPECT_TRUE(fresh.IsModified());
    EXPECT_TRUE(fresh.GetPathName().IsEmpty());
    EXPECT_EQ(fresh.getRootStorage(), client);
    client->Release();
}

TEST_F(StorageTest, ContainerSaveInTwoHalves)
{
    ILockBytes* bytes = nullptr;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    IStorage* client = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, createExclusive, 0, &client), S_OK);
    bytes->Release();
    RecordDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    ASSERT_NE(document.newSubDocument(), nullptr);
    // Kept to tell whether the document changes its storage in the first half of the save.
    IStorage* own = document.getRootStorage();
    document.setModified(TRUE, FALSE);

    // Not the storage it was loaded from: the document keeps its own.
    ASSERT_EQ(document.saveToContainerStorage(client, FALSE), Status::Ok);
    // The first half only writes. The document stays on its own storage and stays modified, since
    // the container has not yet accepted the result.
    EXPECT_EQ(document.getRootStorage(), own);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.m_bSameAsLoad);
    EXPECT_TRUE(document.m_bRemember);
    std::set<std::u16string> names = elementNames(client);
    EXPECT_TRUE(names.count(u"Contents"));
    EXPECT_TRUE(names.count(u"Subdocument 1"));
    // The contents went to the container's storage alone and not into the document's own as well.
    EXPECT_FALSE(elementNames(own).count(u"Contents"));

    // The container hands the storage over: the tree moves into it.
    ASSERT_EQ(document.saveCompleted(client), Status::Ok);
    EXPECT_EQ(document.getRootStorage(), client);
    EXPECT_TRUE(document.m_bEmbedded);
    EXPECT_TRUE(document.GetPathName().IsEmpty());
    EXPECT_FALSE(document.IsModified());
    auto* child = static_cast<RecordDoc*>(document.getSubDocument(0));
    ASSERT_NE(child->getRootStorage(), nullptr);
    // The sub-document must have been opened again inside the new storage, not left in the old
    // one.
    EXPECT_EQ(streamText(child->getRootStorage(), u"Chart 15l"), child->streamText());

    // Into the storage it was loaded from, which clears the modified flag.
    document.setModified(TRUE, FALSE);
    // With the same-as-loaded flag set, a null storage means the one the document already uses.
    ASSERT_EQ(document.saveToContainerStorage(nullptr, TRUE), Status::Ok);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.getRootStorage(), client);
    // A null storage here means that nothing was handed over, so the document stays where it is.
    EXPECT_EQ(document.saveCompleted(nullptr), Status::Ok);
    EXPECT_EQ(document.getRootStorage(), client);
    // Without the flag and without a storage there is no target to write to.
    EXPECT_EQ(document.saveToContainerStorage(nullptr, FALSE), Status::NotSupported);
    client->Release();
}
