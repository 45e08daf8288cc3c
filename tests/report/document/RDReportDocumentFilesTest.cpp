// Opening and saving report files by path: the discard access mode, copies
// and new files, the saved-data decision before a save, newer and older
// versions, the ask-to-save prompt, 4.x-looking files and failed saves.
#include "report/document/RDReportDocument.h"

#include "foundation/document/DocumentSaveEnvironment.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/files/OpenStorageWithRetry.h"
#include "foundation/records/RDReportFileArchive.h"
#include "foundation/strings/MessageFormatter.h"
#include "platform/com/ComObject.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/mfc/documents/CDocument.h"
#include "platform/mfc/files/CFile.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/views/VSViewStateController.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/ViewStateDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using reporttest::TestParameterSet;
using reporttest::TestViewState;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// STGM_CREATE replaces a file that is already there, so a test can write the same path once per
// case. The mode also serves CreateStream, because the storage library wants streams inside a
// storage opened with exclusive sharing.
constexpr DWORD createFileMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD openForReadingMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
// The value a 4.x header item begins with, stored low byte first: 0x1000 goes into the test files
// as the bytes 0x00, 0x10.
constexpr uint32_t legacy4xSchema = 0x1000;
// The status that shows a file reached the 4.x conversion: the conversion gives it when it refuses
// the header's version, while a file turned away earlier ends with a different status.
constexpr uint32_t invalidReportVersion = 29832;

// Message ids whose text is loaded through message() and compared with the box that was shown, so
// the tests follow the resource text instead of repeating it.
constexpr UINT designerCaption = 57344;
constexpr UINT askToSaveText = 4361;
constexpr UINT previousVersionText = 17311;
constexpr UINT newerVersionText = 18096;
constexpr UINT newerVersionNotOpenedText = 26007;
constexpr UINT savedDataNotLoadedText = 29856;
constexpr UINT savedDataNotKeptText = 29857;

// What the data-source manager double answers, and what it was asked.
struct DataScript {
    // The defaults describe data that can be kept and loaded: one source, a load that succeeds,
    // and valid sets with data. A test changes only what its case needs. The values last from one
    // case of a loop to the next, so a loop has to set or reset whatever it checks.
    int32_t dataSources = 1;
    bool loadAnswer = true;
    // Zero stands for success; another value is the status with which storing the data fails.
    uint32_t storeStatus = 0;
    bool setsValid = true;
    bool setsHaveData = true;
    int32_t loadCalls = 0;
    int32_t storeCalls = 0;
    int32_t checkCalls = 0;
};
// The maker is a plain function that is handed nothing but the document, so the double reaches its
// script through this pointer. It is set only between SetUp and TearDown; a double asked anything
// outside that span would dereference null.
DataScript* activeDataScript = nullptr;

// Stands in for the data-source manager of every document a test creates, answering from the
// active script and counting the calls that tests check.
class ScriptedDataSources : public DSDataSourceManager {
public:
    using DSDataSourceManager::DSDataSourceManager;
    int32_t getDataSourceCount() const override { return activeDataScript->dataSources; }
    // A refusal is reported through `loaded` while the status stays 0, so the document sees data
    // that could not be loaded and not a call that failed.
    uint32_t LoadDataSources(uint32_t, uint16_t, bool& loaded) override
    {
        ++activeDataScript->loadCalls;
        loaded = activeDataScript->loadAnswer;
        return 0;
    }
    uint32_t StoreDataSources(uint32_t, uint16_t) override
    {
        ++activeDataScript->storeCalls;
        // A scripted failure is returned through ReportError; success returns a plain 0 and
        // bypasses it.
        return activeDataScript->storeStatus ? ReportError(activeDataScript->storeStatus) : 0;
    }
    // The two results behave differently over several sets. `allValid` is only ever lowered, so
    // one invalid set spoils the caller's total and a valid one leaves it as it was, while
    // `hasData` is overwritten by each call.
    uint32_t checkParameterSet(ReportParameterSet&, bool& allValid, bool& hasData, bool) override
    {
        ++activeDataScript->checkCalls;
        if (!activeDataScript->setsValid)
            allValid = false;
        hasData = activeDataScript->setsHaveData;
        return 0;
    }
};

// Has the signature DSDataSourceManager::setMaker expects; SetUp installs it and TearDown takes it
// out again.
std::unique_ptr<DSDataSourceManager> makeDataScripted(RDReportDocument* document)
{
    return std::make_unique<ScriptedDataSources>(document);
}

// Records every box and answers from a queue, else with the default button.
class ScriptedMessageSink : public IHostMessageSink {
public:
    // Each request is recorded before it is answered, so `shown` keeps the order in which the
    // boxes came up. Answers are used up from the front: with {IDNO} queued, the first box gets
    // IDNO and a second one gets its own default button.
    int showMessageBox(const MessageBoxRequest& request) override
    {
        shown.push_back(request);
        if (answers.empty())
            return DefaultButtonOf(request.style);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<MessageBoxRequest> shown;
    // Tests assign a whole new list instead of appending, which also drops an answer that an
    // earlier case left unused.
    std::deque<int> answers;
};

// Builds the text a box is expected to show. An id whose text cannot be loaded gives an empty
// string, since a null pointer must not reach the u16string constructor.
std::u16string message(UINT id, std::initializer_list<MessageArgument> arguments = {})
{
    const std::unique_ptr<char16_t[]> text = LoadFormattedMessage(id, arguments);
    return text ? std::u16string(text.get()) : std::u16string();
}

// Passes the path's narrow string on as UTF-8.
CString text(const fs::path& path)
{
    return CString::FromUtf8(path.string());
}

// A file that cannot be opened reads as empty, just like one of length zero.
Bytes readFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening for output truncates, so bytes of a longer earlier file do not remain behind the new
// ones.
void writePlainFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A compound file with one stream of the given name and bytes.
void writeCompoundFile(const fs::path& path, const char16_t* streamName, const Bytes& bytes)
{
    // A failed ASSERT leaves only the helper it stands in: the test is marked as failed but the
    // caller carries on. ASSERT also needs a function returning void, which is why these writers
    // return nothing.
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfile(text(path), createFileMode, 0, &storage), S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(storage->CreateStream(streamName, createFileMode, 0, 0, &stream), S_OK);
    ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr), S_OK);
    // The stream is given up before the commit, and the last Release closes the file. The file is
    // created with exclusive sharing, so the document under test could not open it while this
    // storage was alive.
    stream->Release();
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    storage->Release();
}

