#include "automation/export/CMExportJobTable.h"

#include "automation/export/CMExportOptionRecord.h"
#include "automation/export/CMOptionBlocks.h"

#include <cstring>
#include <iterator>
#include <new>

namespace {

using Kind = CMExportBlockKind;

constexpr CMExportJobRow FormatTypeRows[] = {
    {0, u"", 0, Kind::None},
    {1, u"XRFLM.DLL", 0, Kind::None},
    {2, u"XRFDIF.DLL", 0, Kind::NumberAndDate},
    {3, u"XRFREC.DLL", 0, Kind::NumberAndDate},
    {4, u"XRFRTF.DLL", 0, Kind::RichTextPageRange},
    {5, u"XRFSEPV.DLL", 0, Kind::SeparatedValues},
    {6, u"XRFSEPV.DLL", 1, Kind::SeparatedValues},
    {7, u"XRFSEPV.DLL", 2, Kind::SeparatedValues},
    {8, u"XRFTEXT.DLL", 0, Kind::None},
    {9, u"XRFTEXT.DLL", 1, Kind::None},
    {10, u"XRFTEXT.DLL", 2, Kind::PaginatedText},
    {11, u"XRFWKS.DLL", 0, Kind::None},
    {12, u"XRFWKS.DLL", 1, Kind::None},
    {13, u"XRFWKS.DLL", 2, Kind::None},
    {14, u"XRFWORDW.DLL", 0, Kind::WordPageRange},
    {18, u"XRFXLS.DLL", 0, Kind::None},
    {19, u"XRFXLS.DLL", 1, Kind::None},
    {20, u"XRFXLS.DLL", 2, Kind::None},
    {21, u"XRFXLS.DLL", 3, Kind::Excel},
    {22, u"XRFXLS.DLL", 4, Kind::Excel},
    {23, u"XRFODBC.DLL", 101, Kind::Odbc},
    {24, u"XRFHTML.DLL", 2, Kind::Html},
    {25, u"XRFHTML.DLL", 1, Kind::Html},
    {26, u"XRFHTML.DLL", 0, Kind::Html},
    {27, u"XRFXLS.DLL", 5, Kind::Excel},
    {28, u"XRFXLS.DLL", 6, Kind::Excel},
    {29, u"XRFXLS.DLL", 7, Kind::Excel},
    {30, u"XRFXLS.DLL", 8, Kind::Excel},
    {31, u"XRFPDF.DLL", 0, Kind::PdfPageRange},
    {32, u"XRFHTML.DLL", 3, Kind::Html},
    {33, u"XRFLM.DLL", 1, Kind::None},
    {34, u"XRFRDEF.DLL", 0, Kind::None},
    {35, u"XRFRTF.DLL", 0, Kind::RichTextPageRange},
    {36, u"XRFXLS.DLL", 9, Kind::Excel},
    {37, u"XRFXML.DLL", 0, Kind::Xml},
    {38, u"XRFXLS.DLL", 10, Kind::Excel},
};

constexpr CMExportJobRow DestinationTypeRows[] = {
    {0, u"", 0, Kind::None},
    {1, u"XRDDISK.DLL", 0, Kind::Disk},
    {2, u"XRDMAPI.DLL", 0, Kind::Mapi},
    {3, u"XRDVIM.DLL", 0, Kind::Vim},
    {4, u"XRDPOST.DLL", 0, Kind::Exchange},
    {5, u"XRDAPP.DLL", 0, Kind::Application},
    {6, u"XRDNOTES.DLL", 3, Kind::LotusDomino},
};

// The largest page number a page-range block holds.
constexpr int32_t LargestBlockPage = 0xFFFF;

const CMExportJobRow* findRow(const CMExportJobRow* begin, const CMExportJobRow* end, int32_t type)
{
    for (const CMExportJobRow* row = begin; row != end; ++row) {
        if (row->type == type)
            return row;
    }
    return nullptr;
}

bool pageInBlock(int32_t page)
{
    return page >= 0 && page <= LargestBlockPage;
}

void writePageRange(CMOptionBlockWriter& block, BOOL allPages, int32_t first, int32_t last)
{
    block.u32(4, allPages ? 0 : 1);
    block.u32(16, static_cast<uint32_t>(first) & 0xFFFFu);
    block.u32(20, static_cast<uint32_t>(last) & 0xFFFFu);
}

void writeExcel(CMOptionBlockWriter& block, const CMExportOptionRecord& r)
{
    block.flag(2, r.TabHasColumnHeadings);
    block.flag(6, r.ExcelUseConstantColumnWidth);
    block.f64(10, r.ExcelConstantColumnWidth);
    block.flag(18, r.ExcelUseTabularFormat);
    block.u16(22, r.ExcelAreaType);
    block.u16(24, static_cast<uint16_t>(r.ExcelAreaGroupNumber));
    block.flag(26, r.ExcelUseWorksheetFunctions);
    block.flag(30, r.ExcelPageBreaks);
    block.flag(34, r.ExcelConvertDateToString);
    block.flag(38, r.ExcelExportAllPages);
    block.u16(42, 0);
    block.u16(44, 0);
    block.u32(46, 1);
    block.u32(50, r.ExcelFirstPageNumber);
    block.u32(54, r.ExcelLastPageNumber);
    block.flag(58, r.ExcelChopPageHeader);
    block.flag(62, r.ExcelExportImagesInDataOnly);
    block.flag(66, r.ExcelUseFormatInDataOnly);
    block.flag(70, r.ExcelMaintainColumnAlignment);
    block.flag(74, r.ExcelMaintainRelativeObjectPosition);
    block.flag(78, r.ExcelShowGridlines);
    block.u16(82, static_cast<uint32_t>(r.ExcelExportPageAreaPair) & 0xFFFFu);
}

// The block's fields after its size; false for a page range that cannot be
// given.
bool writeBlock(CMOptionBlockWriter& block, CMExportBlockKind kind, int32_t type, const CMExportOptionRecord& r)
{
    switch (kind) {
    case Kind::None:
        break;
    case Kind::NumberAndDate:
        block.flag(2, r.UseReportNumberFormat);
        block.flag(6, r.UseReportDateFormat);
        break;
    case Kind::SeparatedValues:
        block.flag(2, r.UseReportNumberFormat);
        block.flag(6, r.UseReportDateFormat);
        // Only the character-separated format takes its delimiters.
        if (type == 7) {
            block.u16(10, r.CharStringDelimiter.IsEmpty() ? 0 : r.CharStringDelimiter.view()[0]);
            block.text(12, r.CharFieldDelimiter);
        }
        break;
    case Kind::PaginatedText:
        block.u16(2, static_cast<uint16_t>(r.NumberOfLinesPerPage));
        block.flag(4, r.UseDefaultCharactersPerInch);
        block.u32(8, static_cast<uint32_t>(r.UserDefinedCharactersPerInch));
        break;
    case Kind::RichTextPageRange:
    case Kind::WordPageRange:
    case Kind::PdfPageRange: {
        const bool rtf = kind == Kind::RichTextPageRange;
        const bool word = kind == Kind::WordPageRange;
        const BOOL all = rtf ? r.RTFExportAllPages : word ? r.WORDWExportAllPages : r.PDFExportAllPages;
        const int32_t first = rtf ? r.RTFFirstPageNumber : word ? r.WORDWFirstPageNumber : r.PDFFirstPageNumber;
        const int32_t last = rtf ? r.RTFLastPageNumber : word ? r.WORDWLastPageNumber : r.PDFLastPageNumber;
        if (!all && (!pageInBlock(first) || !pageInBlock(last)))
            return false;
        writePageRange(block, all, first, last);
        break;
    }
    case Kind::Excel:
        writeExcel(block, r);
        break;
    case Kind::Odbc:
        block.text(2, r.ODBCDataSourceName);
        block.text(6, r.ODBCDataSourceUserID);
        block.text(10, r.ODBCDataSourcePassword);
        block.text(14, r.ODBCExportTableName);
        break;
    case Kind::Html:
        block.text(2, r.HTMLFileName);
        block.flag(6, r.HTMLHasPageNavigator);
        block.flag(10, r.HTMLEnableSeparatedPages);
        break;
    case Kind::Xml:
        block.text(2, r.XMLFileName);
        block.u16(6, r.XMLAllowMultipleFiles ? 1 : 0);
        break;
    case Kind::Disk:
        block.text(2, r.DiskFileName);
        break;
    case Kind::Mapi:
        block.text(2, r.MailToList);
        block.text(6, r.MailCcList);
        block.text(10, r.MailSubject);
        block.text(14, r.MailMessage);
        block.text(24, r.MailUserName);
        block.text(28, r.MailPassword);
        break;
    case Kind::Vim:
        block.text(2, r.MailToList);
        block.text(6, r.MailCcList);
        block.text(10, r.MailBccList);
        block.text(14, r.MailSubject);
        block.text(18, r.MailMessage);
        block.text(22, r.MailUserName);
        block.text(26, r.MailPassword);
        break;
    case Kind::Exchange:
        block.text(2, r.ExchangeProfile);
        block.text(6, r.ExchangePassword);
        block.u16(10, static_cast<uint32_t>(r.ExchangeDestinationType) & 0xFFFFu);
        block.text(12, r.ExchangeFolderPath);
        break;
    case Kind::Application:
        block.text(2, r.ApplicationFileName);
        break;
    case Kind::LotusDomino:
        block.text(2, r.LotusDominoDatabaseName);
        block.text(6, r.LotusDominoFormName);
        block.text(10, r.LotusDominoComments);
        break;
    }
    return true;
}

// A zeroed block of `row`'s kind with its size, filled from the record;
// null in `block` when the row has none.
CMJobPartResult buildBlock(const CMExportJobRow& row, const CMExportOptionRecord& record, CMExportJobTexts& texts,
    uint8_t*& block)
{
    block = nullptr;
    const uint16_t size = ExportBlockSize(row.block);
    if (size == 0)
        return CMJobPartResult::Built;
    auto* bytes = new (std::nothrow) uint8_t[size];
    if (!bytes)
        return CMJobPartResult::OutOfMemory;
    std::memset(bytes, 0, size);
    CMOptionBlockWriter writer(bytes, texts);
    writer.u16(0, size);
    if (!writeBlock(writer, row.block, row.type, record)) {
        delete[] bytes;
        return CMJobPartResult::Invalid;
    }
    block = bytes;
    return CMJobPartResult::Built;
}

CMJobPartResult buildPart(const CMExportJobRow* row, const CMExportOptionRecord& record, CMExportJobTexts& texts,
    CString& libraryName, uint32_t& index, uint8_t*& options)
{
    if (!row)
        return CMJobPartResult::Invalid;
    // Type 0 leaves the part as the caller prepared it.
    if (row->type == 0)
        return CMJobPartResult::Built;
    uint8_t* block = nullptr;
    const CMJobPartResult result = buildBlock(*row, record, texts, block);
    if (result != CMJobPartResult::Built)
        return result;
    libraryName = CString(row->libraryName);
    index = row->index;
    options = block;
    return CMJobPartResult::Built;
}

CMJobPartResult blockBytes(
    const CMExportJobRow* row, const CMExportOptionRecord& record, CMExportJobTexts& texts, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (!row)
        return CMJobPartResult::Invalid;
    uint8_t* block = nullptr;
    const CMJobPartResult result = buildBlock(*row, record, texts, block);
    if (block) {
        bytes.assign(block, block + OptionBlockSize(block));
        delete[] block;
    }
    return result;
}

} // namespace

