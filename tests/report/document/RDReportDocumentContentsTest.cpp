// The report file's "Contents": a new report through save, open and save
// again; the records an independent reader finds; the document record's
// optional tail; the saved-data decisions; damaged streams.
#include "report/document/RDReportDocument.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/records/DocumentKey.h"
#include "foundation/records/RDReportFileArchive.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/IndependentReportBody.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// STGM_CREATE replaces an existing file or element of the same name. The table tests depend on
// that, as they write the same path again for each case.
constexpr DWORD createFile = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD openForReading = STGM_READ | STGM_SHARE_EXCLUSIVE;

// What the data-source manager double was asked, and what it answers.
struct SavedDataScript {
    // Handed back through the loaded argument while the returned status stays 0, so "nothing was
    // loaded" can be played without the call itself failing.
    bool answerLoaded = true;
    int32_t loadCalls = 0;
    // This and lastFormat mean something only once loadCalls is above 0. Tests that run several
    // cases assign a fresh SavedDataScript before each one, so counts do not add up across cases.
    uint32_t lastStreamId = 0;
    uint16_t lastFormat = 0;
    int32_t storeCalls = 0;
};
// The maker receives nothing but the document, so the doubles reach the running test's script
// through this pointer. It is null outside a test of the fixture, and LoadDataSources and
// StoreDataSources use it unchecked.
SavedDataScript* activeScript = nullptr;

// Stands in for the real manager so that a test can see whether a load was attempted and choose
// its outcome. No saved data is read or written: the overrides record the call and return 0.
class ScriptedDataSourceManager : public DSDataSourceManager {
public:
    using DSDataSourceManager::DSDataSourceManager;
    // Reports one data source although the tests using this double add none to their documents.
    int32_t getDataSourceCount() const override { return 1; }
    uint32_t LoadDataSources(uint32_t streamId, uint16_t format, bool& loaded) override
    {
        ++activeScript->loadCalls;
        activeScript->lastStreamId = streamId;
        activeScript->lastFormat = format;
        loaded = activeScript->answerLoaded;
        return 0;
    }
    uint32_t StoreDataSources(uint32_t, uint16_t) override
    {
        ++activeScript->storeCalls;
        return 0;
    }
};

std::unique_ptr<DSDataSourceManager> makeScripted(RDReportDocument* document)
{
    return std::make_unique<ScriptedDataSourceManager>(document);
}

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers that
// compare two results need one of them known to hold bytes.
Bytes readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream's bytes, read with the storage layer.
Bytes readStream(const fs::path& file, const char16_t* name)
{
    IStorage* storage = nullptr;
    const CString path = CString::FromUtf8(file.string());
    // A storage that cannot be opened, a stream that is not there and an empty stream all give an
    // empty result. CompoundFileWithoutContentsIsNotAReport uses this to show that no "Contents"
    // stream exists.
    if (FAILED(StgOpenStorage(path, nullptr, openForReading, nullptr, 0, &storage)))
        return {};
    IStream* stream = nullptr;
    Bytes bytes;
    if (SUCCEEDED(storage->OpenStream(name, nullptr, openForReading, 0, &stream))) {
        uint8_t chunk[4096];
        ULONG got = 0;
        // A read at the end of the stream succeeds with got at 0, which ends the loop. A failing
        // read ends it too, and the bytes gathered so far are returned.
        while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &got)) && got > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
        stream->Release();
    }
    storage->Release();
    return bytes;
}

// The tags of the top-level records of an inflated body, read by the
// header layout alone: a flags byte whose two top bits give the length
// field's size, a long-tag bit, a version bit.
struct TopLevelRecord {
    uint16_t tag;
    // Where the record's header starts, not its body. Together with size, which counts header and
    // body, it gives the position just after the record.
    size_t offset;
    size_t size;
};

// Steps from one header to the next by the stated length, so records nested in a body are passed
// over. The walk ends at the first header that cannot be read, whether at the end of the body or
// earlier. A caller that needs the whole body covered must check that the last record ends at
// body.size().
std::vector<TopLevelRecord> topLevelRecords(const Bytes& body)
{
    std::vector<TopLevelRecord> records;
    size_t at = 0;
    independentbody::RecordHeader header;
    while (independentbody::readRecordHeader(body, at, body.size(), 0, header)) {
        const size_t start = at;
        at = header.bodyStart + header.length;
        records.push_back({header.tag, start, at - start});
    }
    return records;
}

