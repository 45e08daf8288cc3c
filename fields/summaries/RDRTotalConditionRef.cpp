/*
 * Ties a running total's condition to the field, formula or group it watches. The constructors
 * only store what they are given; activate later takes the counts and registrations, and the drop
 * methods give them back. The attached flags record whether anything was taken, and m_released
 * records whether the counts taken are holds or uses. The field and formula drops read both, so
 * flags and counts must change together.
 */
#include "fields/summaries/RDRTotalConditionRef.h"

#include "foundation/object/CSArchive.h"
#include "report/sections/RDAreaPair.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDRTotalConditionRef, CSObjectWithDependencies)

RDRTotalConditionRef::RDRTotalConditionRef(uint32_t kind, RDFieldDefinition* field, RDGroupAreaPair* areaPair,
    RDFormulaFieldDefinition* formula)
    : m_conditionKind(kind), m_field(field), m_areaPair(areaPair), m_formula(formula)
{
}

// No area pair is known yet, so the number given here stands until a pair is set or dropped.
RDRTotalConditionRef::RDRTotalConditionRef(uint32_t kind, RDFieldDefinition* field, uint16_t groupNumber,
    RDFormulaFieldDefinition* formula)
    : m_conditionKind(kind), m_field(field), m_groupNumber(groupNumber), m_formula(formula)
{
}

RDRTotalConditionRef::~RDRTotalConditionRef()
{
    dropField();
    dropAreaPair();
    dropFormula();
}

void RDRTotalConditionRef::useAgain(RDFieldDefinition* field)
{
    // The new count is taken before the old one is given back, so the field is at no moment
    // without both. holdInstead keeps the same order.
    field->addUse();
    field->releaseHold();
}

void RDRTotalConditionRef::holdInstead(RDFieldDefinition* field)
{
    field->addHold();
    field->releaseUse();
}

void RDRTotalConditionRef::activate()
{
    if (m_field && !m_fieldAttached) {
        m_field->addUse();
        m_field->addDependent(this);
        m_fieldAttached = true;
    } else if (m_field && m_released) {
        // An attached field of a released condition has a hold to exchange for a use; a field
        // attached just above took its use directly.
        useAgain(m_field);
    }
    if (m_areaPair) {
        if (!m_areaPairAttached)
            m_areaPairAttached = m_areaPair->addDependent(this) != 0;
        m_groupNumber = static_cast<uint16_t>(m_areaPair->getLevel());
    }
    if (m_formula && !m_formulaAttached) {
        m_formula->addUse();
        m_formula->addDependent(this);
        m_formulaAttached = true;
    } else if (m_formula && m_released) {
        useAgain(m_formula);
    }
    // Cleared last, because the formula branch above still has to know that its count is a hold.
    m_released = 0;
}

void RDRTotalConditionRef::addReference()
{
    ++m_referenceCount;
    if (m_released) {
        if (m_fieldAttached)
            useAgain(m_field);
        if (m_formulaAttached)
            useAgain(m_formula);
    }
    m_released = 0;
}

void RDRTotalConditionRef::releaseReference()
{
    // The test keeps the unsigned count from wrapping. A count of 2 needs two calls before the
    // object goes, while a condition that was never referenced is deleted by the first. Callers
    // must not touch the condition after the call that deletes it.
    if (m_referenceCount > 0)
        --m_referenceCount;
    if (m_referenceCount == 0)
        delete this;
}

void RDRTotalConditionRef::releaseUses()
{
    // Without this a second call would move a count from use to hold again, though only one was
    // taken.
    if (m_released)
        return;
    if (m_fieldAttached)
        holdInstead(m_field);
    if (m_formulaAttached)
        holdInstead(m_formula);
    m_released = 1;
}

void RDRTotalConditionRef::dropField()
{
    if (m_field && m_fieldAttached) {
        m_field->removeDependent(this);
        if (m_released)
            m_field->releaseHold();
        else
            m_field->releaseUse();
    }
    m_field = nullptr;
    m_fieldAttached = false;
}

void RDRTotalConditionRef::dropFormula()
{
    if (m_formula && m_formulaAttached) {
        // Through the base: a formula being destroyed is no formula any more.
        RDFieldDefinition* formula = m_formula;
        formula->removeDependent(this);
        if (m_released)
            formula->releaseHold();
        else
            formula->releaseUse();
    }
    m_formula = nullptr;
    m_formulaAttached = false;
}

void RDRTotalConditionRef::dropAreaPair()
{
    if (m_areaPair && m_areaPairAttached)
        m_areaPair->removeDependent(this);
    m_areaPair = nullptr;
    m_areaPairAttached = false;
    m_groupNumber = 0;
}

int32_t RDRTotalConditionRef::setConditionKind(uint32_t kind)
{
    // Kinds run from 0 to 3, so 4 is refused. Going from 1 to 3 drops the field and the area pair
    // and keeps the formula.
    if (kind == m_conditionKind || kind > OnFormula)
        return 0;
    if (kind != OnChangeOfField)
        dropField();
    if (kind != OnChangeOfGroup)
        dropAreaPair();
    if (kind != OnFormula)
        dropFormula();
    m_conditionKind = kind;
    return 1;
}

int32_t RDRTotalConditionRef::setField(RDFieldDefinition* field)
{
    if (field == m_field)
        return 0;
    dropField();
    m_field = field;
    // A released condition's formula becomes used again with the new field.
    activate();
    return 1;
}

void RDRTotalConditionRef::setFormula(RDFormulaFieldDefinition* formula)
{
    if (formula == m_formula)
        return;
    dropFormula();
    m_formula = formula;
    activate();
}

void RDRTotalConditionRef::setGroupAreaPair(RDGroupAreaPair* areaPair)
{
    if (areaPair == m_areaPair)
        return;
    dropAreaPair();
    m_areaPair = areaPair;
    if (areaPair) {
        m_areaPairAttached = areaPair->addDependent(this) != 0;
        m_groupNumber = static_cast<uint16_t>(areaPair->getLevel());
    }
}

void RDRTotalConditionRef::setFieldPointer(RDFieldDefinition* field)
{
    // An unattached field has no count to return, so its pointer is simply overwritten.
    if (m_fieldAttached)
        dropField();
    m_field = field;
}

void RDRTotalConditionRef::update(CSObject* sender, int32_t hint, void* data)
{
    // A null sender would match an empty slot.
    if (sender == nullptr)
        return;
    if (hint == 2) {
        if (sender == m_field) {
            // Dropped explicitly because setConditionKind returns early when the kind is already
            // 0. Otherwise that call empties the other slots too, and the comparisons below no
            // longer match.
            dropField();
            setConditionKind(NoCondition);
        }
        if (sender == m_formula) {
            dropFormula();
            setConditionKind(NoCondition);
        }
        if (sender == m_areaPair) {
            dropAreaPair();
            setConditionKind(NoCondition);
        }
        return;
    }
    if (hint == RDAreaPair::RenumberedHint && sender == m_areaPair)
        m_groupNumber = static_cast<uint16_t>(m_areaPair->getLevel());
    CSObjectWithDependencies::update(sender, hint, data);
}

uint32_t RDRTotalConditionRef::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = archive.writeWordSafe(static_cast<int32_t>(m_conditionKind)))
        return status;
    switch (m_conditionKind) {
    case OnChangeOfField:
        // With no field set, the kind word stands alone.
        return m_field ? m_field->writeIdentity(archive) : 0;
    case OnChangeOfGroup:
        return archive.writeWordSafe(m_groupNumber);
    case OnFormula:
        return m_formula ? m_formula->writeIdentity(archive) : 0;
    default:
        return 0;
    }
}
