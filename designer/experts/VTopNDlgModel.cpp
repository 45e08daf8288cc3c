/*
 * Holds the editing rules behind the group sort dialog, apart from any window. VTopNDlgModel keeps
 * the kind of sort, the offered summaries, the displayed keys and the typed values, while its two
 * derived models map these onto report groups or cross-tab rows. selectGroup loads a group, the
 * change methods adjust it, and saveCurrentGroup validates the input before handing it to the
 * derived saveGroup. The displayed keys must stay parallel to the keys stored by the derived
 * model, because positions are passed between them. Key changes in the report model alter the list
 * entries at once, whereas the cross-tab model collects them in m_pairs until the save.
 * BuildGroupSortInfos prepares the list that the report model edits.
 */
#include "designer/experts/VTopNDlgModel.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDAreaPair.h"
#include "foundation/strings/CSString.h"
#include "foundation/strings/NumberText.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The name pattern of a summary is this id plus its operation number, so operation 6 uses string
// 22161. The string table must keep the order of the operations.
constexpr UINT topNFirstSummaryPattern = 22155;
constexpr int32_t topNSumOperation = 0;
constexpr int32_t topNCountOperation = 6;
constexpr int32_t topNDistinctCountOperation = 9;

bool topNIsPercentageKind(int32_t kind)
{
    return kind == VTopNDlgModel::TopPercentage || kind == VTopNDlgModel::BottomPercentage;
}

// 1 for the kinds that take the top (descending), 0 for the bottom.
int32_t topNDirectionOfKind(int32_t kind)
{
    return kind == VTopNDlgModel::TopN || kind == VTopNDlgModel::TopPercentage ? SummaryWizardInfo::Descending
                                                                             : SummaryWizardInfo::Ascending;
}

// Inverse of topNDirectionOfKind, with N telling a count from a percentage: Descending with N 5
// gives TopN, Ascending with N 0 gives BottomPercentage. Callers must have ruled out NoSort and
// AllGroups, which it cannot return.
int32_t topNKindOf(int32_t direction, int16_t n)
{
    if (direction == SummaryWizardInfo::Descending)
        return n >= 1 ? VTopNDlgModel::TopN : VTopNDlgModel::TopPercentage;
    return n >= 1 ? VTopNDlgModel::BottomN : VTopNDlgModel::BottomPercentage;
}

// An empty name is replaced by the resource text, so a blank edit still yields a label for the
// bucket.
CString topNOthersName(const CString& name)
{
    if (!name.IsEmpty())
        return name;
    CString others;
    others.LoadString(VTopNDlgModel::OthersText);
    return others;
}

// A whole value such as 20 is formatted with 0 as the second argument and a fractional one such as
// 12.5 with 2. A failed conversion gives an empty string.
CString topNPercentageText(double value)
{
    const bool fraction = value != std::floor(value);
    const std::unique_ptr<char16_t[]> text = FormatDoubleLocale(value, fraction ? 2 : 0, true);
    return text ? CString(text.get()) : CString();
}

// The range refusal with its two bounds.
CString topNRangeText(UINT id, int32_t low, int32_t high)
{
    CString text;
    text.LoadString(id);
    text.Replace(u"%1", CString::FromUtf8(std::to_string(low)).GetString());
    text.Replace(u"%2", CString::FromUtf8(std::to_string(high)).GetString());
    return text;
}

} // namespace

// The operation decides which arguments its pattern receives: 10 to 12 take a second field, 14,
// 15, 16 and 18 take the parameter before the name, and the others take the name alone. A null
// field becomes an empty name instead of a failure.
CString TopNSummaryName(const RDFieldDefinition* field, int32_t operation, int32_t parameter,
    const RDFieldDefinition* secondField)
{
    const CString name = field ? field->getFormulaName() : CString();
    CSString text;
    const auto pattern = static_cast<UINT>(topNFirstSummaryPattern + operation);
    if (operation >= 10 && operation <= 12)
        (void)text.formatResource(pattern, {name, secondField ? secondField->getFormulaName() : CString()});
    else if (operation == 14 || operation == 15 || operation == 16 || operation == 18)
        (void)text.formatResource(pattern, {parameter, name});
    else
        (void)text.formatResource(pattern, {name});
    return text;
}

