/*
 * Keeps the settings a running total was computed with and compares them with a definition's
 * present ones. Both the constructor from a definition and the copy constructor go through
 * holdFields and referenceConditions, so each item owns its holds and references. The destructor
 * gives them back, and update does so earlier when a field or condition sends hint 2. hasChanged
 * compares the settings first and looks at the changed fields only when they all agree.
 */
#include "data/items/DSRunningTotalFieldOffsetItem.h"

#include "data/items/DSFieldDependencies.h"
#include "data/items/FieldItemSupport.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"

#include <initializer_list>

IMPLEMENT_DYNAMIC(DSRunningTotalFieldOffsetItem, DSFieldOffsetItem)

DSRunningTotalFieldOffsetItem::DSRunningTotalFieldOffsetItem(RDFieldDefinition* definition)
    : DSFieldOffsetItem(definition, 0, 0)
{
    takeSettings(dynamic_cast<RDRunningTotalFieldDefinition*>(definition));
}

// The field and condition pointers are left out of the initializer list on purpose: they start
// null and are then taken anew, so the copy's destructor gives back its own holds and not those of
// `other`.
DSRunningTotalFieldOffsetItem::DSRunningTotalFieldOffsetItem(const DSRunningTotalFieldOffsetItem& other)
    : DSFieldOffsetItem(other), m_operation(other.m_operation), m_operationParameter(other.m_operationParameter),
      m_optionFlag(other.m_optionFlag)
{
    holdFields(other.m_summarizedField, other.m_secondField);
    referenceConditions(other.m_evaluateCondition, other.m_resetCondition);
}

DSRunningTotalFieldOffsetItem::~DSRunningTotalFieldOffsetItem()
{
    releaseFields();
    releaseCondition(m_evaluateCondition);
    releaseCondition(m_resetCondition);
}

void DSRunningTotalFieldOffsetItem::takeSettings(RDRunningTotalFieldDefinition* definition)
{
    if (!definition)
        return;
    m_operation = static_cast<uint32_t>(definition->getOperation());
    // Narrowed just as hasChanged narrows it, so an unchanged value compares equal: -1 is kept as
    // 65535 and is compared as 65535.
    m_operationParameter = static_cast<uint16_t>(definition->getOperationParameter());
    m_optionFlag = static_cast<uint16_t>(definition->getPercentageFlag());
    holdFields(definition->getSummarizedField(), definition->getSecondField());
    referenceConditions(definition->getEvaluateCondition(), definition->getResetCondition());
}

// Expects m_secondField to be empty, since the plain assignment at the end would drop an earlier
// hold without releasing it. The summarized field goes first because the second is compared with
// it.
void DSRunningTotalFieldOffsetItem::holdFields(RDFieldDefinition* summarizedField, RDFieldDefinition* secondField)
{
    AssignFieldDefinitionRef(m_summarizedField, summarizedField, this, HoldFieldReference);
    // A field in both places is held once.
    if (secondField && secondField != m_summarizedField)
        AssignFieldDefinitionRef(m_secondField, secondField, this, HoldFieldReference);
    m_secondField = secondField;
}

// Earlier conditions are not released here, so both members must be empty. A condition used in
// both places gets a reference for each, matching the one release per member.
void DSRunningTotalFieldOffsetItem::referenceConditions(RDRTotalConditionRef* evaluate, RDRTotalConditionRef* reset)
{
    for (RDRTotalConditionRef* condition : {evaluate, reset}) {
        if (condition) {
            condition->addReference();
            condition->addDependent(this);
        }
    }
    m_evaluateCondition = evaluate;
    m_resetCondition = reset;
}

void DSRunningTotalFieldOffsetItem::releaseFields()
{
    // The second field is let go first: once m_summarizedField is null, a shared field would look
    // separately held and be released twice.
    if (m_secondField && m_secondField != m_summarizedField)
        AssignFieldDefinitionRef(m_secondField, static_cast<RDFieldDefinition*>(nullptr), this, HoldFieldReference);
    m_secondField = nullptr;
    AssignFieldDefinitionRef(m_summarizedField, static_cast<RDFieldDefinition*>(nullptr), this, HoldFieldReference);
}

void DSRunningTotalFieldOffsetItem::releaseCondition(RDRTotalConditionRef*& condition)
{
    // The member is emptied before the condition is called, so a repeated release finds null and
    // does nothing. The reference is given back last, after the condition has been used to
    // unregister.
    RDRTotalConditionRef* old = condition;
    condition = nullptr;
    if (!old)
        return;
    old->removeDependent(this);
    old->releaseReference();
}

int32_t DSRunningTotalFieldOffsetItem::hasChanged(const RDRunningTotalFieldDefinition* definition,
    const CSObArray& changedFields) const
{
    if (!definition)
        return 1;
    // Fields are compared by address. After update has let the fields go, the null members differ
    // from a definition that still names a field, so the result is 1.
    const bool settingsDiffer = m_summarizedField != definition->getSummarizedField()
        || m_operation != static_cast<uint32_t>(definition->getOperation())
        || !SameRunningTotalCondition(m_evaluateCondition, definition->getEvaluateCondition())
        || !SameRunningTotalCondition(m_resetCondition, definition->getResetCondition())
        || m_secondField != definition->getSecondField()
        || m_operationParameter != static_cast<uint16_t>(definition->getOperationParameter())
        || m_optionFlag != static_cast<uint16_t>(definition->getPercentageFlag());
    if (settingsDiffer)
        return 1;
    return RunningTotalDependsOnChangedField(m_summarizedField, m_evaluateCondition, m_resetCondition, m_secondField,
               changedFields)
        ? 1
        : 0;
}

DSRunningTotalFieldOffsetItem* DSRunningTotalFieldOffsetItem::clone() const
{
    return CloneFieldItem(*this);
}

void DSRunningTotalFieldOffsetItem::update(CSObject* sender, int32_t hint, void* data)
{
    DSFieldOffsetItem::update(sender, hint, data);
    // Without the sender test, a null sender would match an empty member.
    if (hint != 2 || !sender)
        return;
    if (sender == static_cast<CSObject*>(m_summarizedField) || sender == static_cast<CSObject*>(m_secondField))
        releaseFields();
    if (sender == m_evaluateCondition)
        releaseCondition(m_evaluateCondition);
    // Tested separately from the evaluate condition, because one condition may fill both members
    // and then both references must go.
    if (sender == m_resetCondition)
        releaseCondition(m_resetCondition);
}
