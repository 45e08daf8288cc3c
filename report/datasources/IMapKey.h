#pragma once
// The face through which the map control wrapper reads a map instance
// while it draws: IMapKey, in its virtual-table order after IUnknown's,
// every method returning an HRESULT. The interface ids are shared with
// the chart keys (IAnalyzerKey).
#include "report/datasources/DSChartKeys.h"
#include "platform/com/Bstr.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

// {63a1f4f3-00aa-40d1-8911-8cd058b21777}
constexpr IID IID_IMapKey = {0x63a1f4f3, 0x00aa, 0x40d1, {0x89, 0x11, 0x8c, 0xd0, 0x58, 0xb2, 0x17, 0x77}};

struct IMapStyle;

struct IMapKey : IAnalyzerKey {
    // Counted references, released by the caller.
    virtual HRESULT getValueGrid(IDSValueGrid** grid) = 0;
    virtual HRESULT getMapStyle(IMapStyle** style) = 0;
    virtual HRESULT getViewFactor(double* factor) = 0;
    virtual HRESULT getBandFraction(double* fraction) = 0;
    virtual HRESULT getTitle(BSTR* title) = 0;
    virtual HRESULT getViewTaken(int32_t* taken) = 0;
    virtual HRESULT getSixthListCount(int32_t* count) = 0;
    virtual HRESULT getWidthShare(double* share) = 0;
    virtual HRESULT getWrapperValue(int32_t* value) = 0;
    virtual HRESULT getSecondViewValue(double* value) = 0;
    virtual HRESULT getZoom(double* zoom) = 0;
    virtual HRESULT getPointOffset(HDC dc, const RECT* mapRect, POINT point, POINT* offset) = 0;
    virtual HRESULT getZoomForRect(HDC dc, const RECT* mapRect, const RECT* target, double* zoom, POINT* centre) = 0;
    virtual HRESULT usesGroupConditionOrOlap(int32_t* uses) = 0;
    virtual HRESULT getRelativePoint(double* x, double* y) = 0;
};
