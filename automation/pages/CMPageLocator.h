#pragma once
// What names one view of a report for page requests: the main report, a
// group opened by drilling down (its group path), or a subreport or
// analysis object reached by drilling on a point of a containing page. A
// page generator owns one and every request copies it; the printing
// supervisor resolves it (selectViewState).
//
// Group paths cross the automation boundary as safe arrays
// (GroupPathFromVariant) and reach the data engine as fixed 25-level
// records (GroupPathOfList).
#include "data/parameters/GroupPath.h"
#include "data/totals/DSGroupPath.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CMPageLocator {
public:
    // The offset that says that a drill has no point.
    static constexpr int32_t NoPoint = static_cast<int32_t>(0x80000000u);

    std::vector<uint32_t> groupPath;
    CString groupName;
    // A drill-down target is one deeper than its group path is long.
    uint16_t drillDownLevel = 1;
    // Empty for the main report.
    CString reportName;
    // 0: the view was not opened by drilling on a page.
    uint32_t containingPageNumber = 0;
    std::vector<uint32_t> containingGroupPath;
    CString containingGroupName;
    int32_t xOffset = 0;
    int32_t yOffset = 0;

    // A drill happened on a page of the containing view, at a point.
    bool isDrillPosition() const
    {
        return containingPageNumber > 0 && xOffset != NoPoint && yOffset != NoPoint;
    }
};

// What a hit test on a page found: the view a drill at the point opens.
struct CMDrillTarget {
    CString reportName;
    DSGroupPath groupPath;
    CString groupName;
    DSGroupPath containingGroupPath;
    uint32_t containingPageNumber = 0;
    CString containingGroupName;
    int32_t xOffset = CMPageLocator::NoPoint;
    int32_t yOffset = CMPageLocator::NoPoint;
};

// The first 25 entries of `list` as a fixed group path.
DSGroupPath GroupPathOfList(const std::vector<uint32_t>& list);
// Levels 1 to the path's count, in order.
std::vector<uint32_t> ListOfGroupPath(const DSGroupPath& path);
// The same path as a drill-down's parameters name their group.
GroupPath DrillDownPathOf(const DSGroupPath& path);

// A group path from automation: a safe array of VARIANTs, of 16-bit or of
// 32-bit integers, also by reference; with `allowMissing` an empty or
// missing VARIANT is the empty path. Any other type is DISP_E_TYPEMISMATCH;
// `list` keeps what was read before a failure.
HRESULT GroupPathFromVariant(const VARIANT& value, std::vector<uint32_t>& list, uint16_t allowMissing);
// A group path for automation: a one-dimensional VT_I4 array from index 0,
// VT_EMPTY for the empty path. `output` is overwritten, not cleared.
HRESULT GroupPathToVariant(const std::vector<uint32_t>& list, VARIANT& output);
