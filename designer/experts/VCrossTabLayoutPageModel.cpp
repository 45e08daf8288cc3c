/*
 * Keeps one list of entries for the rows and one for the columns, each a copy of the groupings
 * with the Grand Total added at the end, and at most one selected entry across both.
 * loadFromDescription() fills them and selects the first column entry; the setters then act on the
 * selected entry and do nothing without one. applyToDescription() writes the entries back by
 * position, so the groupings must not be reordered between the two calls.
 */
#include "designer/experts/VCrossTabLayoutPageModel.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstab/RDCrossTabGroupCondition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDGroupOptions.h"

#include <cstdlib>

namespace {

using GroupList = std::vector<std::unique_ptr<CrossTabDescription::GroupEntry>>;

const GroupList& groupsOf(const CrossTabDescription& description, bool rows)
{
    return rows ? description.rowGroups : description.columnGroups;
}

} // namespace

void VCrossTabLayoutPageModel::fill(std::vector<Entry>& list, const CrossTabDescription& description, bool rows)
{
    list.clear();
    for (const auto& group : groupsOf(description, rows)) {
        const RDFieldDefinitionInterface* field = group->options.getConditionField();
        // Stopping, rather than skipping, keeps entry i matched to grouping i, which
        // applyToDescription() relies on. If the second of three groupings has no field, the list
        // is the first grouping and the Grand Total, and the other two groupings are left as they
        // were.
        if (!field)
            break;
        Entry entry;
        entry.text = field->getFormulaName();
        entry.alias = group->alias;
        entry.colour = group->colour;
        entry.suppressSubtotal = group->options.getOptionWord(RDCrossTabGroupCondition::EnableSuppressSubtotal) ? 1 : 0;
        entry.suppressLabel = group->options.getOptionWord(RDCrossTabGroupCondition::EnableSuppressLabel) ? 1 : 0;
        list.push_back(entry);
    }
    Entry total;
    total.text.LoadString(GrandTotalTextId);
    total.alias = total.text;
    total.colour = rows ? description.rowGrandTotalColour : description.columnGrandTotalColour;
    list.push_back(total);
}

void VCrossTabLayoutPageModel::loadFromDescription(const CrossTabDescription& description)
{
    fill(m_entries[Rows], description, true);
    fill(m_entries[Columns], description, false);
    // Must follow fill(), as select() checks the index against the entries. Index 0 exists even
    // without column groupings: it is then the Grand Total.
    select(Columns, 0);
    keepColumnsTogether = description.keepColumnsTogether;
    repeatRowLabels = description.repeatRowLabels;
    showCellMargins = description.showCellMargins;
    indentRowLabels = description.indentRowLabels;
    rowTotalsOnLeft = description.rowTotalsOnLeft;
    suppressEmptyRows = description.suppressEmptyRows;
    suppressEmptyColumns = description.suppressEmptyColumns;
    columnTotalsOnTop = description.columnTotalsOnTop;
    rowLabelIndent = description.rowLabelIndent;
    suppressRowGrandTotals = description.suppressRowGrandTotals;
    suppressColumnGrandTotals = description.suppressColumnGrandTotals;
    showSummaryLabels = description.showSummaryLabels;
    summariesHorizontal = description.summaryOrientation;
    summarizedFieldCount = static_cast<int32_t>(description.summarizedFields.size());
}

VCrossTabLayoutPageModel::Entry* VCrossTabLayoutPageModel::entry(List list, int index)
{
    // An index of -1 or one past the end gives null. The pointer returned leads into the vector,
    // so the next fill() makes it invalid.
    if (index < 0 || index >= static_cast<int>(m_entries[list].size()))
        return nullptr;
    return &m_entries[list][static_cast<size_t>(index)];
}

void VCrossTabLayoutPageModel::select(List list, int index)
{
    // A valid index takes the selection away from the other list. An invalid one clears this list
    // alone and leaves the other's selection.
    m_selected[list] = entry(list, index) ? index : -1;
    if (m_selected[list] >= 0)
        m_selected[list == Rows ? Columns : Rows] = -1;
}

