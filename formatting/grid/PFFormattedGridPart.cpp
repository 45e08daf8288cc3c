// Building one page part of a formatted grid: which value-grid rows and
// columns it shows, where its cells go, where the page ends (and what the
// next page resumes with), and the continuation part that takes the
// columns that do not fit sideways.
#include "formatting/grid/PFFormattedGridObject.h"

#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridStyle.h"
#include "analysis/gridobject/RDGridObject.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "formatting/grid/PFGridValueSource.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "report/sections/RDSectionOptions.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <new>

namespace {

// A break saved for the next page: the part of the section this page shows
// reaches at least to the grid's last row. Offsets count from the
// section's top, where this page began `thisPage`'s offset down; `bottom`
// is the grid's last row in this page's section, from its top. An offset
// of 0 says the section starts afresh and stays so.
void raiseNextPageOffset(PFPageStartInfo* nextPage, const PFPageStartInfo* thisPage, int64_t bottom)
{
    if (!nextPage || nextPage->resumeOffset == 0)
        return;
    // Summed in 64 bits and capped, so a large offset cannot wrap. If this page began 900 down and
    // the grid ends at 500, 1400 has been shown: a saved offset of 1000 rises to 1400, while one
    // of 1600 stays.
    const int64_t shown = std::min<int64_t>((thisPage ? thisPage->resumeOffset : 0) + bottom,
        std::numeric_limits<int32_t>::max());
    if (nextPage->resumeOffset < shown)
        nextPage->resumeOffset = static_cast<int32_t>(shown);
}

} // namespace

uint32_t PFFormattedGridObject::format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
    uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders)
{
    // Formatting starts with column 0 in part 1. Further parts are created from inside formatPart,
    // and their widths are already in naturalWidth when it returns.
    if (const uint32_t status = formatPart(discard, rightEdge, bottomLimit, thisPage, nextPage, context,
            measuringPort, passOn, processingContext, topOfPage, allowPlaceholders, 0, 1))
        return status;
    // A placeholder keeps the design size formatPart gave it.
    if (allowPlaceholders && canBePlaceholder())
        return Status::Ok;
    width = naturalWidth;
    height = naturalHeight;
    // formatPart holds back the same allowance from its row limit when there is no bottom border,
    // so the added height still fits the page.
    if (lineWidth(GridLine::CellsBottomBorder) == 0)
        height += MissingBorderAllowance;
    if (lineWidth(GridLine::CellsRightBorder) == 0)
        width += MissingBorderAllowance;
    return Status::Ok;
}

// A result of 0 means the width is unknown, and formatPart then does not break sideways. The
// margins start at zero, so the subtraction is defined even if the call fills nothing in.
int32_t PFFormattedGridObject::pageContentWidth() const
{
    RDReportDefinition* report = reportObject ? reportObject->getReportDefinition() : nullptr;
    if (!report)
        return 0;
    SIZE page{0, 0};
    report->getPrintablePageWidth(page);
    std::array<int32_t, 4> margins{};
    static_cast<void>(report->getPageMargins(margins));
    return page.cx - margins[0] - margins[1];
}

void PFFormattedGridObject::positionPart(uint16_t partNumber, PFPageStartInfo* thisPage, int32_t pageWidth)
{
    const RECT design = reportObject->getBounds();
    // Parts lie side by side on one long horizontal axis, one page width apart: with a page width
    // of 10000, part 3 starts at 20000 plus PartGap.
    x = partNumber == 1 ? design.left : (partNumber - 1) * pageWidth + PartGap;
    const RDSectionOptionsInstance* options = formattedSection ? formattedSection->getSectionOptions() : nullptr;
    if (partNumber == 1 && options && options->relativePositions != 0)
        if (const PFFormattedReportObjectBase* neighbour = formattedSection->findLeftNeighbour(*this)) {
            // Beside an object that grew: the design gap to it is kept.
            const RECT beside = neighbour->reportObject->getBounds();
            // The neighbour's actual right edge plus the designed gap. If it was designed from 100
            // to 400 and this grid at 450, the gap is 50; grown to 500 wide at x 100, it puts the
            // grid at 650.
            x = neighbour->x + neighbour->width + (design.left - beside.left - (beside.right - beside.left));
        }
    // A resumed grid starts at the top of its section. Otherwise the part of the section shown on
    // earlier pages is taken off: a design top of 1200 with a resume offset of 900 gives 300.
    if (continuedFromPreviousPage)
        y = 0;
    else
        y = design.top - (thisPage ? thisPage->resumeOffset : 0);
}

