/*
 * Works out what one data set covers of a report, a run of group levels with or without the
 * details and the page area, and answers questions about that scope. build comes first: it notes
 * the levels, walks selections, sorts, alerts and area pairs, hands the fields they use to the
 * working set m_fields, and leaves the area pairs, sections and objects in lists that the later
 * methods search. addLastLevelSummaries can then extend the working set with summary copies owned
 * here, and removeLastLevelSummaries takes them back. The getters towards the end forward to the
 * report definition and do not depend on build.
 */
#include "data/definition/DSReportDefinitionInterface.h"

#include "data/streams/DSPmtStreamMgr.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/DSFieldManagerInterface.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/printers/Printer.h"
#include "platform/spooler/DevMode.h"
#include "report/alerts/RDReportAlert.h"
#include "report/fields/RDBurstingField.h"
#include "report/definition/RDReportOptions.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(DSReportDefinitionInterface, CSObject)

namespace {

// Hands every field a part of the scope uses to the working set, with the
// fields it refers to.
class WorkingSetFiller : public RDFieldReferenceVisitor {
public:
    WorkingSetFiller(DSFieldManagerInterface& fields, bool passOn) : m_fields(fields), m_passOn(passOn) {}
    // The pass-on flag is fixed for the whole visit, so all fields of one area pair enter the
    // working set on the same terms.
    void visitField(RDFieldDefinitionInterface* field) override { m_fields.addField(field, true, m_passOn); }

private:
    // Held by reference: the filler lives only for one addAreaPair call, while the working set
    // belongs to the interface.
    DSFieldManagerInterface& m_fields;
    bool m_passOn;
};

// The objects whose values the totaller computes while the records are
// read: charts, maps, cross-tabs and the other grids.
bool isFedObject(const RDReportObject& object)
{
    return object.isAnalysisObject() || object.isGridObject() || object.isChartObject() || object.isMapObject()
        || object.isCrossTabObject() || object.isOlapGridObject();
}

// The definition hands out its manager by the interface type; the runtime class is checked before
// the cast, and a manager of another class counts as none.
RDFieldManager* reportFieldManagerOf(const RDReportDefinition* definition)
{
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    return manager && manager->IsKindOf(RUNTIME_CLASS(RDFieldManager)) ? static_cast<RDFieldManager*>(manager)
                                                                        : nullptr;
}

// Gives the field back as a summary only when it belongs to a group. Other fields, summaries
// without an area pair and those on another kind of pair, such as a grand total on the report
// pair, give none, so callers may compare the group number of the result with scope levels.
const RDSummaryFieldDefinition* asGroupSummary(const CSObject* field)
{
    if (!field || !field->IsKindOf(RUNTIME_CLASS(RDSummaryFieldDefinition)))
        return nullptr;
    const auto* summary = static_cast<const RDSummaryFieldDefinition*>(field);
    const RDAreaPair* pair = summary->getAreaPair();
    return pair && pair->getKind() == RDAreaPairCode::GroupKind ? summary : nullptr;
}

// Whether the total page count is in use in `definition`'s report.
bool usesTotalPageCount(const RDReportDefinition* definition)
{
    const RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    if (!manager)
        return false;
    for (int32_t i = 0; i < manager->getNFields(RDFieldDefinition::SpecialVarKind); ++i) {
        const RDFieldDefinitionInterface* field = manager->getField(RDFieldDefinition::SpecialVarKind, i);
        // The field being present is not enough; it counts only while something uses it.
        if (field && field->getSpecialVarKind() == RDFieldDefinition::TotalPageCountSpecialKind
            && field->getUseCount() > 0)
            return true;
    }
    return false;
}

} // namespace

// Only keeps the definition, which may be none. The working set is made by the first build and the
// stream managers when they are first asked for.
DSReportDefinitionInterface::DSReportDefinitionInterface(RDReportDefinition* definition) : m_definition(definition)
{
}

