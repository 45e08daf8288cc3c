#pragma once
// A drawing port as the surface a value is laid out and drawn on: the
// value's font selected into the port (turned by the value's rotation),
// widths measured and texts drawn through the port, clipped to the field.
#include "formatting/values/ValueTextLines.h"

#include <cstdint>

class CSPort;
class LogicalFont;

class PortTextSurface : public ValueTextSurface {
public:
    PortTextSurface(CSPort& port, LogicalFont* font, uint16_t angleDegrees = 0);

    // Selects the font; false (status 14595 for the caller) when the port
    // cannot.
    [[nodiscard]] bool selectFont();
    bool prepare() override { return selectFont(); }

    int32_t textWidth(std::u16string_view text) override;
    int32_t lineHeight() override;
    int32_t averageCharWidth() override;
    void drawText(int32_t x, int32_t y, std::u16string_view text, const int32_t (&clip)[4]) override;
    size_t fit(std::u16string_view text, int32_t width) override;

private:
    CSPort& m_port;
    LogicalFont* m_font;
    uint16_t m_angle;
};
