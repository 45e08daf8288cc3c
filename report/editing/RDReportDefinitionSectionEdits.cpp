// The definition's edits of sections, areas and group area pairs.
#include "report/definition/RDReportDefinition.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>

namespace {

// Edits the report's structure: the heights, visibility and order of sections, and the area pairs
// that enclose them. Sections live in their areas and also in the flat list m_sections, whose
// order must match the nesting of the pairs in m_areaPairs; placeSectionInList keeps that order
// for a single section, and reorderGroups rebuilds both lists. Removals tell the views and the
// designer host first, while the sections still exist. foldPageAreaIntoReportArea combines several
// of these edits.
bool sameArea(const RDSection* section, const RDAreaPair* pair, bool header)
{
    return section->getAreaPair() == pair && section->getArea() && section->getArea()->isHeader() == header;
}

void tellHostSectionGoes(RDReportDocument* document, RDSection* section)
{
    // A report without a document or a designer host is accepted, and then nobody is told.
    RDDesignerHostInterface* host = document ? document->getDesignerHost() : nullptr;
    if (host)
        host->sectionRemoving(section);
}

} // namespace

// Unless forced, the height is raised to the section's minimum: a request for 0 with a minimum of
// 300 gives 300. If the section already has the resulting height, nothing happens and no view is
// told.
void RDReportDefinition::changeSectionHeight(RDSection* section, int32_t height, bool force)
{
    if (!section)
        return;
    if (!force)
        height = std::max(height, section->getMinimumHeight(false));
    if (height == section->getHeight())
        return;
    // The old height goes into the record before setHeight replaces it.
    RDChangeSectionHeightData record(section, section->getHeight());
    section->setHeight(height);
    // While the structure is being changed, the height is set without a notice for each section.
    if (!m_changingStructure) {
        updateViews(RDEditHints::SectionHeight, &record);
        markModified();
    }
}

// Enters a section into the flat list. A section already listed stays where it is. An index other
// than -1 is limited to the list's range and used directly; with -1 the place follows from the
// section's area and pair.
void RDReportDefinition::placeSectionInList(RDSection* section, int32_t index, int32_t positionInArea)
{
    if (!section || m_sections.find(section) >= 0)
        return;
    if (index != -1) {
        (void)m_sections.insertAt(section, std::clamp(index, 0, m_sections.getSize()));
        return;
    }
    RDArea* area = section->getArea();
    RDAreaPair* pair = area ? area->getOwner() : nullptr;
    if (!pair) {
        (void)m_sections.add(section);
        return;
    }
    bool header = area->isHeader();
    int32_t pairIndex = getAreaPairIndex(pair);
    RDAreaPair* previous = pairIndex > 0 ? getAreaPair(pairIndex - 1) : nullptr;
    // The only section of its area has no neighbours there to go by, so the pair before it in the
    // list decides the place.
    if (area->getSectionCount() == 1 && previous) {
        if (!header) {
            // An area's only footer section goes before the enclosing pair's footers.
            for (int32_t i = 0; i < m_sections.getSize(); ++i) {
                if (sameArea(m_sections.section(i), previous, false)) {
                    (void)m_sections.insertAt(section, i);
                    return;
                }
            }
        } else {
            // A header goes after the last header of the group before it. If the previous pair is
            // not a group, the headers of the first pair are used instead.
            RDAreaPair* after = previous->getKind() == RDAreaPairCode::GroupKind ? previous : getAreaPair(0);
            int32_t last = -1;
            for (int32_t i = 0; i < m_sections.getSize(); ++i) {
                if (sameArea(m_sections.section(i), after, true))
                    last = i;
            }
            if (last >= 0) {
                (void)m_sections.insertAt(section, last + 1);
                return;
            }
        }
    }
    int32_t lastOfArea = -1;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* listed = m_sections.section(i);
        if (!sameArea(listed, pair, header))
            continue;
        // Inserts in front of the first listed section that stands later in the area. With
        // positionInArea 1 and listed sections at 0 and 2, the new one lands before that at 2. A
        // negative position puts it after the area's last one.
        if (positionInArea >= 0 && area->findSectionIndex(listed) > positionInArea) {
            (void)m_sections.insertAt(section, i);
            return;
        }
        lastOfArea = i;
    }
    if (lastOfArea >= 0)
        (void)m_sections.insertAt(section, lastOfArea + 1);
    else
        (void)m_sections.add(section);
}

