#pragma once
// A map from a field definition to a 16-bit word: the data engine's slot
// number of a definition, or, when only the keys count, a membership set.
// The definitions are neither owned nor watched.
#include "foundation/containers/CSMapPtrToWord.h"

class RDFieldDefinition;

class RDFieldDefinitionMap : public CSMapPtrToWord {
    DECLARE_DYNAMIC(RDFieldDefinitionMap)
public:
    explicit RDFieldDefinitionMap(INT_PTR blockSize = 10) : CSMapPtrToWord(blockSize) {}

    // False, with the map unchanged, when memory cannot be had.
    bool setField(const RDFieldDefinition* field, WORD value);
    bool lookupField(const RDFieldDefinition* field, WORD& value) const;
    bool containsField(const RDFieldDefinition* field) const;
    // True when the field was there.
    bool removeField(const RDFieldDefinition* field);
};