DSReportDefinitionInterface::~DSReportDefinitionInterface()
{
    // The working set goes before the copies, because addLastLevelSummaries has given it plain
    // pointers to summaries that m_lastLevelCopies owns.
    m_fields.reset();
    m_lastLevelCopies.clear();
    m_tempStreams.reset();
    if (m_pmtStreams) {
        // A stream that cannot be closed cleanly is still forgotten: there
        // is no one left to tell.
        (void)m_pmtStreams->closeAll();
        m_pmtStreams.reset();
    }
    clearLists();
}

// Returns the uses left. At a count of 1 or 0 the object deletes itself and returns 0, so a caller
// that gets 0 must not touch it again; an object whose count was never raised goes at the first
// call.
uint32_t DSReportDefinitionInterface::releaseUse()
{
    if (m_useCount > 1)
        return --m_useCount;
    m_useCount = 0;
    delete this;
    return 0;
}

// ---- stream managers ----

DSTempStreamMgr* DSReportDefinitionInterface::getTempStreamMgr()
{
    // Made once and kept. When memory runs out none is returned and nothing is stored, so a later
    // call tries again.
    if (m_tempStreams)
        return m_tempStreams.get();
    RDReportDocument* document = getDocument();
    RDTempStreamMgr* documentStreams = nullptr;
    if (document) {
        CSObject* held = document->getTempStreamManager();
        // The document has one manager that its users share: an existing one is taken over,
        // otherwise one is made here and given to the document to own.
        if (!held) {
            auto made = std::unique_ptr<RDTempStreamMgr>(new (std::nothrow) RDTempStreamMgr(document));
            if (!made)
                return nullptr;
            // The plain pointer must be read before the move below, which leaves made empty.
            held = made.get();
            document->setTempStreamManager(std::move(made));
        }
        // A manager of another class is not used; the data set's manager is then made without one,
        // as it is without a document.
        if (held->IsKindOf(RUNTIME_CLASS(RDTempStreamMgr)))
            documentStreams = static_cast<RDTempStreamMgr*>(held);
    }
    m_tempStreams.reset(new (std::nothrow) DSTempStreamMgr(documentStreams));
    return m_tempStreams.get();
}

DSPmtStreamMgr* DSReportDefinitionInterface::getPmtStreamMgr()
{
    if (!m_pmtStreams)
        m_pmtStreams.reset(new (std::nothrow) DSPmtStreamMgr(getDocument()));
    return m_pmtStreams.get();
}

// ---- building ----

void DSReportDefinitionInterface::clearLists()
{
    // Forgets the scope only: the levels, the working set and the summary copies stay. The single
    // pairs are cleared with the lists because addAreaPair sets them only when it meets their
    // kind, and a pair of an earlier build would otherwise remain.
    m_areaPairs.setSize(0);
    m_sections.setSize(0);
    m_olapGrids.setSize(0);
    m_subreports.setSize(0);
    m_objects.setSize(0);
    m_recordSorts.setSize(0);
    m_groupSorts.setSize(0);
    m_groupPairs.setSize(0);
    m_recordSelection = nullptr;
    m_detailPair = nullptr;
    m_pagePair = nullptr;
    m_reportPair = nullptr;
}

// Ignores a missing field, so callers can pass on optional formulas unchecked. The working set
// must exist, which build sees to before its first call.
void DSReportDefinitionInterface::addField(RDFieldDefinitionInterface* field, bool passOn)
{
    if (field)
        m_fields->addField(field, true, passOn);
}

