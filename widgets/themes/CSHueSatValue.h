#pragma once
// A colour as hue (degrees), saturation, value and alpha (0 to 1 each),
// turned into RGB by the hexcone conversion. Every conversion first brings
// the components into range (`normalize`).
#include "platform/gdi/GdiTypes.h"

class CSHueSatValue {
public:
    CSHueSatValue(double hue = 0.0, double saturation = 0.0, double value = 0.0, double alpha = 1.0)
        : m_hue(hue), m_saturation(saturation), m_value(value), m_alpha(alpha)
    {
    }
    virtual ~CSHueSatValue() = default;

    // One turn added to a negative hue or taken off one above 360, then
    // everything clamped: below 0 to 0, a hue above 360 to 360 and 360 to 0,
    // the rest above 1 to 1.
    void normalize();
    // Components 0 to 1.
    void toRGB(double& r, double& g, double& b);
    // Components 0 to 255, each rounded half up.
    void toRGBA(int& r, int& g, int& b, int& a);
    void toRGBBytes(int& r, int& g, int& b);
    // 0x00BBGGRR.
    COLORREF toCOLORREF();
    // Hues within 60 degrees (not around the circle), saturations and values
    // within 0.5.
    BOOL isSimilar(const CSHueSatValue& other) const;

    double getHue() const { return m_hue; }
    double getSaturation() const { return m_saturation; }
    double getValue() const { return m_value; }
    double getAlpha() const { return m_alpha; }

private:
    double m_hue;
    double m_saturation;
    double m_value;
    double m_alpha;
};