// Builds one record for each group that has summaries in use, listing the group's current sort
// keys first and its other summaries after them. The result is 0 in both outcomes, so a missing
// field manager shows only as an empty list.
uint32_t BuildGroupSortInfos(RDReportDefinition& definition, const RDFieldDefinition* focusSummary,
    int32_t& initialGroup, GroupWizardInfoList& groups)
{
    initialGroup = 0;
    groups.clear();
    auto* fields = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    if (!fields)
        return 0;
    for (int32_t g = 0; g < definition.getNGroups(); ++g) {
        RDGroupAreaPair* pair = definition.getGroupAreaPair(g);
        std::vector<RDSummaryFieldDefinition*> own;
        for (int32_t i = 0; i < fields->getNSummaryFields(); ++i) {
            auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(fields->getSummaryField(i));
            if (summary && summary->getAreaPair() == pair && summary->getUseCount() > 0)
                own.push_back(summary);
        }
        // Skipped groups make positions in groups differ from group numbers: if group 1 of 0, 1
        // and 2 has no summary, group 2 is stored at position 1.
        if (own.empty())
            continue;
        auto info = std::make_unique<GroupWizardInfo>(pair->getGroupOptions());
        auto describe = [](RDSummaryFieldDefinition* summary, int32_t state) {
            SummaryWizardInfo entry;
            entry.summary = summary;
            entry.operation = summary->getOperation();
            entry.secondField = summary->getSecondField();
            entry.parameter = summary->getOperationParameter();
            entry.flagWord = summary->getPercentageFlag();
            entry.sortState = state;
            return entry;
        };
        // Remembers the summaries already listed as keys. A sort field that belongs to another
        // group or repeats a summary is passed over, so a summary is listed once per group.
        std::vector<RDSummaryFieldDefinition*> taken;
        for (int32_t i = 0; i < definition.getNGroupSortFields(); ++i) {
            const RDSortField* sort = definition.getGroupSortField(i);
            auto* summary = sort ? dynamic_cast<RDSummaryFieldDefinition*>(sort->getField()) : nullptr;
            if (!summary || std::find(own.begin(), own.end(), summary) == own.end()
                || std::find(taken.begin(), taken.end(), summary) != taken.end())
                continue;
            taken.push_back(summary);
            // The order of the sort fields becomes the order of the entries, and computeSortKind
            // later reads the key priority from it.
            info->summaries.push_back(describe(summary, sort->getDirection()));
        }
        for (RDSummaryFieldDefinition* summary : own)
            if (std::find(taken.begin(), taken.end(), summary) == taken.end())
                info->summaries.push_back(describe(summary, SummaryWizardInfo::NotSortKey));
        // The summary in focus selects the tab to open, and it is made a descending key if it was
        // none, so that the group opens with a sort on it.
        for (SummaryWizardInfo& entry : info->summaries)
            if (focusSummary && entry.summary == focusSummary) {
                // The record is pushed after this loop, so the present size is the position it
                // will get.
                initialGroup = static_cast<int32_t>(groups.size());
                if (entry.sortState == SummaryWizardInfo::NotSortKey)
                    entry.sortState = SummaryWizardInfo::Descending;
            }
        groups.push_back(std::move(info));
    }
    return 0;
}

// ---- the common rules ----

bool VTopNDlgModel::qualifiesForPercentage(int32_t operation, int32_t flagWord)
{
    // A flag word other than 0 rules a summary out, whatever its operation.
    return flagWord == 0
        && (operation == topNSumOperation || operation == topNCountOperation
            || operation == topNDistinctCountOperation);
}

bool VTopNDlgModel::hasPercentageSummary() const
{
    for (int32_t s = 0; s < summaryCount(); ++s)
        if (isPercentageSummary(s))
            return true;
    return false;
}

// Translates a position in the offered list into a summary index; entryOfSummary goes the other
// way. When a percentage kind offers only summaries 0 and 2, entry 1 means summary 2, and summary
// 1 has no entry and gives -1.
int32_t VTopNDlgModel::summaryOfEntry(int32_t entry) const
{
    return entry >= 0 && entry < static_cast<int32_t>(m_summaryIndexMap.size())
        ? m_summaryIndexMap[static_cast<size_t>(entry)]
        : -1;
}

int32_t VTopNDlgModel::entryOfSummary(int32_t summary) const
{
    const auto found = std::find(m_summaryIndexMap.begin(), m_summaryIndexMap.end(), summary);
    return found == m_summaryIndexMap.end() ? -1 : static_cast<int32_t>(found - m_summaryIndexMap.begin());
}

