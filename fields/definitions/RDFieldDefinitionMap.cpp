/*
 * Keys a pointer-to-word map by the address of a field definition, so two equal but distinct
 * definitions are separate entries.
 */
#include "fields/definitions/RDFieldDefinitionMap.h"

IMPLEMENT_DYNAMIC(RDFieldDefinitionMap, CSMapPtrToWord)

namespace {

// The map keys are untyped; a definition is only ever compared by address.
void* keyOf(const RDFieldDefinition* field)
{
    return const_cast<void*>(static_cast<const void*>(field));
}

} // namespace

bool RDFieldDefinitionMap::setField(const RDFieldDefinition* field, WORD value)
{
    return setAt(keyOf(field), value);
}

bool RDFieldDefinitionMap::lookupField(const RDFieldDefinition* field, WORD& value) const
{
    return lookup(keyOf(field), value);
}

bool RDFieldDefinitionMap::containsField(const RDFieldDefinition* field) const
{
    // The word found is dropped: a field stored with value 0 still counts as present.
    WORD value = 0;
    return lookup(keyOf(field), value);
}

bool RDFieldDefinitionMap::removeField(const RDFieldDefinition* field)
{
    return removeKey(keyOf(field));
}
