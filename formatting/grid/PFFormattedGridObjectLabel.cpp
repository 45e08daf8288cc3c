/*
 * Builds a grid heading around one or two formatted objects and keeps their sizes tied to the
 * label's. Margins and colour come from the definition group behind the value group and are read
 * once, during construction. From then on the outer size is the inner size plus margins, so moving
 * an edge, replacing the value object or refitting has to resize the objects too. Drawing and
 * storing take the sizes as they stand.
 */
#include "formatting/grid/PFFormattedGridObjectLabel.h"

#include "analysis/grid/RDGridGroup.h"
#include "formatting/grid/PFFormattedGridObject.h"
#include "formatting/objects/PFFormattedStringFieldObject.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/valuegrids/DSGridGroup.h"

namespace {

// The definition group a value group stands for.
RDGridGroup* definitionOf(const PFFormattedGridObject* grid, const DSGridGroup* group)
{
    if (!grid || !group)
        return nullptr;
    const int32_t level = grid->axisLevel(*group);
    return group->isRow() ? grid->definitionRow(level) : grid->definitionColumn(level);
}

// Field objects are sized through setSize; for other objects the two members are written directly.
// Null is accepted because a label may lack either object.
void resizeLabelObject(PFFormattedReportObjectBase* object, int32_t width, int32_t height)
{
    if (!object)
        return;
    if (auto* field = dynamic_cast<PFFormattedFieldObjectBase*>(object)) {
        field->setSize(width, height);
        return;
    }
    object->width = width;
    object->height = height;
}

} // namespace

PFFormattedGridObjectLabel::PFFormattedGridObjectLabel(PFFormattedGridObject* owner,
    PFFormattedReportObjectBase* object, DSGridGroup* group, bool extraLabel)
    : textObject(object), valueGroup(group), grid(owner)
{
    // Margins have to be known before the size is derived: an object 1000 wide with insets of 50
    // gives a label 1100 wide, and innerWidth() then returns 1000 again.
    takeMargins(extraLabel);
    if (object) {
        width = object->width + leftMargin + rightMargin;
        height = object->height + topMargin + bottomMargin;
        object->x = 0;
        object->y = 0;
    }
}

PFFormattedGridObjectLabel::PFFormattedGridObjectLabel(PFFormattedGridObject* owner, int32_t innerWidth,
    int32_t innerHeight, DSGridGroup* group, bool extraLabel)
    : valueGroup(group), grid(owner)
{
    takeMargins(extraLabel);
    width = innerWidth + leftMargin + rightMargin;
    height = innerHeight + topMargin + bottomMargin;
}

PFFormattedGridObjectLabel::~PFFormattedGridObjectLabel()
{
    // The label owns its text object. The group and the grid are only pointed to and are not
    // deleted here.
    delete textObject;
}

void PFFormattedGridObjectLabel::takeMargins(bool extraLabel)
{
    // Set before the early returns, so a summary label also knows its axis.
    isRowLabel = valueGroup && valueGroup->isRow() ? 1 : 0;
    // A summary label keeps zero margins and NoColour even when it has a group.
    if (extraLabel) {
        flags |= SummaryLabelFlag;
        return;
    }
    const RDGridGroup* definition = definitionOf(grid, valueGroup);
    if (!definition)
        return;
    topMargin = bottomMargin = definition->verticalInset();
    leftMargin = rightMargin = definition->horizontalInset();
    backColour = definition->getColour();
}

uint16_t PFFormattedGridObjectLabel::collectFindMatches(const CString& text, uint16_t forward, int32_t a, int32_t b)
{
    // Matches of an earlier search are dropped first, or the result would report them again.
    clearMatches();
    collectObjectMatches(getFormattedObject(), text, forward, a, b);
    collectObjectMatches(textObject, text, forward, a, b);
    return getMatches() && getMatches()->getSize() > 0 ? 1 : 0;
}

int32_t PFFormattedGridObjectLabel::getGridLeft() const
{
    return grid ? grid->x : 0;
}

