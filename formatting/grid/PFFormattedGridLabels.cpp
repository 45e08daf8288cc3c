// The label factories of a formatted grid, the format of its children,
// and the grid's answer when the page formatter finds it cut by the page
// end.
#include "formatting/grid/PFFormattedGridObject.h"

#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/gridobject/RDGridObject.h"
#include "data/records/GroupNameText.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "formatting/grid/PFGridCellFormulaSource.h"
#include "formatting/grid/PFGridHeadingName.h"
#include "formatting/grid/PFGridValueSource.h"
#include "formatting/objects/PFFormattedFieldObject.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/valuegrids/DSGridGroup.h"

#include <algorithm>
#include <memory>
#include <new>

// Formats a child at the size of its design bounds, or at 0 by 0 when it has no report object. A
// nonzero `discard` tells the caller to drop the object even though the status is Ok.
uint32_t PFFormattedGridObject::formatChild(PFFormattedReportObjectBase& object, uint16_t& discard,
    FormulaDataSource* context, CSPort* port)
{
    discard = 0;
    const RECT design = object.reportObject ? object.reportObject->getBounds() : RECT{0, 0, 0, 0};
    return object.format(discard, design.right, design.bottom, nullptr, nullptr, context, port, 1, nullptr, 0, 0);
}

// Takes ownership of `made`, which may be null, so factories can pass the result of a nothrow
// allocation straight in. If it cannot be added, the label is deleted and `label` stays null.
uint32_t PFFormattedGridObject::appendLabel(PFFormattedGridObjectLabel* made, PFFormattedGridObjectLabel*& label)
{
    label = nullptr;
    if (!made || !labels.add(made)) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    label = made;
    return Status::Ok;
}

uint32_t PFFormattedGridObject::addEmptyLabel(int32_t innerWidth, int32_t innerHeight, DSGridGroup* group,
    PFFormattedGridObjectLabel*& label)
{
    return appendLabel(new (std::nothrow) PFFormattedGridObjectLabel(this, innerWidth, innerHeight, group, false),
        label);
}

// Makes the label first and fills it only if the heading is a cross-tab field, a value is at hand
// and there is a formatting context. Otherwise an empty label of the object's design size is
// added, so the group still keeps its place in the band. On failure the unfinished label is freed
// and nothing is added.
uint32_t PFFormattedGridObject::addValueLabel(RDReportObject* object, FormulaDataSource* context, CSPort* port,
    DSGridGroup* group, PFFormattedGridObjectLabel*& label)
{
    label = nullptr;
    if (!object || !group)
        return ReportError(Status::NotSupported);
    DSDataValue* value = getGroupValue(object, *group);
    const void* bytes = nullptr;
    if (value)
        static_cast<void>(value->getValuePointer(bytes));
    auto made = std::make_unique<PFFormattedGridObjectLabel>(this, object->getWidth(), object->getHeight(), group,
        false);
    auto* heading = dynamic_cast<RDFieldObjectInCrossTab*>(object);
    // A heading that shows its group's name as text (a date grouping by
    // period, say) gets the name the group gives its value, in the
    // heading's own format when its author set one rather than taking the
    // system's defaults.
    CString name;
    const RDFieldDefinition* valueField = value ? value->getFieldDefinition() : nullptr;
    const RDFieldDefinition* headingField = heading ? heading->getField() : nullptr;
    if (bytes && valueField && headingField && valueField->getValueType() != headingField->getValueType()) {
        // Bytes of one type must not be read as another, so the raw value is dropped when the
        // types differ. Only a string heading gets a replacement, the group's name. `bytes` then
        // points into `name`, which is why that string is declared outside this block and lives
        // until the heading is formatted.
        bytes = nullptr;
        const RDGroupOptions* options = groupOptionsOf(*group);
        if (headingField->getValueType() == DSValueType::String && options
            && FormatGridHeadingName(name, value, *options, heading) == Status::Ok)
            bytes = name.GetString();
    }
    // Formulas of the heading see the value it formats and, when any of
    // them is evaluated while printing, its own group's chain.
    std::unique_ptr<PFFormattedGroupValueList> list;
    const bool withGroupValues = group->isRow() ? rowLabelsHaveFields : columnLabelsHaveFields;
    if (bytes && heading && withGroupValues && valueGrid && gridObject) {
        // The group goes in on its own axis and null on the other, so the list covers just the
        // chain this label belongs to.
        list = PFGridCellFormulaSource::makeList(group->isRow() ? group : nullptr, group->isRow() ? nullptr : group,
            *valueGrid, *gridObject);
        if (!list)
            return ReportError(Status::MemoryFull);
    }
    // Wraps the caller's source, or the formatting context's when none was given. It is a local
    // object and is gone when this method returns, so the formatted heading must not keep a
    // pointer to it.
    PFGridCellFormulaSource labelSource(
        context ? context : (formattingContext ? formattingContext->getFormulaDataSource() : nullptr), gridObject,
        std::move(list));
    const RDGridGroup* definitionGroup =
        group->isRow() ? definitionRow(axisLevel(*group)) : definitionColumn(axisLevel(*group));
    labelSource.setFormattedValue(headingField ? headingField->getValueType() : -1, bytes,
        definitionGroup ? definitionGroup->getAlias() : CString());
    context = &labelSource;
    if (bytes && heading && formattingContext) {
        PFGridValueSource source(bytes);
        PFFormattedReportObject* formattedHeading = nullptr;
        if (const uint32_t status =
                heading->createFormattedObjectInGrid(formattedHeading, *formattingContext, &source, context)) {
            // A failed call may still have handed back an object, and it has no owner yet.
            delete formattedHeading;
            return ReportError(GridObjectFormatFailed, status);
        }
        // Exactly one side ends up owning the object: the smart pointer when the cast succeeds, or
        // the plain delete below when it yields null.
        std::unique_ptr<PFFormattedReportObjectBase> formattedObject(
            dynamic_cast<PFFormattedReportObjectBase*>(formattedHeading));
        if (!formattedObject)
            delete formattedHeading;
        if (formattedObject) {
            // The owner grid is set before formatting, so the field can already reach it while it
            // formats.
            if (auto* field = dynamic_cast<PFFormattedFieldObjectBase*>(formattedObject.get()))
                field->setOwnerGridObject(this);
            uint16_t discard = 0;
            if (const uint32_t status = formatChild(*formattedObject, discard, context, port))
                return ReportError(GridObjectFormatFailed, status);
            // A discarded object is freed with its smart pointer, and the label is added without
            // content.
            if (!discard)
                made->setValueObject(formattedObject.release());
        }
    }
    return appendLabel(made.release(), label);
}

