/*
 * Keeps a working copy of the line records and turns the dialog's clicks into changes of it, so
 * the caller's options stay untouched until applyTo writes them. Selecting a line loads the
 * control values from its record; later clicks update the record along with what is shown. The
 * grand-total-only flags live apart from the records during editing: the constructor reads them
 * from records 16 to 19 and applyTo writes them back there.
 */
#include "designer/format/GridLinesFormatValues.h"

#include <algorithm>

namespace {

constexpr uint32_t gridLinesSingle = 1;
constexpr uint32_t gridLinesDashed = 3;
constexpr uint32_t gridLinesDotted = 4;
// The lines whose grand-total-only variants are records 16 to 19.
constexpr int32_t gridLinesWithGrandTotalVariant[4] = {12, 6, 13, 1};
constexpr int32_t gridLinesFirstVariant = 16;

} // namespace

GridLinesFormatValues::GridLinesFormatValues(const RDGridObjectFormattingOptions& options, uint16_t showGridLines,
    bool grandTotalLinesOffered)
    : m_options(options), m_grandTotalOffered(grandTotalLinesOffered), m_showGridLines(showGridLines)
{
    for (int32_t slot = 0; slot < 4; ++slot)
        m_grandTotalOnly[slot] = m_options.isShown(gridLinesFirstVariant + slot);
}

uint32_t GridLinesFormatValues::lineStyleOfIndex(int32_t index)
{
    return index == 1 ? gridLinesDashed : index == 2 ? gridLinesDotted : gridLinesSingle;
}

int32_t GridLinesFormatValues::indexOfLineStyle(uint32_t style)
{
    return style == gridLinesDashed ? 1 : style == gridLinesDotted ? 2 : 0;
}

int32_t GridLinesFormatValues::widthIndexOf(int32_t width)
{
    // A width between two steps takes the lower one, and one beyond the list its last entry: 70 /
    // 20 gives index 3, while 200 / 20 gives 10 and so 7.
    return std::clamp(width / WidthStep, 0, WidthCount - 1);
}

int32_t GridLinesFormatValues::grandTotalSlotOf(int32_t line)
{
    for (int32_t slot = 0; slot < 4; ++slot) {
        if (gridLinesWithGrandTotalVariant[slot] == line)
            return slot;
    }
    return -1;
}

uint32_t GridLinesFormatValues::colour() const
{
    return m_selectedLine < 0 ? 0 : m_options.getColour(m_selectedLine);
}

void GridLinesFormatValues::selectLine(int32_t line)
{
    if (line < 0 || line >= ListedLines)
        return;
    m_selectedLine = line;
    // Draw shows unchecked while grid lines are off, but the record keeps its flag, so
    // clickShowGridLines gets the check back by selecting the line again.
    m_drawChecked = m_showGridLines && m_options.isShown(line);
    m_styleIndex = indexOfLineStyle(m_options.getStyle(line));
    m_widthIndex = widthIndexOf(m_options.getWidth(line));
    const int32_t slot = grandTotalSlotOf(line);
    m_grandTotalChecked = m_grandTotalOffered && slot >= 0 && m_grandTotalOnly[slot];
}

bool GridLinesFormatValues::grandTotalOnlyEnabled() const
{
    return m_grandTotalOffered && showGridLines() && grandTotalSlotOf(m_selectedLine) >= 0;
}

bool GridLinesFormatValues::widthEnabled() const
{
    return styleAndColourEnabled() && lineStyleOfIndex(m_styleIndex) == gridLinesSingle;
}

void GridLinesFormatValues::clickShowGridLines(bool checked)
{
    m_showGridLines = checked ? 1 : 0;
    selectLine(m_selectedLine);
}

void GridLinesFormatValues::clickDraw(bool checked)
{
    if (!m_showGridLines || m_selectedLine < 0)
        return;
    m_drawChecked = checked;
    m_options.setShown(m_selectedLine, checked);
    const int32_t slot = grandTotalSlotOf(m_selectedLine);
    // Draw and grand-total-only exclude each other, here and in clickGrandTotalOnly: checking one
    // clears the other. Unchecking one leaves the other alone, so both may be off.
    if (checked && slot >= 0) {
        m_grandTotalOnly[slot] = false;
        m_grandTotalChecked = false;
    }
}

void GridLinesFormatValues::clickGrandTotalOnly(bool checked)
{
    const int32_t slot = grandTotalSlotOf(m_selectedLine);
    if (!m_showGridLines || slot < 0)
        return;
    if (checked) {
        m_drawChecked = false;
        m_options.setShown(m_selectedLine, false);
    }
    m_grandTotalChecked = checked;
    m_grandTotalOnly[slot] = checked;
}

void GridLinesFormatValues::chooseStyle(int32_t index)
{
    if (m_selectedLine < 0)
        return;
    m_styleIndex = std::clamp(index, 0, StyleCount - 1);
    const uint32_t style = lineStyleOfIndex(m_styleIndex);
    m_options.setStyle(m_selectedLine, style);
    if (style != gridLinesSingle)
        m_widthIndex = 0;
}

void GridLinesFormatValues::chooseWidth(int32_t index)
{
    if (m_selectedLine < 0)
        return;
    m_widthIndex = std::clamp(index, 0, WidthCount - 1);
    m_options.setWidth(m_selectedLine, WidthStep * m_widthIndex);
}

void GridLinesFormatValues::chooseColour(uint32_t colour)
{
    if (m_selectedLine >= 0)
        m_options.setColour(m_selectedLine, colour);
}

void GridLinesFormatValues::applyTo(RDGridObjectFormattingOptions& options, uint16_t& showGridLines) const
{
    options = m_options;
    for (int32_t slot = 0; slot < 4; ++slot) {
        const RDLineInGridObjectInfo& base = m_options.getLineInfo(gridLinesWithGrandTotalVariant[slot]);
        RDLineInGridObjectInfo& variant = options.getLineInfo(gridLinesFirstVariant + slot);
        variant.colour = base.colour;
        variant.style = base.style;
        variant.width = base.width;
        variant.shown = m_grandTotalOnly[slot] ? 1 : 0;
    }
    showGridLines = m_showGridLines;
}
