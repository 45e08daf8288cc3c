#include "automation/export/CMPromptedExportTables.h"

#include "automation/export/CMExportOptionRecord.h"
#include "automation/export/CMOptionBlocks.h"
#include "export/ExportLibraryNames.h"

#include <iterator>
#include <string>

namespace {

using exportnames::sameNoCase;

// A prompted block's size: the job's, else the block's own first word.
uint32_t promptedSize(const uint8_t* block, uint16_t jobSize)
{
    if (!block)
        return 0;
    return jobSize ? jobSize : OptionBlockSize(block);
}

// Whether `name` is either name of the library "XRF"/"XRD" + `stem`.
bool isLibrary(const std::u16string& name, const char16_t* older, const char16_t* newer)
{
    return sameNoCase(name, older) || sameNoCase(name, newer);
}

// FormatType of index `index` in a table of indexes 0, 1, 2 …; 0 past it.
template <size_t N>
int32_t typeOfIndex(const int32_t (&types)[N], uint32_t index)
{
    return index < N ? types[index] : 0;
}

void takeNumberAndDate(const CMOptionBlockReader& block, CMExportOptionRecord& r)
{
    r.UseReportNumberFormat = block.flag(2);
    r.UseReportDateFormat = block.flag(6);
}

void takeExcel(const CMOptionBlockReader& block, CMExportOptionRecord& r)
{
    r.TabHasColumnHeadings = block.flag(2);
    r.ExcelUseConstantColumnWidth = block.flag(6);
    r.ExcelConstantColumnWidth = block.f64(10);
    r.ExcelUseTabularFormat = block.flag(18);
    r.ExcelAreaType = static_cast<uint16_t>(block.u16(22));
    r.ExcelAreaGroupNumber = static_cast<int16_t>(block.u16(24));
    r.ExcelUseWorksheetFunctions = block.flag(26);
    r.ExcelPageBreaks = block.flag(30);
    r.ExcelConvertDateToString = block.flag(34);
    r.ExcelExportAllPages = block.flag(38);
    r.ExcelFirstPageNumber = static_cast<uint16_t>(block.u32(50));
    r.ExcelLastPageNumber = static_cast<uint16_t>(block.u32(54));
    r.ExcelChopPageHeader = block.flag(58);
    r.ExcelExportImagesInDataOnly = block.flag(62);
    r.ExcelUseFormatInDataOnly = block.flag(66);
    r.ExcelMaintainColumnAlignment = block.flag(70);
    r.ExcelMaintainRelativeObjectPosition = block.flag(74);
    r.ExcelShowGridlines = block.flag(78);
    r.ExcelExportPageAreaPair = static_cast<int32_t>(block.u16(82));
}

void takeDelimiters(const CMOptionBlockReader& block, CMExportOptionRecord& r)
{
    const auto delimiter = static_cast<char16_t>(block.u16(10));
    r.CharStringDelimiter = delimiter ? CString(std::u16string(1, delimiter).c_str()) : CString();
    r.CharFieldDelimiter = block.text(12);
}

// The page-range block's fields: all pages when its range flag is 0.
void takePageRange(const CMOptionBlockReader& block, BOOL& allPages, int32_t& first, int32_t& last)
{
    allPages = block.u32(4) == 0 ? 1 : 0;
    first = static_cast<int32_t>(block.u32(16));
    last = static_cast<int32_t>(block.u32(20));
}

} // namespace

CString ExportLibraryRecordName(const CString& libraryPath)
{
    std::u16string title = exportnames::fileTitle(std::u16string(libraryPath.view()));
    for (char16_t& unit : title)
        unit = exportnames::lowerUnit(unit);
    if (title.compare(0, 5, u"lmxf_") == 0)
        title = u"xpf" + title.substr(5);
    return CString(title.c_str());
}

