// The formatted section heading of an OLAP grid: its rows formatted from
// a start row down to the page end, cut inside a row when the page ends
// there, drawn, hit and searched label by label.
#include "formatting/grid/PFFormattedOlapSectHeadObject.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "formatting/grid/PFFormattedGridObjectState.h"
#include "formatting/grid/PFFormattedOLAPGridObject.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/PFFormattingInterfaces.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Where the heading stands in its section: its own offset inside the
// grid, moved to the grid's place.
POINT headingDesignTopLeft(const RDOlapGridSectionHeadingObject& heading)
{
    POINT at = heading.getTopLeft();
    if (const RDOlapGridObject* grid = heading.getGrid()) {
        const POINT gridAt = grid->getTopLeft();
        at.x += gridAt.x;
        at.y += gridAt.y;
    }
    return at;
}

} // namespace

// ---- rows ----

PFFormattedSectHeadRow::PFFormattedSectHeadRow(PFFormattedOlapSectHeadObject* owner, const RDSectHeadRow* definition,
    int32_t height, int32_t left, int32_t top)
    : rowHeight(height), heading(owner), rowDefinition(definition)
{
    x = left;
    y = top;
}

// The row owns the labels added to it and deletes them here.
PFFormattedSectHeadRow::~PFFormattedSectHeadRow()
{
    objects.deleteElements();
}

// Earlier matches are cleared first, so a repeated search does not add to the results of the last
// one.
uint16_t PFFormattedSectHeadRow::collectFindMatches(const CString& text, uint16_t forward, int32_t a, int32_t b)
{
    clearMatches();
    for (int32_t i = 0; i < objects.getSize(); ++i)
        collectObjectMatches(objects.at(i), text, forward, a, b);
    return getMatches() && getMatches()->getSize() > 0 ? 1 : 0;
}

int32_t PFFormattedSectHeadRow::getGridLeft() const
{
    return heading && heading->grid ? heading->grid->x : 0;
}

PFFormattedTextObjectInSectHead* PFFormattedSectHeadRow::getObject(uint16_t index) const
{
    return index < objects.getSize() ? objects.at(index) : nullptr;
}

bool PFFormattedSectHeadRow::addObject(PFFormattedTextObjectInSectHead* label)
{
    return objects.add(label);
}

// Takes back what the row's labels saved for the next page. formatRow treats a label with a saved
// state as partly shown, so a row moved whole to the next page must leave none behind.
void PFFormattedSectHeadRow::removeObjectStates(PFPageStartInfo*, PFPageStartInfo* nextPage)
{
    if (!nextPage)
        return;
    for (int32_t i = 0; i < objects.getSize(); ++i)
        nextPage->removeObjectState(objects.at(i)->reportObject);
}

// The index among the heading's defined rows, which differs from the index in `rows` when the page
// starts further down: with start row 2, the first formatted row answers 2. A row without a match
// gives -1.
int32_t PFFormattedSectHeadRow::getDefinitionIndex() const
{
    const RDOlapGridSectionHeadingObject* model = heading ? heading->getHeadingObject() : nullptr;
    for (int32_t i = 0; model && i < model->getRowCount(); ++i)
        if (model->getRow(i) == rowDefinition)
            return i;
    return -1;
}

// Shortens a row that crosses the page end by cutting its labels. `rowKept` 0 means that nothing
// of the row stays, and the caller must remove it.
uint32_t PFFormattedSectHeadRow::cutRow(uint16_t& rowKept, POINT limit, PFPageStartInfo* thisPage,
    PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort)
{
    rowKept = 1;
    int32_t top = y;
    uint32_t result = Status::Ok;
    // The labels cut from the last to the first; a label that cannot be
    // cut keeps the row as it stands.
    for (int32_t i = objects.getSize() - 1; i >= 0; --i) {
        PFFormattedTextObjectInSectHead* label = objects.at(i);
        top -= label->topInset();
        if (top > limit.y)
            return ReportError(Status::NotSupported);
        // A top exactly at the limit leaves no height to show, so the row is given up instead of
        // being kept empty.
        if (top == limit.y) {
            rowKept = 0;
            return Status::Ok;
        }
        RECT content = label->getContentRect();
        if (label->bottomInset() == 0)
            content.bottom = label->getBounds().bottom;
        const int32_t h = content.bottom - content.top;
        // Labels that end at or above the limit need no cut. The sum is made in 64 bits so that a
        // large height cannot overflow.
        if (static_cast<int64_t>(top) + h <= limit.y)
            continue;
        if (!(label->canSplit() || mustSplit == 1) || limit.y <= 0)
            continue;
        uint16_t labelFits = 1;
        result = label->fitIntoSpaceLeft(labelFits, limit, thisPage, nextPage, mustSplit, measuringPort);
        if (result)
            return result;
        if (labelFits == 0)
            return Status::Ok;
    }
    // The row now ends at the limit: a row at 900 with the limit at 1000 becomes 100 high.
    rowHeight = limit.y - y;
    return result;
}

