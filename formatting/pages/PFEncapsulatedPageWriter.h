#pragma once
// Writes one formatted page as an encapsulated page: a self-contained block
// of records that a viewer or a page-based export draws without the
// engine. The page's sections and objects register their shared instances
// first; then the header (view, printer, the shared instance records, the
// page's origin), the report's object and section definitions, the
// totaller node references, the page geometry, the lines and boxes, one
// record group per section, and the image groups.
//
// The output goes to a file descriptor or to a block the caller owns.
#include "formatting/pages/PFEncapsulatedPageImages.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CSRecordArchive;
class PFFormattedPage;
class PFReportFormatInfo;
class RDReportDefinition;

// Where the page goes.
namespace PFPageOutput {
constexpr uint32_t FileDescriptor = 0;
// Kinds 1 and 2 both hand the bytes over in a block the caller owns.
constexpr uint32_t MemoryBlock = 1;
constexpr uint32_t SharedMemoryBlock = 2;
} // namespace PFPageOutput

struct PFEncapsulatedPageRequest {
    // The caller's options over the defaults (1 = 0x101, 2 = 4, 1004 = 2).
    std::map<uint16_t, uint32_t> options;
    // The main report (may be absent for a bare page); record 82 takes its
    // zoom mode option, full size without one.
    const RDReportDefinition* definition = nullptr;
    uint16_t groupCount = 0;
    // Record 82: the report offers its group tree (its options say so);
    // with the instance's format info only when every group area that
    // drill-down shows can show.
    bool groupTree = false;
    PFReportFormatInfo* formatInfo = nullptr;
    PFPagePrinter printer;
    // The page generator's view of the page (records 94 and 105/405); none
    // for exports.
    const PFPageOrigin* origin = nullptr;
    // Record 9.
    int32_t printableWidth = 0;
    int32_t printableHeight = 0;
    int32_t leftMargin = 0;
    int32_t topMargin = 0;
    int32_t rightMargin = 0;
    int32_t bottomMargin = 0;
    uint32_t lastKnownPage = 0;
    bool totalPageCountKnown = false;
    uint32_t totalPageCount = 0;
    bool overflow = false;
    // Writes the definition record of one report object (records 7..8);
    // none: each object writes its own.
    PFEncapsulatedPageLists::DefinitionWriter writeDefinition;
    // The in-place subreport instances on the page, in page order (until
    // the subreport objects register themselves, the caller lists them).
    std::vector<PFSubreportPageInstance> subreports;
    // How images are rendered and cached.
    PFPageImageSettings images;
    // Whether a report object is marked for the page (option 2 bit 0x08).
    bool (*isMarked)(const RDReportObject*) = nullptr;
    // Allocates the caller's block with new[] (the result owns it; tests
    // make it fail); none: new[].
    std::function<uint8_t*(uint32_t)> allocateBlock;
    // Memory output into these bytes instead of a block: a caller that
    // hands the bytes on as they are spares itself a copy.
    std::vector<uint8_t>* bytesInto = nullptr;
    // The bytes the page is likely to take (a page export gives the size of
    // the page before): the memory file then grows once, not every 1024
    // bytes.
    uint32_t expectedSize = 0;
};

struct PFEncapsulatedPageResult {
    uint32_t pageNumber = 0;
    uint16_t isLastPage = 0;
    uint16_t overflowMark = 0;
    uint16_t reportPartPage = 0;
    uint16_t imagesWritten = 0;
    uint16_t metafilesAsked = 0;
    // Memory output: the bytes, the caller's (in request.bytesInto when it
    // names some).
    std::unique_ptr<uint8_t[]> block;
    uint32_t size = 0;
};

// Writes `page` (none: an empty page 1, marked last) as `outputKind` to
// `descriptor` or into result.block. Before the page is written every
// failure is 31558 with its cause (14594 for an unknown kind or a block
// that cannot be had, 14535 for descriptor -1); the page's own failures
// are 31555 or 31556 over the failing status, and an index that does not
// fit or names nothing registered is 14596 naming record and field.
[[nodiscard]] uint32_t WriteEncapsulatedPage(PFFormattedPage* page, const PFEncapsulatedPageRequest& request,
    uint32_t outputKind, int descriptor, PFEncapsulatedPageResult& result);

// The page's records into `archive` (already set up with the lists'
// options); the writer above calls it, tests read its records.
[[nodiscard]] uint32_t WriteEncapsulatedPageRecords(CSRecordArchive& archive, PFFormattedPage& page,
    PFEncapsulatedPageLists& lists, const PFEncapsulatedPageRequest& request, PFEncapsulatedPageResult& result);
