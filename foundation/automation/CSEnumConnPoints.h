#pragma once
// An enumerator over connection points (IEnumConnectionPoints, its only
// interface). It holds a reference on every point it was given, releases
// them when it goes, and hands each point out with a reference of its own.
#include "platform/com/ConnectionPoints.h"
#include "platform/mfc/com/CCmdTarget.h"

#include <vector>

class CSEnumConnPoints : public CCmdTarget {
    DECLARE_DYNAMIC(CSEnumConnPoints)
public:
    // Takes over one reference on each of `points`.
    explicit CSEnumConnPoints(std::vector<IConnectionPoint*> points);
    ~CSEnumConnPoints() override;

    IEnumConnectionPoints* getEnumerator() { return &m_xEnum; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // A clone walks the points of `source`, which it keeps alive with a
    // reference, and releases none of them.
    CSEnumConnPoints(CSEnumConnPoints* source, size_t position);

    struct XEnumConnectionPoints final : IEnumConnectionPoints, CInterfacePart<CSEnumConnPoints> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override;
        HRESULT Skip(ULONG count) override;
        HRESULT Reset() override;
        HRESULT Clone(IEnumConnectionPoints** clone) override;
    };

    const std::vector<IConnectionPoint*>& points() const;

    std::vector<IConnectionPoint*> m_points;
    CSEnumConnPoints* m_source = nullptr;
    size_t m_position = 0;
    XEnumConnectionPoints m_xEnum{this};
};
