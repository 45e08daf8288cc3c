// A formatted grid part in an encapsulated page: the shared instances it
// registers, its records (52, the rows' 54 and columns' 55, the labels'
// 56 ... 57, the cell objects' in-grid records, the lines' 88, then 53),
// and the text search over its labels and cells.
#include "formatting/grid/PFFormattedCrossTabObject.h"

#include "analysis/grid/RDGridStyle.h"
#include "analysis/gridobject/RDGridObject.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "formatting/objects/PFFormattedFieldObject.h"
#include "formatting/objects/PFFormattedTextObject.h"
#include "formatting/objects/PFObjectRecordSettings.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <string>

namespace {

// Enters an object's shared parts in the page's indexes: its drawing object, object format and
// border, then whatever a field or text object adds through its own registerSharedInstances.
// Without an object or without indexes in the current settings it does nothing, so callers may
// pass empty cell places and unset label objects.
void registerObject(PFFormattedReportObjectBase* object)
{
    PFObjectRecordIndexes* indexes = CurrentObjectRecordSettings().indexes;
    if (!object || !indexes)
        return;
    indexes->addDrawingObject(object->reportObject);
    indexes->addObjectFormat(object->getObjectFormat());
    indexes->addAdornment(object->getBorder());
    if (auto* field = dynamic_cast<PFFormattedFieldObjectBase*>(object))
        field->registerSharedInstances();
    else if (auto* text = dynamic_cast<PFFormattedTextObject*>(object))
        text->registerSharedInstances();
}

// Reading order: higher first, then further left on the page.
bool precedes(const PFFormattedGridEntity& a, const PFFormattedGridEntity& b)
{
    // The left edges are compared with getGridLeft() added, because x alone counts from the
    // entity's own grid and the list can also hold entities of a continuation. An entity at the
    // same height and left edge as another does not precede it, in either direction.
    return a.y < b.y || (a.y == b.y && a.getGridLeft() + a.x < b.getGridLeft() + b.x);
}

// Keeps the list sorted by placing the entity before the first one it precedes, or at the end.
// Entities at equal places keep the order in which they came: with entries at heights 100 and 200,
// a new one at 100 with the same left edge goes to index 1.
void insertInReadingOrder(PFFormattedGridEntityList& list, PFFormattedGridEntity* entity)
{
    for (int32_t i = 0; i < list.getSize(); ++i)
        if (precedes(*entity, *list.at(i))) {
            static_cast<void>(list.insertAt(entity, i));
            return;
        }
    static_cast<void>(list.add(entity));
}

int32_t matchCount(const PFFormattedGridEntity* entity)
{
    // An entity without a match list counts as having none, so the bounds tests in findText need
    // no null check of their own.
    return entity && entity->getMatches() ? entity->getMatches()->getSize() : 0;
}

} // namespace

// ---- shared instances ----

void PFFormattedGridObject::registerPageInstances()
{
    registerSharedInstances();
}

// Collects what the part shares with the page before its records are written. The order is cell
// objects, label objects, then grid line types; writeLineRecords later looks up the types entered
// here.
void PFFormattedGridObject::registerSharedInstances()
{
    for (int32_t i = 0; i < cells.getSize(); ++i)
        for (uint16_t k = 0; k < cells.at(i)->getObjectCount(); ++k)
            registerObject(cells.at(i)->getObject(k));
    for (int32_t i = 0; i < labels.getSize(); ++i)
        labels.at(i)->registerLabelObjects();
    PFObjectRecordIndexes* indexes = CurrentObjectRecordSettings().indexes;
    const RDGridStyle* style = gridObject ? gridObject->getStyle() : nullptr;
    // With grid lines switched off no line type is entered, and writeLineRecords then leaves out a
    // line whose type the page does not already have.
    if (!indexes || !style || !style->showGridLines)
        return;
    // A copy: the lists keep their own records of the lines.
    const RDGridObjectFormattingOptions lineRecords(style->formattingOptions);
    for (int32_t kind = 0; kind < GridLine::KindCount; ++kind)
        if (lineRecords.isShown(kind))
            indexes->addGridLineType(lineRecords.getLineInfo(kind));
}

