// The formatted OLAP grid: its section heading above or beside the body,
// the body formatted as any grid over the OLAP grid manager's value grid,
// and the heading's progress kept in the grid's state across pages.
#include "formatting/grid/PFFormattedOLAPGridObject.h"

#include "analysis/grid/RDGridCell.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedOlapGridWindow.h"
#include "formatting/grid/PFFormattedOlapSectHeadObject.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSectionOptions.h"
#include "report/statistics/RDPerformanceCollector.h"
#include "totals/olap/DSOlapValueGridManager.h"
#include "totals/valuegrids/DSCellRange.h"
#include "totals/valuegrids/DSGridGroup.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

// Formats one page's share of an OLAP grid by joining a separately formatted heading to a body
// laid out by the base grid class. format() stores the page limits in members, then formats the
// body alone, below the heading, or beside it. When the body needs data, fetchValueGrid binds the
// view, takes the rows already read, measures them in a dry run against the stored limits, and
// reads more if the page does not end within them. What is left over goes into a
// PFFormattedGridObjectState in the next page's start information, and the continued page reads
// its start row and heading progress from there. Parts to the right have no heading of their own
// and reach it through the chain of previous parts.
PFOlapGridPreparer installedPreparer = nullptr;

// Null at any step of the walk gives null, so callers can pass an unattached object and have one
// result to test.
RDReportDocument* documentOf(const RDReportObject* object)
{
    const RDReportDefinition* definition = object ? object->getReportDefinition() : nullptr;
    return definition ? definition->getDocument() : nullptr;
}

// A missing heading and a heading of another type both come back as null, so callers treat the two
// alike.
RDOlapGridSectionHeadingObject* headingModelOf(const RDOlapGridObject* grid)
{
    return grid ? dynamic_cast<RDOlapGridSectionHeadingObject*>(grid->getSectionHeading()) : nullptr;
}

// The result serves purely as an identity to compare. It is null when the group is neither an OLAP
// row nor an OLAP column, or when it has no generation field.
const void* dimensionOf(const RDGridGroup* group)
{
    const RDOlapGenerationFieldDefinition* field = nullptr;
    if (const auto* row = dynamic_cast<const RDOlapGridRow*>(group))
        field = row->getGenerationField();
    else if (const auto* column = dynamic_cast<const RDOlapGridColumn*>(group))
        field = column->getGenerationField();
    return field ? field->getDimension() : nullptr;
}

} // namespace

// One hook serves every grid. The previous hook is returned so that a caller can put it back;
// passing null removes the hook, and preparation then succeeds without doing anything.
PFOlapGridPreparer SetFormattedOlapGridPreparer(PFOlapGridPreparer preparer)
{
    const PFOlapGridPreparer previous = installedPreparer;
    installedPreparer = preparer;
    return previous;
}

// Runs the hook directly and leaves the prepared flag of formatted objects alone, so a later
// prepareView on such an object still runs the hook once more. With no hook the result is 0, which
// callers read as success.
uint32_t PrepareOlapGridForPrinting(RDOlapGridObject& grid, FormulaDataSource* context)
{
    return installedPreparer ? installedPreparer(grid, context) : 0;
}

// Takes ownership of the heading, which the destructor deletes. Null is valid: createPart passes
// it for parts, and makeHeading fills the member later.
PFFormattedOLAPGridObject::PFFormattedOLAPGridObject(RDOlapGridObject* grid, PFFormattedSection* section,
    PFFormattedOlapSectHeadObject* heading)
    : PFFormattedGridObject(grid, section), sectionHeading(heading), olapGridObject(grid)
{
}

PFFormattedOLAPGridObject::~PFFormattedOLAPGridObject()
{
    delete sectionHeading;
}

// Asks the model on each call instead of caching. A heading without rows, or with a placement
// other than Above or Beside, counts as NotPlaced, so format() then takes the plain base class
// path.
int32_t PFFormattedOLAPGridObject::headingPlacement() const
{
    const RDOlapGridSectionHeadingObject* model = headingModelOf(olapGridObject);
    if (!model || model->getRowCount() == 0)
        return RDOlapGridHeading::NotPlaced;
    const int32_t placement = model->getPlacement();
    return placement == RDOlapGridHeading::Above || placement == RDOlapGridHeading::Beside
        ? placement
        : RDOlapGridHeading::NotPlaced;
}

// The cell model is not needed here, since the new cell knows its grid through the pointer passed
// in. Returns null instead of throwing when memory runs out.
PFFormattedGridCell* PFFormattedOLAPGridObject::createCell(RDGridCell*)
{
    return new (std::nothrow) PFFormattedOLAPGridCell(this);
}

