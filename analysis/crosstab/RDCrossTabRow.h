#pragma once
// A row of a cross-tab: one grouping level (or the grand total) whose
// summary labels stand in a column just left of its cells. Records 210
// (around the grid row's 205 and the label count), the group's objects
// and the labels' records, 211.
#include "analysis/crosstab/RDCrossTabGroup.h"

#include <cstdint>
#include <vector>

class RDCrossTabColumn;

class RDCrossTabRow : public RDCrossTabGroup<RDGridRow, 210, 211> {
    DECLARE_SERIAL(RDCrossTabRow)
public:
    // A label is at least this wide when made.
    static constexpr int32_t MinimumLabelWidth = 1440;

    RDCrossTabRow() = default;
    RDCrossTabRow(RDGridObjectDefinition* definition, uint8_t index) : RDCrossTabGroup(definition, index) {}
    // Takes over `column` (a pivot): its condition, cells, place and size,
    // heading, total label, counted word, definition, alias, colour and
    // index; the column is deleted and `column` cleared. Labels are not
    // carried over: the pivot makes them anew.
    explicit RDCrossTabRow(RDCrossTabColumn*& column);

    // ---- band ----
    // The base size; then label i takes the height of summary i in the
    // row's first cell and every label the widest label's width.
    void computeSize() override;
    // The labels stand in a column just left of the cells; the base
    // places the heading and total label left of them.
    void placeObjects(int32_t right, int32_t top) override;
    // Without the label column, its insets and one row-label line.
    SIZE getLabelArea() const override;
    // 0 for the last row of a cross-tab with row groupings, else 1.
    int32_t hasTotalLine(int32_t index) const;

    // ---- summary labels ----
    // The label's width with its insets on both sides; 0 without it.
    int32_t getSummaryLabelExtent(int32_t i) const;
    // The first cell's height; 0 without cells.
    int32_t getFirstCellExtent() const;
    // One label per summary, made anew; on a failure none is left.
    [[nodiscard]] uint32_t rebuildSummaryLabels(const ObjectInGridFmtOptions* format);
    // A new label for summary `i`, as wide as the row's labels are.
    [[nodiscard]] uint32_t insertSummaryLabel(int32_t i, const ObjectInGridFmtOptions* format);
    // Takes `labels` in place of its own, formatted as row labels.
    void adoptSummaryLabels(const std::vector<RDReportObject*>& labels);

private:
    // A row label is left-aligned and at least 1440 wide.
    static void formatLabel(RDReportObject& label, int32_t naturalWidth);
};
