/*
 * Builds, holds, searches and draws the formatted objects of grid cells. The base fill walks the
 * summary objects of a definition cell, asks the subclass for each value through makeValue,
 * formats an object from it and passes it to addObject, which decides how it is stored. Cross-tab
 * cells append to a growing field grid, while OLAP cells keep a single object in the entity base.
 * An object belongs to the cell once addObject succeeds; until then fill has to delete it on every
 * failing path.
 */
#include "formatting/grid/PFFormattedGridCell.h"

#include "analysis/crosstab/RDCrossTabCell.h"
#include "analysis/grid/RDGridCell.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "formatting/grid/PFFormattedGridObject.h"
#include "formatting/grid/PFGridCellFormulaSource.h"
#include "formatting/grid/PFGridValueSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridGroup.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// An object whose search never moves on stops being asked after this many
// matches.
constexpr uint32_t MostMatchesPerObject = 0x10000;

} // namespace

// ---- entity ----

PFFormattedGridEntity::~PFFormattedGridEntity()
{
    clearMatches();
    deleteFormattedObject();
}

void PFFormattedGridEntity::deleteFormattedObject()
{
    delete formattedObject;
    formattedObject = nullptr;
}

void PFFormattedGridEntity::setFormattedObject(PFFormattedReportObjectBase* object)
{
    // Setting the object already held must change nothing; otherwise it would be deleted and the
    // dangling pointer stored again.
    if (object == formattedObject)
        return;
    deleteFormattedObject();
    formattedObject = object;
}

void PFFormattedGridEntity::addMatch(PFFormattedReportObjectBase* object)
{
    if (!matches)
        matches = new (std::nothrow) PFFormattedReportObjectList;
    // A failed append is ignored, so a shortage of memory shortens the match list without stopping
    // the search.
    if (matches)
        static_cast<void>(matches->add(object));
}

void PFFormattedGridEntity::clearMatches()
{
    delete matches;
    matches = nullptr;
}

void PFFormattedGridEntity::collectObjectMatches(PFFormattedReportObjectBase* object, const CString& text,
    uint16_t forward, int32_t a, int32_t b)
{
    if (!object)
        return;
    // Each answer leaves the position where the text was found; the search
    // goes on one past it, so that every occurrence counts once.
    uint32_t position = 0;
    for (uint32_t found = 0; found < MostMatchesPerObject; ++found) {
        if (!object->findText(text, position, forward, a, b))
            return;
        addMatch(object);
        ++position;
    }
}

// ---- cell ----

uint16_t PFFormattedGridCell::collectFindMatches(const CString& text, uint16_t forward, int32_t a, int32_t b)
{
    // Matches of an earlier search must go first, or they would be counted with the new ones.
    clearMatches();
    for (uint16_t i = 0; i < getObjectCount(); ++i)
        collectObjectMatches(getObject(i), text, forward, a, b);
    // The list is made by the first match, so it is still null when nothing was found.
    return getMatches() && getMatches()->getSize() > 0 ? 1 : 0;
}

int32_t PFFormattedGridCell::getGridLeft() const
{
    return grid ? grid->x : 0;
}

uint32_t PFFormattedGridCell::drawObjects(CSPort& port, const RECT* band, int32_t xOffset, int32_t yOffset,
    uint16_t throughImage)
{
    // The objects already stand at the cell's place inside the grid.
    for (uint16_t i = 0; i < getObjectCount(); ++i)
        if (PFFormattedReportObjectBase* object = getObject(i))
            if (const uint32_t status = object->drawWithBorder(port, band, xOffset, yOffset, throughImage))
                return status;
    return Status::Ok;
}

