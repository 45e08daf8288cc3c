/*
 * Manages the summaries, groups and two sort lists of a chart's detail value grid, and reads and
 * writes them in a record form and a legacy form. Summaries listed in m_ownedSummaries are deleted
 * by the grid; others are just referred to. Sort fields point at summaries, so removing or
 * replacing a summary drops its sort fields first, and both loaders read the summaries before the
 * sort lists. m_summarizeFlags runs parallel to the summaries by index. Fields from addLegacyField
 * wait until resolveReferences turns them into owned summaries.
 */
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"

#include "analysis/valuegrid/ValueGridSortList.h"
#include "analysis/valuegrid/ValueGridWarnings.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(RDDetailValueGridDefinition, RDStandardValueGridDefinition)

namespace {

bool isPrintTimeField(const RDFieldDefinitionInterface* field)
{
    // A null field, or one that is not an RDFieldDefinition, counts as not print-time.
    const RDFieldDefinition* definition = field ? field->asFieldDefinition() : nullptr;
    return definition && RDSummaryFieldDefinitionBase::IsPrintTimeValue(definition);
}

// Every field a visit reaches.
class FieldCollector : public RDFieldReferenceVisitor {
public:
    void visitField(RDFieldDefinitionInterface* field) override { fields.push_back(field); }
    // Borrowed pointers in the order visited; a field visited twice is listed twice.
    std::vector<RDFieldDefinitionInterface*> fields;
};

RDFieldManager* fieldManagerOf(RDReportDefinition* report)
{
    // Null without a report, and also when the report's manager is some other implementation of
    // the interface; loading refuses to go on in that case.
    return report ? dynamic_cast<RDFieldManager*>(report->getFieldManager()) : nullptr;
}

} // namespace

RDDetailValueGridDefinition::~RDDetailValueGridDefinition()
{
    // Sort fields refer to summaries, so the sort lists are emptied before the summaries are
    // deleted. The owned summaries have to go here, since m_ownedSummaries no longer exists by the
    // time the base class's destructor runs.
    removeAllGroups();
    clearSortList(m_sortFields0);
    clearSortList(m_sortFields1);
    setRecordField(nullptr);
    removeAllSummaryFields();
}

void RDDetailValueGridDefinition::clearSortList(RDSortFieldList& list)
{
    list.deleteAll();
}

void RDDetailValueGridDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    // The field is itself going away, so the pointer is simply cleared and not passed through
    // AssignFieldDefinitionRef as setRecordField does.
    if (hint == 2 && m_recordField && static_cast<CSObject*>(m_recordField) == sender)
        m_recordField = nullptr;
    if (hint == 2 && sender) {
        // A summary that goes away takes its sort fields with it.
        for (int32_t i = 0; i < getSummaryCount(); ++i) {
            if (static_cast<CSObject*>(getSummaryField(i)) == sender)
                dropSortFieldsOn(getSummaryField(i));
        }
        // Forgetting the summary here keeps destroyIfOwned and removeAllSummaryFields from
        // deleting it a second time.
        const auto owned = std::find(m_ownedSummaries.begin(), m_ownedSummaries.end(), sender);
        if (owned != m_ownedSummaries.end())
            m_ownedSummaries.erase(owned);
    }
    // Comes last because the loop above can find the sender only while it is still in the summary
    // list.
    RDStandardValueGridDefinition::update(sender, hint, data);
}

// ---- summaries ----

void RDDetailValueGridDefinition::dropSortFieldsOn(const RDFieldDefinition* field)
{
    for (RDSortFieldList* list : {&m_sortFields0, &m_sortFields1}) {
        // Runs backwards so that a deletion does not shift entries still to be checked. If entries
        // 1 and 2 both match, deleting 2 leaves 1 where it was; going forwards, the second match
        // would slide into position 1 and be skipped.
        for (int32_t i = list->getSize() - 1; i >= 0; --i) {
            const RDSortField* sort = list->field(i);
            if (sort && sort->getField() && sort->getField()->asFieldDefinition() == field)
                list->deleteAt(i);
        }
    }
}

