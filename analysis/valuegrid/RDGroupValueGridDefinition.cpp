/*
 * Charts the report's own groups: the grid holds copies of the options of consecutive report
 * groups, starting at its level, and summaries taken at the innermost of them. Beside the copies
 * runs a parallel list of the area pairs they came from, which the grid watches. A notice from a
 * pair or a summary, or a change of level, leads to both being rebuilt from the report, groups
 * first because the summaries depend on their number. Loading keeps just a count of groups, which
 * resolveReferences turns into copies once the report's groups exist.
 */
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RDGroupValueGridDefinition, RDStandardValueGridDefinition)

RDGroupValueGridDefinition::~RDGroupValueGridDefinition()
{
    // The watched pairs hold this grid as a dependent, so it must be taken off them before it is
    // gone.
    removeAllGroups();
}

// The report's lists are walked here rather than through its group
// lookups: while a report deletes its pairs, each one tells its dependants
// it goes after its slot was emptied, and the grid rebuilds then.
RDGroupAreaPair* RDGroupValueGridDefinition::reportGroupPair(int32_t offset) const
{
    RDReportDefinition* report = getReportDefinition();
    // Offsets count from the grid's level and over group pairs alone: with level 1 and offset 1,
    // wanted is 2 and the third group pair is returned. Null slots and pairs of other kinds do not
    // use up the count.
    int32_t wanted = getLevel() + offset;
    if (!report || wanted < 0)
        return nullptr;
    for (int32_t i = 0; i < report->getAreaPairCount(); ++i) {
        RDAreaPair* pair = report->getAreaPair(i);
        if (pair && pair->getKind() == RDAreaPairCode::GroupKind && wanted-- == 0)
            return static_cast<RDGroupAreaPair*>(pair);
    }
    return nullptr;
}

int32_t RDGroupValueGridDefinition::reportGroupCount() const
{
    // Counts the groups of the whole report, including those outside the grid's level; callers
    // subtract the level where they need to. Without a report the result is 0.
    RDReportDefinition* report = getReportDefinition();
    int32_t count = 0;
    for (int32_t i = 0; report && i < report->getAreaPairCount(); ++i) {
        const RDAreaPair* pair = report->getAreaPair(i);
        if (pair && pair->getKind() == RDAreaPairCode::GroupKind)
            ++count;
    }
    return count;
}

RDGroupAreaPair* RDGroupValueGridDefinition::getGroupAreaPair(int32_t index) const
{
    // Null can also come back for a valid index, when the copied options had no owner or the pair
    // has gone away.
    return index >= 0 && index < static_cast<int32_t>(m_groupAreaPairs.size())
        ? m_groupAreaPairs[static_cast<size_t>(index)]
        : nullptr;
}

void RDGroupValueGridDefinition::watch(RDGroupAreaPair* pair)
{
    if (pair)
        pair->addDependent(this);
}

void RDGroupValueGridDefinition::unwatch(RDGroupAreaPair* pair)
{
    if (pair)
        pair->removeDependent(this);
}

