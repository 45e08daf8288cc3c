#pragma once
// The display options of a grid (grid shown, empty rows and columns
// suppressed, totals placement, row-label indentation), its grid lines and
// the formats new headings, total labels and summaries take by level. It
// has no record of its own: the grid object's record carries the options.
#include "analysis/grid/RDGridFormats.h"
#include "analysis/grid/RDGridObjectFormattingOptions.h"

#include <cstdint>

class CSArchive;

class RDGridStyle : public CSObject {
public:
    // A group's format level is its list position, levels above 2 counting
    // as 2: the grand total, the outermost grouping, every further one.
    static constexpr int32_t DeepestLevel = 2;
    static int32_t levelOf(int32_t position) { return position < DeepestLevel ? position : DeepestLevel; }

    RDGridStyle() = default;
    RDGridStyle(const RDGridStyle&) = delete;
    RDGridStyle& operator=(const RDGridStyle&) = delete;

    void addUse() { ++useCount; }
    // Deletes the style at the last release.
    void release();

    virtual bool isRowGrandTotalSuppressed() const { return false; }
    virtual bool isColumnGrandTotalSuppressed() const { return false; }
    virtual void setRowGrandTotalSuppressed(bool) {}
    virtual void setColumnGrandTotalSuppressed(bool) {}
    virtual int32_t getRowOption() const { return -1; }
    virtual void setRowOption(int32_t) {}
    virtual bool isColumnTotalsOnTop() const { return columnTotalsOnTop != 0; }
    virtual bool isRowTotalsOnLeft() const { return rowTotalsOnLeft != 0; }

    // The options in their plain form (the grid lines not among them).
    [[nodiscard]] virtual uint32_t writeLayout(CSArchive& archive) const;
    [[nodiscard]] virtual uint32_t readLayout(CSArchive& archive);

    // Grid line `n` is drawn: the grid lines shown and the line shown.
    bool isOptionEntrySet(int32_t n) const { return showGridLines != 0 && formattingOptions.isShown(n); }
    void transpose();
    // The cell-format entry 3 x row level + column level when the list has
    // it; null for a negative level or a shorter list.
    static const ObjectInGridFmtOptions* getGridCellFormat(const ObjectInGridFmtOptionsArray& formats,
        int32_t rowLevel, int32_t columnLevel);
    // The label-format entry of the level of `position`, or null.
    static const TextAndFieldLabelInGridFmt* getLabelFormat(const TextAndFieldLabelInGridFmtArray& formats,
        int32_t position);

    uint16_t useCount = 0;
    uint16_t showGridLines = 1;
    uint16_t showGrid = 1;
    uint32_t gridValue = 0;
    uint16_t repeatRowLabels = 0;
    uint16_t keepColumnsTogether = 1;
    uint16_t suppressEmptyRows = 0;
    uint16_t suppressEmptyColumns = 0;
    uint16_t columnTotalsOnTop = 0;
    uint16_t rowTotalsOnLeft = 0;
    uint16_t indentRowLabels = 0;
    int32_t rowLabelIndent = 720;
    RDGridObjectFormattingOptions formattingOptions;
    TextAndFieldLabelInGridFmtArray rowLabelFormats;
    TextAndFieldLabelInGridFmtArray columnLabelFormats;
    ObjectInGridFmtOptionsArray cellFormats;
};
