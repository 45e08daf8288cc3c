// The report's persistence parts as a container or a host uses them on a
// Report object it made itself: loading from and saving to a storage, a
// stream and a file, what each refuses, where a loaded report keeps its
// file, and the status codes a container gets; and the document's
// replacement of its report by another file's.
#include "automation/report/CMReportFace.h"
#include "automation/report/StorageStatusToHResult.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CException.h"
#include "platform/com/ObjectInterfaceIds.h"
#include "platform/com/TaskMemory.h"
#include "platform/kernel/TempFolders.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "report/definition/RDReportDefinition.h"
#include "tests/automation/report/ReportFileFixture.h"
#include "typelib/Lumora/IReport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

namespace fs = std::filesystem;
using reportfiles::Bytes;

// The id that every part's GetClassID answer is compared with below; the four answers must equal
// it in all its fields.
constexpr CLSID persistReportClass = {0x2CBAC91F, 0x12BC, 0x4788, {0xB9, 0xB1, 0x37, 0x2A, 0xDB, 0xD2, 0xC4, 0x2F}};

// A storage of a file opened for a container: read-write, exclusive and
// direct, so that every write reaches the file at once.
ComPtr<IStorage> persistOpenStorage(const fs::path& path)
{
    // A failed open is only recorded by EXPECT_EQ, so the function still returns, possibly with an
    // empty pointer. Callers go on to use the result without checking it.
    ComPtr<IStorage> storage;
    EXPECT_EQ(StgOpenStorage(CString::FromUtf8(path.string()), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                  nullptr, 0, storage.out()),
        S_OK);
    return storage;
}

ComPtr<IStorage> persistNewStorage(const fs::path& path)
{
    // STGM_CREATE replaces a file already at the path, so the caller always starts from an empty
    // storage. Without STGM_TRANSACTED the storage is direct, so no Commit is needed.
    ComPtr<IStorage> storage;
    EXPECT_EQ(StgCreateDocfile(CString::FromUtf8(path.string()),
                  STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.out()),
        S_OK);
    return storage;
}

// A change through automation: the report's VerifyOnEveryPrint turned
// over. The value it now has.
VARIANT_BOOL persistToggleVerifyOnEveryPrint(IReport& report)
{
    // The present value is read first and then turned over, so the put is a real change whatever
    // the report started with. Putting a fixed value could match the stored one and leave the
    // report unmodified, which would defeat the dirty checks of the callers.
    VARIANT_BOOL value = VARIANT_FALSE;
    EXPECT_EQ(report.get_VerifyOnEveryPrint(&value), S_OK);
    const VARIANT_BOOL changed = value ? VARIANT_FALSE : VARIANT_TRUE;
    EXPECT_EQ(report.put_VerifyOnEveryPrint(changed), S_OK);
    return changed;
}

// The bytes of a compound file at `path` that holds a stream "Notes" and
// no report.
Bytes persistStorageBytes(const fs::path& path)
{
    {
        // The inner block closes the stream and then the storage, in reverse order of declaration,
        // before the file's bytes are read. Reading while they were still open could miss parts of
        // the compound file not yet written.
        ComPtr<IStorage> storage = persistNewStorage(path);
        ComPtr<IStream> notes;
        EXPECT_EQ(storage->CreateStream(u"Notes", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                      notes.out()),
            S_OK);
        ULONG written = 0;
        // The length 12 counts the characters of "not a report" without the terminating null.
        EXPECT_EQ(notes->Write("not a report", 12, &written), S_OK);
    }
    return reportfiles::FileBytes(path);
}

// The files directly in `folder`.
std::vector<std::string> persistFolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order, so the names are sorted to make the
    // result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// The process works in `folder` while it lives.
