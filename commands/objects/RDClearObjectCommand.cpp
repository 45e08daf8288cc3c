#include "commands/objects/RDClearObjectCommand.h"

#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/framework/RDObjectCommandMakers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDClearObjectCommand, RDChangeObjectCommand)
IMPLEMENT_DYNAMIC(RDClearTextObjectCommand, RDClearObjectCommand)

RDClearObjectCommand::RDClearObjectCommand(RDReportDocument* document, RDReportObject* object, uint16_t linesAdjust)
    : RDChangeObjectCommand(document, ClearNameId, object), m_linesAdjust(linesAdjust)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!object || !definition || object->isFieldHeadingObject())
        return;
    if (RDReportObject* heading = definition->findFieldHeadingFor(CString(object->getName())))
        m_headingCommand.reset(new (std::nothrow) RDClearTextObjectCommand(document, heading, 0));
}

RDClearObjectCommand::~RDClearObjectCommand() = default;

uint32_t RDClearObjectCommand::setup()
{
    if (m_headingCommand) {
        if (uint32_t status = m_headingCommand->setup())
            return status;
    }
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    if (m_linesAdjust) {
        if (auto maker = GetObjectCommandMakers().adjustAllLinesHeight) {
            m_linesHeight.reset(maker(getDocument(), object->getSection()));
            if (m_linesHeight)
                (void)m_linesHeight->setup();
        }
    }
    m_attachments.reset();
    object->getGuidelinePositions(m_attachments);
    m_bounds = object->getBounds();
    return 0;
}

BOOL RDClearObjectCommand::isUndoable() const
{
    return !m_headingCommand || m_headingCommand->isUndoable();
}

uint32_t RDClearObjectCommand::keepClipboardForm(RDReportObject& object)
{
    if (m_dataSaved)
        return 0;
    if (uint32_t status = RDObjectClipboard::copyToDataSource(object, m_dataSource, nullptr)) {
        m_dataSource = RDClipboardData();
        return status;
    }
    m_dataSaved = true;
    return 0;
}

uint32_t RDClearObjectCommand::removeObject(RDReportObject& object)
{
    (void)retarget(&object);
    return getReportDefinition()->removeReportObject(&object, false);
}

void RDClearObjectCommand::performLinesHeight()
{
    if (m_linesHeight)
        (void)m_linesHeight->perform();
}

void RDClearObjectCommand::undoLinesHeight()
{
    if (m_linesHeight)
        (void)m_linesHeight->undo();
}

uint32_t RDClearObjectCommand::perform()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    if (uint32_t status = keepClipboardForm(*object))
        return status;
    DetachFromGuidelinesAt(*object, m_attachments);
    if (m_headingCommand) {
        if (uint32_t status = m_headingCommand->perform())
            return status;
    }
    const uint32_t status = removeObject(*object);
    performLinesHeight();
    return status;
}

uint32_t RDClearObjectCommand::recreateObject(RDSection*& section, RDReportObject*& object)
{
    object = nullptr;
    section = getSectionAt(getTargetLocation().words[0]);
    if (!section || !m_dataSaved)
        return ReportError(Status::NotSupported);
    return RDObjectClipboard::pasteObject(m_dataSource, section, object);
}

uint32_t RDClearObjectCommand::reinsertObject(RDSection* section, RDReportObject* object)
{
    const uint16_t index = getTargetLocation().words[1];
    if (uint32_t status = getReportDefinition()->insertReportObject(object, section, m_bounds, index)) {
        delete object;
        return status;
    }
    (void)object->attachToGuidelinesAt(m_attachments);
    return 0;
}

uint32_t RDClearObjectCommand::undo()
{
    RDSection* section = nullptr;
    RDReportObject* object = nullptr;
    if (uint32_t status = recreateObject(section, object))
        return status;
    if (uint32_t status = reinsertObject(section, object))
        return status;
    undoLinesHeight();
    uint32_t status = m_headingCommand ? m_headingCommand->undo() : 0;
    (void)retarget(object);
    return status;
}

uint32_t RDClearObjectCommand::redo()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    DetachFromGuidelinesAt(*object, m_attachments);
    if (m_headingCommand) {
        if (uint32_t status = m_headingCommand->redo())
            return status;
    }
    const uint32_t status = removeObject(*object);
    performLinesHeight();
    return status;
}

RDClearTextObjectCommand::RDClearTextObjectCommand(RDReportDocument* document, RDReportObject* object,
    uint16_t linesAdjust)
    : RDClearObjectCommand(document, object, linesAdjust)
{
}

uint32_t RDClearTextObjectCommand::setup()
{
    RDReportObject* object = getTargetObject();
    m_holdsEmbeddedFields = object && object->hasEmbeddedFields();
    return RDClearObjectCommand::setup();
}

BOOL RDClearTextObjectCommand::isUndoable() const
{
    return !m_holdsEmbeddedFields && RDClearObjectCommand::isUndoable();
}
