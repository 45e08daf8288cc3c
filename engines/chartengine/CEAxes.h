#pragma once
// The value axis's scale: ticks at round steps that the gridlines follow,
// and the numbers written at them.
#include <cstdint>
#include <string>
#include <vector>

namespace chartengine {

struct AxisScale {
    double minimum = 0, maximum = 1, step = 1;
    // The tick values, lowest first, each a whole number of steps.
    std::vector<double> ticks;
};

// At most `divisions` round steps (1, 2 or 5 times a power of ten) over
// [minimum, maximum]; a range that is not `fixed` widens to the ticks
// around it.
AxisScale ScaleAxis(double minimum, double maximum, bool fixed, int32_t divisions);

// A tick's number: in `format` (a number format record) when it asks for a
// kind of number, else with the decimals the step needs.
std::u16string AxisNumber(double value, double step, const uint8_t* format);

} // namespace chartengine
