// A prompted job read back into the export option record: a job built from
// each FormatType and DestinationType gives that type and its fields again
// (the two formats that share a library index read as the later one),
// under the library's older and newer names alike; unknown names and
// indexes give type 0; short blocks read as zeros; and the names of
// libraries are recorded as their lower-case file titles, "lmxf_" as "xpf".
#include "automation/export/CMExportJobOptions.h"
#include "automation/export/CMExportJobTable.h"
#include "automation/export/CMExportOptionRecord.h"
#include "automation/export/CMPromptedExportTables.h"
#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Distinct values for every field a block carries.
void fillPromptedRecord(CMExportOptionRecord& r)
{
    r.UseReportNumberFormat = 1;
    r.UseReportDateFormat = 0;
    r.CharStringDelimiter = CString(u"'");
    r.CharFieldDelimiter = CString(u"; ");
    r.NumberOfLinesPerPage = 61;
    r.UseDefaultCharactersPerInch = 0;
    r.UserDefinedCharactersPerInch = 17;
    // The page ranges differ by format (2 to 3, 4 to 5, 6 to 7, and 11 to 12 for Excel), so a
    // builder that took another format's range would fail the comparison.
    r.RTFExportAllPages = 0;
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
    // A binary fraction can hold 99.25 exactly, so the width survives the trip through the block
    // without rounding.
    r.ExcelConstantColumnWidth = 99.25;
    r.ExcelUseTabularFormat = 1;
    r.ExcelAreaType = 5;
    r.ExcelAreaGroupNumber = 3;
    r.ExcelUseWorksheetFunctions = 1;
    r.ExcelPageBreaks = 0;
    r.ExcelConvertDateToString = 1;
    r.ExcelExportAllPages = 0;
    r.ExcelFirstPageNumber = 11;
    r.ExcelLastPageNumber = 12;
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
    r.HTMLEnableSeparatedPages = 1;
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

// The fields a FormatType's prompt takes, as text, for comparing records.
std::string promptedFormatFields(const CMExportOptionRecord& r, int32_t type)
{
    // The bar closes each value, so text that slips from one field into the next still shows: "ab"
    // and "c" give "ab|c|", while "a" and "bc" give "a|bc|".
    const auto text = [](const CString& value) { return ToUtf8(value.str()) + "|"; };
    // Generic so that integers and the floating-point column width share it; std::to_string turns
    // 99.25 into "99.250000" on both sides.
    const auto number = [](auto value) { return std::to_string(value) + "|"; };
    switch (type) {
    case 2:
    case 3:
    case 5:
    case 6:
        return number(r.UseReportNumberFormat) + number(r.UseReportDateFormat);
    case 7:
        return number(r.UseReportNumberFormat) + number(r.UseReportDateFormat) + text(r.CharStringDelimiter)
            + text(r.CharFieldDelimiter);
    case 10:
        return number(r.NumberOfLinesPerPage) + number(r.UseDefaultCharactersPerInch)
            + number(r.UserDefinedCharactersPerInch);
    // Types 4 and 35 fill the same three fields. The round trip relies on this, because a job
    // built for 4 reads back as 35 and its fields are still compared.
    case 4:
    case 35:
        return number(r.RTFExportAllPages) + number(r.RTFFirstPageNumber) + number(r.RTFLastPageNumber);
    case 14:
        return number(r.WORDWExportAllPages) + number(r.WORDWFirstPageNumber) + number(r.WORDWLastPageNumber);
    case 31:
        return number(r.PDFExportAllPages) + number(r.PDFFirstPageNumber) + number(r.PDFLastPageNumber);
    // The eight spreadsheet types share one set of fields, TabHasColumnHeadings included.
    case 21:
    case 22:
    case 27:
    case 28:
    case 29:
    case 30:
    case 36:
    case 38:
        return number(r.TabHasColumnHeadings) + number(r.ExcelUseConstantColumnWidth)
            + number(r.ExcelConstantColumnWidth) + number(r.ExcelUseTabularFormat) + number(r.ExcelAreaType)
            + number(r.ExcelAreaGroupNumber) + number(r.ExcelUseWorksheetFunctions) + number(r.ExcelPageBreaks)
            + number(r.ExcelConvertDateToString) + number(r.ExcelExportAllPages) + number(r.ExcelFirstPageNumber)
            + number(r.ExcelLastPageNumber) + number(r.ExcelChopPageHeader) + number(r.ExcelExportImagesInDataOnly)
            + number(r.ExcelUseFormatInDataOnly) + number(r.ExcelMaintainColumnAlignment)
            + number(r.ExcelMaintainRelativeObjectPosition) + number(r.ExcelShowGridlines)
            + number(r.ExcelExportPageAreaPair);
    case 23:
        return text(r.ODBCDataSourceName) + text(r.ODBCDataSourceUserID) + text(r.ODBCDataSourcePassword)
            + text(r.ODBCExportTableName);
    case 24:
    case 25:
    case 26:
    case 32:
        return text(r.HTMLFileName) + number(r.HTMLHasPageNavigator) + number(r.HTMLEnableSeparatedPages);
    case 37:
        return text(r.XMLFileName) + number(r.XMLAllowMultipleFiles);
    // Types without prompted fields, such as 1, 8, 9 and 33, give empty text on both sides, so for
    // them the round trip proves only the type and the library name.
    default:
        return std::string();
    }
}

// The counterpart for a DestinationType. A field left out here is not compared by the destination
// round trip, so a new prompted field has to be added to its case.
std::string promptedDestinationFields(const CMExportOptionRecord& r, int32_t type)
{
    const auto text = [](const CString& value) { return ToUtf8(value.str()) + "|"; };
    switch (type) {
    case 1:
        return text(r.DiskFileName);
    case 2:
        return text(r.MailToList) + text(r.MailCcList) + text(r.MailSubject) + text(r.MailMessage)
            + text(r.MailUserName) + text(r.MailPassword);
    // Differs from type 2 by MailBccList; type 2 leaves that field out, so nothing is expected of
    // it there.
    case 3:
        return text(r.MailToList) + text(r.MailCcList) + text(r.MailBccList) + text(r.MailSubject)
            + text(r.MailMessage) + text(r.MailUserName) + text(r.MailPassword);
    case 4:
        return text(r.ExchangeProfile) + text(r.ExchangePassword) + std::to_string(r.ExchangeDestinationType)
            + text(r.ExchangeFolderPath);
    case 5:
        return text(r.ApplicationFileName);
    case 6:
        return text(r.LotusDominoDatabaseName) + text(r.LotusDominoFormName) + text(r.LotusDominoComments);
    default:
        return std::string();
    }
}

// The library name of a table row under its newer "XPF"/"XPD" form.
CString newerPromptedName(const CString& older)
{
    // Works on its own copy and changes just the second letter, so "XRFLM" becomes "XPFLM". The
    // name must have at least two characters, which is why the callers first assert that the job
    // was built.
    std::u16string name(older.view());
    name[1] = u'P';
    return CString(name.c_str());
}

// Builds a job from a full record, reads it into a fresh one and compares the two, once under each
// spelling of the library name.
TEST(PromptedExportTablesTest, EveryFormatTypeComesBackFromTheJobBuiltForIt)
{
    for (int32_t type = 1; type <= 38; ++type) {
        // Numbers without a table row are skipped. A row added within 1 to 38 is covered at once,
        // but a type above 38 needs the loop's bound raised.
        if (!FindFormatTypeRow(type))
            continue;
        for (const bool newer : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (newer ? " newer name" : " older name"));
            CMExportOptionRecord source;
            fillPromptedRecord(source);
            source.FormatType = type;
            CMExportJobOptions job;
            // A failed assertion ends the whole test, not just this pass; the trace above tells
            // which type and spelling it was.
            ASSERT_EQ(BuildJobFormatPart(source, job), CMJobPartResult::Built);
            if (newer)
                job.formatLibraryName = newerPromptedName(job.formatLibraryName);
            // A new record for each pass, so no value can linger from the type read before.
            CMExportOptionRecord read;
            FillRecordFromPromptedFormat(job, read);
            // The rich text formats share index 0 of their library.
            EXPECT_EQ(read.FormatType, type == 4 ? 35 : type);
            // Both sides are picked by the source's type, not by the type read back, so the same
            // fields are compared for type 4 as well.
            EXPECT_EQ(promptedFormatFields(read, type), promptedFormatFields(source, type));
            // The name is recorded as the job gives it, in the newer spelling too.
            EXPECT_EQ(read.FormatDllName.str(), job.formatLibraryName.str());
            // The blocks belong to the job and are released by hand after each pass, once the
            // reader is done with them.
            FreeJobBlocks(job);
        }
    }
}