// The part gets no heading, so the heading is neither drawn nor deleted twice; addHeadingExtent
// finds it through previousPart. The page limits are copied because fetchValueGrid and the dry run
// read them from members that are otherwise set in format().
PFFormattedGridObject* PFFormattedOLAPGridObject::createPart() const
{
    auto* part = new (std::nothrow) PFFormattedOLAPGridObject(olapGridObject, formattedSection, nullptr);
    if (part) {
        part->setFormattingContext(getFormattingContext());
        part->pageBottom = pageBottom;
        part->lastPageStart = lastPageStart;
        part->pageTopOfPage = pageTopOfPage;
    }
    return part;
}

// ---- the value grid ----

uint32_t PFFormattedOLAPGridObject::fetchOlapGrid(const DSCellRange* range, DSOLAPGrid*& grid)
{
    // Cleared first, so a successful return with a null grid means that there is no data; callers
    // must test for that as well as for the status.
    grid = nullptr;
    RDReportDocument* document = documentOf(reportObject);
    DSOlapGridManager* manager = document ? document->getOlapGridManager() : nullptr;
    RDOlapGridDefinition* definition = olapGridObject ? olapGridObject->getOlapGridDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    // A document that keeps no OLAP grids has no data to show: the grid
    // stands at its design size.
    if (!dynamic_cast<DSOlapValueGridManager*>(manager))
        return Status::Ok;
    // Callers first pass a null range to get the grid as it stands, and pass a real one when the
    // page needs more rows.
    return definition->fetchGridRows(*manager, CString(), range, grid);
}

// Estimates which rows the page could show from the space, the smallest row height, the visible
// row count and the row to resume at. The result goes into the row fields of the range; the other
// fields are left as the caller set them.
uint32_t PFFormattedOLAPGridObject::computeOlapRange(int32_t bottomLimit, FormulaDataSource*, PFPageStartInfo* thisPage,
    DSCellRange& range)
{
    int32_t smallest = NoRowHeight;
    // Rows of zero height are left out, as one of them would otherwise become the minimum. If no
    // row has a height, NoRowHeight itself is passed on to ComputeOlapRowWindow.
    for (int32_t i = 0; gridObject && i < gridObject->getRowCount(); ++i)
        if (const RDGridGroup* row = gridObject->getRow(i); row && row->getHeight() > 0)
            smallest = std::min(smallest, row->getHeight());
    DSOLAPGrid* grid = nullptr;
    if (const uint32_t status = fetchOlapGrid(nullptr, grid))
        return status;
    int32_t startRow = 0;
    // A continued page must find its saved state. Without it the start row is unknown, and going
    // on with 0 would show the first rows again, so the call fails instead.
    if (continuedFromPreviousPage) {
        const PFFormattedGridObjectState* state = ownState(thisPage);
        if (!state)
            return ReportError(Status::NotSupported);
        startRow = state->startRow;
    }
    const PFOlapRowWindow window =
        ComputeOlapRowWindow(bottomLimit, smallest, grid ? grid->countVisibleRows() : 0, startRow);
    range.set(PFOlapRowWindow::FirstRowField, window.firstRow);
    range.set(PFOlapRowWindow::LastRowField, window.lastRow);
    range.set(PFOlapRowWindow::StartRowField, window.startRow);
    return Status::Ok;
}

// The view has to be bound before the first fetch. After that the rows at hand are kept if they
// are complete, if this is a later part, or if the dry run shows that the page ends within them;
// otherwise a second fetch asks for more.
uint32_t PFFormattedOLAPGridObject::fetchValueGrid(FormulaDataSource* context, DSValueGrid*& grid)
{
    grid = nullptr;
    if (const uint32_t status = prepareView(context))
        return status;
    DSOLAPGrid* olap = nullptr;
    if (const uint32_t status = fetchOlapGrid(nullptr, olap))
        return status;
    // Parts to the right show the rows the first part read.
    if (olap && !olap->hasAllRows() && !previousPart) {
        DSCellRange window;
        if (const uint32_t status = computeOlapRange(pageBottom, context, lastPageStart, window))
            return status;
        // Stays false when the grid has no rows or columns yet, because there is nothing to
        // measure. An empty grid therefore goes on to the read below.
        bool ends = false;
        if (olap->getRowCount() > 0 && olap->getColumnCount() > 0) {
            // The dry run works on the valueGrid member and not on the out parameter, so the
            // member has to be set before the call.
            valueGrid = olap;
            if (const uint32_t status = pageEndsInRowsRead(context, window, ends))
                return status;
        }
        // The page reads the rows it can show past those already read.
        DSCellRange asked;
        // Example: a window with first row 11, last row 50 and start row 10 gives wanted = 10 + 40
        // - 10 = 40, and fields 1 and 5 of the request get 10.
        const int32_t first = window.get(PFOlapRowWindow::FirstRowField);
        const int32_t wanted = window.get(PFOlapRowWindow::StartRowField)
            + (window.get(PFOlapRowWindow::LastRowField) - first + 1) - (first - 1);
        asked.set(1, first - 1);
        // The sum can go negative when the window begins well past the start row: first 30, last
        // 34 and start 5 give 5 + 5 - 29 = -19, which is stored as 0.
        asked.set(3, std::max(wanted, 0));
        asked.set(5, first - 1);
        // Nothing more is read when the page already breaks inside the rows at hand or when no
        // further rows are wanted. A grid without rows is read even if wanted is not positive.
        if (!ends && (wanted > 0 || olap->getRowCount() == 0))
            if (const uint32_t status = fetchOlapGrid(&asked, olap))
                return status;
    }
    grid = olap;
    return Status::Ok;
}

