#include "foundation/strings/DecimalRounding.h"

#include <cmath>

namespace {
// Beyond this power 10^n is no longer a finite double.
constexpr int32_t largestFinitePowerOfTen = 308;
} // namespace

int16_t DecimalExponent(double x)
{
    if (!(x > 0.0) || !std::isfinite(x))
        return 0;
    auto e = static_cast<int16_t>(std::floor(std::log10(x)));
    if (std::pow(10.0, e) > x)
        return static_cast<int16_t>(e - 1);
    if (std::pow(10.0, e + 1) <= x)
        return static_cast<int16_t>(e + 1);
    return e;
}

double RoundTo15Digits(double x)
{
    if (x == 0.0 || !std::isfinite(x))
        return x;
    double a = std::fabs(x);
    int32_t k = DecimalExponent(a) + 1;
    int32_t n = 15 - k;
    // Below about 1e-293 the scale 10^(15-k) itself overflows; it is then
    // applied in two finite steps.
    double rest = 1.0;
    if (n > largestFinitePowerOfTen) {
        rest = std::pow(10.0, n - largestFinitePowerOfTen);
        n = largestFinitePowerOfTen;
    }
    double s = std::pow(10.0, n);
    double rounded = std::floor(a * s * rest + 0.5) / s / rest;
    if (!std::isfinite(rounded))
        return x;
    return std::copysign(rounded, x);
}
