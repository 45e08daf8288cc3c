/*
 * Answers COM's questions about an object's connection points by walking a chain of connection
 * maps. init comes first: it sets the owner and, where one is given, a fixed map.
 * EnumConnectionPoints and FindConnectionPoint then get their map through connectionMap and hand
 * out interfaces with a reference added. The part keeps no reference count of its own, so its
 * IUnknown methods pass to the owner.
 */
#include "foundation/automation/CSOleConnPtContainer.h"

#include "foundation/automation/CSCOMObject.h"
#include "foundation/automation/CSConnectionPoint.h"
#include "foundation/automation/CSEnumConnPoints.h"

#include <new>

void CSConnectionMap::add(CSConnectionPoint* point)
{
    // The map keeps the bare pointer and adds no reference. A second point for the same interface
    // is not refused: find gives the one added first, getAll gives both.
    m_points.push_back(point);
}

CSConnectionPoint* CSConnectionMap::find(REFIID iid) const
{
    // A map's own points are tried before its base's, so a point here hides a base point with the
    // same IID.
    for (const CSConnectionMap* map = this; map; map = map->m_base) {
        for (CSConnectionPoint* point : map->m_points) {
            if (point->GetIID() == iid)
                return point;
        }
    }
    return nullptr;
}

std::vector<CSConnectionPoint*> CSConnectionMap::getAll() const
{
    std::vector<CSConnectionPoint*> all;
    for (const CSConnectionMap* map = this; map; map = map->m_base)
        all.insert(all.end(), map->m_points.begin(), map->m_points.end());
    return all;
}

void CSOleConnPtContainer::init(CCmdTarget* owner, const CSConnectionMap* map)
{
    m_owner = owner;
    m_map = map;
}

const CSConnectionMap* CSOleConnPtContainer::connectionMap() const
{
    // The map given to init wins. An owner that is null or no CSCOMObject makes the cast null, and
    // callers take a null map as having no points.
    if (m_map)
        return m_map;
    auto* object = dynamic_cast<CSCOMObject*>(m_owner);
    return object ? object->getConnectionMap() : nullptr;
}

namespace {

// The owner's IUnknown; null when the owner has no part for it but this
// container, whose methods would only come back here.
IUnknown* ownerUnknown(CCmdTarget* owner, const IConnectionPointContainer* container)
{
    auto* unknown = static_cast<IUnknown*>(owner->GetInterface(IID_IUnknown));
    return unknown == static_cast<const IUnknown*>(container) ? nullptr : unknown;
}

} // namespace

HRESULT CSOleConnPtContainer::QueryInterface(REFIID iid, void** object)
{
    if (!m_owner) {
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    if (IUnknown* unknown = ownerUnknown(m_owner, this))
        return unknown->QueryInterface(iid, object);
    if (auto* automation = dynamic_cast<CSCOMObject*>(m_owner))
        return automation->queryInterfaceAndLock(iid, object);
    return m_owner->ExternalQueryInterface(iid, object);
}

ULONG CSOleConnPtContainer::AddRef()
{
    // Without an owner there is nothing to count, so the answer is a fixed 1.
    if (!m_owner)
        return 1;
    if (IUnknown* unknown = ownerUnknown(m_owner, this))
        return unknown->AddRef();
    if (auto* automation = dynamic_cast<CSCOMObject*>(m_owner))
        return automation->addRefAndLock();
    return m_owner->ExternalAddRef();
}

ULONG CSOleConnPtContainer::Release()
{
    if (!m_owner)
        return 1;
    if (IUnknown* unknown = ownerUnknown(m_owner, this))
        return unknown->Release();
    // This one call answers both of AddRef's fallback branches, the locking one included.
    return m_owner->ExternalRelease();
}

HRESULT CSOleConnPtContainer::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    if (!points)
        return E_POINTER;
    *points = nullptr;
    std::vector<IConnectionPoint*> found;
    if (const CSConnectionMap* map = connectionMap()) {
        for (CSConnectionPoint* point : map->getAll())
            found.push_back(point->getConnectionPoint());
    }
    // Each pointer gets its reference before the enumerator takes the list; when the enumerator
    // can't be made, the loop below gives them back.
    for (IConnectionPoint* point : found)
        point->AddRef();
    auto* enumerator = new (std::nothrow) CSEnumConnPoints(found);
    if (!enumerator) {
        for (IConnectionPoint* point : found)
            point->Release();
        return CONNECT_E_NOCONNECTION;
    }
    *points = enumerator->getEnumerator();
    return S_OK;
}

HRESULT CSOleConnPtContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    const CSConnectionMap* map = connectionMap();
    CSConnectionPoint* found = map ? map->find(iid) : nullptr;
    if (!found)
        return E_NOINTERFACE;
    *point = found->getConnectionPoint();
    (*point)->AddRef();
    return S_OK;
}