void RDReportDefinition::unlistSection(RDSection* section)
{
    m_sections.remove(section, false);
}

// The section must already know its area. On failure it is not freed here, so the caller still has
// to, as foldPageAreaIntoReportArea does.
uint32_t RDReportDefinition::insertSection(RDSection* section)
{
    RDArea* area = section ? section->getArea() : nullptr;
    if (!area)
        return ReportError(Status::NotSupported);
    if (!area->insertSection(section))
        return ReportError(Status::MemoryFull);
    updateViews(RDEditHints::SectionInserted);
    markModified();
    return 0;
}

// Takes a section out of its area. With withObjects its objects are removed one by one and the
// section is deleted, so the pointer is dead afterwards; without it, section and objects remain
// for the caller.
uint32_t RDReportDefinition::removeSection(RDSection* section, bool withObjects)
{
    RDArea* area = section ? section->getArea() : nullptr;
    if (!area || area->findSectionIndex(section) < 0)
        return ReportError(Status::NotSupported);
    if (withObjects) {
        while (section->getObjectCount() > 0) {
            // Takes the last object each time until none is left. A failure leaves the section in
            // place with the objects not yet removed.
            if (uint32_t status = removeReportObject(section->getObject(section->getObjectCount() - 1), true))
                return status;
        }
    }
    RDRemoveSectionData record(section, withObjects ? 1 : 0);
    // Views and host hear of the removal before the section leaves its area, while they can still
    // look at it.
    updateViews(RDEditHints::SectionRemoved, &record);
    tellHostSectionGoes(m_document, section);
    (void)area->removeSection(section);
    if (withObjects)
        delete section;
    markModified();
    return 0;
}

uint32_t RDReportDefinition::showHideSection(RDSection* section)
{
    if (!section)
        return ReportError(Status::NotSupported);
    RDSectionOptions options = section->getSectionOptions();
    // The new visibility is the opposite of the present one, so calling this twice brings back the
    // first state.
    options.setVisible(options.visible ? 0 : 1);
    if (uint32_t status = section->setSectionOptions(options))
        return status;
    RDRemoveSectionData record(section, 1);
    updateViews(RDEditHints::SectionShownOrHidden, &record);
    updateViews(RDEditHints::SectionInserted);
    markModified();
    return 0;
}

uint32_t RDReportDefinition::showHideArea(RDArea* area)
{
    if (!area)
        return ReportError(Status::NotSupported);
    RDHideAreaData record(area);
    RDSectionOptions options = area->getAreaOptions();
    // Some areas may not change their visibility. For these the views still get the first notice,
    // but the options stay, the report is not marked modified, and the result is success.
    bool allowed = options.canSetShowArea();
    if (allowed) {
        options.setShowArea(options.showArea ? 0 : 1);
        area->setAreaOptions(options);
    }
    updateViews(RDEditHints::AreaShownOrHidden, &record);
    if (allowed) {
        updateViews(RDEditHints::GroupAreaPairs);
        markModified();
    }
    return 0;
}

bool RDReportDefinition::insertGroupAreaPair(RDGroupAreaPair* pair, bool notify)
{
    // The number of groups serves as the new pair's position, so it becomes the innermost group:
    // with two groups, numbered 0 and 1, it becomes number 2.
    if (!restoreGroupAreaPair(pair, getNGroups()))
        return false;
    if (notify) {
        updateViews(RDEditHints::GroupAreaPairs);
        markModified();
    }
    return true;
}