class PersistWorkingFolder {
public:
    // The old folder is taken in the initializer list, before the body changes it. The working
    // folder belongs to the whole process, so objects of this class must be nested, with the last
    // one made going first.
    explicit PersistWorkingFolder(const fs::path& folder) : m_previous(fs::current_path()) { fs::current_path(folder); }
    // Runs also when a failed ASSERT returns early from the block, so later tests do not inherit
    // the changed folder.
    ~PersistWorkingFolder() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

// A Report object as its class factory makes it: no definition until it is
// loaded or started, released by the test.
class ReportPersistenceTest : public reportfiles::ReportFileFixture {
protected:
    // The raw pointer holds the reference that comes with the new object. It is given up through
    // ExternalRelease and never through delete.
    ReportPersistenceTest() : m_document(new RDReportDocument) {}
    ~ReportPersistenceTest() override
    {
        // Null here means that the test has already called releaseDocument; releasing again would
        // drop a reference that the test no longer holds.
        if (m_document)
            m_document->ExternalRelease();
    }

public:
    // Public because the tables of lambdas below call these members through a
    // ReportPersistenceTest&. A TEST_F class derives from this one and may reach protected members
    // only through its own type, so protected access would not compile there.
    template <typename Interface>
    ComPtr<Interface> part(REFIID iid) const
    {
        // The reference that the query hands out passes to the ComPtr through adopt, with no
        // second AddRef. A failed query leaves `found` null and gives an empty pointer. The cast
        // goes through void*, so nothing checks that `Interface` is the type that `iid` names; the
        // caller must pair them correctly.
        void* found = nullptr;
        EXPECT_EQ(m_document->queryInterfaceAndActivate(iid, &found), S_OK);
        return ComPtr<Interface>::adopt(static_cast<Interface*>(found));
    }
    // Each call queries the current m_document again. After a test has put a new document there, a
    // fresh call reaches it, while a pointer taken earlier still refers to the old object.
    ComPtr<IPersistStorage> storagePart() const { return part<IPersistStorage>(IID_IPersistStorage); }
    ComPtr<IPersistStreamInit> streamPart() const { return part<IPersistStreamInit>(IID_IPersistStreamInit); }
    ComPtr<IPersistFile> filePart() const { return part<IPersistFile>(IID_IPersistFile); }

    // Lets the last reference go, as the container does.
    void releaseDocument()
    {
        // Clearing the pointer keeps the destructor from releasing twice and tells the loops below
        // that a new document is needed.
        m_document->ExternalRelease();
        m_document = nullptr;
    }

    // Null between releaseDocument and the next `new`; the part functions must not be called in
    // that time.
    RDReportDocument* m_document;
};

TEST_F(ReportPersistenceTest, TheThreePartsAnswerTheReportClassAndShareOneIdentity)
{
    const ComPtr<IPersistStorage> storage = storagePart();
    const ComPtr<IPersistStreamInit> stream = streamPart();
    const ComPtr<IPersistFile> named = filePart();
    const ComPtr<IPersist> persist = part<IPersist>(IID_IPersist);
    ASSERT_TRUE(storage && stream && named && persist);
    // The storage, stream and file interfaces all derive from IPersist, so a query for IPersist
    // could be answered by any of them. The document has to settle on one, and it is the storage
    // part.
    EXPECT_EQ(static_cast<void*>(persist.get()), static_cast<void*>(storage.get()));
    // Each part is asked through its own interface pointer, so a part that answered with a
    // different class would be named in the failure message.
    const std::vector<std::pair<const char*, std::function<HRESULT(CLSID*)>>> askers = {
        {"IPersist", [&](CLSID* id) { return persist->GetClassID(id); }},
        {"IPersistStorage", [&](CLSID* id) { return storage->GetClassID(id); }},
        {"IPersistStreamInit", [&](CLSID* id) { return stream->GetClassID(id); }},
        {"IPersistFile", [&](CLSID* id) { return named->GetClassID(id); }},
    };
    for (const auto& [name, ask] : askers) {
        CLSID id{};
        EXPECT_EQ(ask(&id), S_OK) << name;
        EXPECT_EQ(id, persistReportClass) << name;
        EXPECT_EQ(ask(nullptr), E_POINTER) << name;
    }
    // COM identity is decided by the IUnknown pointer alone: other interfaces of one object may
    // have different addresses, but IUnknown must come back the same whichever part is asked.
    IUnknown* viaFile = nullptr;
    ASSERT_EQ(named->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&viaFile)), S_OK);
    IUnknown* viaStorage = nullptr;
    ASSERT_EQ(storage->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&viaStorage)), S_OK);
    EXPECT_EQ(viaFile, viaStorage);
    // Both queries added a reference, even though the two pointers are equal, so both have to be
    // released.
    viaFile->Release();
    viaStorage->Release();
}

