#include "commands/sections/RDSectionGuidelinesCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDAddSectionGuidelinesCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDRemoveSectionGuidelinesCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDClearSectionGuidelinesCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDInitSectionGuidelinesCommand, RDReportCommand)

namespace {

constexpr int32_t SectionGuidelinesNoName = 0xFFFF;

// Connects every object of the section whose side lies on the guideline.
void connectTouchingObjects(RDSection& section, RDGuideline& guideline)
{
    for (int32_t i = 0; i < section.getObjectCount(); ++i) {
        RDReportObject* object = section.getObject(i);
        if (!object->findGuidelineConnection(&guideline))
            (void)object->attachToGuideline(&guideline);
    }
}

} // namespace

RDAddSectionGuidelinesCommand::RDAddSectionGuidelinesCommand(RDReportDocument* document, RDSection* section,
    int32_t fromPosition)
    : RDReportCommand(document, SectionGuidelinesNoName), m_sectionIndex(getSectionIndex(section)),
      m_fromPosition(fromPosition)
{
}

uint32_t RDAddSectionGuidelinesCommand::setup()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!section)
        return ReportError(Status::NotSupported);
    m_guidelineCount = static_cast<uint16_t>(section->getGuidelineCount());
    m_sectionHeight = section->getHeight();
    return 0;
}

uint32_t RDAddSectionGuidelinesCommand::perform()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!section)
        return ReportError(Status::NotSupported);
    // A ruler that cannot be made leaves the section as it was.
    (void)section->fillGuidelines(m_fromPosition, true);
    return 0;
}

uint32_t RDAddSectionGuidelinesCommand::undo()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!section)
        return ReportError(Status::NotSupported);
    for (int32_t i = section->getGuidelineCount() - 1; i >= m_guidelineCount; --i)
        (void)section->deleteGuideline(section->getGuidelineAt(i));
    if (RDReportDefinition* definition = getReportDefinition())
        definition->changeSectionHeight(section, m_sectionHeight, false);
    return 0;
}

RDRemoveSectionGuidelinesCommand::RDRemoveSectionGuidelinesCommand(RDReportDocument* document, RDSection* section,
    int32_t limit)
    : RDReportCommand(document, SectionGuidelinesNoName), m_sectionIndex(getSectionIndex(section)), m_limit(limit)
{
}

uint32_t RDRemoveSectionGuidelinesCommand::perform()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!section)
        return ReportError(Status::NotSupported);
    m_removedIndexes.clear();
    m_removedPositions.clear();
    m_removedConnections.deleteAll();
    m_connectionGuidelines.clear();
    for (int32_t i = section->getGuidelineCount() - 1; i >= 0; --i) {
        RDGuideline* guideline = section->getGuidelineAt(i);
        if (guideline->getPosition() <= m_limit)
            continue;
        m_removedIndexes.insert(m_removedIndexes.begin(), static_cast<uint16_t>(i));
        m_removedPositions.insert(m_removedPositions.begin(), guideline->getPosition());
        recordConnections(*guideline, static_cast<uint16_t>(i));
        (void)section->deleteGuideline(guideline);
    }
    return 0;
}

uint32_t RDRemoveSectionGuidelinesCommand::undo()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!section)
        return ReportError(Status::NotSupported);
    if (m_removedIndexes.empty())
        return 0;
    RDVerticalRulerDefinition* ruler = section->ensureVerticalRuler();
    if (!ruler)
        return 0;
    // Ascending order puts each one back where it was among those that stayed.
    for (size_t i = 0; i < m_removedIndexes.size(); ++i) {
        auto* guideline = new (std::nothrow) RDHorizontalGuideline(ruler, m_removedIndexes[i]);
        if (guideline)
            guideline->setPosition(m_removedPositions[i]);
    }
    // Without them the objects would lose their place on the lines.
    for (int32_t i = 0; i < m_removedConnections.getSize(); ++i) {
        const RDGuidelineConnectionReference* reference = m_removedConnections.reference(i);
        RDGuideline* guideline = section->getGuidelineAt(m_connectionGuidelines[static_cast<size_t>(i)]);
        RDReportObject* object = getObjectAtLocation(reference->getObjectLocation());
        if (guideline && object && !object->findGuidelineConnection(guideline))
            (void)new (std::nothrow) RDGuidelineConnection(object, reference->getHorizontalAnchor(),
                reference->getVerticalAnchor(), guideline, 0, 0);
    }
    if (RDReportDocument* document = getDocument()) {
        document->fireChange(nullptr, RDReportDefinition::GuidelinesHint, nullptr);
        markModified();
    }
    return 0;
}