// ---- the heading ----

PFFormattedOlapSectHeadObject::PFFormattedOlapSectHeadObject(RDOlapGridSectionHeadingObject* heading)
    : PFFormattedReportObjectBase(heading, nullptr), headingObject(heading)
{
}

PFFormattedOlapSectHeadObject::~PFFormattedOlapSectHeadObject()
{
    rows.deleteElements();
}

// Labels take a non-zero answer as the request to put the dimension's text before the value.
uint16_t PFFormattedOlapSectHeadObject::getExtraOption() const
{
    return headingObject ? headingObject->getExtraOption() : 0;
}

// Deletes the row as well as taking it out, so the caller's pointer is dead afterwards. The answer
// is true even when the row was not found.
bool PFFormattedOlapSectHeadObject::removeRow(PFFormattedSectHeadRow* row)
{
    for (int32_t i = 0; i < rows.getSize(); ++i)
        if (rows.at(i) == row) {
            rows.removeAt(i);
            delete row;
            break;
        }
    return true;
}

// Lays rows out from `startRow`, with `offset` as the running distance from the heading's top.
// When the page ends first, continuesOnNextPage is set and resumeRow names the row to go on with.
uint32_t PFFormattedOlapSectHeadObject::formatHeading(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
    uint32_t passOn, void* processingContext, uint16_t atTopOfPage, uint16_t startRow)
{
    discard = 0;
    formatted = 1;
    // Rows from an earlier call go first, so the heading can be formatted again without doubling
    // them.
    deleteRows();
    if (!headingObject)
        return ReportError(Status::NotSupported);
    // Without its resolved format the heading is neither visible nor
    // written to the page.
    if (const uint32_t status = computeEffectiveFormats(context, 0, 0))
        return status;
    const POINT design = headingDesignTopLeft(*headingObject);
    x = design.x;
    // A continued heading starts at the top of the page. Otherwise the part of the section shown
    // on earlier pages is taken off: design 1500 with a resume offset of 1000 gives 500.
    y = continuedFromPreviousPage ? 0 : design.y - (thisPage ? thisPage->resumeOffset : 0);
    width = headingObject->getWidth();
    const int32_t spacing = headingObject->getRowSpacing();
    const int64_t available = static_cast<int64_t>(bottomLimit) - y;
    // The spacing stands before the first row and after each one: with spacing 20 and rows of 100
    // and 150, the rows start at 20 and 140 and the offset ends at 310.
    int64_t offset = spacing;
    for (int32_t r = startRow; r < headingObject->getRowCount(); ++r) {
        // The next row would start past the page end, so it goes to the next page whole. If it is
        // the first row and already at the top of a page, no more room can be gained and the
        // status says so.
        if (offset > available) {
            if (r == startRow && atTopOfPage)
                return ReportError(Status::NotSupported);
            resumeRow = static_cast<uint16_t>(r);
            resumeRowStarted = 0;
            continuesOnNextPage = 1;
            height = static_cast<int32_t>(available);
            return Status::Ok;
        }
        const RDSectHeadRow* model = headingObject->getRow(r);
        // The row starts with height 0; formatRow sets the real one from its labels.
        auto* row = new (std::nothrow) PFFormattedSectHeadRow(this, model, 0, x + (model ? model->left : 0),
            static_cast<int32_t>(y + offset));
        if (!row || !rows.add(row)) {
            delete row;
            deleteRows();
            return ReportError(Status::MemoryFull);
        }
        uint16_t rowDiscard = 0;
        uint16_t more = 0;
        // Just the start row is flagged as first, since it alone can be the continuation of a row
        // cut on the previous page.
        if (const uint32_t status = formatRow(*row, rowDiscard, rightEdge, bottomLimit, thisPage, nextPage, context,
                measuringPort, passOn, processingContext, atTopOfPage, r == startRow ? 1 : 0,
                continuedFromPreviousPage, more, getFormattedSection(), needsFullFormat)) {
            deleteRows();
            return status;
        }
        // Read now because the row may be deleted below, while its height still counts in the
        // heading's.
        const int32_t rh = row->getHeight();
        if (more) {
            resumeRow = static_cast<uint16_t>(r);
            continuesOnNextPage = 1;
            // A row that produced no height shows nothing here, so it is removed and the next page
            // is told that it has not been started.
            if (rowDiscard) {
                removeRow(row);
                resumeRowStarted = 0;
            }
            height = static_cast<int32_t>(rh + offset);
            return Status::Ok;
        }
        offset += rh + spacing;
    }
    // The offset includes the spacing after the last row, which may be cut off by the page end. An
    // offset of 310 with spacing 20 fits 320 and stays 310; with 300 available the rows end at 290
    // and the height becomes 300; with 280 the rows themselves pass the end and it stays 310.
    if (offset <= available)
        height = static_cast<int32_t>(offset);
    else if (offset - spacing <= available)
        height = static_cast<int32_t>(available);
    else
        height = static_cast<int32_t>(offset);
    return Status::Ok;
}