// The order matters: computeSortKind reads the group in m_current, the list is filtered by m_kind,
// and updateValues asks which values that kind shows. A group out of range leaves the present one
// loaded.
void VTopNDlgModel::selectGroup(int32_t group)
{
    if (group < 0 || group >= groupCount())
        return;
    m_current = group;
    m_kind = computeSortKind();
    // kindTexts offers no percentage kinds without a qualifying summary, so a stored one would
    // have no entry to select and falls back to NoSort.
    if (m_kind < NoSort || (topNIsPercentageKind(m_kind) && !hasPercentageSummary()))
        m_kind = NoSort;
    m_sortKeys.clear();
    m_sortSelection = -1;
    fillSummaryList();
    updateValues();
}

std::vector<CString> VTopNDlgModel::kindTexts() const
{
    std::vector<CString> texts;
    // The position in this list is used as the kind number, so the two percentage kinds can be
    // left off only because they come last.
    const int32_t count = hasPercentageSummary() ? 6 : 4;
    for (int32_t k = 0; k < count; ++k) {
        CString text;
        text.LoadString(FirstKindText + static_cast<UINT>(k));
        texts.push_back(text);
    }
    return texts;
}

// Rebuilds the offered summaries for m_kind and the index map beside them, which must grow
// together. The comparing kinds then select the stored key, while AllGroups leaves the offered
// list unselected and fills the key list instead.
void VTopNDlgModel::fillSummaryList()
{
    m_basedOn.clear();
    m_summaryIndexMap.clear();
    m_basedOnSelection = -1;
    if (m_kind == NoSort)
        return;
    for (int32_t s = 0; s < summaryCount(); ++s) {
        if (topNIsPercentageKind(m_kind) && !isPercentageSummary(s))
            continue;
        m_basedOn.push_back(summaryName(s));
        m_summaryIndexMap.push_back(s);
    }
    if (m_kind != AllGroups) {
        m_basedOnSelection = entryOfSummary(comparedSummary());
        return;
    }
    m_sortKeys.clear();
    for (const auto& [summary, direction] : storedKeys())
        m_sortKeys.push_back(summaryName(summary));
    // AllGroups needs something to sort by, so without stored keys the first offered summary
    // becomes one. Its name is shown only if the derived model accepted it, which keeps both key
    // lists equal in length.
    if (m_sortKeys.empty() && !m_summaryIndexMap.empty() && addSortSummary(m_summaryIndexMap.front()))
        m_sortKeys.push_back(m_basedOn.front());
    selectSortKey(m_sortKeys.empty() ? -1 : 0);
}

// Reloads the fields from the group's options. A stored N or percentage is shown only if the kind
// uses it and it is set, otherwise the default appears: N 0 shows DefaultN, and a percentage of
// 0.0 counts as unset.
void VTopNDlgModel::updateValues()
{
    const RDGroupOptions& options = currentOptions();
    nText = CString::FromUtf8(std::to_string(showsN() && options.getTopN() > 0 ? options.getTopN() : DefaultN));
    const double stored = options.getTopNPercent();
    percentageText = topNPercentageText(showsPercentage() && stored != 0.0 ? stored : DefaultPercentage);
    includeOthers = options.getDiscardOthers() == 0;
    othersName = options.getTopNOthersName();
    includeTies = options.getTopNWord() != 0;
}