bool VCrossTabLayoutPageModel::selection(List& list, int& index) const
{
    for (const List candidate : {Rows, Columns}) {
        if (m_selected[candidate] >= 0) {
            list = candidate;
            index = m_selected[candidate];
            return true;
        }
    }
    return false;
}

VCrossTabLayoutPageModel::GroupControls VCrossTabLayoutPageModel::groupControls() const
{
    GroupControls controls;
    List list = Rows;
    int index = -1;
    if (!selection(list, index))
        return controls;
    const Entry& chosen = m_entries[list][static_cast<size_t>(index)];
    // n counts the Grand Total. With three groupings n is 4: index 3 is the Grand Total, with the
    // alias box disabled; index 2 is the innermost grouping, with the alias but no suppress
    // checks; indexes 0 and 1 have both.
    const int n = static_cast<int>(m_entries[list].size());
    controls.aliasEnabled = index != n - 1;
    // The innermost grouping's subtotal is the grid's cells, and the Grand
    // Total has none to suppress.
    if (n >= 2 && index < n - 2) {
        controls.subtotalEnabled = true;
        controls.subtotalChecked = chosen.suppressSubtotal != 0;
        controls.labelChecked = chosen.suppressLabel != 0;
        // Indented row labels leave no choice once the subtotal is suppressed: the label shows as
        // suppressed and its check is disabled. Otherwise the label check is enabled only while
        // the subtotal is suppressed.
        if (list == Rows && indentRowLabels && chosen.suppressSubtotal) {
            controls.labelChecked = true;
            controls.labelEnabled = false;
        } else {
            controls.labelEnabled = chosen.suppressSubtotal != 0;
        }
    }
    return controls;
}

void VCrossTabLayoutPageModel::setSuppressSubtotal(bool checked)
{
    List list = Rows;
    int index = -1;
    if (!selection(list, index))
        return;
    Entry& chosen = m_entries[list][static_cast<size_t>(index)];
    chosen.suppressSubtotal = checked ? 1 : 0;
    // The label flag follows the subtotal: it is cleared along with it, and with indented row
    // labels it is set along with it.
    if (!checked)
        chosen.suppressLabel = 0;
    else if (list == Rows && indentRowLabels)
        chosen.suppressLabel = 1;
}

void VCrossTabLayoutPageModel::setSuppressLabel(bool checked)
{
    List list = Rows;
    int index = -1;
    if (selection(list, index))
        m_entries[list][static_cast<size_t>(index)].suppressLabel = checked ? 1 : 0;
}

void VCrossTabLayoutPageModel::setColour(uint32_t colour)
{
    List list = Rows;
    int index = -1;
    if (selection(list, index))
        m_entries[list][static_cast<size_t>(index)].colour = colour;
}

VCrossTabLayoutPageModel::AliasAnswer VCrossTabLayoutPageModel::commitAlias(const CString& alias)
{
    if (alias.IsEmpty())
        return AliasAnswer::Empty;
    List list = Rows;
    int index = -1;
    if (!selection(list, index))
        return AliasAnswer::Accepted;
    Entry& chosen = m_entries[list][static_cast<size_t>(index)];
    // An unchanged alias passes without the search. Both Grand Totals are loaded with the same
    // alias, so searching would refuse one that was never edited. A changed alias must differ from
    // those in both lists, Grand Totals included.
    if (alias != chosen.alias) {
        for (const auto& entries : m_entries) {
            for (const Entry& other : entries) {
                if (other.alias == alias)
                    return AliasAnswer::InUse;
            }
        }
    }
    chosen.alias = alias;
    return AliasAnswer::Accepted;
}

