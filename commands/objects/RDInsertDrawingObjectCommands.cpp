/*
 * Makes line and box objects that run between two points, which may lie in different sections. One
 * createObject serves both commands; a flag set by each subclass's constructor chooses the kind.
 * The start comes from the base's rectangle and section index, the end from fields kept here, and
 * the finished size goes back into the rectangle that the base's perform then fits.
 */
#include "commands/objects/RDInsertDrawingObjectCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"

#include <new>

IMPLEMENT_DYNAMIC(RDInsertDrawingObjectCommand, RDInsertObjectCommand)
IMPLEMENT_DYNAMIC(RDInsertLineObjectCommand, RDInsertDrawingObjectCommand)
IMPLEMENT_DYNAMIC(RDInsertBoxObjectCommand, RDInsertDrawingObjectCommand)

RDInsertDrawingObjectCommand::RDInsertDrawingObjectCommand(RDReportDocument* document, int32_t nameId, bool box,
    RDSection* section, const RECT& rectangle, RDSection* endSection, const POINT& end,
    const RDDrawingAttributes& attributes)
    : RDInsertObjectCommand(document, nameId, section, rectangle), m_box(box),
      m_endSectionIndex(getSectionIndex(endSection)), m_end(end), m_attributes(attributes)
{
}

uint32_t RDInsertDrawingObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    RDSection* section = getTargetSection();
    RDSection* endSection = getSectionAt(m_endSectionIndex);
    if (!section || !endSection)
        return ReportError(Status::NotSupported);
    const RECT& start = getRectangle();
    const RDDrawingAttributes& a = m_attributes;
    RDDrawingObject* made = nullptr;
    // A line has no use for the shadow, fill and page-break attributes, so they are not passed on.
    if (m_box)
        made = new (std::nothrow) RDBoxObject(section, start.left, start.top, endSection, m_end.x, m_end.y,
            a.lineStyle, a.lineWidth, a.lineColour, a.dropShadow, a.fillColour, a.closeAtPageBreak,
            a.extendToBottomOfSection);
    else
        made = new (std::nothrow) RDLineObject(section, start.left, start.top, endSection, m_end.x, m_end.y,
            a.lineStyle, a.lineWidth, a.lineColour, a.extendToBottomOfSection);
    if (!made)
        return ReportError(Status::MemoryFull);
    made->updateExtent(section, start.left, start.top);
    SIZE size = made->getSize();
    // start refers to the base's own rectangle, but the new RECT is complete before setRectangle
    // overwrites it. A start of 100, 50 and a size of 300 by 200 give 100, 50, 400, 250.
    setRectangle(RECT{start.left, start.top, start.left + size.cx, start.top + size.cy});
    object = made;
    return 0;
}
