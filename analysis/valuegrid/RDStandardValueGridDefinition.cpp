/*
 * Keeps the list of plotted summary fields and pairs every entry with one use and one dependent
 * registration on the field. Fields enter through hold and leave through letGo, so each change of
 * the list must go through one of the two. The exception is a field that announces its own end
 * through update: its slot is set to null and no use is released. Null slots are therefore normal,
 * and the code walking the list has to allow for them. Groups are owned outright and need no such
 * pairing.
 */
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/sections/RDGroupOptions.h"

#include <new>

IMPLEMENT_DYNAMIC(RDStandardValueGridDefinition, RDValueGridDefinitionBase)

RDStandardValueGridDefinition::~RDStandardValueGridDefinition()
{
    // Virtual calls in a destructor reach this class's own version, so an override in a derived
    // grid does not run here.
    removeAllSummaryFields();
}

void RDStandardValueGridDefinition::update(CSObject* sender, int32_t hint, void*)
{
    if (hint == 2)
        forgetSummaryField(sender);
}

void RDStandardValueGridDefinition::forgetSummaryField(const CSObject* sender)
{
    // The loop goes on after a match because the same field may fill several slots, each with its
    // own registration.
    for (RDFieldDefinition*& field : m_summaryFields) {
        if (field && static_cast<const CSObject*>(field) == sender) {
            // A summary whose area pair goes says so and lives on: it must
            // not tell this grid again once the grid is gone.
            field->removeDependent(this);
            field = nullptr;
        }
    }
}

void RDStandardValueGridDefinition::visitFieldDefinitions(
    RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn, bool includeFormatFormulas)
{
    for (RDFieldDefinition* field : m_summaryFields) {
        if (field)
            field->visitFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    }
    for (const auto& group : m_groups) {
        if (group && group->getConditionField())
            group->getConditionField()->visitFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    }
}

// A slot emptied by forgetSummaryField makes the grid incomplete, while a grid with no groups and
// no summaries counts as complete.
bool RDStandardValueGridDefinition::isComplete() const
{
    for (const auto& group : m_groups) {
        if (!group || !group->getConditionField())
            return false;
    }
    for (const RDFieldDefinition* field : m_summaryFields) {
        if (!field)
            return false;
    }
    return true;
}

void RDStandardValueGridDefinition::hold(RDFieldDefinition* field)
{
    if (!field)
        return;
    field->addUse();
    field->addDependent(this);
}

void RDStandardValueGridDefinition::letGo(RDFieldDefinition* field)
{
    if (!field)
        return;
    field->removeDependent(this);
    // The last use may delete the field.
    field->releaseUse();
}

// A null `field` is accepted and empties the slot. The old field is let go last, so the slot
// already holds the new one when the old may be deleted.
void RDStandardValueGridDefinition::replaceSummaryField(int32_t index, RDFieldDefinition* field)
{
    if (index < 0 || index >= getSummaryCount())
        return;
    RDFieldDefinition* old = m_summaryFields[static_cast<size_t>(index)];
    if (old == field)
        return;
    hold(field);
    m_summaryFields[static_cast<size_t>(index)] = field;
    letGo(old);
}

void RDStandardValueGridDefinition::addSummaryField(RDFieldDefinition* field)
{
    try {
        // The slot is made before the field is held, so when memory runs out there is no use or
        // registration to undo; the field is simply not added.
        m_summaryFields.push_back(field);
    } catch (const std::bad_alloc&) {
        return;
    }
    hold(field);
}

void RDStandardValueGridDefinition::removeSummaryField(int32_t index)
{
    if (index < 0 || index >= getSummaryCount())
        return;
    RDFieldDefinition* old = m_summaryFields[static_cast<size_t>(index)];
    m_summaryFields.erase(m_summaryFields.begin() + index);
    letGo(old);
}

void RDStandardValueGridDefinition::removeAllSummaryFields()
{
    std::vector<RDFieldDefinition*> old;
    // The list is empty before the first field is released, so a field deleted in the loop can no
    // longer be reached through it.
    old.swap(m_summaryFields);
    for (RDFieldDefinition* field : old)
        letGo(field);
}

void RDStandardValueGridDefinition::removeAllGroups()
{
    m_groups.clear();
}

RDFieldDefinition* RDStandardValueGridDefinition::getSummaryField(int32_t index) const
{
    return index >= 0 && index < getSummaryCount() ? m_summaryFields[static_cast<size_t>(index)] : nullptr;
}

// Searching for null finds the first emptied slot.
int32_t RDStandardValueGridDefinition::findSummaryField(const RDFieldDefinition* field) const
{
    for (int32_t i = 0; i < getSummaryCount(); ++i) {
        if (m_summaryFields[static_cast<size_t>(i)] == field)
            return i;
    }
    return -1;
}

RDGroupOptions* RDStandardValueGridDefinition::getGroupOptions(int32_t index) const
{
    return index >= 0 && index < getGroupCount() ? m_groups[static_cast<size_t>(index)].get() : nullptr;
}

RDFieldDefinition* RDStandardValueGridDefinition::getGroupConditionField(int32_t index) const
{
    const RDGroupOptions* options = getGroupOptions(index);
    return options ? dynamic_cast<RDFieldDefinition*>(options->getConditionField()) : nullptr;
}

std::unique_ptr<RDGroupOptions> RDStandardValueGridDefinition::copyGroup(const RDGroupOptions& options)
{
    try {
        return std::make_unique<RDGroupOptions>(options);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
