#include "commands/objects/RDClearSubreportCommand.h"

#include "commands/objects/RDClearObjectCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDUndoableSubreportCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDClearSubreportCommand, RDUndoableSubreportCommand)

RDUndoableSubreportCommand::RDUndoableSubreportCommand(RDReportDocument* document, int32_t nameId,
    RDReportDocument* subreportDocument)
    : RDReportCommand(document, nameId), m_oleObjectClears(document, -1), m_subreportDocument(subreportDocument)
{
}

uint32_t RDUndoableSubreportCommand::collectOleObjects()
{
    RDReportDefinition* definition = m_subreportDocument ? m_subreportDocument->getReportDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    const RDSectionList& sections = definition->getSections();
    for (int32_t s = sections.getSize() - 1; s >= 0; --s) {
        RDSection* section = sections.section(s);
        for (int32_t i = section->getObjectCount() - 1; i >= 0; --i) {
            RDReportObject* object = section->getObject(i);
            if (!object->isOleObject())
                continue;
            auto* clear = new (std::nothrow) RDClearObjectCommand(m_subreportDocument, object, 0);
            if (!clear || !m_oleObjectClears.addCommand(clear)) {
                delete clear;
                return ReportError(Status::MemoryFull);
            }
        }
    }
    return m_oleObjectClears.setup();
}

namespace {

RDReportDocument* subreportDocumentOf(RDReportObject* object)
{
    auto* subreport = dynamic_cast<RDSubreportObject*>(object);
    return subreport ? subreport->getSubreportDocument() : nullptr;
}

} // namespace

RDClearSubreportCommand::RDClearSubreportCommand(RDReportDocument* document, RDReportObject* subreportObject,
    uint16_t linesAdjust)
    : RDUndoableSubreportCommand(document, RDClearObjectCommand::ClearNameId, subreportDocumentOf(subreportObject)),
      m_objectClear(new (std::nothrow) RDClearObjectCommand(document, subreportObject, linesAdjust))
{
}

RDClearSubreportCommand::~RDClearSubreportCommand() = default;

uint32_t RDClearSubreportCommand::setup()
{
    if (!m_objectClear)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = collectOleObjects())
        return status;
    return m_objectClear->setup();
}

uint32_t RDClearSubreportCommand::perform()
{
    if (uint32_t status = getOleObjectClears().perform())
        return status;
    getDocument()->detachSubDocument(getSubreportDocument());
    return m_objectClear->perform();
}

uint32_t RDClearSubreportCommand::undo()
{
    (void)getDocument()->reattachSubDocument(getSubreportDocument());
    if (uint32_t status = m_objectClear->undo())
        return status;
    auto* subreport = dynamic_cast<RDSubreportObject*>(m_objectClear->getTargetObject());
    if (subreport && subreport->getLinkObject() && getSubreportDocument())
        subreport->getLinkObject()->resolveLinks(getSubreportDocument());
    return getOleObjectClears().undo();
}