// Makes, fills and formats one label per object of the row's definition. `more` reports that the
// row goes past the page end or has a label that continues, `discard` that it has no height.
uint32_t PFFormattedOlapSectHeadObject::formatRow(PFFormattedSectHeadRow& row, uint16_t& discard, int32_t rightEdge,
    int32_t bottomLimit, PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context,
    CSPort* measuringPort, uint32_t passOn, void* processingContext, uint16_t atTopOfPage, uint16_t isFirstRow,
    uint16_t continued, uint16_t& more, PFFormattedSection* section, uint16_t fullFormat)
{
    row.deleteFormattedObject();
    discard = 0;
    more = 0;
    // Saved states count just for the first row of a continued heading; other rows are formatted
    // as new.
    const bool resumingRow = isFirstRow && continued && thisPage;
    uint16_t resuming = 0;
    if (resumingRow && headingObject && headingObject->getGrid())
        if (const auto* state =
                dynamic_cast<const PFFormattedGridObjectState*>(thisPage->findObjectState(headingObject->getGrid())))
            resuming = state->headingRowStarted;
    int32_t maxH = 0;
    const RDSectHeadRow* model = row.rowDefinition;
    for (size_t i = 0; model && i < model->objects.size(); ++i) {
        RDReportObject* labelObject = model->objects[i];
        const PFFormattedReportObjectState* saved =
            resumingRow && labelObject ? thisPage->findObjectState(labelObject) : nullptr;
        // When the previous page had started this row, a label without a saved state was finished
        // there and is not shown again. When the row had not been started, its labels are
        // formatted even without a state.
        if (resumingRow && resuming && !saved)
            continue;
        if (!labelObject || !formattingContext)
            return ReportError(Status::NotSupported);
        PFFormattedReportObject* made = nullptr;
        // The object may have been made even though the call failed, so it is deleted before
        // returning.
        if (const uint32_t status = labelObject->createFormattedObject(made, *formattingContext)) {
            delete made;
            return status;
        }
        auto* label = dynamic_cast<PFFormattedTextObjectInSectHead*>(made);
        if (!label) {
            delete made;
            return ReportError(Status::NotSupported);
        }
        // Holds the label until the row takes it, so that the early returns below free it.
        std::unique_ptr<PFFormattedTextObjectInSectHead> held(label);
        label->heading = this;
        // The element must be set before computeLabelText, which fails without one; the heading
        // set above is what leads it to the grid's definition.
        label->setObjectEntry(headingObject->getElement(headingObject->findElementOfLabel(labelObject)));
        label->formattedSection = section;
        if (const uint32_t status = label->computeEffectiveFormats(context, 0, 0))
            return status;
        // A label cut on the previous page goes on after the height already shown there.
        if (saved) {
            label->continuedFromPreviousPage = 1;
            label->heightShownBefore = saved->heightShown;
        }
        label->needsFullFormat = fullFormat;
        const POINT design = labelObject->getTopLeft();
        const POINT headingAt = headingObject->getTopLeft();
        // The label keeps its design distance from the heading's left and the row's top: with the
        // heading designed at 100 and the label at 250, a heading placed at 600 puts the label at
        // 750.
        label->x = x + (design.x - headingAt.x);
        label->y = row.y + (design.y - model->top);
        // Shows the page text in the report object, where format needs it for the layout. From
        // here on, each way out after success has to restore the own text.
        if (const uint32_t status = label->computeLabelText(context, getExtraOption()))
            return status;
        uint16_t labelDiscard = 0;
        const uint32_t status = label->format(labelDiscard, rightEdge, bottomLimit, thisPage, nextPage, context,
            measuringPort, passOn, processingContext, atTopOfPage, 0);
        if (status) {
            label->restoreOwnText(getExtraOption());
            return status;
        }
        if (!row.addObject(label)) {
            label->restoreOwnText(getExtraOption());
            return ReportError(Status::MemoryFull);
        }
        // Released just after the row has accepted the label; earlier, a failed add would leak it.
        static_cast<void>(held.release());
        label->restoreOwnText(getExtraOption());
        const RECT content = label->getContentRect();
        maxH = std::max(maxH, static_cast<int32_t>(content.bottom - content.top));
        // Once set, `more` stays set, but the remaining labels are still formatted so that the row
        // is complete and its height is that of the tallest.
        if (static_cast<int64_t>(row.y) + maxH > bottomLimit || label->continuesOnNextPage)
            more = 1;
    }
    row.setHeight(maxH);
    if (maxH == 0)
        discard = 1;
    return Status::Ok;
}