// Runs the hook once for this object. The flag is set after success, so a failed preparation is
// tried again on the next call, and a hook installed later still gets its turn.
uint32_t PFFormattedOLAPGridObject::prepareView(FormulaDataSource* context)
{
    if (!olapGridObject)
        return ReportError(Status::NotSupported);
    if (installedPreparer && !prepared) {
        if (const uint32_t status = installedPreparer(*olapGridObject, context))
            return status;
        prepared = true;
    }
    return Status::Ok;
}

// Answers whether the page fills up before the rows already read run out, by measuring from the
// first column without placing anything. When measuring fails, ends is false and the status is
// passed on.
uint32_t PFFormattedOLAPGridObject::pageEndsInRowsRead(FormulaDataSource* context, const DSCellRange& window,
    bool& ends)
{
    PFOlapPartMeasure measure;
    DSCellRange measured;
    // The measuring overwrites the row fields of the range it is given, so it works on a copy and
    // the caller's window stays intact for computing the request.
    for (int32_t field = 1; field <= 7; ++field)
        measured.set(field, window.get(field));
    const uint32_t status = measureOlapPart(pageBottom, lastPageStart, context, 0, measured, pageTopOfPage, measure);
    ends = status == Status::Ok && measure.breakRow >= 0;
    return status;
}

