#pragma once
// The stretch mode of a stretched picture draw, set for the life of the
// object and restored after it.
#include "platform/gdi/GdiTypes.h"

class CSStretchModeScope {
public:
    // Halftones when the colour-depth hint is above 8, the system is of the
    // NT family and forceSimple is false (moving the brush origin to the
    // destination's top-left (left, top), as halftoning needs); else
    // COLORONCOLOR.
    CSStretchModeScope(HDC dc, int32_t left, int32_t top, WORD depthHint, bool forceSimple);
    ~CSStretchModeScope();
    CSStretchModeScope(const CSStretchModeScope&) = delete;
    CSStretchModeScope& operator=(const CSStretchModeScope&) = delete;

private:
    HDC m_dc;
    POINT m_oldBrushOrigin{};
    int32_t m_oldStretchMode = 0;
    WORD m_depthHint;
    bool m_forceSimple;
    bool m_brushOriginMoved = false;
};
