/*
 * Finds the name of a collection's item by asking it for one interface after another, so items of
 * different kinds can be looked up alike.
 */
#include "tests/support/memoryengine/MemoryCollection.h"

#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQETable.h"

std::u16string NameOfItem(IDispatch* item)
{
    BSTR name = nullptr;
    if (auto property = ComPtr<IQEProperty>::query(item, IID_IQEProperty); property && SUCCEEDED(property->getName(&name)))
        return TakeText(name);
    if (auto field = ComPtr<IQEFieldBase>::query(item, IID_IQEFieldBase); field && SUCCEEDED(field->getName(&name)))
        return TakeText(name);
    if (auto table = ComPtr<IQETable>::query(item, IID_IQETable); table && SUCCEEDED(table->getName(&name)))
        return TakeText(name);
    // A connection is known by its server text. An item that supports none of the four interfaces,
    // or whose getters fail, gets an empty name.
    if (auto connection = ComPtr<IQEConnection>::query(item, IID_IQEConnection);
        connection && SUCCEEDED(connection->getServerText(&name)))
        return TakeText(name);
    return {};
}

std::u16string MemoryCollection::nameOf(IDispatch* item) const
{
    return NameOfItem(item);
}
