/*
 * Finds the name an item answers by asking it for the property, field and table interfaces in
 * turn; the first that gives a name successfully ends the search, even if that name is empty.
 */
#include "engines/queryengine/sqlite/SqliteCollection.h"

#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQETable.h"

std::u16string SqliteNameOfItem(IDispatch* item)
{
    BSTR name = nullptr;
    if (auto property = ComPtr<IQEProperty>::query(item, IID_IQEProperty); property && SUCCEEDED(property->getName(&name)))
        return TakeText(name);
    if (auto field = ComPtr<IQEFieldBase>::query(item, IID_IQEFieldBase); field && SUCCEEDED(field->getName(&name)))
        return TakeText(name);
    if (auto table = ComPtr<IQETable>::query(item, IID_IQETable); table && SUCCEEDED(table->getAlias(&name)))
        return TakeText(name);
    return {};
}

std::u16string SqliteCollection::nameOf(IDispatch* item) const
{
    return SqliteNameOfItem(item);
}