const RDGroupOptions* PFFormattedGridObject::groupOptionsOf(const DSGridGroup& group) const
{
    const auto* definition = gridObject ? dynamic_cast<const RDCrossTabDefinition*>(gridObject->getDefinition()) : nullptr;
    const int32_t level = axisLevel(group);
    // Level 0 has no group condition, and the conditions are numbered from the level below it:
    // level 2 reads condition 1. Grids that are not cross-tabs have no options here.
    if (!definition || level == 0)
        return nullptr;
    return group.isRow() ? definition->getRowGroupCondition(level - 1) : definition->getColumnGroupCondition(level - 1);
}

uint32_t PFFormattedGridObject::addTextLabel(RDReportObject* object, FormulaDataSource* context, CSPort* port,
    DSGridGroup* group, PFFormattedGridObjectLabel*& label)
{
    PFFormattedGridObjectLabel* made = nullptr;
    if (const uint32_t status = makeTextLabel(object, context, port, group, false, made))
        return status;
    return appendLabel(made, label);
}

// Makes a label without adding it to `labels`, so the caller owns the result. Text is formatted
// only for a cross-tab model with a formatting context; in other cases, or when the text is
// discarded, the label is blank and has the object's design size.
uint32_t PFFormattedGridObject::makeTextLabel(RDReportObject* object, FormulaDataSource* context, CSPort* port,
    DSGridGroup* group, bool extraLabel, PFFormattedGridObjectLabel*& label)
{
    label = nullptr;
    if (!object)
        return ReportError(Status::NotSupported);
    std::unique_ptr<PFFormattedReportObjectBase> text;
    if (isCrossTabModel() && formattingContext) {
        PFFormattedReportObject* made = nullptr;
        if (const uint32_t status = object->createFormattedObject(made, *formattingContext)) {
            delete made;
            return ReportError(GridObjectFormatFailed, status);
        }
        text.reset(dynamic_cast<PFFormattedReportObjectBase*>(made));
        if (!text)
            delete made;
        if (text) {
            uint16_t discard = 0;
            if (const uint32_t status = formatChild(*text, discard, context, port))
                return ReportError(GridObjectFormatFailed, status);
            if (discard)
                text.reset();
        }
    }
    label = text ? new (std::nothrow) PFFormattedGridObjectLabel(this, text.get(), group, extraLabel)
                 : new (std::nothrow)
                       PFFormattedGridObjectLabel(this, object->getWidth(), object->getHeight(), group, extraLabel);
    if (!label)
        return ReportError(Status::MemoryFull);
    // Ownership passes to the label only now. Had the allocation failed, `text` would still own
    // the object and free it.
    static_cast<void>(text.release());
    return Status::Ok;
}

// Removes the one row at `index`, not those after it; fitIntoSpaceLeft calls it repeatedly to
// clear the rest. An index out of range does nothing.
void PFFormattedGridObject::removeRowsFrom(int32_t index)
{
    if (index < 0 || index >= rows.getSize())
        return;
    PFFormattedGridRow* row = rows.at(index);
    while (row->cells.getSize() > 0) {
        PFFormattedGridCell* cell = row->cells.at(0);
        // A cell is listed by its row, its column and the grid, and has to leave all three before
        // it is deleted. Taking it out of the row also moves the next cell to place 0, which is
        // how the loop advances.
        row->removeCell(cell);
        if (cell->columnIndex < columns.getSize())
            columns.at(cell->columnIndex)->removeCell(cell);
        static_cast<void>(cells.remove(cell, false));
        delete cell;
    }
    rows.removeAt(index);
    delete row;
    // The rows after the gap have moved up by one, and `listPosition` must keep matching their
    // place.
    for (int32_t i = index; i < rows.getSize(); ++i)
        rows.at(i)->listPosition = i;
}