// Removes a group's area pair. With keep the pair lives on for the caller; otherwise it is deleted
// once its dependents have been told.
uint32_t RDReportDefinition::deleteGroupAreaPair(RDGroupAreaPair* pair, bool keep)
{
    if (!pair || getAreaPairIndex(pair) < 0)
        return ReportError(Status::NotSupported);
    RDRemoveGroupAreaData record(this, pair, 1);
    updateViews(RDEditHints::GroupAreaPairRemoved, &record);
    // The host is told of each header and footer section before the pair is taken out.
    for (bool header : {true, false}) {
        RDArea* area = pair->getArea(header);
        for (int32_t i = 0; area && i < area->getSectionCount(); ++i)
            tellHostSectionGoes(m_document, area->getSection(i));
    }
    if (!removeGroupAreaPair(pair))
        return ReportError(Status::NotSupported);
    if (!keep) {
        pair->notifyDependents(2, nullptr);
        delete pair;
    }
    updateViews(RDEditHints::GroupAreaPairs);
    markModified();
    return 0;
}

// Gives the groups a new order, outermost first, and rebuilds the lists of pairs and sections to
// match. All checks come before the first change, so a refused order leaves the report untouched.
uint32_t RDReportDefinition::reorderGroups(const std::vector<RDGroupAreaPair*>& newOrder)
{
    int32_t groups = getNGroups();
    if (static_cast<int32_t>(newOrder.size()) != groups)
        return ReportError(Status::NotSupported);
    std::vector<int32_t> oldNumbers;
    for (RDGroupAreaPair* pair : newOrder) {
        // The size matches the number of groups, so refusing unknown pairs and duplicates ensures
        // that every group is named exactly once.
        if (!pair || getAreaPairIndex(pair) < 0 || std::count(newOrder.begin(), newOrder.end(), pair) != 1)
            return ReportError(Status::NotSupported);
        // The old numbers must be saved before setGroupIndex overwrites them. For groups A, B, C
        // reordered to C, A, B they are 2, 0, 1.
        oldNumbers.push_back(pair->getAreaPairCode().getGroupIndex());
    }
    // These three are fetched before the list they stand in is emptied.
    RDAreaPair* page = getPageAreaPair();
    RDAreaPair* report = getReportAreaPair();
    RDAreaPair* detail = getDetailArea();
    (void)m_areaPairs.setSize(0);
    for (RDAreaPair* pair : {page, report}) {
        if (pair)
            (void)m_areaPairs.add(pair);
    }
    for (size_t n = 0; n < newOrder.size(); ++n) {
        (void)m_areaPairs.add(newOrder[n]);
        if (oldNumbers[n] != static_cast<int32_t>(n))
            newOrder[n]->setGroupIndex(static_cast<uint16_t>(n));
    }
    if (detail)
        (void)m_areaPairs.add(detail);

    // Built from the last pair to the first: headers go in front, footers
    // after, so that every pair encloses the ones after it.
    m_sections.clear();
    auto insertHeadersInFront = [this](RDAreaPair* pair) {
        RDArea* area = pair->getHeaderArea();
        // Inserting at the front from the last section to the first keeps the area's own order.
        for (int32_t i = area ? area->getSectionCount() - 1 : -1; i >= 0; --i)
            (void)m_sections.insertAt(area->getSection(i), 0);
    };
    auto appendArea = [this](RDArea* area) {
        for (int32_t i = 0; area && i < area->getSectionCount(); ++i)
            (void)m_sections.add(area->getSection(i));
    };
    // With a page pair, a report pair, groups 0 and 1 and a detail pair, the list becomes: report
    // header, page header, header 0, header 1, detail, footer 1, footer 0, report footer, page
    // footer. The report header is held back until after the loop so that it comes before the page
    // header.
    for (int32_t i = m_areaPairs.getSize() - 1; i >= 0; --i) {
        RDAreaPair* pair = m_areaPairs.pair(i);
        if (pair == detail) {
            appendArea(pair->getHeaderArea());
            continue;
        }
        if (pair != report)
            insertHeadersInFront(pair);
        appendArea(pair->getFooterArea());
    }
    if (report)
        insertHeadersInFront(report);

    // Dependents are told only after both lists are complete, so they see the new order. The old
    // number is passed as a pointer into a local vector, which is valid only during the call.
    for (size_t n = 0; n < newOrder.size(); ++n) {
        if (oldNumbers[n] != static_cast<int32_t>(n))
            newOrder[n]->notifyDependents(RDAreaPair::RenumberedHint, &oldNumbers[n]);
    }
    updateViews(RDEditHints::GroupAreaPairs);
    markModified();
    return 0;
}

