// Export jobs built from the export option record: every FormatType and
// DestinationType row gives its library, index and option block byte for
// byte; types without a row and page ranges a block cannot hold are
// refused; the library names agree with those a type put gives; the blocks
// and their texts are wiped when the job's blocks are freed.
#include "automation/export/CMExportJobOptions.h"
#include "automation/export/CMExportJobTable.h"
#include "automation/export/CMExportLibraryNames.h"
#include "automation/export/CMExportOptionRecord.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "foundation/module/PEApp.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns a message number into the error code the supervisor returns for it: number 5 would give
// 0x80040205.
constexpr HRESULT jobTableMessageResult(uint32_t id)
{
    return MakeHResult(0x80040200u + id);
}

// A field of an expected block: its offset, width in bytes and value.
struct JobTableField {
    uint32_t offset;
    uint32_t width;
    uint64_t value;
};

// The bytes of a block of `size` holding `fields`, every other byte 0.
std::vector<uint8_t> jobTableBlock(uint16_t size, std::vector<JobTableField> fields)
{
    std::vector<uint8_t> bytes(size, 0);
    // A block begins with its own size in two bytes, so the field is added here and the tables
    // below leave it out. It goes in front, and a size of 84 gives the bytes 54 00 in hexadecimal.
    fields.insert(fields.begin(), JobTableField{0, 2, size});
    for (const JobTableField& field : fields) {
        // Writes the lowest byte first: 1011 is 0x3F3, so a field of width 2 becomes F3 03. A
        // field that reaches past the end of the block makes at() throw, so a wrong entry in an
        // expected table does not go unseen.
        for (uint32_t i = 0; i < field.width; ++i)
            bytes.at(field.offset + i) = static_cast<uint8_t>(field.value >> (8 * i));
    }
    return bytes;
}

uint64_t jobTableDouble(double value)
{
    // Gives the bit pattern of the number, so an eight-byte field can be written by the same loop
    // as the integers.
    return std::bit_cast<uint64_t>(value);
}

std::vector<uint8_t> jobTableBytesOf(const uint8_t* block)
{
    // No block gives an empty vector, which equals the {} in the rows of types that have no
    // options.
    if (!block)
        return {};
    // The length is read from the block's first two bytes, so a block that states a wrong size
    // already fails the comparison by its length.
    const uint16_t size = static_cast<uint16_t>(block[0] | block[1] << 8);
    return std::vector<uint8_t>(block, block + size);
}

