/*
 * Puts a built-in style on a grid. applyStyle resets the grid, writes the style's options, colours
 * and lines through RDGridStyleOperations and, when there is a font manager, lets applyFormats
 * build the label and cell formats and hand them over. The reset has to come first because the
 * style's own values overwrite it. Options and lines reach the grid at once, while the three
 * format lists are completed before the grid gets the first of them.
 */
#include "analysis/grid/RDGridStyleBuilder.h"

#include "analysis/grid/BuiltInGridStyles.h"
#include "analysis/grid/RDGridObjectFormattingOptions.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/NewObjectFonts.h"
#include "platform/mfc/core/CString.h"

#include <memory>
#include <new>

namespace {

namespace styles = BuiltInGridStyles;

constexpr uint32_t SwissFamily = 0x20;
constexpr uint32_t RomanFamily = 0x10;
constexpr int32_t Single = 1;
constexpr int32_t Dotted = 4;
constexpr int32_t TwipsPerPoint = 20;
// One label entry for each format level (0 to 2), and one cell entry for each pair of row and
// column level, 3 x 3.
constexpr int32_t LabelEntries = 3;
constexpr int32_t CellEntries = 9;

// Each entry is a copy of its own, so a later change to one level leaves the others alone. When
// memory runs out the list keeps the copies made so far, and the caller has to give it up.
template <typename Entry>
uint32_t fillCopies(std::vector<std::unique_ptr<Entry>>& list, const Entry& model, int32_t count)
{
    list.clear();
    for (int32_t n = 0; n < count; ++n) {
        std::unique_ptr<Entry> copy(new (std::nothrow) Entry(model));
        if (!copy)
            return ReportError(Status::MemoryFull);
        list.push_back(std::move(copy));
    }
    return 0;
}

} // namespace

uint32_t RDGridStyleBuilder::familyOf(const CString& face)
{
    if (face == u"Arial" || face == u"Arial Black" || face == u"Verdana")
        return SwissFamily;
    return face == u"Times New Roman" ? RomanFamily : 0;
}

void RDGridStyleBuilder::setBorderOf(ObjectInGridFmtOptions& format, int32_t left, int32_t right, int32_t top,
    int32_t bottom, uint16_t tightHorizontal, uint16_t dropShadow, uint32_t borderColour, uint32_t background)
{
    BorderAttributes border;
    border.leftLineStyle = left;
    border.rightLineStyle = right;
    border.topLineStyle = top;
    border.bottomLineStyle = bottom;
    border.tightHorizontal = tightHorizontal;
    border.hasDropShadow = dropShadow;
    border.borderColor = borderColour;
    border.backColor = background;
    format.setBorder(border);
}

void RDGridStyleBuilder::setFontOf(ObjectInGridFmtOptions& format, const CString& face, uint32_t pitch,
    uint16_t italic, uint16_t underline, uint16_t strikeOut, int32_t twips, uint16_t weight) const
{
    if (!m_fonts)
        return;
    LogicalFont* font = m_fonts->getFont(face, familyOf(face), pitch, twips, italic, underline, strikeOut, weight);
    CSFontDescription description;
    // The format is touched only when the font was found and described, so a failure leaves its
    // earlier font whole.
    if (font && font->getFontDescription(description))
        format.setFont(description);
}

void RDGridStyleBuilder::setFontBoldItalic(ObjectInGridFmtOptions& format, const CString& face, int32_t twips) const
{
    // After the face come pitch 0, italic 1, underline 0 and strike-out 0; weight 700 is bold and
    // 400 regular. The three methods below differ only in the italic flag and the weight.
    setFontOf(format, face, 0, 1, 0, 0, twips, 700);
}

void RDGridStyleBuilder::setFontItalic(ObjectInGridFmtOptions& format, const CString& face, int32_t twips) const
{
    setFontOf(format, face, 0, 1, 0, 0, twips, 400);
}

void RDGridStyleBuilder::setFontBold(ObjectInGridFmtOptions& format, const CString& face, int32_t twips) const
{
    setFontOf(format, face, 0, 0, 0, 0, twips, 700);
}