TEST_F(ReportPersistenceTest, StorageSaveWritesAFileOlefileReads)
{
    const ComPtr<IPersistStorage> persist = storagePart();
    {
        // The block ends the test's hold on the sample, and HandsOffStorage tells the report to
        // let go as well. The save that follows therefore has to work without the storage the
        // report came from.
        const ComPtr<IStorage> source = persistOpenStorage(m_sample);
        ASSERT_EQ(persist->Load(source.get()), S_OK);
        ASSERT_EQ(persist->HandsOffStorage(), S_OK);
    }
    const fs::path copy = file("copy.rpt");
    {
        const ComPtr<IStorage> target = persistNewStorage(copy);
        // FALSE says that the target is not the storage the report was loaded from, so the whole
        // report has to be written although nothing in it has changed. SaveCompleted then ends the
        // save and passes the report its new storage.
        ASSERT_EQ(persist->Save(target.get(), FALSE), S_OK);
        ASSERT_EQ(persist->SaveCompleted(target.get()), S_OK);
    }
    const std::string elements = reportfiles::OlefileElements(copy);
    // The newline in the search text makes the match stop at the end of a listed name, so a longer
    // name that merely begins with "Contents" does not count.
    EXPECT_NE(elements.find("Contents\n"), std::string::npos) << elements;
    // The doubled backslash looks for the four printed characters \x05, the way the listing shows
    // the control character at the start of the stream's name, not for the byte itself.
    EXPECT_NE(elements.find("\\x05SummaryInformation\n"), std::string::npos) << elements;
    // The same report as the one a save by name writes.
    const fs::path named = file("named.rpt");
    ASSERT_EQ(filePart()->Save(CString::FromUtf8(named.string()), FALSE), S_OK);
    // SaveCompleted passed the target storage to the report, so the report is told to let go of it
    // before the copy is read by its path.
    ASSERT_EQ(persist->HandsOffStorage(), S_OK);
    // Checked first because two empty record trees would also compare equal and let the next check
    // pass without comparing anything.
    EXPECT_FALSE(reportfiles::ContentsRecordTree(copy).empty());
    EXPECT_EQ(reportfiles::ContentsRecordTree(copy), reportfiles::ContentsRecordTree(named));
}

TEST_F(ReportPersistenceTest, ASecondLoadOrInitNewIsRefusedAndKeepsTheFirstReport)
{
    const ComPtr<IPersistStorage> persist = storagePart();
    const ComPtr<IStorage> source = persistOpenStorage(m_sample);
    ASSERT_EQ(persist->Load(source.get()), S_OK);
    // Kept as a bare pointer only to compare identity: the same address after each refused call
    // shows that the definition was not rebuilt.
    RDReportDefinition* first = m_document->getReportDefinition();
    ASSERT_NE(first, nullptr);
    const int32_t subreports = m_document->getSubDocumentCount();
    EXPECT_EQ(subreports, 2);
    // This storage holds no report, yet Load must still answer "already initialized". The
    // document's state therefore has to be tested before the storage's content.
    const ComPtr<IStorage> other = persistNewStorage(file("other.rpt"));
    const std::vector<std::pair<const char*, std::function<HRESULT()>>> again = {
        {"Load", [&] { return persist->Load(other.get()); }},
        {"InitNew", [&] { return persist->InitNew(other.get()); }},
        {"IPersistFile::Load", [&] { return filePart()->Load(CString::FromUtf8(m_sample.string()), STGM_READ); }},
    };
    for (const auto& [name, call] : again) {
        EXPECT_EQ(call(), CO_E_ALREADYINITIALIZED) << name;
        EXPECT_EQ(m_document->getReportDefinition(), first) << name;
        EXPECT_EQ(m_document->getSubDocumentCount(), subreports) << name;
    }
    // The container's report has an application of its own.
    ComPtr<IReport> report = part<IReport>(IID_IReport);
    ComPtr<IApplication> application;
    EXPECT_EQ(report->get_Application(application.out()), S_OK);
    EXPECT_TRUE(application);
}

