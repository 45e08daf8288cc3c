/*
 * Switches a device context to halftone or plain stretching on construction and puts back its
 * former mode and brush origin on destruction, so the context must outlive the object.
 */
#include "foundation/images/CSStretchModeScope.h"

#include "foundation/utilities/OsVersion.h"
#include "platform/gdi/DeviceContext.h"

CSStretchModeScope::CSStretchModeScope(HDC dc, int32_t left, int32_t top, WORD depthHint, bool forceSimple)
    : m_dc(dc), m_depthHint(depthHint), m_forceSimple(forceSimple)
{
    if (m_depthHint > 8 && IsWindowsNT() && !m_forceSimple) {
        m_oldStretchMode = SetStretchBltMode(m_dc, HALFTONE);
        m_brushOriginMoved = SetBrushOrgEx(m_dc, left, top, &m_oldBrushOrigin) != FALSE;
    } else {
        m_oldStretchMode = SetStretchBltMode(m_dc, COLORONCOLOR);
    }
}

CSStretchModeScope::~CSStretchModeScope()
{
    if (m_brushOriginMoved)
        SetBrushOrgEx(m_dc, m_oldBrushOrigin.x, m_oldBrushOrigin.y, nullptr);
    // A 0 means that SetStretchBltMode failed, so there is no former mode to restore.
    if (m_oldStretchMode != 0)
        SetStretchBltMode(m_dc, m_oldStretchMode);
}
