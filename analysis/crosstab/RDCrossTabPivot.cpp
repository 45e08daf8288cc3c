// Two rebuilds of a cross-tab that keep what the user set: the pivot
// (rows become columns and columns rows) and applying a description the
// expert edited. Both carry the summary labels' formats across by key:
//
// - a summary's key is its formula name; a name that comes again takes the
//   running count of that name: N, then N1, N2 for the later ones;
// - the groups that carry labels (rows when stacked, columns side by side)
//   are numbered p = 0, 1, ... in display order: row p when the column
//   totals come first, else row (count - 1 - p); columns likewise;
// - label j of group p is keyed "p+" and the key of summary j.
#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstab/RDCrossTabCell.h"
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstab/VSumLabelFormat.h"

#include "analysis/grid/RDGridOwner.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "report/sections/RDGroupOptions.h"

#include <map>
#include <memory>
#include <string>

namespace {

CString decimal(int32_t value)
{
    return CString::FromUtf8(std::to_string(value).c_str());
}

// Null for a null field as well as for a field of another kind, so callers need one test only.
const RDSummaryFieldDefinitionBase* summaryOf(const RDFieldDefinition* field)
{
    return dynamic_cast<const RDSummaryFieldDefinitionBase*>(field);
}

// The percentage option of a cross-tab summary.
int32_t percentageOf(const RDSummaryFieldDefinitionBase* summary)
{
    return summary ? static_cast<int32_t>(summary->getCrossTabPercentageDirection()) : 0;
}

} // namespace

std::vector<CString> RDCrossTabDefinition::summaryKeys() const
{
    // One key is pushed for each summary, even where the field is missing, so that keys[j] always
    // belongs to summary j.
    std::vector<CString> keys;
    std::map<CString, int32_t> seen;
    for (int32_t s = 0; s < getSummaryCount(); ++s) {
        const RDFieldDefinition* field = getSummaryField(s);
        CString name = field ? field->getFormulaName() : CString();
        // The count is looked up under the bare name, before a suffix is added, and the
        // post-increment yields 0 the first time, which leaves that key without a number.
        const int32_t earlier = seen[name]++;
        if (earlier > 0)
            name += decimal(earlier);
        keys.push_back(name);
    }
    return keys;
}

// Expects `number` from 0 to count - 1. With four rows and totals last, number 0 is row 3 and
// number 3 is row 0, the grand total; with totals first, number and index agree. No style counts
// as totals last.
RDGridGroup* RDCrossTabDefinition::labelledGroup(bool rows, int32_t number) const
{
    const int32_t count = rows ? m_rows.getSize() : m_columns.getSize();
    const bool totalsFirst = m_style && (rows ? m_style->isColumnTotalsOnTop() : m_style->isRowTotalsOnLeft());
    const int32_t index = totalsFirst ? number : count - 1 - number;
    return rows ? static_cast<RDGridGroup*>(row(index)) : column(index);
}

namespace {

// Rows and columns have no common label interface in RDGridGroup, so each class is tried in turn;
// any other group, or null, has no label.
RDReportObject* labelOf(RDGridGroup* group, int32_t j)
{
    if (auto* r = dynamic_cast<RDCrossTabRow*>(group))
        return r->getSummaryLabel(j);
    if (auto* c = dynamic_cast<RDCrossTabColumn*>(group))
        return c->getSummaryLabel(j);
    return nullptr;
}

int32_t labelCountOf(const RDGridGroup* group)
{
    if (const auto* r = dynamic_cast<const RDCrossTabRow*>(group))
        return r->countSummaryLabels();
    if (const auto* c = dynamic_cast<const RDCrossTabColumn*>(group))
        return c->countSummaryLabels();
    return 0;
}

} // namespace