// A record whose fields all differ from their reset values and from each
// other where they share a block, so that a field in the wrong place shows.
void fillJobTableRecord(CMExportOptionRecord& r)
{
    r.UseReportNumberFormat = 1;
    r.UseReportDateFormat = 0;
    // Two characters are given on purpose of the comparison: the block has room for one, and the
    // row of type 7 expects the first of them, the quote.
    r.CharStringDelimiter = CString(u"'x");
    r.CharFieldDelimiter = CString(u";");
    r.NumberOfLinesPerPage = 55;
    r.UseDefaultCharactersPerInch = 0;
    r.UserDefinedCharactersPerInch = 12;
    r.RTFExportAllPages = 0;
    // The page ranges are 2-3, 4-5, 6-7 and 8-9 for the four kinds of output, so a block that took
    // its pages from another format's fields would not match.
    r.RTFFirstPageNumber = 2;
    r.RTFLastPageNumber = 3;
    r.WORDWExportAllPages = 0;
    r.WORDWFirstPageNumber = 4;
    r.WORDWLastPageNumber = 5;
    r.PDFExportAllPages = 0;
    r.PDFFirstPageNumber = 6;
    r.PDFLastPageNumber = 7;
    r.TabHasColumnHeadings = 0;
    r.ExcelUseConstantColumnWidth = 0;
    r.ExcelConstantColumnWidth = 1234.5;
    r.ExcelUseTabularFormat = 1;
    r.ExcelAreaType = 3;
    r.ExcelAreaGroupNumber = 2;
    r.ExcelUseWorksheetFunctions = 1;
    r.ExcelPageBreaks = 0;
    r.ExcelConvertDateToString = 1;
    r.ExcelExportAllPages = 0;
    r.ExcelFirstPageNumber = 8;
    r.ExcelLastPageNumber = 9;
    r.ExcelChopPageHeader = 0;
    r.ExcelExportImagesInDataOnly = 1;
    r.ExcelUseFormatInDataOnly = 1;
    r.ExcelMaintainColumnAlignment = 1;
    r.ExcelMaintainRelativeObjectPosition = 0;
    r.ExcelShowGridlines = 1;
    r.ExcelExportPageAreaPair = 2;
    r.ODBCDataSourceName = CString(u"dsn");
    r.ODBCDataSourceUserID = CString(u"user");
    r.ODBCDataSourcePassword = CString(u"odbc secret");
    r.ODBCExportTableName = CString(u"table");
    r.HTMLFileName = CString(u"page.html");
    r.HTMLHasPageNavigator = 1;
    r.HTMLEnableSeparatedPages = 0;
    r.XMLFileName = CString(u"out.xml");
    r.XMLAllowMultipleFiles = 0;
    r.DiskFileName = CString(u"/tmp/out.file");
    r.MailToList = CString(u"to");
    r.MailCcList = CString(u"cc");
    r.MailSubject = CString(u"subject");
    r.MailMessage = CString(u"message");
    r.MailBccList = CString(u"bcc");
    r.MailUserName = CString(u"name");
    r.MailPassword = CString(u"mail secret");
    r.ExchangeProfile = CString(u"profile");
    r.ExchangePassword = CString(u"exchange secret");
    r.ExchangeDestinationType = 1011;
    r.ExchangeFolderPath = CString(u"folder");
    r.ApplicationFileName = CString(u"viewer");
    r.LotusDominoDatabaseName = CString(u"database");
    r.LotusDominoFormName = CString(u"form");
    r.LotusDominoComments = CString(u"comments");
}

// Library and index together select the format, as with types 5, 6 and 7, which share one library
// under the indexes 0, 1 and 2. They do not lead back to one type: 4 and 35 give the same library,
// index and block.
struct JobTableRow {
    int32_t type;
    const char16_t* library;
    uint32_t index;
    std::vector<uint8_t> block;
    // The texts the block's handles 1, 2 … name.
    std::vector<std::u16string> texts;
};

// These come from UseReportNumberFormat 1 and UseReportDateFormat 0 as set in fillJobTableRecord.
// A change to a value there has to be repeated in the blocks here.
const std::vector<uint8_t> NumberAndDate = jobTableBlock(10, {{2, 4, 1}, {6, 4, 0}});
// Has the same two fields as NumberAndDate but is 18 bytes long: the room for the delimiters is
// there and stays 0.
const std::vector<uint8_t> PlainSeparated = jobTableBlock(18, {{2, 4, 1}, {6, 4, 0}});
// Offsets that are not listed, such as 42 and 44, are expected to be 0, so the comparison covers
// the gaps as well. The page numbers 8 and 9 stand at 50 and 54, and the column width fills eight
// bytes from 10.
const std::vector<uint8_t> ExcelOfRecord = jobTableBlock(84,
    {{2, 4, 0}, {6, 4, 0}, {10, 8, jobTableDouble(1234.5)}, {18, 4, 1}, {22, 2, 3}, {24, 2, 2}, {26, 4, 1},
        {30, 4, 0}, {34, 4, 1}, {38, 4, 0}, {46, 4, 1}, {50, 4, 8}, {54, 4, 9}, {58, 4, 0}, {62, 4, 1},
        {66, 4, 1}, {70, 4, 1}, {74, 4, 0}, {78, 4, 1}, {82, 2, 2}});
// The 1 at offset 2 is the handle of the file name, not a flag; the name itself is checked through
// the row's texts. Four types share this block and differ in their index.
const std::vector<uint8_t> HtmlOfRecord = jobTableBlock(26, {{2, 4, 1}, {6, 4, 1}, {10, 4, 0}});