// Used when there is no value grid or the grid is invisible. A resumed grid takes up only what is
// left of its design height: 3000 designed with 1200 already shown leaves 1800.
void PFFormattedGridObject::formatAtDesignSize(PFPageStartInfo* thisPage)
{
    const RECT design = reportObject->getBounds();
    x = design.left;
    y = design.top;
    width = design.right - design.left;
    height = design.bottom - design.top;
    if (continuedFromPreviousPage && thisPage)
        if (const PFFormattedReportObjectState* state = thisPage->findObjectState(reportObject))
            height -= state->heightShown;
    naturalWidth = width;
    naturalHeight = height;
}

uint32_t PFFormattedGridObject::formatEmptyGrid(PFPageStartInfo* thisPage, FormulaDataSource* context)
{
    formatted = 1;
    if (const uint32_t status = computeEffectiveFormats(context, 0, 0))
        return status;
    const PFFormattedReportObjectState* state =
        continuedFromPreviousPage && thisPage ? thisPage->findObjectState(reportObject) : nullptr;
    const RECT design = reportObject->getBounds();
    x = design.left;
    y = design.top;
    // Only a visible empty grid gets the fixed size; an invisible one keeps its design size.
    width = isVisible() ? EmptyGridWidth : design.right - design.left;
    height = isVisible() ? EmptyGridHeight : design.bottom - design.top;
    if (state)
        height -= state->heightShown;
    naturalWidth = width;
    naturalHeight = height;
    return Status::Ok;
}

// A cell counts as empty until one summary field yields a value that is not empty. Missing cells,
// scratch cells, missing definitions and values that cannot be read all count as empty.
bool PFFormattedGridObject::isCellEmpty(DSGridCell* values)
{
    if (!values || values->isScratchCell() || !gridObject)
        return true;
    const DSGridRow* valueRow = values->getRow();
    const DSGridColumn* valueColumn = values->getColumn();
    if (!valueRow || !valueColumn)
        return true;
    const RDGridCell* definition = gridObject->getCell(axisLevel(*valueRow), axisLevel(*valueColumn));
    if (!definition)
        return true;
    for (int16_t i = 0; i < definition->getSummaryCount(); ++i) {
        const RDFieldDefinition* field = definition->getSummaryField(i);
        const void* value = nullptr;
        if (!field || values->getValue(field, value) != Status::Ok || !value)
            continue;
        if (!PFGridValueIsEmpty(field->getValueType(), value))
            return false;
    }
    return true;
}

// The verdict is kept on the value row, so the tests run once until formatPart resets it. The
// second argument of setSuppression records which test decided: 2 grand total, 3 subtotal, 4
// empty, 1 for a row that is shown.
bool PFFormattedGridObject::isRowSuppressed(uint16_t index)
{
    DSGridRow* row = valueGrid ? valueGrid->getRow(index, true) : nullptr;
    if (!row)
        return false;
    if (row->getSuppressed() == DSGridGroup::NotJudged) {
        const RDGridStyle* style = gridObject ? gridObject->getStyle() : nullptr;
        const uint16_t level = axisLevel(*row);
        // The style tests come before the emptiness test, so a total the style suppresses is
        // recorded as such even when it is also empty.
        if (level == 0 && valueGrid->getRowCount() > 0 && style && style->isRowGrandTotalSuppressed())
            row->setSuppression(1, 2);
        else if (isRowSubtotalSuppressed(level))
            row->setSuppression(1, 3);
        else if (isRowEmpty(index))
            row->setSuppression(1, 4);
        else
            row->setSuppression(0, 1);
    }
    return row->getSuppressed() == 1;
}

bool PFFormattedGridObject::isColumnSuppressed(uint16_t index)
{
    DSGridColumn* column = valueGrid ? valueGrid->getColumn(index, true) : nullptr;
    if (!column)
        return false;
    // Judged as rows are, with the verdict kept on the value column. Column totals have their own
    // style setting, so a grid may hide one grand total and show the other.
    if (column->getSuppressed() == DSGridGroup::NotJudged) {
        const RDGridStyle* style = gridObject ? gridObject->getStyle() : nullptr;
        const uint16_t level = axisLevel(*column);
        if (level == 0 && valueGrid->getColumnCount() > 0 && style && style->isColumnGrandTotalSuppressed())
            column->setSuppression(1, 2);
        else if (isColumnSubtotalSuppressed(level))
            column->setSuppression(1, 3);
        else if (isColumnEmpty(index))
            column->setSuppression(1, 4);
        else
            column->setSuppression(0, 1);
    }
    return column->getSuppressed() == 1;
}

