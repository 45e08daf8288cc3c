/*
 * Converts a hue, saturation, value and alpha colour into RGB in several forms. The conversions
 * build on one another, from COLORREF through bytes down to toRGB, which first calls normalize.
 * That call writes to the members, so the getters may return other numbers after a conversion.
 */
#include "widgets/themes/CSHueSatValue.h"

#include <cmath>
#include <initializer_list>

namespace {

int hueSatValueByte(double component)
{
    return static_cast<int>(component * 255.0 + 0.5);
}

} // namespace

void CSHueSatValue::normalize()
{
    // Only one turn is corrected: -30 becomes 330, but 800 becomes 440, is clamped to 360 and ends
    // as 0.
    if (m_hue > 360.0)
        m_hue -= 360.0;
    else if (m_hue < 0.0)
        m_hue += 360.0;
    // Not-a-number counts as below 0, so the sector below is always 0 to 5.
    for (double* component : {&m_hue, &m_saturation, &m_value, &m_alpha}) {
        // The negated test also catches not-a-number, for which every comparison is false.
        if (!(*component >= 0.0))
            *component = 0.0;
    }
    if (m_hue > 360.0)
        m_hue = 360.0;
    if (m_hue == 360.0)
        m_hue = 0.0;
    for (double* component : {&m_saturation, &m_value, &m_alpha}) {
        if (*component > 1.0)
            *component = 1.0;
    }
}

void CSHueSatValue::toRGB(double& r, double& g, double& b)
{
    normalize();
    // The whole part picks one of six sectors, the fraction the place within it. Hue 90 with
    // saturation and value 1 gives h 1.5, sector 1 and f 0.5, so red is q = 0.5, green 1 and blue
    // 0; as bytes that is 128, 255, 0.
    const double h = m_hue / 60.0;
    const int i = static_cast<int>(std::floor(h));
    const double f = h - i;
    const double v = m_value;
    const double p = v * (1.0 - m_saturation);
    const double q = v * (1.0 - f * m_saturation);
    const double t = v * (1.0 - (1.0 - f) * m_saturation);
    switch (i) {
    case 0:
        r = v, g = t, b = p;
        break;
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    default:
        r = v, g = p, b = q;
        break;
    }
}

void CSHueSatValue::toRGBA(int& r, int& g, int& b, int& a)
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    toRGB(red, green, blue);
    r = hueSatValueByte(red);
    g = hueSatValueByte(green);
    b = hueSatValueByte(blue);
    a = hueSatValueByte(m_alpha);
}

void CSHueSatValue::toRGBBytes(int& r, int& g, int& b)
{
    int a = 0;
    toRGBA(r, g, b, a);
}

COLORREF CSHueSatValue::toCOLORREF()
{
    int r = 0;
    int g = 0;
    int b = 0;
    toRGBBytes(r, g, b);
    return static_cast<COLORREF>(r + 256 * g + 65536 * b);
}

BOOL CSHueSatValue::isSimilar(const CSHueSatValue& other) const
{
    // The members are compared as stored, without normalize. Hues 350 and 10 differ by 340 here
    // and are not similar.
    return std::fabs(m_hue - other.m_hue) < 60.0 && std::fabs(m_saturation - other.m_saturation) < 0.5
        && std::fabs(m_value - other.m_value) < 0.5;
}