// Adds a pair once and collects the fields it uses. A missing or repeated pair is a success that
// changes nothing; false means that a list could not grow. The search in m_areaPairs is what stops
// a pair reached twice from entering the group list twice.
bool DSReportDefinitionInterface::addAreaPair(RDAreaPair* pair)
{
    if (!pair || m_areaPairs.find(pair) >= 0)
        return true;
    if (!m_areaPairs.add(pair))
        return false;
    switch (pair->getKind()) {
    case RDAreaPairCode::PageKind:
        m_pagePair = pair;
        break;
    case RDAreaPairCode::ReportKind:
        m_reportPair = pair;
        break;
    case RDAreaPairCode::DetailKind:
        m_detailPair = pair;
        break;
    default:
        // Whatever is not page, report or detail is kept as a group. Later methods cast the
        // entries of m_groupPairs to RDGroupAreaPair without a check, so a new kind of pair needs
        // its own case here.
        if (!m_groupPairs.add(pair))
            return false;
        break;
    }
    WorkingSetFiller filler(*m_fields, m_reachesDetail != 0);
    // The group's own fields and both areas' conditions, then what every
    // section and its objects use.
    pair->visitFieldReferences(filler, false);
    for (bool header : {true, false}) {
        const RDArea* area = pair->getArea(header);
        for (int32_t i = 0; area && i < area->getSectionCount(); ++i) {
            if (const RDSection* section = area->getSection(i))
                section->visitFieldDefinitions(filler, false, m_reachesDetail != 0, true);
        }
    }
    return true;
}

// Rests on m_sections, which build fills near its end; before that no section is in scope.
bool DSReportDefinitionInterface::inScope(const RDSection* section) const
{
    return section && m_sections.find(section) >= 0;
}

// Walks the sections of the whole report and skips those out of scope, so the lists follow the
// report's section order and not the order of m_sections. It empties its own three lists first and
// can be run again while the scope stands. False means memory ran out and the lists may be partly
// filled.
bool DSReportDefinitionInterface::rebuildObjectLists()
{
    m_objects.setSize(0);
    m_subreports.setSize(0);
    m_olapGrids.setSize(0);
    const RDSectionList& sections = m_definition->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        const RDSection* section = sections.section(s);
        if (!inScope(section))
            continue;
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            RDReportObject* object = section->getObject(i);
            if (!object)
                continue;
            // The three tests are independent, so one object can enter several lists: an OLAP grid
            // goes into m_objects and into m_olapGrids.
            if (isFedObject(*object) && !m_objects.add(object))
                return false;
            if (object->isSubreportObject() && !m_subreports.add(object))
                return false;
            if (object->isOlapGridObject() && !m_olapGrids.add(object))
                return false;
        }
    }
    return true;
}

