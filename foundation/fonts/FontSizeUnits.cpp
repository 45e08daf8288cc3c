#include "foundation/fonts/FontSizeUnits.h"

#include <limits>

namespace {

constexpr int64_t CurrencyScale = 10000;
constexpr int64_t TwipsPerPointWide = 20;

} // namespace

int32_t PointsToTwips(int64_t points)
{
    // Rounding the points first keeps the multiplication by 20 from
    // overflowing; 20 x units is an integer count of twips, so only the
    // ten-thousandths of the product need rounding.
    int64_t whole = points / CurrencyScale;
    int64_t fraction = points % CurrencyScale;
    if (whole > std::numeric_limits<int32_t>::max() / TwipsPerPointWide + 1
        || whole < std::numeric_limits<int32_t>::min() / TwipsPerPointWide - 1)
        return 0;
    int64_t twips = whole * TwipsPerPointWide;
    int64_t scaledFraction = fraction * TwipsPerPointWide; // |value| < 200000
    int64_t extra = scaledFraction / CurrencyScale;
    int64_t rest = scaledFraction % CurrencyScale;
    twips += extra;
    int64_t half = CurrencyScale / 2;
    if (rest > half || (rest == half && (twips % 2) != 0))
        ++twips;
    else if (rest < -half || (rest == -half && (twips % 2) != 0))
        --twips;
    if (twips > std::numeric_limits<int32_t>::max() || twips < std::numeric_limits<int32_t>::min())
        return 0;
    return static_cast<int32_t>(twips);
}

int64_t TwipsToPoints(int32_t twips)
{
    return static_cast<int64_t>(twips) * (CurrencyScale / TwipsPerPointWide);
}
