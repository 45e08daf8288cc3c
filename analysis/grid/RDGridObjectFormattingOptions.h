#pragma once
// The twenty grid lines of a cross-tab or OLAP grid, indexed by their kind:
// the lines between and around the row labels (0 to 5), the column labels
// (6 to 11) and the cells (12 to 15), and the variants of 12, 6, 13 and 1
// drawn at the grand totals only (16 to 19). Lines that continue one
// another across the grid share one width; pivoting exchanges lines
// pairwise. Records 323 (the count), 325 for each line, 324 (the end).
#include "analysis/grid/RDLineInGridObjectInfo.h"

#include "platform/gdi/GdiTypes.h"

#include <array>
#include <cstdint>
#include <span>

class CSArchive;
class CSPort;

// A list of the grid-line types a written page uses (the encapsulated
// page's), which keeps one entry for each distinct line.
class RDGridLineTypeList {
public:
    virtual void addGridLineType(const RDLineInGridObjectInfo& line) = 0;

protected:
    ~RDGridLineTypeList() = default;
};

class RDGridObjectFormattingOptions : public CSObject {
public:
    static constexpr int32_t LineCount = 20;
    // Files written before the grand-total-only lines hold sixteen.
    static constexpr int32_t OlderLineCount = 16;
    static constexpr uint16_t CountRecordTag = 323;
    static constexpr uint16_t EndRecordTag = 324;

    RDGridObjectFormattingOptions();
    RDGridObjectFormattingOptions(const RDGridObjectFormattingOptions& other) : CSObject() { *this = other; }
    RDGridObjectFormattingOptions& operator=(const RDGridObjectFormattingOptions& other);
    bool operator==(const RDGridObjectFormattingOptions& other) const { return m_lines == other.m_lines; }
    bool operator!=(const RDGridObjectFormattingOptions& other) const { return !(*this == other); }

    // The lines that share the width of `index`, in the order setWidth
    // visits them.
    static std::span<const int32_t> relatedLines(int32_t index);
    // The line that `index` exchanges places with on a pivot.
    static int32_t pivotLine(int32_t index);
    static bool isHorizontalLine(int32_t index);

    RDLineInGridObjectInfo& getLineInfo(int32_t index) { return m_lines[index]; }
    const RDLineInGridObjectInfo& getLineInfo(int32_t index) const { return m_lines[index]; }
    int32_t getWidth(int32_t index) const { return m_lines[index].width; }
    uint32_t getStyle(int32_t index) const { return m_lines[index].style; }
    uint32_t getColour(int32_t index) const { return m_lines[index].colour; }
    bool isShown(int32_t index) const { return m_lines[index].shown != 0; }

    void setColour(int32_t index, uint32_t colour) { m_lines[index].colour = colour; }
    // Lines 0 and 1 go together, and so do 6 and 7.
    void setShown(int32_t index, bool shown);
    // The line and every related one take the (limited) width.
    void setWidth(int32_t index, int32_t width);
    // A style that clears the line's thickness clears its related lines'.
    void setStyle(int32_t index, uint32_t style);
    void setLine(int32_t index, const RDLineInGridObjectInfo& line);
    // What a grid style writes: the draw flag, the colour, the width and the
    // style in this order, each passed on as its setter passes it.
    void setGridLine(int32_t index, bool draw, uint32_t colour, int32_t width, uint32_t style);
    void setAllGridLines(bool draw, uint32_t colour, int32_t width, uint32_t style);
    // The width when the line or a related one is shown, else 0.
    int32_t getEffectiveWidth(int32_t index) const;
    // Hands every shown line, in index order, to the page's list of
    // grid-line types.
    void registerShownLines(RDGridLineTypeList& list) const;
    void transpose();

    // The designer's miniature grid on `port` (twips), inside `sample`,
    // already white: every line and, highlighted, the selected one. The
    // grand-total-only flags are those of lines 16 to 19 as the dialog
    // shows them.
    void drawSample(CSPort& port, const RECT& sample, int32_t selectedLine,
        const std::array<bool, 4>& grandTotalOnly) const;
    // The first of lines 0 to 15 whose sample segment lies at `point`
    // (twips, within 5 pixels of a thin line); -1 when none.
    int32_t hitTestSample(const CSPort& port, const RECT& sample, POINT point) const;
    // The rectangle of variant `variant` of a line's sample segment; false
    // when the line has no such segment.
    bool sampleSegmentRect(const CSPort& port, const RECT& sample, int32_t line, int32_t variant, RECT& rect) const;

    // The twenty lines in index order in their plain form; the first
    // failing line's status.
    [[nodiscard]] uint32_t writeLayout(CSArchive& archive) const;
    [[nodiscard]] uint32_t readLayout(CSArchive& archive);

    // Always the count 20, twenty line records and the end marker.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Records beyond the twentieth are read and dropped; a count of 16
    // completes lines 16 to 19 from their base lines' widths.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);

private:
    std::array<RDLineInGridObjectInfo, LineCount> m_lines;
};