// The same round trip for destinations. No two types merge here, so each must come back as itself.
TEST(PromptedExportTablesTest, EveryDestinationTypeComesBackFromTheJobBuiltForIt)
{
    // Unlike the format loop this one skips no number: all six destinations have to build.
    for (int32_t type = 1; type <= 6; ++type) {
        for (const bool newer : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (newer ? " newer name" : " older name"));
            CMExportOptionRecord source;
            fillPromptedRecord(source);
            source.DestinationType = type;
            CMExportJobOptions job;
            ASSERT_EQ(BuildJobDestinationPart(source, job), CMJobPartResult::Built);
            if (newer)
                job.destinationLibraryName = newerPromptedName(job.destinationLibraryName);
            CMExportOptionRecord read;
            FillRecordFromPromptedDestination(job, read);
            EXPECT_EQ(read.DestinationType, type);
            EXPECT_EQ(promptedDestinationFields(read, type), promptedDestinationFields(source, type));
            FreeJobBlocks(job);
        }
    }
}

// Needs no options block: the type must follow from the library name and the index alone.
TEST(PromptedExportTablesTest, IndexesMapToTheirTypesAndUnknownOnesToNone)
{
    struct Case {
        const char16_t* library;
        uint32_t index;
        int32_t type;
    };
    // An index one past a library's last row gives 0, as with "xpfxls", where 10 is type 38 and 11
    // is none. The "xpfhtml" rows run 26, 25, 24, 32, so a type cannot be worked out from its
    // index. Folder, extension and letter case do not affect the match, and type 38 is reached
    // through two libraries.
    const Case cases[] = {
        {u"xpflm", 0, 1},
        {u"XRFLM.DLL", 1, 33},
        {u"xpflm", 2, 0},
        {u"xpfhtml", 0, 26},
        {u"xpfhtml", 1, 25},
        {u"xpfhtml", 2, 24},
        {u"xpfhtml", 3, 32},
        {u"xpfhtml", 4, 0},
        {u"xpftext", 0, 8},
        {u"xpftext", 1, 9},
        {u"xpftext", 2, 10},
        {u"xpfxls", 10, 38},
        {u"xpfxls", 11, 0},
        {u"xpfdif", 9, 2},
        {u"/opt/lib/XPFPDF.so", 4, 31},
        {u"xpfcsv", 0, 7},
        {u"xpfxlsx", 0, 38},
        {u"xpfunknown", 0, 0},
        {u"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::u16string(c.library).size());
        CMExportJobOptions job;
        job.formatLibraryName = CString(c.library);
        job.formatIndex = c.index;
        CMExportOptionRecord read;
        // A value outside the table, so that a 0 afterwards proves the reader wrote it and did not
        // just leave the field alone.
        read.FormatType = 99;
        FillRecordFromPromptedFormat(job, read);
        EXPECT_EQ(read.FormatType, c.type) << ToUtf8(std::u16string(c.library)) << " " << c.index;
        // The name is kept exactly as given, with its path and case, even when no row matches.
        EXPECT_EQ(read.FormatDllName.str(), c.library);
    }
    CMExportJobOptions destination;
    destination.destinationLibraryName = CString(u"xpdelsewhere");
    CMExportOptionRecord read;
    // Preset to a real type for the same reason: an unknown destination must reset it to 0, while
    // its name is still recorded.
    read.DestinationType = 3;
    FillRecordFromPromptedDestination(destination, read);
    EXPECT_EQ(read.DestinationType, 0);
    EXPECT_EQ(read.DestinationDllName.str(), u"xpdelsewhere");
}

TEST(PromptedExportTablesTest, ABlockShorterThanItsLayoutReadsItsMissingFieldsAsZero)
{
    CMExportJobOptions job;
    job.formatLibraryName = CString(u"xpfxls");
    // Index 3 of "xpfxls" is type 21, whose fields include the ones checked below.
    job.formatIndex = 3;
    // Six bytes: its size and TabHasColumnHeadings only; the size the
    // library gave is what is read.
    uint8_t block[84] = {6, 0, 1, 0, 0, 0};
    // The remaining 78 bytes are set to 0xFF, because zeros would hide an overrun: a reader going
    // past byte 6 would now bring back values other than 0.
    std::fill(block + 6, block + sizeof block, 0xFF);
    job.formatOptions = block;
    job.formatOptionsSize = 6;
    CMExportOptionRecord read;
    FillRecordFromPromptedFormat(job, read);
    // The array lives on this test's stack, so the job gives up the pointer and never treats it as
    // a block of its own.
    job.formatOptions = nullptr;
    EXPECT_EQ(read.FormatType, 21);
    EXPECT_EQ(read.TabHasColumnHeadings, 1);
    EXPECT_EQ(read.ExcelUseConstantColumnWidth, 0);
    EXPECT_EQ(read.ExcelConstantColumnWidth, 0.0);
    EXPECT_EQ(read.ExcelExportPageAreaPair, 0);

    // A text handle the job does not hold reads as an empty text.
    CMExportJobOptions disk;
    disk.destinationLibraryName = CString(u"xpddisk");
    // Two bytes of size, then the handle 9, low byte first. The job was given no texts, so 9
    // refers to nothing.
    uint8_t diskBlock[6] = {6, 0, 9, 0, 0, 0};
    disk.destinationOptions = diskBlock;
    FillRecordFromPromptedDestination(disk, read);
    disk.destinationOptions = nullptr;
    EXPECT_EQ(read.DestinationType, 1);
    EXPECT_TRUE(read.DiskFileName.IsEmpty());
}

// The name is cut to its file title, put in lower case, and then a leading "lmxf_" is replaced:
// "/x/Lmxf_Text.so" gives "lmxf_text" and then "xpftext".
TEST(PromptedExportTablesTest, LibrariesAreRecordedByTheirLowerCaseTitleWithTheNewerPrefixAsXpf)
{
    struct Case {
        const char16_t* path;
        const char16_t* recorded;
    };
    // The underscore is part of the prefix, so "lmxfpdf" stays as it is. In "/folder.d/lmxf_" the
    // dot belongs to the folder and does not start an extension, and a title that is nothing but
    // the prefix becomes plain "xpf".
    const Case cases[] = {
        {u"/usr/lib/lumora/exportlibs/LMXF_PDF.so", u"xpfpdf"},
        {u"lmxf_csv.so", u"xpfcsv"},
        {u"/x/Lmxf_Text.so", u"xpftext"},
        {u"/x/xpddisk.so", u"xpddisk"},
        {u"XPFDIF.DLL", u"xpfdif"},
        {u"lmxfpdf.so", u"lmxfpdf"},
        {u"/folder.d/lmxf_", u"xpf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportLibraryRecordName(CString(c.path)).str(), c.recorded) << ToUtf8(std::u16string(c.path));
    const std::u16string longName = u"lmxf_" + std::u16string(300, u'A') + u".so";
    const CString recorded = ExportLibraryRecordName(CString(longName.c_str()));
    // The title of 305 characters is first cut to 259 and then loses 5 and gains 3, which makes
    // 257. Replacing the prefix before the cut would leave 259.
    EXPECT_EQ(recorded.GetLength(), 259 - 5 + 3);
    // The fourth character was a capital A, so this also shows that the long title was put in
    // lower case.
    EXPECT_EQ(recorded.str().substr(0, 4), u"xpfa");
}

} // namespace