// Adds up row heights as the format would and stops at the first row that does not fit. That row's
// index goes to measure.breakRow, the height used to naturalHeight, and the last row shown to the
// range. Needs valueGrid to be set; it resets the suppression marks on the grid's rows and
// columns.
uint32_t PFFormattedOLAPGridObject::measureOlapPart(int32_t bottomLimit, PFPageStartInfo* thisPage,
    FormulaDataSource* context, uint16_t firstColumn, DSCellRange& range, uint16_t topOfPage,
    PFOlapPartMeasure& measure)
{
    measure = PFOlapPartMeasure{};
    if (!reportObject || !gridObject || !valueGrid)
        return ReportError(Status::NotSupported);
    formatted = 1;
    if (const uint32_t status = computeEffectiveFormats(context, 0, 0))
        return status;
    uint16_t startRow = 0;
    // On a continued page the saved row and window replace what the caller put in the range, so
    // the measuring begins where the last page stopped.
    if (continuedFromPreviousPage) {
        const PFFormattedGridObjectState* state = ownState(thisPage);
        if (!state)
            return ReportError(Status::NotSupported);
        startRow = state->startRow;
        range.set(PFOlapRowWindow::StartRowField, startRow);
        range.set(PFOlapRowWindow::FirstRowField, state->rowWindow);
    }
    // Placed as the format places it; the dry run moves nothing.
    const RECT design = reportObject->getBounds();
    // Same rule as positionAtDesign, and the two must change together. With a design top of 500
    // and a resume offset of 200 the grid starts at 300; a continued page starts at 0.
    const int32_t top = continuedFromPreviousPage ? 0 : design.top - (thisPage ? thisPage->resumeOffset : 0);
    const int32_t ys = top + getContentOffset().y;
    const int32_t columnHeader = gridObject->getColumnHeadingHeight();
    // Not even the column headings fit, so the break falls on the start row and the range is made
    // empty by setting its last row one before its first. At the very top of a page a later page
    // would offer no more room, so this is an error there. The sum is widened to 64 bits so that
    // it cannot overflow.
    if (static_cast<int64_t>(columnHeader) + ys >= bottomLimit) {
        if (topOfPage && ys == 0)
            return ReportError(GridFormattingFailed);
        measure.breakRow = startRow;
        range.set(PFOlapRowWindow::LastRowField, range.get(PFOlapRowWindow::FirstRowField) - 1);
        return Status::Ok;
    }

    // The counters below are 16 bits wide, so counts are capped at 65535; a plain cast would turn
    // 65536 rows into 0.
    const auto valueColumns = static_cast<uint16_t>(std::min(valueGrid->getColumnCount(), 0xFFFF));
    const auto valueRows = static_cast<uint16_t>(std::min(valueGrid->getRowCount(), 0xFFFF));
    // Earlier verdicts on suppression are cleared for columns and rows before the checks below ask
    // for them, so they are judged for this pass.
    for (uint16_t c = 0; c < valueColumns; ++c)
        valueGrid->getColumn(c, true)->setSuppression(DSGridGroup::NotJudged, 1);
    for (uint16_t r = 0; r < valueRows; ++r)
        valueGrid->getRow(r, true)->setSuppression(DSGridGroup::NotJudged, 1);
    // Suppressed rows at the start move startRow itself and are not counted in skippedRows. The
    // formula for the last row subtracts both, so counting them twice would make the range too
    // short.
    while (startRow < valueRows && isRowSuppressed(startRow))
        ++startRow;
    // The first column shown decides where the rows end; the others follow
    // it.
    uint16_t column = firstColumn;
    // If no column is shown, column ends up equal to valueColumns, the row loop does not run and
    // no break is reported.
    while (column < valueColumns && (valueGrid->getColumn(column, true)->isHidden() || isColumnSuppressed(column)))
        ++column;

    const int32_t h = lineWidth(GridLine::CellsHorizontal);
    // Any row may turn out to be the last on the page, so the fit test reserves the thicker of the
    // inner line and the bottom border.
    const int32_t rowGap = std::max(h, lineWidth(GridLine::CellsBottomBorder));
    const int32_t bottomBorder = lineWidth(GridLine::CellsBottomBorder);
    // Without a bottom border the limit shrinks by the allowance that format() adds to the height
    // when a heading is placed.
    const int64_t rowLimit = bottomBorder == 0 ? static_cast<int64_t>(bottomLimit) - MissingBorderAllowance
                                               : bottomLimit;
    int64_t height = columnHeader;
    uint16_t end = valueRows;
    uint16_t skippedRows = 0;
    bool placedRow = false;
    for (uint16_t r = startRow; column < valueColumns && r < valueRows; ++r) {
        DSGridRow* row = valueGrid->getRow(r, true);
        // Skipped rows take no height, but they lie between startRow and end, so they are counted
        // for the range computed at the end.
        if (row->isHidden() || isRowSuppressed(r)) {
            ++skippedRows;
            continue;
        }
        const RDGridCell* cell =
            gridObject->getCell(axisLevel(*row), axisLevel(*valueGrid->getColumn(column, true)));
        const int32_t cellHeight = cell ? cell->getHeight() : 0;
        // With an inner line of 10, a bottom border of 30 and a cell of 200, the row needs 230 to
        // fit but adds 210 to the height. A first row that does not fit at the very top of a page
        // would fit on no later page either, so that is an error; below a heading it is an
        // ordinary break.
        if (static_cast<int64_t>(ys) + height + rowGap + cellHeight > rowLimit) {
            if (!placedRow && topOfPage && ys == 0)
                return ReportError(GridFormattingFailed);
            end = r;
            measure.breakRow = r;
            break;
        }
        placedRow = true;
        height += h + cellHeight;
    }
    // A page that breaks before its first row uses no height at all. Otherwise the bottom border
    // takes the place of one inner line: headings of 300, three rows of 200, lines of 10 and a
    // border of 30 give 300 + 630 + 30 - 10 = 950.
    if (measure.breakRow >= 0 && !placedRow)
        height = 0;
    else
        height += bottomBorder - h;
    measure.naturalHeight = static_cast<int32_t>(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
    // Counts just the rows shown. With first row 1, start row 0, a break at 12 and two rows
    // skipped, the last row is 1 - 2 - 0 + 12 - 1 = 10.
    range.set(PFOlapRowWindow::LastRowField,
        range.get(PFOlapRowWindow::FirstRowField) - skippedRows - startRow + end - 1);
    return Status::Ok;
}

// The first group decides the axis for both, so the two must lie on the same one. Groups without a
// dimension compare as equal to each other and give 0.
uint16_t PFFormattedOLAPGridObject::isOtherDimension(const DSGridGroup& a, const DSGridGroup& b) const
{
    const bool rowsAxis = a.isRow();
    const RDGridGroup* first = rowsAxis ? definitionRow(axisLevel(a)) : definitionColumn(axisLevel(a));
    const RDGridGroup* second = rowsAxis ? definitionRow(axisLevel(b)) : definitionColumn(axisLevel(b));
    return dimensionOf(first) != dimensionOf(second) ? 1 : 0;
}

// ---- the heading's place ----

POINT PFFormattedOLAPGridObject::getContentOffset() const
{
    // The offset uses the stored heading size, so that must be current before the body is placed:
    // formatHeadingAbove formats the heading first, and formatHeadingBeside takes the width from
    // the model. Beside the body, the shift also depends on offsetByHeading.
    switch (headingPlacement()) {
    case RDOlapGridHeading::Above:
        return POINT{0, headingHeight};
    case RDOlapGridHeading::Beside:
        return offsetByHeading ? POINT{headingWidth, 0} : POINT{0, 0};
    default:
        return POINT{0, 0};
    }
}

// Moves the point past the heading and takes the heading's extent off the size, which stops at 0.
// A part without a heading walks back through previousPart to the one that has it; if none does,
// both values stay unchanged.
void PFFormattedOLAPGridObject::addHeadingExtent(POINT& point, SIZE& size) const
{
    const PFFormattedOLAPGridObject* owner = this;
    while (owner && !owner->sectionHeading)
        owner = dynamic_cast<const PFFormattedOLAPGridObject*>(owner->previousPart);
    if (!owner)
        return;
    if (owner->headingPlacement() == RDOlapGridHeading::Above) {
        point.y += owner->headingHeight;
        size.cy = std::max<LONG>(0, size.cy - owner->headingHeight);
    } else if (owner->headingPlacement() == RDOlapGridHeading::Beside) {
        point.x += owner->headingWidth;
        size.cx = std::max<LONG>(0, size.cx - owner->headingWidth);
    }
}

void PFFormattedOLAPGridObject::alignToLeftNeighbour(const PFFormattedReportObjectBase* object)
{
    const RDSectionOptionsInstance* options = formattedSection ? formattedSection->getSectionOptions() : nullptr;
    if (!sectionHeading || !object || !object->reportObject || !options || options->relativePositions == 0)
        return;
    const RECT beside = object->reportObject->getBounds();
    const RECT design = sectionHeading->reportObject->getBounds();
    // Keeps the designed gap to the neighbour's right edge after the neighbour has changed its
    // width. With a neighbour designed from 100 to 600 and the heading at 700 the gap is 100; a
    // neighbour now at 100 and 900 wide puts the heading at 1100.
    sectionHeading->x = object->x + object->width + (design.left - beside.left - (beside.right - beside.left));
    sectionHeading->alignTextObjects(object);
}

// ---- states ----

const PFFormattedGridObjectState* PFFormattedOLAPGridObject::ownState(PFPageStartInfo* thisPage) const
{
    // States are looked up by report object. No page start, no entry and an entry of another type
    // all give null.
    return dynamic_cast<const PFFormattedGridObjectState*>(thisPage ? thisPage->findObjectState(reportObject) : nullptr);
}

// The base class fills in the row and column positions; what is added here is headingRowStarted,
// which is 0 for a heading above the body and 1 in the other cases.
uint32_t PFFormattedOLAPGridObject::createObjectState(PFFormattedGridObjectState*& state, uint16_t row,
    uint16_t column, uint16_t rowWindow, uint16_t columnWindow)
{
    if (const uint32_t status = PFFormattedGridObject::createObjectState(state, row, column, rowWindow, columnWindow))
        return status;
    state->headingRowStarted = headingPlacement() != RDOlapGridHeading::Above ? 1 : 0;
    return Status::Ok;
}

// Records progress for a page on which the body has nothing of its own to save: its rows and
// columns stay at zero. Without a next page nothing is recorded and the call still succeeds.
uint32_t PFFormattedOLAPGridObject::addHeadingState(PFPageStartInfo* nextPage, uint16_t gridDone,
    uint16_t headingDone, uint16_t headingRow, uint16_t headingRowStarted)
{
    if (!nextPage)
        return Status::Ok;
    auto* state = new (std::nothrow) PFFormattedGridObjectState(reportObject, 0, 0, 0, 0, gridDone, headingRow,
        headingDone, headingRowStarted, 0);
    if (!state)
        return ReportError(GridFormattingFailed, Status::MemoryFull);
    if (const uint32_t status = nextPage->addObjectState(state))
        return ReportError(GridFormattingFailed, status);
    // Done after the state has been accepted, so a failure does not mark the grid as continuing
    // without a state to continue from.
    nextPage->resumeSection = reportObject->getSection();
    continuesOnNextPage = 1;
    return Status::Ok;
}

// Builds a fresh heading for the current page and replaces the one from an earlier format. It
// needs both a heading model and a formatting context, and fails without either.
uint32_t PFFormattedOLAPGridObject::makeHeading()
{
    delete sectionHeading;
    // Cleared at once because the returns below can leave before a new heading exists, and the
    // destructor would then delete the old one a second time.
    sectionHeading = nullptr;
    RDOlapGridSectionHeadingObject* model = headingModelOf(olapGridObject);
    if (!model)
        return ReportError(Status::NotSupported);
    PFFormattedReportObject* made = nullptr;
    PFFormattingContext* context = getFormattingContext();
    if (!context)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = model->createFormattedObject(made, *context)) {
        delete made;
        return status;
    }
    sectionHeading = dynamic_cast<PFFormattedOlapSectHeadObject*>(made);
    // Covers a null result as well as an object of another type; the latter is still owned here
    // and has to be deleted.
    if (!sectionHeading) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    // The heading gets the grid's context, section and page flags before it is formatted, so both
    // treat the page alike.
    sectionHeading->grid = this;
    sectionHeading->formattingContext = context;
    sectionHeading->formattedSection = formattedSection;
    sectionHeading->continuedFromPreviousPage = continuedFromPreviousPage;
    sectionHeading->needsFullFormat = needsFullFormat;
    return Status::Ok;
}