void RDGridStyleBuilder::setFontRegular(ObjectInGridFmtOptions& format, const CString& face, int32_t twips) const
{
    setFontOf(format, face, 0, 0, 0, 0, twips, 400);
}

void RDGridStyleBuilder::setNewObjectFont(ObjectInGridFmtOptions& format, int32_t kind) const
{
    // New summaries start in the new field objects' font.
    const int32_t newKind = kind == TextFont ? NewObjectFonts::TextKind : NewObjectFonts::FieldKind;
    LogicalFont* font = NewObjectFonts::getFont(m_fonts, newKind);
    CSFontDescription description;
    if (font && font->getFontDescription(description))
        format.setFont(description);
}

void RDGridStyleBuilder::setDefaultLabelFonts(TextAndFieldLabelInGridFmt& label) const
{
    setNewObjectFont(label.textPart, TextFont);
    label.textPartFlag = 1;
    setNewObjectFont(label.fieldPart, FieldFont);
    label.fieldPartFlag = 1;
}

void RDGridStyleBuilder::setAllGridLines(uint16_t draw, uint32_t colour, int32_t width, int32_t style)
{
    for (uint16_t line = 0; line < RDGridObjectFormattingOptions::LineCount; ++line)
        m_grid.setGridLine(line, draw, colour, width, style);
}

// Covers what applyStyle sets outside the formats: options, colours and lines. Colours are cleared
// by plain index over all rows and columns, not by level, so groups deeper than the two levels a
// style colours lose their old colour too. Lines end up drawn, single, with colour 0 and width 0.
void RDGridStyleBuilder::resetToOriginal()
{
    m_grid.setShowCellMargins(1);
    m_grid.setColumnTotalsOnTop(0);
    m_grid.setRowTotalsOnLeft(0);
    m_grid.setIndentRowLabels(0);
    m_grid.setRowLabelIndent(720);
    for (uint16_t row = 0; row < m_grid.getRowCount(); ++row)
        m_grid.setRowColour(row, styles::NoColour);
    for (uint16_t column = 0; column < m_grid.getColumnCount(); ++column)
        m_grid.setColumnColour(column, styles::NoColour);
    setAllGridLines(1, 0, 0, Single);
    m_grid.setColumnGrandTotalColour(styles::NoColour);
    m_grid.setRowGrandTotalColour(styles::NoColour);
}

uint32_t RDGridStyleBuilder::applyStyle(uint32_t index)
{
    // Checked before the reset, so an index past the last style leaves the present look in place
    // and still reports success.
    if (index >= styles::StyleCount)
        return 0;
    resetToOriginal();
    const styles::Style& style = styles::styleAt(index);
    // Style 0 is the reset itself and needs no options written, but its formats are still applied
    // below.
    if (index != 0) {
        const styles::Options& options = style.options;
        m_grid.setShowCellMargins(options.showCellMargins);
        m_grid.setIndentRowLabels(options.indentRowLabels);
        m_grid.setRowLabelIndent(options.rowLabelIndent);
        m_grid.setColumnTotalsOnTop(options.columnTotalsOnTop);
        m_grid.setRowTotalsOnLeft(options.rowTotalsOnLeft);
        m_grid.setRowGrandTotalColour(options.rowGrandTotal);
        m_grid.setColumnGrandTotalColour(options.columnGrandTotal);
        // Level operations rather than index operations: a grid whose groupings list starts with
        // an extra entry shifts them, so level 0 is not always index 0.
        m_grid.setRowLevelColour(0, options.rowLevel0);
        m_grid.setRowLevelColour(1, options.rowLevel1);
        m_grid.setColumnLevelColour(0, options.columnLevel0);
        m_grid.setColumnLevelColour(1, options.columnLevel1);
        // Has to run before the style's own lines, which then switch on just the ones they name;
        // the other way round it would wipe them out.
        if (style.linesOffFirst)
            setAllGridLines(0, 0, 0, Single);
        for (const styles::Line& line : style.lines)
            m_grid.setGridLine(line.line, line.draw, line.colour, line.width, Single);
    }
    return m_fonts ? applyFormats(index) : 0;
}

