/*
 * Keeps the entries of the three lists and converts them from and to a cross-tab description. Each
 * list owns its entries through unique_ptr, so a pointer from item is borrowed and ends with its
 * entry. Rows and Columns are filled with VCrossTabGroupItem objects through insertGroupItem, and
 * SummarizedFields with VCrossTabSummarizedFieldListItem objects through insertSummary; the static
 * casts in applyToDescription and newAlias depend on that. The methods that return a status answer
 * 0 for success.
 */
#include "designer/experts/VCrossTabPageModel.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VCrossTabGroupItem.h"
#include "fields/lists/VCrossTabSummarizedFieldListItem.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

VCrossTabPageModel::~VCrossTabPageModel() = default;

// An index outside the list, including the -1 of a list box without a selection, gives null.
// remove, moveBy and dropEntry use this as their range check.
VFieldListItem* VCrossTabPageModel::item(List list, int index) const
{
    if (index < 0 || index >= count(list))
        return nullptr;
    return m_lists[list][static_cast<size_t>(index)].get();
}

CString VCrossTabPageModel::itemText(List list, int index) const
{
    VFieldListItem* entry = item(list, index);
    if (!entry)
        return CString();
    return list == SummarizedFields ? entry->getFieldText(true) : entry->getText();
}

// The index is brought into 0..count, so -1 inserts at the front and 9 in a list of two appends. A
// null entry means that the caller's new (std::nothrow) failed, hence the memory status.
uint32_t VCrossTabPageModel::insert(List list, int index, std::unique_ptr<VFieldListItem> entry)
{
    if (!entry)
        return ReportError(Status::MemoryFull);
    auto& items = m_lists[list];
    const auto at = static_cast<size_t>(std::clamp(index, 0, count(list)));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    return 0;
}

// Replaces what the lists held, which ends the pointers given out before. Inserting at the current
// count keeps the description's order. A failure stops the loading with the entries read so far in
// place.
uint32_t VCrossTabPageModel::loadFromDescription(const CrossTabDescription& description)
{
    for (auto& items : m_lists)
        items.clear();
    for (const auto& row : description.rowGroups) {
        if (const uint32_t status = insertGroupItem(row->options, row->colour, row->alias, Rows, count(Rows)))
            return status;
    }
    for (const auto& column : description.columnGroups) {
        if (const uint32_t status = insertGroupItem(column->options, column->colour, column->alias, Columns,
                count(Columns)))
            return status;
    }
    for (const CrossTabDescription::SummaryEntry& summary : description.summarizedFields) {
        if (const uint32_t status = insertSummary(summary.field, summary.operation,
                static_cast<uint16_t>(summary.n), summary.secondField, summary.percentage, summary.optionWord,
                count(SummarizedFields)))
            return status;
    }
    return 0;
}

// The description is emptied first, so after a non-zero status it holds only what was added before
// the failing entry. The order of the entries becomes the order of the groups and summaries.
uint32_t VCrossTabPageModel::applyToDescription(CrossTabDescription& description) const
{
    description.clear();
    for (const List list : {Rows, Columns}) {
        for (const auto& entry : m_lists[list]) {
            const auto* group = static_cast<const VCrossTabGroupItem*>(entry.get());
            const uint32_t status = list == Rows
                ? description.addRowGroup(group->getGroupOptions(), group->getBackgroundColour(), group->getAlias())
                : description.addColumnGroup(group->getGroupOptions(), group->getBackgroundColour(),
                      group->getAlias());
            if (status)
                return status;
        }
    }
    for (const auto& entry : m_lists[SummarizedFields]) {
        auto* summary = static_cast<VCrossTabSummarizedFieldListItem*>(entry.get());
        CrossTabDescription::SummaryEntry made;
        made.field = summary->getFieldDefinition(false);
        made.operation = summary->getOperation();
        made.n = summary->getNValue();
        made.secondField = summary->getSecondField();
        made.percentage = summary->getPercentageMode();
        made.optionWord = summary->getPercentageBase();
        if (const uint32_t status = description.addSummary(made))
            return status;
    }
    return 0;
}

// The summarized list is refused because a group item there would break the cast in
// applyToDescription. A group without a condition field is still inserted, with an empty text.
uint32_t VCrossTabPageModel::insertGroupItem(const RDGroupOptions& groupOptions, uint32_t backgroundColour,
    const CString& alias, List list, int index)
{
    if (list == SummarizedFields)
        return ReportError(Status::NotSupported);
    const RDFieldDefinitionInterface* field = groupOptions.getConditionField();
    const CString text = field ? field->getFormulaName() : CString();
    return insert(list, index,
        std::unique_ptr<VFieldListItem>(
            new (std::nothrow) VCrossTabGroupItem(text, groupOptions, backgroundColour, alias, 0)));
}

uint32_t VCrossTabPageModel::insertNewGroupForField(RDFieldDefinition* field, List list, int index)
{
    if (!field)
        return ReportError(Status::NotSupported);
    // The alias is worked out before the entry is in a list, so it is compared only with those
    // already there.
    const RDGroupOptions options(field, 0, RDGroupOptions::Ascending);
    return insertGroupItem(options, CrossTabDescription::GroupEntry().colour, newAlias(*field), list, index);
}