std::vector<JobTableRow> formatRows()
{
    // The 1 at offset 4 says that a range applies, the opposite sense of the record's
    // ExportAllPages fields, which are 0 here.
    const auto range = [](uint32_t first, uint32_t last) {
        return jobTableBlock(24, {{4, 4, 1}, {16, 4, first}, {20, 4, last}});
    };
    // Types 15, 16 and 17 are absent because they have no row in the job table; another test
    // checks that they are refused. Where a block names texts, it holds their handles, numbered
    // from 1 in the order of the last column: type 23 has the handles 1 to 4 at the offsets 2, 6,
    // 10 and 14.
    return {
        {1, u"XRFLM.DLL", 0, {}, {}},
        {2, u"XRFDIF.DLL", 0, NumberAndDate, {}},
        {3, u"XRFREC.DLL", 0, NumberAndDate, {}},
        {4, u"XRFRTF.DLL", 0, range(2, 3), {}},
        {5, u"XRFSEPV.DLL", 0, PlainSeparated, {}},
        {6, u"XRFSEPV.DLL", 1, PlainSeparated, {}},
        {7, u"XRFSEPV.DLL", 2, jobTableBlock(18, {{2, 4, 1}, {6, 4, 0}, {10, 2, u'\''}, {12, 4, 1}}), {u";"}},
        {8, u"XRFTEXT.DLL", 0, {}, {}},
        {9, u"XRFTEXT.DLL", 1, {}, {}},
        {10, u"XRFTEXT.DLL", 2, jobTableBlock(12, {{2, 2, 55}, {4, 4, 0}, {8, 4, 12}}), {}},
        {11, u"XRFWKS.DLL", 0, {}, {}},
        {12, u"XRFWKS.DLL", 1, {}, {}},
        {13, u"XRFWKS.DLL", 2, {}, {}},
        {14, u"XRFWORDW.DLL", 0, range(4, 5), {}},
        {18, u"XRFXLS.DLL", 0, {}, {}},
        {19, u"XRFXLS.DLL", 1, {}, {}},
        {20, u"XRFXLS.DLL", 2, {}, {}},
        {21, u"XRFXLS.DLL", 3, ExcelOfRecord, {}},
        {22, u"XRFXLS.DLL", 4, ExcelOfRecord, {}},
        {23, u"XRFODBC.DLL", 101, jobTableBlock(20, {{2, 4, 1}, {6, 4, 2}, {10, 4, 3}, {14, 4, 4}}),
            {u"dsn", u"user", u"odbc secret", u"table"}},
        {24, u"XRFHTML.DLL", 2, HtmlOfRecord, {u"page.html"}},
        {25, u"XRFHTML.DLL", 1, HtmlOfRecord, {u"page.html"}},
        {26, u"XRFHTML.DLL", 0, HtmlOfRecord, {u"page.html"}},
        {27, u"XRFXLS.DLL", 5, ExcelOfRecord, {}},
        {28, u"XRFXLS.DLL", 6, ExcelOfRecord, {}},
        {29, u"XRFXLS.DLL", 7, ExcelOfRecord, {}},
        {30, u"XRFXLS.DLL", 8, ExcelOfRecord, {}},
        {31, u"XRFPDF.DLL", 0, range(6, 7), {}},
        {32, u"XRFHTML.DLL", 3, HtmlOfRecord, {u"page.html"}},
        {33, u"XRFLM.DLL", 1, {}, {}},
        {34, u"XRFRDEF.DLL", 0, {}, {}},
        {35, u"XRFRTF.DLL", 0, range(2, 3), {}},
        {36, u"XRFXLS.DLL", 9, ExcelOfRecord, {}},
        {37, u"XRFXML.DLL", 0, jobTableBlock(8, {{2, 4, 1}, {6, 2, 0}}), {u"out.xml"}},
        {38, u"XRFXLS.DLL", 10, ExcelOfRecord, {}},
    };
}

