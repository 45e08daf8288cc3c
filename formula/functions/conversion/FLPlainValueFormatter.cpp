/*
 * Turns a formula value into the text a field format asks for. Numbers and currency amounts go
 * through FormatPlainNumber, which rounds first, writes the digits with a plain point, then adds
 * padding, separators, the currency symbol and last the sign. The text is gathered in five parts
 * because symbol and sign can stand on either side of the digits, and joinParts puts them
 * together. The sign is placed around a symbol already in its part, so that order must stay.
 * Booleans take their text from the string table.
 */
#include "formula/functions/conversion/FLPlainValueFormatter.h"

#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

namespace PlainValueType {
constexpr int32_t Number = 6;
constexpr int32_t Currency = 7;
constexpr int32_t Boolean = 8;
} // namespace PlainValueType

constexpr uint32_t ValueNotFormatted = 30017;
constexpr uint32_t BooleanTextMissing = 30020;
// "False", "True", then the other output types' pairs.
constexpr uint32_t FirstBooleanText = 20576;
// A zero-value text equal to this name leaves zero to the number's digits.
constexpr const char16_t* DefaultFormatName = u"<Default Format>";
// Beyond this magnitude a number is written with an exponent.
constexpr double LargestFixedNumber = 1e17;

namespace CurrencySymbolKind {
constexpr int32_t Fixed = 1;
constexpr int32_t Floating = 2;
} // namespace CurrencySymbolKind

namespace NegativeForm {
constexpr int32_t LeadingMinus = 1;
constexpr int32_t TrailingMinus = 2;
constexpr int32_t Bracketed = 3;
} // namespace NegativeForm

// The parts a number's text is made of, in the order they are joined.
struct PlainNumberParts {
    std::u16string fixedLeading;
    std::u16string floatingLeading;
    std::u16string main;
    std::u16string floatingTrailing;
    std::u16string fixedTrailing;
};

// Copies each char to one char16_t, which is right for ASCII only; the callers pass digits, a
// point and exponent text.
std::u16string widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// x with 15 significant digits: beyond them a double's digits are noise.
double toSignificantDigits(double x)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    char buffer[40];
    // The leading digit and 14 decimals make the 15. For example, 1.005 * 100 is held as
    // 100.49999999999999 and comes back as 100.5, so rounding to whole hundredths gives 101
    // instead of 100.
    std::snprintf(buffer, sizeof buffer, "%.14e", x);
    return std::strtod(buffer, nullptr);
}

// The fixed text of the true value, `digits` decimals, "." as the point.
std::string fixedText(double trueValue, int32_t digits)
{
    char buffer[64];
    // The sign is dropped here because addSign later writes it in the form the format asks for.
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, std::fabs(trueValue));
    return buffer;
}

// The exponent form: one digit, the decimals, then "e", a sign and at least
// three exponent digits, as mantissa and exponent apart.
void exponentText(double trueValue, int32_t digits, std::string& mantissa, std::string& exponent)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits, std::fabs(trueValue));
    const std::string text = buffer;
    const size_t e = text.find('e');
    mantissa = text.substr(0, e);
    std::string power = e == std::string::npos ? std::string() : text.substr(e + 1);
    const char sign = !power.empty() && (power[0] == '-' || power[0] == '+') ? power[0] : '+';
    if (!power.empty() && (power[0] == '-' || power[0] == '+'))
        power.erase(0, 1);
    // An exponent of 17 is padded to "017", so 1.5e17 with one decimal gives "1.5" and "e+017".
    while (power.size() < 3)
        power.insert(0, 1, '0');
    exponent = std::string("e") + sign + power;
}

// The thousands symbol between groups of three digits before the point and
// the decimal symbol for the point.
void applySeparators(std::u16string& main, const RDNumericFieldFormatInstance& format)
{
    const std::u16string thousands(format.getThousandSymbol().view());
    const std::u16string decimal(format.getDecimalSymbol().view());
    const bool groups = format.getUseThousandsSeparators() != 0 && !thousands.empty();
    if (!groups && decimal == u".")
        return;
    const size_t point = main.find(u'.');
    const size_t whole = point == std::u16string::npos ? main.size() : point;
    if (groups && whole > 3) {
        // The first group takes the one to three digits left over. For "1234567.5" whole is 7, so
        // it takes (7 - 1) % 3 + 1 = 1 digit, and the loop adds "234" and "567" to give
        // "1,234,567.5".
        std::u16string rebuilt = main.substr(0, (whole - 1) % 3 + 1);
        for (size_t i = rebuilt.size(); i < whole; i += 3)
            rebuilt += thousands + main.substr(i, 3);
        if (point != std::u16string::npos)
            rebuilt += decimal + main.substr(point + 1);
        main = rebuilt;
    } else if (point != std::u16string::npos) {
        main.replace(point, 1, decimal);
    }
}