// The top is the design position less the resume offset, or 0 on a continued page, where the grid
// starts at the top.
void PFFormattedOLAPGridObject::positionAtDesign(PFPageStartInfo* thisPage)
{
    const RECT design = reportObject->getBounds();
    x = design.left;
    y = continuedFromPreviousPage ? 0 : design.top - (thisPage ? thisPage->resumeOffset : 0);
}

// ---- format ----

uint32_t PFFormattedOLAPGridObject::format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
    uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders)
{
    RDReportDocument* document = documentOf(reportObject);
    RDPerformanceTimer timer(document ? document->getPerformanceCollector() : nullptr,
        RDPerformanceCollector::FormatOlapGrid, false, !continuedFromPreviousPage);
    // fetchValueGrid receives just the context and takes these three from the members for its dry
    // run, so they must be set before any body formatting begins.
    pageBottom = bottomLimit;
    lastPageStart = thisPage;
    pageTopOfPage = topOfPage;
    discard = 0;
    const int32_t placement = headingPlacement();
    // Without a heading the base class does all the work, and the border allowances below are not
    // added.
    if (placement == RDOlapGridHeading::NotPlaced)
        return PFFormattedGridObject::format(discard, rightEdge, bottomLimit, thisPage, nextPage, context,
            measuringPort, passOn, processingContext, topOfPage, allowPlaceholders);
    const uint32_t status = placement == RDOlapGridHeading::Above
        ? formatHeadingAbove(discard, rightEdge, bottomLimit, thisPage, nextPage, context, measuringPort, passOn,
              processingContext, topOfPage, allowPlaceholders)
        : formatHeadingBeside(discard, rightEdge, bottomLimit, thisPage, nextPage, context, measuringPort, passOn,
              processingContext, topOfPage, allowPlaceholders);
    if (status)
        return status;
    // Added after the chosen method has set the final size, since both methods assign width and
    // height outright and would overwrite it.
    if (lineWidth(GridLine::CellsBottomBorder) == 0)
        height += MissingBorderAllowance;
    if (lineWidth(GridLine::CellsRightBorder) == 0)
        width += MissingBorderAllowance;
    return Status::Ok;
}