// A "Contents" whose record 100 states the version; without the definition
// the load fails once the version is known.
void writeReportOfVersion(const fs::path& path, uint16_t major, uint16_t minor, bool withDefinition)
{
    // The source document is never saved itself. It lends the archive its state, the base class
    // part of the record and, through OnNewDocument, a report definition to store.
    RDReportDocument source;
    ASSERT_TRUE(source.OnNewDocument());
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfile(text(path), createFileMode, 0, &storage), S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(storage->CreateStream(u"Contents", createFileMode, 0, 0, &stream), S_OK);
    {
        // The inner block ends the archive's life before the stream is released and the storage
        // committed.
        auto* file = new CSOleStreamFile(stream);
        RDReportFileArchive archive(file);
        archive.setDocument(&source.getArchiveState());
        // The fields follow one after another without names, so their order and widths must match
        // what readDocumentFields reads: two words, a byte, a short, a string, a packed word, two
        // longs, then the shorts.
        ASSERT_EQ(archive.beginRecord(RDReportDocument::DocumentTag, 0x700, 4), Status::Ok);
        ASSERT_EQ(archive.writeWord(major), Status::Ok);
        ASSERT_EQ(archive.writeWord(minor), Status::Ok);
        ASSERT_EQ(archive.writeByte(0), Status::Ok);
        ASSERT_EQ(archive.writeShort(0), Status::Ok);
        ASSERT_EQ(archive.writeString(u""), Status::Ok);
        ASSERT_EQ(archive.writePackedWord(uint32_t{0}), Status::Ok);
        ASSERT_EQ(archive.writeLong(-1), Status::Ok);
        ASSERT_EQ(archive.writeLong(-1), Status::Ok);
        // Fields 9 to 12 are all zero. Fields 10 and 11 are the saved-data flags and the
        // saved-data mark, so a report written here claims to hold no saved data.
        for (int field = 9; field <= 12; ++field) {
            ASSERT_EQ(archive.writeShort(0), Status::Ok);
        }
        // The qualified name calls the base class version directly instead of an override. Its
        // output belongs inside the record, so it has to come before endRecord.
        ASSERT_EQ(source.CSDoc::storeDocument(archive), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        // Leaving the definition out puts the end record straight after record 100. A reader then
        // learns the version first and fails afterwards, which is the order the "newer and
        // damaged" case depends on.
        if (withDefinition) {
            ASSERT_EQ(source.getReportDefinition()->store(archive), Status::Ok);
        }
        ASSERT_EQ(archive.beginRecord(RDReportDocument::EndOfDocumentTag, 0x700, 0), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        // Flushing here lets a failed write show up as a status the test checks, before the
        // archive goes away and the storage is committed.
        ASSERT_EQ(archive.flush(), Status::Ok);
    }
    stream->Release();
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    storage->Release();
}

// Fields 1, 2, 10 and 11 of record 100 of a saved file.
struct DocumentFields {
    // The starting values mark fields that were not read: 0 is not the current major version, and
    // -1 is neither of the values 0 and 1 that tests expect in `savedDataPresent`. A file that
    // cannot be opened therefore fails the caller's check instead of passing as a report without
    // data.
    uint16_t major = 0;
    uint16_t minor = 0;
    int16_t savedDataFlags = -1;
    int16_t savedDataPresent = -1;
};

// Reads the record straight from the stream and not through OpenDocumentFile, so the result shows
// what is in the file, without a document's handling of it on load. The storage is opened
// transacted because the storage library accepts reading without denying others only in that mode.
DocumentFields readDocumentFields(const fs::path& path)
{
    DocumentFields fields;
    IStorage* storage = nullptr;
    // The saving document may still hold the file, keeping writers out.
    if (FAILED(StgOpenStorage(text(path), nullptr, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0,
            &storage)))
        return fields;
    // Only lends its archive state to the reading; no report is loaded into it.
    RDReportDocument reader;
    // Belongs to this function until the archive is built on it, which is why a failed openStream
    // has to delete it by hand.
    auto* file = new CSOleStreamFile;
    if (!file->openStream(storage, u"Contents", openForReadingMode)) {
        delete file;
        storage->Release();
        return fields;
    }
    {
        RDReportFileArchive archive(file);
        // Has the archive close the stream at the end of this block, before the storage that
        // contains it is released.
        archive.setCloseFileOnDestroy(true);
        archive.setDocument(&reader.getArchiveState());
        // The same record version that writeReportOfVersion writes with its records.
        uint16_t version = 0x700;
        uint32_t length = 0;
        uint8_t letter = 0;
        int16_t reserved = 0;
        CString name;
        uint32_t kind = 0;
        int32_t date = 0;
        int32_t time = 0;
        int16_t fixed = 0;
        // The fields can only be reached in order, so the ones of no interest are read into
        // throwaway variables. The chain stops at the first failure: if the name in field 5 cannot
        // be read, nothing after it is tried and the saved-data fields keep their -1.
        bool ok = archive.readHeader() == 0
            && archive.findRecord(RDReportDocument::DocumentTag, version, RDReportDocument::EndOfDocumentTag, length)
                == 0
            && archive.readWord(fields.major) == 0 && archive.readWord(fields.minor) == 0
            && archive.readByte(letter) == 0 && archive.readShort(reserved) == 0 && archive.readString(name) == 0
            && archive.readPackedWord(kind) == 0 && archive.readLong(date) == 0 && archive.readLong(time) == 0
            && archive.readShort(fixed) == 0;
        // Fields 10 and 11. The status of the last read is dropped, as callers judge by the value
        // alone.
        if (ok && archive.readShort(fields.savedDataFlags) == 0)
            (void)archive.readShort(fields.savedDataPresent);
    }
    storage->Release();
    return fields;
}

// Puts the scripted data sources and the message sink in place around each test. GoogleTest builds
// a new fixture for every test, so script and sink start fresh per test but are shared by all
// cases of a loop inside one.
class FilesTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        reporttest::ReportTest::SetUp();
        // The script has to be in place before the maker, because a manager made by it reads the
        // script as soon as it is asked something.
        activeDataScript = &script;
        DSDataSourceManager::setMaker(&makeDataScripted);
        previousSink = SetHostMessageSink(&sink);
        // Replaces the wait between storage retries with nothing, so a test that opens a file held
        // by someone else does not sit through real pauses.
        previousPause = SetStorageRetryPause([](uint32_t) {});
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. The sink and the script are members of the fixture, so the
        // global pointers to them must be gone before the fixture is destroyed, and the maker is
        // removed before the script it depends on.
        SetStorageRetryPause(previousPause);
        SetHostMessageSink(previousSink);
        DSDataSourceManager::setMaker(nullptr);
        activeDataScript = nullptr;
        reporttest::ReportTest::TearDown();
    }

    // Names a file inside the folder the base fixture provides for the test.
    fs::path file(const char* name) const { return m_folder.path() / name; }

    // A view state whose parameter set the data sources answer for, so that
    // the check before a save can keep the saved data.
    static void addCompleteViewState(RDReportDocument& document)
    {
        auto* state = new TestViewState(&document, new TestParameterSet(&document, 1, u"set"));
        state->complete = true;
        ASSERT_TRUE(document.getViewStateController()->addViewState(state));
    }

    // A new report saved at `path` with its saved data.
    void saveReportWithData(const fs::path& path)
    {
        // The document is destroyed when the helper returns, which lets go of the file; a test
        // that opens the path next would otherwise find it in use.
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        document->setSaveDataWithReport(true);
        addCompleteViewState(*document);
        ASSERT_TRUE(document->OnSaveDocument(text(path)));
        // Makes sure the file really carries saved data; without it the load cases would be
        // testing a report that has nothing to load or discard. The saving document is still alive
        // at this point.
        ASSERT_EQ(readDocumentFields(path).savedDataPresent, 1);
    }

    void saveNewReport(const fs::path& path)
    {
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        // With the setting off the save stores no data, so the result does not depend on what the
        // script currently answers.
        document->setSaveDataWithReport(false);
        ASSERT_TRUE(document->OnSaveDocument(text(path)));
    }

    // Looks through all recorded boxes, so other messages before or after do not matter. The text
    // is built without arguments, so it suits only messages that take none.
    bool shownText(UINT id) const
    {
        const std::u16string expected = message(id);
        for (const MessageBoxRequest& request : sink.shown) {
            if (request.text == expected)
                return true;
        }
        return false;
    }

    DataScript script;
    ScriptedMessageSink sink;
    IHostMessageSink* previousSink = nullptr;
    StorageRetryPause previousPause = nullptr;
};

