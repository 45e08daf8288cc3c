#pragma once
// The control's conversion (member 34) between a point of its view and a
// point of the map, both by reference: direction 1 takes the screen point
// to the map, 2 the map point to the screen.
#include "engines/mapcontrol/MCObject.h"

namespace maptest {

inline HRESULT ConvertCoordinates(IDispatch* control, float& x, float& y, double& mapX, double& mapY,
    int16_t direction)
{
    VARIANT screenX, screenY, pointX, pointY, way;
    VariantInit(&screenX);
    screenX.vt = VT_BYREF | VT_R4;
    screenX.pfltVal = &x;
    screenY = screenX;
    screenY.pfltVal = &y;
    VariantInit(&pointX);
    pointX.vt = VT_BYREF | VT_R8;
    pointX.pdblVal = &mapX;
    pointY = pointX;
    pointY.pdblVal = &mapY;
    VariantInit(&way);
    mapcontrol::SetNumberVariant(way, VT_I2, direction);
    // Invoke takes the arguments last first.
    VARIANT arguments[] = {way, pointY, pointX, screenY, screenX};
    DISPPARAMS parameters{arguments, nullptr, 5, 0};
    return control->Invoke(34, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
}

} // namespace maptest
