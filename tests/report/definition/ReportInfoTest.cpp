// The report information stream of a report's compound file: what is
// written, and how short, damaged and missing streams read back.
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/strings/CSString.h"
#include "foundation/records/RDReportFileArchive.h"
#include "platform/storage/StorageApi.h"
#include "report/definition/RDReportInfo.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// STGM_CREATE replaces an existing element of the same name. Streams inside a compound file have
// to be opened with exclusive sharing, so the mode serves both the file and its streams.
constexpr DWORD createExclusiveMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// Plain copy of one list entry, so whole lists can be compared by value and in order.
struct Library {
    std::u16string name;
    std::vector<std::u16string> functions;
    bool operator==(const Library&) const = default;
};

using Libraries = std::vector<Library>;

// Used by the test framework to print a mismatch, for example xplmath([Square][Cube]). The
// brackets make leading and trailing blanks in a function name visible.
std::ostream& operator<<(std::ostream& out, const Library& library)
{
    out << CString(library.name.c_str()).ToUtf8() << "(";
    for (const std::u16string& function : library.functions)
        out << "[" << CString(function.c_str()).ToUtf8() << "]";
    return out << ")";
}

// Copies the list in its own order without sorting, so a comparison also checks the order of
// libraries and functions.
Libraries librariesOf(const RDReportInfo& info)
{
    Libraries libraries;
    const UFUsedFunctionsInUFLArray& list = info.getUsedFunctions();
    for (int32_t i = 0; i < list.getSize(); ++i) {
        Library library{std::u16string(list.getEntry(i)->getLibraryName().GetString()), {}};
        const CSStringArray& names = list.getEntry(i)->getFunctionNames();
        for (int32_t j = 0; j < names.getSize(); ++j)
            library.functions.emplace_back(names.getAt(j).GetString());
        libraries.push_back(library);
    }
    return libraries;
}

// Returns void because the ASSERT macros need it. A failed add leaves this function but not the
// calling test, which goes on with a shorter list.
void fill(RDReportInfo& info, const Libraries& libraries)
{
    for (const Library& library : libraries) {
        CSStringArray names;
        for (const std::u16string& function : library.functions)
            ASSERT_TRUE(names.add(CString(function.c_str())));
        ASSERT_TRUE(info.getUsedFunctions().add(new UFUsedFunctionsInUFL(CString(library.name.c_str()), names)));
    }
}

struct Flags {
    uint16_t library = 0;
    uint16_t interpretedText = 0;
    uint16_t charts = 0;
    uint16_t maps = 0;
};

