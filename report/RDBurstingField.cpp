/*
 * A bursting field holds its field through AssignFieldDefinitionRef, which keeps the dependent
 * link and use count balanced from construction to destruction.
 */
#include "report/RDBurstingField.h"

#include "report/RDFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDBurstingField, CSObjectWithDependencies)
IMPLEMENT_DYNAMIC(RDBurstingFieldList, CSObjectArray)

RDBurstingField::RDBurstingField(RDFieldDefinition* field)
{
    AssignFieldDefinitionRef(m_field, field, this, 0);
}

RDBurstingField::RDBurstingField(const RDBurstingField& other) : CSObjectWithDependencies()
{
    AssignFieldDefinitionRef(m_field, other.m_field, this, 0);
}

RDBurstingField::~RDBurstingField()
{
    notifyDependents(2, nullptr);
    AssignFieldDefinitionRef(m_field, static_cast<RDFieldDefinition*>(nullptr), this, 0);
}

void RDBurstingField::update(CSObject* sender, int32_t hint, void* data)
{
    // The field is being destroyed, so the pointer is just cleared; the destructor then has
    // nothing to release.
    if (hint == 2 && sender == m_field)
        m_field = nullptr;
    CSObjectWithDependencies::update(sender, hint, data);
}