void PFFormattedCrossTabObject::registerSharedInstances()
{
    // The captions in extraLabels are unknown to the base method, so they are entered here after
    // the grid's own objects.
    PFFormattedGridObject::registerSharedInstances();
    for (int32_t i = 0; i < extraLabels.getSize(); ++i)
        extraLabels.at(i)->registerLabelObjects();
}

void PFFormattedGridObjectLabel::registerLabelObjects()
{
    // Either object may be unset; registerObject passes over null.
    registerObject(getFormattedObject());
    registerObject(textObject);
}

// ---- records ----

uint32_t PFFormattedGridObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    // Rows, columns, labels and cell objects stand relative to the grid, so they are given the
    // grid's own origin as offset. The grid record and the lines get the plain offsets instead:
    // with x 500 and xOffset 200 the labels receive 700, while writeGridRecord receives 200 and
    // adds x itself. Passing ox there would count x twice.
    const int32_t ox = x + xOffset;
    const int32_t oy = y + yOffset;
    // A nonzero status from this or a later step ends the writing at once, so the end record is
    // written only after all the others succeeded.
    if (const uint32_t status = writeGridRecord(archive, xOffset, yOffset))
        return status;
    for (int32_t i = 0; i < rows.getSize(); ++i)
        if (const uint32_t status = rows.at(i)->storeRecord(archive, ox, oy))
            return status;
    for (int32_t i = 0; i < columns.getSize(); ++i)
        if (const uint32_t status = columns.at(i)->storeRecord(archive, ox, oy))
            return status;
    for (int32_t i = 0; i < labels.getSize(); ++i)
        if (const uint32_t status = labels.at(i)->writeLabelRecord(archive, ox, oy))
            return status;
    if (const uint32_t status = storeExtraLabels(archive, ox, oy))
        return status;
    // Cells are numbered in the whole table, whose first rows and columns belong to the labels.
    // With two column label rows, formatted row 3 is written as table row 5. Without a grid object
    // both counts are 0 and the numbering starts at the cells.
    const int32_t labelRows = gridObject ? gridObject->getColumnLabelRowCount(true) : 0;
    const int32_t labelColumns = gridObject ? gridObject->getRowLabelColumnCount(true) : 0;
    for (int32_t r = 0; r < rows.getSize(); ++r) {
        const PFFormattedGridRow* row = rows.at(r);
        for (int32_t c = 0; c < row->cells.getSize(); ++c)
            if (const uint32_t status = row->cells.at(c)->storeObjects(archive,
                    static_cast<uint32_t>(labelRows + r), static_cast<uint32_t>(labelColumns + c), ox, oy))
                return status;
    }
    if (const uint32_t status = writeLineRecords(archive, xOffset, yOffset))
        return status;
    // The closing record has no content of its own; it marks where the grid that writeGridRecord
    // opened ends.
    if (const uint32_t status = archive.beginRecord(GridEndRecord, PageRecordVersion, 4))
        return status;
    return archive.endRecord();
}

uint32_t PFFormattedGridObject::writeGridRecord(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    const PFObjectRecordSettings& settings = CurrentObjectRecordSettings();
    // A part that starts above the page top is written from the top, less
    // the part above.
    const int32_t top = y + yOffset;
    POINT place{x + xOffset, top < 1 ? 0 : top};
    // With y -300 and yOffset 100 the top is -200: a height of 1000 is written as 800 from place
    // 0. A part of height 150 there would lie wholly above the page, and its height is held at 0
    // instead of going negative.
    SIZE size{width, std::max(0, top < 0 ? height + top : height)};
    // Runs after the clipping at the page top, so the heading's extent is applied to the clipped
    // place and size and both pairs below carry it.
    addHeadingExtent(place, size);
    // From here on the status is carried along: the first failing step makes the rest, endRecord
    // included, pass by unwritten. The order of the fields is the record's layout and must stay as
    // it is.
    uint32_t status = archive.beginRecord(GridRecord, PageRecordVersion, 4);
    if (!status)
        status = WriteObjectCommonRecord(archive, *this, 0, 0);
    if (!status)
        status = archive.writeString(getToolTipTextForArchive());
    if (!status)
        status = archive.writeString(resolveHyperlinkText(settings.reportPath));
    if (!status)
        status = archive.writePackedPair(place.x, place.y);
    if (!status)
        status = archive.writePackedPair(size.cx, size.cy);
    if (!status)
        status = WriteObjectReportPartRecord(archive, reportObject, settings.links);
    if (!status)
        status = archive.endRecord();
    return status;
}