std::vector<JobTableRow> destinationRows()
{
    // Types 2 and 3 have blocks of the same size but different layouts. Type 3 has the bcc text as
    // its third handle, which moves the subject from 3 to 4. Type 2 has no bcc text and leaves the
    // bytes 18 to 23 at 0. In type 4 the number 1011 is stored directly, between the handles.
    return {
        {1, u"XRDDISK.DLL", 0, jobTableBlock(6, {{2, 4, 1}}), {u"/tmp/out.file"}},
        {2, u"XRDMAPI.DLL", 0,
            jobTableBlock(34, {{2, 4, 1}, {6, 4, 2}, {10, 4, 3}, {14, 4, 4}, {24, 4, 5}, {28, 4, 6}}),
            {u"to", u"cc", u"subject", u"message", u"name", u"mail secret"}},
        {3, u"XRDVIM.DLL", 0,
            jobTableBlock(34, {{2, 4, 1}, {6, 4, 2}, {10, 4, 3}, {14, 4, 4}, {18, 4, 5}, {22, 4, 6}, {26, 4, 7}}),
            {u"to", u"cc", u"bcc", u"subject", u"message", u"name", u"mail secret"}},
        {4, u"XRDPOST.DLL", 0, jobTableBlock(18, {{2, 4, 1}, {6, 4, 2}, {10, 2, 1011}, {12, 4, 3}}),
            {u"profile", u"exchange secret", u"folder"}},
        {5, u"XRDAPP.DLL", 0, jobTableBlock(6, {{2, 4, 1}}), {u"viewer"}},
        {6, u"XRDNOTES.DLL", 3, jobTableBlock(16, {{2, 4, 1}, {6, 4, 2}, {10, 4, 3}}),
            {u"database", u"form", u"comments"}},
    };
}

std::vector<std::u16string> jobTableTexts(const CMExportJobOptions& job)
{
    std::vector<std::u16string> texts;
    // Handles run from 1 to count(), since 0 means no text. The texts are copied, so the result
    // does not depend on the job afterwards.
    for (uint32_t handle = 1; handle <= job.texts.count(); ++handle)
        texts.emplace_back(job.texts.find(handle));
    return texts;
}

class ExportJobTableTest : public ::testing::Test {
protected:
    ExportJobTableTest()
    {
        InstallPrintingSupervisors();
        document = new RDReportDocument;
    }
    // The document is reference counted, so it is released and not deleted. This body runs before
    // the members are destroyed, so the module and the reports still exist while the document
    // goes.
    ~ExportJobTableTest() override { document->ExternalRelease(); }

    // The steps that can fail are here and not in the constructor, where the ASSERT macros cannot
    // be used. They build on each other: the supervisor comes from the document and the record
    // from the supervisor.
    void SetUp() override
    {
        ASSERT_TRUE(document->OnNewDocument());
        ASSERT_EQ(document->getPrintingSupervisor(&supervisor), S_OK);
        ASSERT_EQ(supervisor->getExportOptionRecord(record), S_OK);
    }

    PEApp m_module;
    // A new report makes its data interface, whose engine an earlier test
    // may have released.
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
    CMPrintingSupervisor* supervisor = nullptr;
    CMExportOptionRecord* record = nullptr;
};

TEST_F(ExportJobTableTest, EveryFormatTypeGivesItsLibraryIndexAndBlock)
{
    for (const JobTableRow& row : formatRows()) {
        SCOPED_TRACE(row.type);
        // The rows share one record, and a build writes the library names back into it, so it is
        // reset before it is filled. The reset also leaves DestinationType at 0, which keeps the
        // destination part out of this test.
        record->reset();
        fillJobTableRecord(*record);
        record->FormatType = row.type;
        CMExportJobOptions job;
        ASSERT_EQ(supervisor->buildJobOptionsFromRecord(job, IID_IUnknown), S_OK);
        EXPECT_EQ(job.formatLibraryName.str(), row.library);
        EXPECT_EQ(job.formatIndex, row.index);
        EXPECT_EQ(jobTableBytesOf(job.formatOptions), row.block);
        // Block and texts have to be read before freeJobOptionBlocks(), which wipes the texts and
        // forgets their handles.
        EXPECT_EQ(jobTableTexts(job), row.texts);
        // The build also reports the library name in the record, not just in the job.
        EXPECT_EQ(record->FormatDllName.str(), row.library);
        // No destination: its part stays empty.
        EXPECT_TRUE(job.destinationLibraryName.IsEmpty());
        EXPECT_EQ(job.destinationOptions, nullptr);
        supervisor->freeJobOptionBlocks(job);
    }
}