// Starts all entries from the default fonts, then changes the ones the style names. The lists are
// local, which works because the grid takes copies. A failure here does not undo the options,
// colours and lines applyStyle has already written.
uint32_t RDGridStyleBuilder::applyFormats(uint32_t index)
{
    const styles::Style& style = styles::styleAt(index);
    // The row grand total's colour serves any format that asks for the grand total background,
    // column labels and cells included.
    const uint32_t grandTotal = style.options.rowGrandTotal;
    TextAndFieldLabelInGridFmt label;
    setDefaultLabelFonts(label);
    ObjectInGridFmtOptions summary;
    setNewObjectFont(summary, SummaryFieldFont);
    TextAndFieldLabelInGridFmtArray rows;
    TextAndFieldLabelInGridFmtArray columns;
    ObjectInGridFmtOptionsArray cells;
    // The first status other than 0 is kept and the fills after it are skipped.
    uint32_t status = fillCopies(rows, label, LabelEntries);
    status = status ? status : fillCopies(columns, label, LabelEntries);
    status = status ? status : fillCopies(cells, summary, CellEntries);
    if (status)
        return status;
    // Formats run in list order. When two name the same part, the later one's colour, alignment
    // and border win, while the earlier font stays if the later one has no face.
    for (const styles::Format& spec : style.formats) {
        ObjectInGridFmtOptions* parts[2] = {};
        using T = styles::Target;
        // A cell target also lands on the column list here, but its case below does not use it.
        TextAndFieldLabelInGridFmtArray& labels =
            spec.target == T::RowText || spec.target == T::RowField || spec.target == T::RowBoth ? rows : columns;
        // The entry number is used without a range check: it must be below 3 for labels and below
        // 9 for cells.
        switch (spec.target) {
        case T::RowText:
        case T::ColumnText:
            parts[0] = &labels[spec.entry]->textPart;
            break;
        case T::RowField:
        case T::ColumnField:
            parts[0] = &labels[spec.entry]->fieldPart;
            break;
        case T::RowBoth:
        case T::ColumnBoth:
            parts[0] = &labels[spec.entry]->textPart;
            parts[1] = &labels[spec.entry]->fieldPart;
            break;
        case T::Cell:
            parts[0] = cells[spec.entry].get();
            break;
        }
        // ShadowedSingle gives 1 on all four sides plus the shadow, DottedAll gives 4 on all four,
        // and BottomSingle gives 0 on three sides and 1 at the bottom.
        const int32_t side = spec.lines == styles::Lines::ShadowedSingle ? Single
                           : spec.lines == styles::Lines::DottedAll      ? Dotted
                                                                         : 0;
        const int32_t bottom = spec.lines == styles::Lines::BottomSingle ? Single : side;
        const uint16_t shadow = spec.lines == styles::Lines::ShadowedSingle ? 1 : 0;
        const uint32_t background = spec.grandTotalBackground ? grandTotal : spec.background;
        for (ObjectInGridFmtOptions* part : parts) {
            if (!part)
                continue;
            // Without a face the part keeps the default font set above. Sizes are given in points:
            // 10 becomes 200 twips.
            if (spec.font.face) {
                setFontOf(*part, CString(spec.font.face), 0, spec.font.italic, 0, 0,
                    spec.font.points * TwipsPerPoint, spec.font.weight);
            }
            part->setColour(spec.colour);
            part->setHorAlignment(spec.alignment);
            setBorderOf(*part, side, side, side, bottom, 0, shadow, spec.borderColour, background);
        }
    }
    // Handed over one list at a time: if the column labels fail, the row labels are already
    // replaced and the cells are not tried.
    status = m_grid.setRowLabelFormats(rows);
    status = status ? status : m_grid.setColumnLabelFormats(columns);
    return status ? status : m_grid.setCellFormats(cells);
}
