/*
 * Turns a sheet number of a print run into the report page it shows and has the wrapped page
 * source write or model that page. Calls pass through hasPage, which counts the range's pages on
 * first use, before pageOf may compute with that count. Page number and last-page flag are then
 * restated in terms of sheets.
 */
#include "export/supervisor/ExportPageCopies.h"

#include <algorithm>

ExportPageCopies::ExportPageCopies(
    std::unique_ptr<ExportPageSource> pages, uint32_t first, uint32_t last, uint16_t copies, bool collate)
    : m_pages(std::move(pages))
    , m_first(std::max<uint32_t>(first, 1))
    , m_last(last)
    , m_copies(std::max<uint16_t>(copies, 1))
    , m_collate(collate)
{
}

uint32_t ExportPageCopies::sheetCount()
{
    if (!m_counted) {
        m_counted = true;
        // The range's last page the report has: its pages are known once
        // the first is, so a search over them formats nothing more.
        if (m_last >= m_first && m_pages->hasPage(m_first)) {
            uint32_t low = m_first;
            uint32_t high = m_last;
            while (low < high) {
                // Rounds up so that low = middle still moves on when high is low + 1. Range 2 to 9
                // of a five-page report tries 6, 4 and 5, ends at 5 and counts 4 pages.
                const uint32_t middle = low + (high - low + 1) / 2;
                if (m_pages->hasPage(middle))
                    low = middle;
                else
                    high = middle - 1;
            }
            m_rangePages = low - m_first + 1;
        }
    }
    return m_rangePages * m_copies;
}

uint32_t ExportPageCopies::pageOf(uint32_t sheet)
{
    // Needs a sheet that hasPage accepted, since an empty range would divide by zero. With pages 2
    // to 4 twice, sheet 5 has index 4: page 3 when collated (4 % 3 = 1), else page 4 (4 / 2 = 2).
    const uint32_t index = sheet - 1;
    return m_first + (m_collate ? index % m_rangePages : index / m_copies);
}

uint32_t ExportPageCopies::writePage(uint32_t sheet, const std::map<uint16_t, uint32_t>& options, bool memory,
    int descriptor, ExportWrittenPage& written)
{
    if (!hasPage(sheet)) {
        written.pageNumber = 0;
        return 0;
    }
    const uint32_t page = pageOf(sheet);
    if (const uint32_t status = m_pages->writePage(page, options, memory, descriptor, written))
        return status;
    // When the source wrote another page than asked, its number stays as reported.
    if (written.pageNumber == page)
        written.pageNumber = sheet;
    // The source's flag is about the report's last page, not the run's last sheet.
    written.isLastPage = sheet == sheetCount();
    return 0;
}

uint32_t ExportPageCopies::buildPageModel(uint32_t sheet, const std::map<uint16_t, uint32_t>& options,
    exportlibs::EpfPage& model, ExportWrittenPage& written, bool& built)
{
    built = false;
    if (!hasPage(sheet)) {
        written.pageNumber = 0;
        return 0;
    }
    const uint32_t page = pageOf(sheet);
    if (const uint32_t status = m_pages->buildPageModel(page, options, model, written, built))
        return status;
    if (!built)
        return 0;
    if (written.pageNumber == page)
        written.pageNumber = sheet;
    written.isLastPage = sheet == sheetCount();
    return 0;
}

bool ExportPageCopies::hasPage(uint32_t sheet)
{
    return sheet >= 1 && sheet <= sheetCount();
}

bool ExportPageCopies::firstRecordOfPage(uint32_t sheet, uint32_t& record)
{
    return hasPage(sheet) && m_pages->firstRecordOfPage(pageOf(sheet), record);
}
