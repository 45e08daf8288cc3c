/*
 * Turns report objects and the two ends of lines and boxes into items that a column layout can
 * sort, place and move. Each item takes a snapshot of its position, width and centre when it is
 * built. place() then stores the wanted x without touching the report, and move() later writes it
 * through the definition's changeObjectBounds. A column keeps plain pointers to its items and a
 * reference to its defining item, so the items must outlive their use through the column.
 */
#include "commands/formats/Alignable.h"

#include "objects/drawing/RDDrawingObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"

IMPLEMENT_DYNAMIC(Alignable, CSObject)
IMPLEMENT_DYNAMIC(AlignableField, Alignable)
IMPLEMENT_DYNAMIC(AlignableDrawingEnd, Alignable)
IMPLEMENT_DYNAMIC(AlignableBoxEnd, AlignableDrawingEnd)
IMPLEMENT_DYNAMIC(AlignableLineEnd, AlignableDrawingEnd)
IMPLEMENT_DYNAMIC(AlignableColumn, CSObject)

Alignable::Alignable(RDSection* section, int32_t sectionIndex, RDGuideline* row, int32_t indexInRow, int32_t left,
    int32_t width, int32_t centre)
    : m_section(section), m_sectionIndex(sectionIndex), m_row(row), m_indexInRow(indexInRow), m_left(left),
      m_width(width), m_centre(centre)
{
}

uint32_t Alignable::move(RDReportDefinition&)
{
    return 0;
}

void Alignable::place(int32_t x)
{
    m_wantedX = x;
    m_placed = true;
}

AlignableField::AlignableField(RDSection* section, int32_t sectionIndex, RDGuideline* row, int32_t indexInRow,
    RDReportObject* object)
    : Alignable(section, sectionIndex, row, indexInRow, object->getBounds().left, object->getWidth(),
          object->getBounds().left + object->getWidth() / 2),
      m_object(object)
{
}

uint32_t AlignableField::move(RDReportDefinition& definition)
{
    // Only left and right are replaced, so the object keeps its top and bottom. The wanted width
    // must be set beforehand, since it starts at 0.
    RECT bounds = m_object->getBounds();
    bounds.left = getWantedX();
    bounds.right = getWantedX() + getWantedWidth();
    return definition.changeObjectBounds(m_object, bounds, 0);
}

namespace {

POINT drawingEndPoint(const RDDrawingObject& object, bool start)
{
    return start ? object.getTopLeft() : object.getEndPoint();
}

} // namespace

AlignableDrawingEnd::AlignableDrawingEnd(RDDrawingObject* object, bool start)
    : Alignable(nullptr, -1, nullptr, -1, drawingEndPoint(*object, start).x, 0, drawingEndPoint(*object, start).x),
      m_object(object), m_start(start), m_point(drawingEndPoint(*object, start))
{
}

RDReportObject* AlignableDrawingEnd::getObject() const
{
    return m_object;
}

uint32_t AlignableDrawingEnd::moveEnd(RDReportDefinition& definition, bool wholeWhenUpright)
{
    // The object as it stands now: the item for its other end may have
    // moved it already.
    int32_t startX = m_object->getTopLeft().x;
    POINT end = m_object->getEndPoint();
    // An upright line moves with both ends, because moving one alone would make it slant. A line
    // from 500 to 900 whose end wants 1000 keeps its start and gets the bounds 500 to 1000.
    if (wholeWhenUpright && startX == end.x) {
        startX = getWantedX();
        end.x = getWantedX();
    } else if (m_start) {
        startX = getWantedX();
    } else {
        end.x = getWantedX();
    }
    m_object->setEndPoint(end);
    RECT bounds = m_object->getBounds();
    bounds.left = startX;
    bounds.right = end.x;
    return definition.changeObjectBounds(m_object, bounds, 0);
}

uint32_t AlignableBoxEnd::move(RDReportDefinition& definition)
{
    return moveEnd(definition, false);
}

uint32_t AlignableLineEnd::move(RDReportDefinition& definition)
{
    return moveEnd(definition, true);
}

AlignableColumn::AlignableColumn(const Alignable& definingItem)
    : m_definingItem(definingItem), m_x(definingItem.getLeft()), m_width(definingItem.getWidth())
{
}

bool AlignableColumn::accepts(const Alignable& item) const
{
    if (item.kind() != Alignable::FieldKind)
        return true;
    // Line and box ends in the column have a null row, so they never block a field that has one.
    for (const Alignable* taken : m_items) {
        if (taken->getRow() == item.getRow())
            return false;
    }
    return true;
}
