#pragma once
// What a built-in grid style writes through: the options, colours, lines
// and formats of one kind of grid, reached without knowing the kind. A
// grid whose groupings list starts with an extra entry shifts the level
// operations; for the others they are the index operations. Colours are
// 0x00BBGGRR, 0xFFFFFFFF for no background; an index at or past the count
// is ignored.
#include "analysis/grid/RDGridFormats.h"

#include <cstdint>

class RDGridStyleOperations {
public:
    virtual void setShowCellMargins(uint16_t value) = 0;
    virtual void setColumnTotalsOnTop(uint16_t value) = 0;
    virtual void setRowTotalsOnLeft(uint16_t value) = 0;
    virtual void setIndentRowLabels(uint16_t value) = 0;
    // Twips.
    virtual void setRowLabelIndent(uint32_t twips) = 0;
    // The switch only: the value kept beside it does not change.
    virtual void setShowGridLines(uint16_t value) = 0;
    virtual uint16_t getRowCount() const = 0;
    virtual uint16_t getColumnCount() const = 0;
    virtual void setRowColour(uint16_t index, uint32_t colour) = 0;
    virtual void setColumnColour(uint16_t index, uint32_t colour) = 0;
    virtual void setColumnGrandTotalColour(uint32_t colour) = 0;
    virtual void setRowGrandTotalColour(uint32_t colour) = 0;
    virtual void setRowLevelColour(uint16_t level, uint32_t colour) { setRowColour(level, colour); }
    virtual void setColumnLevelColour(uint16_t level, uint32_t colour) { setColumnColour(level, colour); }
    // Each replaces the grid's entries with copies of these.
    [[nodiscard]] virtual uint32_t setRowLabelFormats(const TextAndFieldLabelInGridFmtArray& formats) = 0;
    [[nodiscard]] virtual uint32_t setColumnLabelFormats(const TextAndFieldLabelInGridFmtArray& formats) = 0;
    [[nodiscard]] virtual uint32_t setCellFormats(const ObjectInGridFmtOptionsArray& formats) = 0;
    // Draw flag, colour, width (twips) and style of line `line` (0 to 19),
    // passed on to the lines that share them.
    virtual void setGridLine(uint16_t line, uint16_t draw, uint32_t colour, int32_t width, int32_t style) = 0;

protected:
    ~RDGridStyleOperations() = default;
};
