/*
 * Works out, level by level, how each summary of a report gets its value: folded from records,
 * derived from an equivalent on a deeper level, or not computed. `create` is the way in; it runs
 * `build`, which loads the summaries of all levels, builds the levels from the report inwards, and
 * then lists cross-tabs, dependencies between levels, sort fields and percentage completion. The
 * order matters, because each later step reads what the earlier ones filed. A level's own
 * summaries have the same index in m_summariesByLevel and in its summary list, and copies made as
 * percentage bases follow after them.
 */
#include "totals/tree/DSTotallerInfo.h"

#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "platform/user/MessageBox.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSLevelCrossTab.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"

#include <algorithm>
#include <new>
#include <sstream>

namespace {

// Tells the host that a summary of a stored report is not computed.
void warnNotComputed(const RDSummaryFieldDefinition& summary)
{
    CSString text;
    CSString caption;
    (void)text.formatResource(DSTotallerStatus::SummaryOfPrintTimeField, {summary.getLongName()});
    (void)caption.loadStringSafe(DSTotallerStatus::Group);
    // The call returns once the user has closed the box, so building the info waits here.
    MessageBoxW(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

// Leaves the group level out of the comparison on purpose of its use: findEquivalent looks for the
// same calculation on another level.
bool sameSummary(const RDSummaryFieldDefinition& a, const RDSummaryFieldDefinition& b)
{
    return a.getSummarizedField() == b.getSummarizedField() && a.getOperation() == b.getOperation() &&
        a.getSecondField() == b.getSecondField() && a.getOperationParameter() == b.getOperationParameter();
}

} // namespace

DSTotallerInfo::DSTotallerInfo(bool strict, bool deriveFromDeeper, uint16_t firstSummarisedLevel)
    : m_strict(strict ? 1 : 0), m_deriveFromDeeper(deriveFromDeeper ? 1 : 0),
      m_firstSummarisedLevel(firstSummarisedLevel)
{
}

DSTotallerInfo::~DSTotallerInfo() = default;

void DSTotallerInfo::release()
{
    // A count that is already 0 also deletes, which keeps it from being decremented below zero.
    if (m_useCount == 0 || --m_useCount == 0)
        delete this;
}

// On success the caller owns one use and gives it up with `release`; on failure `made` stays null
// and nothing is left to release.
uint32_t DSTotallerInfo::create(DSTotallerInfo*& made, const DSTotallerInfoSource& source, bool strict,
    bool deriveFromDeeper, uint16_t firstSummarisedLevel)
{
    made = nullptr;
    auto* info = new (std::nothrow) DSTotallerInfo(strict, deriveFromDeeper, firstSummarisedLevel);
    if (!info)
        return ReportError(Status::MemoryFull);
    uint32_t status = Status::Ok;
    try {
        // The containers and make_unique calls in `build` report lack of memory by throwing, which
        // is turned into a status here. Other exceptions pass through.
        status = info->build(source);
    } catch (const std::bad_alloc&) {
        status = ReportError(Status::MemoryFull);
    }
    if (status != Status::Ok) {
        // No use has been taken yet, so the half-built info is deleted directly.
        delete info;
        return status;
    }
    info->addRef();
    made = info;
    return Status::Ok;
}

uint32_t DSTotallerInfo::build(const DSTotallerInfoSource& source)
{
    // At most 25 group levels are kept, plus the report as level 0. A source with 30 groups gives
    // groups = 25 and levels = 26, and its deeper groups are left out.
    const uint16_t groups = std::min<uint16_t>(source.getGroupCount(), 25);
    const auto levels = static_cast<uint16_t>(groups + 1);
    m_compareRoutine = source.getStringCompare(m_compareContext);
    // Loaded for all levels before any is built, because buildLevel searches the deeper levels for
    // equivalent summaries.
    for (uint16_t level = 0; level < levels; ++level)
        m_summariesByLevel.push_back(source.getSummaries(level));

    m_report = std::make_unique<DSReportSubtotalInfo>(this);
    if (const uint32_t status = m_report->initialize(levels))
        return status;
    if (const uint32_t status = buildLevel(*m_report, 0))
        return status;
    m_spillLevelCount = source.getSpillLevelCount();

    // Outer levels come first: a percentage files its base copy in an outer level, which must
    // already exist and hold its own summaries, or their indices would shift.
    for (uint16_t level = 1; level < levels; ++level) {
        auto group = std::make_unique<DSGroupSubtotalInfo>(this, level);
        if (const uint32_t status = group->initialize(levels))
            return status;
        m_groups.push_back(std::move(group));
        DSGroupSubtotalInfo& info = *m_groups.back();
        if (const uint32_t status = buildLevel(info, level))
            return status;
        info.setSectionOption(source.getSectionOption(level));
        if (const RDGroupOptions* options = source.getGroupOptions(level))
            info.takeGroupOptions(*options);
    }
    for (uint16_t level = 0; level < levels; ++level)
        if (const uint32_t status = listCrossTabs(source, level))
            return status;
    // Follows the listing by level, since a cross-tab already filed under a level is skipped here.
    if (const uint32_t status = listSecondPassCrossTabs(source))
        return status;
    // Once every level (and every percentage's base copy) is filed: the
    // outermost level that derives from each group level.
    for (uint16_t level = 1; level < levels; ++level) {
        // A level that no outer level derives from names itself. If level 1 derives a summary from
        // level 3 and the report does not, the search for level 3 passes 0, stops at 1 and stores
        // 1.
        uint16_t dependent = level;
        for (uint16_t outer = 0; outer < level; ++outer) {
            if (getSubtotalInfo(outer)->getDerivedIndices(level).getSize() > 0) {
                dependent = outer;
                break;
            }
        }
        m_groups[level - 1]->setOutermostDependentLevel(dependent);
    }

    // Each sort field on a summary also sorts the groups of the summary's
    // level: the record sorts and then the sorts of groups by their
    // summaries (the only ones that top-N keeps or cuts by).
    const auto fileSortField = [&](std::vector<std::unique_ptr<RDSortField>>& copies, const RDSortField& field) {
        // The info owns the copies while a group's sort list holds plain pointers to them. Each
        // copy is allocated on its own, so growth of the vector does not move it.
        copies.push_back(std::make_unique<RDSortField>(field.getField(), field.getDirection()));
        RDSortField* copy = copies.back().get();
        const int32_t level = copy->getField() ? copy->getField()->getGroupNumberOfSummary() : -1;
        // A summary of the report, or a field that belongs to no group level, gives a number below
        // 1; its sort field is kept in the list but attached to no group.
        if (level >= 1 && level <= groups)
            m_groups[level - 1]->addGroupSortField(copy);
    };
    // Record sorts are filed before group sorts, so they also come first in a group's own list of
    // sort fields.
    for (int32_t i = 0; i < source.getRecordSortFieldCount(); ++i)
        if (const RDSortField* field = source.getRecordSortField(i))
            fileSortField(m_recordSortFields, *field);
    for (int32_t i = 0; i < source.getGroupSortFieldCount(); ++i)
        if (const RDSortField* field = source.getGroupSortField(i))
            fileSortField(m_groupSortFields, *field);
    // Reads the percentage lists of all levels, so it has to follow the building of the last one.
    computePercentageCompletion();
    return Status::Ok;
}

// Searches levels `from` to `to`, both included, outermost first, and returns the first match.
// `level` and `index` are left untouched when nothing matches, and a range with `from` above `to`
// finds nothing.
bool DSTotallerInfo::findEquivalent(const RDSummaryFieldDefinition& summary, uint16_t from, uint16_t to,
    uint16_t& level, uint16_t& index) const
{
    for (uint16_t candidate = from; candidate <= to && candidate < m_summariesByLevel.size(); ++candidate) {
        const auto& summaries = m_summariesByLevel[candidate];
        for (size_t i = 0; i < summaries.size(); ++i) {
            if (summaries[i]->isGroupSummary() && sameSummary(*summaries[i], summary)) {
                level = candidate;
                index = static_cast<uint16_t>(i);
                return true;
            }
        }
    }
    return false;
}

// Makes one info for each summary of the level, decides where its value comes from, and files its
// index in the list that matches the decision. Indices in the accumulated list are fed by records
// or own values, those in a derived list by the level it is kept for.
uint32_t DSTotallerInfo::buildLevel(DSSubtotalInfo& level, uint16_t levelNumber)
{
    DSSummaryInfoList& infos = *level.getSummaryInfos();
    const auto innermost = static_cast<uint16_t>(m_summariesByLevel.size() - 1);
    const auto& summaries = m_summariesByLevel[levelNumber];
    for (size_t k = 0; k < summaries.size(); ++k) {
        RDSummaryFieldDefinition* summary = summaries[k];
        const auto index = static_cast<uint16_t>(k);
        DSSummaryInfo* info = nullptr;
        uint32_t status = DSSummaryInfo::create(summary, m_compareRoutine, m_compareContext, info);
        // This status is not a failure of the build. Keeping a placeholder holds the summary's
        // index, so that the summaries after it still match m_summariesByLevel.
        if (status == DSTotallerStatus::SummaryOfPrintTimeField) {
            // A stored report may hold one: it stays in its place, reads no
            // value, and the host is told which it is.
            warnNotComputed(*summary);
            status = DSSummaryInfo::createNotComputed(summary, m_compareRoutine, m_compareContext, info);
        }
        if (status)
            return status;
        // Until the list has taken the info it is held here alone, so a failed add has to release
        // it.
        if (!infos.add(info)) {
            info->release();
            return ReportError(Status::MemoryFull);
        }
        // Tested first, so that a placeholder made above is not given a derivation by the branches
        // below.
        if (info->getDerivationKind() == DSSummaryInfo::NotComputed) {
            // Already decided.
        } else if (levelNumber < m_firstSummarisedLevel) {
            // Levels above the first summarised one are not computed from records or from deeper
            // levels; with a first level of 2, this covers levels 0 and 1.
            info->setDerivationKind(DSSummaryInfo::NotComputed);
        } else if (m_deriveFromDeeper && levelNumber == innermost) {
            // The innermost level has nothing deeper to derive from. In strict mode its summaries
            // take their own value and name themselves as the source; otherwise they are folded
            // from records.
            info->setDerivationKind(m_strict ? DSSummaryInfo::FromOwnValue : DSSummaryInfo::FromRecords);
            if (m_strict)
                info->setOverride(summary, levelNumber, index);
        } else if (m_deriveFromDeeper) {
            uint16_t sourceLevel = 0;
            uint16_t sourceIndex = 0;
            // The nearest deeper level with the same summary wins. With one sum on levels 0, 2 and
            // 3, where 3 is innermost, level 0 derives from 2, level 2 from 3, and level 3 reads
            // the records when not strict.
            if (findEquivalent(*summary, static_cast<uint16_t>(levelNumber + 1), innermost, sourceLevel, sourceIndex)) {
                info->setDerivationKind(DSSummaryInfo::FromDeeperLevel);
                info->setOverride(m_summariesByLevel[sourceLevel][sourceIndex], sourceLevel, sourceIndex);
            } else if (m_strict) {
                // Strict mode does not fall back to records, so a summary without a deeper
                // equivalent fails the whole build.
                return ReportError(Status::NotSupported);
            } else {
                info->setDerivationKind(DSSummaryInfo::FromRecords);
            }
        } else {
            info->setDerivationKind(DSSummaryInfo::FromRecords);
        }
        // A summary that is not computed matches no case and enters neither list, though it keeps
        // its place among the infos.
        switch (info->getDerivationKind()) {
        case DSSummaryInfo::FromRecords:
        case DSSummaryInfo::FromOwnValue:
            if (!level.getAccumulatedIndices().add(index))
                return ReportError(Status::MemoryFull);
            break;
        case DSSummaryInfo::FromDeeperLevel:
            // Filed under the level the value comes from, so the indices that depend on one deeper
            // level can be fetched together.
            if (!level.derivedIndices(info->getOverrideLevel())->add(index))
                return ReportError(Status::MemoryFull);
            break;
        default:
            break;
        }
        const int32_t base = summary->isPercentageSummary() ? summary->getPercentageGroupNumber() : -1;
        // Only a base on a strictly outer level needs a copy. A summary on level 2 that is a
        // percentage of level 0 gets one; -1 marks a summary without a base.
        if (base >= 0 && base < levelNumber) {
            if (const uint32_t copyStatus = addPercentageBaseCopy(*info, static_cast<uint16_t>(base), levelNumber))
                return copyStatus;
        }
    }
    // The cross-tabs and detail-data grids of the level's sections are
    // listed (addCrossTab) by the analysis objects that define them.
    for (uint16_t i = 0; i < infos.getSize(); ++i) {
        // Base copies that deeper levels add to this level arrive after this loop has run, so they
        // do not enter the percentage list.
        DSSummaryInfo* info = infos.getAt(i);
        if (info->isPercentageSummary() && !level.getPercentageSummaryInfos()->add(info))
            return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Adds a copy of the percentage summary to the outer level, where it serves as the total to divide
// by. `ownLevel` is the level of the percentage itself and bounds the search for a source.
uint32_t DSTotallerInfo::addPercentageBaseCopy(const DSSummaryInfo& info, uint16_t baseLevel, uint16_t ownLevel)
{
    DSSubtotalInfo* base = getSubtotalInfo(baseLevel);
    if (!base)
        return ReportError(Status::NotSupported);
    DSSummaryInfo* copy = nullptr;
    if (const uint32_t status = info.createCopy(copy))
        return status;
    copy->setPercentageBaseCopy(true);
    if (!base->getSummaryInfos()->add(copy)) {
        copy->release();
        return ReportError(Status::MemoryFull);
    }
    // The copy was appended last, so its index is the new size less one: a base level with three
    // summaries gives its first copy index 3.
    const auto index = static_cast<uint16_t>(base->getSummaryInfos()->getSize() - 1);
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(info.getSummaryField());
    uint16_t sourceLevel = 0;
    uint16_t sourceIndex = 0;
    // The base is the same summary's total over the outer group: over an
    // analysis object's records it is folded from them; in a report it is
    // derived from the first deeper level that computes it.
    if (isDetailTotallerInfo()) {
        if (!base->getAccumulatedIndices().add(index))
            return ReportError(Status::MemoryFull);
    } else if (summary && findEquivalent(*summary, static_cast<uint16_t>(baseLevel + 1), ownLevel, sourceLevel, sourceIndex)) {
        copy->setDerivationKind(DSSummaryInfo::FromDeeperLevel);
        copy->setOverride(m_summariesByLevel[sourceLevel][sourceIndex], sourceLevel, sourceIndex);
        if (!base->derivedIndices(sourceLevel)->add(index))
            return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Walks from the innermost level outwards and notes, at the outermost base that a run of
// percentages needs, the deepest level of those percentages. With levels 0 to 3 and one percentage
// on level 3 of level 1, the entries become 0 3 0 0. Adding one on level 2 of level 0 joins the
// two runs, and the entries become 3 0 0 0.
void DSTotallerInfo::computePercentageCompletion()
{
    const auto levels = static_cast<uint16_t>(m_groups.size() + 1);
    m_percentageCompletion.assign(levels, 0);
    uint16_t lowestBase = levels;
    uint16_t deepestPending = 0;
    for (int32_t level = levels - 1; level >= 0; --level) {
        if (level <= lowestBase) {
            m_percentageCompletion[level] = deepestPending;
            // `levels` lies above any real level and means that no base is pending, so the test
            // above succeeds again on the next level and stores 0 there.
            lowestBase = levels;
            deepestPending = 0;
        }
        const DSSummaryInfoList& percentages = *getSubtotalInfo(static_cast<uint16_t>(level))->getPercentageSummaryInfos();
        for (uint16_t i = 0; i < percentages.getSize(); ++i) {
            const int32_t base = percentages.getAt(i)->getSummaryField()->getPercentageGroupNumber();
            if (base >= 0 && base < lowestBase)
                lowestBase = static_cast<uint16_t>(base);
            // As the walk goes outwards, a level that is already pending is deeper than this one
            // and is kept; the test holds when nothing is pending or for further percentages of
            // the same level.
            if (deepestPending <= level)
                deepestPending = static_cast<uint16_t>(level);
        }
    }
}

// Level 0 is the report and level L is entry L - 1 of m_groups. Null past the last group, which
// the loops here avoid by stopping at m_groups.size().
DSSubtotalInfo* DSTotallerInfo::getSubtotalInfo(uint16_t level) const
{
    if (level == 0)
        return m_report.get();
    return level <= m_groups.size() ? m_groups[level - 1].get() : nullptr;
}

// Null for the report as well, because it has no group settings.
DSGroupSubtotalInfo* DSTotallerInfo::getGroupSubtotalInfo(uint16_t level) const
{
    return level >= 1 && level <= m_groups.size() ? m_groups[level - 1].get() : nullptr;
}

const std::vector<RDSummaryFieldDefinition*>& DSTotallerInfo::getSummaries(uint16_t level) const
{
    // Static, so that the reference returned for a level past the last stays valid after the call.
    static const std::vector<RDSummaryFieldDefinition*> none;
    return level < m_summariesByLevel.size() ? m_summariesByLevel[level] : none;
}

bool DSTotallerInfo::needsGroupSort() const
{
    if (!m_recordSortFields.empty())
        return true;
    for (const auto& group : m_groups) {
        // A hierarchy counts when both its fields are set and differ.
        if (group->isHierarchical() && group->getHierarchyInstanceField() && group->getHierarchyParentField() &&
            group->getHierarchyInstanceField() != group->getHierarchyParentField())
            return true;
    }
    return false;
}

// Refuses when the order of the groups depends on more than plain sorting by value: sorts on
// records or summaries, original order, or a hierarchy. A hierarchical group blocks spilling even
// if its fields are missing or equal, which needsGroupSort lets pass.
bool DSTotallerInfo::canSpill() const
{
    if (needsGroupSort())
        return false;
    for (const auto& group : m_groups) {
        if (group->getGroupSortKind() != DSGroupSubtotalInfo::NoGroupSort ||
            group->getSortDirection() == RDGroupOptions::OriginalOrder || group->isHierarchical())
            return false;
    }
    return true;
}

bool DSTotallerInfo::sortsGroupsBySummaries() const
{
    for (const auto& group : m_groups)
        if (group->getGroupSortKind() != DSGroupSubtotalInfo::NoGroupSort)
            return true;
    return false;
}

uint16_t DSTotallerInfo::getCrossTabCount() const
{
    size_t count = 0;
    for (uint16_t level = 0; level <= m_groups.size(); ++level)
        count += getSubtotalInfo(level)->getCrossTabInfos().size();
    // Capped at 65535, as a larger count would wrap in the 16-bit result: 65536 would come back as
    // 0. Second-pass cross-tabs are not part of the count.
    return static_cast<uint16_t>(std::min<size_t>(count, 0xFFFF));
}

uint16_t DSTotallerInfo::getLevelCountForWriting() const
{
    // The larger of the two counts: a spill level count of 5 over 3 real levels gives 5, and one
    // of 2 gives 3.
    return std::max<uint16_t>(m_spillLevelCount, static_cast<uint16_t>(m_groups.size() + 1));
}

bool DSTotallerInfo::hasUnusedSummary() const
{
    for (uint16_t level = 0; level <= m_groups.size(); ++level) {
        const DSSummaryInfoList& infos = *getSubtotalInfo(level)->getSummaryInfos();
        for (uint16_t i = 0; i < infos.getSize(); ++i) {
            const RDFieldDefinition* summary = infos.getAt(i)->getSummaryFieldDefinition();
            if (summary && summary->getUseCount() == 0)
                return true;
        }
    }
    return false;
}

uint32_t DSTotallerInfo::listCrossTabs(const DSTotallerInfoSource& source, uint16_t level)
{
    for (RDReportObject* object : source.getSectionObjects(level)) {
        DSCrossTabTotallerInfo::Description description;
        // Section objects that cannot be described as a cross-tab are passed over, not reported as
        // errors.
        if (!DescribeCrossTab(*object, description))
            continue;
        std::unique_ptr<DSCrossTabTotallerInfo> made;
        if (const uint32_t status = DSCrossTabTotallerInfo::create(this, description, made))
            return status;
        if (const uint32_t status = addCrossTab(level, std::move(made)))
            return status;
    }
    return Status::Ok;
}

uint32_t DSTotallerInfo::listSecondPassCrossTabs(const DSTotallerInfoSource& source)
{
    for (RDReportObject* object : source.getCrossTabObjects()) {
        uint16_t level = 0;
        DSCrossTabTotallerInfo::Description description;
        // Keeps the cross-tabs that no level has listed. The level found is not needed; the call
        // serves as a test for membership.
        if (findCrossTabLevel(object, level) || !DescribeCrossTab(*object, description))
            continue;
        std::unique_ptr<DSCrossTabTotallerInfo> made;
        if (const uint32_t status = DSCrossTabTotallerInfo::create(this, description, made))
            return status;
        m_secondPassCrossTabs.push_back(std::move(made));
    }
    return Status::Ok;
}

// Takes ownership of the cross-tab in either case: on failure it is destroyed when the call ends.
uint32_t DSTotallerInfo::addCrossTab(uint16_t level, std::unique_ptr<DSCrossTabTotallerInfo> crossTab)
{
    DSSubtotalInfo* info = getSubtotalInfo(level);
    if (!info || !crossTab)
        return ReportError(Status::NotSupported);
    info->m_crossTabs.push_back(std::move(crossTab));
    return Status::Ok;
}

uint32_t DSTotallerInfo::addDetail(uint16_t level, DSTotallerInfo* detail)
{
    DSSubtotalInfo* info = getSubtotalInfo(level);
    if (!info || !detail || !detail->isDetailTotallerInfo())
        return ReportError(Status::NotSupported);
    // The use is taken after the pointer is stored, so if push_back throws, the count of `detail`
    // is unchanged.
    info->m_details.push_back(detail);
    detail->addRef();
    return Status::Ok;
}

// Looks through the levels first and the second-pass cross-tabs after them. A match without a
// grand total is skipped, so null can mean an unknown object or one that has no totals.
DSSummaryInfoList* DSTotallerInfo::getCrossTabSummaryInfos(const RDReportObject* object) const
{
    for (uint16_t level = 0; level <= m_groups.size(); ++level) {
        for (const auto& crossTab : getSubtotalInfo(level)->getCrossTabInfos()) {
            if (crossTab->getCrossTabObject() == object && crossTab->getGrandTotalInfo())
                return crossTab->getGrandTotalInfo()->getSummaryInfos();
        }
    }
    for (const auto& crossTab : m_secondPassCrossTabs)
        if (crossTab->getCrossTabObject() == object && crossTab->getGrandTotalInfo())
            return crossTab->getGrandTotalInfo()->getSummaryInfos();
    return nullptr;
}

// Does not search the second-pass cross-tabs, since they belong to no level. A miss sets `level`
// to 0, which is also the report's level, so callers must go by the return value.
bool DSTotallerInfo::findCrossTabLevel(const RDReportObject* object, uint16_t& level) const
{
    for (level = 0; level <= m_groups.size(); ++level) {
        for (const auto& crossTab : getSubtotalInfo(level)->getCrossTabInfos()) {
            if (crossTab->getCrossTabObject() == object)
                return true;
        }
    }
    level = 0;
    return false;
}

namespace {

// Indices 0, 2 and 5 are written as [0 2 5], and an empty list as [].
void describeIndices(std::ostringstream& text, const CSDWordArray& indices)
{
    text << '[';
    for (int32_t i = 0; i < indices.getSize(); ++i)
        text << (i ? " " : "") << indices.getAt(i);
    text << ']';
}

const char* kindName(uint32_t kind)
{
    switch (kind) {
    case DSSummaryInfo::FromRecords:
        return "records";
    case DSSummaryInfo::FromOwnValue:
        return "own value";
    case DSSummaryInfo::NotComputed:
        return "not computed";
    case DSSummaryInfo::FromDeeperLevel:
        return "deeper";
    default:
        return "?";
    }
}

} // namespace

// Writes the finished plan as text: a header line, then for each level its summaries with their
// sources and its index lists, and last the percentage completion entries in level order.
std::string DSTotallerInfo::describe() const
{
    std::ostringstream text;
    text << "levels " << m_groups.size() + 1 << ", strict " << m_strict << ", derive from deeper "
         << m_deriveFromDeeper << ", first summarised " << m_firstSummarisedLevel << '\n';
    for (uint16_t level = 0; level <= m_groups.size(); ++level) {
        const DSSubtotalInfo& info = *getSubtotalInfo(level);
        text << "level " << level;
        // Null on level 0, so the report's line shows no sort or dependent level.
        if (const DSGroupSubtotalInfo* group = getGroupSubtotalInfo(level))
            text << ": sort " << group->getSortDirection() << ", outermost dependent "
                 << group->getOutermostDependentLevel();
        text << '\n';
        const DSSummaryInfoList& infos = *info.getSummaryInfos();
        for (uint16_t i = 0; i < infos.getSize(); ++i) {
            const DSSummaryInfo& summary = *infos.getAt(i);
            text << "  " << i << ": operation " << summary.getOperation() << ", " << kindName(summary.getDerivationKind());
            if (summary.getDerivationKind() == DSSummaryInfo::FromDeeperLevel)
                text << " from level " << summary.getOverrideLevel() << " index " << summary.getOverrideIndex();
            if (summary.isPercentageSummary())
                text << ", percentage of level " << summary.getSummaryField()->getPercentageGroupNumber();
            if (summary.isPercentageBaseCopy())
                text << ", base copy";
            text << '\n';
        }
        text << "  accumulated ";
        describeIndices(text, info.getAccumulatedIndices());
        // Source levels that feed nothing are left out to keep the line short.
        for (uint16_t source = 0; source < info.getDerivedLevelCount(); ++source) {
            if (info.getDerivedIndices(source).getSize() > 0) {
                text << ", from level " << source << ' ';
                describeIndices(text, info.getDerivedIndices(source));
            }
        }
        text << ", percentages " << info.getPercentageSummaryInfos()->getSize() << '\n';
    }
    text << "percentage completion";
    for (uint16_t entry : m_percentageCompletion)
        text << ' ' << entry;
    text << '\n';
    return text.str();
}
