#include "commands/objects/RDObjectCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDSection.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(RDDeleteObjectCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDMoveObjectOrderCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDChangeObjectFormatCommand, RDChangeObjectCommand)
IMPLEMENT_DYNAMIC(RDChangeObjectFontsCommand, RDReportCommand)

RDDeleteObjectCommand::RDDeleteObjectCommand(RDReportDocument* document, RDReportObject* object)
    : RDReportCommand(document), m_object(object)
{
}

RDDeleteObjectCommand::~RDDeleteObjectCommand()
IMPLEMENT_DYNAMIC(RDInsertObjectCommand, RDReportCommand)
RDInsertObjectCommand::RDInsertObjectCommand(RDReportDocument* document, RDReportObject* object,
    RDSection* section, const RECT& bounds, uint32_t index)
    : RDReportCommand(document), m_object(object), m_section(section), m_bounds(bounds), m_index(index)
RDInsertObjectCommand::~RDInsertObjectCommand()
{
    if (!m_inReport)
        delete m_object;
}

uint32_t RDDeleteObjectCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_object || !m_object->getSection())
        return ReportError(Status::NotSupported);
    m_placement.take(*definition, *m_object, nullptr);
    m_guidelines = RDGuidelinePositions();
    m_object->getGuidelinePositions(m_guidelines);
    if (uint32_t status = definition->removeReportObject(m_object, false, true))
uint32_t RDInsertObjectCommand::perform()
    if (!definition || !m_object)
    if (uint32_t status = definition->insertReportObject(m_object, m_section, m_bounds, m_index))
        return status;
    m_inReport = true;
    return 0;
}

uint32_t RDInsertObjectCommand::undo()
    if (uint32_t status = getReportDefinition()->removeReportObject(m_object, false, true))
        return status;
    m_inReport = false;
    return 0;
}

uint32_t RDDeleteObjectCommand::undo()
{
    uint32_t index = static_cast<uint32_t>(m_placement.index);
    RDReportDefinition* definition = getReportDefinition();
    if (uint32_t status = definition->insertReportObject(m_object, m_placement.getSection(*definition),
            m_placement.bounds, index))
        return status;
    m_inReport = true;
    (void)m_object->attachToGuidelinesAt(m_guidelines);
    return 0;
}

RDMoveObjectOrderCommand::RDMoveObjectOrderCommand(RDReportDocument* document, RDReportObject* object,
    int32_t mode)
    : RDReportCommand(document), m_object(object), m_mode(mode)
{
}

uint32_t RDMoveObjectOrderCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_object || !m_object->getSection())
        return ReportError(Status::NotSupported);
    m_placement.take(*definition, *m_object, nullptr);
    (void)definition->moveObjectOrder(m_object, m_mode);
    return 0;
}

uint32_t RDMoveObjectOrderCommand::undo()
{
    return m_placement.restore(*getReportDefinition(), *m_object);
}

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
