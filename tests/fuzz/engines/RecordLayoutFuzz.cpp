// Reads arbitrary bytes as the report table a record format library is
// given: a run of blocks, each a little-endian u16 length and its bytes
// (block 1 is the report record). Every count and handle comes from the
// input; the reader must refuse what does not fit, never read past a
// block, and keep within its limits.
#include "engines/exportlibs/records/RecordExportLibrary.h"
#include "tests/fuzz/engines/BlockTable.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    exportlibs::TableBuilder table;
    AddBlocksOf(table, data, size);
    lmxfrecords::ReportLayoutLimits limits;
    limits.maxAreas = 16;
    limits.maxSectionsPerArea = 16;
    limits.maxObjectsPerSection = 64;
    limits.maxGridGroupings = 8;
    limits.maxGridSummaries = 8;
    lmxfrecords::ReportLayout layout;
    std::string why;
    const bool read = lmxfrecords::ReadReportLayout(table.table(), 1, layout, why, limits);
    if (read != why.empty() || (!read && !layout.areas.empty()) || layout.areas.size() > limits.maxAreas)
        std::abort();
    for (const lmxfrecords::ReportArea& area : layout.areas) {
        if (area.sections.size() > limits.maxSectionsPerArea)
            std::abort();
        for (const lmxfrecords::ReportSection& section : area.sections) {
            if (section.objects.size() > limits.maxObjectsPerSection)
                std::abort();
            for (const lmxfrecords::ReportGrid& grid : section.grids) {
                if (grid.rowGroupings > limits.maxGridGroupings || grid.columnGroupings > limits.maxGridGroupings
                    || grid.summaryTypes.size() > limits.maxGridSummaries)
                    std::abort();
            }
        }
    }
    return 0;
}