TEST_F(ReportPersistenceTest, SaveSameAsLoadWritesNothingUntilTheReportChanges)
{
    const fs::path report = file("own.rpt");
    fs::copy_file(m_sample, report);
    const ComPtr<IPersistStorage> persist = storagePart();
    const ComPtr<IStorage> storage = persistOpenStorage(report);
    ASSERT_EQ(persist->Load(storage.get()), S_OK);
    // S_FALSE is a success code, so the dirty state has to be compared by exact value; SUCCEEDED
    // would be true for both answers.
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    const Bytes before = reportfiles::FileBytes(report);
    // With TRUE and no change, the save has nothing to do, and the file must stay the same byte
    // for byte, not merely hold an equal report.
    ASSERT_EQ(persist->Save(storage.get(), TRUE), S_OK);
    EXPECT_EQ(reportfiles::FileBytes(report), before);

    persistToggleVerifyOnEveryPrint(*part<IReport>(IID_IReport));
    EXPECT_EQ(persist->IsDirty(), S_OK);
    ASSERT_EQ(persist->Save(storage.get(), TRUE), S_OK);
    // Saving into the report's own storage clears the modified state at once, without a
    // SaveCompleted call.
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    EXPECT_NE(reportfiles::FileBytes(report), before);
    // A null storage gets E_UNEXPECTED here, unlike InitNew, which answers E_POINTER for one.
    EXPECT_EQ(persist->Save(nullptr, FALSE), E_UNEXPECTED);
}

TEST_F(ReportPersistenceTest, ALoadedReportKeepsItsFileInThePrivateFolderNeverInTheWorkingOne)
{
    const fs::path working = file("working");
    fs::create_directories(working);
    const Bytes sample = reportfiles::FileBytes(m_sample);
    std::string privateFolder;
    TempFolderFailure failure;
    ASSERT_TRUE(EngineTempFolderPath(TempFileUse::Scratch, privateFolder, failure)) << failure.problem;
    const std::vector<std::pair<const char*, std::function<void(ReportPersistenceTest&)>>> loads = {
        {"from a storage",
            [this](ReportPersistenceTest& test) {
                // The storage lives only as long as this lambda, so the file examined afterwards
                // cannot depend on the caller's pointer. A failed ASSERT leaves just the lambda;
                // the definition check after the call is what ends the test.
                const ComPtr<IStorage> storage = persistOpenStorage(m_sample);
                ASSERT_EQ(test.storagePart()->Load(storage.get()), S_OK);
            }},
        {"from a stream",
            [&sample](ReportPersistenceTest& test) {
                LoggingMemoryStream stream(sample);
                ASSERT_EQ(test.streamPart()->Load(&stream), S_OK);
            }},
    };
    for (const auto& [name, load] : loads) {
        if (!m_document)
            m_document = new RDReportDocument;
        fs::path kept;
        {
            // The release at the end of the block also happens inside the working folder, so a
            // file left there by either loading or closing would show up in the listing
            // afterwards.
            const PersistWorkingFolder inside(working);
            load(*this);
            ASSERT_NE(m_document->getReportDefinition(), nullptr) << name;
            ASSERT_TRUE(m_document->hasMadeUpPathName()) << name;
            // The path has to be copied out now, since the document is gone by the time the test
            // checks that its file was deleted.
            kept = m_document->GetPathName().ToUtf8();
            struct stat information {};
            ASSERT_EQ(::stat(kept.c_str(), &information), 0) << name;
            // The mask drops the file type bits: a regular file's mode 0100600 becomes 0600, which
            // lets only the owner read and write.
            EXPECT_EQ(information.st_mode & 0777, 0600u) << name;
            EXPECT_EQ(kept.parent_path(), fs::path(privateFolder)) << name;
            OLECHAR* current = nullptr;
            // S_FALSE means that the report has no file the user would know, although it does keep
            // one under a made-up name. The string is then a pattern for a file dialog, allocated
            // for the caller, who frees it with CoTaskMemFree.
            EXPECT_EQ(filePart()->GetCurFile(&current), S_FALSE) << name;
            EXPECT_EQ(std::u16string(current), u"*.rpt") << name;
            CoTaskMemFree(current);
            releaseDocument();
        }
        EXPECT_FALSE(fs::exists(kept)) << name;
        EXPECT_TRUE(persistFolderEntries(working).empty()) << name;
    }
}