uint32_t PFFormattedGridObject::writeLineRecords(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    // The drawing comes before the loop that reads the lines, and it takes the page offsets, since
    // writeLineRecord adds none.
    drawToScratchPort(xOffset, yOffset);
    PFObjectRecordIndexes* indexes = CurrentObjectRecordSettings().indexes;
    const RDGridStyle* style = gridObject ? gridObject->getStyle() : nullptr;
    for (int32_t i = 0; style && i < lines.getSize(); ++i) {
        const PFFormattedGridLine* line = lines.at(i);
        uint32_t type = 0;
        // Only the shown lines of a grid with its grid lines on have a
        // type; a line without one is left out rather than drawn in
        // another line's style.
        if (!indexes || line->kind < 0 || line->kind >= GridLine::KindCount
            || !indexes->findGridLineType(style->formattingOptions.getLineInfo(line->kind), type)) {
            WriteDiagnosticEvent(u"GridLineWithoutType", {{u"kind", CString::FromUtf8(std::to_string(line->kind))}});
            continue;
        }
        if (const uint32_t status = line->writeLineRecord(archive, type))
            return status;
    }
    return Status::Ok;
}

// Writes both end points exactly as they stand, unlike the labels, which add an offset here. They
// must therefore already be page positions when this is called.
uint32_t PFFormattedGridLine::writeLineRecord(CSRecordArchive& archive, uint32_t lineType) const
{
    uint32_t status = archive.beginRecord(RecordTag, PFFormattedGridObject::PageRecordVersion, 1);
    if (!status)
        status = archive.writePackedPair(x1, y1);
    if (!status)
        status = archive.writePackedPair(x2, y2);
    if (!status)
        status = archive.writePackedWord(lineType);
    if (!status)
        status = archive.endRecord();
    return status;
}

// A plain grid has no extra labels and succeeds without writing. The cross-tab's version writes
// its captions at this point, after the labels and before the cell objects.
uint32_t PFFormattedGridObject::storeExtraLabels(CSRecordArchive&, int32_t, int32_t)
{
    return Status::Ok;
}

uint32_t PFFormattedCrossTabObject::storeExtraLabels(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    for (int32_t i = 0; i < extraLabels.getSize(); ++i)
        if (const uint32_t status = extraLabels.at(i)->writeLabelRecord(archive, xOffset, yOffset))
            return status;
    return Status::Ok;
}

// Packs the label's kind and state into one byte. Exactly one of 0x01 (row label) and 0x02 (column
// label) is set; 0x04 marks a label without any object in a grid that is not a cross-tab model,
// and 0x08 one that is not placed.
uint8_t PFFormattedGridObjectLabel::recordFlags() const
{
    const bool column = !isRowLabel;
    uint8_t bits = isRowLabel ? 0x01 : 0x02;
    if (grid && !grid->isCrossTabModel() && !getFormattedObject() && !textObject)
        bits |= 0x04;
    // A label counts as placed when flag 0x01 is set and the flag for its own direction is not:
    // 0x02 for row labels, 0x04 for column labels. A row label with flags 0x03 gives 0x09, but
    // with 0x05 it gives 0x01; a column label with 0x05 gives 0x0A.
    const bool placed = (flags & 0x01) && !(isRowLabel && (flags & 0x02)) && !(column && (flags & 0x04));
    if (!placed)
        bits |= 0x08;
    return bits;
}

