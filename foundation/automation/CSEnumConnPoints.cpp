/*
 * Walks a fixed list of connection points for COM clients. The original enumerator owns the list
 * and a reference on each point; a clone owns only a reference on that original and reads its
 * list. Each enumerator has its own position, so walking one does not move another.
 */
#include "foundation/automation/CSEnumConnPoints.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(CSEnumConnPoints, CCmdTarget)

CSEnumConnPoints::CSEnumConnPoints(std::vector<IConnectionPoint*> points) : m_points(std::move(points)) {}

CSEnumConnPoints::CSEnumConnPoints(CSEnumConnPoints* source, size_t position)
    : m_source(source), m_position(position)
{
    m_source->ExternalAddRef();
}

CSEnumConnPoints::~CSEnumConnPoints()
{
    // A clone's own list is empty; the points belong to the source, which may be deleted by this
    // release.
    if (m_source) {
        m_source->ExternalRelease();
        return;
    }
    for (IConnectionPoint* point : m_points)
        point->Release();
}

const std::vector<IConnectionPoint*>& CSEnumConnPoints::points() const
{
    // One step is enough, because Clone never makes a clone the source of another.
    return m_source ? m_source->m_points : m_points;
}

void* CSEnumConnPoints::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IUnknown || iid == IID_IEnumConnectionPoints)
        return static_cast<IEnumConnectionPoints*>(&m_xEnum);
    return CCmdTarget::GetInterfaceHook(iid);
}

HRESULT CSEnumConnPoints::XEnumConnectionPoints::QueryInterface(REFIID iid, void** object)
{
    return outer()->ExternalQueryInterface(iid, object);
}

ULONG CSEnumConnPoints::XEnumConnectionPoints::AddRef()
{
    return outer()->ExternalAddRef();
}

ULONG CSEnumConnPoints::XEnumConnectionPoints::Release()
{
    return outer()->ExternalRelease();
}

HRESULT CSEnumConnPoints::XEnumConnectionPoints::Next(ULONG count, IConnectionPoint** points, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    // Without a place for the number fetched only one may be asked for.
    if (!points || (!fetched && count != 1))
        return E_POINTER;
    const std::vector<IConnectionPoint*>& all = outer()->points();
    ULONG handed = 0;
    // With three points, position 2 and a count of 2, one point is handed out, `fetched` becomes 1
    // and the result is S_FALSE.
    while (handed < count && outer()->m_position < all.size()) {
        IConnectionPoint* point = all[outer()->m_position++];
        point->AddRef();
        points[handed++] = point;
    }
    if (fetched)
        *fetched = handed;
    return handed == count ? S_OK : S_FALSE;
}

HRESULT CSEnumConnPoints::XEnumConnectionPoints::Skip(ULONG count)
{
    // Cannot wrap below zero: the position never passes the size and the list does not change
    // after construction.
    const size_t remaining = outer()->points().size() - outer()->m_position;
    const size_t skipped = std::min<size_t>(count, remaining);
    outer()->m_position += skipped;
    return skipped == count ? S_OK : S_FALSE;
}

HRESULT CSEnumConnPoints::XEnumConnectionPoints::Reset()
{
    outer()->m_position = 0;
    return S_OK;
}

HRESULT CSEnumConnPoints::XEnumConnectionPoints::Clone(IEnumConnectionPoints** clone)
{
    if (!clone)
        return E_POINTER;
    // A clone of a clone takes the original as its source, which keeps the list one step away.
    CSEnumConnPoints* source = outer()->m_source ? outer()->m_source : outer();
    auto* copy = new (std::nothrow) CSEnumConnPoints(source, outer()->m_position);
    *clone = copy ? copy->getEnumerator() : nullptr;
    return copy ? S_OK : E_OUTOFMEMORY;
}
