/*
 * A sort field pairs a field with a direction and refers to the field as its dependent, dropping
 * the pointer when the field announces its end.
 */
#include "report/RDSortField.h"

#include "report/RDAreaPair.h"
#include "report/RDSummaryFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDSortField, CSObjectWithDependencies)
IMPLEMENT_DYNAMIC(RDSortFieldList, CSObjectArray)

RDSortField::RDSortField(RDFieldDefinition* field, int32_t direction) : m_direction(direction)
{
    AssignFieldDefinitionRef(m_field, field, this, 0);
}

RDSortField::RDSortField(const RDSortField& other) : CSObjectWithDependencies(), m_direction(other.m_direction)
{
    AssignFieldDefinitionRef(m_field, other.m_field, this, 0);
}

RDSortField::~RDSortField()
{
    // Dependents are told first, while this object is still whole; the field reference is given up
    // afterwards.
    notifyDependents(2, nullptr);
    AssignFieldDefinitionRef(m_field, static_cast<RDFieldDefinition*>(nullptr), this, 0);
}

void RDSortField::update(CSObject* sender, int32_t hint, void* data)
{
    if (hint == 2 && sender == m_field)
        m_field = nullptr;
    CSObjectWithDependencies::update(sender, hint, data);
}

RDGroupAreaPair* RDSortField::getGroupAreaPair() const
{
    // The group exists only for a summary field; another field, or none, gives null.
    auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(m_field);
    return summary ? dynamic_cast<RDGroupAreaPair*>(summary->getAreaPair()) : nullptr;
}