void addCurrencySymbol(PlainNumberParts& parts, const RDNumericFieldFormatInstance& format)
{
    const std::u16string symbol(format.getCurrencySymbol().view());
    // Positions up to 1 put the symbol before the number, higher ones after it.
    const bool leading = format.getCurrencyPositionType() <= 1;
    switch (format.getCurrencySymbolType()) {
    case CurrencySymbolKind::Fixed:
        (leading ? parts.fixedLeading : parts.fixedTrailing) += symbol;
        break;
    case CurrencySymbolKind::Floating:
        (leading ? parts.floatingLeading : parts.floatingTrailing) += symbol;
        break;
    default:
        break;
    }
}

// A leading sign stands inside the currency symbol's pair for position 1,
// a trailing one for position 3; elsewhere they stand next to the number.
void addSign(PlainNumberParts& parts, const RDNumericFieldFormatInstance& format, bool negative)
{
    if (!negative)
        return;
    std::u16string leading;
    std::u16string trailing;
    switch (format.getNegativeType()) {
    case NegativeForm::LeadingMinus:
        leading = u"-";
        break;
    case NegativeForm::TrailingMinus:
        trailing = u"-";
        break;
    case NegativeForm::Bracketed:
        leading = u"(";
        trailing = u")";
        break;
    default:
        return;
    }
    // For 5 with the symbol "$" and a leading minus, position 1 gives "-$5" and position 0 gives
    // "$-5". With a trailing minus, position 3 gives "5$-" and position 2 gives "5-$".
    const bool fixedSymbol = format.getCurrencySymbolType() == CurrencySymbolKind::Fixed;
    if (!leading.empty()) {
        if (format.getCurrencyPositionType() == 1)
            (fixedSymbol ? parts.fixedLeading : parts.floatingLeading).insert(0, leading);
        else
            parts.floatingLeading += leading;
    }
    if (!trailing.empty()) {
        if (format.getCurrencyPositionType() == 3)
            (fixedSymbol ? parts.fixedTrailing : parts.floatingTrailing) += trailing;
        else
            parts.floatingTrailing.insert(0, trailing);
    }
}

CString joinParts(const PlainNumberParts& parts)
{
    return CString(parts.fixedLeading + parts.floatingLeading + parts.main + parts.floatingTrailing +
                   parts.fixedTrailing);
}

double hundredthsOf(const FLEvalValue& value)
{
    // An integer holds whole units and is scaled here, 5 to 500; amount is already in hundredths.
    return value.kind == FLEvalKind::Integer ? value.integer * 100.0 : value.amount;
}

// `hundredths` rounded by rounding type `roundingType`, halves away from zero.
double roundPlainNumber(double hundredths, int32_t roundingType)
{
    const bool negative = hundredths < 0;
    // Rounding works on the magnitude and the sign is put back at the end, so -100.5 becomes -101
    // under type 9, just as 100.5 becomes 101.
    double x = toSignificantDigits(std::fabs(hundredths));
    if (roundingType >= 1 && roundingType <= 8) {
        // Types 1 to 8 keep part of a hundredth: type 8 has m = 10 and so keeps three decimals of
        // the true value. Only the fraction is scaled, so a large whole part does not use up the
        // precision of the product.
        const double m = std::pow(10.0, 9 - roundingType);
        const double whole = std::floor(x);
        x = whole + std::floor((x - whole) * m + 0.5) / m;
    } else if (roundingType >= 9 && roundingType <= 17) {
        // Types 9 to 17 round to 1, 10, 100 and so on hundredths. Under type 11 f is 100, so 1250
        // becomes floor(12.5 + 0.5) * 100 = 1300, which is 13. A type outside 1 to 17 leaves the
        // value at its 15 digits.
        const double f = std::pow(10.0, roundingType - 9);
        x = std::floor(x / f + 0.5) * f;
    }
    return negative ? -x : x;
}

} // namespace