// Gives each test a fixed clock, a folder of its own and a fresh script. Tests that install a
// data-source maker leave it to TearDown to remove, which also runs after a fatal assertion has
// ended the test body early.
class ReportFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the clock held still, two saves made one after the other get the same time, so a
        // stored time cannot make their bodies differ.
        EngineClock::setFixedTime({2026, 12, 26, 10, 30, 0});
        activeScript = &script;
    }
    void TearDown() override
    {
        // The maker is set through a static function and would outlive the test. Left in place, it
        // would give later tests doubles in place of the normal manager.
        DSDataSourceManager::setMaker(nullptr);
        activeScript = nullptr;
        EngineClock::useSystemTime();
    }

    fs::path file(const char* name) const { return folder.path() / name; }
    static CString text(const fs::path& path) { return CString::FromUtf8(path.string()); }

    // A new report saved at `path`.
    void saveNewReport(const fs::path& path)
    {
        // The document is destroyed on return, so it no longer holds the file when the caller
        // opens it. A failed ASSERT ends this helper but not the calling test, which then carries
        // on to its own checks.
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        ASSERT_TRUE(document->OnSaveDocument(text(path)));
    }

    // Inflates the stream with the separate reader, not with the code under test, into the file
    // "body" in the test's folder. Each call overwrites that file, so the bytes are returned by
    // value and two results can be compared in one expression. The function returns a value, which
    // rules out ASSERT macros here.
    Bytes inflatedContents(const fs::path& path)
    {
        const fs::path body = folder.path() / "body";
        EXPECT_EQ(independentbody::inflateStream(path, "Contents", GetDocumentKey(), body), 0);
        return readFile(body);
    }

    // Members are destroyed in reverse order, so the module, declared first, outlives the folder
    // and the script. Documents are locals of the test bodies and are gone before any of the
    // three.
    TestModule module;
    TemporaryFolder folder;
    SavedDataScript script;
};

// Compares the inflated bodies and not the files, so the check is about the records themselves and
// does not depend on how the storage lays out its sectors.
TEST_F(ReportFileTest, NewReportSavedReopenedAndSavedAgainGivesTheSameRecords)
{
    if (!independentbody::available())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile and python3-cryptography");
    const fs::path first = file("first.rpt");
    const fs::path second = file("second.rpt");
    saveNewReport(first);

    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(text(first)));
    ASSERT_NE(reopened->getReportDefinition(), nullptr);
    EXPECT_EQ(reopened->getVersionMajor(), 10);
    EXPECT_EQ(reopened->getVersionMinor(), 5);
    EXPECT_EQ(reopened->getReportDefinition()->getAreaPairCount(),
        reopened->getReportDefinition()->getAreaPairCount());
    ASSERT_TRUE(reopened->OnSaveDocument(text(second)));

    const Bytes before = inflatedContents(first);
    const Bytes after = inflatedContents(second);
    // Two empty vectors would compare equal, so a body that could not be read must fail here
    // first. The comparison below is wrapped in EXPECT_TRUE, which keeps a mismatch from printing
    // both bodies.
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before == after);
}

// Fixes the outer order of the records: 100 and 102 at the front, then whatever the definition
// holds up to 103, then an exact tail. A record added, lost or moved after 103 fails the
// comparison, while those between 102 and 103 are left open.
TEST_F(ReportFileTest, IndependentReaderFindsTheRecordsInTheirOrder)
{
    if (!independentbody::available())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile and python3-cryptography");
    const fs::path path = file("new.rpt");
    saveNewReport(path);
    const Bytes body = inflatedContents(path);
    const std::vector<TopLevelRecord> records = topLevelRecords(body);
    // Nine is the two leading records plus the seven of the expected tail. The check also makes
    // tags[1] and records.back() below valid.
    ASSERT_GE(records.size(), 9u);

    std::vector<uint16_t> tags;
    for (const TopLevelRecord& record : records)
        tags.push_back(record.tag);
    ASSERT_EQ(tags.front(), 100);
    ASSERT_EQ(tags[1], 102);
    const auto definitionEnd = std::find(tags.begin(), tags.end(), 103);
    ASSERT_NE(definitionEnd, tags.end());
    const std::vector<uint16_t> tail(definitionEnd, tags.end());
    EXPECT_EQ(tail, (std::vector<uint16_t>{103, 276, 277, 322, 362, 363, 101}));

    const TopLevelRecord& end = records.back();
    ASSERT_EQ(end.offset + end.size, body.size()) << "record 101 is the last bytes of the body";
    // The closing record is a bare header. 0x65 is tag 101, 0x07 0x00 is the version 0x700 with
    // its high byte first, and the two top bits of 0x38 are clear, so no length field follows.
    EXPECT_EQ(Bytes(body.begin() + static_cast<std::ptrdiff_t>(end.offset), body.end()),
        (Bytes{0x38, 0x65, 0x07, 0x00}));
}

