#pragma once
// What the "Format Grid Lines" dialog edits: a copy of a grid's twenty line
// records, its show-grid-lines switch and the grand-total-only choices of
// lines 12, 6, 13 and 1 (records 16 to 19), with the selected line and the
// values its controls show. Every rule of the dialog lives here; the window
// only reads these values into its controls and hands clicks back.
#include "analysis/grid/RDGridObjectFormattingOptions.h"

#include <array>
#include <cstdint>

class GridLinesFormatValues {
public:
    static constexpr int32_t ListedLines = 16;
    // The width list holds "Hairline" to "3.5 pt"; index i is 20 x i twips.
    static constexpr int32_t WidthCount = 8;
    static constexpr int32_t WidthStep = 20;
    // The style list holds "Single", "Dashed" and "Dotted".
    static constexpr int32_t StyleCount = 3;

    // `grandTotalLinesOffered` false hides the grand-total-only choice.
    GridLinesFormatValues(const RDGridObjectFormattingOptions& options, uint16_t showGridLines,
        bool grandTotalLinesOffered = true);

    static uint32_t lineStyleOfIndex(int32_t index);
    static int32_t indexOfLineStyle(uint32_t style);
    static int32_t widthIndexOf(int32_t width);
    // The position of a line among the four grand-total-only flags (lines
    // 12, 6, 13, 1), or -1.
    static int32_t grandTotalSlotOf(int32_t line);

    // The list selection: the controls show the line.
    void selectLine(int32_t line);
    void clickShowGridLines(bool checked);
    void clickDraw(bool checked);
    void clickGrandTotalOnly(bool checked);
    void chooseStyle(int32_t index);
    void chooseWidth(int32_t index);
    void chooseColour(uint32_t colour);

    // What the controls show for the selected line.
    int32_t selectedLine() const { return m_selectedLine; }
    bool showGridLines() const { return m_showGridLines != 0; }
    bool drawChecked() const { return m_drawChecked; }
    bool grandTotalOnlyChecked() const { return m_grandTotalChecked; }
    int32_t styleIndex() const { return m_styleIndex; }
    int32_t widthIndex() const { return m_widthIndex; }
    uint32_t colour() const;
    bool grandTotalLinesOffered() const { return m_grandTotalOffered; }

    // Enabled states.
    bool lineOptionsEnabled() const { return showGridLines(); }
    bool grandTotalOnlyEnabled() const;
    bool styleAndColourEnabled() const { return showGridLines() && m_drawChecked; }
    bool widthEnabled() const;

    const RDGridObjectFormattingOptions& options() const { return m_options; }
    const std::array<bool, 4>& grandTotalOnly() const { return m_grandTotalOnly; }
    // After OK: the records 16 to 19 take the colour, style and width of
    // lines 12, 6, 13 and 1 and the grand-total-only flags as draw flags.
    void applyTo(RDGridObjectFormattingOptions& options, uint16_t& showGridLines) const;

private:
    RDGridObjectFormattingOptions m_options;
    std::array<bool, 4> m_grandTotalOnly{};
    bool m_grandTotalOffered;
    uint16_t m_showGridLines;
    int32_t m_selectedLine = -1;
    bool m_drawChecked = false;
    bool m_grandTotalChecked = false;
    int32_t m_styleIndex = 0;
    int32_t m_widthIndex = 0;
};
