/*
 * Deletes a group's area pair with its sections and the summaries shown elsewhere, and puts them
 * back on undo. setup prepares a delete for each section, stores the pair and its options as
 * images and readies the chart and map update. perform works from the inside out: sections,
 * summary objects, the pair, then the update. undo starts with a new pair built from the image,
 * since the sections need its areas to return to. The pair is found by index, which must name the
 * same group whenever perform runs.
 */
#include "commands/groups/RDDeleteGroupAreaPairCommand.h"

#include "commands/analysis/RDUpdateAnalysisObjectsCommand.h"
#include "commands/groups/GroupImages.h"
#include "commands/objects/RDClearMultipleObjectCommand.h"
#include "commands/sections/RDDeleteSectionCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDDeleteGroupAreaPairCommand, RDReportCommand)

namespace {

// Each section of the area, last first, gets a prepared delete.
uint32_t prepareSectionDeletes(RDReportDocument* document, const RDArea* area, RDDeleteSectionCommandList& list)
{
    // Working from the end keeps the positions of the remaining sections fixed: with three
    // sections the deletes are listed for 2, 1, 0 and later run in that order. A null area starts
    // at -1 and gives no commands.
    for (int32_t i = area ? area->getSectionCount() - 1 : -1; i >= 0; --i) {
        std::unique_ptr<RDDeleteSectionCommand> command(new (std::nothrow)
                RDDeleteSectionCommand(document, area->getSection(i)));
        if (!command)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = command->setup())
            return status;
        list.push_back(std::move(command));
    }
    return 0;
}

} // namespace

RDDeleteGroupAreaPairCommand::RDDeleteGroupAreaPairCommand(RDReportDocument* document, const RDGroupAreaPair* pair)
    : RDReportCommand(document, NameId)
{
    // A pair that is not in the report leaves the index unset, which setup then reports.
    const int32_t index = getReportDefinition() ? getReportDefinition()->getAreaPairIndex(pair) : -1;
    if (index >= 0)
        m_pairIndex = static_cast<uint16_t>(index);
}

RDDeleteGroupAreaPairCommand::~RDDeleteGroupAreaPairCommand() = default;

// Null for an unset index, without a definition, or when a pair of another kind is at that index.
RDGroupAreaPair* RDDeleteGroupAreaPairCommand::getPair() const
{
    RDReportDefinition* definition = getReportDefinition();
    RDAreaPair* pair = definition && m_pairIndex != 0xFFFF ? definition->getAreaPair(m_pairIndex) : nullptr;
    return pair && pair->getKind() == RDAreaPairCode::GroupKind ? static_cast<RDGroupAreaPair*>(pair) : nullptr;
}

// Covers the header and footer areas alike. A missing pair or area is passed over, so callers need
// no test of their own.
void RDDeleteGroupAreaPairCommand::markSections(bool beingDeleted) const
{
    RDGroupAreaPair* pair = getPair();
    for (bool header : {true, false}) {
        RDArea* area = pair ? pair->getArea(header) : nullptr;
        for (int32_t i = 0; area && i < area->getSectionCount(); ++i)
            area->getSection(i)->setBeingDeleted(beingDeleted);
    }
}

uint32_t RDDeleteGroupAreaPairCommand::setup()
{
    RDGroupAreaPair* pair = getPair();
    if (!pair)
        return ReportError(Status::NotSupported);
    // Read while the pair is still in the report; undo uses it to put the new pair in the same
    // place.
    m_groupIndex = pair->getAreaPairCode().getGroupIndex();
    // Lines and boxes ending in one of the pair's sections then end above
    // the group, not in another of its sections.
    markSections(true);
    uint32_t status = prepareSectionDeletes(getDocument(), pair->getFooterArea(), m_footerSections);
    if (status == 0)
        status = prepareSectionDeletes(getDocument(), pair->getHeaderArea(), m_headerSections);
    if (status == 0)
        status = storeGroupAreaPairImage(*pair, m_pairImage);
    // The options get an image of their own, which undo applies once the pair is back in the
    // report.
    if (status == 0)
        status = storeGroupOptionsImage(pair->getGroupOptions(), m_optionsImage);
    if (status == 0) {
        m_analysisUpdate.reset(new (std::nothrow) RDUpdateAnalysisObjectsCommand(getDocument()));
        status = m_analysisUpdate ? m_analysisUpdate->setup() : ReportError(Status::MemoryFull);
    }
    // Success leaves the sections marked for the delete to come; after a failure nothing will be
    // deleted, so the marks are taken off.
    if (status)
        markSections(false);
    return status;
}

