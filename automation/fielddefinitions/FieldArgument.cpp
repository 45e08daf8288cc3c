/*
 * Resolves an automation VARIANT to a field definition once, in the constructor, and gives back
 * any hold that lookup took in the destructor.
 */
#include "automation/fielddefinitions/FieldArgument.h"

#include "automation/shared/FieldDefinitionArguments.h"
#include "fields/definitions/RDFieldDefinition.h"

FieldArgument::FieldArgument(RDReportDocument* document, const VARIANT& value)
{
    // The field is set to null on failure whatever the lookup left in it, so get() and operator
    // bool agree and the destructor releases nothing.
    if (!VariantToFieldDefinition(document, value, m_field, m_held))
        m_field = nullptr;
}

FieldArgument::~FieldArgument()
{
    if (m_held && m_field)
        m_field->releaseHold();
}
