/*
 * Holds each mapped field from the mapping's construction to its destruction and finds a field's
 * mapping by a linear search.
 */
#include "formula/extractor/FLFieldMapping.h"

#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(FLFieldMapping, CSObject)
IMPLEMENT_DYNAMIC(FLFieldMappingArray, CSObjectArray)

FLFieldMapping::FLFieldMapping(RDFieldDefinitionInterface* field, const CString& argumentName)
    : m_field(field), m_argumentName(argumentName)
{
    m_field->addHold();
}

FLFieldMapping::~FLFieldMapping()
{
    m_field->releaseHold();
}

// Compares addresses, so only the very field object that was mapped matches.
FLFieldMapping* FLFieldMappingArray::findField(const RDFieldDefinitionInterface* field) const
{
    for (int32_t i = 0; i < getSize(); ++i) {
        if (mapping(i)->getField() == field)
            return mapping(i);
    }
    return nullptr;
}