// Choosing the present kind again returns early, so the typed values survive; a real change
// reloads them from the options.
void VTopNDlgModel::chooseKind(int32_t kind)
{
    if (kind < NoSort || kind > BottomPercentage || kind == m_kind)
        return;
    const bool oldPercentage = topNIsPercentageKind(m_kind);
    const bool newPercentage = topNIsPercentageKind(kind);
    // Keys are kept between AllGroups and the N kinds. They are dropped when NoSort is entered or
    // left, or when the change crosses between percentage and other kinds, since a key might not
    // qualify there.
    if (m_kind == NoSort || kind == NoSort || oldPercentage != newPercentage) {
        resetSortKeys();
        m_sortKeys.clear();
        m_sortSelection = -1;
    }
    // The chosen names are copied before fillSummaryList clears the lists. Names are used because
    // the same summary can have another position in the new list.
    const CString before = m_basedOnSelection >= 0 ? m_basedOn[static_cast<size_t>(m_basedOnSelection)] : CString();
    const CString keyBefore = m_sortSelection >= 0 ? m_sortKeys[static_cast<size_t>(m_sortSelection)] : CString();
    m_kind = kind;
    fillSummaryList();
    if (m_kind != AllGroups && m_kind != NoSort) {
        // The names count only when the stored key selected nothing. From TopN to TopPercentage
        // the keys were just dropped, so the summary chosen before is looked up by name, and if it
        // does not qualify the first entry is taken.
        for (const CString& wanted : {before, keyBefore}) {
            const auto found = std::find(m_basedOn.begin(), m_basedOn.end(), wanted);
            if (m_basedOnSelection < 0 && !wanted.IsEmpty() && found != m_basedOn.end())
                m_basedOnSelection = static_cast<int32_t>(found - m_basedOn.begin());
        }
        if (m_basedOnSelection < 0 && !m_basedOn.empty())
            m_basedOnSelection = 0;
    }
    updateValues();
}

// In AllGroups a pick is a command that appends a key, so the selection is cleared again
// afterwards. In the other kinds it just moves the selection, and the summary is stored at the
// save.
void VTopNDlgModel::pickBasedOn(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_basedOn.size()))
        return;
    if (m_kind != AllGroups) {
        m_basedOnSelection = index;
        return;
    }
    if (addSortSummary(summaryOfEntry(index)))
        m_sortKeys.push_back(m_basedOn[static_cast<size_t>(index)]);
    m_basedOnSelection = -1;
    selectSortKey(static_cast<int32_t>(m_sortKeys.size()) - 1);
}

// An index out of range clears the selection but leaves m_direction as it was. A valid one loads
// the direction of the stored key at that position.
void VTopNDlgModel::selectSortKey(int32_t index)
{
    const std::vector<std::pair<int32_t, int32_t>> keys = storedKeys();
    m_sortSelection = index >= 0 && index < static_cast<int32_t>(m_sortKeys.size()) ? index : -1;
    if (m_sortSelection >= 0 && m_sortSelection < static_cast<int32_t>(keys.size()))
        m_direction = keys[static_cast<size_t>(m_sortSelection)].second;
}

void VTopNDlgModel::removeSortKey()
{
    if (!canRemove())
        return;
    // The stored key and its displayed name are removed at the same position, since the two lists
    // must stay parallel.
    removeSortSummary(m_sortSelection);
    m_sortKeys.erase(m_sortKeys.begin() + m_sortSelection);
    // The key that moves up is selected, or the new last one: of 3 keys, removing position 2
    // selects 1, and removing a sole key gives -1.
    selectSortKey(std::min(m_sortSelection, static_cast<int32_t>(m_sortKeys.size()) - 1));
}

void VTopNDlgModel::setDirection(int32_t direction)
{
    // Any value other than 0 means Descending. The direction is kept even when no key is selected.
    m_direction = direction ? SummaryWizardInfo::Descending : SummaryWizardInfo::Ascending;
    if (m_sortSelection >= 0)
        setKeyDirection(m_sortSelection, m_direction);
}

// Validates before anything is written, so a refusal leaves the group's settings alone and fills
// message. It also returns true when there is no group to save.
bool VTopNDlgModel::saveCurrentGroup(CString& message)
{
    if (m_current < 0)
        return true;
    int32_t n = 0;
    double percentage = 0.0;
    if (showsN()) {
        int16_t valid = 0;
        const double value = StringToDoubleLocale(nText.GetString(), &valid);
        // Text that is no number, a fraction such as 2.5, and values outside 1 to MaxN are
        // refused. MaxN has to fit in int16_t, because the derived models narrow n to that type.
        if (!valid || value != std::floor(value) || value < 1 || value > MaxN) {
            message = topNRangeText(IntegerRangeText, 1, MaxN);
            return false;
        }
        n = static_cast<int32_t>(value);
    }
    if (showsPercentage()) {
        int16_t valid = 0;
        percentage = StringToDoubleLocale(percentageText.GetString(), &valid);
        if (!valid || percentage < 0.0 || percentage > 100.0) {
            message = topNRangeText(NumberRangeText, 0, 100);
            return false;
        }
    }
    // Relies on the comparing kinds being numbered from TopN upwards. For NoSort and AllGroups the
    // result is -1, and saveGroup does not use it there.
    const int32_t compared = m_kind >= TopN ? summaryOfEntry(m_basedOnSelection) : -1;
    // A kind that compares a summary but has none chosen writes nothing.
    if (m_kind >= TopN && compared < 0)
        return true;
    saveGroup(compared, n, percentage);
    return true;
}

