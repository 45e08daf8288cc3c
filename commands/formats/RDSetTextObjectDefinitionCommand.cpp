#include "commands/formats/RDSetTextObjectDefinitionCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"

IMPLEMENT_DYNAMIC(RDSetTextObjectDefinitionCommand, RDChangeTextObjectCommand)

RDSetTextObjectDefinitionCommand::RDSetTextObjectDefinitionCommand(RDReportDocument* document,
    RDTextObject* object, RDTextDefinition* definition)
    : RDChangeTextObjectCommand(document, SetTextNameId, object), m_definition(definition)
{
    if (m_definition)
        m_definition->addUse();
}

RDSetTextObjectDefinitionCommand::~RDSetTextObjectDefinitionCommand()
{
    if (m_definition)
        m_definition->release();
}

uint32_t RDSetTextObjectDefinitionCommand::perform()
{
    RDTextObject* object = getTargetTextObject();
    if (!object || !m_definition)
        return ReportError(Status::NotSupported);
    object->setTextDefinition(m_definition);
    if (uint32_t status = object->updateLayout(true))
        return status;
    fireContentsChanged(object);
    return 0;
}