uint32_t VCrossTabPageModel::insertSummary(RDFieldDefinition* field, int32_t operation, uint16_t nValue,
    RDFieldDefinition* secondField, int32_t percentageMode, uint16_t percentageBase, int index)
{
    if (!field)
        return ReportError(Status::NotSupported);
    std::unique_ptr<VCrossTabSummarizedFieldListItem> summary(new (std::nothrow)
            VCrossTabSummarizedFieldListItem(field->getFormulaName(), field, operation, nValue, secondField));
    // insert reports a failed allocation too, but the setters below need the object before that.
    if (!summary)
        return ReportError(Status::MemoryFull);
    summary->setPercentageMode(percentageMode);
    summary->setPercentageBase(percentageBase);
    return insert(SummarizedFields, index, std::move(summary));
}

uint32_t VCrossTabPageModel::addSummarizedFieldAt(RDFieldDefinition* field, int index)
{
    if (!field)
        return ReportError(Status::NotSupported);
    return insertSummary(field, defaultOperation(*field), 0, nullptr, 0, 0, index);
}

// Makes a new entry and only reads `source`. A group item going to the rows or columns takes its
// options, colour and alias along. Otherwise just the field is carried over: a group added to the
// summarized fields loses its options, and a summary added to the rows starts as a new ascending
// group.
uint32_t VCrossTabPageModel::addItem(VFieldListItem* source, List list, int index)
{
    if (!source)
        return ReportError(Status::NotSupported);
    if (list != SummarizedFields && source->isCrossTabGroupItem()) {
        const auto* group = static_cast<const VCrossTabGroupItem*>(source);
        return insertGroupItem(group->getGroupOptions(), group->getBackgroundColour(), group->getAlias(), list,
            index);
    }
    RDFieldDefinition* field = source->getFieldDefinition(true);
    if (list == SummarizedFields)
        return addSummarizedFieldAt(field, index);
    return insertNewGroupForField(field, list, index);
}

bool VCrossTabPageModel::remove(List list, int index)
{
    if (!item(list, index))
        return false;
    m_lists[list].erase(m_lists[list].begin() + index);
    return true;
}

// Swaps with the entry `step` away, which for -1 and 1 moves it by one row. Both positions are
// checked, so the first entry cannot go up nor the last one down.
bool VCrossTabPageModel::moveBy(List list, int index, int step)
{
    const int other = index + step;
    if (!item(list, index) || !item(list, other))
        return false;
    std::swap(m_lists[list][static_cast<size_t>(index)], m_lists[list][static_cast<size_t>(other)]);
    return true;
}

uint32_t VCrossTabPageModel::dropEntry(List from, int index, List to, int toIndex)
{
    VFieldListItem* dragged = item(from, index);
    if (!dragged)
        return ReportError(Status::NotSupported);
    // Within one list the object itself is moved, so its settings survive. In A, B, C, D, moving
    // entry 0 to toIndex 3 inserts at 2 after the erase and gives B, C, A, D.
    if (from == to) {
        auto& items = m_lists[from];
        std::unique_ptr<VFieldListItem> moved = std::move(items[static_cast<size_t>(index)]);
        items.erase(items.begin() + index);
        // The drop point was counted with the entry still in place.
        const int at = std::clamp(toIndex > index ? toIndex - 1 : toIndex, 0, count(from));
        items.insert(items.begin() + at, std::move(moved));
        return 0;
    }
    // The new entry is made before the old one goes, so a failed add leaves the source list
    // unchanged. `dragged` is deleted by the remove and must not be used after it.
    if (const uint32_t status = addItem(dragged, to, toIndex))
        return status;
    remove(from, index);
    return 0;
}

// Gathers what follows the field's name in the row and column aliases that begin with it, ignoring
// case, and answers the name with the first suffix not among them.
CString VCrossTabPageModel::newAlias(const RDFieldDefinition& field) const
{
    const CString name = field.getFormulaName();
    std::vector<CString> suffixes;
    for (const List list : {Rows, Columns}) {
        for (const auto& entry : m_lists[list]) {
            const CString& alias = static_cast<const VCrossTabGroupItem*>(entry.get())->getAlias();
            if (alias.GetLength() >= name.GetLength() && alias.Left(name.GetLength()).CompareNoCase(name) == 0)
                suffixes.push_back(alias.Mid(name.GetLength()));
        }
    }
    if (suffixes.empty())
        return name;
    auto taken = [&](const CString& suffix) {
        return std::any_of(suffixes.begin(), suffixes.end(),
            [&](const CString& used) { return used.CompareNoCase(suffix) == 0; });
    };
    CString suffix;
    // The empty suffix is tried first, then 1, 2 and so on: for the name X with aliases X and X1
    // the result is X2, with X and X2 it is X1, and with only Xab it is X itself.
    for (int n = 1; taken(suffix); ++n)
        suffix = CString::FromUtf8(std::to_string(n));
    return name + suffix;
}

// Only numeric fields can be summed, while values of other types can still be counted.
int32_t VCrossTabPageModel::defaultOperation(const RDFieldDefinition& field)
{
    return field.isNumericField() ? SumOperation : CountOperation;
}