// ---- report groups ----

VTopNOptionsModel::VTopNOptionsModel(GroupWizardInfoList& groups, int32_t initialGroup)
    : m_groups(groups), m_initialGroup(initialGroup)
{
}

CString VTopNOptionsModel::groupLabel(int32_t group) const
{
    const RDFieldDefinitionInterface* field = m_groups[static_cast<size_t>(group)]->getOptions().getConditionField();
    return field ? field->getFormulaName() : CString();
}

// This and the summaries accessors index without a check, so a group must be selected before they
// are called.
RDGroupOptions& VTopNOptionsModel::currentOptions()
{
    return m_groups[static_cast<size_t>(getCurrentGroup())]->getOptions();
}

std::vector<SummaryWizardInfo>& VTopNOptionsModel::summaries()
{
    return m_groups[static_cast<size_t>(getCurrentGroup())]->summaries;
}

const std::vector<SummaryWizardInfo>& VTopNOptionsModel::summaries() const
{
    return m_groups[static_cast<size_t>(getCurrentGroup())]->summaries;
}

int32_t VTopNOptionsModel::summaryCount() const
{
    // Returning 0 before a group is selected keeps loops over the summaries from indexing with -1.
    return getCurrentGroup() < 0 ? 0 : static_cast<int32_t>(summaries().size());
}

CString VTopNOptionsModel::summaryName(int32_t summary) const
{
    const SummaryWizardInfo& info = summaries()[static_cast<size_t>(summary)];
    // A summary field is named after the field it summarizes; any other field is named after
    // itself.
    const auto* made = dynamic_cast<const RDSummaryFieldDefinitionBase*>(info.summary);
    return TopNSummaryName(made ? made->getSummarizedField() : info.summary, info.operation, info.parameter,
        info.secondField);
}

bool VTopNOptionsModel::isPercentageSummary(int32_t summary) const
{
    const SummaryWizardInfo& info = summaries()[static_cast<size_t>(summary)];
    return qualifiesForPercentage(info.operation, info.flagWord);
}

// Collects the entries that are marked as keys, in list order, and derives the kind from them and
// the options. Keys are tested first, so a leftover N or percentage without keys still means
// NoSort.
int32_t VTopNOptionsModel::computeSortKind()
{
    m_keyOrder.clear();
    std::vector<SummaryWizardInfo>& list = summaries();
    for (size_t s = 0; s < list.size(); ++s)
        if (list[s].sortState != SummaryWizardInfo::NotSortKey)
            m_keyOrder.push_back(static_cast<int32_t>(s));
    if (m_keyOrder.empty())
        return NoSort;
    const RDGroupOptions& options = currentOptions();
    if (options.getTopN() < 1 && options.getTopNPercent() == 0.0)
        return AllGroups;
    // A percentage with no summary to apply it to cannot be shown, so the keys are dropped and the
    // group counts as unsorted.
    if (options.getTopNPercent() != 0.0 && !hasPercentageSummary()) {
        resetSortKeys();
        return NoSort;
    }
    return topNKindOf(list[static_cast<size_t>(m_keyOrder.front())].sortState, options.getTopN());
}

void VTopNOptionsModel::resetSortKeys()
{
    for (SummaryWizardInfo& info : summaries())
        info.sortState = SummaryWizardInfo::NotSortKey;
    m_keyOrder.clear();
}

std::vector<std::pair<int32_t, int32_t>> VTopNOptionsModel::storedKeys() const
{
    std::vector<std::pair<int32_t, int32_t>> keys;
    for (const int32_t s : m_keyOrder)
        keys.emplace_back(s, summaries()[static_cast<size_t>(s)].sortState);
    return keys;
}

int32_t VTopNOptionsModel::comparedSummary() const
{
    return m_keyOrder.empty() ? -1 : m_keyOrder.front();
}

// Refuses -1 and a summary that is already a key, leaving its direction unchanged. A new key goes
// last and starts as Ascending.
bool VTopNOptionsModel::addSortSummary(int32_t summary)
{
    if (summary < 0 || std::find(m_keyOrder.begin(), m_keyOrder.end(), summary) != m_keyOrder.end())
        return false;
    summaries()[static_cast<size_t>(summary)].sortState = SummaryWizardInfo::Ascending;
    m_keyOrder.push_back(summary);
    return true;
}