// Fits labels and heights to the last remaining row. With its bottom at 500, a row label at 480
// that is 100 high is cut to end at 500, and one starting at 500 is deleted. The loop runs
// backward so that a removal does not skip a label.
void PFFormattedGridObject::trimToRows()
{
    const PFFormattedGridRow* last = rows.last();
    if (!last)
        return;
    const POINT offset = getContentOffset();
    const int32_t bottom = last->y + last->height;
    // Row labels of removed rows go; those that spanned them end here.
    for (int32_t i = labels.getSize() - 1; i >= 0; --i) {
        PFFormattedGridObjectLabel* label = labels.at(i);
        if (!label->isRowLabel)
            continue;
        if (label->y >= bottom) {
            labels.removeAt(i);
            delete label;
        } else if (label->y + label->height > bottom) {
            label->setBottom(bottom);
        }
    }
    // The natural height leaves out the content offset and `height` includes it: bottom 500,
    // border 10 and offset 30 give 480 and 510.
    naturalHeight = bottom + lineWidth(GridLine::CellsBottomBorder) - offset.y;
    height = naturalHeight + offset.y;
}

uint32_t PFFormattedGridObject::fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
    PFPageStartInfo* nextPage, uint16_t, CSPort*)
{
    if (!isVisible()) {
        const PFFormattedReportObjectState* state =
            continuedFromPreviousPage && thisPage ? thisPage->findObjectState(reportObject) : nullptr;
        const int32_t printed = state ? state->heightShown : 0;
        // A hidden grid has no rows to keep whole, so it is cut at any height. With insets of 10
        // each, height 500, 200 already printed and a limit of 250, 320 remain and 250 are used
        // here; the next page's state records 450 as shown.
        const int32_t cut = std::min<int32_t>(limit.y, topInset() - printed + bottomInset() + height);
        height = cut - topInset() - bottomInset();
        if (nextPage) {
            auto* next = new (std::nothrow) PFFormattedGridObjectState(reportObject, 0, 0, 0, 0, 0, 0, 0, 0,
                printed + cut);
            if (!next)
                return ReportError(Status::MemoryFull);
            if (const uint32_t status = nextPage->addObjectState(next))
                return status;
        }
        continuesOnNextPage = 1;
        return Status::Ok;
    }
    const POINT offset = getContentOffset();
    if (offset.y + naturalHeight < limit.y) {
        fits = 1;
        return Status::Ok;
    }
    fits = 0;
    const int32_t columnHeader = gridObject ? gridObject->getColumnHeadingHeight() : 0;
    if (limit.y < offset.y + columnHeader)
        return Status::Ok;
    // No row, or a first row without height, gives nothing to divide by:
    // then no row fits.
    const int32_t firstHeight = cells.getSize() > 0 ? cells.at(0)->height : 0;
    if (firstHeight <= 0)
        return Status::Ok;
    // The part's y already has the page's vertical offset taken off.
    const int64_t available = static_cast<int64_t>(limit.y) - offset.y - y;
    // The first cell's height stands for that of each row, and the division drops a partial row.
    // With limit 1000, offset 50, y 0, a heading of 150 and rows of 200, (950 - 150) / 200 keeps 4
    // rows.
    const auto kept = static_cast<uint16_t>((available - columnHeader) / firstHeight);
    if (kept == 0)
        return Status::Ok;
    fits = 1;
    if (kept >= rows.getSize())
        return Status::Ok;
    // The next page starts with the first removed row, named by its
    // value-grid index: rows above it may have been skipped or shown on an
    // earlier page.
    const uint16_t resumeRow = rows.at(kept)->index;
    // The resume index had to be read before this loop, which deletes the row it came from. Labels
    // are trimmed once afterwards, against the final last row.
    while (rows.getSize() > kept)
        removeRowsFrom(kept);
    trimToRows();
    if (!nextPage)
        return Status::Ok;
    // If the grid was already to continue, its stored state is moved to the new start row, so that
    // the next page does not get a second state for the same object.
    if (continuesOnNextPage)
        if (auto* state = dynamic_cast<PFFormattedGridObjectState*>(nextPage->findObjectState(reportObject))) {
            state->startRow = resumeRow;
            return Status::Ok;
        }
    auto* state = new (std::nothrow) PFFormattedGridObjectState(reportObject, resumeRow, 0, 0, 0, 0, 0, 1, 1, 0);
    if (!state)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = nextPage->addObjectState(state))
        return status;
    continuesOnNextPage = 1;
    return Status::Ok;
}