TEST_F(ReportPersistenceTest, AStreamLoadReadsBlocksUntilOneComesShort)
{
    const Bytes sample = reportfiles::FileBytes(m_sample);
    // The last case expects a single read, which holds only while the sample is smaller than one
    // block of 32768 bytes.
    ASSERT_LT(sample.size(), 32768u);
    // A read that returns less than 32768 bytes ends the load. 40000 bytes come as 32768 and 7232,
    // and the short second block is the end. 65536 bytes fill two blocks exactly, so a third read,
    // returning 0, is needed to find the end.
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<ULONG> reads;
        bool loads;
    } cases[] = {
        {"an empty stream", {}, {0}, false},
        {"one short block", Bytes(100, 0xAB), {100}, false},
        {"exactly one block", Bytes(32768, 0xAB), {32768, 0}, false},
        {"a block and a short one", Bytes(40000, 0xAB), {32768, 7232}, false},
        {"two whole blocks", Bytes(65536, 0xAB), {32768, 32768, 0}, false},
        {"the sample report", sample, {static_cast<ULONG>(sample.size())}, true},
    };
    for (const auto& c : cases) {
        if (!m_document)
            m_document = new RDReportDocument;
        LoggingMemoryStream stream(c.bytes);
        const HRESULT result = streamPart()->Load(&stream);
        EXPECT_EQ(stream.reads, c.reads) << c.name;
        // The status is compared only as success or failure, because this test is about the reads;
        // the exact codes are checked in the next test.
        EXPECT_EQ(SUCCEEDED(result), c.loads) << c.name;
        EXPECT_EQ(m_document->getReportDefinition() != nullptr, c.loads) << c.name;
        // A document that has loaded a report refuses a second load, so each case needs a new one.
        releaseDocument();
    }
}

TEST_F(ReportPersistenceTest, AStreamThatFailsToReadOrIsNoReportFailsWithAStatus)
{
    Bytes damaged = reportfiles::FileBytes(m_sample);
    // The body of "Contents" cut off: the header stays a compound file's.
    damaged.resize(damaged.size() * 2 / 3);
    // `failReadAt` is the index of the read that is to fail: 0 fails the first one and -1 none.
    // STG_E_FILEALREADYEXISTS for plain text looks odd, but it is the code with which
    // StgOpenStorage reports a file that exists and is no compound file.
    const struct {
        const char* name;
        Bytes bytes;
        int failReadAt;
        HRESULT result;
    } cases[] = {
        {"a read fails", reportfiles::FileBytes(m_sample), 0, E_FAIL},
        {"plain text", Bytes(5000, 'x'), -1, STG_E_FILEALREADYEXISTS},
        {"a report cut short", damaged, -1, STG_E_DOCFILECORRUPT},
        {"a compound file without a report", persistStorageBytes(file("foreign.rpt")), -1,
            reportfiles::ReportedStatus(Status::InvalidReportSchema)},
    };
    for (const auto& c : cases) {
        if (!m_document)
            m_document = new RDReportDocument;
        LoggingMemoryStream stream(c.bytes);
        stream.failReadAt = c.failReadAt;
        EXPECT_EQ(streamPart()->Load(&stream), c.result) << c.name;
        EXPECT_EQ(m_document->getReportDefinition(), nullptr) << c.name;
        releaseDocument();
    }
    // A new document is used so that E_POINTER can only be about the null stream and not about
    // what an earlier load left behind.
    m_document = new RDReportDocument;
    EXPECT_EQ(streamPart()->Load(nullptr), E_POINTER);
}

TEST_F(ReportPersistenceTest, AStreamSaveGivesBackWhatWasLoadedAndThenWhatChanged)
{
    const Bytes sample = reportfiles::FileBytes(m_sample);
    LoggingMemoryStream source(sample);
    const ComPtr<IPersistStreamInit> persist = streamPart();
    ASSERT_EQ(persist->Load(&source), S_OK);
    ULARGE_INTEGER size;
    // A value that the call must overwrite: if GetSizeMax returned S_OK without setting the size,
    // 12345 would remain and the comparison would fail.
    size.QuadPart = 12345;
    ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, sample.size());
    EXPECT_EQ(persist->GetSizeMax(nullptr), E_POINTER);
    LoggingMemoryStream unchanged;
    ASSERT_EQ(persist->Save(&unchanged, FALSE), S_OK);
    // An unmodified report gives back the very bytes it was loaded from; a newly written file
    // could hold the same report in different bytes.
    EXPECT_EQ(unchanged.bytes(), sample);

    const VARIANT_BOOL changedTo = persistToggleVerifyOnEveryPrint(*part<IReport>(IID_IReport));
    EXPECT_EQ(persist->IsDirty(), S_OK);
    // Set again because the expected answer is now 0, which must be seen to come from the call. A
    // container cannot take this 0 as the real length of the stream.
    size.QuadPart = 12345;
    ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, 0u) << "not known before the changed report is saved";
    LoggingMemoryStream changed;
    ASSERT_EQ(persist->Save(&changed, TRUE), S_OK);
    EXPECT_NE(changed.bytes(), sample);
    // The saved bytes are read into a different document, so the changed value found below can
    // only have travelled through the stream.
    releaseDocument();

    m_document = new RDReportDocument;
    LoggingMemoryStream again(changed.bytes());
    ASSERT_EQ(streamPart()->Load(&again), S_OK);
    VARIANT_BOOL verify = VARIANT_FALSE;
    ASSERT_EQ(part<IReport>(IID_IReport)->get_VerifyOnEveryPrint(&verify), S_OK);
    EXPECT_EQ(verify, changedTo);
}