CString FormatPlainNumber(double hundredths, const RDNumericFieldFormatInstance& format)
{
    const int32_t rounding = format.getRoundingType();
    const int32_t decimals = format.getDecimalPlaces();
    const double v = roundPlainNumber(hundredths, rounding);
    PlainNumberParts parts;

    // Tested after rounding, so an amount that rounds to zero shows the zero text too. That text
    // is followed by one space for each decimal and gets the currency symbol but no sign.
    if (v == 0 && format.getZeroValueString() != CString(DefaultFormatName)) {
        parts.main = std::u16string(format.getZeroValueString().view()) + std::u16string(decimals, u' ');
        addCurrencySymbol(parts, format);
        return joinParts(parts);
    }
    // A format never rounds finer than it shows (RDNumericFieldFormat.h), so
    // the rounded value needs no cutting to the decimals shown.
    const bool roundingKeepsDecimals = rounding >= 1 && rounding <= 10;
    // Types 1 to 10 leave 11 - type decimals, so type 9 leaves 2. If the format shows 4, two are
    // printed from the value and the other two are appended below as zeros.
    const int32_t digits = roundingKeepsDecimals && 11 - rounding <= decimals ? 11 - rounding : decimals;
    const double trueValue = v / 100;
    const bool fixed = std::fabs(trueValue) < LargestFixedNumber;
    std::string exponent;
    std::string mainText;
    if (fixed) {
        mainText = fixedText(trueValue, digits);
    } else {
        exponentText(trueValue, digits, mainText, exponent);
    }
    parts.main = widen(mainText);
    // Infinity and NaN are written as words and also fail the fixed test, so they skip the
    // padding, leading zero and separator steps.
    const bool digitsFirst = !mainText.empty() && mainText[0] >= '0' && mainText[0] <= '9';
    // The exponent form does not go through applySeparators, so its decimal symbol is put in here.
    if (!fixed && digitsFirst && digits > 0) {
        const size_t point = parts.main.find(u'.');
        if (point != std::u16string::npos)
            parts.main.replace(point, 1, format.getDecimalSymbol().view());
    }
    if (digitsFirst || fixed) {
        // The zeros go on before the exponent; after it they would change the exponent's value.
        if (decimals > digits)
            parts.main.append(static_cast<size_t>(decimals - digits), u'0');
        parts.main += widen(exponent);
        // Without a leading zero "0.50" becomes ".50". A zero shown without decimals keeps its
        // digit, as nothing would be left otherwise.
        if (format.getUseLeadingZero() == 0 && !(decimals == 0 && v == 0)) {
            const size_t first = parts.main.find_first_not_of(u'0');
            parts.main.erase(0, first == std::u16string::npos ? parts.main.size() : first);
        }
        if (fixed)
            applySeparators(parts.main, format);
    }
    addCurrencySymbol(parts, format);
    // The sign comes from the rounded value, so an amount that rounds to zero gets none. With a
    // reversed sign the positive amounts are marked instead.
    const bool negative = format.getDisplayReverseSign() ? v > 0 : v < 0;
    addSign(parts, format, negative);
    return joinParts(parts);
}

uint32_t FLPlainValueFormatter::formatValue(const FLEvalValue& value, const RDFieldFormat& format, int32_t valueType,
                                            CString& text)
{
    switch (valueType) {
    case PlainValueType::Number:
        text = FormatPlainNumber(hundredthsOf(value), format.getNumericFormat());
        return Status::Ok;
    case PlainValueType::Currency:
        text = FormatPlainNumber(hundredthsOf(value), format.getCurrencyFormat());
        return Status::Ok;
    case PlainValueType::Boolean: {
        // Each output type has two ids in a row, false then true: type 1 with true gives 20576 + 2
        // + 1 = 20579.
        const uint32_t id = FirstBooleanText + 2 * static_cast<uint32_t>(format.getBooleanFormat().getOutputType()) +
                            (value.boolean ? 1 : 0);
        return text.LoadString(id) ? Status::Ok : BooleanTextMissing;
    }
    default:
        return valueType == 9 || valueType == 10 || valueType == 15 ? Status::NotImplemented : ValueNotFormatted;
    }
}

void InstallPlainValueFormatter()
{
    // Being static, the formatter outlives this call, as the installed pointer requires; calling
    // again installs the same object.
    static FLPlainValueFormatter formatter;
    SetFLValueFormatter(&formatter);
}
