/*
 * Holds what a manager found out about one folder, driver, connection or table, and a collection
 * of its children. The facts are fixed when the info is made; only refresh changes anything, by
 * asking the manager for a new list. Until the first refresh getChildren hands out an empty
 * collection, not null. An info keeps its manager, connection and table alive for as long as it
 * lives.
 */
#include "engines/queryengine/common/QEDriverInfo.h"

#include "engines/queryengine/common/QEConnectionManager.h"

#include <new>

QEDriverInfoCollection* QEDriverInfoCollection::create()
{
    return new (std::nothrow) QEDriverInfoCollection;
}

std::u16string QEDriverInfoCollection::nameOf(IDispatch* item) const
{
    // An item that is no info, or whose name cannot be read, has the empty name.
    BSTR name = nullptr;
    if (auto info = ComPtr<IQEDriverInfo>::query(item, IID_IQEDriverInfo); info && SUCCEEDED(info->getName(&name)))
        return TakeText(name);
    return {};
}

QEDriverInfo::QEDriverInfo(Facts facts, QEConnectionManager* manager)
    : m_facts(std::move(facts)), m_manager(manager)
{
}

QEDriverInfo::~QEDriverInfo() = default;

QEDriverInfo* QEDriverInfo::create(Facts facts, QEConnectionManager* manager)
{
    auto* info = new (std::nothrow) QEDriverInfo(std::move(facts), manager);
    if (!info)
        return nullptr;
    // Made at once so that m_children is never null in an info that create returns.
    info->m_children = ComPtr<QEDriverInfoCollection>::adopt(QEDriverInfoCollection::create());
    if (!info->m_children) {
        info->Release();
        return nullptr;
    }
    return info;
}

HRESULT QEDriverInfo::getName(BSTR* name)
{
    return HandOutText(m_facts.name, name);
}

HRESULT QEDriverInfo::getDescription(BSTR* description)
{
    return HandOutText(m_facts.description, description);
}

HRESULT QEDriverInfo::getInfoType(LONG* type)
{
    return HandOutNumber(m_facts.infoType, type);
}

HRESULT QEDriverInfo::getDatabaseDllName(BSTR* name)
{
    return HandOutText(m_facts.databaseDllName, name);
}

HRESULT QEDriverInfo::getConnection(IQEConnection** connection)
{
    return HandOutObject(m_facts.connection.get(), connection);
}

HRESULT QEDriverInfo::getTable(IQETable** table)
{
    return HandOutObject(m_facts.table.get(), table);
}

HRESULT QEDriverInfo::refresh()
{
    if (!m_manager)
        return E_UNEXPECTED;
    // The list and the new collection are built aside, and m_children is replaced only when both
    // are complete, so any failure before that leaves the old children in place.
    std::vector<ComPtr<QEDriverInfo>> listed;
    if (const HRESULT result = m_manager->listChildren(*this, listed); FAILED(result))
        return result;
    auto children = ComPtr<QEDriverInfoCollection>::adopt(QEDriverInfoCollection::create());
    if (!children)
        return E_OUTOFMEMORY;
    for (const ComPtr<QEDriverInfo>& child : listed) {
        if (const HRESULT result = children->add(static_cast<IQEDriverInfo*>(child.get())); FAILED(result))
            return result;
    }
    // A caller that took the collection earlier keeps the old one unchanged and has to call
    // getChildren again to see the new list.
    m_children = children;
    return S_OK;
}

HRESULT QEDriverInfo::getChildren(IQECollection** children)
{
    return HandOutObject<IQECollection>(m_children.get(), children);
}

QEDriverList* QEDriverList::create(std::vector<ComPtr<QEDriverInfo>> items)
{
    return new (std::nothrow) QEDriverList(std::move(items));
}

HRESULT QEDriverList::getCount(LONG* count)
{
    return HandOutNumber(static_cast<LONG>(m_items.size()), count);
}

HRESULT QEDriverList::getItem(LONG index, IQEDriverInfo** item)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    // Positions run from 0: with three drivers 0 to 2 are found, while 3 and -1 give
    // DISP_E_BADINDEX. The sign is tested before the cast to an unsigned type.
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return DISP_E_BADINDEX;
    return HandOutObject<IQEDriverInfo>(m_items[static_cast<size_t>(index)].get(), item);
}