// Writes the label's frame as a finished record, then its objects, then an end record that closes
// the group. The indented case returns before that and writes neither the frame nor the end
// record. A label without objects always gets its frame, even in an indented grid.
uint32_t PFFormattedGridObjectLabel::writeLabelRecord(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    // Indented row labels of a dimension's deeper levels stand in its first
    // column's frame: only their objects are written.
    if (grid && grid->indentedRowLabels() && isRowLabel && (getFormattedObject() || textObject)
        && !grid->isFirstLevelOfRowDimension(firstTableColumn))
        return storeLabelObjects(archive, xOffset, yOffset);
    uint32_t status = archive.beginRecord(LabelRecord, PFFormattedGridObject::PageRecordVersion, 2);
    if (!status)
        status = archive.writePackedPair(x + xOffset, y + yOffset);
    if (!status)
        status = archive.writePackedPair(width, height);
    if (!status)
        status = archive.writeDword(backColour);
    // The span is written as first row, first column, last row, last column, all counted in the
    // whole table.
    for (const uint16_t place : {firstTableRow, firstTableColumn, lastTableRow, lastTableColumn})
        if (!status)
            status = WriteRecordNumber(archive, place, LabelRecord, u"table span");
    if (!status)
        status = archive.writeByte(recordFlags());
    if (!status)
        status = archive.endRecord();
    if (!status)
        status = storeLabelObjects(archive, xOffset, yOffset);
    if (!status)
        status = archive.beginRecord(LabelEndRecord, PFFormattedGridObject::PageRecordVersion, 0);
    if (!status)
        status = archive.endRecord();
    return status;
}

// Writes the field objects of one cell, all under the same table row and column, which the caller
// has already moved past the label rows and columns.
uint32_t PFFormattedGridCell::storeObjects(CSRecordArchive& archive, uint32_t tableRow, uint32_t tableColumn,
    int32_t xOffset, int32_t yOffset)
{
    // The objects already stand at the cell's place in the grid; empty
    // places of the field grid write nothing.
    for (uint16_t i = 0; i < getObjectCount(); ++i) {
        // The cast gives null for an empty place as well as for an object that is not a field, so
        // both are passed over here.
        auto* field = dynamic_cast<PFFormattedFieldObjectBase*>(getObject(i));
        if (!field)
            continue;
        if (const uint32_t status = field->writeInGridRecord(archive, tableRow, tableColumn, xOffset, yOffset))
            return status;
    }
    return Status::Ok;
}

// ---- find ----

uint16_t PFFormattedGridObject::findTextForward(const CString& text, uint32_t&, int32_t a, int32_t b)
{
    // Everything left from an earlier search is reset first. The list must be empty because
    // collectFindEntities merges into what it is given, and a null findCurrentObject makes the
    // next findText begin at one end of the list.
    findObjectIndex = -1;
    findEntityIndex = 0;
    findCurrentObject = nullptr;
    findNextEntityIndex = 0;
    findEntities.setSize(0);
    // Remembered so that findText can tell a repeated search from one for a new text.
    searchText = text;
    return collectFindEntities(findEntities, text, a, b);
}

uint16_t PFFormattedGridObject::collectFindEntities(PFFormattedGridEntityList& list, const CString& text, int32_t a,
    int32_t b)
{
    bool any = false;
    // One index runs over labels, cells and extra labels together, up to the longest: 4 labels, 10
    // cells and 2 captions take 10 rounds. The shorter lists give null past their end. The
    // sequence hardly matters, as the insertion sorts by place.
    const int32_t count = std::max({labels.getSize(), cells.getSize(), extraLabelCount()});
    for (int32_t i = 0; i < count; ++i) {
        PFFormattedGridEntity* entities[] = {i < labels.getSize() ? labels.at(i) : nullptr,
            i < cells.getSize() ? cells.at(i) : nullptr, extraLabelAt(i)};
        for (PFFormattedGridEntity* entity : entities)
            if (entity && entity->collectFindMatches(text, 1, a, b)) {
                insertInReadingOrder(list, entity);
                any = true;
            }
    }
    if (continuation) {
        continuation->searchText = text;
        // The continuation's entities go into the same list, so one search steps through all the
        // parts. The call stands before "any" because the other way round a match in this part
        // would skip it.
        any = continuation->collectFindEntities(list, text, a, b) != 0 || any;
    }
    return any ? 1 : 0;
}