// Collects the scope from scratch; first and last are both included. Fields are gathered first,
// from the formulas and sorts and then through addAreaPair, and only afterwards are the pairs put
// in order, the sections listed from them and the objects found through the sections. Each of
// these steps reads the result of the one before. After a failure the lists hold only part of the
// scope and must not be used.
uint32_t DSReportDefinitionInterface::build(uint16_t first, uint16_t last, bool reachesDetail, bool includePageArea)
{
    if (!m_definition)
        return ReportError(Status::NotSupported);
    if (!m_fields) {
        m_fields.reset(new (std::nothrow) DSFieldManagerInterface(reportFieldManagerOf(m_definition)));
        if (!m_fields)
            return ReportError(Status::MemoryFull);
    }
    // Set before any pair is added, since addAreaPair reads m_reachesDetail for its pass-on flag.
    m_firstLevel = first;
    m_lastLevel = last;
    m_reachesDetail = reachesDetail ? 1 : 0;
    RDAreaPair* detail = m_definition->getDetailArea();
    const bool detailVisible = detail && !detail->isHidden();

    clearLists();
    // The working set is kept between builds and emptied here, so a second build does not inherit
    // the fields of the first.
    m_fields->clearWorkingSet();

    const auto memoryFull = [] { return ReportError(Status::MemoryFull); };
    // The formula is remembered for every scope, but its fields are needed only by a set that
    // reads down to the details; the other two selections always contribute theirs.
    m_recordSelection = m_definition->getSelectionFormula(RDFieldDefinition::RecordSelection);
    if (reachesDetail)
        addField(m_recordSelection, reachesDetail);
    addField(m_definition->getSelectionFormula(RDFieldDefinition::GroupSelection), reachesDetail);
    addField(m_definition->getSelectionFormula(RDFieldDefinition::ViewTimeSelection), reachesDetail);

    // Record sorts order the detail records, so a set that stops at a group level leaves
    // m_recordSorts empty.
    if (reachesDetail) {
        for (int32_t i = 0; i < m_definition->getNRecordSortFields(); ++i) {
            RDSortField* sort = m_definition->getRecordSortField(i);
            if (!sort)
                continue;
            if (!m_recordSorts.add(sort))
                return memoryFull();
            addField(sort->getField(), reachesDetail);
        }
    }
    for (int32_t i = 0; i < m_definition->getNGroupSortFields(); ++i) {
        RDSortField* sort = m_definition->getGroupSortField(i);
        const RDSummaryFieldDefinition* summary = sort ? asGroupSummary(sort->getField()) : nullptr;
        if (!summary)
            continue;
        const int32_t level = summary->getGroupNumber();
        // A group sort belongs to the set that holds the group of its summary. With levels 1 to 2,
        // a sort by a sum at group 2 is kept and one by a sum at group 3 is left out.
        if (level < first || level > last)
            continue;
        if (!m_groupSorts.add(sort))
            return memoryFull();
        addField(sort->getField(), reachesDetail);
    }
    for (int32_t i = 0; i < m_definition->getNBurstingFields(); ++i) {
        if (RDBurstingField* bursting = m_definition->getBurstingField(i))
            addField(bursting->getField(), reachesDetail);
    }
    // Only this report's own alerts are asked for, not those of its subreports, and disabled ones
    // add no fields.
    for (int32_t i = 0; i < m_definition->getNReportAlerts(false); ++i) {
        RDReportAlert* alert = m_definition->getReportAlert(i, false);
        if (!alert || !alert->isEnabled())
            continue;
        addField(alert->getConditionFormula(), reachesDetail);
        addField(alert->getMessageFormula(), reachesDetail);
    }

    if (includePageArea && !addAreaPair(m_definition->getPageAreaPair()))
        return memoryFull();
    // The counter is wider than the levels: with last at 65535 a 16-bit counter would wrap to 0
    // and the loop would not end.
    for (uint32_t level = first; level <= last; ++level) {
        if (!addAreaPair(m_definition->getAreaPairByLevel(static_cast<int32_t>(level))))
            return memoryFull();
    }
    // A visible detail area is printed even by a set that stops above it, so its fields are needed
    // too. With 2 groups the detail level is 3: the range 0 to 2 adds the pair here, while a range
    // ending at 3 leaves it to the loop above.
    if (last < getDetailLevel() && detailVisible && !addAreaPair(detail))
        return memoryFull();

    if (!m_fields->copySpecialVarsAndParameters() || !m_fields->orderLikeReport())
        return memoryFull();
    m_fields->removeGroupAndSectionFormulas();

    // Page, report, groups outer to inner, detail.
    m_areaPairs.setSize(0);
    // Until now the list held the pairs in the order they were added and served to catch repeats.
    // The fields have been visited, so it can be refilled directly, without addAreaPair.
    for (RDAreaPair* pair : {m_pagePair, m_reportPair}) {
        if (pair && !m_areaPairs.add(pair))
            return memoryFull();
    }
    for (int32_t i = 0; i < m_groupPairs.getSize(); ++i) {
        if (!m_areaPairs.add(m_groupPairs.getAt(i)))
            return memoryFull();
    }
    if (m_detailPair && !m_areaPairs.add(m_detailPair))
        return memoryFull();
    for (int32_t p = 0; p < m_areaPairs.getSize(); ++p) {
        const RDAreaPair* pair = m_areaPairs.pair(p);
        // Header sections come before footer sections within each pair, so a group's footer stands
        // in m_sections ahead of the sections of the groups inside it.
        for (bool header : {true, false}) {
            const RDArea* area = pair->getArea(header);
            for (int32_t i = 0; area && i < area->getSectionCount(); ++i) {
                if (!m_sections.add(area->getSection(i)))
                    return memoryFull();
            }
        }
    }
    return rebuildObjectLists() ? Status::Ok : memoryFull();
}