uint32_t PFFormattedGridCell::fill(FormulaDataSource* context, CSPort* port, RDGridCell* definition,
    DSGridCell* values)
{
    deleteFormattedObject();
    if (!definition)
        return ReportError(Status::NotSupported);
    PFFormattingContext* formatting = grid ? grid->getFormattingContext() : nullptr;
    // Formulas of the cell's objects see the value they format and, when
    // any of them is evaluated while printing, the groups of the cell's row
    // and column.
    std::unique_ptr<PFFormattedGroupValueList> list;
    // The group values need the cell's position, the value grid and the report object together.
    // When any of these is absent, or no cell has fields, the source below simply gets an empty
    // list.
    if (grid && grid->cellsHaveFields && values && grid->getValueGrid() && grid->getGridReportObject()) {
        list = PFGridCellFormulaSource::makeList(values->getRow(), values->getColumn(), *grid->getValueGrid(),
            *grid->getGridReportObject());
        if (!list)
            return ReportError(Status::MemoryFull);
    }
    PFGridCellFormulaSource cellSource(context ? context : (formatting ? formatting->getFormulaDataSource() : nullptr),
        grid ? grid->getGridReportObject() : nullptr, std::move(list));
    // From here on creation and formatting both evaluate through the wrapper, which passes for the
    // caller's context. It lives on the stack and ends with this call.
    context = &cellSource;
    for (int16_t i = 0; i < definition->getSummaryCount(); ++i) {
        const void* value = nullptr;
        auto* summary = dynamic_cast<RDFieldObjectInCrossTab*>(definition->getSummaryObject(i));
        if (!summary || !formatting || !makeValue(definition, values, static_cast<uint16_t>(i), value)) {
            // The null entry keeps positions aligned: if summary 1 of 3 has no value, summary 2
            // still lands at index 2.
            if (const uint32_t status = addObject(nullptr))
                return status;
            continue;
        }
        PFGridValueSource source(value);
        const RDFieldDefinition* field = definition->getSummaryField(i);
        // Set anew for each summary before its object is made, so that formulas see this value and
        // not the one before. A summary without a field passes type -1.
        cellSource.setFormattedValue(field ? field->getValueType() : -1, value);
        PFFormattedReportObject* made = nullptr;
        if (const uint32_t status = summary->createFormattedObjectInGrid(made, *formatting, &source, context)) {
            // The creation may fail after making an object; when it made none, made is still null
            // and the delete does nothing.
            delete made;
            return ReportError(PFFormattedGridObject::GridObjectFormatFailed, status);
        }
        auto* object = dynamic_cast<PFFormattedReportObjectBase*>(made);
        if (!object) {
            delete made;
            if (const uint32_t status = addObject(nullptr))
                return status;
            continue;
        }
        uint16_t discard = 0;
        if (const uint32_t status = PFFormattedGridObject::formatChild(*object, discard, context, port)) {
            delete object;
            return ReportError(PFFormattedGridObject::GridObjectFormatFailed, status);
        }
        // Formatting may succeed and still ask for the object to be dropped. It then becomes a
        // null entry, like a missing value.
        if (discard) {
            delete object;
            object = nullptr;
        } else {
            // The definition places summaries in the same coordinates as the cell, so the cell's
            // corner is taken off: a summary at x 1200 in a cell at x 1000 gets x 200.
            const POINT at = summary->getTopLeft();
            object->x = at.x - definition->getX();
            object->y = at.y - definition->getY();
        }
        // Ownership has not passed when the append fails, so the object is deleted here; for a
        // null entry that does nothing.
        if (const uint32_t status = addObject(object)) {
            delete object;
            return status;
        }
    }
    // Reached only when every summary went through; a failed fill leaves the previous size in
    // place.
    width = definition->getWidth();
    height = definition->getHeight();
    return Status::Ok;
}

// ---- field grid ----

PFFormattedFieldGrid::~PFFormattedFieldGrid()
{
    for (uint16_t i = 0; i < count; ++i)
        delete items[i];
    delete[] items;
}

uint32_t PFFormattedFieldGrid::add(PFFormattedReportObjectBase* object)
{
    // The count is 16 bits wide. One more entry would wrap it to 0, and later objects would
    // overwrite the first ones.
    if (count == UINT16_MAX)
        return ReportError(Status::MemoryFull);
    const uint32_t rowCapacity = std::max<uint32_t>(columnCount, 1);
    if (count >= capacity) {
        // A full grid grows by one row of objects.
        const uint32_t rowsNeeded = std::max<uint32_t>(rowCount, (count + rowCapacity) / rowCapacity);
        const uint32_t grown = std::max<uint32_t>(rowsNeeded * rowCapacity, count + 1u);
        auto* larger = new (std::nothrow) PFFormattedReportObjectBase*[grown];
        if (!larger)
            return ReportError(Status::MemoryFull);
        // Only the pointers move to the larger array, so the old one is freed without deleting the
        // objects. On the first add there is nothing to copy.
        std::copy(items, items + count, larger);
        delete[] items;
        items = larger;
        capacity = grown;
        // Keeps the row count in step with the capacity: 9 places in rows of 3 make 3 rows.
        rowCount = static_cast<uint16_t>(std::max<uint32_t>(rowCount, (grown + rowCapacity - 1) / rowCapacity));
    }
    items[count++] = object;
    return Status::Ok;
}

// ---- cross-tab cell ----

PFFormattedCrossTabCell::PFFormattedCrossTabCell(PFFormattedGridObject* owner, RDGridCell* definition)
    : PFFormattedGridCell(owner)
{
    // Any other kind of definition keeps the default layout of one column and one row.
    const auto* crossTab = dynamic_cast<const RDCrossTabCell*>(definition);
    if (!crossTab)
        return;
    // Counts below 1 are raised to 1, so the layout always has at least one place.
    summaries.columnCount = static_cast<uint16_t>(std::max(crossTab->getSummaryColumnCount(), 1));
    summaries.rowCount = static_cast<uint16_t>(std::max(crossTab->getSummaryRowCount(), 1));
}

bool PFFormattedCrossTabCell::makeValue(RDGridCell* definition, DSGridCell* values, uint16_t index,
    const void*& value)
{
    value = nullptr;
    if (!definition || !values)
        return false;
    // Success alone is not enough: a null value also counts as none, and fill then stores a null
    // entry.
    return values->getValue(definition->getSummaryField(index), value) == Status::Ok && value;
}

// ---- OLAP cell ----

uint32_t PFFormattedOLAPGridCell::addObject(PFFormattedReportObjectBase* object)
{
    // The last call wins. A null object deletes the value held so far and leaves the cell empty.
    setFormattedObject(object);
    return Status::Ok;
}

bool PFFormattedOLAPGridCell::makeValue(RDGridCell* definition, DSGridCell* values, uint16_t index,
    const void*& value)
{
    value = nullptr;
    if (!definition || !values || values->isScratchCell())
        return false;
    return values->getValue(definition->getSummaryField(index), value) == Status::Ok && value;
}
