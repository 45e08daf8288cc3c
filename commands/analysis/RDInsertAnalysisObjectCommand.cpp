/*
 * Puts an analysis object into a report section, making that section first when placement asks for
 * a new one. setup settles the target section and builds the visibility sub-commands; perform runs
 * those before the base's insert, and undo and redo pass through both as well. The target section
 * kept by the base is the shared state: makeSection, setup and undo reset it, so later steps read
 * it afresh. setup has to run before perform, because it fills in the sub-commands, the index in
 * the area and the section-made flag.
 */
#include "commands/analysis/RDInsertAnalysisObjectCommand.h"

#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "commands/analysis/RDChangeAnalysisObjectCommand.h"
#include "commands/sections/RDFormatSectionOptionsCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(RDInsertAnalysisObjectCommand, RDInsertObjectCommand)

RDInsertAnalysisObjectCommand::RDInsertAnalysisObjectCommand(RDReportDocument* document,
    RDValueGridDefinitionBase* definition, RDSection* section, const RECT& rectangle, int32_t nameId,
    uint16_t keepSection)
    : RDInsertObjectCommand(document, nameId, section, rectangle), m_definition(definition),
      m_keepSection(keepSection)
{
    RDArea* area = section ? section->getArea() : nullptr;
    // The area is remembered by pair index and side, so makeSection can find it again on redo.
    // With index 2 and a non-header area, m_areaPairIndex becomes 2 and m_header 0; a result of -1
    // leaves 0xFFFF, which makeSection refuses.
    const int32_t pair = area && getReportDefinition() ? getReportDefinition()->getAreaPairIndex(area->getOwner()) : -1;
    if (pair >= 0) {
        m_areaPairIndex = static_cast<uint16_t>(pair);
        m_header = area->isHeader() ? 1 : 0;
    }
}

RDInsertAnalysisObjectCommand::~RDInsertAnalysisObjectCommand()
{
    // Null once releaseValueGridDefinition has run, so a definition handed to an object is not
    // deleted twice.
    delete m_definition;
}

uint32_t RDInsertAnalysisObjectCommand::makeSection()
{
    RDReportDefinition* report = getReportDefinition();
    RDAreaPair* pair = report && m_areaPairIndex != 0xFFFF ? report->getAreaPair(m_areaPairIndex) : nullptr;
    RDSection* section = pair ? pair->createSection(m_header != 0, m_indexInArea) : nullptr;
    if (!section)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = report->insertSection(section)) {
        // The report did not take the section, so it is still owned here.
        delete section;
        return status;
    }
    setTargetSection(section);
    return 0;
}

uint32_t RDInsertAnalysisObjectCommand::setup()
{
    RDSection* section = getTargetSection();
    RDArea* area = section ? section->getArea() : nullptr;
    if (!area)
        return ReportError(Status::NotSupported);
    if (!m_keepSection) {
        // Either chosen receives an existing section, or a nonzero result asks for a new one at
        // m_indexInArea.
        RDSection* chosen = nullptr;
        m_sectionMade = RDChangeAnalysisObjectCommand::choosePlacementSection(m_definition, area, chosen,
            m_indexInArea);
        if (m_sectionMade) {
            if (uint32_t status = makeSection())
                return status;
        } else {
            setTargetSection(chosen);
        }
    }
    // Needs the final target section, hence its place after the placement step.
    uint32_t status = MakeAnalysisVisibilityCommands(getDocument(), getTargetSection(), m_areaOptionsCommand,
        m_sectionOptionsCommand);
    if (status && m_sectionMade) {
        // The command is dropped unperformed: the section it made goes too.
        (void)getReportDefinition()->removeSection(getTargetSection(), true);
        m_sectionMade = 0;
    }
    return status;
}

uint32_t RDInsertAnalysisObjectCommand::perform()
{
    int32_t done = 0;
    uint32_t status = 0;
    for (RDFormatSectionOptionsCommand* options : {m_areaOptionsCommand.get(), m_sectionOptionsCommand.get()}) {
        if (options && status == 0) {
            status = options->perform();
            done += status == 0 ? 1 : 0;
        }
    }
    if (status == 0)
        status = RDInsertObjectCommand::perform();
    if (status == 0)
        return 0;
    // The options already changed are put back, a section made goes again.
    bool restored = true;
    for (RDFormatSectionOptionsCommand* options : {m_sectionOptionsCommand.get(), m_areaOptionsCommand.get()}) {
        if (options && done > 0) {
            restored = options->undo() == 0 && restored;
            --done;
        }
    }
    if (m_sectionMade && !m_keepSection)
        restored = getReportDefinition()->removeSection(getTargetSection(), true) == 0 && restored;
    // A rollback that failed leaves the document changed although the command failed, so it is
    // marked as modified.
    if (!restored)
        markModified();
    return status;
}

uint32_t RDInsertAnalysisObjectCommand::undo()
{
    for (RDFormatSectionOptionsCommand* options : {m_sectionOptionsCommand.get(), m_areaOptionsCommand.get()}) {
        if (options) {
            if (uint32_t status = options->undo())
                return status;
        }
    }
    if (uint32_t status = RDInsertObjectCommand::undo())
        return status;
    if (m_keepSection || !m_sectionMade)
        return 0;
    RDSection* made = getTargetSection();
    // The area is read before the removal, while the section can still be asked for it.
    RDArea* area = made ? made->getArea() : nullptr;
    if (!area)
        return ReportError(Status::NotSupported);
    if (uint32_t status = getReportDefinition()->removeSection(made, true))
        return status;
    // The target must not stay on the removed section; the area's first section stands in until
    // redo makes another.
    setTargetSection(area->getSection(0));
    return 0;
}

uint32_t RDInsertAnalysisObjectCommand::redo()
{
    // undo removed the section made earlier, so a new one at the same index becomes the target
    // before the base inserts again.
    if (!m_keepSection && m_sectionMade) {
        if (uint32_t status = makeSection())
            return status;
    }
    for (RDFormatSectionOptionsCommand* options : {m_sectionOptionsCommand.get(), m_areaOptionsCommand.get()}) {
        if (options) {
            if (uint32_t status = options->redo())
                return status;
        }
    }
    return RDInsertObjectCommand::redo();
}