// Makes the heading, formats it from startRow and stores the extent of its content rectangle. The
// body's offset and the total size depend on these two numbers, so they belong to the current
// page.
uint32_t PFFormattedOLAPGridObject::formatNewHeading(int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
    uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t startRow)
{
    if (const uint32_t status = makeHeading())
        return status;
    uint16_t headingDiscard = 0;
    if (const uint32_t status = sectionHeading->formatHeading(headingDiscard, rightEdge, bottomLimit, thisPage,
            nextPage, context, measuringPort, passOn, processingContext, topOfPage, startRow))
        return status;
    const RECT headingRect = sectionHeading->getContentRect();
    headingWidth = headingRect.right - headingRect.left;
    headingHeight = headingRect.bottom - headingRect.top;
    return 0;
}

// The heading goes first because its height decides where the body begins. Then one of three
// things happens: the heading itself continues and the body waits, the body follows below, or no
// room is left and the body moves to the next page.
uint32_t PFFormattedOLAPGridObject::formatHeadingAbove(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
    uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders)
{
    formatted = 1;
    if (const uint32_t status = computeEffectiveFormats(context, 0, 0))
        return status;
    positionAtDesign(thisPage);
    const PFFormattedGridObjectState* state = continuedFromPreviousPage ? ownState(thisPage) : nullptr;
    // The labels read their members through the bound view.
    if (const uint32_t status = prepareView(context))
        return status;
    if (const uint32_t status = formatNewHeading(rightEdge, bottomLimit, thisPage, nextPage, context, measuringPort,
            passOn, processingContext, topOfPage, state ? state->headingRow : 0))
        return status;
    if (sectionHeading->continuesOnNextPage) {
        // The grid body waits for the heading's last row.
        if (const uint32_t status =
                addHeadingState(nextPage, 0, 0, sectionHeading->resumeRow, sectionHeading->resumeRowStarted))
            return status;
        width = sectionHeading->width;
        height = sectionHeading->height;
        return Status::Ok;
    }
    // The room must be strictly greater. With y at 200, a heading of 300 and a limit of 500
    // nothing is left, so the body is put off with the heading recorded as done.
    if (static_cast<int64_t>(bottomLimit) > static_cast<int64_t>(y) + headingHeight) {
        uint16_t bodyDiscard = 0;
        if (const uint32_t status = formatPart(bodyDiscard, rightEdge, bottomLimit, thisPage, nextPage, context,
                measuringPort, passOn, processingContext, topOfPage, allowPlaceholders, 0, 1))
            return status;
        // The body's discard goes to a local, so a body that cannot stand here does not discard
        // the heading already placed. The next page is told to start the body, and discard is
        // returned as 0.
        if (bodyDiscard)
            if (const uint32_t status = addHeadingState(nextPage, 0, 1, 0, 1))
                return status;
        height = naturalHeight + headingHeight;
        width = std::max(naturalWidth, headingWidth);
        discard = 0;
        return Status::Ok;
    }
    if (const uint32_t status = addHeadingState(nextPage, 0, 1, 0, 1))
        return status;
    width = sectionHeading->width;
    height = sectionHeading->height;
    return Status::Ok;
}