TEST_F(ExportJobTableTest, EveryDestinationTypeGivesItsLibraryIndexAndBlock)
{
    for (const JobTableRow& row : destinationRows()) {
        SCOPED_TRACE(row.type);
        record->reset();
        fillJobTableRecord(*record);
        // FormatType is still 0 from the reset, so the texts come from the destination alone and
        // their handles start at 1.
        record->DestinationType = row.type;
        CMExportJobOptions job;
        ASSERT_EQ(supervisor->buildJobOptionsFromRecord(job, IID_IUnknown), S_OK);
        EXPECT_EQ(job.destinationLibraryName.str(), row.library);
        EXPECT_EQ(job.destinationIndex, row.index);
        EXPECT_EQ(jobTableBytesOf(job.destinationOptions), row.block);
        EXPECT_EQ(jobTableTexts(job), row.texts);
        EXPECT_EQ(record->DestinationDllName.str(), row.library);
        supervisor->freeJobOptionBlocks(job);
    }
}

TEST_F(ExportJobTableTest, TheExcelBlockOfAResetRecordHoldsTheResetValuesAndTheFixedWords)
{
    record->reset();
    record->FormatType = 21;
    CMExportJobOptions job;
    ASSERT_EQ(supervisor->buildJobOptionsFromRecord(job, IID_IUnknown), S_OK);
    // The page numbers at 50 and 54 are not listed, so after a reset they are expected to be 0.
    // The two zeros at 42 and 44 change no byte; they name the words that no field of the record
    // fills.
    const std::vector<uint8_t> expected = jobTableBlock(84,
        {{2, 4, 1}, {6, 4, 1}, {10, 8, jobTableDouble(720.0)}, {22, 2, 4}, {24, 2, 1}, {30, 4, 1}, {38, 4, 1},
            {42, 2, 0}, {44, 2, 0}, {46, 4, 1}, {58, 4, 1}, {74, 4, 1}, {82, 2, 1}});
    EXPECT_EQ(jobTableBytesOf(job.formatOptions), expected);
    supervisor->freeJobOptionBlocks(job);
}

TEST_F(ExportJobTableTest, TheSeparatedFormatsTakeTheirDelimitersOnlyWhenCharacterSeparated)
{
    // An empty string delimiter is character 0; formats 5 and 6 carry
    // neither delimiter, whatever the record holds.
    record->CharFieldDelimiter = CString(u"|");
    // The record is not reset between the types, so the field delimiter is there for 5 and 6 too
    // and their blocks still have to leave it out.
    for (const int32_t type : {5, 6, 7}) {
        SCOPED_TRACE(type);
        record->FormatType = type;
        CMExportJobOptions job;
        ASSERT_EQ(supervisor->buildJobOptionsFromRecord(job, IID_IUnknown), S_OK);
        // Type 7 stores the field delimiter as a text and puts its handle, 1, at offset 12. For 5
        // and 6 the handle is 0, which equals an unset field, so the whole block after its size is
        // 0.
        const uint32_t handle = type == 7 ? 1 : 0;
        EXPECT_EQ(jobTableBytesOf(job.formatOptions), jobTableBlock(18, {{12, 4, handle}}));
        EXPECT_EQ(job.texts.count(), handle);
        supervisor->freeJobOptionBlocks(job);
    }
}