uint32_t PFFormattedGridObject::saveResumePoint(PFPageStartInfo* nextPage, uint16_t row, uint16_t column)
{
    // Without a next page there is nowhere to save to; the break still ends the part, and the
    // caller sees no error.
    if (!nextPage)
        return Status::Ok;
    // Continuation parts share this page's start record, so their break finds the state the first
    // part added and updates it instead of adding a second one.
    if (auto* state = dynamic_cast<PFFormattedGridObjectState*>(nextPage->findObjectState(reportObject))) {
        // A later break of the same grid on this page moves the resume point.
        state->startRow = row;
        state->startColumn = column;
        state->gridDone = 0;
        return Status::Ok;
    }
    PFFormattedGridObjectState* state = nullptr;
    // The counts are those of the whole value grid, not of the rows and columns this part shows.
    const auto rows = static_cast<uint16_t>(valueGrid ? valueGrid->getRowCount() : 0);
    const auto columns = static_cast<uint16_t>(valueGrid ? valueGrid->getColumnCount() : 0);
    if (const uint32_t status = createObjectState(state, row, column, rows, columns))
        return status;
    if (const uint32_t status = nextPage->addObjectState(state))
        return ReportError(GridFormattingFailed, status);
    nextPage->resumeSection = reportObject->getSection();
    continuesOnNextPage = 1;
    return Status::Ok;
}

void PFFormattedGridObject::arrangeRowsAndColumns()
{
    const POINT offset = getContentOffset();
    const int32_t rowHeader = showRowLabels && gridObject ? gridObject->getRowHeadingWidth() : 0;
    const int32_t columnHeader = gridObject ? gridObject->getColumnHeadingHeight() : 0;
    // Sizes come first, because each position below is built from the sizes of the rows or columns
    // before it.
    for (int32_t i = 0; i < rows.getSize(); ++i)
        rows.at(i)->computeSize();
    for (int32_t i = 0; i < columns.getSize(); ++i)
        columns.at(i)->computeSize();
    int32_t top = offset.y + columnHeader;
    const int32_t left = offset.x + rowHeader;
    for (int32_t i = 0; i < rows.getSize(); ++i) {
        PFFormattedGridRow* row = rows.at(i);
        row->setTop(top);
        row->x = left;
        // The next row begins below this one and its grid line: a top of 300, a height of 200 and
        // a line of 10 give 510.
        top = row->y + row->height + lineWidth(GridLine::CellsHorizontal);
    }
    int32_t across = left;
    for (int32_t i = 0; i < columns.getSize(); ++i) {
        PFFormattedGridColumn* column = columns.at(i);
        column->setLeft(across);
        column->y = offset.y + columnHeader;
        across = column->x + column->width + lineWidth(GridLine::CellsVertical);
    }
}