// ---- summaries of the last level ----

uint32_t DSReportDefinitionInterface::addLastLevelSummaries()
{
    if (m_reachesDetail || !m_fields)
        return Status::Ok;
    RDAreaPair* lastPair = getAreaPairForLevel(m_lastLevel);
    if (!lastPair || lastPair->getKind() != RDAreaPairCode::GroupKind)
        return Status::Ok;
    // Stands in while no ranges have been set; it lives on the stack, so the pointer to it is good
    // only within this call.
    DSGroupLevelRanges single;
    const DSGroupLevelRanges* ranges = m_ranges;
    if (!ranges) {
        if (!single.setSingleRange(static_cast<uint16_t>(m_definition->getNGroups())))
            return ReportError(Status::MemoryFull);
        ranges = &single;
    }
    // With ranges (0, 1) and (2, 4) and a first level of 2 this gives 1, so summaries of group 1
    // are considered too; with the single range it gives 2.
    const uint16_t start = ranges->getPreviousRangeEnd(m_firstLevel);

    CSObjectArray collected;
    if (!getLastLevelSummaries(m_lastLevel, collected, false))
        return ReportError(Status::MemoryFull);
    // Walked by count taken first: the copies join the working set's
    // extra summaries as they are made.
    const int32_t count = m_fields->getNSummaryFieldsWithExtra(false);
    for (int32_t i = 0; i < count; ++i) {
        const RDSummaryFieldDefinition* summary = asGroupSummary(m_fields->getSummaryFieldWithExtra(i, false));
        if (!summary)
            continue;
        const int32_t level = summary->getGroupNumber();
        // Summaries of the last level are already in collected, and those above start are left
        // out.
        if (level == m_lastLevel || level < start)
            continue;
        bool matched = false;
        for (int32_t c = 0; c < collected.getSize() && !matched; ++c) {
            const auto* other = static_cast<const RDSummaryFieldDefinition*>(collected.getAt(c));
            // Two summaries are equal when field, operation and second field agree; the group is
            // left out of the comparison, as it is what differs.
            matched = other->getSummarizedField() == summary->getSummarizedField()
                && other->getOperation() == summary->getOperation()
                && other->getSecondField() == summary->getSecondField();
        }
        if (matched)
            continue;
        RDSummaryFieldDefinition* copy = nullptr;
        if (uint32_t status = summary->createCopyAt(lastPair, copy))
            return status;
        std::unique_ptr<RDSummaryFieldDefinition> owned(copy);
        // The order matters: the copy gets its owner before the working set and collected take
        // plain pointers to it. Joining collected makes a later equal summary match, so equal sums
        // at groups 1 and 2 yield one copy at group 3. If a later step fails, the copy stays owned
        // until removeLastLevelSummaries or the destructor.
        if (!addLastLevelCopy(std::move(owned)) || !m_fields->addExtraSummaryField(copy) || !collected.add(copy))
            return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSReportDefinitionInterface::removeLastLevelSummaries()
{
    // The working set must drop its pointers before the copies they point to are deleted. Calling
    // this without copies does no harm.
    if (m_fields)
        m_fields->releaseExtraSummaryFields();
    m_lastLevelCopies.clear();
    return Status::Ok;
}

// Turns the vector's exception into false. The copy was passed by value, so on failure it is
// deleted on return and the caller's plain pointer to it is dead.
bool DSReportDefinitionInterface::addLastLevelCopy(std::unique_ptr<RDSummaryFieldDefinition> copy)
{
    try {
        m_lastLevelCopies.push_back(std::move(copy));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// ---- scope ----

RDReportDocument* DSReportDefinitionInterface::getDocument() const
{
    return m_definition ? m_definition->getDocument() : nullptr;
}

// The details count as one level below the innermost group: 4 in a report with 3 groups, 1 in a
// report without groups or without a definition.
uint16_t DSReportDefinitionInterface::getDetailLevel() const
{
    return static_cast<uint16_t>((m_definition ? m_definition->getNGroups() : 0) + 1);
}

// Answers from the pairs in scope. If the scope holds groups 2 and 3, level 2 gives its group,
// level 4 gives the detail pair because it is deeper than both, and level 1 gives none. Without
// groups every level above 0 means the details, and the result is none when the detail pair is not
// in scope.
RDAreaPair* DSReportDefinitionInterface::getAreaPairForLevel(uint16_t level) const
{
    if (level == 0)
        return m_reportPair;
    // By the groups' own levels, so that a scope that begins below the
    // first group finds its groups too.
    int32_t deepest = 0;
    for (int32_t i = 0; i < m_groupPairs.getSize(); ++i) {
        RDAreaPair* group = m_groupPairs.pair(i);
        if (group->getLevel() == level)
            return group;
        deepest = std::max(deepest, group->getLevel());
    }
    return level > deepest ? m_detailPair : nullptr;
}

// The group index is a position among the groups in scope, not a level: in a scope that begins at
// group 2, index 0 is group 2. It is ignored for the other kinds. An unknown kind, a missing area
// or an index out of range gives none.
RDSection* DSReportDefinitionInterface::getAreaSection(uint32_t kind, int32_t sectionIndex, int32_t groupIndex,
    bool header) const
{
    RDAreaPair* pair = nullptr;
    switch (kind) {
    case PageSection:
        pair = m_pagePair;
        break;
    case ReportSection:
        pair = m_reportPair;
        break;
    case GroupSection:
        pair = groupIndex >= 0 && groupIndex < m_groupPairs.getSize() ? m_groupPairs.pair(groupIndex) : nullptr;
        break;
    case DetailSection:
        pair = m_detailPair;
        break;
    default:
        return nullptr;
    }
    const RDArea* area = pair ? pair->getArea(header) : nullptr;
    if (!area || sectionIndex < 0 || sectionIndex >= area->getSectionCount())
        return nullptr;
    return area->getSection(sectionIndex);
}

int32_t DSReportDefinitionInterface::findSection(const RDSection* section) const
{
    return section ? m_sections.find(section) : -1;
}

// Replaces the contents of fields by the condition fields of the groups from first to last, outer
// to inner. A range that ends at the detail level gives an empty list and true: with 2 groups,
// that is last equal to 3. On false the list may be partly filled.
bool DSReportDefinitionInterface::getGroupConditionFields(uint16_t first, uint16_t last, CSObjectArray& fields) const
{
    fields.setSize(0);
    if (last == getDetailLevel())
        return true;
    for (uint32_t level = first; level <= last; ++level) {
        RDAreaPair* pair = getAreaPairForLevel(static_cast<uint16_t>(level));
        if (!pair || pair->getKind() != RDAreaPairCode::GroupKind)
            continue;
        RDFieldDefinitionInterface* field = static_cast<RDGroupAreaPair*>(pair)->getGroupOptions().getConditionField();
        if (field && !fields.add(field->asFieldDefinition()))
            return false;
    }
    return true;
}

int32_t DSReportDefinitionInterface::countOriginalOrderGroups() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_groupPairs.getSize(); ++i) {
        const auto* group = static_cast<const RDGroupAreaPair*>(m_groupPairs.pair(i));
        if (group->getGroupOptions().getSortDirection() == RDGroupOptions::OriginalOrder)
            ++count;
    }
    return count;
}

// Counts from 0 among the groups in original order only. The decrement stands last in the
// condition, so sorted groups do not use up n: with original, sorted, original and n = 1, the
// first lowers n to 0, the second leaves it and the third is returned. A negative n gives none.
RDAreaPair* DSReportDefinitionInterface::getOriginalOrderGroup(int32_t n) const
{
    for (int32_t i = 0; n >= 0 && i < m_groupPairs.getSize(); ++i) {
        auto* group = static_cast<RDGroupAreaPair*>(m_groupPairs.pair(i));
        if (group->getGroupOptions().getSortDirection() == RDGroupOptions::OriginalOrder && n-- == 0)
            return group;
    }
    return nullptr;
}

// Appends to summaries without emptying it, extra copies included. False means memory ran out;
// without a working set there is nothing to add and the answer is true.
bool DSReportDefinitionInterface::getLastLevelSummaries(uint16_t level, CSObjectArray& summaries,
    bool inUseOnly) const
{
    if (!m_fields)
        return true;
    // The detail level has no group of its own and stands for the innermost group: with 2 groups,
    // level 3 looks for summaries of group 2.
    const int32_t wanted = level == getDetailLevel() ? level - 1 : level;
    for (int32_t i = 0; i < m_fields->getNSummaryFieldsWithExtra(false); ++i) {
        RDFieldDefinition* field = m_fields->getSummaryFieldWithExtra(i, false);
        const RDSummaryFieldDefinition* summary = asGroupSummary(field);
        if (!summary || summary->getGroupNumber() != wanted || (inUseOnly && summary->getUseCount() == 0))
            continue;
        if (!summaries.add(field))
            return false;
    }
    return true;
}

// Looks at the whole of this report, whatever the scope, and then at the subreports in scope, one
// level deep: subreports inside those are not searched.
bool DSReportDefinitionInterface::usesPageCountField() const
{
    if (usesTotalPageCount(m_definition))
        return true;
    for (int32_t i = 0; i < m_subreports.getSize(); ++i) {
        const auto* subreport = static_cast<const RDSubreportObject*>(m_subreports.getAt(i));
        const RDReportDocument* document = subreport->getSubreportDocument();
        if (document && usesTotalPageCount(document->getReportDefinition()))
            return true;
    }
    return false;
}

bool DSReportDefinitionInterface::hasChartOrMapInScope() const
{
    for (int32_t s = 0; s < m_sections.getSize(); ++s) {
        const RDSection* section = m_sections.section(s);
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            const RDReportObject* object = section->getObject(i);
            if (object && (object->isChartObject() || object->isMapObject()))
                return true;
        }
    }
    return false;
}

// Visits the sections in the order of m_sections, and the result is 1 even when there are none.
// The callback must not rebuild the scope, since the loop reads the list as it goes.
int32_t DSReportDefinitionInterface::forEachSection(const std::function<void(RDSection&)>& visit) const
{
    for (int32_t s = 0; s < m_sections.getSize(); ++s)
        visit(*m_sections.section(s));
    return 1;
}

// Adds the working set's formulas that are not in the list yet. Nothing is removed, so the same
// list can be passed on to collectLookAheadConditions and still hold each formula once.
bool DSReportDefinitionInterface::collectLookAheadFormulas(CSObjectArray& formulas) const
{
    if (!m_fields)
        return true;
    for (int32_t i = 0; i < m_fields->getNFormulaFields(false, false); ++i) {
        RDFieldDefinition* formula = m_fields->getFormulaField(i, false, false);
        if (formula && formulas.find(formula) < 0 && !formulas.add(formula))
            return false;
    }
    return true;
}

bool DSReportDefinitionInterface::collectLookAheadConditions(CSObjectArray& formulas) const
{
    for (int32_t s = 0; s < m_sections.getSize(); ++s) {
        const RDSection* section = m_sections.section(s);
        // Runs through the identifiers as numbers, so the section's condition formulas must stay
        // numbered without gaps between these two; one placed outside them would not be collected.
        for (int32_t id = RDSectionOptions::PrintedFormula; id <= RDSectionOptions::BackColourFormula; ++id) {
            RDFieldDefinitionInterface* formula = section->getConditionFormula(id);
            RDFieldDefinition* definition = formula ? formula->asFieldDefinition() : nullptr;
            if (definition && formulas.find(definition) < 0 && !formulas.add(definition))
                return false;
        }
    }
    return true;
}

// ---- forwarding ----

RDDataInterfaceBase* DSReportDefinitionInterface::getDataInterface() const
{
    return m_definition ? m_definition->getDataInterface() : nullptr;
}

// The printer is that of the top-level report, so a subreport shares the one its main report uses.
Printer* DSReportDefinitionInterface::getPrinter() const
{
    RDReportDefinition* top = m_definition ? m_definition->getTopLevelDefinition() : nullptr;
    return top ? top->getPrinter() : nullptr;
}

bool DSReportDefinitionInterface::getPrinterSettings(DEVMODEW& settings) const
{
    const Printer* printer = getPrinter();
    const DEVMODEW* block = printer ? printer->getDevModeBlock() : nullptr;
    if (!block)
        return false;
    // Copies the fixed part of the structure only; private driver data that may follow it in the
    // block is not taken along. When there is no block, settings stays untouched.
    std::memcpy(&settings, block, sizeof settings);
    return true;
}

int16_t DSReportDefinitionInterface::getPageMargins(std::array<int32_t, 4>& margins) const
{
    // Without a definition the four margins are still given a defined value, NotSet, next to the
    // result 0.
    if (!m_definition) {
        margins.fill(RDReportDefinition::NotSet);
        return 0;
    }
    return m_definition->getPageMargins(margins);
}

int32_t DSReportDefinitionInterface::getDefinitionKind() const
{
    const RDReportDocument* document = getDocument();
    return document ? document->getReportKind() : 0;
}

// Returns a reference and so has no way to answer none: the definition must exist. The same holds
// for the option getters below that read through it.
const RDReportOptions& DSReportDefinitionInterface::getReportOptions() const
{
    return m_definition->getReportOptions();
}

FontManager* DSReportDefinitionInterface::getFontManager() const
{
    return m_definition ? m_definition->getFontManager() : nullptr;
}

RDFieldDefinitionInterface* DSReportDefinitionInterface::getGroupSelectionFormula() const
{
    return m_definition ? m_definition->getSelectionFormula(RDFieldDefinition::GroupSelection) : nullptr;
}

RDFieldDefinitionInterface* DSReportDefinitionInterface::getViewTimeSelectionFormula() const
{
    return m_definition ? m_definition->getSelectionFormula(RDFieldDefinition::ViewTimeSelection) : nullptr;
}

int32_t DSReportDefinitionInterface::getNReportAlerts(bool includeSubreports) const
{
    return m_definition ? m_definition->getNReportAlerts(includeSubreports) : 0;
}

RDReportAlert* DSReportDefinitionInterface::getReportAlert(int32_t index, bool includeSubreports) const
{
    return m_definition ? m_definition->getReportAlert(index, includeSubreports) : nullptr;
}

bool DSReportDefinitionInterface::convertsNullFieldsToDefault() const
{
    return getReportOptions().convertNullFieldToDefault != 0;
}

bool DSReportDefinitionInterface::convertsOtherNullsToDefault() const
{
    return getReportOptions().convertOtherNullsToDefault != 0;
}

// Asks the definition directly and, unlike the forwarding getters that fall back to none or 0,
// requires one; so do the string compare, server grouping and local sort getters below.
bool DSReportDefinitionInterface::isCaseSensitiveSQLData() const
{
    return m_definition->isCaseSensitiveSQLData();
}

bool DSReportDefinitionInterface::usesIndexForSpeed() const
{
    return getReportOptions().useIndexForSpeed != 0;
}

uint32_t DSReportDefinitionInterface::getConvertDateTimeType() const
{
    return getReportOptions().convertDateTimeType;
}

bool DSReportDefinitionInterface::selectsDistinctRecords() const
{
    return getReportOptions().enableSelectDistinctRecords != 0;
}

bool DSReportDefinitionInterface::verifiesOnEveryPrint() const
{
    return getReportOptions().verifyOnEveryPrint != 0;
}

int32_t DSReportDefinitionInterface::getStringCompareMode() const
{
    return m_definition->getStringCompareMode();
}

bool DSReportDefinitionInterface::performsGroupingOnServer() const
{
    return m_definition->getPerformGroupingOnServer() != 0;
}

bool DSReportDefinitionInterface::alwaysSortsLocally() const
{
    return m_definition->getAlwaysSortLocally() != 0;
}