// Body and heading run down the page side by side and can end on different pages, so each has its
// own done flag and is skipped once finished. The body goes first, because any state it saves for
// the next page is then completed with the heading's progress.
uint32_t PFFormattedOLAPGridObject::formatHeadingBeside(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
    uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders)
{
    formatted = 1;
    const RDOlapGridSectionHeadingObject* model = headingModelOf(olapGridObject);
    // The body may be shifted by this width before the heading is formatted, so it comes from the
    // model first; formatNewHeading later replaces it with the measured one.
    headingWidth = model ? model->getOuterWidth() : 0;
    positionAtDesign(thisPage);
    if (const uint32_t status = computeEffectiveFormats(context, 0, 0))
        return status;
    const PFFormattedGridObjectState* state = continuedFromPreviousPage ? ownState(thisPage) : nullptr;
    const bool gridDone = state && state->gridDone;
    const bool headingDone = state && state->headingDone;
    // Reset so that a body finished on an earlier page adds nothing to the size when just the
    // heading is left.
    naturalWidth = 0;
    naturalHeight = 0;
    if (!gridDone)
        if (const uint32_t status = formatPart(discard, rightEdge, bottomLimit, thisPage, nextPage, context,
                measuringPort, passOn, processingContext, topOfPage, allowPlaceholders, 0, 1))
            return status;
    if (!headingDone) {
        if (const uint32_t status = formatNewHeading(rightEdge, bottomLimit, thisPage, nextPage, context,
                measuringPort, passOn, processingContext, topOfPage, state ? state->headingRow : 0))
            return status;
        if (sectionHeading->continuesOnNextPage) {
            auto* saved = dynamic_cast<PFFormattedGridObjectState*>(
                nextPage ? nextPage->findObjectState(reportObject) : nullptr);
            // A state found here was saved by the body, which also continues, so it is updated and
            // no second one is added for the same object. If there is none, the new state marks
            // the grid as done.
            if (saved) {
                saved->headingDone = 0;
                saved->headingRow = sectionHeading->resumeRow;
            } else if (addHeadingState(nextPage, 1, 0, sectionHeading->resumeRow, sectionHeading->resumeRowStarted)) {
                return Status::Ok;
            }
        }
        // Has to follow the making of the heading, because that is the object being moved.
        if (formattedSection)
            alignToLeftNeighbour(formattedSection->findLeftNeighbour(*this));
    }
    height = std::max(headingHeight, naturalHeight);
    width = naturalWidth + headingWidth;
    return Status::Ok;
}

