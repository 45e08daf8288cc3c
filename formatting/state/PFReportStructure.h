#pragma once
// What the page loop asks of the report it formats: its areas and their
// sections in order, the options of its groups, the multi-column layout
// and the switches of the definition that decide page breaks. The report
// definition is adapted to it; tests format pages over small doubles.
#include "platform/base/WinTypes.h"

#include <cstdint>

class RDSection;

// One area of the report: an area pair kind (1 page, 2 report, 3 group,
// 4 details), the group's index (0 the outermost; 0 for the other kinds)
// and the side.
struct PFAreaId {
    static constexpr uint32_t PageKind = 1;
    static constexpr uint32_t ReportKind = 2;
    static constexpr uint32_t GroupKind = 3;
    static constexpr uint32_t DetailKind = 4;

    uint32_t kind = 0;
    uint16_t group = 0;
    bool header = true;

    // The area pair's group number: -1 page and details, 0 the report, a
    // group its index + 1.
    int32_t groupNumber() const
    {
        return kind == GroupKind ? group + 1 : kind == ReportKind ? 0 : -1;
    }
    // The level the page loop walks: 0 the report, a group its index + 1.
    static PFAreaId forLevel(uint16_t level, bool header)
    {
        return level == 0 ? PFAreaId{ReportKind, 0, header}
                          : PFAreaId{GroupKind, static_cast<uint16_t>(level - 1), header};
    }
    // The area a report section lies in, from its section code.
    static PFAreaId of(const RDSection& section);
    bool operator==(const PFAreaId& other) const
    {
        return kind == other.kind && group == other.group && header == other.header;
    }
};

class PFReportStructure {
public:
    virtual ~PFReportStructure() = default;

    virtual int32_t getGroupCount() const = 0;
    // A report may have no page area pair.
    virtual bool hasPageAreaPair() const = 0;
    // The sections of an area, top to bottom; 0 and none past the end.
    virtual int32_t getSectionCount(const PFAreaId& area) const = 0;
    virtual RDSection* getSection(const PFAreaId& area, int32_t index) const = 0;
    // The area's minimum printed height; 0 for none.
    virtual int32_t getMinimumHeight(const PFAreaId& area) const = 0;
    // Group options of group `group` (index from 0).
    virtual bool repeatsGroupHeader(uint16_t group) const = 0;
    virtual bool keepsGroupTogether(uint16_t group) const = 0;
    virtual int32_t getGroupIndent(uint16_t group) const = 0;
    // How often the details are placed for each record (at least 1).
    virtual int32_t getDetailRepeatCount() const = 0;
    // Layout mode 0 one column, 1 fixed cells, 2 flowing columns; the
    // cell of mode 1 (detail width and height), the gaps and direction.
    virtual uint16_t getLayoutMode() const = 0;
    virtual SIZE getCellSize() const = 0;
    virtual SIZE getCellGaps() const = 0;
    virtual uint16_t getColumnDirection() const = 0;
    // Whether the area pair (kind, group) is laid out in the columns.
    virtual bool isFormattedInColumns(uint32_t kind, uint16_t group) const = 0;
    // Drill-down: the definition's flag that shows the areas above the
    // drilled-down level, and whether an area pair hides for drill-down.
    virtual bool showsHeadersAboveDrillDown() const = 0;
    virtual bool isHiddenForDrillDown(uint32_t kind, uint16_t group) const = 0;
    // A group kept together that does not fit moves even from the upper
    // half of page 1.
    virtual bool movesKeptGroupsOnFirstPage() const = 0;
    // The page header (footer) reads shared variables set by the body.
    virtual bool pageHeaderNeedsSharedState() const = 0;
    virtual bool pageFooterNeedsSharedState() const = 0;
    // The height the page footer keeps free at the bottom of each page.
    virtual int32_t getPageFooterReservedHeight() const = 0;
    // The report shows the total page count (a re-format of the last page
    // follows the fix-up of the run totals).
    virtual bool needsTotalPageCount() const = 0;
    // The report holds an OLAP grid (a cancelled NoData still formats).
    virtual bool hasOlapGrid() const = 0;
};
