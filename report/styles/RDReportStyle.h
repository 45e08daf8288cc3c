#pragma once
// The ten report format styles a columnar report can be given, and the
// numbers the style steps use.
#include <cstdint>

namespace RDReportStyle {

enum Style : int32_t {
    Standard = 0,
    LeadingBreak = 1,
    TrailingBreak = 2,
    Table = 3,
    DropTable = 4,
    ExecutiveLeadingBreak = 5,
    ExecutiveTrailingBreak = 6,
    Shading = 7,
    RedBlueBorder = 8,
    MaroonTealBox = 9,
};
constexpr int32_t LastStyle = MaroonTealBox;

// Creation wizard kinds for which a style changes nothing but guidelines.
constexpr int32_t CrossTabWizardKind = 12;
constexpr int32_t OlapWizardKind = 13;
// The wizard kind whose group sections keep their own layout.
constexpr int32_t GroupLayoutWizardKind = 16;

// The column geometry of the table styles: a line this far left of each
// column but the first, and a box this far outside the outer columns.
constexpr int32_t ColumnLineOffset = 60;
constexpr int32_t BoxMargin = 120;
// Lines and boxes are drawn this wide; the page's separators twice as wide.
constexpr int32_t LineWidth = 20;
constexpr int32_t PageSeparatorWidth = 40;

// Colours as 0x00BBGGRR.
constexpr uint32_t Black = 0;
constexpr uint32_t Navy = 0x800000;
constexpr uint32_t Teal = 0x808000;
constexpr uint32_t Maroon = 0x80;
constexpr uint32_t Red = 0xFF;
constexpr uint32_t Silver = 0xC0C0C0;

// The report footer's label of the grand totals, "Grand Total:".
constexpr uint32_t GrandTotalLabelId = 16946;

// The line height of a guideline whose text has no font to measure.
constexpr int32_t DefaultLineHeight = 220;

// The styled texts' weight (bold) and the report title's height, 16 points.
constexpr uint16_t StyledWeight = 700;
constexpr int32_t ReportTitleHeight = 320;
// The gap after a group name field, to the next one placed beside it.
constexpr int32_t GroupNameGap = 240;

// The special fields a style places: print date, page number, report title.
constexpr uint32_t PrintDateKind = 0;
constexpr uint32_t PageNumberKind = 7;
constexpr uint32_t ReportTitleKind = 10;

// Horizontal alignments: the default, and centred in the table styles.
constexpr int32_t DefaultAlignment = 0;
constexpr int32_t CentredAlignment = 2;

} // namespace RDReportStyle