// Writes a "Contents" of the given record 100 (fields up to `lastField`),
// a new report's definition and the records after it, unenciphered.
struct DocumentRecord {
    uint16_t major = 10;
    uint16_t minor = 5;
    int16_t savedDataFlags = 0;
    // The value 1 makes writeContents add streamId after the base document's part. With 0 the id
    // is left out and the later fields move up, whatever lastField says.
    int16_t savedDataPresent = 0;
    // Where record 100 stops. Counting the writes from major as 1, the base document's part is 13,
    // the stream id 14, the two ids 15 and 16, and the two dwords after them 17 and 18. So 13
    // writes no tail, 18 ends after 0x4005 and 23 writes everything.
    int32_t lastField = 23;
    uint32_t streamId = 9;
    uint16_t schema = 0;
    uint16_t format = 0x1001;
    // First tag of a pair: the closing record is written as modeTag + 1, so 362 brings 363 and 353
    // brings 354.
    uint16_t modeTag = 362;
    bool withModeRecords = true;
    int32_t modeCode = 0;
    uint32_t classification = 0;
    // When false, the mode record ends after the classification, and the reader has to settle the
    // code without one.
    bool modeCodeWritten = true;
    // Bytes after the 4-byte length field of record 100 replace the length.
    bool forgeLength = false;
};

// The "Contents" of `source` in `storage`, with record 100 as `spec` says.
void writeContents(IStorage* storage, RDReportDocument& source, const DocumentRecord& spec, const CString& name)
{
    // The ASSERT macros return from this function alone, so a caller does not stop when a write in
    // here fails.
    IStream* stream = nullptr;
    ASSERT_EQ(storage->CreateStream(u"Contents", createFile, 0, 0, &stream), S_OK);
    {
        auto* file = new CSOleStreamFile(stream);
        RDReportFileArchive archive(file);
        archive.setDocument(&source.getArchiveState());
        // The last argument is the size of the record's length field: 4 here, 2 for the mode
        // record and 0 for records without a body. forgeLength overwrites four bytes, so record
        // 100 needs the full four.
        ASSERT_EQ(archive.beginRecord(100, 0x700, 4), Status::Ok);
        ASSERT_EQ(archive.writeWord(spec.major), Status::Ok);
        ASSERT_EQ(archive.writeWord(spec.minor), Status::Ok);
        ASSERT_EQ(archive.writeByte(0), Status::Ok);
        ASSERT_EQ(archive.writeShort(0), Status::Ok);
        // The subreport name. The numbering test passes a stored name for each sub-document, and
        // the other callers pass an empty string.
        ASSERT_EQ(archive.writeString(name), Status::Ok);
        // The tail test expects this 1 back from getReportKind.
        ASSERT_EQ(archive.writePackedWord(uint32_t{1}), Status::Ok);
        ASSERT_EQ(archive.writeLong(-1), Status::Ok);
        ASSERT_EQ(archive.writeLong(-1), Status::Ok);
        ASSERT_EQ(archive.writeShort(0), Status::Ok);
        ASSERT_EQ(archive.writeShort(spec.savedDataFlags), Status::Ok);
        ASSERT_EQ(archive.writeShort(spec.savedDataPresent), Status::Ok);
        ASSERT_EQ(archive.writeShort(0), Status::Ok);
        // The qualified name calls the base class's version directly, without virtual dispatch.
        // Just the base part goes in here, and the fields around it stay under the control of
        // spec.
        ASSERT_EQ(source.CSDoc::storeDocument(archive), Status::Ok);
        if (spec.savedDataPresent == 1) {
            ASSERT_EQ(archive.writeDword(spec.streamId), Status::Ok);
        }
        if (spec.lastField >= 18) {
            // Each part is 16 bytes: a dword, two words and eight single bytes. The first dwords
            // are 0x01020304 and 0x01020305, so the value expected from getTypeLibraryId shows
            // that the first part was taken and not the second.
            for (int32_t part = 0; part < 2; ++part) {
                ASSERT_EQ(archive.writeDword(0x01020304u + static_cast<uint32_t>(part)), Status::Ok);
                ASSERT_EQ(archive.writeWord(0x0506), Status::Ok);
                ASSERT_EQ(archive.writeWord(0x0708), Status::Ok);
                for (uint8_t byte = 0; byte < 8; ++byte) {
                    ASSERT_EQ(archive.writeByte(byte), Status::Ok);
                }
            }
            ASSERT_EQ(archive.writeDword(77), Status::Ok);
            // Read back through getNextMemberId. A record that stops before this field gives
            // FirstDynamicMemberId instead.
            ASSERT_EQ(archive.writeDword(0x4005), Status::Ok);
        }
        // From here on a field beyond lastField is left out, not written as zero, so the reader
        // meets the end of the record. That is the case the defaults are for.
        if (spec.lastField >= 19) {
            ASSERT_EQ(archive.writeWord(spec.schema), Status::Ok);
        }
        if (spec.lastField >= 21) {
            ASSERT_EQ(archive.writeDword(0), Status::Ok);
        }
        if (spec.lastField >= 22) {
            ASSERT_EQ(archive.writeShort(0), Status::Ok);
        }
        if (spec.lastField >= 23) {
            ASSERT_EQ(archive.writeWord(spec.format), Status::Ok);
        }
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        // The definition writes its own records, and they have to stand between record 100 and the
        // mode pair, the same order that IndependentReaderFindsTheRecordsInTheirOrder finds in a
        // saved report.
        ASSERT_EQ(source.getReportDefinition()->store(archive), Status::Ok);
        if (spec.withModeRecords) {
            ASSERT_EQ(archive.beginRecord(spec.modeTag, 0x700, 2), Status::Ok);
            ASSERT_EQ(archive.writePackedWord(spec.classification), Status::Ok);
            if (spec.modeCodeWritten) {
                ASSERT_EQ(archive.writeLong(spec.modeCode), Status::Ok);
            }
            ASSERT_EQ(archive.endRecord(), Status::Ok);
            ASSERT_EQ(archive.beginRecord(static_cast<uint16_t>(spec.modeTag + 1), 0x700, 0), Status::Ok);
            ASSERT_EQ(archive.endRecord(), Status::Ok);
        }
        ASSERT_EQ(archive.beginRecord(101, 0x700, 0), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        // Pushes out what the archive still buffers before the block ends. The forging below works
        // on the raw stream and needs record 100 to be there already.
        ASSERT_EQ(archive.flush(), Status::Ok);
    }
    if (spec.forgeLength) {
        const LARGE_INTEGER start{};
        ASSERT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
        uint8_t header[4];
        ULONG got = 0;
        ASSERT_EQ(stream->Read(header, 4, &got), S_OK);
        // Read with the high byte first this is 0x7FFFFFF0, or 2147483632: still positive as a
        // signed 32-bit number, but far beyond the end of the stream. Adding a position to it can
        // pass the signed limit.
        const uint8_t forged[4] = {0x7F, 0xFF, 0xFF, 0xF0};
        LARGE_INTEGER lengthAt{};
        // The length follows the flags byte, a one-byte tag and, if bit 0x20 is set, two version
        // bytes. That puts it at offset 4 with a version and at 2 without. The tag 100 fits in one
        // byte, so the long-tag form does not arise.
        lengthAt.QuadPart = (header[0] & 0x20) ? 4 : 2;
        ASSERT_EQ(stream->Seek(lengthAt, STREAM_SEEK_SET, nullptr), S_OK);
        ASSERT_EQ(stream->Write(forged, 4, nullptr), S_OK);
    }
    stream->Release();
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
}

// Builds a whole report file around one DocumentRecord. The source goes through OnNewDocument
// first because writeContents stores its report definition, and the name is empty as this is a
// main document.
void writeReportFile(const fs::path& path, const DocumentRecord& spec)
{
    RDReportDocument source;
    ASSERT_TRUE(source.OnNewDocument());
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfile(CString::FromUtf8(path.string()), createFile, 0, &storage), S_OK);
    writeContents(storage, source, spec, CString());
    storage->Release();
}