uint32_t PFFormattedGridObject::formatPart(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
    uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders, uint16_t firstColumn,
    uint16_t partNumber)
{
    if (!reportObject || !gridObject)
        return ReportError(Status::NotSupported);
    const RECT design = reportObject->getBounds();
    if (allowPlaceholders && canBePlaceholder()) {
        placeholder = 1;
        x = design.left;
        y = design.top;
        naturalWidth = width = design.right - design.left;
        naturalHeight = height = design.bottom - design.top;
        return Status::Ok;
    }
    discard = 0;
    clearPart();
    withdrawPlacedParts();
    if (const uint32_t status = fetchValueGrid(context, valueGrid))
        return status;
    // A value grid with no rows or no columns gets the empty size here. A missing one is handled
    // further down, at design size.
    if (valueGrid && (valueGrid->getRowCount() == 0 || valueGrid->getColumnCount() == 0))
        return formatEmptyGrid(thisPage, context);

    const RDGridStyle* style = gridObject->getStyle();
    const int32_t pageWidth = pageContentWidth();
    // Without a page width no part can end sideways.
    const bool keepTogether = style && style->keepColumnsTogether != 0 && pageWidth > 0;
    formatted = 1;
    showRowLabels = partNumber == 1 || (style && style->repeatRowLabels != 0) ? 1 : 0;
    // The right edge of this part on the axis shared by all parts, in 64 bits because part number
    // times page width can exceed 32 bits.
    int64_t partRight = static_cast<int64_t>(partNumber) * pageWidth;
    if (const uint32_t status = computeEffectiveFormats(context, 0, 0))
        return status;
    if (!valueGrid || !isVisible()) {
        formatAtDesignSize(thisPage);
        return Status::Ok;
    }

    uint16_t startColumn = firstColumn;
    uint16_t startRow = 0;
    if (continuedFromPreviousPage) {
        const auto* state =
            dynamic_cast<const PFFormattedGridObjectState*>(thisPage ? thisPage->findObjectState(reportObject) : nullptr);
        if (!state)
            return ReportError(Status::NotSupported);
        // Only the row is taken from the saved state. The columns start again at firstColumn, so a
        // resumed page lays out its rows from the left and breaks sideways anew.
        startRow = state->startRow;
    }
    positionPart(partNumber, thisPage, pageWidth);
    const POINT offset = getContentOffset();
    const int32_t xs = x + (partNumber == 1 ? offset.x : 0);
    const int32_t ys = y + offset.y;
    const int32_t rowHeader = showRowLabels ? gridObject->getRowHeadingWidth() : 0;
    const int32_t columnHeader = gridObject->getColumnHeadingHeight();
    // The column headings alone reach the limit, so no row can follow them. At the very top of a
    // page more room cannot be had, which makes it an error; elsewhere the part gets zero size and
    // sets `discard`.
    if (static_cast<int64_t>(columnHeader) + ys >= bottomLimit) {
        if (topOfPage && ys == 0)
            return ReportError(GridFormattingFailed);
        width = height = 0;
        discard = 1;
        return Status::Ok;
    }
    naturalWidth = rowHeader;
    naturalHeight = columnHeader;

    // Capped before the cast, or 65536 columns would wrap to 0. The cap also lets the 16-bit loop
    // counters reach their end without wrapping.
    const auto valueColumns = static_cast<uint16_t>(std::min(valueGrid->getColumnCount(), 0xFFFF));
    uint16_t valueRows = static_cast<uint16_t>(std::min(valueGrid->getRowCount(), 0xFFFF));
    // Verdicts live in the value grid, which outlasts one formatting pass, so each part clears
    // them and has rows and columns judged afresh.
    for (uint16_t c = 0; c < valueColumns; ++c)
        valueGrid->getColumn(c, true)->setSuppression(DSGridGroup::NotJudged, 1);
    for (uint16_t r = 0; r < valueRows; ++r)
        valueGrid->getRow(r, true)->setSuppression(DSGridGroup::NotJudged, 1);
    // Leading suppressed columns and rows move the start itself. They are therefore not counted as
    // skipped in the loops below, where both numbers are subtracted from the index.
    while (startColumn < valueColumns && isColumnSuppressed(startColumn))
        ++startColumn;
    while (startRow < valueRows && isRowSuppressed(startRow))
        ++startRow;
    firstShownRow = startRow;

    const int32_t v = lineWidth(GridLine::CellsVertical);
    // The wider of inner line and closing border is reserved, because any column may turn out to
    // be the last one and need the border.
    const int32_t columnGap = std::max(v, lineWidth(GridLine::CellsRightBorder));
    const int32_t h = lineWidth(GridLine::CellsHorizontal);
    const int32_t rowGap = std::max(h, lineWidth(GridLine::CellsBottomBorder));
    const int32_t bottomBorder = lineWidth(GridLine::CellsBottomBorder);
    const int64_t rowLimit = bottomBorder == 0 ? static_cast<int64_t>(bottomLimit) - MissingBorderAllowance
                                               : bottomLimit;
    // Follows the right end of the placed columns on the shared axis. It advances only while
    // keepTogether holds, and nothing else reads it.
    int64_t xc = static_cast<int64_t>(xs) + rowHeader;
    bool placedColumn = false;
    bool firstColumnDone = false;
    bool placedRow = false;
    bool breakSideways = false;
    uint16_t breakColumn = 0;
    uint16_t skippedColumns = 0;
    bool cancelled = false;
    for (uint16_t c = startColumn; c < valueColumns && !cancelled; ++c) {
        DSGridColumn* column = valueGrid->getColumn(c, true);
        if (column->isHidden() || isColumnSuppressed(c)) {
            ++skippedColumns;
            continue;
        }
        const RDGridGroup* definitionGroup = definitionColumn(axisLevel(*column));
        const int32_t w = definitionGroup ? definitionGroup->getWidth() : 0;
        // With a gap of 20, a column of 2000 at 7900 ends at 9920 and fits a part ending at 10000.
        // The next one, starting at 9920, does not, and becomes the first column of the
        // continuation.
        if (keepTogether && columnGap + w + xc >= partRight) {
            if (placedColumn) {
                breakSideways = true;
                breakColumn = c;
                break;
            }
            // A first column wider than the part stands alone in it.
            xc += columnGap + w;
            // The part spreads over as many page widths as the column needs, and partNumber
            // follows so that the continuation starts after them. With pages of 10000, an end at
            // 23520 moves the edge to 30000 and part 1 to 3. The loop ends because keepTogether
            // requires a page width above 0.
            while (partRight <= xc) {
                partRight += pageWidth;
                ++partNumber;
            }
        } else if (keepTogether) {
            xc += w + v;
        }
        placedColumn = true;
        naturalWidth += w + v;
        uint16_t skippedRows = 0;
        for (uint16_t r = startRow; r < valueRows; ++r) {
            if (formattingContext && formattingContext->checkCancel()) {
                cancelled = true;
                break;
            }
            DSGridRow* row = valueGrid->getRow(r, true);
            if (row->isHidden() || isRowSuppressed(r)) {
                ++skippedRows;
                continue;
            }
            DSGridCell* values = valueGrid->getCell(r, c);
            RDGridCell* definitionCell = gridObject->getCell(axisLevel(*row), axisLevel(*column));
            std::unique_ptr<PFFormattedGridCell> cell;
            // With needsFullFormat set the loop only measures: no cells are made, and the column
            // labels are left out below, but rows, breaks and natural size are worked out as
            // usual.
            if (!needsFullFormat) {
                cell.reset(createCell(definitionCell));
                if (!cell)
                    return ReportError(Status::MemoryFull);
                if (const uint32_t status = cell->fill(context, measuringPort, definitionCell, values))
                    return ReportError(GridFormattingFailed, status);
            }
            const int32_t cellHeight = definitionCell ? definitionCell->getHeight() : 0;
            // Only the first column adds to the height; for later columns naturalHeight already
            // holds every row. With 300 used, a row gap of 30 and a cell of 200, the row would end
            // at 530.
            const int64_t rowEnd = static_cast<int64_t>(ys) + naturalHeight + (firstColumnDone ? 0 : rowGap + cellHeight);
            if (rowEnd > rowLimit) {
                if (!placedRow) {
                    // Nothing of the grid fits, and a new page would not
                    // give it more room.
                    if (topOfPage && ys == 0)
                        return ReportError(GridFormattingFailed);
                    naturalWidth = 0;
                    naturalHeight = 0;
                }
                // Shortens the grid for the remaining columns as well, so they all stop at the row
                // where the first one broke.
                valueRows = r;
                if (const uint32_t status = saveResumePoint(nextPage, r, c))
                    return status;
                raiseNextPageOffset(nextPage, thisPage, static_cast<int64_t>(ys) + naturalHeight);
                // No row was placed, so the grid takes no space here and the next page starts with
                // this row.
                if (!placedRow)
                    return Status::Ok;
                break;
            }
            placedRow = true;
            if (cell) {
                // Indexes in the part are dense: value row 7 in a part starting at row 4, with one
                // row skipped between them, becomes index 2.
                const auto rowIndex = static_cast<uint16_t>(r - skippedRows - startRow);
                const auto columnIndex = static_cast<uint16_t>(c - skippedColumns - startColumn);
                if (const uint32_t status = placeCell(rowIndex, columnIndex, cell.get(), values, r, c))
                    return ReportError(GridFormattingFailed, status);
                // A placed cell belongs to the part. It is released only after success, so a cell
                // that could not be placed is deleted here, and placeCell must not keep it when it
                // fails.
                static_cast<void>(cell.release());
            }
            if (!firstColumnDone)
                naturalHeight += h + cellHeight;
        }
        firstColumnDone = true;
    }
    // Each row added one inner line, so one is exchanged for the closing border: 510 with lines of
    // 10 and a border of 30 becomes 530, the row end tested above.
    naturalHeight += bottomBorder - h;
    naturalWidth += lineWidth(GridLine::CellsRightBorder) - v;
    if (cancelled) {
        discard = 1;
        return Status::Ok;
    }

    // Needs the cells in place, since row and column sizes are computed from the finished part.
    arrangeRowsAndColumns();
    if (showRowLabels)
        if (const uint32_t status = layoutRowLabels(context, measuringPort))
            return ReportError(GridFormattingFailed, status);
    if (!needsFullFormat)
        if (const uint32_t status = layoutColumnLabels(context, measuringPort))
            return ReportError(GridFormattingFailed, status);
    attachChildObjects();
    // The page limits were tested with y at 0; the inset is applied only after the child objects
    // have been attached.
    if (continuedFromPreviousPage)
        y = topInset();
    // Runs last among the layout steps, when the labels have their final size, so text is wrapped
    // to the width it is drawn in.
    for (int32_t i = 0; i < labels.getSize(); ++i)
        labels.at(i)->fitLabelObjects(measuringPort);

    if (breakSideways) {
        // The blank strip between this part's right border and the part's edge. With the edge at
        // 10000, xc at 9920, a line of 20 and a border of 40, the grid ends at 9940 and 60 is
        // left.
        const int64_t rest = partRight - (xc + lineWidth(GridLine::CellsRightBorder) - v);
        if (const uint32_t status = makeContinuation(discard, rightEdge, bottomLimit, thisPage, nextPage, context,
                measuringPort, passOn, processingContext, topOfPage, breakColumn, partNumber,
                static_cast<int32_t>(std::clamp<int64_t>(rest, 0, INT32_MAX))))
            return status;
    }
    width = naturalWidth + offset.x;
    height = naturalHeight + offset.y;
    return Status::Ok;
}