void VTopNOptionsModel::removeSortSummary(int32_t position)
{
    // The position refers to m_keyOrder, not to the summaries, so the entry has to be unmarked
    // before its index is erased.
    summaries()[static_cast<size_t>(m_keyOrder[static_cast<size_t>(position)])].sortState =
        SummaryWizardInfo::NotSortKey;
    m_keyOrder.erase(m_keyOrder.begin() + position);
}

void VTopNOptionsModel::setKeyDirection(int32_t position, int32_t direction)
{
    if (position < static_cast<int32_t>(m_keyOrder.size()))
        summaries()[static_cast<size_t>(m_keyOrder[static_cast<size_t>(position)])].sortState = direction;
}

void VTopNOptionsModel::saveGroup(int32_t compared, int32_t n, double percentage)
{
    std::vector<SummaryWizardInfo>& list = summaries();
    RDGroupOptions& options = currentOptions();
    const int32_t kind = getKind();
    // Nothing is left to write for NoSort: the marks were cleared when the kind became NoSort, and
    // computeSortKind ignores N and the percentage without them.
    if (kind == NoSort)
        return;
    if (kind == AllGroups) {
        // The keys first, in key order, then the others as they were.
        std::vector<SummaryWizardInfo> ordered;
        // With entries A, B, C and key order 2, 0 the list becomes C, A, B. This stores the key
        // priority in the list order, which is where computeSortKind reads it.
        for (const int32_t s : m_keyOrder)
            ordered.push_back(list[static_cast<size_t>(s)]);
        for (size_t s = 0; s < list.size(); ++s)
            if (std::find(m_keyOrder.begin(), m_keyOrder.end(), static_cast<int32_t>(s)) == m_keyOrder.end())
                ordered.push_back(list[s]);
        list = std::move(ordered);
        // The old indexes no longer fit the reordered list, so the key order is rebuilt; in the
        // example it becomes 0, 1.
        m_keyOrder.clear();
        for (size_t s = 0; s < list.size(); ++s)
            if (list[s].sortState != SummaryWizardInfo::NotSortKey)
                m_keyOrder.push_back(static_cast<int32_t>(s));
        options.setGroupSortOptions(0, 0, 0);
        return;
    }
    // A comparing kind keeps exactly one key, whose direction records top or bottom; marks left by
    // AllGroups are cleared in the same pass.
    for (size_t s = 0; s < list.size(); ++s)
        list[s].sortState = static_cast<int32_t>(s) == compared ? topNDirectionOfKind(kind) : SummaryWizardInfo::NotSortKey;
    m_keyOrder.assign(1, compared);
    // The option is stored as discarding the others, the opposite of the box, so an included
    // bucket is written as 0.
    const auto discard = static_cast<int16_t>(includeOthers ? 0 : 1);
    const auto ties = static_cast<int16_t>(includeTies ? 1 : 0);
    if (showsN())
        options.setGroupSortOptions(static_cast<int16_t>(n), discard, ties);
    else
        options.setGroupSortPercent(percentage, discard, ties);
    if (includeOthers)
        options.setTopNOthersName(topNOthersName(othersName));
}

// ---- cross-tab rows ----

VCTTopNOptionsModel::VCTTopNOptionsModel(CrossTabDescription& description) : m_description(description) {}

int32_t VCTTopNOptionsModel::groupCount() const
{
    return static_cast<int32_t>(m_description.rowGroups.size());
}

CString VCTTopNOptionsModel::groupLabel(int32_t group) const
{
    const RDFieldDefinitionInterface* field =
        m_description.rowGroups[static_cast<size_t>(group)]->options.getConditionField();
    return field ? field->getFormulaName() : CString();
}

RDGroupOptions& VCTTopNOptionsModel::currentOptions()
{
    return m_description.rowGroups[static_cast<size_t>(getCurrentGroup())]->options;
}

int32_t VCTTopNOptionsModel::summaryCount() const
{
    // The row groups share the summarized fields, so the count does not depend on the group
    // selected.
    return static_cast<int32_t>(m_description.summarizedFields.size());
}