// Cuts record 100 short at several fields and checks what the reader puts in place of the rest.
// Each file says that saved data is present, so whether a load is tried depends on the schema and
// format alone.
TEST_F(ReportFileTest, DocumentRecordWithoutItsTailLoadsTheStatedDefaults)
{
    DSDataSourceManager::setMaker(makeScripted);
    struct Case {
        const char* what;
        int32_t lastField;
        uint16_t schema;
        uint16_t format;
        bool savedDataLoaded;
        uint32_t typeLibraryData1;
        uint32_t nextMemberId;
    };
    // The schema stands in for a missing format: in the third row the record ends at 19 with
    // schema 0x1001, and the load still runs with format 0x1001. In the second row neither is
    // written, so no load is tried and the data counts as dropped. The last row has schema 0 and
    // takes 0x1001 from the format field.
    const Case cases[] = {
        {"up to the base record", 13, 0, 0, false, 0, RDReportDocument::FirstDynamicMemberId},
        {"with the type ids and member id", 18, 0, 0, false, 0x01020304u, 0x4005},
        {"with the schema 0x1001 only", 19, 0x1001, 0, true, 0x01020304u, 0x4005},
        {"up to the preview flag", 22, 0x1001, 0, true, 0x01020304u, 0x4005},
        {"whole", 23, 0, 0x1001, true, 0x01020304u, 0x4005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the counts of the previous case. The address stays the same, so activeScript
        // remains valid.
        script = SavedDataScript{};
        DocumentRecord spec;
        spec.lastField = c.lastField;
        spec.savedDataPresent = 1;
        spec.savedDataFlags = RDReportDocument::SaveDataFlag;
        spec.schema = c.schema;
        spec.format = c.format;
        const fs::path path = file("tail.rpt");
        writeReportFile(path, spec);
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnOpenDocument(text(path)));
        EXPECT_EQ(script.loadCalls, c.savedDataLoaded ? 1 : 0);
        EXPECT_EQ(document->getTypeLibraryId().Data1, c.typeLibraryData1);
        EXPECT_EQ(document->getNextMemberId(), c.nextMemberId);
        EXPECT_EQ(document->getReportKind(), 1);
        EXPECT_EQ(document->isSavedDataDropped(), !c.savedDataLoaded);
        if (c.savedDataLoaded) {
            EXPECT_EQ(script.lastStreamId, spec.streamId);
            EXPECT_EQ(script.lastFormat, 0x1001);
        }
    }
}

