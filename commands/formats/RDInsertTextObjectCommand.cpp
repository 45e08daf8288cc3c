/*
 * Supplies the objects that the insertion base asks for through createObject. The plain command
 * hands over a default text object; the wizard one first makes its object growable and, once the
 * base has inserted it, sets the given text through a nested command. The growing flag has to come
 * first, because that nested command fits the height only of a growable object.
 */
#include "commands/formats/RDInsertTextObjectCommand.h"

#include "commands/formats/RDSetTextObjectDefinitionCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDInsertTextObjectCommand, RDInsertObjectCommand)
IMPLEMENT_DYNAMIC(RDInsertWizardTextObjectCommand, RDInsertObjectCommand)

RDInsertTextObjectCommand::RDInsertTextObjectCommand(RDReportDocument* document, RDSection* section,
    const RECT& rectangle)
    : RDInsertObjectCommand(document, NameId, section, rectangle)
{
}

uint32_t RDInsertTextObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    RDTextObject* made = nullptr;
    // A failing status and a missing object are both reported as lack of memory, and the caller's
    // pointer stays null.
    if (CreateDefaultTextObject(made, getTargetSection()) != 0 || !made)
        return ReportError(Status::MemoryFull);
    object = made;
    return 0;
}

RDInsertWizardTextObjectCommand::RDInsertWizardTextObjectCommand(RDReportDocument* document,
    RDTextDefinition* definition, RDSection* section, const RECT& rectangle)
    : RDInsertObjectCommand(document, NameId, section, rectangle), m_definition(definition)
{
    // This use lasts until the destructor. The nested edit in perform takes and gives back one of
    // its own, so the two never share a count.
    if (m_definition)
        m_definition->addUse();
}

RDInsertWizardTextObjectCommand::~RDInsertWizardTextObjectCommand()
{
    if (m_definition)
        m_definition->release();
}

uint32_t RDInsertWizardTextObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    RDTextObject* made = nullptr;
    if (CreateDefaultTextObject(made, getTargetSection()) != 0 || !made)
        return ReportError(Status::MemoryFull);
    // Frees the object on every early return below, until release() hands it to the caller.
    std::unique_ptr<RDTextObject> owned(made);
    // The object's format is read-only here, so a clone is changed and set back. An object without
    // a format is passed on as it is.
    if (const RDReportObjectFormatInterface* format = owned->getObjectFormat()) {
        std::unique_ptr<RDReportObjectFormatInterface> growing(format->clone());
        if (!growing)
            return ReportError(Status::MemoryFull);
        growing->setCanGrow(true);
        if (uint32_t status = owned->setObjectFormat(*growing))
            return status;
    }
    object = owned.release();
    return 0;
}

uint32_t RDInsertWizardTextObjectCommand::perform()
{
    if (uint32_t status = RDInsertObjectCommand::perform())
        return status;
    // The cast relies on createObject above, which makes nothing but text objects.
    auto* object = static_cast<RDTextObject*>(getInsertedObject());
    if (!object || !m_definition)
        return 0;
    // The edit is a local command that never enters the history and ends with this call. Its
    // failure is not passed on: the object is already in the report, so the insertion still counts
    // as done.
    RDSetTextObjectDefinitionCommand edit(getDocument(), object, m_definition);
    if (edit.setup() == 0)
        static_cast<void>(edit.perform());
    return 0;
}