void FillRecordFromPromptedFormat(const CMExportJobOptions& job, CMExportOptionRecord& r)
{
    r.FormatDllName = job.formatLibraryName;
    r.FormatType = 0;
    const std::u16string name = exportnames::fileTitle(std::u16string(job.formatLibraryName.view()));
    const uint32_t index = job.formatIndex;
    const CMOptionBlockReader block(
        job.formatOptions, promptedSize(job.formatOptions, job.formatOptionsSize), job.texts);
    if (isLibrary(name, u"XRFLM", u"XPFLM")) {
        static constexpr int32_t types[] = {1, 33};
        r.FormatType = typeOfIndex(types, index);
    } else if (isLibrary(name, u"XRFRDEF", u"XPFRDEF")) {
        r.FormatType = 34;
    } else if (isLibrary(name, u"XRFDIF", u"XPFDIF")) {
        r.FormatType = 2;
        takeNumberAndDate(block, r);
    } else if (isLibrary(name, u"XRFWORDW", u"XPFWORDW")) {
        r.FormatType = 14;
        takePageRange(block, r.WORDWExportAllPages, r.WORDWFirstPageNumber, r.WORDWLastPageNumber);
    } else if (isLibrary(name, u"XRFREC", u"XPFREC")) {
        r.FormatType = 3;
        takeNumberAndDate(block, r);
    } else if (isLibrary(name, u"XRFSEPV", u"XPFSEPV") || sameNoCase(name, u"XPFCSV")) {
        // Our separated-values library serves every index with the
        // delimiters of its block: the character-separated format.
        static constexpr int32_t types[] = {5, 6, 7};
        const bool ours = sameNoCase(name, u"XPFCSV");
        r.FormatType = ours ? 7 : typeOfIndex(types, index);
        takeNumberAndDate(block, r);
        if (ours || index == 2)
            takeDelimiters(block, r);
    } else if (isLibrary(name, u"XRFTEXT", u"XPFTEXT")) {
        static constexpr int32_t types[] = {8, 9, 10};
        r.FormatType = typeOfIndex(types, index);
        if (index == 2) {
            r.NumberOfLinesPerPage = static_cast<int16_t>(block.u16(2));
            r.UseDefaultCharactersPerInch = block.flag(4);
            r.UserDefinedCharactersPerInch = static_cast<int32_t>(block.u32(8));
        }
    } else if (isLibrary(name, u"XRFWKS", u"XPFWKS")) {
        static constexpr int32_t types[] = {11, 12, 13};
        r.FormatType = typeOfIndex(types, index);
    } else if (sameNoCase(name, u"XPFXLSX")) {
        // Our workbook library: the data-only workbook.
        r.FormatType = 38;
        takeExcel(block, r);
    } else if (isLibrary(name, u"XRFXLS", u"XPFXLS")) {
        static constexpr int32_t types[] = {18, 19, 20, 21, 22, 27, 28, 29, 30, 36, 38};
        r.FormatType = typeOfIndex(types, index);
        if (index >= 3 && index <= 10)
            takeExcel(block, r);
    } else if (isLibrary(name, u"XRFODBC", u"XPFODBC")) {
        r.FormatType = 23;
        r.ODBCDataSourceName = block.text(2);
        r.ODBCDataSourceUserID = block.text(6);
        CMExportOptionRecord::replacePassword(r.ODBCDataSourcePassword, block.textView(10));
        r.ODBCExportTableName = block.text(14);
    } else if (isLibrary(name, u"XRFHTML", u"XPFHTML")) {
        static constexpr int32_t types[] = {26, 25, 24, 32};
        r.FormatType = typeOfIndex(types, index);
        r.HTMLFileName = block.text(2);
        r.HTMLHasPageNavigator = block.flag(6);
        r.HTMLEnableSeparatedPages = block.flag(10);
    } else if (isLibrary(name, u"XRFPDF", u"XPFPDF")) {
        r.FormatType = 31;
        takePageRange(block, r.PDFExportAllPages, r.PDFFirstPageNumber, r.PDFLastPageNumber);
    } else if (isLibrary(name, u"XRFRTF", u"XPFRTF")) {
        r.FormatType = 35;
        takePageRange(block, r.RTFExportAllPages, r.RTFFirstPageNumber, r.RTFLastPageNumber);
    } else if (isLibrary(name, u"XRFXML", u"XPFXML")) {
        r.FormatType = 37;
        r.XMLFileName = block.text(2);
        r.XMLAllowMultipleFiles = block.u16(6) ? 1 : 0;
    }
}

void FillRecordFromPromptedDestination(const CMExportJobOptions& job, CMExportOptionRecord& r)
{
    r.DestinationDllName = job.destinationLibraryName;
    r.DestinationType = 0;
    const std::u16string name = exportnames::fileTitle(std::u16string(job.destinationLibraryName.view()));
    const CMOptionBlockReader block(job.destinationOptions,
        promptedSize(job.destinationOptions, job.destinationOptionsSize), job.texts);
    if (isLibrary(name, u"XRDDISK", u"XPDDISK")) {
        r.DestinationType = 1;
        r.DiskFileName = block.text(2);
    } else if (isLibrary(name, u"XRDMAPI", u"XPDMAPI")) {
        r.DestinationType = 2;
        r.MailToList = block.text(2);
        r.MailCcList = block.text(6);
        r.MailSubject = block.text(10);
        r.MailMessage = block.text(14);
        r.MailUserName = block.text(24);
        CMExportOptionRecord::replacePassword(r.MailPassword, block.textView(28));
    } else if (isLibrary(name, u"XRDVIM", u"XPDVIM")) {
        r.DestinationType = 3;
        r.MailToList = block.text(2);
        r.MailCcList = block.text(6);
        r.MailBccList = block.text(10);
        r.MailSubject = block.text(14);
        r.MailMessage = block.text(18);
        r.MailUserName = block.text(22);
        CMExportOptionRecord::replacePassword(r.MailPassword, block.textView(26));
    } else if (isLibrary(name, u"XRDPOST", u"XPDPOST")) {
        r.DestinationType = 4;
        r.ExchangeProfile = block.text(2);
        CMExportOptionRecord::replacePassword(r.ExchangePassword, block.textView(6));
        r.ExchangeDestinationType = static_cast<int32_t>(block.u16(10));
        r.ExchangeFolderPath = block.text(12);
    } else if (isLibrary(name, u"XRDAPP", u"XPDAPP")) {
        r.DestinationType = 5;
        r.ApplicationFileName = block.text(2);
    } else if (isLibrary(name, u"XRDNOTES", u"XPDNOTES")) {
        r.DestinationType = 6;
        r.LotusDominoDatabaseName = block.text(2);
        r.LotusDominoFormName = block.text(6);
        r.LotusDominoComments = block.text(10);
    }
}