// Formats the remaining columns as a new part with the same limits and page records, so it cuts
// its rows under the same conditions. As formatPart may call this again for that part, a wide grid
// becomes a chain in which each part owns the next.
uint32_t PFFormattedGridObject::makeContinuation(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
    uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t firstColumn, uint16_t partNumber,
    int32_t spaceLeft)
{
    std::unique_ptr<PFFormattedGridObject> part(createPart());
    if (!part)
        return ReportError(GridFormattingFailed, Status::MemoryFull);
    // These values must be set before formatPart runs: it reads the continuation flag to choose
    // the start row and the vertical position.
    part->continuedFromPreviousPage = continuedFromPreviousPage;
    part->heightShownBefore = heightShownBefore;
    part->headingWidth = headingWidth;
    part->headingHeight = headingHeight;
    part->offsetByHeading = 0;
    part->previousPart = this;
    part->setObjectFormat(getObjectFormat());
    uint16_t partDiscard = 0;
    if (const uint32_t status = part->formatPart(partDiscard, rightEdge, bottomLimit, thisPage, nextPage, context,
            measuringPort, passOn, processingContext, topOfPage, 0, firstColumn,
            static_cast<uint16_t>(partNumber + 1)))
        return status;
    // A discarded continuation discards the whole grid; the part is deleted on return and is not
    // linked.
    if (partDiscard) {
        discard = partDiscard;
        return Status::Ok;
    }
    if (RDAdornmentTypeInstance* adornment = getBorder()) {
        // The continuation repeats the border's look without its lines.
        auto* open = new (std::nothrow) RDAdornmentTypeInstance(*adornment);
        if (!open)
            return ReportError(GridFormattingFailed, Status::MemoryFull);
        open->setLeftLineStyle(RDAdornmentTypeInstance::NoLine);
        open->setRightLineStyle(RDAdornmentTypeInstance::NoLine);
        open->setTopLineStyle(RDAdornmentTypeInstance::NoLine);
        open->setBottomLineStyle(RDAdornmentTypeInstance::NoLine);
        open->deleteWithLastUse();
        part->setBorder(open);
    }
    // The first part's natural width thus covers the whole chain, including the blank strip and
    // the gap before each continuation.
    naturalWidth += part->naturalWidth + spaceLeft + PartGap;
    // The plain pointer is taken before the move, which leaves `part` empty. Both members refer to
    // the same object and must change together.
    continuation = part.get();
    ownedContinuation = std::move(part);
    return Status::Ok;
}
