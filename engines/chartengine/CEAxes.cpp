#include "engines/chartengine/CEAxes.h"

#include "engines/chartengine/CEGraph.h"
#include "engines/chartengine/CENumberFormat.h"

#include <algorithm>
#include <cmath>

namespace chartengine {

namespace {

// A damaged range would otherwise ask for millions of ticks.
constexpr int32_t MaximumTicks = 50;

double roundStep(double raw)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    return (fraction <= 1.0 ? 1.0 : fraction <= 2.0 ? 2.0 : fraction <= 5.0 ? 5.0 : 10.0) * magnitude;
}

int decimalsOf(double step)
{
    for (int decimals = 0; decimals < 10; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
            return decimals;
    }
    return 10;
}

} // namespace

AxisScale ScaleAxis(double minimum, double maximum, bool fixed, int32_t divisions)
{
    AxisScale scale;
    scale.minimum = minimum;
    scale.maximum = maximum;
    const double span = maximum - minimum;
    if (!std::isfinite(span) || span <= 0)
        return scale;
    const int32_t most = std::clamp(divisions, 1, MaximumTicks);
    scale.step = roundStep(span / most);
    // Widened to whole steps the range may need one step more than asked
    // for; the next round step then serves.
    for (int32_t attempt = 0; attempt < 3; ++attempt) {
        if (!fixed) {
            scale.minimum = std::floor(minimum / scale.step + 1e-9) * scale.step;
            scale.maximum = std::ceil(maximum / scale.step - 1e-9) * scale.step;
        }
        if ((scale.maximum - scale.minimum) / scale.step <= most + 1e-9)
            break;
        scale.step = roundStep(scale.step * 1.5);
    }
    const double first = std::ceil(scale.minimum / scale.step - 1e-9);
    for (int32_t i = 0; i <= MaximumTicks; ++i) {
        const double tick = (first + i) * scale.step;
        if (tick > scale.maximum + scale.step * 1e-9)
            break;
        // -0 would be written with its sign.
        scale.ticks.push_back(tick == 0 ? 0.0 : tick);
    }
    return scale;
}

std::u16string AxisNumber(double value, double step, const uint8_t* format)
{
    if (format) {
        const int16_t kind = ReadWord(format, NumberFormatKind);
        if (kind == 2 || kind == 4 || kind == 6)
            return FormatChartNumber(value, format);
    }
    uint8_t general[NumberFormatSize];
    InitNumberFormat(general);
    WriteWord(general, NumberFormatDecimals, static_cast<int16_t>(decimalsOf(step)));
    // Without a format of its own the axis groups thousands, as a reader
    // of amounts expects.
    std::u16string text = FormatChartNumber(value, general);
    const size_t digits = text.find_first_of(u"123456789");
    const size_t point = text.find(u'.');
    const size_t end = point == std::u16string::npos ? text.size() : point;
    if (digits != std::u16string::npos && digits < end)
        for (size_t at = end; at > digits + 3; at -= 3)
            text.insert(at - 3, 1, u',');
    return text;
}

} // namespace chartengine
