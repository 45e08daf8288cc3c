#include "commands/objects/RDObjectCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDSection.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(RDChangeObjectFormatCommand, RDChangeObjectCommand)
IMPLEMENT_DYNAMIC(RDChangeObjectFontsCommand, RDReportCommand)

RDChangeObjectFormatCommand::RDChangeObjectFormatCommand(RDReportDocument* document, RDReportObject* object,
    const RDReportObjectFormatInterface& format)
    : RDChangeObjectCommand(document, -1, object), m_format(format.clone())
{
}

RDChangeObjectFormatCommand::~RDChangeObjectFormatCommand()
{
    delete m_format;
    delete m_oldFormat;
}

uint32_t RDChangeObjectFormatCommand::setup()
{
    if (!m_format)
        return ReportError(Status::MemoryFull);
    RDReportObject* object = getTargetObject();
    const RDReportObjectFormatInterface* current = object ? object->getDesignObjectFormat() : nullptr;
    if (!current)
        return ReportError(Status::NotSupported);
    m_oldFormat = current->clone();
    return m_oldFormat ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDChangeObjectFormatCommand::apply(const RDReportObjectFormatInterface& format)
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportObject* object = getTargetObject();
    if (!definition || !object)
        return ReportError(Status::NotSupported);
    return definition->changeObjectFormat(object, format);
}

uint32_t RDChangeObjectFormatCommand::perform()
{
    return apply(*m_format);
}

uint32_t RDChangeObjectFormatCommand::undo()
{
    return apply(*m_oldFormat);
}

RDChangeObjectFontsCommand::RDChangeObjectFontsCommand(RDReportDocument* document,
    std::vector<RDReportObject*> objects, const RDFontChange& change)
    : RDReportCommand(document), m_objects(std::move(objects)), m_change(change)
{
}

uint32_t RDChangeObjectFontsCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    m_before.clear();
    for (RDReportObject* object : m_objects) {
        if (LogicalFont* font = object ? object->getTextFont() : nullptr) {
            Before before{object, font, {}};
            before.placement.take(*definition, *object, nullptr);
            m_before.push_back(std::move(before));
        }
    }
    return definition->changeObjectFonts(m_objects, m_change);
}

uint32_t RDChangeObjectFontsCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    for (auto before = m_before.rbegin(); before != m_before.rend(); ++before) {
        RDReportObject* object = before->object;
        if (object->getTextFont() != before->font) {
            if (uint32_t status = definition->changeFieldFontColour(
                    object, [&] { return object->changeTextFont(before->font); }))
                return status;
        }
        if (uint32_t status = before->placement.restore(*definition, *object))
            return status;
    }
    return 0;
}