// Covers three outcomes for one and the same file. Normal access asks the data sources once and
// keeps everything. Discarding never asks them, and turns the setting off without a warning. A
// refusal asks once, drops the data and warns, yet leaves the setting on.
TEST_F(FilesTest, SavedDataIsLoadedUnlessDiscardedOrRefused)
{
    const fs::path path = file("data.rpt");
    saveReportWithData(path);
    struct Case {
        const char* name;
        uint32_t accessMode;
        bool loadAnswer;
        int32_t loadCalls;
        bool saveDataAfter;
        bool dropped;
        bool warned;
    };
    const Case cases[] = {
        {"read-write", CSDoc::OpenReadWrite, true, 1, true, false, false},
        {"discard", RDReportDocument::AccessModeDiscardSavedData, true, 0, false, true, false},
        // The user's setting outlives data that could not be loaded.
        {"data sources refuse", CSDoc::OpenReadWrite, false, 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.loadAnswer = c.loadAnswer;
        script.loadCalls = 0;
        sink.shown.clear();
        // Declared before the document, so it is destroyed after it and stays in force for the
        // document's whole life.
        reporttest::ScopedParameterSetServices services(nullptr);
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(document->OpenDocumentFile(text(path), c.accessMode, 0), Status::Ok);
        EXPECT_NE(document->getReportDefinition(), nullptr);
        EXPECT_EQ(script.loadCalls, c.loadCalls);
        EXPECT_EQ(document->isSaveDataWithReport(), c.saveDataAfter);
        EXPECT_EQ(document->isSavedDataDropped(), c.dropped);
        // Checks both directions: the warning must appear for the refusal and must be absent when
        // the data was loaded or discarded on request.
        EXPECT_EQ(shownText(savedDataNotLoadedText), c.warned);
    }
}

// The file written is of the current version in both cases. What differs is the document in
// memory, which either stays with the original file or moves over to the new one.
TEST_F(FilesTest, ACopyKeepsVersionTitleAndFileWhileANewFileIsTakenOver)
{
    const fs::path original = file("original.rpt");
    saveNewReport(original);
    struct Case {
        const char* name;
        bool copy;
        const char* target;
    };
    const Case cases[] = {{"copy", true, "copy.rpt"}, {"new file", false, "renamed.rpt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(document->OpenDocumentFile(text(original), CSDoc::OpenReadWrite, 0), Status::Ok);
        // Makes the document look older than the current version, so it becomes visible whether
        // the save updated the document's own version (9 turns into the current one) or only the
        // file's.
        document->setVersion(9, 0, 0);
        const CString titleBefore = document->GetTitle();
        const fs::path target = file(c.target);
        // A copy needs both this flag and the FALSE passed to doSaveAs. In MFC, m_bRemember
        // decides whether the document takes on the path it was saved under.
        if (c.copy)
            document->m_bRemember = FALSE;
        ASSERT_TRUE(document->doSaveAs(text(target), c.copy ? FALSE : TRUE, 0));
        EXPECT_TRUE(fs::exists(target));
        EXPECT_EQ(readDocumentFields(target).major, RDReportDocument::CurrentVersionMajor);
        if (c.copy) {
            EXPECT_EQ(document->getVersionMajor(), 9);
            EXPECT_EQ(document->GetTitle(), titleBefore);
            EXPECT_EQ(document->GetPathName(), text(original));
        } else {
            EXPECT_EQ(document->getVersionMajor(), RDReportDocument::CurrentVersionMajor);
            EXPECT_EQ(document->GetTitle(), CString(u"renamed.rpt"));
            EXPECT_EQ(document->GetPathName(), text(target));
        }
    }
}

// Field 10 holds the user's setting and field 11 whether data is really in the file. For the
// invalid parameter sets the first keeps its flags while the second is 0, nothing is stored and
// the user is told; without data sources the same happens silently.
TEST_F(FilesTest, SavedDataThatCannotBeKeptIsLeftOutButTheSettingStays)
{
    struct Case {
        const char* name;
        int32_t dataSources;
        bool setsValid;
        int16_t savedDataPresent;
        int32_t storeCalls;
        bool warned;
    };
    const Case cases[] = {
        {"no data sources", 0, true, 0, 0, false},
        {"parameter sets not valid", 1, false, 0, 0, true},
        {"kept", 1, true, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.dataSources = c.dataSources;
        script.setsValid = c.setsValid;
        script.storeCalls = 0;
        sink.shown.clear();
        const fs::path path = file("flags.rpt");
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        document->setSaveDataWithReport(true);
        addCompleteViewState(*document);
        // Taken after the setting is switched on, as the save has to write these flags and also
        // leave them unchanged in memory.
        const uint16_t flagsBefore = document->getSaveDataFlags();
        ASSERT_TRUE(document->OnSaveDocument(text(path)));
        const DocumentFields fields = readDocumentFields(path);
        // The file field is a signed 16-bit value while the getter returns an unsigned one, hence
        // the cast.
        EXPECT_EQ(fields.savedDataFlags, static_cast<int16_t>(flagsBefore));
        EXPECT_EQ(fields.savedDataPresent, c.savedDataPresent);
        EXPECT_EQ(script.storeCalls, c.storeCalls);
        EXPECT_EQ(document->getSaveDataFlags(), flagsBefore);
        // The mark of the decision made before the save must not stay set once the save is over.
        EXPECT_FALSE(document->isPreSaveDone());
        EXPECT_EQ(shownText(savedDataNotKeptText), c.warned);
    }
}

// The current version is 10.5, so both 11.0 and 10.6 count as newer. They open with a notice,
// whereas the file without a definition fails and shows the message for a newer report that could
// not be opened in place of the notice.
TEST_F(FilesTest, ANewerVersionOpensWithANoticeOrFailsWithItsOwnMessage)
{
    struct Case {
        const char* name;
        uint16_t major;
        uint16_t minor;
        bool withDefinition;
        bool opens;
        UINT shown;
    };
    const Case cases[] = {
        {"newer major", 11, 0, true, true, newerVersionText},
        {"newer minor", 10, 6, true, true, newerVersionText},
        {"current", 10, 5, true, true, 0},
        {"newer and damaged", 11, 0, false, false, newerVersionNotOpenedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = file("version.rpt");
        writeReportOfVersion(path, c.major, c.minor, c.withDefinition);
        sink.shown.clear();
        auto document = std::make_unique<RDReportDocument>();
        const uint32_t status = document->OpenDocumentFile(text(path), CSDoc::OpenReadWrite, 0);
        EXPECT_EQ(status == Status::Ok, c.opens);
        // Zero in the table means that no box at all may appear.
        if (c.shown == 0) {
            EXPECT_TRUE(sink.shown.empty());
            continue;
        }
        // Exactly one box: a failed open must not add a general error after the message about the
        // version.
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, message(c.shown));
        EXPECT_EQ(sink.shown[0].caption, message(designerCaption));
        // The style also carries the buttons, so the mask picks out the icon before comparing.
        EXPECT_EQ(sink.shown[0].style & MB_ICONMASK, MB_ICONASTERISK);
        if (!c.opens) {
            EXPECT_EQ(document->getLastOpenOrSaveStatus(), status);
        }
    }
}

// The return value tells whether the caller may go on, not whether the report was saved. IDNO
// therefore gives TRUE with the changes still pending, and only IDCANCEL gives FALSE.
TEST_F(FilesTest, AskToSaveAnswersByTheButton)
{
    const fs::path path = file("ask.rpt");
    saveNewReport(path);
    struct Case {
        const char* name;
        int button;
        BOOL answer;
        bool stillModified;
    };
    const Case cases[] = {
        {"yes saves", IDYES, TRUE, false},
        {"no keeps the changes unsaved", IDNO, TRUE, true},
        {"cancel", IDCANCEL, FALSE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(document->OpenDocumentFile(text(path), CSDoc::OpenReadWrite, 0), Status::Ok);
        sink.shown.clear();
        EXPECT_TRUE(document->querySaveChanges());
        EXPECT_TRUE(sink.shown.empty()) << "an unmodified report is not asked about";

        document->SetModifiedFlag(TRUE);
        // One answer is enough for the question itself; a further box during the save would get
        // its default button.
        sink.answers = {c.button};
        EXPECT_EQ(document->querySaveChanges(), c.answer);
        ASSERT_FALSE(sink.shown.empty());
        // Only the first box is examined, as it must be the question whatever else the save may
        // show.
        const MessageBoxRequest& asked = sink.shown.front();
        EXPECT_EQ(asked.text, message(askToSaveText, {MessageArgument(text(path)), MessageArgument(document->GetTitle())}));
        EXPECT_EQ(asked.style & MB_TYPEMASK, MB_YESNOCANCEL);
        EXPECT_EQ(document->IsModified() != FALSE, c.stillModified);
    }
}

// The question takes two arguments. The first is the title, or the word for untitled when there is
// none; the second is the title as it stands, which is empty in the untitled case.
TEST_F(FilesTest, AskToSaveNamesAnUnsavedReportByItsTitleOrAsUntitled)
{
    struct Case {
        const char* name;
        const char16_t* title;
        std::u16string expectedName;
    };
    const Case cases[] = {
        {"titled", u"Draft", u"Draft"},
        {"untitled", u"", message(AFX_IDS_UNTITLED)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        document->SetTitle(c.title);
        document->SetModifiedFlag(TRUE);
        sink.shown.clear();
        // Answering no keeps the test away from saving a report that has no path yet.
        sink.answers = {IDNO};
        EXPECT_TRUE(document->querySaveChanges());
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, message(askToSaveText, {MessageArgument(c.expectedName.c_str()), MessageArgument(c.title)}));
    }
}

TEST_F(FilesTest, OnlyFilesThatLookLike4xReportsReachTheConversion)
{
    // The header item: its tag and one of its lengths (65).
    Bytes legacy4x = {static_cast<uint8_t>(legacy4xSchema & 0xFF), static_cast<uint8_t>(legacy4xSchema >> 8), 65, 0};
    // Everything after the four header bytes is 0x41, so the version read from the header is
    // 0x4141, which the conversion refuses. That refusal is how the test knows the conversion was
    // reached.
    legacy4x.resize(600, 0x41);
    Bytes otherBytes = legacy4x;
    // Keeps the tag but changes the length from 65 to 17. A matching tag alone must not be enough
    // to pass for a 4.x header.
    otherBytes[2] = 17;
    struct Case {
        const char* name;
        // How the candidate is laid out on disk; the switch below creates it.
        enum { plain, plainOther, storedUpperCase, withoutContents, directory } kind;
        uint32_t accessMode;
        // The conversion refuses the header's version (0x4141).
        bool converted;
        bool accessDeniedShown;
    };
    const Case cases[] = {
        {"plain file read-only", Case::plain, CSDoc::OpenReadOnly, true, false},
        {"plain file read-write", Case::plain, CSDoc::OpenReadWrite, true, false},
        {"plain file with a length no header has", Case::plainOther, CSDoc::OpenReadOnly, false, false},
        {"compound file with CONTENTS", Case::storedUpperCase, CSDoc::OpenReadWrite, true, false},
        {"compound file without Contents", Case::withoutContents, CSDoc::OpenReadWrite, false, false},
        {"refused open of no report", Case::directory, CSDoc::OpenReadOnly, false, true},
    };
    // Gives every case a path of its own, candidate0.rpt, candidate1.rpt and so on, since the
    // cases leave plain files, compound files and a directory behind.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = file(("candidate" + std::to_string(index++) + ".rpt").c_str());
        switch (c.kind) {
        case Case::plain: writePlainFile(path, legacy4x); break;
        case Case::plainOther: writePlainFile(path, otherBytes); break;
        case Case::storedUpperCase: writeCompoundFile(path, u"CONTENTS", legacy4x); break;
        case Case::withoutContents: writeCompoundFile(path, u"Other", legacy4x); break;
        case Case::directory: fs::create_directory(path); break;
        }
        sink.shown.clear();
        // A directory has no bytes to compare, so it is left out here and in the check after the
        // open.
        const Bytes before = c.kind == Case::directory ? Bytes() : readFileBytes(path);
        auto document = std::make_unique<RDReportDocument>();
        const uint32_t status = document->OpenDocumentFile(text(path), c.accessMode, 0);
        ASSERT_NE(status, Status::Ok);
        // An open that finds no report leaves the file as it was.
        if (c.kind != Case::directory) {
            EXPECT_EQ(readFileBytes(path), before);
        }
        EXPECT_EQ(document->getReportDefinition(), nullptr);
        // Compares in both directions: a converted case must end with exactly this status, and the
        // others must end with a different one.
        EXPECT_EQ(status == invalidReportVersion, c.converted) << status;
        EXPECT_EQ(document->getLastOpenOrSaveStatus(), status);
        if (c.converted) {
            EXPECT_TRUE(sink.shown.empty());
        }
        // The message expected for a refused open names only the file, without its folder.
        CString refused;
        AfxFormatString1(refused, AFX_IDP_FAILED_ACCESS_READ, text(path.filename()));
        const bool refusalShown = !sink.shown.empty() && sink.shown.front().text == refused.str();
        EXPECT_EQ(refusalShown, c.accessDeniedShown);
        if (c.accessDeniedShown) {
            EXPECT_EQ(status, Status::OleError);
        }
    }
}

// The open reads the header through the file it holds to check the lock;
// a file is plain exactly where the storage library's own check finds no
// compound file, about the header's length and with or without the
// signature, and only a plain file is refused as no report.
TEST_F(FilesTest, TheOpensHeaderCheckFindsAPlainFileWhereTheStorageLibrarysCheckDoes)
{
    // The eight bytes a compound file begins with. The remaining bytes are 0x41 in either case, so
    // even a file with the signature is no readable storage and each open in this test must fail.
    const Bytes signature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    int index = 0;
    for (const bool withSignature : {true, false}) {
        // The lengths sit just below, at and just above two limits: 8 bytes for the signature and
        // 512 for the header. Zero and 4096 add the empty file and one well past the header.
        for (const size_t length : {0u, 7u, 8u, 9u, 511u, 512u, 513u, 4096u}) {
            SCOPED_TRACE(std::to_string(length) + (withSignature ? " bytes with the signature" : " bytes"));
            Bytes bytes(length, 0x41);
            // The signature is cut to the file's length, so 7 bytes receive its first seven and an
            // empty file receives none.
            if (withSignature)
                std::copy_n(signature.begin(), std::min(length, signature.size()), bytes.begin());
            const fs::path path = file(("header" + std::to_string(index++) + ".rpt").c_str());
            writePlainFile(path, bytes);
            // The expected answer comes from the storage library and not from a table. S_FALSE
            // means that the file was examined and is no compound file; an error code would not
            // count as plain.
            const bool plain = StgIsStorageFile(text(path)) == S_FALSE;
            auto document = std::make_unique<RDReportDocument>();
            const uint32_t status = document->OpenDocumentFile(text(path), CSDoc::OpenReadOnly, 0);
            ASSERT_NE(status, Status::Ok);
            EXPECT_EQ(status == Status::InvalidReportSchema, plain) << status;
            EXPECT_EQ(readFileBytes(path), bytes);
        }
    }
}

// Each file is opened twice, first while a writer holds it and then after the writer is gone. The
// lock has to be reported before any judgement on the contents, since a half-written file may look
// like anything.
TEST_F(FilesTest, AnOpenDuringAnotherOpensWriteIsASharingViolation)
{
    // A writer that denies writing holds the file; what it holds so far may
    // not look like a report at all.
    struct Case {
        const char* name;
        bool compound;
        uint32_t accessMode;
    };
    const Case cases[] = {
        {"plain bytes read-only", false, CSDoc::OpenReadOnly},
        {"plain bytes read-write", false, CSDoc::OpenReadWrite},
        {"compound file read-only", true, CSDoc::OpenReadOnly},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = file(("held" + std::to_string(index++) + ".rpt").c_str());
        if (c.compound)
            writeCompoundFile(path, u"Other", Bytes(600, 0x41));
        else
            writePlainFile(path, Bytes(600, 0x41));
        {
            // Lets others read but not write. The enclosing block closes it, so the second open
            // finds the file free.
            CFile writer;
            ASSERT_TRUE(writer.Open(text(path), CFile::modeReadWrite | CFile::shareDenyWrite));
            auto document = std::make_unique<RDReportDocument>();
            EXPECT_EQ(document->OpenDocumentFile(text(path), c.accessMode, 0), Status::SharingViolation);
            EXPECT_EQ(document->getReportDefinition(), nullptr);
        }
        auto document = std::make_unique<RDReportDocument>();
        const uint32_t status = document->OpenDocumentFile(text(path), c.accessMode, 0);
        EXPECT_NE(status, Status::SharingViolation);
        // Bytes that do not begin with a 4.x header are no report at all.
        if (!c.compound) {
            // The bytes begin with 0x41, 0x41 and not with the 4.x tag 0x00, 0x10, so with the
            // lock gone the refusal is about the contents.
            EXPECT_EQ(status, Status::InvalidReportSchema);
        }
    }
}

TEST_F(FilesTest, AStorageWithoutPathIsConvertedAs4xOnlyWhenItHoldsCONTENTS)
{
    // Only the tag is set and the other 62 bytes are zero, so the header item has length 0. The
    // conversion stops at that empty item with InvalidTlvRecord, a different status from the
    // unknown version in the test of files by path.
    Bytes legacy4x = {static_cast<uint8_t>(legacy4xSchema & 0xFF), static_cast<uint8_t>(legacy4xSchema >> 8)};
    legacy4x.resize(64, 0);
    struct Case {
        const char16_t* stream;
        // The conversion refuses the empty header item.
        bool converted;
    };
    const Case cases[] = {{u"CONTENTS", true}, {u"Other", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.stream).ToUtf8());
        const fs::path path = file("stored.rpt");
        writeCompoundFile(path, c.stream, legacy4x);
        IStorage* storage = nullptr;
        ASSERT_EQ(StgOpenStorage(text(path), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE,
                      nullptr, 0, &storage),
            S_OK);
        auto document = std::make_unique<RDReportDocument>();
        // The document receives only the storage, so the names of the streams in it are all it has
        // to tell a 4.x report by.
        const uint32_t status = document->loadFromStorage(storage);
        EXPECT_NE(status, Status::Ok);
        EXPECT_EQ(status == Status::InvalidTlvRecord, c.converted) << status;
        storage->Release();
    }
}

// The two saves fail for different reasons. In the first the data sources return DiskFull while
// storing; in the second there are no data sources to fail, and the read-only access mode alone
// prevents the save.
TEST_F(FilesTest, AFailedSaveLeavesTheOldFileAsItWasAndTheSettingSet)
{
    struct Case {
        const char* name;
        int32_t dataSources;
        uint32_t storeStatus;
        uint32_t accessMode;
    };
    const Case cases[] = {
        {"storing the data fails", 1, Status::DiskFull, CSDoc::OpenReadWrite},
        {"read-only document", 0, 0, CSDoc::OpenReadOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = file("kept.rpt");
        // Runs in the second case with the DiskFull script left over from the first. That does no
        // harm, because saveNewReport switches saved data off and so never stores any.
        saveNewReport(path);
        const Bytes before = readFileBytes(path);
        script.dataSources = c.dataSources;
        script.storeStatus = c.storeStatus;
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(document->OpenDocumentFile(text(path), c.accessMode, 0), Status::Ok);
        document->setSaveDataWithReport(true);
        addCompleteViewState(*document);
        const uint16_t flagsBefore = document->getSaveDataFlags();
        document->SetModifiedFlag(TRUE);
        EXPECT_FALSE(document->saveByPath(text(path), 0));
        // Compared inside EXPECT_TRUE, so a mismatch does not print the bytes of both files.
        EXPECT_TRUE(readFileBytes(path) == before);
        EXPECT_EQ(document->getSaveDataFlags(), flagsBefore);
        EXPECT_TRUE(document->IsModified());
    }
}

// Bytes of a new file that run out of room once the summary information
// stream reaches them, as a disk that fills just then: every write from the
// first that holds the stream's name or its property set's format id fails.
class FillingAtTheSummary final : public ComObject<ComInterface<ILockBytes, IID_ILockBytes>> {
public:
    // Holds a reference to the wrapped bytes for as long as this object lives; the destructor
    // gives it back.
    FillingAtTheSummary(ILockBytes* inner, HRESULT failure) : m_inner(inner), m_failure(failure) { m_inner->AddRef(); }
    ~FillingAtTheSummary() override { m_inner->Release(); }
    HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override
    {
        return m_inner->ReadAt(offset, buffer, count, read);
    }
    HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override
    {
        const std::string_view bytes(static_cast<const char*>(buffer), count);
        // Once set, `full` stays set, so every later write fails as well, whatever it contains,
        // just as a full disk does not recover in the middle of a save.
        full = full || bytes.find(summaryName) != std::string_view::npos ||
               bytes.find(summaryFormat) != std::string_view::npos;
        if (full) {
            // A caller may pass null when it does not want the count. Otherwise it is told that
            // nothing was written, as the failing write never reaches the wrapped bytes.
            if (written)
                *written = 0;
            return m_failure;
        }
        return m_inner->WriteAt(offset, buffer, count, written);
    }
    // Flushing fails too once the room has run out, so a save cannot appear to succeed in its last
    // step.
    HRESULT Flush() override { return full ? m_failure : m_inner->Flush(); }
    HRESULT SetSize(ULARGE_INTEGER size) override { return m_inner->SetSize(size); }
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override
    {
        return m_inner->LockRegion(offset, count, lockType);
    }
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override
    {
        return m_inner->UnlockRegion(offset, count, lockType);
    }
    HRESULT Stat(STATSTG* statstg, DWORD statFlag) override { return m_inner->Stat(statstg, statFlag); }

    // Public so that the test can see whether the failure was triggered at all.
    bool full = false;

private:
    // "\005SummaryInformation" in UTF-16LE, and the format id of the
    // summary information property set as its bytes are stored.
    static constexpr std::string_view summaryName{"\x05\0S\0u\0m\0m\0a\0r\0y\0I\0n\0f\0o\0", 24};
    // Needs its explicit length of 16 for the same reason, as one of the bytes is zero.
    static constexpr std::string_view summaryFormat{
        "\xE0\x85\x9F\xF2\xF9\x4F\x68\x10\xAB\x91\x08\x00\x2B\x27\xB3\xD9", 16};
    ILockBytes* m_inner;
    HRESULT m_failure;
};

// Places the failing bytes between a save and its new file while it is installed as the save
// environment.
class FillingAtTheSummaryEnvironment : public DocumentSaveEnvironment {
public:
    explicit FillingAtTheSummaryEnvironment(HRESULT failure) : m_failure(failure) {}
    ~FillingAtTheSummaryEnvironment() override
    {
        if (bytes)
            bytes->Release();
    }
    // Keeps a reference of its own, so that the test can look at the bytes
    // after the save.
    ILockBytes* wrapLockBytes(ILockBytes* file) override
    {
        // Two references result: one goes to the caller with the return value, the other stays in
        // `bytes` until the destructor releases it.
        bytes = new FillingAtTheSummary(file, m_failure);
        bytes->AddRef();
        return bytes;
    }
    // Null until a save asks for its bytes to be wrapped, which the test uses to see that the save
    // went through this environment.
    FillingAtTheSummary* bytes = nullptr;

private:
    HRESULT m_failure;
};

// Each storage error has to come out as its own status, STG_E_MEDIUMFULL as DiskFull and
// STG_E_ACCESSDENIED as AccessDenied, with one message shown and the old file untouched.
TEST_F(FilesTest, ASaveWhoseSummaryStreamCannotBeWrittenSaysSoAndKeepsTheFile)
{
    struct Case {
        HRESULT failure;
        uint32_t status;
    };
    const Case cases[] = {
        {STG_E_MEDIUMFULL, Status::DiskFull},
        {STG_E_ACCESSDENIED, Status::AccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const fs::path path = file("summary.rpt");
        saveNewReport(path);
        const Bytes before = readFileBytes(path);
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(document->OpenDocumentFile(text(path), CSDoc::OpenReadWrite, 0), Status::Ok);
        document->SetModifiedFlag(TRUE);
        sink.shown.clear();
        // Clears what earlier steps may have left, so the error examined below comes from this
        // save.
        ClearCurrentError();
        FillingAtTheSummaryEnvironment environment(c.failure);
        DocumentSaveEnvironment* previous = SetDocumentSaveEnvironment(&environment);
        const BOOL saved = document->saveByPath(text(path), 0);
        // Put back before the first check. A failed ASSERT returns at once, and the global pointer
        // would then still refer to the local environment after its destruction.
        SetDocumentSaveEnvironment(previous);
        EXPECT_FALSE(saved);
        ASSERT_NE(environment.bytes, nullptr);
        // Without this a save that failed earlier for some other reason could pass for the failure
        // meant here.
        EXPECT_TRUE(environment.bytes->full) << "the summary information never reached the file";
        const CSErrorInfoRef error = GetCurrentError();
        EXPECT_EQ(error.getCode(), c.status);
        ASSERT_NE(error.get(), nullptr);
        EXPECT_EQ(error.get()->getDetail(), CString(u"cannot write the summary information stream"));
        EXPECT_EQ(sink.shown.size(), 1u);
        EXPECT_TRUE(readFileBytes(path) == before);
        EXPECT_TRUE(document->IsModified());
    }
}

// The second open must end in a sharing violation, and the attempt must not change a byte of the
// file.
TEST_F(FilesTest, AReportAnotherDocumentHoldsOpenIsRefusedAsInUseNotConverted)
{
    const fs::path path = file("held.rpt");
    saveNewReport(path);
    const Bytes before = readFileBytes(path);
    auto holder = std::make_unique<RDReportDocument>();
    ASSERT_EQ(holder->OpenDocumentFile(text(path), CSDoc::OpenReadWrite, 0), Status::Ok);
    ClearCurrentError();
    auto second = std::make_unique<RDReportDocument>();
    // A current-format file that another open holds is in use; it is never
    // taken for a 4.x report to convert.
    EXPECT_EQ(second->OpenDocumentFile(text(path), CSDoc::OpenReadWrite, 0), Status::SharingViolation);
    // Lets go of the file before its bytes are read, so the comparison also covers what closing
    // the holder might have written.
    holder.reset();
    EXPECT_TRUE(readFileBytes(path) == before);
}

TEST_F(FilesTest, FileSaveOfAnOlderReportAsksBeforeOverwriting)
{
    struct Case {
        const char* name;
        int answer;
        BOOL saved;
    };
    const Case cases[] = {{"overwrite", IDYES, TRUE}, {"keep the old file", IDNO, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = file("older.rpt");
        // Written anew for each case, because the overwriting case turns the file into one of the
        // current version.
        writeReportOfVersion(path, 9, 0, true);
        const Bytes before = readFileBytes(path);
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(document->OpenDocumentFile(text(path), CSDoc::OpenReadWrite, 0), Status::Ok);
        ASSERT_EQ(document->getVersionMajor(), 9);
        document->SetModifiedFlag(TRUE);
        sink.shown.clear();
        // Answers the question about overwriting, which is checked below to be the first box
        // shown.
        sink.answers = {c.answer};
        EXPECT_EQ(document->DoFileSave(), c.saved);
        ASSERT_FALSE(sink.shown.empty());
        EXPECT_EQ(sink.shown[0].text,
            message(previousVersionText, {MessageArgument(text(path)), MessageArgument(document->GetTitle())}));
        // The path stays the same under both answers; saying no only keeps the old contents.
        EXPECT_EQ(document->GetPathName(), text(path));
        if (c.saved) {
            EXPECT_EQ(readDocumentFields(path).major, RDReportDocument::CurrentVersionMajor);
        } else {
            EXPECT_TRUE(readFileBytes(path) == before);
        }
    }
}

// The caller's storage is only a target: neither the document's setting nor its own root storage
// may change through the store.
TEST_F(FilesTest, StoringIntoACallersStorage)
{
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    document->setSaveDataWithReport(false);
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfile(text(file("given.rpt")), createFileMode, 0, &storage), S_OK);

    // A mode the store does not accept is refused before the data sources are asked to store, so
    // the counter is still 0.
    EXPECT_EQ(document->storeToStorage(storage, true, 0x2000), Status::NotSupported);
    EXPECT_EQ(script.storeCalls, 0);

    // The second argument asks for the data to be stored with this call even though the document's
    // own setting is off. The data sources are called once and the setting stays off.
    ASSERT_EQ(document->storeToStorage(storage, true, STGM_CREATE), Status::Ok);
    EXPECT_EQ(script.storeCalls, 1) << "the data goes with this store";
    EXPECT_FALSE(document->isSaveDataWithReport());
    EXPECT_NE(document->getRootStorage(), storage);
    // Gives up the test's reference before the file is read back by path.
    storage->Release();
    EXPECT_EQ(readDocumentFields(file("given.rpt")).savedDataPresent, 1);
}

// The refusal depends on the document being a subreport, made by passing its parent to the
// constructor. No storage is needed to see it, so null is passed.
TEST_F(FilesTest, ASubreportDocumentDoesNotStoreIntoACallersStorage)
{
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    auto* subreport = new RDReportDocument(document.get(), 0);
    EXPECT_EQ(subreport->storeToStorage(nullptr, false, 0), Status::NotSupported);
}

} // namespace
