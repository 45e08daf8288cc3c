// The heading's layout: its labels in rows that wrap at the wrap width,
// the rows placed inside the grid's area, the user's drags, and the layout
// the designer reads and applies.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// The distance from the outer edge to the object's own edge: bounds starting at 120 inside outer
// bounds starting at 100 give 20.
int32_t leftBorderOf(const RDReportObject& object)
{
    return object.getBounds().left - object.getOuterBounds().left;
}

int32_t rightBorderOf(const RDReportObject& object)
{
    return object.getOuterBounds().right - object.getBounds().right;
}

int32_t topBorderOf(const RDReportObject& object)
{
    return object.getBounds().top - object.getOuterBounds().top;
}

// The right and bottom edges lie outside, so a point on the edge shared by two adjoining labels
// belongs to one of them only.
bool holds(const RECT& bounds, int32_t x, int32_t y)
{
    return x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
}

} // namespace

int32_t RDOlapGridSectionHeadingObject::outerWidthOf(const RDReportObject& object) const
{
    const RECT outer = object.getOuterBounds();
    return outer.right - outer.left;
}

int32_t RDOlapGridSectionHeadingObject::getOuterWidth() const
{
    return outerWidthOf(*this);
}

int32_t RDOlapGridSectionHeadingObject::getOuterHeight() const
{
    const RECT outer = getOuterBounds();
    return outer.bottom - outer.top;
}

// Fills rows greedily in element order. It sets sizes only; positionRows must follow to move the
// labels. The heading's width must be set beforehand, as it caps each label's width.
void RDOlapGridSectionHeadingObject::arrangeRows()
{
    clearRows();
    // With nothing to show the heading shrinks to zero size and has no rows.
    if (m_elements.empty() || m_placement == NotPlaced) {
        setSize(SIZE{0, 0});
        return;
    }
    auto row = std::unique_ptr<RDSectHeadRow>(new (std::nothrow) RDSectHeadRow);
    if (!row) {
        setSize(SIZE{0, 0});
        return;
    }
    int32_t y = m_rowSpacing;
    // The right-hand gap is taken off once here, while x counts the gap before each label. With
    // gap 100, wrap width 3300 and labels of 1440, the limit is 3200: the ends 1540 and 3080 fit,
    // and the third label's 4620 wraps.
    const int32_t limit = m_wrapWidth - m_labelGap;
    int32_t x = 0;
    int32_t rowHeight = 0;
    for (const auto& element : m_elements) {
        RDReportObject* label = element->label;
        if (!label)
            continue;
        RECT outer = label->getOuterBounds();
        int32_t w = outer.right - outer.left;
        const int32_t h = outer.bottom - outer.top;
        const int32_t room = getWidth() - 2 * m_labelGap;
        // A label too wide for the heading is cut to the room between the gaps. The room is an
        // outer width and setWidth takes the inner one, so the borders come off first.
        if (getWidth() < w + 2 * m_labelGap) {
            label->setWidth(room - leftBorderOf(*label) - rightBorderOf(*label));
            w = room;
        }
        const int32_t next = m_labelGap + w + x;
        if (next > limit) {
            row->height = rowHeight;
            row->usedWidth = m_labelGap + x;
            y += m_rowSpacing + rowHeight;
            m_rows.push_back(std::move(row));
            // The finished row was moved away, so a new one must exist before the label is added
            // below.
            row.reset(new (std::nothrow) RDSectHeadRow);
            if (!row) {
                clearRows();
                setSize(SIZE{0, 0});
                return;
            }
            x = m_labelGap + w;
            rowHeight = h;
        } else {
            x = next;
            rowHeight = std::max(rowHeight, h);
        }
        row->objects.push_back(label);
    }
    // The loop closes a row only when a label wraps, so the last one is closed here.
    row->height = rowHeight;
    row->usedWidth = m_labelGap + x;
    m_rows.push_back(std::move(row));
    // y already holds the gap above the last row. Two rows of 300 with spacing 100 give y = 500
    // and a height of 100 + 300 + 500 = 900.
    setHeight(m_rowSpacing + rowHeight + y);
    // A single row pulls the heading in to its own width. Two labels of 1440 with gap 100 give
    // 3180, and the limit on the next run is then 3080, exactly where the second label ends, so
    // the row does not wrap.
    if (m_rows.size() == 1) {
        setWidth(m_rows.front()->usedWidth);
        m_wrapWidth = getWidth();
    }
}

void RDOlapGridSectionHeadingObject::positionRows()
{
    const int32_t gridTop = m_grid ? m_grid->getTopLeft().y : 0;
    // setTopLeft takes a place relative to the grid, so the grid's top is taken off what
    // getTopLeft gives.
    const int32_t top = getTopLeft().y - gridTop;
    // Starting at the border's thickness puts the heading's outer edge at the grid's left.
    const int32_t left = leftBorderOf(*this);
    setTopLeft(POINT{left, top});
    int32_t y = top;
    for (const auto& row : m_rows) {
        row->left = left;
        // Steps as arrangeRows counted the height: from top 0 with spacing 100, rows of 300 stand
        // at 100 and 500.
        row->top = y + m_rowSpacing;
        int32_t x = row->left;
        for (RDReportObject* label : row->objects) {
            x += m_labelGap;
            // The gaps run between outer edges, so the borders are added to reach the label's own
            // corner.
            label->setTopLeft(POINT{x + leftBorderOf(*label), topBorderOf(*label) + row->top});
            x += outerWidthOf(*label);
        }
        y = row->top + row->height;
    }
}