// Fits the body first and then the heading, and rebuilds the outer size from both. An invisible
// grid counts as fitting. When a split is demanded and a placed heading does not fit, the call
// fails instead of returning fits as 0.
uint32_t PFFormattedOLAPGridObject::fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
    PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort)
{
    fits = 1;
    uint16_t bodyFits = 1;
    if (const uint32_t status =
            PFFormattedGridObject::fitIntoSpaceLeft(bodyFits, limit, thisPage, nextPage, mustSplit, measuringPort))
        return status;
    if (!isVisible())
        return Status::Ok;
    const int32_t placement = headingPlacement();
    bool fitted = true;
    // Beside a heading, a body that does not fit settles the matter without asking the heading.
    // Under a heading above, the answer depends on the heading alone, and a grid without a heading
    // returns the body's answer.
    if (!bodyFits && placement == RDOlapGridHeading::Beside) {
        fitted = false;
    } else if (!sectionHeading) {
        fits = bodyFits;
        return Status::Ok;
    } else {
        uint16_t headingFits = 1;
        if (const uint32_t status =
                sectionHeading->fitIntoSpaceLeft(headingFits, limit, thisPage, nextPage, mustSplit, measuringPort))
            return status;
        fitted = headingFits != 0;
    }
    if (!fitted) {
        if (mustSplit)
            return ReportError(GridFormattingFailed);
        fits = 0;
        return Status::Ok;
    }
    // Fitting may have changed either piece, so the stored heading size is refreshed before the
    // total is computed.
    headingWidth = sectionHeading ? sectionHeading->width : 0;
    headingHeight = sectionHeading ? sectionHeading->height : 0;
    if (placement == RDOlapGridHeading::Above) {
        width = std::max(headingWidth, naturalWidth);
        height = headingHeight + naturalHeight;
    } else {
        width = naturalWidth + headingWidth;
        height = std::max(headingHeight, naturalHeight);
    }
    return Status::Ok;
}

// ---- drawing, hits, records ----

uint32_t PFFormattedOLAPGridObject::draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
    uint16_t throughImage, uint16_t contentOnly)
{
    // The heading is drawn first, so the body lies on top wherever the two overlap.
    if (sectionHeading)
        if (const uint32_t status = sectionHeading->drawWithBorder(port, band, xOrigin, yOrigin, throughImage))
            return status;
    return PFFormattedGridObject::draw(port, band, xOrigin, yOrigin, throughImage, contentOnly);
}

// The heading is asked before the body. A hit returns 3 for the heading itself and 4 for an object
// inside it, with the index in row and -1 in column; otherwise the base class answers with its own
// codes.
uint16_t PFFormattedOLAPGridObject::hitTest(int32_t px, int32_t py, int32_t& row, int32_t& column,
    PFFormattedReportObjectBase*& object) const
{
    if (sectionHeading) {
        int32_t index = -1;
        uint32_t second = 0;
        PFFormattedReportObjectBase* hit = nullptr;
        if (sectionHeading->hitTest(px, py, index, second, hit)) {
            row = index;
            column = -1;
            object = hit;
            return hit == sectionHeading ? 3 : 4;
        }
    }
    return PFFormattedGridObject::hitTest(px, py, row, column, object);
}

PFFormattedReportObjectBase* PFFormattedOLAPGridObject::findHeadingObject(const RDReportObject* object) const
{
    return sectionHeading ? sectionHeading->findObjectFor(object) : nullptr;
}

// The result tells whether the list holds anything at the end, so entries present before the call
// count too. That is why the return values of the two searches are dropped.
uint16_t PFFormattedOLAPGridObject::collectFindEntitiesWithHeading(PFFormattedGridEntityList& list,
    const CString& text, int32_t a, int32_t b)
{
    static_cast<void>(collectFindEntities(list, text, a, b));
    if (sectionHeading)
        static_cast<void>(sectionHeading->collectFindEntities(list, text, a, b));
    return list.getSize() > 0 ? 1 : 0;
}

uint32_t PFFormattedOLAPGridObject::storeSectionHeading(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    return sectionHeading ? sectionHeading->writeToArchive(archive, xOffset, yOffset) : Status::Ok;
}

// The heading's records come before the body's in the archive, and a failure there stops before
// the body is written.
uint32_t PFFormattedOLAPGridObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    if (const uint32_t status = storeSectionHeading(archive, xOffset, yOffset))
        return status;
    return PFFormattedGridObject::writeToArchive(archive, xOffset, yOffset);
}

void PFFormattedOLAPGridObject::registerSharedInstances()
{
    PFFormattedGridObject::registerSharedInstances();
    if (sectionHeading)
        sectionHeading->registerSharedInstances();
}