void PFFormattedGridObjectLabel::resizeObjects()
{
    resizeLabelObject(getFormattedObject(), innerWidth(), innerHeight());
    resizeLabelObject(textObject, innerWidth(), innerHeight());
}

// The height must change before y does, as it is worked out from the old top. With y 100 and
// height 300, a new top of 60 gives height 340, and the bottom stays at 400.
void PFFormattedGridObjectLabel::setTop(int32_t top)
{
    height += y - top;
    y = top;
    resizeObjects();
}

void PFFormattedGridObjectLabel::setLeft(int32_t left)
{
    width += x - left;
    x = left;
    resizeObjects();
}

void PFFormattedGridObjectLabel::setRight(int32_t right)
{
    width = right - x;
    resizeObjects();
}

void PFFormattedGridObjectLabel::setBottom(int32_t bottom)
{
    height = bottom - y;
    resizeObjects();
}

void PFFormattedGridObjectLabel::setValueObject(PFFormattedReportObjectBase* object)
{
    setFormattedObject(object);
    // Null removes the value object but leaves the label's last size in place.
    if (!object)
        return;
    width = object->width + leftMargin + rightMargin;
    height = object->height + topMargin + bottomMargin;
    object->x = 0;
    object->y = 0;
}

bool PFFormattedGridObjectLabel::isAtLeftEdge() const
{
    return grid && x == grid->getContentOffset().x + grid->lineWidth(GridLine::RowLabelsLeftBorder);
}

bool PFFormattedGridObjectLabel::isAtTopEdge() const
{
    return grid && y == grid->getContentOffset().y + grid->lineWidth(GridLine::ColumnLabelsTopBorder);
}

void PFFormattedGridObjectLabel::setFlag(uint8_t bit, bool on)
{
    // `bit` is a position, not a mask: bit 0 is SummaryLabelFlag. Positions 8 to 31 are cut to an
    // empty mask and change nothing.
    const auto mask = static_cast<uint8_t>(1u << bit);
    flags = static_cast<uint8_t>(on ? flags | mask : flags & ~mask);
}

uint32_t PFFormattedGridObjectLabel::draw(CSPort& port, const RECT* band, int32_t xOffset, int32_t yOffset,
    uint16_t throughImage)
{
    // After attachChildObjects the objects stand at their place in the grid.
    for (PFFormattedReportObjectBase* object : {getFormattedObject(), textObject})
        if (object)
            if (const uint32_t status = object->drawWithBorder(port, band, xOffset, yOffset, throughImage))
                return status;
    return Status::Ok;
}

uint32_t PFFormattedGridObjectLabel::storeLabelObjects(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    // At most one object is stored: a value that is a field object wins over the text object. With
    // neither to write, the result is still Ok.
    if (auto* field = dynamic_cast<PFFormattedFieldObjectBase*>(getFormattedObject()))
        return field->writeInGridRecord(archive, firstTableRow, firstTableColumn, xOffset, yOffset);
    if (textObject && textObject->isVisible())
        return textObject->writeToArchive(archive, xOffset, yOffset);
    return Status::Ok;
}

void PFFormattedGridObjectLabel::fitLabelObjects(CSPort* port)
{
    const int32_t inner = innerWidth();
    const int32_t innerTall = innerHeight();
    resizeLabelObject(textObject, inner, innerTall);
    PFFormattedReportObjectBase* value = getFormattedObject();
    if (!value)
        return;
    // Compared before the resize, since afterwards the sizes would match and no text would be laid
    // out again.
    const bool changed = value->width != inner || value->height != innerTall;
    resizeLabelObject(value, inner, innerTall);
    auto* text = dynamic_cast<PFFormattedStringFieldObjectInGrid*>(value);
    if (!changed || !text || !text->getTextDefinition())
        return;
    const bool indented = grid && grid->indentedRowLabels();
    const bool rotated = text->textRotation != 0;
    // Two cases are laid out again: unrotated text in a column label, and rotated text in a row
    // label of a grid without indented row labels. The layout status is dropped, so a failure here
    // does not stop the grid.
    if ((!isRowLabel && !rotated) || (isRowLabel && !indented && rotated))
        static_cast<void>(text->buildLayout(port));
}