// Nothing is moved to (x, y): the answer is the outer bounds as they would be with the grid's
// corner there. positionRows comes first because it changes those bounds.
RECT RDOlapGridSectionHeadingObject::placeAt(int32_t x, int32_t y)
{
    positionRows();
    const POINT grid = m_grid ? m_grid->getTopLeft() : POINT{0, 0};
    RECT outer = getOuterBounds();
    const int32_t dx = x - grid.x;
    const int32_t dy = y - grid.y;
    return RECT{outer.left + dx, outer.top + dy, outer.right + dx, outer.bottom + dy};
}

RECT RDOlapGridSectionHeadingObject::resizeObject(RDReportObject* object, int32_t& dx, int32_t dy)
{
    if (object && object != this && findElementOfLabel(object) >= 0) {
        const bool only = m_elements.size() == 1;
        // A lone label takes the heading along. Growth must come first, or there would be no room:
        // at heading width 1640, gap 100 and a borderless label of 1440, the room left is 0.
        if (only && dx > 0)
            resizeBy(dx, dy);
        const int32_t most =
            getWidth() - 2 * m_labelGap - rightBorderOf(*object) - leftBorderOf(*object) - object->getWidth();
        dx = std::min(dx, most);
        object->setSize(SIZE{object->getWidth() + dx, object->getHeight() + dy});
        // Shrinking waits until the label is smaller, since fitWidthToLabels in resizeBy would
        // otherwise widen the heading back to the old label.
        if (only && dx < 0)
            resizeBy(dx, dy);
    } else if (object == this) {
        resizeBy(dx, dy);
    }
    // The height is set from the rows again, so a height dragged on the heading itself does not
    // last.
    arrangeRows();
    return getOuterBounds();
}

void RDOlapGridSectionHeadingObject::resizeBy(int32_t dx, int32_t dy)
{
    setSize(SIZE{getWidth() + dx, getHeight() + dy});
    fitWidthToLabels();
    // Taken after the fit, so the wrap width includes any widening the labels forced.
    m_wrapWidth = getWidth();
}

// Only ever widens: a widest label of 1440 with gap 100 needs 1640.
void RDOlapGridSectionHeadingObject::fitWidthToLabels()
{
    int32_t widest = 0;
    for (const auto& element : m_elements)
        if (element->label)
            widest = std::max(widest, outerWidthOf(*element->label));
    const int32_t needed = 2 * m_labelGap + widest;
    if (!m_elements.empty() && needed > getWidth())
        setWidth(needed);
}

bool RDOlapGridSectionHeadingObject::hitTestElement(int32_t x, int32_t y, int32_t& element,
    RDReportObject*& object) const
{
    // Set before the test, so a miss leaves -1 and null. Where labels overlap, the first in
    // element order wins.
    element = -1;
    object = nullptr;
    if (!holds(getOuterBounds(), x, y))
        return false;
    for (int32_t i = 0; i < getElementCount(); ++i) {
        RDReportObject* label = m_elements[static_cast<size_t>(i)]->label;
        if (label && holds(label->getOuterBounds(), x, y)) {
            element = i;
            object = label;
            return true;
        }
    }
    object = const_cast<RDOlapGridSectionHeadingObject*>(this);
    return true;
}

bool RDOlapGridSectionHeadingObject::hitTest(int32_t x, int32_t y, uint32_t& element) const
{
    int32_t index = -1;
    RDReportObject* object = nullptr;
    if (m_placement == NotPlaced || !hitTestElement(x, y, index, object))
        return false;
    // A hit on the heading outside its labels is told by 0xFFFFFFFF; on a miss the caller's value
    // stays untouched.
    element = index < 0 ? 0xFFFFFFFF : static_cast<uint32_t>(index);
    return true;
}

uint32_t RDOlapGridSectionHeadingObject::getLayout(RDOlapSectHeadLayout& layout) const
{
    layout.placement = m_placement;
    layout.rowSpacing = static_cast<uint32_t>(m_rowSpacing);
    layout.labelGap = static_cast<uint32_t>(m_labelGap);
    layout.extraOption = m_extraOption;
    // The list is filled in element order, the order applyLayout hands to rebuildElements.
    layout.dimensions.removeAll();
    for (const auto& element : m_elements) {
        RDFieldDefinitionInterface* dimension = element->condition ? element->condition->getDimension() : nullptr;
        if (!layout.dimensions.add(dimension ? dimension->asFieldDefinition() : nullptr))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t RDOlapGridSectionHeadingObject::applyLayout(const RDOlapSectHeadLayout& layout, bool force)
{
    m_rowSpacing = static_cast<int32_t>(layout.rowSpacing);
    m_labelGap = static_cast<int32_t>(layout.labelGap);
    m_extraOption = static_cast<uint16_t>(layout.extraOption);
    // Compared before m_placement is overwritten on the next line.
    const bool changed = force || m_placement != layout.placement;
    m_placement = static_cast<uint16_t>(layout.placement);
    // The rows hold the old labels; whether there were any is asked before
    // the labels are made again.
    const bool hadRows = !m_rows.empty();
    if (uint32_t status = rebuildElements(layout.dimensions))
        return status;
    // A heading that keeps its placement and had rows keeps the user's width; otherwise it starts
    // from the standard size.
    if (changed || !hadRows) {
        setSize(m_placement == Above ? NewAboveSize : NewBesideSize);
        m_wrapWidth = getWidth();
    }
    // A heading above a wider grid is stretched to it: 8640 under a grid of 10000 grows by 1360.
    // resizeObject also arranges the rows again, which can narrow a single row.
    if (m_placement == Above && m_grid && m_grid->getGridWidth() > getWidth()) {
        int32_t dx = m_grid->getGridWidth() - getWidth();
        static_cast<void>(resizeObject(this, dx, 0));
    }
    fitWidthToLabels();
    return 0;
}
