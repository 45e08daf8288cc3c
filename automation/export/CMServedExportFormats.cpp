#include "automation/export/CMServedExportFormats.h"

#include "automation/export/CMExportJobOptions.h"
#include "automation/export/CMExportOptionRecord.h"
#include "automation/export/CMOptionBlocks.h"
#include "export/ExportLibraryNames.h"

#include <iterator>

namespace {

using exportnames::sameNoCase;

struct ServedFormat {
    const char16_t* library;
    uint32_t index;
    const char16_t* served;
    uint32_t servedIndex;
};

constexpr ServedFormat ServedFormats[] = {
    {u"XRFSEPV", 0, u"lmxf_csv", 0},
    {u"XRFSEPV", 1, u"lmxf_csv", 0},
    {u"XRFSEPV", 2, u"lmxf_csv", 0},
    {u"XRFXLS", 10, u"lmxf_xlsx", 0},
};

// The library's name as the tables give it ("XPF" read as "XRF").
std::u16string tableName(const std::u16string& name)
{
    std::u16string title = exportnames::fileTitle(name);
    if (title.size() >= 3 && sameNoCase(title.substr(0, 3), u"xpf"))
        title = u"XRF" + title.substr(3);
    return title;
}

// The separator: the block's field delimiter when it has one (the
// character-separated format), else a tab for the tab-separated format
// (index 1 of the table's library) and a comma for the others.
char16_t separatorOf(const CMExportJobOptions& job, const CMOptionBlockReader& block)
{
    if (const CString delimiter = block.text(12); !delimiter.IsEmpty())
        return delimiter.view()[0];
    return job.formatIndex == 1 && sameNoCase(tableName(std::u16string(job.formatLibraryName.view())), u"XRFSEPV")
        ? u'\t'
        : u',';
}

} // namespace

bool FindServingExportFormat(const std::u16string& name, uint32_t index, std::u16string& served,
    uint32_t& servedIndex)
{
    const std::u16string title = tableName(name);
    for (const ServedFormat& format : ServedFormats) {
        if (format.index == index && sameNoCase(title, format.library)) {
            served = format.served;
            servedIndex = format.servedIndex;
            return true;
        }
    }
    return false;
}

bool CMServedExportOptions::serveFormat(
    const std::u16string& stem, const CMExportJobOptions& job, const CMExportOptionRecord* record)
{
    m_format = nullptr;
    const CMOptionBlockReader block(job.formatOptions, OptionBlockSize(job.formatOptions), job.texts);
    if (stem == u"lmxf_pdf") {
        // A page-range block: its flag at 4 asks for the range.
        if (job.formatOptions && block.u32(4)) {
            m_pdf = {static_cast<uint16_t>(sizeof(XRPdfOptions)), block.u32(16), block.u32(20)};
            m_format = &m_pdf;
        }
        return true;
    }
    if (stem == u"lmxf_csv") {
        // With a string delimiter of its own every value is quoted by it;
        // without one a value is quoted only where it must be.
        const auto quote = static_cast<char16_t>(block.u16(10));
        const BOOL heading = record ? record->TabHasColumnHeadings : 1;
        m_csv = {static_cast<uint16_t>(sizeof(XRCsvOptions)), separatorOf(job, block), quote,
            static_cast<uint16_t>(quote ? 1 : 0), static_cast<uint16_t>(heading ? 1 : 0)};
        m_format = &m_csv;
        return true;
    }
    if (stem == u"lmxf_xlsx") {
        // The Excel block's column headings.
        m_xlsx = {static_cast<uint16_t>(sizeof(XRXlsxOptions)),
            static_cast<uint16_t>(job.formatOptions && !block.flag(2) ? 0 : 1)};
        m_format = &m_xlsx;
        return true;
    }
    return stem == u"lmxf_text";
}

bool CMServedExportOptions::serveDestination(const std::u16string& stem, const CMExportJobOptions& job)
{
    m_destination = nullptr;
    if (stem != u"xpddisk")
        return false;
    const CMOptionBlockReader block(job.destinationOptions, OptionBlockSize(job.destinationOptions), job.texts);
    m_diskPath = std::u16string(block.text(2).view());
    m_disk = {static_cast<uint16_t>(sizeof(XRDiskOptions)), m_diskPath.c_str()};
    m_destination = &m_disk;
    return true;
}

void CMServedExportOptions::clear()
{
    volatile char16_t* units = m_diskPath.data();
    for (size_t i = 0; i < m_diskPath.size(); ++i)
        units[i] = 0;
    m_diskPath.clear();
    m_format = nullptr;
    m_destination = nullptr;
}