void RDDetailValueGridDefinition::destroyIfOwned(RDFieldDefinition* field)
{
    // Summaries that are not in the list belong to someone else, such as those that loadLegacy
    // takes from the field manager, and are left alone.
    const auto owned = std::find(m_ownedSummaries.begin(), m_ownedSummaries.end(), field);
    if (owned == m_ownedSummaries.end())
        return;
    // Taken off the list before the deletion, so the list does not hold a dead pointer if deleting
    // the field leads back into this object.
    m_ownedSummaries.erase(owned);
    delete field;
}

// Records the summary as the grid's but leaves it in the caller's pointer. On success the caller
// must release that pointer, or the field would be deleted twice; on failure it keeps the pointer,
// which then frees the field.
uint32_t RDDetailValueGridDefinition::own(std::unique_ptr<RDFieldDefinition>& summary)
{
    auto* located = dynamic_cast<RDSummaryFieldDefinition*>(summary.get());
    if (located)
        located->setLocationKind(RDSummaryFieldDefinition::ValueGridLocation);
    try {
        m_ownedSummaries.push_back(summary.get());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Claimed after the list has taken the summary, so running out of memory leaves no claim on a
    // field about to be deleted.
    if (located)
        claimSummary(*located);
    return 0;
}

uint32_t RDDetailValueGridDefinition::adoptSummary(std::unique_ptr<RDFieldDefinition> summary)
{
    if (uint32_t status = own(summary))
        return status;
    // From here the list made by own() is what keeps the summary alive, so the pointer can be
    // released into the plain summary list.
    addSummaryField(summary.release());
    return 0;
}

RDFieldDefinition* RDDetailValueGridDefinition::getBaseLevelField(uint32_t, int32_t level) const
{
    // Levels count from 1 and groups from 0: with two groups, level 1 is group 0 and level 2 is
    // group 1, while 0 and 3 give null.
    return level >= 1 && level <= getGroupCount() ? getGroupConditionField(level - 1) : nullptr;
}

// The new summary belongs to the grid at once but is not shown: it enters the summary list when it
// is passed to addSummaryField or replaceSummaryField. Until then removeAllSummaryFields still
// frees it. `summary` stays null on failure.
uint32_t RDDetailValueGridDefinition::createGridSummary(RDFieldDefinition* field, int32_t operation,
    RDSummaryFieldDefinition*& summary)
{
    summary = nullptr;
    std::unique_ptr<RDFieldDefinition> made(new (std::nothrow)
            RDSummaryFieldDefinition(field ? field->getFieldManager() : nullptr, CString(), field, nullptr));
    if (!made)
        return ReportError(Status::MemoryFull);
    auto* typed = static_cast<RDSummaryFieldDefinition*>(made.get());
    typed->setSummaryOperation(operation, false);
    if (uint32_t status = typed->refreshValueType())
        return status;
    if (uint32_t status = own(made))
        return status;
    summary = static_cast<RDSummaryFieldDefinition*>(made.release());
    return 0;
}

void RDDetailValueGridDefinition::replaceSummaryField(int32_t index, RDFieldDefinition* field)
{
    RDFieldDefinition* old = getSummaryField(index);
    // Replacing a field by itself has to stop here, since the steps below would delete the very
    // field that is to stay.
    if (old == field || index < 0 || index >= getSummaryCount())
        return;
    dropSortFieldsOn(old);
    RDStandardValueGridDefinition::replaceSummaryField(index, field);
    // The old field is deleted after the base class has put the new one in its place, so the list
    // does not point at a deleted field. The summarize flag at this index is kept for the new
    // field.
    destroyIfOwned(old);
}

void RDDetailValueGridDefinition::addSummaryField(RDFieldDefinition* field)
{
    RDStandardValueGridDefinition::addSummaryField(field);
    try {
        // A loop and not a single push, so that a flag missed earlier for lack of memory is made
        // up now: with 3 summaries and 1 flag, two zeros are added.
        while (m_summarizeFlags.size() < static_cast<size_t>(getSummaryCount()))
            m_summarizeFlags.push_back(0);
    } catch (const std::bad_alloc&) {
        // A missing flag reads as 0.
    }
}

void RDDetailValueGridDefinition::removeSummaryField(int32_t index)
{
    if (index < 0 || index >= getSummaryCount())
        return;
    RDFieldDefinition* old = getSummaryField(index);
    dropSortFieldsOn(old);
    RDStandardValueGridDefinition::removeSummaryField(index);
    // Keeps later flags beside their summaries: removing index 1 from flags 5, 7, 9 leaves 5, 9.
    // The size test covers a flag that could not be added.
    if (static_cast<size_t>(index) < m_summarizeFlags.size())
        m_summarizeFlags.erase(m_summarizeFlags.begin() + index);
    // `old` was fetched before the removal, because the index now names the next summary or none.
    destroyIfOwned(old);
}

void RDDetailValueGridDefinition::removeAllSummaryFields()
{
    RDStandardValueGridDefinition::removeAllSummaryFields();
    m_summarizeFlags.clear();
    std::vector<RDFieldDefinition*> owned;
    // The list is emptied before the deletions, so an update() that a deletion causes finds
    // nothing to erase and cannot disturb this loop.
    owned.swap(m_ownedSummaries);
    for (RDFieldDefinition* field : owned)
        delete field;
}

int16_t RDDetailValueGridDefinition::getSummarizeFlag(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_summarizeFlags.size()
        ? static_cast<int16_t>(m_summarizeFlags[static_cast<size_t>(index)] & 0xFFFF)
        : 0;
}

void RDDetailValueGridDefinition::setSummarizeFlag(int32_t index, int16_t flag)
{
    // An index without a flag is ignored, which loadLegacy relies on when the archive holds more
    // flags than there are summaries.
    if (index >= 0 && static_cast<size_t>(index) < m_summarizeFlags.size())
        m_summarizeFlags[static_cast<size_t>(index)] = static_cast<uint16_t>(flag);
}

bool RDDetailValueGridDefinition::summarizesPrintTimeField() const
{
    for (int32_t i = 0; i < getSummaryCount(); ++i) {
        // The cast gives null for an empty entry as well as for a field that is not a summary, so
        // both are passed over.
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(getSummaryField(i));
        if (summary && isPrintTimeField(summary->getSummarizedField()))
            return true;
    }
    return false;
}

bool RDDetailValueGridDefinition::hasPercentageSummary() const
{
    for (int32_t i = 0; i < getSummaryCount(); ++i) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(getSummaryField(i));
        if (summary && summary->isPercentageSummary())
            return true;
    }
    return false;
}

