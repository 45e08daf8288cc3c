/*
 * Aligns a text object's paragraphs through the report definition, which is given the actual
 * change as a callback. The base class stores the text in setup and restores it on undo.
 */
#include "commands/formats/RDChangeTextObjectAlignmentCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(RDChangeTextObjectAlignmentCommand, RDChangeTextObjectCommand)

RDChangeTextObjectAlignmentCommand::RDChangeTextObjectAlignmentCommand(RDReportDocument* document,
    RDTextObject* object, int32_t alignment)
    : RDChangeTextObjectCommand(document, NameId, object), m_alignment(alignment)
{
}

uint32_t RDChangeTextObjectAlignmentCommand::perform()
{
    RDTextObject* object = getTargetTextObject();
    RDReportDefinition* definition = getReportDefinition();
    if (!object || !definition)
        return ReportError(Status::NotSupported);
    // The lambda captures by reference, so it must be called before perform returns. It has no
    // failure to report and hands back 0.
    return definition->changeTextAlignment(object, [&] {
        object->setHorAlignment(m_alignment);
        return uint32_t{0};
    });
}
