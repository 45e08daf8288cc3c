/*
 * Searches and empties a record's list of memo values; the search compares field definitions by
 * address, passes over null elements and answers the first match.
 */
#include "data/records/DSMemoValCollection.h"

IMPLEMENT_DYNAMIC(DSMemoValCollection, CSObjectArray)

DSMemoValCollection::~DSMemoValCollection()
{
    deleteAll();
}

DSMemoValue* DSMemoValCollection::find(const RDFieldDefinition* field) const
{
    for (int32_t index = 0; index < getSize(); ++index) {
        if (DSMemoValue* value = getAt(index); value && value->getFieldDefinition() == field)
            return value;
    }
    return nullptr;
}
