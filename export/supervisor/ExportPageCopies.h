#pragma once
// The sheets of a print run as a page export takes them: pages first to
// last of the report's pages (up to its last page), `copies` times, each
// copy whole when collated, else each page `copies` times in a row. Page n
// of the export is the n-th sheet; it is written as the report page it
// shows.
#include "export/supervisor/ExportPageSource.h"

#include <cstdint>
#include <map>
#include <memory>

class ExportPageCopies : public ExportPageSource {
public:
    ExportPageCopies(std::unique_ptr<ExportPageSource> pages, uint32_t first, uint32_t last, uint16_t copies,
        bool collate);

    uint32_t writePage(uint32_t sheet, const std::map<uint16_t, uint32_t>& options, bool memory, int descriptor,
        ExportWrittenPage& written) override;
    uint32_t buildPageModel(uint32_t sheet, const std::map<uint16_t, uint32_t>& options, exportlibs::EpfPage& model,
        ExportWrittenPage& written, bool& built) override;
    bool hasPage(uint32_t sheet) override;
    bool firstRecordOfPage(uint32_t sheet, uint32_t& record) override;

    // How many sheets there are (the report's pages in the range times
    // the copies); 0 when the range starts past the last page.
    uint32_t sheetCount();

private:
    // The report page sheet `sheet` (from 1) shows.
    uint32_t pageOf(uint32_t sheet);

    std::unique_ptr<ExportPageSource> m_pages;
    uint32_t m_first;
    uint32_t m_last;
    uint16_t m_copies;
    bool m_collate;
    bool m_counted = false;
    uint32_t m_rangePages = 0;
};