// One record as it stands in the stream.
struct SeenRecord {
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    // Filled for the flag records and left at 0 for others. It is signed, so a flag written as
    // 0xFFFF shows up as -1.
    int16_t value = 0;
    bool operator==(const SeenRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SeenRecord& record)
{
    return out << "{tag " << record.tag << ", version " << record.version << ", length " << record.length
               << ", value " << record.value << "}";
}

using StreamWriter = std::function<uint32_t(CSRecordArchive&)>;

uint32_t writeEmptyInfoRecord(CSRecordArchive& archive, uint16_t tag, uint16_t version = RDReportInfo::RecordVersion)
{
    // A status other than 0 is an error and is passed straight up; the same pattern runs through
    // the writers below.
    if (uint32_t status = archive.beginRecord(tag, version, 0))
        return status;
    return archive.endRecord();
}

uint32_t writeStrings(CSRecordArchive& archive, const std::vector<std::u16string>& texts)
{
    for (const std::u16string& text : texts) {
        if (uint32_t status = archive.writeString(text.c_str()))
            return status;
    }
    return Status::Ok;
}

// Record 4 as a writer would leave it: the count, the names and then only
// the function lists given (each its count and names).
uint32_t writeUsedFunctions(CSRecordArchive& archive, uint16_t count, const std::vector<std::u16string>& names,
    const std::vector<std::pair<uint32_t, std::vector<std::u16string>>>& lists,
    uint16_t version = RDReportInfo::RecordVersion)
{
    if (uint32_t status = archive.beginRecord(RDReportInfo::UsedFunctionsTag, version, 4))
        return status;
    // The count is written as given and not checked against the names or lists. Cases use this to
    // announce more than they write, such as 3 libraries with one name.
    if (uint32_t status = archive.writeWord(count))
        return status;
    if (uint32_t status = writeStrings(archive, names))
        return status;
    for (const auto& [functionCount, functions] : lists) {
        // Function counts take a double word, while the library count above takes a word. A reader
        // has to use the same widths or it loses its place.
        if (uint32_t status = archive.writeDword(functionCount))
            return status;
        if (uint32_t status = writeStrings(archive, functions))
            return status;
    }
    return archive.endRecord();
}

class ReportInfoTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_path = m_folder.path() / "report.lmr";
        // The fixture holds the file open exclusively through m_root for the whole test, so
        // streams are reached through this pointer.
        ASSERT_EQ(StgCreateDocfile(CString::FromUtf8(m_path.string()), createExclusiveMode, 0, &m_root), S_OK);
    }
    void TearDown() override
    {
        // Null when the file could not be created or reopened, so the release has to be
        // conditional.
        if (m_root)
            m_root->Release();
        ReportTest::TearDown();
    }

    bool streamExists() const
    {
        IStream* stream = nullptr;
        if (FAILED(m_root->OpenStream(RDReportInfo::StreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                &stream)))
            return false;
        // Released at once, since a stream left open in exclusive mode would make the next open
        // fail.
        stream->Release();
        return true;
    }

    // Replaces the stream with records written by `write` in the stream's
    // own archive settings.
    void writeStream(const StreamWriter& write)
    {
        auto file = std::make_unique<CSOleStreamFile>();
        ASSERT_TRUE(file->createStream(m_root, RDReportInfo::StreamName, createExclusiveMode));
        // The archive takes the file over from the unique_ptr, and the setting below makes it
        // close the file when it goes. Until this point an early return frees the file through the
        // unique_ptr.
        RDReportFileArchive archive(file.release(), RDReportInfo::RecordVersion, 0);
        archive.setCloseFileOnDestroy(true);
        ASSERT_EQ(write(archive), Status::Ok);
        // Flushing explicitly makes a late write error visible as a status before the archive is
        // destroyed.
        ASSERT_EQ(archive.flush(), Status::Ok);
    }

    // Every record of the stream in order; flag records with their value.
    std::vector<SeenRecord> recordsOfStream()
    {
        std::vector<SeenRecord> seen;
        auto file = std::make_unique<CSOleStreamFile>();
        if (!file->openStream(m_root, RDReportInfo::StreamName, STGM_READ | STGM_SHARE_EXCLUSIVE)) {
            // ADD_FAILURE and not ASSERT, because ASSERT can't be used in a function that returns
            // a value.
            ADD_FAILURE() << "no stream";
            return seen;
        }
        // Read before the file is handed to the archive, as the unique_ptr is empty afterwards.
        const uint32_t streamLength = file->getLength();
        RDReportFileArchive archive(file.release(), 0x700, 0);
        archive.setCloseFileOnDestroy(true);
        while (archive.getPosition() < streamLength) {
            SeenRecord record;
            if (archive.readRecordHeader(record.tag, record.version, record.length) != Status::Ok) {
                ADD_FAILURE() << "bad record header after " << seen.size() << " records";
                // Without a valid header the start of the next record is unknown, so the records
                // read so far are returned.
                break;
            }
            // Relies on the four flag tags being consecutive, 5 to 8. Each such record must hold
            // one short and nothing more.
            if (record.tag >= RDReportInfo::LibraryFlagTag && record.tag <= RDReportInfo::MapsTag) {
                EXPECT_EQ(archive.readShort(record.value), Status::Ok);
                EXPECT_EQ(archive.bytesLeftInRecord(), 0u) << record;
            }
            // Moves past the contents of records that are not decoded here, so the next pass
            // starts at a header.
            EXPECT_EQ(archive.skipRestOfRecord(), Status::Ok);
            seen.push_back(record);
        }
        return seen;
    }

    std::filesystem::path m_path;
    IStorage* m_root = nullptr;
};

struct RoundTripCase {
    const char* name;
    Libraries libraries;
    Flags flags;
};

TEST_F(ReportInfoTest, StoredLibrariesReadBackInOrderWithTheirFunctions)
{
    // Flags are non-zero in most cases, so the zeros expected after reading show that they were
    // left alone and not just written as 0.
    const RoundTripCase cases[] = {
        {"no library", {}, {0, 0, 0, 0}},
        {"one library, one function", {{u"xplmath", {u"Square"}}}, {1, 0, 0, 0}},
        {"libraries in list order", {{u"xplz", {u"Last", u"First"}}, {u"xpla", {u"Only"}}}, {2, 1, 0, 1}},
        {"library without functions", {{u"xplempty", {}}, {u"xplfull", {u"F"}}}, {1, 1, 1, 1}},
        {"texts beyond ASCII", {{u"xplbücher", {u"Größe", u"取得"}}}, {0, 0, 1, 0}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RDReportInfo written;
            fill(written, c.libraries);
            written.setLibraryFlag(c.flags.library);
            written.setHasInterpretedText(c.flags.interpretedText);
            written.setHasCharts(c.flags.charts);
            written.setHasMaps(c.flags.maps);
            // All cases share one storage, so each write also has to replace the stream of the
            // case before.
            ASSERT_EQ(written.writeToStorage(m_root), Status::Ok);
        }
        RDReportInfo read;
        EXPECT_EQ(read.readFromStorage(m_root), Status::Ok);
        EXPECT_EQ(librariesOf(read), c.libraries);
        // The flags are written for other readers; this one does not take them.
        EXPECT_EQ(read.getLibraryFlag(), 0);
        EXPECT_EQ(read.getHasInterpretedText(), 0);
        EXPECT_EQ(read.getHasCharts(), 0);
        EXPECT_EQ(read.getHasMaps(), 0);
    }
}

