#pragma once
// A column of a cross-tab: one grouping level (or the grand total) whose
// summary labels stand in a row just above its cells. Records 206 (around
// the grid column's 204 and the label count), the group's objects and the
// labels' records, 207.
#include "analysis/crosstab/RDCrossTabGroup.h"

#include <cstdint>
#include <vector>

class RDCrossTabRow;

class RDCrossTabColumn : public RDCrossTabGroup<RDGridColumn, 206, 207> {
    DECLARE_SERIAL(RDCrossTabColumn)
public:
    // The width a label made with all the others is held to; a label
    // inserted alone keeps its natural width.
    static constexpr int32_t RebuiltLabelWidthCap = 1440;
    // Side-by-side labels stand at least this far apart.
    static constexpr int32_t MinimumLabelGap = 16;

    RDCrossTabColumn() = default;
    RDCrossTabColumn(RDGridObjectDefinition* definition, uint8_t index) : RDCrossTabGroup(definition, index) {}
    // Takes over `row` (a pivot), as the row takes over a column.
    explicit RDCrossTabColumn(RDCrossTabRow*& row);

    // ---- band ----
    // The base size; then label i takes the width of summary i in the
    // column's first cell and every label the tallest label's height.
    void computeSize() override;
    // The labels stand in a row just above the cells; the base places the
    // heading and total label above them.
    void placeObjects(int32_t left, int32_t bottom) override;
    // 0 for the last column of a cross-tab with column groupings, else 1.
    int32_t hasTotalLine(int32_t index) const;

    // ---- summary labels ----
    // The label's height with its insets on both sides; 0 without it.
    int32_t getSummaryLabelExtent(int32_t i) const;
    // The space between side-by-side labels; 0 without labels.
    int32_t getSummaryLabelGap() const;
    // The first cell's width; 0 without cells.
    int32_t getFirstCellExtent() const;
    // One label per summary, made anew; on a failure none is left.
    [[nodiscard]] uint32_t rebuildSummaryLabels(const ObjectInGridFmtOptions* format);
    [[nodiscard]] uint32_t insertSummaryLabel(int32_t i, const ObjectInGridFmtOptions* format);
    // Takes `labels` in place of its own, formatted as column labels.
    void adoptSummaryLabels(const std::vector<RDReportObject*>& labels);

private:
    // A column label is centred and as wide as the larger of its natural
    // width and summary `i`'s field object in the first cell; a wider
    // label widens that summary in every cell of the column.
    void formatLabel(RDReportObject& label, int32_t i, int32_t naturalWidth);
};