const CMExportJobRow* FindFormatTypeRow(int32_t formatType)
{
    return findRow(std::begin(FormatTypeRows), std::end(FormatTypeRows), formatType);
}

const CMExportJobRow* FindDestinationTypeRow(int32_t destinationType)
{
    return findRow(std::begin(DestinationTypeRows), std::end(DestinationTypeRows), destinationType);
}

uint16_t ExportBlockSize(CMExportBlockKind kind)
{
    switch (kind) {
    case Kind::None:
        return 0;
    case Kind::NumberAndDate:
        return 10;
    case Kind::SeparatedValues:
        return 18;
    case Kind::PaginatedText:
        return 12;
    case Kind::RichTextPageRange:
    case Kind::WordPageRange:
    case Kind::PdfPageRange:
        return 24;
    case Kind::Excel:
        return 84;
    case Kind::Odbc:
        return 20;
    case Kind::Html:
        return 26;
    case Kind::Xml:
        return 8;
    case Kind::Disk:
    case Kind::Application:
        return 6;
    case Kind::Mapi:
    case Kind::Vim:
        return 34;
    case Kind::Exchange:
        return 18;
    case Kind::LotusDomino:
        return 16;
    }
    return 0;
}

CMJobPartResult BuildJobFormatPart(const CMExportOptionRecord& record, CMExportJobOptions& job)
{
    return buildPart(FindFormatTypeRow(record.FormatType), record, job.texts, job.formatLibraryName,
        job.formatIndex, job.formatOptions);
}

CMJobPartResult BuildJobDestinationPart(const CMExportOptionRecord& record, CMExportJobOptions& job)
{
    return buildPart(FindDestinationTypeRow(record.DestinationType), record, job.texts, job.destinationLibraryName,
        job.destinationIndex, job.destinationOptions);
}

CMJobPartResult BuildFormatBlockBytes(
    const CMExportOptionRecord& record, CMExportJobTexts& texts, std::vector<uint8_t>& bytes)
{
    return blockBytes(FindFormatTypeRow(record.FormatType), record, texts, bytes);
}

CMJobPartResult BuildDestinationBlockBytes(
    const CMExportOptionRecord& record, CMExportJobTexts& texts, std::vector<uint8_t>& bytes)
{
    return blockBytes(FindDestinationTypeRow(record.DestinationType), record, texts, bytes);
}

void FreeJobBlocks(CMExportJobOptions& job)
{
    // Blocks are wiped before they go too: a destination block holds the
    // handles of passwords, the texts the passwords themselves.
    for (uint8_t** block : {&job.formatOptions, &job.destinationOptions}) {
        if (*block) {
            std::memset(*block, 0, OptionBlockSize(*block));
            delete[] *block;
            *block = nullptr;
        }
    }
    job.texts.wipe();
}
