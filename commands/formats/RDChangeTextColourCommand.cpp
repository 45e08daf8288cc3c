/*
 * Sets one colour on a text object's runs, then fires the change on the document and marks it
 * modified. The base class supplies setup, undo and redo, and setup has to run first for undo to
 * have a text to restore.
 */
#include "commands/formats/RDChangeTextColourCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"

IMPLEMENT_DYNAMIC(RDChangeTextColourCommand, RDChangeTextObjectCommand)

RDChangeTextColourCommand::RDChangeTextColourCommand(RDReportDocument* document, RDTextObject* object,
    uint32_t colour)
    : RDChangeTextObjectCommand(document, NameId, object), m_colour(colour)
{
}

uint32_t RDChangeTextColourCommand::perform()
{
    RDTextObject* object = getTargetTextObject();
    // A missing target and a refused colour give the same status, and neither fires a change.
    if (!object || !object->setTextColour(m_colour))
        return ReportError(Status::NotSupported);
    RDChangeObjectContentsData record(object);
    getDocument()->fireChange(nullptr, FontColourHint, &record);
    markModified();
    return 0;
}
