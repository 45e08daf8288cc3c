/*
 * Supplies the object that an insert command places, from two sources. RDPasteObjectCommand reads
 * it out of clipboard data when createObject is called, while RDPasteSingleObjectCommand is given
 * a finished object and passes it on once. Both also set the end section and end point of drawing
 * objects, which the insert rectangle alone does not give.
 */
#include "commands/objects/RDPasteObjectCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/drawing/RDDrawingObject.h"
#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(RDPasteObjectCommand, RDInsertObjectCommand)
IMPLEMENT_DYNAMIC(RDPasteSingleObjectCommand, RDInsertObjectCommand)

RDPasteObjectCommand::RDPasteObjectCommand(RDReportDocument* document, const RDClipboardData* data,
    RDSection* section, const RECT& rectangle, RDSection* endSection, int32_t endX, int32_t endY)
    : RDInsertObjectCommand(document, InsertObjectNameId, section, rectangle), m_data(data),
      m_endSectionIndex(getSectionIndex(endSection ? endSection : section)), m_end{endX, endY}
{
}

uint32_t RDPasteObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    RDSection* section = getTargetSection();
    // Nothing is read without a target section, since the object is created for that section.
    if (!m_data || !section)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDObjectClipboard::pasteObject(*m_data, section, object))
        return status;
    if (auto* drawing = dynamic_cast<RDDrawingObject*>(object)) {
        // The end section was stored as an index; if no section is found there any more, the
        // drawing ends in its target section.
        RDSection* endSection = getSectionAt(m_endSectionIndex);
        drawing->setEndSection(endSection ? endSection : section);
        drawing->setEndPoint(m_end);
    }
    return 0;
}

RDPasteSingleObjectCommand::RDPasteSingleObjectCommand(RDReportDocument* document, RDReportObject* object,
    RDSection* section, const RECT& rectangle, RDSection* endSection, int32_t endX, int32_t endY)
    : RDInsertObjectCommand(document, InsertObjectNameId, section, rectangle), m_object(object)
{
    // Done at construction, so the object already has its end when createObject passes it on.
    // Objects that are not drawings ignore the end arguments.
    if (auto* drawing = dynamic_cast<RDDrawingObject*>(object)) {
        drawing->setEndSection(endSection ? endSection : section);
        drawing->setEndPoint(POINT{endX, endY});
    }
}

RDPasteSingleObjectCommand::~RDPasteSingleObjectCommand()
{
    if (m_ownsObject)
        delete m_object;
}

uint32_t RDPasteSingleObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    if (!m_object || !m_ownsObject)
        return ReportError(Status::NotSupported);
    // Ownership passes to the caller here. The pointer stays set, but the cleared flag makes a
    // second call fail and keeps the destructor from deleting an object the report holds.
    object = m_object;
    m_ownsObject = false;
    return 0;
}

void RDPasteSingleObjectCommand::setObject(RDReportObject* object)
{
    // An object never handed over would leak when replaced, so it is deleted first; the new one
    // belongs to the report and is not owned.
    if (m_ownsObject)
        delete m_object;
    m_object = object;
    m_ownsObject = false;
}

uint32_t RDPasteSingleObjectCommand::undo()
{
    RDReportObject* object = getObject();
    if (!object)
        return ReportError(Status::NotSupported);
    if (uint32_t status = takeOutInsertedObject(object))
        return status;
    // Cleared only after the object has been taken out, so the command keeps no pointer to
    // something that has left the report.
    m_object = nullptr;
    return 0;
}

uint32_t RDPasteSingleObjectCommand::redo()
{
    return ReportError(Status::NotSupported);
}