TEST_F(ReportInfoTest, StreamHoldsTheSevenRecordsInOrderWithTheFlagsAsWritten)
{
    RDReportInfo info;
    fill(info, {{u"xplmath", {u"Square", u"Cube"}}});
    info.setLibraryFlag(3);
    info.setHasInterpretedText(1);
    info.setHasCharts(0);
    // All 16 bits set: the stream check below reads them back as the signed value -1.
    info.setHasMaps(0xFFFF);
    ASSERT_EQ(info.writeToStorage(m_root), Status::Ok);

    const std::vector<SeenRecord> seen = recordsOfStream();
    // Must stop the test on a mismatch, because the loop indexes two arrays of seven entries by
    // the stream's record count.
    ASSERT_EQ(seen.size(), 7u);
    // The used functions (4) stand before the flags (5 to 8), and an empty record 1 closes the
    // stream. The reader depends on this order, as it does not look for record 4 behind a flag.
    const uint16_t tags[] = {0, 4, 5, 6, 7, 8, 1};
    const int16_t values[] = {0, 0, 3, 1, 0, -1, 0};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].tag, tags[i]) << i;
        EXPECT_EQ(seen[i].version, RDReportInfo::RecordVersion) << seen[i];
        EXPECT_EQ(seen[i].value, values[i]) << seen[i];
    }
    EXPECT_EQ(seen.front().length, 0u);
    EXPECT_EQ(seen.back().length, 0u);
    EXPECT_GT(seen[1].length, 0u);
}

TEST_F(ReportInfoTest, WritingAgainReplacesTheStream)
{
    {
        RDReportInfo first;
        // Larger than the second list, so remains of the old stream would show up as extra
        // libraries or functions.
        fill(first, {{u"xplold", {u"A", u"B"}}, {u"xplgone", {u"C"}}});
        ASSERT_EQ(first.writeToStorage(m_root), Status::Ok);
    }
    const Libraries second{{u"xplnew", {u"D"}}};
    {
        RDReportInfo info;
        fill(info, second);
        ASSERT_EQ(info.writeToStorage(m_root), Status::Ok);
    }
    RDReportInfo read;
    EXPECT_EQ(read.readFromStorage(m_root), Status::Ok);
    EXPECT_EQ(librariesOf(read), second);
}

struct StreamCase {
    const char* name;
    StreamWriter write;
    Libraries expected;
};

