// The port's selection of logical fonts. It lives beside the fonts: a
// logical font realises itself on a port, so the fonts know the port and
// the port knows a font only by name (see CSPort.h).
#include "foundation/drawing/CSPort.h"

#include "foundation/fonts/LogicalFont.h"
#include "platform/mfc/gdi/CDC.h"

int16_t CSPort::selectFont(LogicalFont* font, uint16_t angleDegrees)
{
    if (font == m_currentFont && angleDegrees == m_currentAngle)
        return 1;

    // The font selected until now stays alive until the new one is in the
    // context.
    CFont previous;
    previous.Attach(m_ownFont.Detach());

    bool selected = false;
    if (m_dc) {
        int stockFont = m_reference ? DEVICE_DEFAULT_FONT : SYSTEM_FONT;
        if (!font) {
            selected = m_dc->SelectStockObject(stockFont) != nullptr;
        } else if (m_reference && angleDegrees == 0) {
            CFont& deviceFont = font->getDeviceFont();
            selected = deviceFont.GetSafeHandle() && m_dc->SelectObject(&deviceFont) != nullptr;
        } else {
            LOGFONTW logFont{};
            bool described = true;
            if (m_reference) {
                described = font->getDeviceFont().GetLogFont(&logFont) != 0;
            } else {
                font->getLogFont(logFont, true);
                logFont.lfWidth = scaleX(logFont.lfWidth);
                logFont.lfHeight = scaleY(logFont.lfHeight);
            }
            if (angleDegrees != 0) {
                logFont.lfEscapement = angleDegrees * 10;
                logFont.lfOrientation = angleDegrees * 10;
            }
            selected = described && m_ownFont.CreateFontIndirect(&logFont) && m_dc->SelectObject(&m_ownFont) != nullptr;
        }
        if (font && !selected)
            m_dc->SelectStockObject(stockFont);
    }

    if (selected) {
        m_currentFont = font;
        m_currentAngle = angleDegrees;
        return 1;
    }
    m_currentFont = nullptr;
    m_ownFont.DeleteObject();
    m_currentAngle = 0;
    return 0;
}