TEST_F(ExportJobTableTest, TypesWithoutARowAreRefusedAfterBothNamesWereCopied)
{
    struct Case {
        int32_t formatType;
        int32_t destinationType;
        const char16_t* formatName;
        const char16_t* destinationName;
    };
    // The rows cover the gap from 15 to 17, a number past the last row, and negative numbers. The
    // other part is valid or 0, so the refusal can be put down to one type.
    const Case cases[] = {
        {15, 1, u"", u"XRDDISK.DLL"},
        {16, 0, u"", u""},
        {17, 2, u"", u"XRDMAPI.DLL"},
        {39, 1, u"", u"XRDDISK.DLL"},
        {-1, 0, u"", u""},
        {31, 7, u"XRFPDF.DLL", u""},
        {31, -2, u"XRFPDF.DLL", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.formatType) + "/" + std::to_string(c.destinationType));
        record->reset();
        record->FormatType = c.formatType;
        record->DestinationType = c.destinationType;
        // The stale names show that both are overwritten even when the build fails. For 15 with
        // destination 1, the format name becomes empty and the destination still gets its library,
        // so an unknown format does not stop the second name from being written.
        record->FormatDllName = CString(u"stale");
        record->DestinationDllName = CString(u"stale");
        CMExportJobOptions job;
        EXPECT_EQ(supervisor->buildJobOptionsFromRecord(job, IID_IUnknown),
            jobTableMessageResult(CMPrintingSupervisor::InvalidExportOptionsMessage));
        EXPECT_EQ(record->FormatDllName.str(), c.formatName);
        EXPECT_EQ(record->DestinationDllName.str(), c.destinationName);
        supervisor->freeJobOptionBlocks(job);
    }
}

TEST_F(ExportJobTableTest, TypeZeroLeavesThePreparedPartAndEmptiesNothingElse)
{
    // With type 0 the record's name is taken from the job. This job is empty, so the stale name is
    // cleared.
    record->FormatDllName = CString(u"stale");
    CMExportJobOptions fresh;
    ASSERT_EQ(supervisor->buildJobOptionsFromRecord(fresh, IID_IUnknown), S_OK);
    EXPECT_TRUE(fresh.formatLibraryName.IsEmpty());
    EXPECT_TRUE(fresh.destinationLibraryName.IsEmpty());
    EXPECT_EQ(fresh.formatOptions, nullptr);
    EXPECT_EQ(fresh.destinationOptions, nullptr);
    EXPECT_TRUE(record->FormatDllName.IsEmpty());
    EXPECT_TRUE(record->DestinationDllName.IsEmpty());

    // A caller can fill in the format part before the build. Type 0 leaves the library and index 7
    // as they are and copies the name into the record.
    CMExportJobOptions prepared;
    prepared.formatLibraryName = CString(u"OWN.DLL");
    prepared.formatIndex = 7;
    ASSERT_EQ(supervisor->buildJobOptionsFromRecord(prepared, IID_IUnknown), S_OK);
    EXPECT_EQ(prepared.formatLibraryName.str(), u"OWN.DLL");
    EXPECT_EQ(prepared.formatIndex, 7u);
    EXPECT_EQ(record->FormatDllName.str(), u"OWN.DLL");
}

TEST_F(ExportJobTableTest, APageRangeBeyondSixteenBitsIsRefusedWhileAllPagesIgnoreTheNumbers)
{
    struct Case {
        int32_t formatType;
        BOOL allPages;
        int32_t first;
        int32_t last;
        bool built;
    };
    // The limit is 65535, which still passes, while 65536 and -1 do not. The rows for types 4 and
    // 14 have one bad number each, first and last in turn, so both ends have to be checked. When
    // all pages are exported, the same 70000 and 70001 are accepted.
    const Case cases[] = {
        {31, 0, 70000, 70001, false},
        {31, 0, 1, 65536, false},
        {31, 0, -1, 2, false},
        {31, 0, 65535, 65535, true},
        {31, 1, 70000, 70001, true},
        {4, 0, 70000, 1, false},
        {14, 0, 1, 80000, false},
        {35, 0, 2, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.formatType) + ": " + std::to_string(c.first) + "-" + std::to_string(c.last));
        record->reset();
        record->FormatType = c.formatType;
        // The three formats get the same range, so formatType alone decides which of the fields
        // are read.
        record->PDFExportAllPages = record->RTFExportAllPages = record->WORDWExportAllPages = c.allPages;
        record->PDFFirstPageNumber = record->RTFFirstPageNumber = record->WORDWFirstPageNumber = c.first;
        record->PDFLastPageNumber = record->RTFLastPageNumber = record->WORDWLastPageNumber = c.last;
        CMExportJobOptions job;
        const HRESULT result = supervisor->buildJobOptionsFromRecord(job, IID_IUnknown);
        if (!c.built) {
            EXPECT_EQ(result, jobTableMessageResult(CMPrintingSupervisor::InvalidExportOptionsMessage));
            // A refused range leaves no format block in the job, so this path has none to free
            // before it goes on.
            EXPECT_EQ(job.formatOptions, nullptr);
            continue;
        }
        ASSERT_EQ(result, S_OK);
        // For all pages the numbers are still written, cut to 16 bits: 70000 becomes 4464 and
        // 70001 becomes 4465. The flag at offset 4 is then 0. Numbers within the limit are not
        // changed by the cut.
        const uint32_t cut = static_cast<uint32_t>(c.first) & 0xFFFF;
        const uint32_t lastCut = static_cast<uint32_t>(c.last) & 0xFFFF;
        EXPECT_EQ(jobTableBytesOf(job.formatOptions),
            jobTableBlock(24, {{4, 4, c.allPages ? 0u : 1u}, {16, 4, cut}, {20, 4, lastCut}}));
        supervisor->freeJobOptionBlocks(job);
    }
}