// Moves one match on or back from where the last search stopped. The position is a pair:
// findEntityIndex picks an entity in reading order and findObjectIndex a match within it. A false
// return means there is nothing further in that direction.
bool PFFormattedGridObject::findText(const CString& text, uint32_t& found, uint16_t forward, int32_t a, int32_t b)
{
    int32_t n = findEntities.getSize();
    if (n == 0 && !forward)
        return false;
    auto startIn = [&](int32_t entity) {
        findEntityIndex = entity;
        // The start lies one step outside the entity's matches, since the step further down is
        // always taken. With 3 matches, going back starts at 3 and lands on 2; going forward
        // starts at -1 and lands on 0.
        findObjectIndex = forward ? -1 : matchCount(findEntities.at(entity));
    };
    if (!findCurrentObject && n > 0)
        startIn(forward ? 0 : n - 1);
    if (text != searchText) {
        // Taken before findTextForward empties the list and resets findEntityIndex, so that a
        // changed text goes on from the current place rather than from an end.
        PFFormattedGridEntity* remembered =
            findEntityIndex >= 0 && findEntityIndex < n ? findEntities.at(findEntityIndex) : nullptr;
        if (!findTextForward(text, found, a, b))
            return false;
        n = findEntities.getSize();
        int32_t place = forward ? 0 : n - 1;
        if (remembered) {
            int32_t before = 0;
            // Counts the new entities that stand before the remembered one. If that is 2 of 5,
            // forward starts at index 2, which may be the remembered entity itself, and backward
            // at 1. A count of 5 going forward or 0 going back leaves no place, and the search
            // fails.
            while (before < n && precedes(*findEntities.at(before), *remembered))
                ++before;
            place = forward ? before : before - 1;
        }
        if (place < 0 || place >= n)
            return false;
        startIn(place);
    }
    // A search that ran off an end leaves the index there. Going on in the same direction fails
    // again, while turning round re-enters: after the last of 3 matches findObjectIndex stands at
    // 3, so the step back gives match 2.
    if (findEntityIndex >= n) {
        if (forward)
            return false;
        findEntityIndex = n - 1;
    } else if (findEntityIndex < 0) {
        if (!forward)
            return false;
        findEntityIndex = 0;
    }
    findObjectIndex += forward ? 1 : -1;
    // Stepping past an entity's matches moves to its neighbour. One move is enough, because an
    // entity enters the list only when its match collection reports success.
    if (forward ? findObjectIndex >= matchCount(findEntities.at(findEntityIndex)) : findObjectIndex < 0) {
        findNextEntityIndex = findEntityIndex + (forward ? 1 : -1);
        findEntityIndex = findNextEntityIndex;
        if (findEntityIndex < 0 || findEntityIndex >= n)
            return false;
        findObjectIndex = forward ? 0 : matchCount(findEntities.at(findEntityIndex)) - 1;
    }
    findCurrentObject = findEntities.at(findEntityIndex)->getMatches()->object(findObjectIndex);
    found = 0;
    return true;
}

int32_t PFFormattedCrossTabObject::extraLabelCount() const
{
    return extraLabels.getSize();
}

PFFormattedGridEntity* PFFormattedCrossTabObject::extraLabelAt(int32_t index) const
{
    // Answers null past the end, which collectFindEntities relies on when the other lists are
    // longer. The index must not be negative.
    return index < extraLabels.getSize() ? extraLabels.at(index) : nullptr;
}
