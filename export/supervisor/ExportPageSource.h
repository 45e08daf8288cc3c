#pragma once
// Where a page export takes its pages: each page of the report written as
// an encapsulated page, into a file or into a block the caller owns, or,
// for a library that draws page models, filled straight into one.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace exportlibs {
struct EpfPage;
}

struct ExportWrittenPage {
    // The page actually written (the last page when the report has fewer).
    uint32_t pageNumber = 0;
    bool isLastPage = false;
    // Memory output: a block, or, when the caller names some, these bytes
    // (a page export hands them on as they are).
    std::unique_ptr<uint8_t[]> block;
    std::vector<uint8_t>* bytesInto = nullptr;
    uint32_t size = 0;
};

class ExportPageSource {
public:
    virtual ~ExportPageSource() = default;
    // Page `page` with `options` to `descriptor` (file) or into a block
    // (memory). 0 or the writer's failure.
    [[nodiscard]] virtual uint32_t writePage(uint32_t page, const std::map<uint16_t, uint32_t>& options,
        bool memory, int descriptor, ExportWrittenPage& written) = 0;
    // Page `page` as the page model a page library draws, made straight from
    // the formatted page when pages asked for with `options` show nothing a
    // model leaves out: `built` false (and 0) when this page needs its
    // encapsulated form instead, as a source without models always answers.
    // `written` tells the page as writePage does. 0 or the failure.
    [[nodiscard]] virtual uint32_t buildPageModel(uint32_t page, const std::map<uint16_t, uint32_t>& options,
        exportlibs::EpfPage& model, ExportWrittenPage& written, bool& built)
    {
        (void)page;
        (void)options;
        (void)model;
        (void)written;
        built = false;
        return 0;
    }
    // Whether the report has page `page` (formatting up to it).
    virtual bool hasPage(uint32_t page) = 0;
    // The first record of page `page`, false when it is not known.
    virtual bool firstRecordOfPage(uint32_t page, uint32_t& record) = 0;
};

// The encapsulation options a page export asks for: key 1 = 0x101; for
// libraries of version 0x800 or later the format entry's flags (offset 16)
// and encapsulation word (offset 26) give key 2 (0x8: 4, 0x20: +0x20,
// 0x1 or 0x2: +0x1), key 1004 (0x2: +0x1) and keys 4 and 5 (bitmaps 1,
// metafiles 2, both 3). Key 1004 always asks for wide numbers (0x4).
std::map<uint16_t, uint32_t> PageExportOptions(uint32_t libraryVersion, uint32_t flags, uint16_t encapsulation);