TEST_F(ReportPersistenceTest, AReportWithoutAFileOfItsOwnSavesToAStreamThroughACopy)
{
    const std::vector<std::pair<const char*, std::function<HRESULT(ReportPersistenceTest&)>>> starts = {
        {"InitNew of the stream", [](ReportPersistenceTest& test) { return test.streamPart()->InitNew(); }},
        {"Load of a storage",
            [this](ReportPersistenceTest& test) {
                // The storage is released when the lambda returns, so the stream save that follows
                // runs without the caller's pointer to it.
                const ComPtr<IStorage> storage = persistOpenStorage(m_sample);
                return test.storagePart()->Load(storage.get());
            }},
    };
    for (const auto& [name, start] : starts) {
        if (!m_document)
            m_document = new RDReportDocument;
        ASSERT_EQ(start(*this), S_OK) << name;
        LoggingMemoryStream saved;
        ASSERT_EQ(streamPart()->Save(&saved, TRUE), S_OK) << name;
        const fs::path written = file("written.rpt");
        // The bytes go to a file because the checks below work on a path. The same name serves
        // both rounds, the second replacing the first.
        reportfiles::WriteFileBytes(written, saved.bytes());
        EXPECT_EQ(StgIsStorageFile(CString::FromUtf8(written.string())), S_OK) << name;
        EXPECT_FALSE(reportfiles::ContentsRecordTree(written).empty()) << name;
        releaseDocument();
    }
    // Neither loaded nor started, this document has no report to save. The stream is valid, so
    // E_POINTER here speaks of the missing report, and nothing may have been written by then.
    m_document = new RDReportDocument;
    LoggingMemoryStream none;
    EXPECT_EQ(streamPart()->Save(&none, TRUE), E_POINTER);
    EXPECT_TRUE(none.bytes().empty());
}

