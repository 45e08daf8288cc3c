#pragma once
// The connection-point container part of an automation object or a
// document: it finds and enumerates the connection points of its owner's
// connection map. Its IUnknown methods go to the owner.
#include "platform/com/ConnectionPoints.h"

#include <vector>

class CCmdTarget;
class CSConnectionPoint;

// The connection points of one object, chained to a base map whose points
// come after its own.
class CSConnectionMap {
public:
    explicit CSConnectionMap(const CSConnectionMap* base = nullptr) : m_base(base) {}

    // The point answers for the event interface of its GetIID.
    void add(CSConnectionPoint* point);
    // The point of this map or of a base map for `iid`; null when none.
    CSConnectionPoint* find(REFIID iid) const;
    // Every point, this map's first, then the base maps' in chain order.
    std::vector<CSConnectionPoint*> getAll() const;

private:
    const CSConnectionMap* m_base;
    std::vector<CSConnectionPoint*> m_points;
};

class CSOleConnPtContainer final : public IConnectionPointContainer {
public:
    CSOleConnPtContainer() = default;
    CSOleConnPtContainer(const CSOleConnPtContainer&) = delete;
    CSOleConnPtContainer& operator=(const CSOleConnPtContainer&) = delete;
    ~CSOleConnPtContainer() = default;

    // Makes the part answer for `owner`. With a map the part uses it (as a
    // document does); without one it asks the owner, a CSCOMObject, for its
    // virtual connection map on every call.
    void init(CCmdTarget* owner, const CSConnectionMap* map);
    CCmdTarget* getOwner() const { return m_owner; }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

private:
    const CSConnectionMap* connectionMap() const;

    CCmdTarget* m_owner = nullptr;
    const CSConnectionMap* m_map = nullptr;
};
