#pragma once
// The objects a 4.x report's lines become: a text object of a line's text
// runs, and the field or text object of one element with its field format,
// border and object format taken from the element's items. The subsystems
// of those kinds install the makers (install); until then a line that holds
// anything cannot convert and the makers answer 14596 "Not supported.".
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"
#include "report/convert4x/Convert4xDrawingItems.h"
#include "report/convert4x/Convert4xGraphicItems.h"
#include "report/convert4x/Convert4xLayoutItems.h"

#include <cstdint>
#include <optional>
#include <vector>

class LogicalFont;
class RDFieldDefinitionInterface;
class RDReportObject;
class RDSection;
struct IStorage;

namespace convert4x {

// One text run of a line: its text (a tab run holds one tab), font and
// colour.
struct Convert4xRun {
    CString text;
    LogicalFont* font = nullptr;
    uint32_t colour = 0;
};

// One element with what its items give.
struct Convert4xElement {
    Convert4xFormat format;
    std::optional<Convert4xBorder> border;
    LogicalFont* font = nullptr;
    uint32_t colour = 0;
    // The field shown; none for a text (then `text`, its line breaks and
    // tabs already blanks).
    RDFieldDefinitionInterface* field = nullptr;
    CString text;
    // Inside the element's insets; the height is the font's.
    RECT bounds {};
    bool inCrossTabCell = false;
};

struct ObjectMakers {
    // A text object of `section` whose first paragraph holds one element
    // per run; none when it cannot be made.
    RDReportObject* (*runs)(RDSection* section, const std::vector<Convert4xRun>& runs);
    // The element's field object (`field` set) or text object at its
    // bounds, dressed from its items; none when it cannot be made.
    RDReportObject* (*element)(RDSection* section, const Convert4xElement& element);
    // A line or box from `start` of `section` to `end` of `endSection` with
    // the item's look; none when it cannot be made.
    RDReportObject* (*drawing)(RDSection* section, const POINT& start, RDSection* endSection, const POINT& end,
        const Convert4xDrawing& drawing, bool extendToBottom);
    // Keeps a line or box inside the `height` of its section and the height
    // of its end section; false for any other object.
    bool (*fitDrawing)(RDReportObject& object, int32_t height);
    // The picture, OLE object (its sub-storage in `storage`, the old
    // file's root) or BLOB field picture (of `field`) of a graphic item at
    // its bounds with its croppings; the status says why none was made.
    uint32_t (*graphic)(RDSection* section, const Convert4xGraphic& graphic, IStorage* storage,
        RDFieldDefinitionInterface* field, RDReportObject*& object);
    // Whether the object is a picture, OLE object, BLOB field picture or
    // chart: graphic objects stand ahead of a section's other objects.
    bool (*isGraphic)(const RDReportObject& object);
    // Whether the object may grow downwards and so ends a section of
    // details whose lines are split: a text object that can grow, or a
    // string or memo field object whose text wraps.
    bool (*growsForSplit)(const RDReportObject& object);
};

// What a chart item gives: its layout, its summarised field (none when
// its reference gave none) and its eight titles.
struct Convert4xChart {
    Convert4xChartLayout layout;
    RDFieldDefinitionInterface* field = nullptr;
    std::vector<CString> titles;
};

// The chart object of `section` at the graphic item's bounds, dressed
// from the chart item; the status says why none was made. The chart
// subsystem installs it (installChartMaker; none uninstalls, the previous
// one is returned); without it charts are 14596.
using ChartMaker = uint32_t (*)(RDSection* section, const Convert4xGraphic& graphic, const Convert4xChart& chart,
    RDReportObject*& object);
ChartMaker installChartMaker(ChartMaker maker);
[[nodiscard]] uint32_t makeChartObject(RDSection* section, const Convert4xGraphic& graphic,
    const Convert4xChart& chart, RDReportObject*& object);

// A row's or column's group condition and sort direction.
struct Convert4xGroupCondition {
    uint16_t condition = 0;
    uint16_t sortDirection = 0;
};

// The cross-tab of a cross-tab area: its place, one row per row group
// field and one column per column group field (a field may be none), each
// with its condition when the form stores one, and the summarised field.
struct Convert4xCrossTab {
    int32_t left = 0;
    std::vector<RDFieldDefinitionInterface*> rows;
    std::vector<RDFieldDefinitionInterface*> columns;
    std::vector<Convert4xGroupCondition> rowConditions;
    std::vector<Convert4xGroupCondition> columnConditions;
    RDFieldDefinitionInterface* summarized = nullptr;
};

// The cross-tab object of `section` (not yet in it); the status says why
// none was made. The cross-tab subsystem installs it; without it cross-tab
// areas are 14596.
using CrossTabMaker = uint32_t (*)(RDSection* section, const Convert4xCrossTab& crossTab, RDReportObject*& object);
struct CrossTabMakers {
    CrossTabMaker make;
    // Whether `object` is a cross-tab.
    bool (*isCrossTab)(const RDReportObject& object);
    // The rows, columns and summary of `groups` added to the cross-tab
    // made before.
    uint32_t (*addGroupings)(RDReportObject& crossTab, const Convert4xCrossTab& groups);
    // The summary of `summarized` by `operation` that belongs to the
    // cross-tab (a summary of no area).
    uint32_t (*makeSummary)(RDReportObject& crossTab, RDFieldDefinitionInterface* summarized, int32_t operation,
        RDFieldDefinitionInterface*& summary);
    // The chart takes its values from the cross-tab instead of the groups:
    // in its former layout, of the cross-tab summary of its former
    // summarised field, subdivided when it had two group levels.
    uint32_t (*regridChart)(RDReportObject& chart, RDReportObject& crossTab);
    // The cross-tab's summary cells, labels and group fields take the look
    // of `elements`, the objects of its cells' elements in stored order.
    uint32_t (*dress)(RDReportObject& crossTab, const std::vector<RDReportObject*>& elements);
    // Every cell of the placed cross-tab takes the margins old cross-tabs
    // were drawn with, and the cross-tab is laid out again.
    uint32_t (*applyCellDefaults)(RDReportObject& crossTab);
};
const CrossTabMakers* installCrossTabMakers(const CrossTabMakers* makers);
const CrossTabMakers* getCrossTabMakers();

// Installs `makers` (kept, not owned; none uninstalls) and returns the
// previous installation.
const ObjectMakers* installObjectMakers(const ObjectMakers* makers);

// The installed makers' objects, owned by the caller; 14596 without
// makers, 14594 when the maker makes none.
[[nodiscard]] uint32_t makeRunsObject(RDSection* section, const std::vector<Convert4xRun>& runs,
    RDReportObject*& object);
[[nodiscard]] uint32_t makeElementObject(RDSection* section, const Convert4xElement& element,
    RDReportObject*& object);
[[nodiscard]] uint32_t makeDrawingObject(RDSection* section, const POINT& start, RDSection* endSection,
    const POINT& end, const Convert4xDrawing& drawing, bool extendToBottom, RDReportObject*& object);
// False without makers or for an object that is no line or box.
bool fitDrawingObject(RDReportObject& object, int32_t height);
// The graphic maker's object; 14596 without makers.
[[nodiscard]] uint32_t makeGraphicObject(RDSection* section, const Convert4xGraphic& graphic, IStorage* storage,
    RDFieldDefinitionInterface* field, RDReportObject*& object);
// False without makers.
bool isGraphicObject(const RDReportObject& object);
// False without makers.
bool growsForSplit(const RDReportObject& object);

// An element's text as one line: each carriage return, line feed and tab a
// blank, a carriage return and line feed pair (either order) one blank.
CString elementText(const CString& text);

} // namespace convert4x
