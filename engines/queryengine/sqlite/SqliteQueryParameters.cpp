/*
 * Keeps values for command-table parameters as pairs of an object pointer and a held copy, found
 * again by comparing pointers. The pointers count no reference of their own, so an entry may exist
 * only while the inherited collection holds its parameter.
 */
#include "engines/queryengine/sqlite/SqliteQueryParameters.h"

#include "engines/queryengine/sqlite/SqliteCollection.h"
#include "engines/queryengine/sqlite/SqliteParameter.h"

#include <algorithm>

HRESULT SqliteQueryParameters::setItemValue(IDispatch* parameter, const VARIANT& values)
{
    if (!dynamic_cast<SqliteParameter*>(parameter))
        return E_INVALIDARG;
    const auto given = std::find_if(m_values.begin(), m_values.end(),
        [parameter](const auto& entry) { return entry.first == parameter; });
    if (values.vt == VT_EMPTY) {
        if (given != m_values.end())
            m_values.erase(given);
        return S_OK;
    }
    // Copied before the collection or the list changes, so running out of memory leaves the
    // earlier value in force.
    QEHeldValue held(values);
    if (!held.isHeld())
        return E_OUTOFMEMORY;
    addOnce(parameter);
    if (given != m_values.end())
        given->second = held;
    else
        m_values.emplace_back(parameter, held);
    return S_OK;
}

HRESULT SqliteQueryParameters::clear()
{
    // Values go first, while the items that keep their pointers alive still exist.
    m_values.clear();
    return QEItemCollection::clear();
}

const VARIANT* SqliteQueryParameters::valueOf(IDispatch* parameter) const
{
    for (const auto& entry : m_values)
        if (entry.first == parameter)
            return &entry.second.get();
    return nullptr;
}

std::u16string SqliteQueryParameters::nameOf(IDispatch* item) const
{
    return SqliteNameOfItem(item);
}