// Cuts an already formatted heading at `limit`: finds the first row that crosses it, shortens or
// removes that row, drops those below and saves the row to resume from in the grid's state for the
// next page. `fits` 0 means that the whole heading must move.
uint32_t PFFormattedOlapSectHeadObject::fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
    PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort)
{
    fits = 1;
    if (static_cast<int64_t>(y) + height < limit.y)
        return Status::Ok;
    // A heading that starts at or below the limit has nothing to show above it.
    if (limit.y < 1 || y >= limit.y) {
        fits = 0;
        return Status::Ok;
    }
    PFFormattedSectHeadRow* row = nullptr;
    int32_t rowIndex = -1;
    for (int32_t i = 0; i < rows.getSize(); ++i)
        if (static_cast<int64_t>(rows.at(i)->y) + rows.at(i)->getHeight() > limit.y) {
            row = rows.at(i);
            rowIndex = i;
            break;
        }
    if (!row)
        return ReportError(Status::NotSupported);
    // The limit can fall in the spacing between two rows. With rows at 20 to 120 and 140 to 290
    // and a limit of 130, the second row starts below and is dropped without being cut.
    const bool startsBelow = row->y > limit.y;
    const RDReportObjectFormatInstance* format = getObjectFormat();
    // A heading to be kept together moves as a whole unless the caller insists on a split. The
    // states its crossing row saved are withdrawn, as that row will start anew.
    if (format && format->getKeepObjectTogether() != 0 && !mustSplit) {
        row->removeObjectStates(thisPage, nextPage);
        fits = 0;
        return Status::Ok;
    }
    // With the first row already below the limit, a cut would leave a heading without rows.
    if (startsBelow && rowIndex == 0) {
        fits = 0;
        return Status::Ok;
    }
    // Must be taken before the cut, since the row may be deleted below and its index is still
    // needed for the saved state.
    const int32_t index = row->getDefinitionIndex();
    uint16_t rowKept = 1;
    if (!startsBelow) {
        if (const uint32_t status = row->cutRow(rowKept, limit, thisPage, nextPage, mustSplit, measuringPort))
            return status;
        if (!rowKept) {
            if (rowIndex == 0) {
                fits = 0;
                return Status::Ok;
            }
            row->removeObjectStates(thisPage, nextPage);
            removeRow(row);
        }
    }
    // The rows below the cut begin on the next page, from the saved row:
    // none of them stays drawn past the page end.
    const int32_t firstDropped = startsBelow || !rowKept ? rowIndex : rowIndex + 1;
    // If the crossing row was removed, its index now belongs to the row after it, so dropping
    // starts there; if it was kept, one further on. Running from the end keeps the remaining
    // indexes valid while rows are deleted.
    for (int32_t i = rows.getSize() - 1; i >= firstDropped; --i) {
        rows.at(i)->removeObjectStates(thisPage, nextPage);
        removeRow(rows.at(i));
    }
    height = limit.y - y;
    RDOlapGridObject* gridObject = headingObject ? headingObject->getGrid() : nullptr;
    if (!nextPage || !gridObject)
        return Status::Ok;
    auto* state = dynamic_cast<PFFormattedGridObjectState*>(nextPage->findObjectState(gridObject));
    // The grid may already have saved its own progress for the next page, so an existing state
    // gets just its heading fields changed. A new one also makes the next page resume in the
    // heading's section.
    if (state) {
        state->headingRow = static_cast<uint16_t>(std::max(index, 0));
        state->headingDone = 0;
    } else {
        state = new (std::nothrow) PFFormattedGridObjectState(gridObject, 0, 0, 0, 0, 0,
            static_cast<uint16_t>(std::max(index, 0)), 0, 1, 0);
        if (!state)
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = nextPage->addObjectState(state))
            return status;
        nextPage->resumeSection = headingObject->getSection();
        continuesOnNextPage = 1;
    }
    // The resumed row shows nothing on this page. Without this reset, formatRow would take its
    // labels without saved state for finished ones and leave them out.
    if (!rowKept || startsBelow)
        state->headingRowStarted = 0;
    return Status::Ok;
}

