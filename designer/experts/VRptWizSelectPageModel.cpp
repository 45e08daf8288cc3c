/*
 * Turns the report's record selection formula into a list of filters, one per field, and writes
 * the changed ones back. start reads the formula once; edits then change only m_filters, until
 * writeSelection compares that list with m_initial, the fields the formula held at the start.
 * Filters and m_initial hold separate uses of their fields, so a field from the formula stays held
 * after its filter is removed.
 */
#include "designer/experts/VRptWizSelectPageModel.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <algorithm>

// A field read from the formula and still filtered is released twice, once for its filter and once
// for m_initial.
VRptWizSelectPageModel::~VRptWizSelectPageModel()
{
    for (Filter& filter : m_filters)
        release(filter);
    for (RDFieldDefinitionInterface* field : m_initial)
        field->releaseUse();
}

void VRptWizSelectPageModel::release(Filter& filter)
{
    if (filter.field)
        filter.field->releaseUse();
    filter.field = nullptr;
}

RDFieldDefinitionInterface* VRptWizSelectPageModel::recordSelection() const
{
    return m_definition ? m_definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection) : nullptr;
}

uint32_t VRptWizSelectPageModel::start()
{
    if (m_started)
        return Status::Ok;
    // Set before the reading, so a formula that does not parse is not read again by a later start
    // and leaves the list empty.
    m_started = true;
    SelectionFormulaContext context;
    context.formula = recordSelection();
    context.showErrors = false;
    RDFieldManagerInterface* fields = m_definition ? m_definition->getFieldManager() : nullptr;
    if (!context.formula || !fields)
        return Status::Ok;
    if (const uint32_t status = ParseSelectionFormula(context.formula, context.tree))
        return status;
    for (int32_t kind = 0; kind < RDFieldDefinitionInterface::KindCount; ++kind)
        for (int32_t at = 0; at < fields->getNFields(kind); ++at) {
            RDFieldDefinitionInterface* field = fields->getField(kind, at);
            if (field && std::find(m_initial.begin(), m_initial.end(), field) == m_initial.end())
                (void)AddFieldTabIfSelectable(context, field, false, m_initial);
        }
    for (RDFieldDefinitionInterface* field : m_initial) {
        Filter filter;
        bool onlyField = true;
        ConditionForField(context, field, filter.condition, onlyField);
        // One context serves the whole loop, so its text is copied into the filter before the next
        // pass.
        filter.rawText = context.rawText;
        filter.unchanged = true;
        field->addUse();
        filter.field = field;
        m_filters.push_back(filter);
    }
    return Status::Ok;
}

RDFieldDefinitionInterface* VRptWizSelectPageModel::getField(int32_t index) const
{
    return index >= 0 && index < getCount() ? m_filters[static_cast<size_t>(index)].field : nullptr;
}

CString VRptWizSelectPageModel::getText(int32_t index) const
{
    RDFieldDefinitionInterface* field = getField(index);
    if (const RDFieldDefinition* definition = field ? field->asFieldDefinition() : nullptr)
        return definition->getDisplayName();
    return field ? field->getLongName() : CString();
}

const FieldRange* VRptWizSelectPageModel::getCondition(int32_t index) const
{
    return index >= 0 && index < getCount() ? &m_filters[static_cast<size_t>(index)].condition : nullptr;
}

void VRptWizSelectPageModel::setCondition(int32_t index, const FieldRange& condition)
{
    if (index < 0 || index >= getCount())
        return;
    Filter& filter = m_filters[static_cast<size_t>(index)];
    FieldRange given = condition;
    // The field is set before the comparison, so a condition that differs only in its field is no
    // change.
    given.setField(filter.field);
    // An equal condition leaves the unchanged flag alone, so merely looking through the filters
    // does not rewrite the formula.
    if (given == filter.condition)
        return;
    filter.condition = given;
    filter.unchanged = false;
}

int32_t VRptWizSelectPageModel::find(const RDFieldDefinitionInterface* field) const
{
    for (int32_t i = 0; i < getCount(); ++i)
        if (m_filters[static_cast<size_t>(i)].field == field)
            return i;
    return -1;
}

bool VRptWizSelectPageModel::canAdd(RDFieldDefinitionInterface* field) const
{
    // Keeps a field to one filter, which lets find identify a filter by its field.
    if (!field || find(field) >= 0)
        return false;
    SelectionFormulaContext context;
    context.formula = recordSelection();
    return context.formula && IsSelectableFieldFor(context, field);
}

bool VRptWizSelectPageModel::addField(RDFieldDefinitionInterface* field, int32_t before)
{
    if (!canAdd(field))
        return false;
    Filter filter;
    filter.condition = FieldRange(field, FieldRangeOperator::AnyValue);
    field->addUse();
    filter.field = field;
    const int32_t place = before >= 0 && before < getCount() ? before : getCount();
    m_filters.insert(m_filters.begin() + place, filter);
    return true;
}

void VRptWizSelectPageModel::removeFilter(int32_t index)
{
    if (index < 0 || index >= getCount())
        return;
    release(m_filters[static_cast<size_t>(index)]);
    m_filters.erase(m_filters.begin() + index);
}

void VRptWizSelectPageModel::moveFilter(int32_t from, int32_t before)
{
    if (from < 0 || from >= getCount())
        return;
    const int32_t end = before >= 0 && before < getCount() ? before : getCount();
    // Before itself or before its follower is where the filter already stands.
    if (end == from || end == from + 1)
        return;
    Filter moved = m_filters[static_cast<size_t>(from)];
    m_filters.erase(m_filters.begin() + from);
    // Erasing shifts the later filters down by one. In A B C D, moving 0 before 2 inserts at 1 and
    // gives B A C D; moving 3 before 1 also inserts at 1 and gives A D B C.
    m_filters.insert(m_filters.begin() + (end > from ? end - 1 : end), moved);
}

bool VRptWizSelectPageModel::writeSelection()
{
    SelectionFormulaContext context;
    context.formula = recordSelection();
    context.showErrors = false;
    if (!context.formula)
        return m_filters.empty();
    // The removed fields first: their conditions go whatever the others do.
    std::vector<Filter> writes;
    // The entries in writes take no use of their own and are not released; m_initial and m_filters
    // hold the fields meanwhile.
    for (RDFieldDefinitionInterface* field : m_initial)
        if (find(field) < 0)
            writes.push_back(Filter{field, FieldRange(field, FieldRangeOperator::AnyValue), CString(), false});
    for (const Filter& filter : m_filters)
        if (!filter.unchanged)
            writes.push_back(filter);
    for (Filter& write : writes) {
        // Parsed afresh for each write, because the condition applied before it may have changed
        // the formula.
        if (ParseSelectionFormula(context.formula, context.tree))
            return false;
        FieldRange kept;
        bool onlyField = true;
        // The condition and flag returned here are not used; the call is made for what it leaves
        // in the context.
        ConditionForField(context, write.field, kept, onlyField);
        // A condition only formula text expresses keeps the text it was read from.
        if (write.condition.getOperator() == FieldRangeOperator::Formula)
            context.rawText = write.rawText;
        // The first failure ends the writing, and the conditions applied before it are not undone
        // here.
        if (!ApplyFieldCondition(context, write.condition))
            return false;
    }
    return true;
}