TEST(ExportJobTableNamesTest, TheJobTableNamesTheLibrariesATypePutNames)
{
    // Compares two separate lookups, the one used for building a job and the one used when a type
    // is put, so that a library renamed in one of them is noticed.
    for (int32_t type = 0; type <= static_cast<int32_t>(LastExportFormatType); ++type) {
        SCOPED_TRACE(type);
        const CMExportJobRow* row = FindFormatTypeRow(type);
        const char16_t* put = ExportFormatLibraryName(static_cast<uint32_t>(type));
        if (type >= 15 && type <= 17) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        // Type 0 has a row as well, which is how a build can accept it without choosing a library.
        ASSERT_NE(row, nullptr);
        // The old spreadsheet formats keep the name a put leaves alone.
        if (put)
            EXPECT_EQ(std::u16string(row->libraryName), put);
        else
            EXPECT_TRUE(type == 0 || IsUnsupportedExportFormat(static_cast<uint32_t>(type)));
    }
    for (int32_t type = 0; type <= static_cast<int32_t>(LastExportDestinationType); ++type) {
        const CMExportJobRow* row = FindDestinationTypeRow(type);
        ASSERT_NE(row, nullptr);
        const char16_t* put = ExportDestinationLibraryName(static_cast<uint32_t>(type));
        // Unlike the formats, the destinations have no gap. Where a put gives no name, the row has
        // to hold an empty one, not a null pointer, since a string is built from it here.
        EXPECT_EQ(std::u16string(row->libraryName), put ? put : u"");
    }
}

TEST(ExportJobTextsTest, FreeingTheBlocksWipesTheTextsAndForgetsTheHandles)
{
    // Works without the fixture: the record and the job are plain objects, and the part is built
    // and freed by direct calls, with no document or supervisor.
    CMExportOptionRecord record;
    record.DestinationType = 2;
    record.MailPassword = CString(u"mail secret");
    CMExportJobOptions job;
    ASSERT_EQ(BuildJobDestinationPart(record, job), CMJobPartResult::Built);
    // One text was filled in, but the block takes six handles: empty texts are numbered too. The
    // password therefore has handle 6, as in the row for destination type 2.
    ASSERT_EQ(job.texts.count(), 6u);
    const char16_t* password = job.texts.find(6);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(std::u16string(password), u"mail secret");
    // 0 and 7 lie just outside the handles 1 to 6, and find() answers them with null.
    EXPECT_EQ(job.texts.find(0), nullptr);
    EXPECT_EQ(job.texts.find(7), nullptr);
    // The password pointer refers to text kept by the job, so it is not read after this call. The
    // checks below go through the job again, where handle 6 is no longer known.
    FreeJobBlocks(job);
    EXPECT_EQ(job.destinationOptions, nullptr);
    EXPECT_EQ(job.texts.count(), 0u);
    EXPECT_EQ(job.texts.find(6), nullptr);
}

} // namespace