uint32_t PFFormattedOlapSectHeadObject::draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
    uint16_t throughImage, uint16_t)
{
    uint32_t status = Status::Ok;
    for (int32_t r = 0; r < rows.getSize(); ++r) {
        const PFFormattedSectHeadRow* row = rows.at(r);
        for (int32_t i = 0; i < row->getObjectCount(); ++i) {
            PFFormattedTextObjectInSectHead* label = row->objects.at(i);
            // Each label is drawn with its page text and put back at once, so labels that share
            // the definition between pages start from the own text.
            label->applyPageText(getExtraOption());
            status = label->drawWithBorder(port, band, xOrigin, yOrigin, throughImage);
            label->restoreOwnText(getExtraOption());
        }
    }
    return status;
}

// Labels are counted across rows: with three in the first row, the second label of the second row
// has index 4. Left and top edges belong to an area, right and bottom edges do not.
uint16_t PFFormattedOlapSectHeadObject::hitTest(int32_t px, int32_t py, int32_t& objectIndex, uint32_t& second,
    PFFormattedReportObjectBase*& object) const
{
    objectIndex = -1;
    second = 0xFFFFFFFF;
    object = nullptr;
    if (px < x || px >= x + width || py < y || py >= y + height)
        return 0;
    int32_t count = 0;
    for (int32_t r = 0; r < rows.getSize(); ++r) {
        const PFFormattedSectHeadRow* row = rows.at(r);
        for (int32_t i = 0; i < row->getObjectCount(); ++i, ++count) {
            PFFormattedTextObjectInSectHead* label = row->objects.at(i);
            if (px >= label->x && px < label->x + label->width && py >= label->y && py < label->y + label->height) {
                objectIndex = count;
                object = label;
                return 1;
            }
        }
    }
    // Inside the heading but on no label: the heading itself is the object, and the index stays
    // -1.
    object = const_cast<PFFormattedOlapSectHeadObject*>(this);
    return 1;
}

// Labels are looked through first, then the heading's own object; an object that is neither gives
// null.
PFFormattedReportObjectBase* PFFormattedOlapSectHeadObject::findObjectFor(const RDReportObject* object)
{
    for (int32_t r = 0; r < rows.getSize(); ++r) {
        const PFFormattedSectHeadRow* row = rows.at(r);
        for (int32_t i = 0; i < row->getObjectCount(); ++i)
            if (row->objects.at(i)->reportObject == object)
                return row->objects.at(i);
    }
    return object && object == reportObject ? this : nullptr;
}

// Moves each label so that its design distance from the neighbour's right edge holds on the page,
// where the neighbour may be wider. With the neighbour designed from 100 to 300 and the label at
// 350, a neighbour now at 100 and 400 wide puts the label at 550.
void PFFormattedOlapSectHeadObject::alignTextObjects(const PFFormattedReportObjectBase* object)
{
    if (!object || !object->reportObject)
        return;
    const RECT beside = object->reportObject->getBounds();
    for (int32_t r = 0; r < rows.getSize(); ++r) {
        const PFFormattedSectHeadRow* row = rows.at(r);
        for (int32_t i = 0; i < row->getObjectCount(); ++i) {
            PFFormattedTextObjectInSectHead* label = row->objects.at(i);
            // A label without a report object has no design place, so its present x stands in for
            // it.
            const int32_t designLeft = label->reportObject ? label->reportObject->getBounds().left : label->x;
            label->x = object->x + object->width + (designLeft - beside.left - (beside.right - beside.left));
        }
    }
}