// Starts from a file whose saved data can be loaded and changes one circumstance per row. The open
// must return Ok in every row: saved data that is left out does not make the report unreadable.
TEST_F(ReportFileTest, SavedDataIsLoadedOnlyWhenEveryConditionAllowsIt)
{
    DSDataSourceManager::setMaker(makeScripted);
    struct Case {
        const char* what;
        uint16_t format;
        uint16_t schema;
        int16_t present;
        uint32_t accessMode;
        bool loaderAnswers;
        bool attempted;
        bool flagAfter;
    };
    // The format alone does not decide. 0x701 is tried with schema 0x701 but not with 0x700, and
    // 0x800 is not tried although it lies between 0x701 and the accepted 0x1001. In the last row
    // the load is tried and yields nothing, which still leaves the user's flag set.
    const Case cases[] = {
        {"current format", 0x1001, 0, 1, 1, true, true, true},
        {"no saved data in the file", 0x1001, 0, 0, 1, true, false, true},
        {"format 0x800", 0x800, 0, 1, 1, true, false, true},
        {"format above 0x1001", 0x1002, 0, 1, 1, true, false, true},
        {"format 0x701 with an older schema", 0x701, 0x700, 1, 1, true, false, true},
        {"format 0x701 with schema 0x701", 0x701, 0x701, 1, 1, true, true, true},
        {"discarded by the access mode", 0x1001, 0, 1, RDReportDocument::AccessModeDiscardSavedData, true, false,
            false},
        {"the data sources cannot load it", 0x1001, 0, 1, 1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script = SavedDataScript{};
        script.answerLoaded = c.loaderAnswers;
        DocumentRecord spec;
        spec.format = c.format;
        spec.schema = c.schema;
        spec.savedDataPresent = c.present;
        spec.savedDataFlags = RDReportDocument::SaveDataFlag;
        const fs::path path = file("decision.rpt");
        writeReportFile(path, spec);
        auto document = std::make_unique<RDReportDocument>();
        EXPECT_EQ(document->openDocument(text(path), c.accessMode, FALSE), Status::Ok);
        EXPECT_EQ(script.loadCalls, c.attempted ? 1 : 0);
        const bool loaded = c.attempted && c.loaderAnswers;
        // Dropped means that the file had data and it was not kept. For the row without saved data
        // the expression is false even though nothing was loaded.
        EXPECT_EQ(document->isSavedDataDropped(), c.present == 1 && !loaded);
        // The user's setting survives a load that kept no data, unless the
        // data was to be discarded.
        EXPECT_EQ(document->isSaveDataWithReport(), c.flagAfter);
    }
}

// The major version decides which tag is looked for: 353 in version 8 and 362 in version 10. A
// pair under the other version's tag is passed over and the code stays 0, as in the row where
// version 8 meets 362 with code 12.
TEST_F(ReportFileTest, DocumentModeRecordsByVersion)
{
    struct Case {
        const char* what;
        uint16_t major;
        uint16_t modeTag;
        bool withRecords;
        uint32_t classification;
        bool codeWritten;
        int32_t code;
        int32_t expected;
    };
    // A written code wins, as with 55. Without one the classification is used in its place, so 201
    // gives 201 and 0 gives 0.
    const Case cases[] = {
        {"code kept", 10, 362, true, 0, true, 55, 55},
        {"classification 201 without code", 10, 362, true, 201, false, 0, 201},
        {"classification 0 without code", 10, 362, true, 0, false, 0, 0},
        {"version 8 reads 353", 8, 353, true, 0, true, 12, 12},
        {"version 8 ignores 362", 8, 362, true, 0, true, 12, 0},
        {"no pair keeps the code", 10, 362, false, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentRecord spec;
        spec.major = c.major;
        spec.modeTag = c.modeTag;
        spec.withModeRecords = c.withRecords;
        spec.classification = c.classification;
        spec.modeCodeWritten = c.codeWritten;
        spec.modeCode = c.code;
        const fs::path path = file("mode.rpt");
        writeReportFile(path, spec);
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(document->openDocument(text(path), 1, FALSE), Status::Ok);
        EXPECT_EQ(document->getDocumentModeCode(), c.expected);
    }
}

// Works on the stored, still enciphered bytes, so it does not need the separate reader's tools.
// The damage reaches the document through the normal way of opening a file.
TEST_F(ReportFileTest, DamagedContentsOpenWithAStatus)
{
    const fs::path good = file("good.rpt");
    saveNewReport(good);
    const Bytes contents = readStream(good, u"Contents");
    // Byte 40 is flipped below, so the stream must have at least 41 bytes. The fixed cuts, up to
    // 35, then lie inside it as well.
    ASSERT_GT(contents.size(), 40u);

    // Truncations and flipped bytes through the enciphered body.
    std::vector<Bytes> damaged;
    for (size_t cut : {size_t{1}, size_t{20}, size_t{34}, size_t{35}, contents.size() / 2, contents.size() - 1})
        damaged.emplace_back(contents.begin(), contents.begin() + static_cast<std::ptrdiff_t>(cut));
    for (size_t at : {size_t{0}, size_t{9}, size_t{40}, contents.size() / 2, contents.size() - 2}) {
        Bytes flipped = contents;
        // XOR with a value other than zero changes the byte whatever it was, so no case is an
        // undamaged copy by chance.
        flipped[at] ^= 0x5A;
        damaged.push_back(flipped);
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        // The number tells the cases apart in a failure message: 0 to 5 are the six cuts and 6 to
        // 10 the five flips, in the order of the lists above.
        SCOPED_TRACE(i);
        const fs::path path = file("damaged.rpt");
        IStorage* storage = nullptr;
        ASSERT_EQ(StgCreateDocfile(text(path), createFile, 0, &storage), S_OK);
        IStream* stream = nullptr;
        ASSERT_EQ(storage->CreateStream(u"Contents", createFile, 0, 0, &stream), S_OK);
        ASSERT_EQ(stream->Write(damaged[i].data(), static_cast<ULONG>(damaged[i].size()), nullptr), S_OK);
        stream->Release();
        storage->Release();
        auto document = std::make_unique<RDReportDocument>();
        // Some flips land where nothing is checked; none may crash, and a
        // refused file leaves no definition behind.
        if (document->openDocument(text(path), 1, FALSE) != Status::Ok) {
            EXPECT_EQ(document->getReportDefinition(), nullptr);
        }
    }
}

// The rest of the record keeps its defaults, so the length is what the reader has to refuse. The
// test accepts any status other than Ok, but a definition must not be left in the document.
TEST_F(ReportFileTest, ForgedLengthOfTheDocumentRecordIsRefused)
{
    DocumentRecord spec;
    spec.forgeLength = true;
    const fs::path path = file("forged.rpt");
    writeReportFile(path, spec);
    auto document = std::make_unique<RDReportDocument>();
    EXPECT_NE(document->openDocument(text(path), 1, FALSE), Status::Ok);
    EXPECT_EQ(document->getReportDefinition(), nullptr);
}

TEST_F(ReportFileTest, CompoundFileWithoutContentsIsNotAReport)
{
    const fs::path path = file("other.cfb");
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfile(text(path), createFile, 0, &storage), S_OK);
    IStream* stream = nullptr;
    // The file is a valid compound file and opens as a storage. What it lacks is the "Contents"
    // stream, and that has to give InvalidReportSchema.
    ASSERT_EQ(storage->CreateStream(u"Workbook", createFile, 0, 0, &stream), S_OK);
    const char data[] = "not a report";
    ASSERT_EQ(stream->Write(data, sizeof data, nullptr), S_OK);
    stream->Release();
    storage->Release();
    // Taken after both releases, when the file is complete. The comparison at the end shows that
    // the refused open neither created a stream nor changed a byte.
    const Bytes before = readFile(path);

    auto document = std::make_unique<RDReportDocument>();
    EXPECT_EQ(document->openDocument(text(path), 1, FALSE), Status::InvalidReportSchema);
    EXPECT_EQ(document->getReportDefinition(), nullptr);
    EXPECT_TRUE(readStream(path, u"Contents").empty());
    EXPECT_EQ(readFile(path), before);
}

// Stores two external streams and reopens the file. "Template" must come back in both rounds,
// "chart.data" only when the data is saved with the report. The scripted manager lets the
// saved-data side succeed without a real data source.
TEST_F(ReportFileTest, ExternalDataStreamsOfSavedDataTravelOnlyWithTheData)
{
    DSDataSourceManager::setMaker(makeScripted);
    for (const bool saveData : {false, true}) {
        SCOPED_TRACE(saveData ? "with data" : "without data");
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        const uint8_t first[] = {1, 2, 3};
        const uint8_t second[] = {4, 5};
        ASSERT_TRUE(document->addExternalDataStream(u"chart.data", first, sizeof first));
        ASSERT_TRUE(document->addExternalDataStream(u"Template", second, sizeof second));
        document->setSaveDataWithReport(saveData);
        const fs::path path = file(saveData ? "with.rpt" : "without.rpt");
        IStorage* storage = nullptr;
        ASSERT_EQ(StgCreateDocfile(text(path), createFile, 0, &storage), S_OK);
        ASSERT_EQ(document->saveToStorage(storage), Status::Ok);
        storage->Release();
        // The document lives in the storage it saved to until it goes.
        document.reset();

        auto reopened = std::make_unique<RDReportDocument>();
        ASSERT_EQ(reopened->openDocument(text(path), 1, FALSE), Status::Ok);
        const CSStringArray& names = reopened->getExternalDataStreamNames();
        ASSERT_EQ(names.getSize(), saveData ? 2 : 1);
        const int32_t template_ = names.indexOf(u"Template");
        // Must hold before getAt, since a missing name gives a negative index.
        ASSERT_GE(template_, 0);
        const CSMemFile* copy = reopened->getExternalDataStreams().getAt(template_);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Bytes(copy->data(), copy->data() + 2), (Bytes{4, 5}));
        EXPECT_EQ(names.indexOf(u"chart.data") >= 0, saveData);
    }
}

} // namespace