TEST_F(ReportInfoTest, ShortAndDamagedStreamsKeepWhatCouldBeRead)
{
    const StreamCase cases[] = {
        {"names only, nothing after them",
            [](CSRecordArchive& a) {
                if (uint32_t s = writeEmptyInfoRecord(a, 0))
                    return s;
                // Two names but no function lists: the record ends where the first function count
                // should be, so neither library is kept.
                if (uint32_t s = writeUsedFunctions(a, 2, {u"xpla", u"xplb"}, {}))
                    return s;
                return writeEmptyInfoRecord(a, 1);
            },
            {}},
        {"count 0",
            [](CSRecordArchive& a) { return writeUsedFunctions(a, 0, {}, {}); },
            {}},
        {"function names trimmed, library names as written",
            [](CSRecordArchive& a) {
                // Blanks and tabs around function names are dropped, while the library name keeps
                // its own, including the two in front.
                return writeUsedFunctions(a, 1, {u"  xpl spaced "}, {{3, {u"  Left", u"Right\t ", u" Both "}}});
            },
            {{u"  xpl spaced ", {u"Left", u"Right", u"Both"}}}},
        {"second library's names cut short",
            [](CSRecordArchive& a) {
                // The second library announces three functions and has one. It is dropped as a
                // whole, with "Two", while the complete first library stays.
                return writeUsedFunctions(a, 2, {u"xpla", u"xplb"}, {{1, {u"One"}}, {3, {u"Two"}}});
            },
            {{u"xpla", {u"One"}}}},
        {"a function count far beyond the record",
            [](CSRecordArchive& a) {
                // Announces 2147483647 functions and writes one. Reading must end with the record,
                // and the incomplete library is not kept.
                return writeUsedFunctions(a, 1, {u"xpla"}, {{0x7FFFFFFF, {u"One"}}});
            },
            {}},
        {"a negative function count reads as none",
            [](CSRecordArchive& a) {
                // 0xFFFFFFFF is -1 as a signed number. The library is kept without functions and
                // reading goes on with the next list.
                return writeUsedFunctions(a, 2, {u"xpla", u"xplb"}, {{0xFFFFFFFF, {}}, {1, {u"F"}}});
            },
            {{u"xpla", {}}, {u"xplb", {u"F"}}}},
        {"library names cut short",
            [](CSRecordArchive& a) { return writeUsedFunctions(a, 3, {u"xpla"}, {}); },
            {}},
        {"used functions behind a flag record are not searched for",
            [](CSRecordArchive& a) {
                // Tag 5 in front ends the search, so the complete record 4 behind it stays unread.
                if (uint32_t s = writeEmptyInfoRecord(a, 5))
                    return s;
                return writeUsedFunctions(a, 1, {u"xpla"}, {{1, {u"F"}}});
            },
            {}},
        {"unknown records before it are skipped",
            [](CSRecordArchive& a) {
                if (uint32_t s = writeEmptyInfoRecord(a, 0))
                    return s;
                // Tags 0 and 3 are passed over, unlike tag 5 in the case above.
                if (uint32_t s = writeEmptyInfoRecord(a, 3))
                    return s;
                return writeUsedFunctions(a, 1, {u"xpla"}, {{1, {u"F"}}});
            },
            {{u"xpla", {u"F"}}}},
        {"a newer record version",
            [](CSRecordArchive& a) { return writeUsedFunctions(a, 1, {u"xpla"}, {{1, {u"F"}}}, 0x801); },
            {}},
        {"an empty stream",
            [](CSRecordArchive&) { return uint32_t{Status::Ok}; },
            {}},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeStream(c.write);
        RDReportInfo read;
        // Damage is not an error to the caller: the status stays Ok and no current error is set,
        // so the list is the one sign of what was lost.
        EXPECT_EQ(read.readFromStorage(m_root), Status::Ok);
        EXPECT_EQ(librariesOf(read), c.expected);
        EXPECT_EQ(currentErrorCode(), 0u);
    }
}

TEST_F(ReportInfoTest, ReportWithoutTheStreamOpensWithEmptyInformation)
{
    ASSERT_FALSE(streamExists());
    RDReportInfo read;
    EXPECT_EQ(read.readFromStorage(m_root), Status::Ok);
    EXPECT_EQ(read.getUsedFunctions().getSize(), 0);
    EXPECT_EQ(currentErrorCode(), 0u);
    // Reading must not create the stream as a side effect.
    EXPECT_FALSE(streamExists());
}

TEST_F(ReportInfoTest, StreamThatCannotBeCreatedIsMemoryFull)
{
    // The exclusive handle has to go before the file can be opened again. Setting the pointer to
    // null keeps TearDown from releasing it twice if the reopening fails.
    m_root->Release();
    m_root = nullptr;
    // Opened for reading, so creating the stream must fail. The write reports this as MemoryFull
    // whatever the cause in the storage was.
    ASSERT_EQ(StgOpenStorage(CString::FromUtf8(m_path.string()), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                  0, &m_root),
        S_OK);
    RDReportInfo info;
    fill(info, {{u"xpla", {u"F"}}});
    EXPECT_EQ(info.writeToStorage(m_root), Status::MemoryFull);
    EXPECT_FALSE(streamExists());
}

TEST_F(ReportInfoTest, ReadingAppendsToTheListItHolds)
{
    {
        RDReportInfo written;
        fill(written, {{u"xplb", {u"G"}}});
        ASSERT_EQ(written.writeToStorage(m_root), Status::Ok);
    }
    RDReportInfo read;
    // An entry already in the list stays in front of what is read. Code that wants the stored list
    // alone has to start from an empty object.
    fill(read, {{u"xpla", {u"F"}}});
    EXPECT_EQ(read.readFromStorage(m_root), Status::Ok);
    const Libraries expected{{u"xpla", {u"F"}}, {u"xplb", {u"G"}}};
    EXPECT_EQ(librariesOf(read), expected);
}

} // namespace