TEST_F(ReportPersistenceTest, InitNewThroughAStorageStartsAModifiedEmptyReport)
{
    const ComPtr<IPersistStorage> persist = storagePart();
    // The refused call must leave the document unstarted, or the InitNew below would be turned
    // away as a second one.
    EXPECT_EQ(persist->InitNew(nullptr), E_POINTER);
    const ComPtr<IStorage> storage = persistNewStorage(file("new.rpt"));
    ASSERT_EQ(persist->InitNew(storage.get()), S_OK);
    ASSERT_NE(m_document->getReportDefinition(), nullptr);
    EXPECT_GE(m_document->getReportDefinition()->getAreaPairCount(), 3);
    // A new report counts as modified before anything is changed, so a container that asks IsDirty
    // first will save it.
    EXPECT_EQ(persist->IsDirty(), S_OK);
    // TRUE because the storage given to InitNew is from then on the report's own, just as one
    // given to Load is.
    ASSERT_EQ(persist->Save(storage.get(), TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
}

TEST_F(ReportPersistenceTest, AFileByNameLoadsAndSavesAsTheReportOrAsACopy)
{
    const ComPtr<IPersistFile> persist = filePart();
    // Neither of these two failures may mark the document as initialized; otherwise the load of
    // own.rpt would be refused with CO_E_ALREADYINITIALIZED.
    EXPECT_EQ(persist->Load(nullptr, STGM_READ), E_POINTER);
    EXPECT_TRUE(FAILED(persist->Load(CString::FromUtf8(file("missing.rpt").string()), STGM_READ)));
    const fs::path own = file("own.rpt");
    fs::copy_file(m_sample, own);
    ASSERT_EQ(persist->Load(CString::FromUtf8(own.string()), STGM_READWRITE), S_OK);
    OLECHAR* current = nullptr;
    ASSERT_EQ(persist->GetCurFile(&current), S_OK);
    EXPECT_EQ(std::u16string(current), CString::FromUtf8(own.string()).GetString());
    CoTaskMemFree(current);

    const fs::path copy = file("copy.rpt");
    ASSERT_EQ(persist->Save(CString::FromUtf8(copy.string()), FALSE), S_OK);
    EXPECT_EQ(m_document->GetPathName(), CString::FromUtf8(own.string())) << "a copy leaves the report its file";
    const fs::path moved = file("moved.rpt");
    // TRUE makes the new file the report's own, so the path changes, where the copy saved with
    // FALSE left it alone.
    ASSERT_EQ(persist->Save(CString::FromUtf8(moved.string()), TRUE), S_OK);
    EXPECT_EQ(m_document->GetPathName(), CString::FromUtf8(moved.string()));
    EXPECT_FALSE(reportfiles::ContentsRecordTree(copy).empty());
    EXPECT_EQ(reportfiles::ContentsRecordTree(copy), reportfiles::ContentsRecordTree(moved));
    // A null name saves to the report's current file, which by now is moved.rpt.
    ASSERT_EQ(persist->Save(nullptr, TRUE), S_OK);
    EXPECT_EQ(persist->SaveCompleted(nullptr), S_OK);
}

TEST_F(ReportPersistenceTest, StorageStatusesBecomeTheContainersResults)
{
    (void)ClearCurrentError();
    // The statuses are functions and not values so that each error is raised inside the loop,
    // after the current error has been cleared. Computed while the table was built, they would all
    // be raised before the first case ran.
    const struct {
        const char* name;
        std::function<uint32_t()> status;
        HRESULT result;
    } cases[] = {
        {"success", [] { return Status::Ok; }, S_OK},
        {"memory full", [] { return ReportError(Status::MemoryFull); }, E_OUTOFMEMORY},
        {"a storage failure",
            [] {
                // Only a storage error keeps its own HRESULT on the way through the status. Memory
                // exhaustion has a fixed result, and the file and engine errors both end as
                // E_UNEXPECTED.
                const COleException failure(STG_E_READFAULT);
                return ErrorCodeFromException(failure);
            },
            STG_E_READFAULT},
        {"a file error", [] { return ReportError(Status::FileNotFound); }, E_UNEXPECTED},
        {"an engine status", [] { return ReportError(Status::NotSupported); }, E_UNEXPECTED},
    };
    for (const auto& c : cases) {
        (void)ClearCurrentError();
        EXPECT_EQ(StorageStatusToHResult(c.status()), c.result) << c.name;
    }
}

TEST_F(ReportPersistenceTest, ReplaceFromFileTakesAnotherReportOrKeepsTheStorageWhenItCannot)
{
    ASSERT_TRUE(m_document->OnNewDocument());
    // Starting from no subreports, the two counted later can only have come from the sample.
    ASSERT_EQ(m_document->getSubDocumentCount(), 0);
    const fs::path text = file("notes.txt");
    reportfiles::WriteFileBytes(text, Bytes(600, 'x'));
    // A nonzero status is a failure. The old definition is gone afterwards, but a root storage
    // remains, and the same document can still take the sample in the next call.
    EXPECT_NE(m_document->replaceFromFile(CString::FromUtf8(text.string())), 0u);
    EXPECT_NE(m_document->getRootStorage(), nullptr);
    EXPECT_EQ(m_document->getReportDefinition(), nullptr);

    ASSERT_EQ(m_document->replaceFromFile(CString::FromUtf8(m_sample.string())), 0u);
    ASSERT_NE(m_document->getReportDefinition(), nullptr);
    EXPECT_EQ(m_document->getSubDocumentCount(), 2);
    // Unlike a load, which leaves the report unmodified, a replacement counts as a change to the
    // document.
    EXPECT_TRUE(m_document->IsModified());
    const fs::path saved = file("replaced.rpt");
    ASSERT_EQ(m_document->saveToFile(CString::FromUtf8(saved.string()), RDReportDocument::DefaultSaveFormat), 0u);
    EXPECT_FALSE(reportfiles::ContentsRecordTree(saved).empty());
}

} // namespace