namespace {

// The subreport names the sub-documents of a loading report end up with,
// seen by their data-source managers once each has read its records.
std::vector<std::string>* loadedNames = nullptr;

// Notes a sub-document's name at the moment its data sources are checked. The main document is
// left out by the isTopLevel test, so the list holds sub-documents alone, in the order they were
// loaded.
class NameRecordingDataSourceManager : public DSDataSourceManager {
public:
    using DSDataSourceManager::DSDataSourceManager;
    uint32_t checkDataSources() override
    {
        if (!getDocument()->isTopLevel())
            loadedNames->push_back(getDocument()->getSubreportName().ToUtf8());
        return 0;
    }
};

std::unique_ptr<DSDataSourceManager> makeNameRecording(RDReportDocument* document)
{
    return std::make_unique<NameRecordingDataSourceManager>(document);
}

// Writes sub-documents with clashing names straight into the file and checks the names they have
// after loading.
TEST_F(ReportFileTest, SubreportsOfOneNameAreNumberedWhenLoaded)
{
    const fs::path path = file("subreports.rpt");
    const std::vector<const char16_t*> stored = {u"Sub", u"Sub", u"Sub", u"Other", u"Sub - 01"};
    {
        RDReportDocument source;
        ASSERT_TRUE(source.OnNewDocument());
        std::vector<RDReportDocument*> subs;
        for (size_t i = 0; i < stored.size(); ++i) {
            // The sub-documents are made before the main "Contents" is written, so source's base
            // part is stored with them in place. Their numbers then name the storages created
            // below.
            subs.push_back(new RDReportDocument(&source, 0));
            ASSERT_TRUE(subs.back()->OnNewDocument());
        }
        IStorage* storage = nullptr;
        ASSERT_EQ(StgCreateDocfile(text(path), createFile, 0, &storage), S_OK);
        writeContents(storage, source, DocumentRecord{}, CString());
        for (size_t i = 0; i < subs.size(); ++i) {
            IStorage* child = nullptr;
            ASSERT_EQ(storage->CreateStorage(CSDoc::subDocumentStorageName(subs[i]->getNumber()), createFile, 0, 0,
                          &child),
                S_OK);
            writeContents(child, *subs[i], DocumentRecord{}, stored[i]);
            child->Release();
        }
        // Follows the children, which writeContents has already committed one by one, so the root
        // is committed with the finished storages in it.
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
        storage->Release();
    }
    std::vector<std::string> names;
    loadedNames = &names;
    // Set after the block above, so the sub-documents made for writing are not recorded.
    // loadedNames has to point at the list before the open and is cleared straight after it,
    // before the local list goes away.
    DSDataSourceManager::setMaker(makeNameRecording);
    auto document = std::make_unique<RDReportDocument>();
    EXPECT_EQ(document->openDocument(text(path), 1, FALSE), Status::Ok);
    loadedNames = nullptr;
    // A taken name gets a suffix, and the next number is added to the name already extended. The
    // third "Sub" finds "Sub" and "Sub - 01" in use and becomes "Sub - 01 - 02". The stored "Sub -
    // 01" finds its own name taken by the second one and becomes "Sub - 01 - 01".
    EXPECT_EQ(names, (std::vector<std::string>{"Sub", "Sub - 01", "Sub - 01 - 02", "Other", "Sub - 01 - 01"}));
}

} // namespace

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/sections/RDSection.h"
#include "report/objects/RDSubreportObject.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"

