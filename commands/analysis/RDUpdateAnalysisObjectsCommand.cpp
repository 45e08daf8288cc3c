/*
 * Keeps the state of the affected charts and maps as one image, with a parallel list of their
 * locations, so that undo can find the objects again and read them in the order they were written.
 * setup has to run before the groups change and perform after it. Colour commands are made in
 * setup and then run in list order by both perform and undo.
 */
#include "commands/analysis/RDUpdateAnalysisObjectsCommand.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDUpdateAnalysisObjectsCommand, RDReportCommand)

RDUpdateAnalysisObjectsCommand::RDUpdateAnalysisObjectsCommand(RDReportDocument* document)
    : RDReportCommand(document, NameId)
{
}

RDUpdateAnalysisObjectsCommand::~RDUpdateAnalysisObjectsCommand()
{
    // The list does not own its commands, so they have to be destroyed here.
    m_colourCommands.deleteAll();
}

template <typename Visit> void RDUpdateAnalysisObjectsCommand::forEachObject(Visit&& visit) const
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return;
    const RDSectionList& sections = definition->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        RDSection* section = sections.section(s);
        for (int32_t o = 0; o < section->getObjectCount(); ++o)
            visit(section->getObject(o));
    }
}

uint32_t RDUpdateAnalysisObjectsCommand::setup()
{
    // Results of an earlier setup are dropped first, so a repeated call does not add to them.
    m_kept.clear();
    m_colourCommands.deleteAll();
    std::vector<RDAnalysisObject*> affected;
    forEachObject([&affected](RDReportObject* object) {
        // The cast is unchecked and relies on isAffected accepting nothing but analysis objects.
        if (AnalysisObjectState::isAffected(object))
            affected.push_back(static_cast<RDAnalysisObject*>(object));
    });
    for (RDAnalysisObject* object : affected) {
        RDObjectIdentity location;
        (void)getObjectLocation(object, location);
        m_kept.push_back(location);
    }
    // States are written back to back in the order of m_kept; undo pairs them by position alone.
    // The lambda returns 0u because both returns must have the same type.
    uint32_t status = m_image.write([&affected](CSArchive& archive) {
        for (RDAnalysisObject* object : affected) {
            if (uint32_t stored = AnalysisObjectState::store(*object, archive))
                return stored;
        }
        return 0u;
    });
    if (status) {
        m_kept.clear();
        return status;
    }
    m_imageKept = true;
    for (RDAnalysisObject* object : affected) {
        auto* chart = dynamic_cast<RDChartObject*>(object);
        RDChartDefinition* definition = chart ? chart->getChartDefinition() : nullptr;
        if (!definition || !definition->needsColourUpdate())
            continue;
        auto* command = new (std::nothrow) RDUpdateChartFormatColorCommand(getDocument(), chart);
        if (!command || !m_colourCommands.add(command)) {
            delete command;
            return ReportError(Status::MemoryFull);
        }
        // The command is already in the list, so if its setup fails it is still destroyed with the
        // others.
        if ((status = command->setup()))
            return status;
    }
    return 0;
}

uint32_t RDUpdateAnalysisObjectsCommand::perform()
{
    forEachObject([](RDReportObject* object) { AnalysisObjectState::applyChartSettings(object); });
    for (int32_t i = 0; i < m_colourCommands.getSize(); ++i) {
        if (uint32_t status = m_colourCommands.command(i)->perform())
            return status;
    }
    return 0;
}

uint32_t RDUpdateAnalysisObjectsCommand::undo()
{
    if (!m_imageKept)
        return 0;
    // All objects are looked up before any is read, so one missing object ends undo with nothing
    // changed.
    std::vector<RDAnalysisObject*> objects;
    for (const RDObjectIdentity& location : m_kept) {
        auto* object = dynamic_cast<RDAnalysisObject*>(getObjectAtLocation(location));
        if (!object)
            return ReportError(Status::NotSupported);
        objects.push_back(object);
    }
    uint32_t status = m_image.read([&objects](CSArchive& archive) {
        for (RDAnalysisObject* object : objects) {
            if (uint32_t loaded = AnalysisObjectState::load(*object, archive))
                return loaded;
            AnalysisObjectState::applyChartSettings(object);
        }
        return 0u;
    });
    if (status)
        return status;
    // Colours come after the definitions are read back, so that the load cannot replace the
    // restored items.
    for (int32_t i = 0; i < m_colourCommands.getSize(); ++i) {
        if ((status = m_colourCommands.command(i)->undo()))
            return status;
    }
    return 0;
}
