/*
 * Keeps a table's descriptive state and hands it out as copies through the interface getters.
 */
#include "engines/queryengine/common/QETable.h"

QETable::QETable(const std::u16string& name, const std::u16string& alias, LONG kind)
    : m_name(name), m_alias(alias.empty() ? name : alias), m_kind(kind)
{
}

HRESULT QETable::getName(BSTR* name)
{
    return HandOutText(m_name, name);
}

HRESULT QETable::getAlias(BSTR* alias)
{
    return HandOutText(m_alias, alias);
}

// A refused alias leaves the earlier one in place; null counts as empty because TextOf turns it
// into an empty text.
HRESULT QETable::setAlias(LPCOLESTR alias)
{
    const std::u16string text = TextOf(alias);
    if (text.empty())
        return E_INVALIDARG;
    m_alias = text;
    return S_OK;
}

HRESULT QETable::getKind(LONG* kind)
{
    return HandOutNumber(m_kind, kind);
}

HRESULT QETable::getDescription(BSTR* description)
{
    return HandOutText(m_description, description);
}

// Emptying the list and succeeding means "no keys", and drops whatever the caller's vector held.
HRESULT QETable::getColumnKeys(std::vector<QEColumnKey>& keys)
{
    keys.clear();
    return S_OK;
}

HRESULT QETable::getForeignKeys(std::vector<QEForeignKey>& keys)
{
    keys.clear();
    return S_OK;
}