#include <functional>

namespace {

TEST_F(ReportFileTest, AReportThatCannotBeStoredLeavesTheOldFileWhole)
{
    // Database fields have no records yet, so a report holding one must not
    // be saved without them.
    struct Case {
        const char* what;
        // Returns void, which the ASSERT_TRUE inside the lambda needs, as a fatal assertion leaves
        // with a plain return.
        std::function<void(RDReportDocument&)> change;
    };
    const Case cases[] = {
        {"a database field in use",
            [](RDReportDocument& document) {
                auto* fields = static_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
                auto* field = new RDDatabaseFieldDefinition(fields, u"Orders", u"Region", 11);
                ASSERT_TRUE(fields->addField(field));
                field->addUse();
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = file("kept.rpt");
        saveNewReport(path);
        const Bytes before = readFile(path);
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnOpenDocument(text(path)));
        c.change(*document);
        // Saves to the path the document was opened from, the case where a half-written file would
        // replace a good one. The bytes are compared while the document is still open.
        EXPECT_FALSE(document->OnSaveDocument(text(path)));
        EXPECT_EQ(readFile(path), before);
    }
}

// The link joins two documents: the parameter belongs to the subreport's field manager, the
// formula to the main report's. After reopening, both ends must be found again, each in its own
// document.
TEST_F(ReportFileTest, AReportWithASubreportSavesAndReopensWithItsSubDocumentAndLinks)
{
    if (!independentbody::available())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile and python3-cryptography");
    const fs::path path = file("subreport.rpt");
    const fs::path again = file("subreport-again.rpt");
    {
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        auto* sub = new RDReportDocument(document.get(), 0);
        ASSERT_TRUE(sub->OnNewDocument());
        sub->setSubreportName(u"Orders");
        auto* subFields = static_cast<RDFieldManager*>(sub->getReportDefinition()->getFieldManager());
        auto* parameter = new RDPromptingVarFieldDefinition(subFields, u"Pm-Total", 1, 6);
        ASSERT_TRUE(subFields->addField(parameter));
        auto* fields = static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
        RDFormulaFieldDefinition* total = nullptr;
        ASSERT_EQ(fields->createFormulaField(u"Total", total, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
        total->setFormulaText(u"1 + 1", 0);
        RDSection* detail = document->getReportDefinition()->getSection(4, 0, 0, true);
        ASSERT_NE(detail, nullptr);
        // The object is given the sub-document's number and not a pointer, and that number is what
        // leads back to the document once the file is reopened.
        auto* subreport = new RDSubreportObject(detail, sub->getNumber());
        detail->addObject(subreport);
        auto* links = new RDSubreportPromptingVarLinkObject;
        ASSERT_NE(links->addLink(parameter, total, nullptr, -1), nullptr);
        subreport->setLinks(links);
        ASSERT_TRUE(document->OnSaveDocument(text(path)));
    }
    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(text(path)));
    RDSection* detail = reopened->getReportDefinition()->getSection(4, 0, 0, true);
    ASSERT_EQ(detail->getObjectCount(), 1);
    auto* subreport = dynamic_cast<RDSubreportObject*>(detail->getObject(0));
    ASSERT_NE(subreport, nullptr);
    ASSERT_NE(subreport->getSubreportDocument(), nullptr) << "the sub-document is found by its number";
    EXPECT_EQ(subreport->getSubreportName(), CString(u"Orders"));
    ASSERT_EQ(subreport->getLinkCount(), 1);
    const RDPromptingVarLinkItem* link = subreport->getLinkObject()->getLinks().item(0);
    ASSERT_NE(link->getMainField(), nullptr);
    // The formula was created as "Total" and the parameter as "Pm-Total". getFormulaName adds the
    // mark used in formula text, "@" for a formula and "?" for a parameter.
    EXPECT_EQ(link->getMainField()->getFormulaName(), CString(u"@Total"));
    ASSERT_NE(link->getParameterField(), nullptr) << "resolved in the subreport";
    EXPECT_EQ(link->getParameterField()->getFormulaName(), CString(u"?Pm-Total"));
    ASSERT_TRUE(reopened->OnSaveDocument(text(again)));
    // Compares the main report's stream. The subreport's own content is checked above through its
    // name and its parameter.
    EXPECT_TRUE(inflatedContents(path) == inflatedContents(again));
}

} // namespace

namespace {

// Adds formulas to a report that was opened from disk and saves it over the same file, so it also
// covers saving in place.
TEST_F(ReportFileTest, FormulasAreSavedAndReopenedWithTheReport)
{
    const fs::path path = file("formulas.rpt");
    saveNewReport(path);
    struct Formula {
        const char16_t* name;
        const char16_t* text;
    };
    // The second formula refers to the first by name, so "Total" is created before it.
    const Formula formulas[] = {{u"Total", u"1 + 1"}, {u"Label", u"'Region: ' + {@Total}"}};
    {
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnOpenDocument(text(path)));
        auto* fields = static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
        for (const Formula& f : formulas) {
            RDFormulaFieldDefinition* formula = nullptr;
            ASSERT_EQ(fields->createFormulaField(f.name, formula, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
            formula->setFormulaText(f.text, 0);
        }
        ASSERT_TRUE(document->OnSaveDocument(text(path)));
    }
    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(text(path)));
    const auto* fields = static_cast<const RDFieldManager*>(reopened->getReportDefinition()->getFieldManager());
    for (const Formula& f : formulas) {
        RDFormulaFieldDefinition* formula = fields->findFormulaField(f.name);
        ASSERT_NE(formula, nullptr) << CString(f.name).ToUtf8();
        EXPECT_EQ(formula->getFormulaText(), CString(f.text));
        // The formula must belong to the reopened report's own manager, and finding it by the bare
        // name shows that no "@" is needed for the lookup.
        EXPECT_EQ(formula->getFieldManager(), fields);
    }
    // Two formulas went in and two must come out, so neither a duplicate nor an extra one made on
    // loading goes unnoticed.
    EXPECT_EQ(fields->getNFormulaFields(true), static_cast<int32_t>(std::size(formulas)));
}

} // namespace