// ---- groups ----

void RDDetailValueGridDefinition::numberGroup(RDGroupOptions& options, int32_t position) const
{
    // Group number 0 means that the grid has no owner number, and the group then keeps the
    // identity it came with.
    if (m_groupNumber0 == 0)
        return;
    const uint16_t number = position == 0 ? m_groupNumber0 : m_groupNumber1;
    options.setGridIdentity(RDGroupOptions::DetailValueGrid, static_cast<int16_t>(number), getReportDefinition(),
        options.isAttached());
}

uint32_t RDDetailValueGridDefinition::addGroup(const RDGroupOptions& options)
{
    // A full grid reports success and adds nothing, so a caller that wants to tell the user about
    // a dropped group has to compare getGroupCount() with MaxGroups beforehand, as the loaders do.
    if (getGroupCount() >= MaxGroups)
        return 0;
    std::unique_ptr<RDGroupOptions> copy = copyGroup(options);
    if (!copy)
        return ReportError(Status::MemoryFull);
    // The count before the push is the position the copy is about to take, so the first group gets
    // m_groupNumber0 and the next m_groupNumber1.
    numberGroup(*copy, getGroupCount());
    try {
        groups().push_back(std::move(copy));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t RDDetailValueGridDefinition::replaceGroup(int32_t index, const RDGroupOptions& options)
{
    if (index < 0 || index >= std::min(getGroupCount(), MaxGroups))
        return 0;
    std::unique_ptr<RDGroupOptions> copy = copyGroup(options);
    if (!copy)
        return ReportError(Status::MemoryFull);
    numberGroup(*copy, index);
    // The old group is given up only now that the copy exists, so running out of memory leaves it
    // in place. The sort list of this position is not touched.
    groups()[static_cast<size_t>(index)] = std::move(copy);
    return 0;
}

void RDDetailValueGridDefinition::removeGroup(int32_t index)
{
    if (index < 0 || index >= getGroupCount())
        return;
    groups().erase(groups().begin() + index);
    if (index == 0)
        clearSortList(m_sortFields0);
    else if (index == 1)
        clearSortList(m_sortFields1);
}

void RDDetailValueGridDefinition::setOwnerId(uint16_t id)
{
    // Each owner gets two neighbouring numbers: id 5 gives 10 and 11, id 6 gives 12 and 13. The
    // groups already present are renumbered below; later ones get their number in addGroup and
    // replaceGroup.
    m_groupNumber0 = static_cast<uint16_t>(2 * id);
    m_groupNumber1 = static_cast<uint16_t>(2 * id + 1);
    for (int32_t i = 0; i < getGroupCount(); ++i)
        numberGroup(*getGroupOptions(i), i);
}

void RDDetailValueGridDefinition::setForEachRecord(uint16_t flag)
{
    m_forEachRecord = flag ? 1 : 0;
    // Groups and their sorting are dropped even when the flag does not change, so groups have to
    // be added after this call.
    removeAllGroups();
    clearSortList(m_sortFields0);
    clearSortList(m_sortFields1);
}

void RDDetailValueGridDefinition::setRecordField(RDFieldDefinitionInterface* field)
{
    // Passes `this` along with the field; update() later clears the pointer when the field goes
    // away.
    AssignFieldDefinitionRef(m_recordField, field, this, 0);
}

bool RDDetailValueGridDefinition::addLegacyField(RDFieldDefinition* field)
{
    try {
        // The field is only referred to here and stays out of m_ownedSummaries; resolveReferences
        // builds the grid's own summary from it.
        m_legacyFields.push_back(field);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// ---- questions ----

bool RDDetailValueGridDefinition::canAccumulateWhileReading() const
{
    const RDReportDefinition* report = getReportDefinition();
    // The values are final as records arrive only when nothing reorders them.
    if (!report || report->getNRecordSortFields() != 0 || report->getNGroupSortFields() != 0)
        return false;
    for (int32_t i = 0; i < getGroupCount(); ++i) {
        if (isPrintTimeField(getGroupConditionField(i)))
            return false;
    }
    for (int32_t i = 0; i < getSummaryCount(); ++i) {
        RDFieldDefinition* summary = getSummaryField(i);
        if (!summary)
            continue;
        FieldCollector used;
        // Collects the fields the summary depends on, since one of them may get its value at print
        // time even when the summarized field itself does not.
        summary->visitFields(used, false, true, false);
        for (RDFieldDefinitionInterface* field : used.fields) {
            // The visit may reach the summary as well, and the summary itself is not held against
            // the grid.
            if (field != summary && isPrintTimeField(field))
                return false;
        }
    }
    if (hasPercentageSummary())
        return false;
    // A grid without a record field passes this last test.
    return !m_recordField || !isPrintTimeField(m_recordField);
}

void RDDetailValueGridDefinition::visitFieldDefinitions(
    RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn, bool includeFormatFormulas)
{
    // The record field is not among the groups and summaries, so it is visited separately after
    // the base class's fields.
    RDStandardValueGridDefinition::visitFieldDefinitions(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    if (m_recordField)
        m_recordField->visitFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

void RDDetailValueGridDefinition::visitGroupFields(RDFieldReferenceVisitor& visitor, bool flag)
{
    for (int32_t i = 0; i < getGroupCount(); ++i) {
        const std::unique_ptr<RDGroupOptions> copy = copyGroup(*getGroupOptions(i));
        if (!copy)
            continue;
        // `flag` picks one half of the groups: true visits those in specified order, false all
        // others. Calling once with each value reaches every condition field without repeating a
        // group.
        const bool special = copy->getSortDirection() == RDGroupOptions::SpecifiedOrder;
        if (special == flag && copy->getConditionField())
            visitor.visitField(copy->getConditionField());
    }
}

// ---- resolving the legacy form ----

uint32_t RDDetailValueGridDefinition::resolveReferences()
{
    RDFieldManager* manager = fieldManagerOf(getReportDefinition());
    std::vector<RDFieldDefinition*> legacy;
    // Emptied before the work starts, so a later call does not add the same summaries again.
    legacy.swap(m_legacyFields);
    for (RDFieldDefinition* field : legacy) {
        if (!field)
            continue;
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field);
        // A legacy field that is already a summary is rebuilt from its summarized field and
        // operation; any other field becomes the summarized field itself, with operation 0.
        RDFieldDefinition* summarized = summary ? summary->getSummarizedField() : field;
        std::unique_ptr<RDSummaryFieldDefinition> made(
            new (std::nothrow) RDSummaryFieldDefinition(manager, CString(), summarized, nullptr));
        if (!made)
            return ReportError(Status::MemoryFull);
        made->setKey(summary ? summary->getOperation() : 0, nullptr, 0, 0, 0);
        (void)made->refreshValueType();
        if (uint32_t status = adoptSummary(std::move(made)))
            return status;
    }
    // The group comes after the summaries because it looks among them for matches to the report's
    // sort fields.
    return resolveLegacyGroup();
}

uint32_t RDDetailValueGridDefinition::resolveLegacyGroup()
{
    // Taken out at once, so the legacy group is turned into a real one at most one time.
    RDFieldDefinition* field = std::exchange(m_legacyGroupField, nullptr);
    RDReportDefinition* report = getReportDefinition();
    if (!field || !report)
        return 0;
    RDGroupAreaPair* reportGroup = nullptr;
    // Stops at the first report group on the field; a further group on the same field is not
    // considered.
    for (int32_t i = 0; i < report->getNGroups() && !reportGroup; ++i) {
        RDGroupAreaPair* pair = report->getGroupAreaPair(i);
        if (pair && pair->getGroupOptions().getConditionField() == field)
            reportGroup = pair;
    }
    std::unique_ptr<RDGroupOptions> options;
    try {
        // A matching report group lends all its options to the chart's group; otherwise the group
        // starts on the field alone, in original order.
        options = reportGroup ? std::make_unique<RDGroupOptions>(reportGroup->getGroupOptions())
                              : std::make_unique<RDGroupOptions>(field, 0, RDGroupOptions::OriginalOrder);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (reportGroup) {
        // The report's record sort on a summary of that group that this grid
        // also shows orders the chart's group the same way.
        for (int32_t i = 0; i < report->getNRecordSortFields(); ++i) {
            const RDSortField* sort = report->getRecordSortField(i);
            const auto* sorted = sort && sort->getField()
                ? dynamic_cast<const RDSummaryFieldDefinition*>(sort->getField()->asFieldDefinition())
                : nullptr;
            // Sorts on plain fields, and on summaries that belong to another group, say nothing
            // about the order of this group.
            if (!sorted || sorted->getAreaPair() != reportGroup)
                continue;
            for (int32_t s = 0; s < getSummaryCount(); ++s) {
                const auto* mine = dynamic_cast<const RDSummaryFieldDefinitionBase*>(getSummaryField(s));
                // The two summaries are different objects, one in the report and one in this grid,
                // so they are compared by what they summarize and how.
                if (mine && mine->getSummarizedField() == sorted->getSummarizedField()
                    && mine->getOperation() == sorted->getOperation()) {
                    auto* made = new (std::nothrow) RDSortField(getSummaryField(s), sort->getDirection());
                    // The list owns the sort field once add succeeds; until then it has to be
                    // deleted here.
                    if (!made || !m_sortFields0.add(made)) {
                        delete made;
                        return ReportError(Status::MemoryFull);
                    }
                    // One sort field per report sort is enough, even if the grid shows the same
                    // summary twice. The outer loop goes on, so several report sorts keep their
                    // order of precedence.
                    break;
                }
            }
        }
    }
    // Options copied from the report may carry group sort settings that have no matching sort
    // field here, so they are reset. Sort fields that loadLegacy read earlier also count as
    // present.
    if (m_sortFields0.isEmpty())
        options->setGroupSortOptions(0, 0, 0);
    return addGroup(*options);
}

// ---- records ----

uint32_t RDDetailValueGridDefinition::store(CSRecordArchive& archive)
{
    const RDFieldManagerInterface* manager = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    // The number of flags is stored in a word, so it is limited to 65535.
    const uint16_t flags = static_cast<uint16_t>(std::min<size_t>(m_summarizeFlags.size(), 0xFFFF));
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    status = status ? status : archive.writeDword(static_cast<uint32_t>(getSummaryCount()));
    status = status ? status : archive.writeDword(static_cast<uint32_t>(getGroupCount()));
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_forEachRecord));
    // loadRecord reads this value and does nothing with it, but it holds the place between the
    // flag before it and the flag count after it.
    status = status ? status : archive.writeShort(1);
    status = status ? status : archive.writeWord(flags);
    for (uint16_t i = 0; !status && i < flags; ++i)
        status = archive.writeDword(m_summarizeFlags[i]);
    status = status ? status : archive.writeShort(static_cast<int16_t>(getForAllRecords()));
    status = status ? status : RDFieldManagerInterface::storeFieldDefinitionName(manager, m_recordField, archive);
    status = status ? status : archive.endRecord();
    for (int32_t i = 0; !status && i < getSummaryCount(); ++i) {
        RDFieldDefinition* summary = getSummaryField(i);
        // An empty summary entry stops the store, since the count already written promises one
        // stored summary for each.
        status = summary ? summary->store(archive) : ReportError(Status::NotSupported);
    }
    for (int32_t i = 0; !status && i < getGroupCount(); ++i)
        status = getGroupOptions(i)->store(archive);
    // A sort field is written as the position of its summary, which is why the summaries are
    // stored ahead of the sort lists.
    const auto indexOf = [this](const RDFieldDefinition* field) { return findSummaryField(field); };
    status = status ? status : ValueGridSortList::store(archive, m_sortFields0, indexOf);
    status = status ? status : ValueGridSortList::store(archive, m_sortFields1, indexOf);
    status = status ? status : archive.beginRecord(EndTag, RecordVersion, 4);
    return status ? status : archive.endRecord();
}

uint32_t RDDetailValueGridDefinition::loadRecord(CSRecordArchive& archive, uint32_t)
{
    RDFieldManager* manager = fieldManagerOf(getReportDefinition());
    if (!manager)
        return ReportError(Status::NotSupported);
    uint32_t summaries = 0;
    uint32_t groupCount = 0;
    uint32_t status = archive.readDword(summaries);
    status = status ? status : archive.readDword(groupCount);
    if (status)
        return status;
    // Checked before either count drives a loop, so a damaged record is refused before any summary
    // or group is read.
    if (summaries > MaxSummaries || groupCount > MaxStoredGroups)
        return ReportError(Status::InvalidTlvRecord);
    std::vector<uint32_t> flags;
    int16_t forAllRecords = 0;
    bool hasForAllRecords = false;
    RDFieldDefinitionInterface* recordField = nullptr;
    int16_t word = 0;
    // Everything from here on is optional: a shorter record simply ends, and what it lacks keeps
    // the defaults set above. Each value can be present only if all those before it are.
    if (archive.bytesLeftInRecord() > 0 && !(status = archive.readShort(word)))
        m_forEachRecord = word ? 1 : 0;
    if (!status && archive.bytesLeftInRecord() > 0)
        status = archive.readShort(word);
    bool hasFlags = false;
    if (!status && archive.bytesLeftInRecord() > 0) {
        uint16_t count = 0;
        hasFlags = true;
        status = archive.readWord(count);
        for (uint16_t i = 0; !status && i < count; ++i) {
            uint32_t flag = 0;
            // Kept aside for now, because the summaries these flags belong to are read after this
            // record ends.
            if (!(status = archive.readDword(flag)))
                flags.push_back(static_cast<uint16_t>(flag & 0xFFFF));
        }
    }
    if (!status && archive.bytesLeftInRecord() > 0) {
        hasForAllRecords = true;
        status = archive.readShort(forAllRecords);
    }
    if (!status && archive.bytesLeftInRecord() > 0) {
        uint32_t counter = 0;
        status = RDFieldManagerInterface::loadFieldDefinitionName(manager, recordField, archive, counter);
    }
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    setForAllRecords(hasForAllRecords ? static_cast<uint16_t>(forAllRecords) : 0);
    // Remembers that the record had no such value, so that a stored 0 can be told from a missing
    // one.
    setForAllRecordsUnset(hasForAllRecords ? 0 : 1);
    setRecordField(recordField);

    for (uint32_t i = 0; i < summaries; ++i) {
        RDSummaryFieldDefinition* summary = nullptr;
        RDFieldDefinitionReferenceList pending;
        if ((status = RDSummaryFieldDefinition::createSummaryFromArchive(archive, manager, summary, pending, false)))
            return status;
        // Held from the moment it is read, so a failure to resolve its references frees it.
        std::unique_ptr<RDFieldDefinition> owned(summary);
        if ((status = RDFieldManager::resolveFieldDefinitionReferences(pending)))
            return status;
        if ((status = adoptSummary(std::move(owned))))
            return status;
    }
    // The flags follow the summaries read; without stored flags each is 0.
    if (hasFlags) {
        // Adopting each summary has already added a 0 flag, and the shorter list sets the limit:
        // with 3 summaries and 2 stored flags, the third stays 0; surplus stored flags are
        // dropped.
        for (size_t i = 0; i < m_summarizeFlags.size() && i < flags.size(); ++i)
            m_summarizeFlags[i] = flags[i];
    }

    for (uint32_t i = 0; i < groupCount; ++i) {
        std::unique_ptr<RDGroupOptions> options(new (std::nothrow) RDGroupOptions);
        if (!options)
            return ReportError(Status::MemoryFull);
        if ((status = options->read(archive, nullptr)))
            return status;
        // Groups beyond the limit are still read in full, because the sort lists follow them in
        // the archive; they are then left out with a warning.
        if (getGroupCount() < MaxGroups) {
            if ((status = addGroup(*options)))
                return status;
            continue;
        }
        const RDFieldDefinitionInterface* field = options->getConditionField();
        ValueGridWarnings::groupLeftOut(field ? field->getFormulaName() : CString());
    }
    // Stored sort positions are turned back into fields through summaryAt, so the count is taken
    // after all summaries are in.
    const int32_t count = getSummaryCount();
    const auto summaryAt = [this](int32_t index) { return getSummaryField(index); };
    status = ValueGridSortList::load(archive, m_sortFields0, count, summaryAt);
    status = status ? status : ValueGridSortList::load(archive, m_sortFields1, count, summaryAt);
    if (status)
        return status;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if ((status = archive.findRecord(EndTag, version, StopTag, length)))
        return status;
    return archive.endRecordRead();
}

uint32_t RDDetailValueGridDefinition::storeLegacy(CSArchive& archive)
{
    uint32_t status = archive.writeShortSafe(static_cast<int16_t>(getLevel()));
    // The legacy form puts groups before summaries, the reverse of store(), and loadLegacy depends
    // on this order.
    status = status ? status : archive.writeDwordSafe(static_cast<uint32_t>(getGroupCount()));
    for (int32_t i = 0; !status && i < getGroupCount(); ++i)
        status = getGroupOptions(i)->storeSnapshot(archive);
    status = status ? status : archive.writeDwordSafe(static_cast<uint32_t>(getSummaryCount()));
    for (int32_t i = 0; !status && i < getSummaryCount(); ++i) {
        const RDFieldDefinition* summary = getSummaryField(i);
        // Writes what identifies the field, not the field itself; loadLegacy finds it again
        // through the field manager.
        status = summary ? summary->writeIdentity(archive) : ReportError(Status::NotSupported);
    }
    status = status ? status : archive.writeWordSafe(m_forEachRecord);
    const auto indexOf = [this](const RDFieldDefinition* field) { return findSummaryField(field); };
    status = status ? status : ValueGridSortList::storeLegacy(archive, m_sortFields0, indexOf);
    status = status ? status : ValueGridSortList::storeLegacy(archive, m_sortFields1, indexOf);
    // Not more flags than summaries are written, even if the flag list were longer.
    const int16_t flags = static_cast<int16_t>(std::min<size_t>(m_summarizeFlags.size(), getSummaryCount()));
    status = status ? status : archive.writeShortSafe(flags);
    for (int16_t i = 0; !status && i < flags; ++i)
        status = archive.writeDwordSafe(m_summarizeFlags[static_cast<size_t>(i)]);
    status = status ? status : archive.writeWordSafe(getForAllRecords());
    // The marker is reversed: 0 says that a record field's identity follows, 1 that there is none.
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_recordField ? 0 : 1));
    if (!status && m_recordField) {
        const RDFieldDefinition* field = m_recordField->asFieldDefinition();
        status = field ? field->writeIdentity(archive) : ReportError(Status::NotSupported);
    }
    return status;
}

uint32_t RDDetailValueGridDefinition::loadLegacy(CSArchive& archive)
{
    RDReportDefinition* report = getReportDefinition();
    RDFieldManager* manager = fieldManagerOf(report);
    if (!manager)
        return ReportError(Status::NotSupported);
    uint16_t level = 0;
    uint32_t groupCount = 0;
    uint32_t status = archive.readWordSafe(level);
    status = status ? status : archive.readDwordSafe(groupCount);
    if (status)
        return status;
    if (groupCount > MaxStoredGroups)
        return ReportError(Status::InvalidReportSchema);
    setLevel(level);
    for (uint32_t i = 0; i < groupCount; ++i) {
        std::unique_ptr<RDGroupOptions> options(new (std::nothrow) RDGroupOptions);
        if (!options)
            return ReportError(Status::MemoryFull);
        // The report is set before the snapshot is read, as these options start out empty and
        // belong to no group area of it.
        options->setReportDefinition(report);
        if ((status = options->loadSnapshot(archive, manager)))
            return status;
        if (getGroupCount() < MaxGroups) {
            if ((status = addGroup(*options)))
                return status;
        } else {
            ValueGridWarnings::groupLeftOut(
                options->getConditionField() ? options->getConditionField()->getFormulaName() : CString());
        }
    }
    uint32_t summaries = 0;
    if ((status = archive.readDwordSafe(summaries)))
        return status;
    if (summaries > MaxSummaries)
        return ReportError(Status::InvalidReportSchema);
    for (uint32_t i = 0; i < summaries; ++i) {
        RDFieldDefinition* field = nullptr;
        if ((status = manager->loadFieldDefinitionRef(archive, nullptr, field)))
            return status;
        // Added without adoptSummary, so the field does not become the grid's to delete.
        addSummaryField(field);
    }
    uint16_t forEachRecord = 0;
    if ((status = archive.readWordSafe(forEachRecord)))
        return status;
    // Set directly, because setForEachRecord would remove the groups read just above.
    m_forEachRecord = forEachRecord ? 1 : 0;
    const int32_t count = getSummaryCount();
    const auto summaryAt = [this](int32_t index) { return getSummaryField(index); };
    status = ValueGridSortList::loadLegacy(archive, report, m_sortFields0, count, summaryAt);
    status = status ? status : ValueGridSortList::loadLegacy(archive, report, m_sortFields1, count, summaryAt);
    int16_t flags = 0;
    status = status ? status : archive.readShortSafe(flags);
    for (int16_t i = 0; !status && i < flags; ++i) {
        uint32_t flag = 0;
        // The archive's own count decides how many flags are read, so that the values after them
        // are found in the right place; those without a summary are dropped by setSummarizeFlag.
        if (!(status = archive.readDwordSafe(flag)))
            setSummarizeFlag(i, static_cast<int16_t>(flag & 0xFFFF));
    }
    uint16_t forAllRecords = 0;
    uint16_t noRecordField = 1;
    status = status ? status : archive.readWordSafe(forAllRecords);
    status = status ? status : archive.readWordSafe(noRecordField);
    if (status)
        return status;
    setForAllRecords(forAllRecords);
    if (noRecordField == 0) {
        RDFieldDefinition* field = nullptr;
        if ((status = manager->loadFieldDefinitionRef(archive, nullptr, field)))
            return status;
        setRecordField(field);
    }
    // Done last, so that a legacy group finds the summaries and the first sort list already
    // loaded.
    return resolveReferences();
}
