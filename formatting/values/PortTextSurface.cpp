/*
 * Measures and draws value text through a port. The port's calls for widths and drawing take no
 * font, so selectFont (or prepare) has to come first; line height and average width are read from
 * the font itself and are 0 without one.
 */
#include "formatting/values/PortTextSurface.h"

#include "foundation/drawing/CSPort.h"
#include "foundation/fonts/LogicalFont.h"
#include "platform/gdi/Drawing.h"

PortTextSurface::PortTextSurface(CSPort& port, LogicalFont* font, uint16_t angleDegrees)
    : m_port(port), m_font(font), m_angle(angleDegrees)
{
}

bool PortTextSurface::selectFont()
{
    // A missing font fails before the port is asked, and only the answer 1 counts as success.
    return m_font && m_port.selectFont(m_font, m_angle) == 1;
}

int32_t PortTextSurface::textWidth(std::u16string_view text)
{
    if (text.empty())
        return 0;
    return m_port.getTextExtent(text.data(), static_cast<uint32_t>(text.size())).cx;
}

int32_t PortTextSurface::lineHeight()
{
    return m_font ? m_font->getHeight() + m_font->getExternalLeading() : 0;
}

int32_t PortTextSurface::averageCharWidth()
{
    return m_font ? m_font->getAverageCharWidth() : 0;
}

void PortTextSurface::drawText(int32_t x, int32_t y, std::u16string_view text, const int32_t (&clip)[4])
{
    const RECT rect{clip[0], clip[1], clip[2], clip[3]};
    (void)m_port.drawText(x, y, ETO_CLIPPED, &rect, text.data(), static_cast<uint32_t>(text.size()), nullptr, 0,
                          nullptr);
}

size_t PortTextSurface::fit(std::u16string_view text, int32_t width)
{
    int32_t fitted = 0;
    const int32_t count = m_port.fitText(text.data(), static_cast<uint32_t>(text.size()), width, fitted);
    // A negative count means the port gave no answer, so the base class measures character by
    // character.
    if (count < 0)
        return ValueTextSurface::fit(text, width);
    return static_cast<size_t>(count);
}