void RDRemoveSectionGuidelinesCommand::recordConnections(const RDGuideline& guideline, uint16_t index)
{
    for (int32_t i = 0; i < guideline.getConnectionCount(); ++i) {
        RDGuidelineConnection* connection = guideline.getConnections().connection(i);
        RDObjectIdentity location;
        if (!connection->getObject() || !getObjectLocation(connection->getObject(), location))
            continue;
        auto* reference = new (std::nothrow) RDGuidelineConnectionReference(location,
            connection->getHorizontalAttachment(), connection->getVerticalAttachment());
        if (!reference || !m_removedConnections.add(reference)) {
            delete reference;
            continue;
        }
        m_connectionGuidelines.push_back(index);
    }
}

RDClearSectionGuidelinesCommand::RDClearSectionGuidelinesCommand(RDReportDocument* document, int32_t nameId,
    RDSection* section)
    : RDReportCommand(document, nameId), m_sectionIndex(getSectionIndex(section))
{
}

uint32_t RDClearSectionGuidelinesCommand::setup()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!section)
        return ReportError(Status::NotSupported);
    m_positions.clear();
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i)
        m_positions.push_back(section->getGuidelineAt(i)->getPosition());
    return 0;
}

uint32_t RDClearSectionGuidelinesCommand::perform()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!section)
        return ReportError(Status::NotSupported);
    (void)section->clearGuidelines(true);
    return 0;
}

uint32_t RDClearSectionGuidelinesCommand::undo()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!section)
        return ReportError(Status::NotSupported);
    for (int32_t position : m_positions) {
        if (RDGuideline* guideline = section->addGuideline(position, false))
            connectTouchingObjects(*section, *guideline);
    }
    return 0;
}

RDInitSectionGuidelinesCommand::RDInitSectionGuidelinesCommand(RDReportDocument* document, RDSection* section)
    : RDReportCommand(document, SectionGuidelinesNoName), m_sectionIndex(getSectionIndex(section))
{
}

RDInitSectionGuidelinesCommand::~RDInitSectionGuidelinesCommand()
{
    delete m_clearCommand;
}

uint32_t RDInitSectionGuidelinesCommand::setup()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!section)
        return ReportError(Status::NotSupported);
    delete m_clearCommand;
    m_clearCommand = new (std::nothrow) RDClearSectionGuidelinesCommand(getDocument(), SectionGuidelinesNoName,
        section);
    if (!m_clearCommand)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = m_clearCommand->setup())
        return status;
    m_sectionHeight = section->getHeight();
    auto count = static_cast<uint16_t>(section->getObjectCount());
    if (!m_objectLocations.allocate(count))
        return ReportError(Status::MemoryFull);
    m_objectTops.assign(count, 0);
    for (uint16_t i = 0; i < count; ++i) {
        RDReportObject* object = section->getObject(i);
        (void)getObjectLocation(object, m_objectLocations.at(i));
        m_objectTops[i] = object->getTopLeft().y;
    }
    return 0;
}

uint32_t RDInitSectionGuidelinesCommand::perform()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    if (!section || !m_clearCommand)
        return ReportError(Status::NotSupported);
    if (uint32_t status = m_clearCommand->perform())
        return status;
    section->initGuidelinesFromObjects(true, true);
    section->fitHeightToLines();
    return 0;
}

uint32_t RDInitSectionGuidelinesCommand::undo()
{
    RDSection* section = getSectionAt(m_sectionIndex);
    RDReportDefinition* definition = getReportDefinition();
    if (!section || !definition || !m_clearCommand)
        return ReportError(Status::NotSupported);
    (void)section->clearGuidelines(true);
    for (uint16_t i = 0; i < m_objectLocations.getCount(); ++i) {
        if (RDReportObject* object = getObjectAtLocation(m_objectLocations.at(i)))
            object->setTop(m_objectTops[i]);
    }
    if (section->getHeight() == m_sectionHeight)
        getDocument()->fireChange(nullptr, RDReportDefinition::GuidelinesHint, nullptr);
    else
        definition->changeSectionHeight(section, m_sectionHeight, false);
    return m_clearCommand->undo();
}