CString VCTTopNOptionsModel::summaryName(int32_t summary) const
{
    const CrossTabDescription::SummaryEntry& entry = m_description.summarizedFields[static_cast<size_t>(summary)];
    return TopNSummaryName(entry.field, entry.operation, entry.n, entry.secondField);
}

bool VCTTopNOptionsModel::isPercentageSummary(int32_t summary) const
{
    const CrossTabDescription::SummaryEntry& entry = m_description.summarizedFields[static_cast<size_t>(summary)];
    return qualifiesForPercentage(entry.operation, entry.optionWord);
}

// Copies the stored keys into m_pairs as direction and summary index, the order in which getAt
// returns them. The first pair decides between top and bottom.
int32_t VCTTopNOptionsModel::computeSortKind()
{
    m_pairs.clear();
    const CSDWordPairArray& keys = currentOptions().getSortKeys();
    for (int32_t i = 0; i < keys.getSize(); ++i) {
        DWORD direction = 0;
        DWORD index = 0;
        keys.getAt(i, direction, index);
        m_pairs.emplace_back(static_cast<int32_t>(direction), static_cast<int32_t>(index));
    }
    if (m_pairs.empty())
        return NoSort;
    const RDGroupOptions& options = currentOptions();
    if (options.getTopN() == 0 && options.getTopNPercent() == 0.0)
        return AllGroups;
    return topNKindOf(m_pairs.front().first, options.getTopN());
}

std::vector<std::pair<int32_t, int32_t>> VCTTopNOptionsModel::storedKeys() const
{
    std::vector<std::pair<int32_t, int32_t>> keys;
    // The base class expects the summary first and the direction second, so the pairs are turned
    // round.
    for (const auto& [direction, index] : m_pairs)
        keys.emplace_back(index, direction);
    return keys;
}

int32_t VCTTopNOptionsModel::comparedSummary() const
{
    return m_pairs.empty() ? -1 : m_pairs.front().second;
}

// Unlike the report model, picking a summary that is already a key gives it the current direction.
// The result is still false, so no second name is added to the displayed keys.
bool VCTTopNOptionsModel::addSortSummary(int32_t summary)
{
    if (summary < 0)
        return false;
    for (auto& pair : m_pairs)
        if (pair.second == summary) {
            pair.first = getDirection();
            return false;
        }
    m_pairs.emplace_back(SummaryWizardInfo::Ascending, summary);
    return true;
}

void VCTTopNOptionsModel::removeSortSummary(int32_t position)
{
    m_pairs.erase(m_pairs.begin() + position);
}

void VCTTopNOptionsModel::setKeyDirection(int32_t position, int32_t direction)
{
    // Only the upper bound is tested; the caller must pass a position that is not negative.
    if (position < static_cast<int32_t>(m_pairs.size()))
        m_pairs[static_cast<size_t>(position)].first = direction;
}

// Works on a copy of the options and assigns it back at the end, so the row group receives N or
// the percentage, the flags and the keys together.
void VCTTopNOptionsModel::saveGroup(int32_t compared, int32_t n, double percentage)
{
    RDGroupOptions options(currentOptions());
    const int32_t kind = getKind();
    // AllGroups keeps the collected keys. NoSort ends with none, and a comparing kind gets the
    // single pair added below.
    if (kind != AllGroups)
        m_pairs.clear();
    if (kind >= TopN) {
        m_pairs.emplace_back(topNDirectionOfKind(kind), compared);
        const auto discard = static_cast<int16_t>(includeOthers ? 0 : 1);
        const auto ties = static_cast<int16_t>(includeTies ? 1 : 0);
        if (showsN())
            options.setGroupSortOptions(static_cast<int16_t>(n), discard, ties);
        else
            options.setGroupSortPercent(percentage, discard, ties);
        if (includeOthers)
            options.setTopNOthersName(topNOthersName(othersName));
    } else {
        // NoSort and AllGroups write the same zeros; the next load tells them apart by whether the
        // key array is empty.
        options.setGroupSortOptions(0, 0, 0);
    }
    CSDWordPairArray& keys = options.getSortKeys();
    (void)keys.setSize(0);
    // The array is emptied first so that old keys do not remain, and the pairs are written with
    // the direction first, as computeSortKind reads them.
    for (const auto& [direction, index] : m_pairs)
        (void)keys.addPair(static_cast<DWORD>(direction), static_cast<DWORD>(index));
    currentOptions() = options;
}