uint32_t RDGroupValueGridDefinition::addGroup(const RDGroupOptions& options)
{
    std::unique_ptr<RDGroupOptions> copy = copyGroup(options);
    if (!copy)
        return ReportError(Status::MemoryFull);
    // Read before the copy is moved into the list, after which the local pointer is empty.
    RDGroupAreaPair* owner = copy->getOwner();
    try {
        // Room for the pair is reserved before the group is added, so the push_back further down
        // cannot fail for lack of memory and leave a group without its slot in the pair list.
        m_groupAreaPairs.reserve(m_groupAreaPairs.size() + 1);
        groups().push_back(std::move(copy));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    m_groupAreaPairs.push_back(owner);
    watch(owner);
    return 0;
}

uint32_t RDGroupValueGridDefinition::replaceGroup(int32_t index, const RDGroupOptions& options)
{
    // An index out of range changes nothing and still counts as success.
    if (index < 0 || index >= getGroupCount())
        return 0;
    std::unique_ptr<RDGroupOptions> copy = copyGroup(options);
    if (!copy)
        return ReportError(Status::MemoryFull);
    RDGroupAreaPair* owner = copy->getOwner();
    groups()[static_cast<size_t>(index)] = std::move(copy);
    // The pairs stay in step with the groups: a copy of no group pair
    // watches none.
    unwatch(m_groupAreaPairs[static_cast<size_t>(index)]);
    m_groupAreaPairs[static_cast<size_t>(index)] = owner;
    watch(owner);
    return 0;
}

void RDGroupValueGridDefinition::removeGroup(int32_t index)
{
    if (index < 0 || index >= getGroupCount())
        return;
    // Both lists lose the same index, so the entries after it still match.
    groups().erase(groups().begin() + index);
    unwatch(m_groupAreaPairs[static_cast<size_t>(index)]);
    m_groupAreaPairs.erase(m_groupAreaPairs.begin() + index);
}

void RDGroupValueGridDefinition::removeAllGroups()
{
    RDStandardValueGridDefinition::removeAllGroups();
    std::vector<RDGroupAreaPair*> pairs;
    // The member list is already empty while the old pairs are being unwatched. Slots cleared by
    // update are null and are passed over by unwatch.
    pairs.swap(m_groupAreaPairs);
    for (RDGroupAreaPair* pair : pairs)
        unwatch(pair);
}

void RDGroupValueGridDefinition::rebuildGroups()
{
    // Worked out before removeAllGroups, which brings getGroupCount to 0. The number of groups can
    // stay or shrink here but not grow: a grid of 3 groups at level 1 in a report of 3 groups is
    // left with 2, the report's second and third.
    const int32_t count = std::min(getGroupCount(), std::max(reportGroupCount() - getLevel(), 0));
    removeAllGroups();
    // A copy that cannot be made leaves the chart one group short; the
    // next change rebuilds it.
    for (int32_t i = 0; i < count; ++i) {
        if (RDGroupAreaPair* pair = reportGroupPair(i))
            static_cast<void>(addGroup(pair->getGroupOptions()));
    }
}

void RDGroupValueGridDefinition::rebuildSummaries()
{
    // While loaded groups are still pending, the group count does not yet say where the summaries
    // belong, so they are left as they are.
    if (m_pendingGroupCount != 0 || getSummaryCount() == 0)
        return;
    // The first summary is the model: its settings are read now, all summaries are then removed,
    // and at most one is made again at the innermost charted group.
    auto* first = dynamic_cast<RDSummaryFieldDefinition*>(getSummaryField(0));
    if (!first)
        return;
    RDFieldDefinition* summarized = first->getSummarizedField();
    RDFieldDefinition* second = first->getSecondField();
    const int32_t operation = first->getOperation();
    const int32_t parameter = first->getOperationParameter();
    const int16_t percentageFlag = first->getPercentageFlag();
    int32_t percentageLevel = first->getPercentageGroupNumber();
    const bool percentage = first->isPercentageSummary();
    // Saved while still unset, so later rebuilds remember the level wanted at first and not one
    // already lowered below.
    if (percentage && m_savedPercentageLevel == UnsetPercentageLevel)
        m_savedPercentageLevel = percentageLevel;
    // The summarized field must outlive the summaries that go now.
    if (summarized)
        summarized->addUse();
    if (second)
        second->addUse();
    removeAllSummaryFields();
    const int32_t count = std::min(getGroupCount(), reportGroupCount());
    RDGroupAreaPair* innermost = count > 0 ? reportGroupPair(count - 1) : nullptr;
    auto* manager = getReportDefinition() ? dynamic_cast<RDFieldManager*>(getReportDefinition()->getFieldManager())
                                          : nullptr;
    if (innermost && summarized && manager) {
        const int32_t groupLevel = innermost->getLevel();
        // A percentage must refer to a level outside the group it is taken at. With a saved level
        // of 2 and the innermost group moving to level 1, the 2 becomes 0. If that group then
        // moves to level 2, the 0 becomes 1, and at level 3 it returns to the saved 2. At group
        // level 0 the result stays 0.
        if (percentage) {
            if (percentageLevel < groupLevel && percentageLevel < m_savedPercentageLevel)
                percentageLevel = groupLevel > m_savedPercentageLevel ? m_savedPercentageLevel : groupLevel - 1;
            else if (percentageLevel >= groupLevel)
                percentageLevel = std::max(groupLevel - 1, 0);
        }
        RDSummaryFieldDefinition* made = nullptr;
        if (manager->createSummaryField(innermost, summarized, operation, second, parameter, made, 0, percentageLevel,
                percentageFlag)
            == 0) {
            (void)made->refreshValueType();
            addSummaryField(made);
        }
    }
    // The holds are given up after the new summary has been made from these fields.
    if (second)
        second->releaseUse();
    if (summarized)
        summarized->releaseUse();
}

void RDGroupValueGridDefinition::setAreaPair(RDAreaPair* pair)
{
    // The level is taken before the base class stores the new pair, since that may change it. An
    // unchanged level needs no rebuild.
    const uint16_t before = getLevel();
    RDStandardValueGridDefinition::setAreaPair(pair);
    if (!pair) {
        removeAllGroups();
        removeAllSummaryFields();
        return;
    }
    if (getLevel() != before) {
        rebuildGroups();
        rebuildSummaries();
    }
}

void RDGroupValueGridDefinition::update(CSObject* sender, int32_t hint, void*)
{
    // Other hints do not affect which groups are charted or where they stand, so they are ignored.
    if (hint != 2 && hint != RDAreaPair::RenumberedHint && hint != RDGroupOptions::OwnerChangedHint)
        return;
    if (hint == 2) {
        // What goes away is no longer touched.
        forgetSummaryField(sender);
        // The slot is cleared and not erased, so that the pair list stays as long as the group
        // list; the rebuild that follows then skips it when unwatching.
        for (RDGroupAreaPair*& pair : m_groupAreaPairs) {
            if (pair && static_cast<CSObject*>(pair) == sender)
                pair = nullptr;
        }
    }
    RDReportDefinition* report = getReportDefinition();
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    // A closing document is taking its pairs and fields apart, so everything is dropped and
    // nothing is rebuilt from them.
    if (document && document->isClosing()) {
        removeAllSummaryFields();
        removeAllGroups();
        return;
    }
    rebuildGroups();
    rebuildSummaries();
}

uint32_t RDGroupValueGridDefinition::resolveReferences()
{
    const int32_t pending = m_pendingGroupCount;
    // Reset before the groups are added, so a second call adds nothing and rebuildSummaries is no
    // longer held back. Report groups that do not exist are passed over: 3 pending in a report
    // with 2 groups from the level on gives 2.
    m_pendingGroupCount = 0;
    for (int32_t i = 0; i < pending; ++i) {
        RDGroupAreaPair* pair = reportGroupPair(i);
        if (!pair)
            continue;
        if (uint32_t status = addGroup(pair->getGroupOptions()))
            return status;
    }
    return 0;
}

uint32_t RDGroupValueGridDefinition::store(CSRecordArchive& archive)
{
    const RDFieldManagerInterface* manager = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    // The first status other than 0 is carried through and skips the remaining writes.
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    status = status ? status : archive.writeWord(getLevel());
    status = status ? status : archive.writeDword(static_cast<uint32_t>(getSummaryCount()));
    for (int32_t i = 0; !status && i < getSummaryCount(); ++i)
        status = RDFieldManagerInterface::storeFieldDefinitionName(manager, getSummaryField(i), archive);
    // Just the number of groups is written, because their options are copied again from the report
    // after loading.
    status = status ? status : archive.writeDword(static_cast<uint32_t>(getGroupCount()));
    status = status ? status : archive.endRecord();
    status = status ? status : archive.beginRecord(EndTag, RecordVersion, 4);
    return status ? status : archive.endRecord();
}

uint32_t RDGroupValueGridDefinition::loadRecord(CSRecordArchive& archive, uint32_t)
{
    const RDFieldManagerInterface* manager = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    uint16_t level = 0;
    uint32_t summaries = 0;
    uint32_t status = archive.readWord(level);
    status = status ? status : archive.readDword(summaries);
    for (uint32_t i = 0; !status && i < summaries; ++i) {
        RDFieldDefinitionInterface* field = nullptr;
        uint32_t counter = 0;
        status = RDFieldManagerInterface::loadFieldDefinitionName(manager, field, archive, counter);
        if (!status)
            addSummaryField(field ? field->asFieldDefinition() : nullptr);
    }
    uint32_t groupCount = 0;
    status = status ? status : archive.readDword(groupCount);
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    // Level and group count are taken over once the record has been read to its end. The groups
    // themselves wait for resolveReferences.
    setLevel(level);
    // A stored count above 25 is cut to 25, which also keeps it within the 16-bit member.
    m_pendingGroupCount = static_cast<uint16_t>(std::min<uint32_t>(groupCount, 25));
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if ((status = archive.findRecord(EndTag, version, StopTag, length)))
        return status;
    return archive.endRecordRead();
}

uint32_t RDGroupValueGridDefinition::storeLegacy(CSArchive& archive)
{
    // The order here is level, groups, summaries, unlike the record form, where the group count
    // comes last; loadLegacy reads in this same order.
    uint32_t status = archive.writeShortSafe(static_cast<int16_t>(getLevel()));
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(getGroupCount()));
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(getSummaryCount()));
    for (int32_t i = 0; !status && i < getSummaryCount(); ++i) {
        const RDFieldDefinition* field = getSummaryField(i);
        status = field ? field->writeIdentity(archive) : ReportError(Status::NotSupported);
    }
    return status;
}