// A failing delete does not stop the others. If the first and third of four fail, all four still
// run and the first one's status is returned.
uint32_t RDDeleteGroupAreaPairCommand::deleteSections()
{
    uint32_t failure = 0;
    for (RDDeleteSectionCommandList* list : {&m_footerSections, &m_headerSections}) {
        for (auto& command : *list) {
            // m_performed turns true only when the section deletes and the summary clearing have
            // both succeeded, so the first run performs each command and later runs redo it.
            const uint32_t status = m_performed ? command->redo() : command->perform();
            if (status && !failure)
                failure = status;
        }
    }
    return failure;
}

// The first call searches the report and performs the clear command; later calls redo that same
// command without a search. The search must follow deleteSections, so that objects in the group's
// own sections are not met, and must precede the pair's deletion, because summaries are matched by
// their pointer to the pair.
uint32_t RDDeleteGroupAreaPairCommand::clearSummaryObjects(RDGroupAreaPair* pair)
{
    if (!m_clear) {
        // The summaries shown outside the group's own sections, which went
        // with them.
        std::vector<RDReportObject*> shown;
        const RDSectionList& sections = getReportDefinition()->getSections();
        for (int32_t i = 0; i < sections.getSize(); ++i) {
            RDSection* section = sections.section(i);
            for (int32_t k = 0; k < section->getObjectCount(); ++k) {
                auto* object = dynamic_cast<RDFieldObject*>(section->getObject(k));
                auto* summary = object
                    ? dynamic_cast<const RDSummaryFieldDefinition*>(object->getFieldDefinition())
                    : nullptr;
                if (summary && summary->getAreaPair() == pair)
                    shown.push_back(object);
            }
        }
        // Made even when no summary was found, so that later calls take the redo path.
        m_clear.reset(new (std::nothrow) RDClearMultipleObjectCommand(getDocument(), shown));
        if (!m_clear)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = m_clear->setup())
            return status;
        return m_clear->perform();
    }
    return m_clear->redo();
}

uint32_t RDDeleteGroupAreaPairCommand::perform()
{
    RDGroupAreaPair* pair = getPair();
    if (!pair)
        return ReportError(Status::NotSupported);
    // Marked again because an undo puts a new pair in the report, so the marks from setup cannot
    // be relied on here.
    markSections(true);
    if (uint32_t status = deleteSections())
        return status;
    if (uint32_t status = clearSummaryObjects(pair))
        return status;
    // Set before the pair is deleted: the section and clear commands have run by now, and their
    // next run must be a redo whatever the remaining steps return.
    m_performed = true;
    if (uint32_t status = getReportDefinition()->deleteGroupAreaPair(pair))
        return status;
    return m_analysisUpdate->perform();
}

uint32_t RDDeleteGroupAreaPairCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    // Both images are loaded before the report is touched, so a failed load leaves it as it was.
    std::unique_ptr<RDGroupAreaPair> pair;
    if (uint32_t status = loadGroupAreaPairImage(m_pairImage, definition, pair))
        return status;
    std::unique_ptr<RDGroupOptions> options;
    if (uint32_t status = loadGroupOptionsImage(m_optionsImage, definition, options))
        return status;
    // The pair's place in the list, and the group numbers after it, as
    // they were; the renumbered groups tell their dependants.
    if (!definition->restoreGroupAreaPair(pair.get(), m_groupIndex))
        return ReportError(Status::MemoryFull);
    // The report has the pair once the restore succeeds, so the pointer gives up ownership. On the
    // failure path above it still owns the pair and deletes it.
    RDGroupAreaPair* restored = pair.release();
    restored->setGroupOptions(*options);
    // Mirrors deleteSections: headers before footers, each list from its end. Sections deleted as
    // 2, 1, 0 come back as 0, 1, 2, so each finds its earlier neighbours in place.
    for (RDDeleteSectionCommandList* list : {&m_headerSections, &m_footerSections}) {
        for (auto command = list->rbegin(); command != list->rend(); ++command) {
            if (uint32_t status = (*command)->undo())
                return status;
        }
    }
    if (uint32_t status = m_analysisUpdate->undo())
        return status;
    // The cleared summary objects return last, when the group they summarise and its sections are
    // back. There is nothing to undo when no clear command was made.
    if (m_clear) {
        if (uint32_t status = m_clear->undo())
            return status;
    }
    // Reached only when every step has succeeded, so the change is announced with the whole group
    // back in place.
    getDocument()->fireChange(nullptr, RDEditHints::GroupAreaPairs, nullptr);
    markModified();
    return 0;
}
