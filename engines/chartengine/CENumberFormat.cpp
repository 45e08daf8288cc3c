/*
 * Writes a value as text under the control of a number format record, and fills such a record with
 * its starting settings. The text is built in a fixed order: currency text, digits, percent sign,
 * suffix.
 */
#include "engines/chartengine/CENumberFormat.h"

#include "engines/chartengine/CEGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace chartengine {

void InitNumberFormat(uint8_t* record)
{
    // Clearing comes first because the zeros also end the suffix and the currency text after its
    // one "$".
    std::memset(record, 0, NumberFormatSize);
    WriteWord(record, NumberFormatKind, 2);
    WriteWord(record, NumberFormatDecimals, 0);
    WriteWord(record, NumberFormatCurrencyDecimals, 2);
    WriteDouble(record, NumberFormatScale, 1.0);
    WriteWord(record, NumberFormatCurrency, static_cast<int16_t>(u'$'));
}

std::u16string FormatChartNumber(double value, const uint8_t* record)
{
    if (!record || !std::isfinite(value))
        return std::u16string();
    const int16_t kind = ReadWord(record, NumberFormatKind);
    const bool currency = kind == 6;
    const int decimals = std::clamp<int>(
        currency ? ReadWord(record, NumberFormatCurrencyDecimals) : ReadWord(record, NumberFormatDecimals), 0, 15);
    double scale = ReadDouble(record, NumberFormatScale);
    // The negated test also turns away a NaN scale, and a scale of 0 never reaches the division.
    // With scale 1000, one decimal and suffix "k", 1500 becomes "1.5k".
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1.0;
    double shown = value / scale;
    if (kind == 4)
        shown *= 100.0;
    // Room enough for the longest finite double: 309 digits, a sign, a point and 15 decimals.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, shown);
    std::u16string text;
    if (currency) {
        // The text may fill all its units without a closing zero, so the count bounds the loop
        // too.
        for (size_t i = 0; i < NumberFormatCurrencyUnits; ++i) {
            const auto unit = static_cast<char16_t>(ReadWord(record, NumberFormatCurrency + 2 * i));
            if (!unit)
                break;
            text.push_back(unit);
        }
    }
    for (const char* c = digits; *c; ++c)
        text.push_back(static_cast<char16_t>(*c));
    if (kind == 4)
        text.push_back(u'%');
    for (size_t i = 0; i < NumberFormatSuffixUnits; ++i) {
        const auto unit = static_cast<char16_t>(ReadWord(record, NumberFormatSuffix + 2 * i));
        if (!unit)
            break;
        text.push_back(unit);
    }
    return text;
}

} // namespace chartengine
