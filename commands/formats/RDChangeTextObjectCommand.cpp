/*
 * Saves a text object's whole definition before a change and rebuilds it on undo. Setup fills
 * m_image, a subclass's perform then changes the object, and undo loads a new definition from the
 * image and gives it to the object. A subclass that overrides setup has to call this one, or undo
 * finds no image and fails.
 */
#include "commands/formats/RDChangeTextObjectCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"

IMPLEMENT_DYNAMIC(RDChangeTextObjectCommand, RDChangeObjectCommand)

RDChangeTextObjectCommand::RDChangeTextObjectCommand(RDReportDocument* document, int32_t nameId,
    RDTextObject* object)
    : RDChangeObjectCommand(document, nameId, object)
{
}

RDTextObject* RDChangeTextObjectCommand::getTargetTextObject() const
{
    RDReportObject* object = getTargetObject();
    // The static_cast checks nothing itself, so isTextObject has to be asked first.
    return object && object->isTextObject() ? static_cast<RDTextObject*>(object) : nullptr;
}

uint32_t RDChangeTextObjectCommand::setup()
{
    RDTextObject* object = getTargetTextObject();
    // One test covers two failures and the status tells them apart: no target gives NotSupported,
    // a target whose text definition cannot be had gives MemoryFull.
    if (!object || !object->ensureTextDefinition())
        return ReportError(object ? Status::MemoryFull : Status::NotSupported);
    return captureTextDefinition(m_image, object->getTextDefinition());
}

uint32_t RDChangeTextObjectCommand::undo()
{
    RDTextObject* object = getTargetTextObject();
    if (m_image.empty() || !object)
        return ReportError(Status::NotSupported);
    RDTextDefinition* definition = nullptr;
    if (uint32_t status = loadTextDefinition(m_image.get(), definition, object->getSection()))
        return status;
    // The object takes its own use; the command keeps none.
    definition->addUse();
    object->setTextDefinition(definition);
    definition->release();
    uint32_t status = object->updateLayout(true);
    // The change is reported only after the new layout has succeeded.
    if (status == 0)
        fireContentsChanged(object);
    return status;
}

void RDChangeTextObjectCommand::fireContentsChanged(RDTextObject* object) const
{
    RDChangeObjectContentsData record(object);
    getDocument()->fireChange(nullptr, RDTextObject::ContentsChangedHint, &record);
}