uint32_t RDGroupValueGridDefinition::loadLegacy(CSArchive& archive)
{
    RDReportDefinition* report = getReportDefinition();
    auto* manager = report ? dynamic_cast<RDFieldManager*>(report->getFieldManager()) : nullptr;
    if (!manager)
        return ReportError(Status::NotSupported);
    uint16_t level = 0;
    uint16_t pending = 0;
    uint16_t summaries = 0;
    uint32_t status = archive.readWordSafe(level);
    status = status ? status : archive.readWordSafe(pending);
    status = status ? status : archive.readWordSafe(summaries);
    if (status)
        return status;
    // Must come before the lookup below, because reportGroupPair adds the level to its offset.
    // Level 1 with 2 pending groups asks for offset 1, the report's third group.
    setLevel(level);
    m_pendingGroupCount = pending;
    // The summaries are taken at the innermost charted group; a grid of no
    // group still carries its references, which are read all the same so
    // that what follows stays in place.
    RDAreaPair* pair = pending > 0 ? static_cast<RDAreaPair*>(reportGroupPair(pending - 1))
                                   : report->getAreaPairByLevel(level);
    if (pending > 0 && !pair)
        return ReportError(Status::InvalidReportSchema);
    // Without a pair, a header area or a section in it, the references are read with a null
    // section.
    RDArea* header = pair ? pair->getHeaderArea() : nullptr;
    RDSection* section = header && header->getSectionCount() > 0 ? header->getSection(0) : nullptr;
    for (uint16_t i = 0; i < summaries; ++i) {
        RDFieldDefinition* field = nullptr;
        if ((status = manager->loadFieldDefinitionRef(archive, section, field)))
            return status;
        addSummaryField(field);
    }
    // In this form the groups are resolved at once, so they are in place when the call returns.
    return resolveReferences();
}