// A drawing object may end in another section than the one it starts in, so all sections are
// searched for objects that end in the given one.
void RDReportDefinition::repointDrawingObjectsEndingIn(RDSection* from, RDSection* to)
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            RDReportObject* object = section->getObject(j);
            if (object->isDrawingObject() && object->getEndSection() == from)
                object->setEndSection(to);
        }
    }
}

// Moves the page header and footer sections to the end of the report header and footer, then
// deletes the page pair. For each section it makes a new one, copies the height, moves the objects
// and takes over the options. A failure on the way returns at once and leaves the steps already
// done in place.
uint32_t RDReportDefinition::foldPageAreaIntoReportArea()
{
    RDAreaPair* page = getPageAreaPair();
    RDAreaPair* report = getReportAreaPair();
    if (!page || !report)
        return ReportError(Status::NotSupported);
    for (bool header : {true, false}) {
        RDArea* from = page->getArea(header);
        RDArea* to = report->getArea(header);
        for (int32_t i = 0; from && to && i < from->getSectionCount(); ++i) {
            RDSection* pageSection = from->getSection(i);
            RDSection* made = report->createSection(header, static_cast<uint16_t>(to->getSectionCount()));
            if (!made)
                return ReportError(Status::MemoryFull);
            if (uint32_t status = insertSection(made)) {
                // The area did not take the section, so it has no other owner yet.
                delete made;
                return status;
            }
            changeSectionHeight(made, pageSection->getHeight(), true);
            // The objects keep their drawing order: each goes in front of the
            // ones moved before it.
            for (int32_t j = pageSection->getObjectCount() - 1; j >= 0; --j) {
                RDReportObject* object = pageSection->getObject(j);
                POINT at = object->getTopLeft();
                // For objects A, B, C the new section holds C, then B, C, then A, B, C.
                if (uint32_t status = moveReportObject(object, made, at.x, at.y, 0, 0))
                    return status;
            }
            // The page section is deleted further down, so no drawing object may still end in it.
            repointDrawingObjectsEndingIn(pageSection, made);
            // The options keep saying which kind of section they belong to.
            RDSectionOptions options = pageSection->getDesignOptions();
            const RDSectionOptions& own = made->getDesignOptions();
            options.areaPairKind = own.areaPairKind;
            options.isHeader = own.isHeader;
            options.isSectionOptions = own.isSectionOptions;
            if (uint32_t status = made->setSectionOptions(options))
                return status;
        }
    }
    // What was printed on every page now prints once: the pages change.
    if (m_document)
        m_document->invalidatePages(true);
    for (bool header : {true, false}) {
        // Only now are the page's sections removed, because the loop above still read their
        // objects and options.
        RDArea* area = page->getArea(header);
        while (area && area->getSectionCount() > 0) {
            if (uint32_t status = removeSection(area->getSection(area->getSectionCount() - 1), true))
                return status;
        }
    }
    // The pair leaves the list first, then its dependents are told, and only then is it deleted,
    // so that nothing in the list points to a deleted pair.
    m_areaPairs.remove(page, false);
    page->notifyDependents(2, nullptr);
    delete page;
    updateViews(RDEditHints::GroupAreaPairs);
    markModified();
    return 0;
}