// Does nothing unless the summaries are stacked or side by side, the two orientations in which
// groups carry labels. The keys use places and names rather than pointers, so they still mean
// something after the groups and labels have been rebuilt.
uint32_t RDCrossTabDefinition::saveLabelFormats(VSumLabelFormatMap& map) const
{
    const int32_t orientation = getSummaryOrientation();
    if (orientation != Stacked && orientation != SideBySide)
        return 0;
    const bool rows = orientation == Stacked;
    const std::vector<CString> keys = summaryKeys();
    const int32_t count = rows ? m_rows.getSize() : m_columns.getSize();
    for (int32_t p = 0; p < count; ++p) {
        RDGridGroup* group = labelledGroup(rows, p);
        // Bounded by the keys as well as the labels, since a group may hold more labels than there
        // are summaries at this moment.
        for (int32_t j = 0; j < labelCountOf(group) && j < static_cast<int32_t>(keys.size()); ++j) {
            const RDReportObject* label = labelOf(group, j);
            if (!label)
                continue;
            const CString key = decimal(p) + CString(u"+") + keys[static_cast<size_t>(j)];
            // The first label under a key wins. Names N, N1, N give the keys N, N1, N1, so the
            // third label is not captured and later shares the format of the second.
            if (map.find(key))
                continue;
            VSumLabelFormat* format = nullptr;
            if (uint32_t status = VSumLabelFormat::captureLabelFormat(*label, format))
                return status;
            if (!map.keep(key, format))
                return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

// Orientation, keys and numbering are worked out again from the present state, not from that at
// saving. A format saved for row p when stacked therefore reaches column p once the summaries are
// side by side, provided the summary key is the same. Labels whose key is not in the map stay as
// they are.
uint32_t RDCrossTabDefinition::restoreLabelFormats(const VSumLabelFormatMap& map)
{
    const int32_t orientation = getSummaryOrientation();
    if (orientation != Stacked && orientation != SideBySide)
        return 0;
    const bool rows = orientation == Stacked;
    const std::vector<CString> keys = summaryKeys();
    const int32_t count = rows ? m_rows.getSize() : m_columns.getSize();
    for (int32_t p = 0; p < count; ++p) {
        RDGridGroup* group = labelledGroup(rows, p);
        for (int32_t j = 0; j < labelCountOf(group) && j < static_cast<int32_t>(keys.size()); ++j) {
            RDReportObject* label = labelOf(group, j);
            const VSumLabelFormat* format =
                label ? map.find(decimal(p) + CString(u"+") + keys[static_cast<size_t>(j)]) : nullptr;
            if (format)
                if (uint32_t status = format->applyTo(*label))
                    return status;
        }
    }
    return 0;
}

uint32_t RDCrossTabDefinition::pivot()
{
    if (!m_style)
        return ReportError(Status::NotSupported);
    VSumLabelFormatMap formats;
    // Has to come before the transpose: the numbering reads the style's totals placement, and the
    // old labels go with the groups that the base pivot replaces.
    if (uint32_t status = saveLabelFormats(formats))
        return status;
    m_style->transpose();
    if (uint32_t status = RDGridObjectDefinition::pivot())
        return status;
    // The groups made by the pivot start without labels, so these are built on the axis that now
    // carries them and laid out before any format can be restored.
    if (m_style->showSummaryLabels) {
        if (uint32_t status = ensureSummaryLabels(getSummaryOrientation() == Stacked))
            return status;
        if (uint32_t status = updateLayout())
            return status;
    }
    // Exchanged only after the layout update, which therefore still runs with the flags as the
    // transpose left them. The row and column options change places only when row labels are
    // indented.
    std::swap(m_style->suppressRowGrandTotals, m_style->suppressColumnGrandTotals);
    if (m_style->indentRowLabels)
        std::swap(m_style->rowOption, m_style->columnOption);
    return restoreLabelFormats(formats);
}

// ---- the expert's description ----

uint32_t RDCrossTabDefinition::fillDescription(CrossTabDescription& description) const
{
    // A failure further down returns with the description partly filled, so a caller should use it
    // only on status 0.
    description.clear();
    for (int32_t i = 0; i < countRowGroupings(); ++i) {
        const RDCrossTabRow* r = getRowGroupingAt(i);
        if (uint32_t status = description.addRowGroup(*getRowGroupCondition(i), r->getColour(), r->getAlias()))
            return status;
    }
    for (int32_t i = 0; i < countColumnGroupings(); ++i) {
        const RDCrossTabColumn* c = getColumnGroupingAt(i);
        if (uint32_t status = description.addColumnGroup(*getColumnGroupCondition(i), c->getColour(), c->getAlias()))
            return status;
    }
    for (int32_t s = 0; s < getSummaryCount(); ++s) {
        const RDSummaryFieldDefinitionBase* summary = summaryOf(getSummaryField(s));
        if (!summary)
            return ReportError(Status::NotSupported);
        // Holds the same values that applySummaries compares, so an entry that nobody edits is
        // recognised as equal and its summary is kept instead of replaced.
        CrossTabDescription::SummaryEntry entry;
        entry.field = summary->getSummarizedField();
        entry.operation = summary->getOperation();
        entry.n = summary->getOperationParameter();
        entry.secondField = summary->getSecondField();
        entry.percentage = percentageOf(summary);
        entry.optionWord = static_cast<uint16_t>(summary->getPercentageFlag());
        if (uint32_t status = description.addSummary(entry))
            return status;
    }
    // Without a style these fields keep what clear() gave them.
    if (m_style) {
        description.showGrid = m_style->showGridLines;
        description.gridValue = m_style->gridValue;
        description.suppressRowGrandTotals = m_style->suppressRowGrandTotals;
        description.suppressColumnGrandTotals = m_style->suppressColumnGrandTotals;
        description.repeatRowLabels = m_style->repeatRowLabels;
        description.keepColumnsTogether = m_style->keepColumnsTogether;
        description.suppressEmptyRows = m_style->suppressEmptyRows;
        description.suppressEmptyColumns = m_style->suppressEmptyColumns;
        description.columnTotalsOnTop = m_style->columnTotalsOnTop;
        description.rowTotalsOnLeft = m_style->rowTotalsOnLeft;
        description.indentRowLabels = m_style->indentRowLabels;
        description.rowLabelIndent = m_style->rowLabelIndent;
        description.rowOption = m_style->rowOption;
        description.columnOption = m_style->columnOption;
        description.formattingOptions = m_style->formattingOptions;
        description.showSummaryLabels = m_style->showSummaryLabels;
    }
    // The names cross over: the grand total of the rows is a column, column 0, and that of the
    // columns is row 0. applyDescription writes the colours back the same way.
    if (const RDGridColumn* total = column(0))
        description.rowGrandTotalColour = total->getColour();
    if (const RDGridRow* total = row(0))
        description.columnGrandTotalColour = total->getColour();
    description.showCellMargins = m_owner && m_owner->areCellMarginsShown() ? 1 : 0;
    description.summaryOrientation = static_cast<int16_t>(getSummaryOrientation());
    return 0;
}

// Brings one group's labels in step with the number of summaries. The style's flag decides here,
// not that of a description being applied. A null group, or one on the axis that carries no
// labels, passes through with status 0.
uint32_t RDCrossTabDefinition::ensureGroupLabels(RDGridGroup* group)
{
    if (!m_style || !m_style->showSummaryLabels)
        return 0;
    const int32_t orientation = getSummaryOrientation();
    // Only the count is compared: a group with the right number of labels is left alone, otherwise
    // all its labels are rebuilt.
    if (labelCountOf(group) == getSummaryCount())
        return 0;
    if (auto* r = dynamic_cast<RDCrossTabRow*>(group); r && orientation == Stacked)
        return r->rebuildSummaryLabels(labelFormatFor(indexOfRow(r)));
    if (auto* c = dynamic_cast<RDCrossTabColumn*>(group); c && orientation == SideBySide)
        return c->rebuildSummaryLabels(labelFormatFor(indexOfColumn(c)));
    return 0;
}

// Reorders one axis in place to match the entries, with `next` as the index being filled. Index 0
// is the grand total and never moves. From total, A, B, C and the entries C, A: C is found at 3
// and swapped with 1 (total, C, B, A), A is found at 3 and swapped with 2 (total, C, A, B), and B,
// now last, is removed.
uint32_t RDCrossTabDefinition::applyGroups(const CrossTabDescription& description, bool rows)
{
    const auto& entries = rows ? description.rowGroups : description.columnGroups;
    int32_t next = 1;
    for (const std::unique_ptr<CrossTabDescription::GroupEntry>& entry : entries) {
        std::unique_ptr<RDGroupOptions> options = CrossTabDescription::buildGroupOptions(*entry);
        if (!options)
            return ReportError(Status::MemoryFull);
        // Read afresh for each entry, as an insertion lengthens the axis.
        const int32_t count = rows ? m_rows.getSize() : m_columns.getSize();
        int32_t found = -1;
        // Searching from `next` leaves the groups already placed alone, so two entries on one
        // field take two different groups. Groups are matched by the field object itself, and a
        // group without a field never matches.
        for (int32_t j = next; j < count && found < 0; ++j) {
            RDGridGroup* group = rows ? static_cast<RDGridGroup*>(row(j)) : column(j);
            const RDGridGroupCondition* condition = group ? group->getCondition() : nullptr;
            if (condition && condition->getField() && condition->getField() == options->getConditionField())
                found = j;
        }
        if (found >= 0) {
            if (found != next)
                if (uint32_t status = rows ? swapRows(next, found) : swapColumns(next, found))
                    return status;
            RDGridGroup* group = rows ? static_cast<RDGridGroup*>(row(next)) : column(next);
            auto* condition = dynamic_cast<RDCrossTabGroupCondition*>(group->getCondition());
            if (condition) {
                // The whole options object is overwritten, so the group must be attached again:
                // its kind, index and report then hold, whatever the description's copy carried.
                condition->getOptions() = *options;
                condition->attachToGroup(group);
            }
            if (group->getAlias() != entry->alias) {
                if (m_owner && m_owner->getReportDefinition())
                    group->setName(entry->alias);
                else
                    group->setAlias(entry->alias);
            }
        } else {
            // The group-name field belongs to the place of the grouping the
            // entry was taken from, which may still be there (a pivot moves
            // every grouping to the other side): the new grouping names its
            // own groups. Sharing the field, its heading would hear of the
            // field's end when the old grouping goes, and take the
            // cross-tab with it.
            options->setGroupNameField(nullptr);
            uint32_t status = rows ? insertRowGrouping(next, *options, entry->alias)
                                   : insertColumnGrouping(next, *options, entry->alias);
            if (status)
                return status;
        }
        // Fetched again because either branch leaves the entry's group at `next`, be it swapped
        // there, found there or newly inserted.
        RDGridGroup* group = rows ? static_cast<RDGridGroup*>(row(next)) : column(next);
        group->setColour(entry->colour);
        if (uint32_t status = ensureGroupLabels(group))
            return status;
        ++next;
    }
    // The swaps and insertions have pushed every unwanted group behind the last entry, so removing
    // from the end is enough. As `next` is at least 1, the grand total stays.
    while ((rows ? m_rows.getSize() : m_columns.getSize()) > next) {
        uint32_t status = rows ? removeRowAt(m_rows.getSize() - 1) : removeColumnAt(m_columns.getSize() - 1);
        if (status)
            return status;
    }
    return 0;
}

// Works like applyGroups but from index 0, as summaries have no total in front: positions below
// `s` are finished, and position `s` is being filled.
uint32_t RDCrossTabDefinition::applySummaries(const CrossTabDescription& description)
{
    int32_t s = 0;
    for (const CrossTabDescription::SummaryEntry& entry : description.summarizedFields) {
        int32_t found = -1;
        for (int32_t j = s; j < getSummaryCount() && found < 0; ++j) {
            const RDSummaryFieldDefinitionBase* summary = summaryOf(getSummaryField(j));
            // Matched by summarized field alone, so a summary whose operation was edited is still
            // found, and its format can be carried over to the replacement.
            if (summary && summary->getSummarizedField() == entry.field)
                found = j;
        }
        if (found >= 0) {
            const RDSummaryFieldDefinitionBase* existing = summaryOf(getSummaryField(found));
            const bool equal = existing->getOperation() == entry.operation
                && existing->getSecondField() == entry.secondField
                && existing->getOperationParameter() == entry.n && percentageOf(existing) == entry.percentage
                && static_cast<uint16_t>(existing->getPercentageFlag()) == entry.optionWord;
            if (!equal) {
                // Switching to or from a percentage resets the formats first, so the copy taken
                // below is already of the right kind.
                if ((percentageOf(existing) != 0) != (entry.percentage != 0))
                    if (uint32_t status = resetSummaryFormats(found, entry.percentage != 0))
                        return status;
                // The field objects' format outlives the replaced summary.
                std::unique_ptr<RDFieldFormat> kept;
                RDGridCell* first = getCellAt(0);
                // The format is copied from cell 0 before the summary is removed. If there is no
                // such format, or the allocation fails, `kept` stays null and the new summary
                // retains the format it was inserted with.
                if (auto* object = dynamic_cast<RDFieldObject*>(first->getSummaryObject(found)))
                    if (const auto* format = dynamic_cast<const RDFieldFormat*>(object->getFieldFormat()))
                        kept.reset(new (std::nothrow) RDFieldFormat(*format));
                // `found` is never below `s`, so the removal does not shift the insertion point:
                // with s = 1 and found = 3, summary 3 goes, the new one enters at 1, and the old 1
                // and 2 become 2 and 3. `existing` must not be used from here on.
                if (uint32_t status = removeSummary(found))
                    return status;
                if (uint32_t status = insertSummary(s, entry.field, entry.operation, entry.n, entry.secondField,
                        entry.percentage, entry.optionWord))
                    return status;
                if (kept)
                    if (uint32_t status = setSummaryFormat(s, *kept))
                        return status;
                if (m_owner)
                    m_owner->notifyGridChanged(SummaryReplacedHint);
            } else {
                // Done under the old index, so it must precede the swap. The summary displaced by
                // the swap lands behind `s`, where later entries can still find it.
                if (entry.percentage != 0)
                    if (uint32_t status = resetSummaryFormats(found, true))
                        return status;
                if (found != s)
                    if (uint32_t status = swapSummaries(s, found))
                        return status;
            }
        } else {
            if (uint32_t status = insertSummary(s, entry.field, entry.operation, entry.n, entry.secondField,
                    entry.percentage, entry.optionWord))
                return status;
            if (entry.percentage != 0)
                if (uint32_t status = resetSummaryFormats(s, true))
                    return status;
        }
        // Comes last so that a format given in the entry overrides both the carried-over one and
        // the percentage reset.
        if (entry.format)
            if (uint32_t status = setSummaryFormat(s, *entry.format))
                return status;
        ++s;
    }
    while (getSummaryCount() > s)
        if (uint32_t status = removeSummary(getSummaryCount() - 1))
            return status;
    return 0;
}

// The order matters: formats are saved, then orientation and labels, rows, columns and summaries
// are changed, and formats are restored after the layout. A failing step returns at once, with the
// changes of the earlier steps still in place.
uint32_t RDCrossTabDefinition::applyDescription(const CrossTabDescription& description)
{
    VSumLabelFormatMap formats;
    if (uint32_t status = saveLabelFormats(formats))
        return status;
    // The old orientation is taken from the last cell before the new one is set. Without a
    // cross-tab cell there it is -1, which equals neither labelled orientation, so labels that are
    // to be shown are built as if the orientation had changed.
    const RDGridCell* last = findCell(getLastRow(), getLastColumn());
    const auto* lastCell = dynamic_cast<const RDCrossTabCell*>(last);
    const int32_t old = lastCell ? lastCell->getOrientation() : -1;
    if (uint32_t status = setSummaryOrientation(description.summaryOrientation, false))
        return status;
    if (!description.showSummaryLabels) {
        if (old == Stacked || old == SideBySide)
            deleteSummaryLabels(old == Stacked);
    } else if (description.summaryOrientation != old) {
        if (description.summaryOrientation == Stacked) {
            deleteSummaryLabels(false);
            if (uint32_t status = ensureSummaryLabels(true))
                return status;
        } else if (description.summaryOrientation == SideBySide) {
            deleteSummaryLabels(true);
            if (uint32_t status = ensureSummaryLabels(false))
                return status;
        } else {
            return ReportError(Status::NotSupported);
        }
    }
    // The grand total needs its own call, since applyGroups starts at index 1; the same goes for
    // column 0.
    if (uint32_t status = ensureGroupLabels(row(0)))
        return status;
    if (uint32_t status = applyGroups(description, true))
        return status;
    if (uint32_t status = ensureGroupLabels(column(0)))
        return status;
    if (uint32_t status = applyGroups(description, false))
        return status;
    if (uint32_t status = applySummaries(description))
        return status;
    if (m_owner)
        m_owner->setCellMarginsShown(description.showCellMargins != 0);
    if (RDGridColumn* total = column(0))
        total->setColour(description.rowGrandTotalColour);
    if (RDGridRow* total = row(0))
        total->setColour(description.columnGrandTotalColour);
    if (uint32_t status = updateLayout())
        return status;
    // The keys now come from the new summaries, so a label whose summary or place has no
    // counterpart among the saved ones keeps the format it was built with.
    if (uint32_t status = restoreLabelFormats(formats))
        return status;
    if (m_owner)
        m_owner->updateGroupTypesInHighlighting();
    return 0;
}