bool VCrossTabLayoutPageModel::applyToDescription(CrossTabDescription& description) const
{
    // Copied before the first write, as the comparison at the end needs the old look.
    const CrossTabDescription before(description);
    for (const List list : {Rows, Columns}) {
        const std::vector<Entry>& entries = m_entries[list];
        const int n = static_cast<int>(entries.size());
        GroupList& groups = list == Rows ? description.rowGroups : description.columnGroups;
        // n - 1 leaves out the Grand Total, which has no grouping to go to. The size test covers a
        // description that has fewer groupings than the model has entries for.
        for (int i = 0; i < static_cast<int>(groups.size()) && i < n - 1; ++i) {
            const Entry& from = entries[static_cast<size_t>(i)];
            CrossTabDescription::GroupEntry& group = *groups[static_cast<size_t>(i)];
            group.colour = from.colour;
            group.alias = from.alias;
            // The innermost grouping gets both flags cleared whatever its entry holds, matching
            // the checks groupControls() keeps disabled for it. With three groupings n is 4, so
            // only 0 and 1 keep theirs.
            const bool mayHide = i < n - 2;
            RDGroupOptions options(group.options);
            options.setOptionWord(RDCrossTabGroupCondition::EnableSuppressSubtotal,
                static_cast<int16_t>(mayHide ? from.suppressSubtotal : 0));
            options.setOptionWord(RDCrossTabGroupCondition::EnableSuppressLabel,
                static_cast<int16_t>(mayHide ? from.suppressLabel : 0));
            group.options = options;
        }
        // A model that was never loaded has empty lists, and back() on an empty vector is
        // undefined.
        if (n > 0) {
            const uint32_t total = entries.back().colour;
            (list == Rows ? description.rowGrandTotalColour : description.columnGrandTotalColour) = total;
        }
    }
    description.keepColumnsTogether = static_cast<uint16_t>(keepColumnsTogether != 0);
    description.repeatRowLabels = static_cast<uint16_t>(repeatRowLabels != 0);
    description.showCellMargins = static_cast<uint16_t>(showCellMargins != 0);
    description.indentRowLabels = static_cast<uint16_t>(indentRowLabels != 0);
    description.rowTotalsOnLeft = static_cast<uint16_t>(rowTotalsOnLeft != 0);
    description.suppressEmptyRows = static_cast<uint16_t>(suppressEmptyRows != 0);
    description.suppressEmptyColumns = static_cast<uint16_t>(suppressEmptyColumns != 0);
    description.columnTotalsOnTop = static_cast<uint16_t>(columnTotalsOnTop != 0);
    description.rowLabelIndent = rowLabelIndent;
    description.suppressRowGrandTotals = static_cast<uint16_t>(suppressRowGrandTotals != 0);
    description.suppressColumnGrandTotals = static_cast<uint16_t>(suppressColumnGrandTotals != 0);
    description.summaryOrientation = static_cast<int16_t>(summariesHorizontal == 1 ? 1 : 0);
    description.showSummaryLabels = static_cast<uint16_t>(showSummaryLabels != 0);

    // Aliases, suppress settings, and the keep, repeat and summary options are written above but
    // do not count as a change of look. An indent may differ by up to IndentTolerance. Unequal
    // grouping counts are caught here, before the loops below index both copies by the same i.
    bool changed = customized || description.showCellMargins != before.showCellMargins
        || description.indentRowLabels != before.indentRowLabels
        || description.rowTotalsOnLeft != before.rowTotalsOnLeft
        || description.columnTotalsOnTop != before.columnTotalsOnTop
        || description.columnGrandTotalColour != before.columnGrandTotalColour
        || description.rowGrandTotalColour != before.rowGrandTotalColour
        || std::abs(description.rowLabelIndent - before.rowLabelIndent) > IndentTolerance
        || description.columnGroups.size() != before.columnGroups.size()
        || description.rowGroups.size() != before.rowGroups.size()
        || description.summarizedFields.size() != before.summarizedFields.size();
    for (size_t i = 0; !changed && i < description.rowGroups.size(); ++i)
        changed = description.rowGroups[i]->colour != before.rowGroups[i]->colour;
    for (size_t i = 0; !changed && i < description.columnGroups.size(); ++i)
        changed = description.columnGroups[i]->colour != before.columnGroups[i]->colour;
    return changed;
}
