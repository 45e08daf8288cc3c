/*
 * Builds a property filled from its arguments, releasing the new object and answering null when
 * initialise fails.
 */
#include "engines/queryengine/sqlite/SqliteProperty.h"

SqliteProperty* SqliteProperty::create(const std::u16string& name, const VARIANT& value, LONG attributes)
{
    auto* property = new SqliteProperty;
    if (!property->initialise(name, value, attributes)) {
        property->Release();
        return nullptr;
    }
    return property;
}
