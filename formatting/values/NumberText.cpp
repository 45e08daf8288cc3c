#include "formatting/values/NumberText.h"

#include "formatting/values/FormattingStatusCodes.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

namespace SymbolKind {
constexpr int32_t Fixed = 1;
constexpr int32_t Floating = 2;
} // namespace SymbolKind

namespace SignForm {
constexpr int32_t LeadingMinus = 1;
constexpr int32_t TrailingMinus = 2;
constexpr int32_t Bracketed = 3;
} // namespace SignForm

namespace Position {
constexpr int32_t LeadingInside = 1;
constexpr int32_t TrailingInside = 3;
} // namespace Position

// Beyond this magnitude (of the real value) a number is written with an
// exponent.
constexpr double LargestFixedNumber = 1e17;

// The digits the number code wrote, added to `out` in its own storage.
void appendWidened(std::u16string& out, const char* begin, const char* end)
{
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(end - begin));
    std::transform(begin, end, out.begin() + static_cast<std::ptrdiff_t>(at),
        [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
}

// A whole number of hundredths `hundredths` (not negative) with `decimals`
// decimals, as fixed notation prints the double of hundredths / 100 when
// the decimals and the whole digits are at most fifteen: that double lies
// within a ninth of a unit of the last decimal from the hundredths' own
// decimal, so the decimal is printed from the integer's digits. False,
// and nothing written, for a fraction of a hundredth, for digits the
// decimals would round away, and past 2^53.
bool appendWholeHundredths(std::u16string& out, double hundredths, int32_t decimals)
{
    if (!(hundredths < 9007199254740992.0) || hundredths != std::trunc(hundredths))
        return false;
    const auto whole = static_cast<uint64_t>(hundredths);
    if ((decimals == 1 && whole % 10 != 0) || (decimals == 0 && whole % 100 != 0))
        return false;
    // Two zeros in front give a number under one its units digit.
    char buffer[24] = {'0', '0'};
    char* digits = buffer + 2;
    char* end = std::to_chars(digits, buffer + sizeof buffer, whole).ptr;
    char* first = end - digits >= 3 ? digits : end - 3;
    char* point = end - 2;
    appendWidened(out, first, point);
    if (decimals > 0) {
        out += u'.';
        appendWidened(out, point, point + std::min(decimals, 2));
        if (decimals > 2)
            out.append(static_cast<size_t>(decimals - 2), u'0');
    }
    return true;
}

double toFifteenDigits(double x)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    // A whole number of at most fifteen digits is its own fifteen-digit
    // form: only a fraction or a longer number needs the round trip.
    if (std::fabs(x) < 1e15 && x == std::trunc(x))
        return x;
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
    double rounded = x;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

double powerOfTen(int32_t exponent)
{
    double value = 1;
    for (int32_t i = 0; i < exponent; ++i)
        value *= 10;
    for (int32_t i = 0; i > exponent; --i)
        value /= 10;
    return value;
}

// Groups of three digits before the point, the decimal symbol for it. The
// text is widened in place and filled from its end, so that every digit
// moves once and never over one still to move.
void applySeparators(std::u16string& main, const RDNumericFieldFormatInstance& format)
{
    const std::u16string_view thousands = format.getThousandSymbol().view();
    const std::u16string_view decimal = format.getDecimalSymbol().view();
    const bool groups = format.getUseThousandsSeparators() != 0 && !thousands.empty();
    if (!groups && decimal == u".")
        return;
    const size_t point = main.find(u'.');
    const size_t whole = point == std::u16string::npos ? main.size() : point;
    if (!groups || whole <= 3) {
        if (point != std::u16string::npos)
            main.replace(point, 1, decimal);
        return;
    }
    const size_t first = (whole - 1) % 3 + 1;
    const size_t oldSize = main.size();
    const size_t fraction = point == std::u16string::npos ? 0 : oldSize - point - 1;
    const size_t newSize = whole + (whole - 1) / 3 * thousands.size()
        + (point == std::u16string::npos ? 0 : decimal.size() + fraction);
    main.resize(newSize);
    char16_t* text = main.data();
    size_t to = newSize;
    if (point != std::u16string::npos) {
        std::copy_backward(text + point + 1, text + oldSize, text + newSize);
        to -= fraction + decimal.size();
        std::copy(decimal.begin(), decimal.end(), text + to);
    }
    for (size_t from = whole; from > first; from -= 3) {
        std::copy_backward(text + from - 3, text + from, text + to);
        to -= 3 + thousands.size();
        std::copy(thousands.begin(), thousands.end(), text + to);
    }
}

void addCurrencySymbol(NumberTextParts& parts, const RDNumericFieldFormatInstance& format, bool reservedOnly)
{
    if (format.getCurrencySymbolType() != SymbolKind::Fixed && format.getCurrencySymbolType() != SymbolKind::Floating)
        return;
    const std::u16string_view symbol = format.getCurrencySymbol().view();
    const int32_t position = format.getCurrencyPositionType();
    const bool leading = position <= Position::LeadingInside;
    switch (format.getCurrencySymbolType()) {
    case SymbolKind::Fixed:
        if (leading) {
            parts.fixedLeadingReserve += symbol;
            if (!reservedOnly)
                parts.fixedLeadingText += symbol;
            parts.fixedLeadingOutsideSign = position == 0 ? 1 : 0;
        } else {
            parts.fixedTrailingReserve += symbol;
            if (!reservedOnly)
                parts.fixedTrailingText += symbol;
            parts.fixedTrailingOutsideSign = position == 2 ? 1 : 0;
        }
        break;
    case SymbolKind::Floating:
        if (leading) {
            parts.floatingLeadingReserve += symbol;
            if (!reservedOnly)
                parts.floatingLeadingText += symbol;
        } else {
            parts.floatingTrailingReserve += symbol;
            if (!reservedOnly)
                parts.floatingTrailingText += symbol;
        }
        break;
    default:
        break;
    }
}

// The sign always goes into the reserves, into the shown texts only for a
// negative value. Inside the currency symbol (positions 1 and 3) it joins
// the symbol's pair on its outer side; elsewhere it stands at the digits.
void addSign(NumberTextParts& parts, const RDNumericFieldFormatInstance& format, bool negative)
{
    std::u16string_view leading;
    std::u16string_view trailing;
    switch (format.getNegativeType()) {
    case SignForm::LeadingMinus:
        leading = u"-";
        break;
    case SignForm::TrailingMinus:
        trailing = u"-";
        break;
    case SignForm::Bracketed:
        leading = u"(";
        trailing = u")";
        break;
    default:
        return;
    }
    const bool fixedSymbol = format.getCurrencySymbolType() == SymbolKind::Fixed;
    const int32_t position = format.getCurrencyPositionType();
    const auto inFront = [&](std::u16string& reserve, std::u16string& shown, std::u16string_view sign) {
        reserve.insert(0, sign);
        if (negative)
            shown.insert(0, sign);
    };
    const auto behind = [&](std::u16string& reserve, std::u16string& shown, std::u16string_view sign) {
        reserve += sign;
        if (negative)
            shown += sign;
    };
    if (!leading.empty()) {
        if (position == Position::LeadingInside) {
            if (fixedSymbol)
                inFront(parts.fixedLeadingReserve, parts.fixedLeadingText, leading);
            else
                inFront(parts.floatingLeadingReserve, parts.floatingLeadingText, leading);
        } else {
            behind(parts.floatingLeadingReserve, parts.floatingLeadingText, leading);
        }
    }
    if (!trailing.empty()) {
        if (position == Position::TrailingInside) {
            if (fixedSymbol)
                behind(parts.fixedTrailingReserve, parts.fixedTrailingText, trailing);
            else
                behind(parts.floatingTrailingReserve, parts.floatingTrailingText, trailing);
        } else {
            inFront(parts.floatingTrailingReserve, parts.floatingTrailingText, trailing);
        }
    }
}

// The prefix and suffix texts stand outermost of the floating parts.
void addPrefixAndSuffix(NumberTextParts& parts, const RDNumericFieldFormatInstance& format)
{
    const std::u16string_view prefix = format.getExtraTextA().view();
    const std::u16string_view suffix = format.getExtraTextB().view();
    if (!prefix.empty()) {
        parts.floatingLeadingText.insert(0, prefix);
        parts.floatingLeadingReserve.insert(0, prefix);
    }
    parts.floatingTrailingText += suffix;
    parts.floatingTrailingReserve += suffix;
}

void mergeByAlignment(NumberTextParts& parts, uint32_t alignment)
{
    if (alignment == 1 && !parts.floatingTrailingText.empty()) {
        parts.mainText += parts.floatingTrailingText;
        parts.floatingTrailingText.clear();
        parts.floatingTrailingReserve.clear();
    } else if (alignment == 3 && !parts.floatingLeadingText.empty()) {
        parts.mainText.insert(0, parts.floatingLeadingText);
        parts.floatingLeadingText.clear();
        parts.floatingLeadingReserve.clear();
    }
}

void finishParts(NumberTextParts& parts, const RDNumericFieldFormatInstance& format, uint16_t showCurrencySymbol,
                 uint32_t alignment, bool takesSign, bool negative)
{
    addCurrencySymbol(parts, format, showCurrencySymbol == 0 && format.getUseOneSymbolPerPage() != 0);
    if (takesSign)
        addSign(parts, format, negative);
    addPrefixAndSuffix(parts, format);
    mergeByAlignment(parts, alignment);
}

bool usesZeroText(const RDNumericFieldFormatInstance& format)
{
    return format.getZeroValueString().view() != std::u16string_view(DefaultFormatName);
}

void zeroText(NumberTextParts& parts, const RDNumericFieldFormatInstance& format)
{
    parts.mainText.assign(format.getZeroValueString().view());
    parts.mainText.append(static_cast<size_t>(format.getDecimalPlaces()), u' ');
}

} // namespace

void NumberTextParts::clear()
{
    fixedLeadingReserve.clear();
    fixedLeadingText.clear();
    fixedTrailingReserve.clear();
    fixedTrailingText.clear();
    floatingLeadingReserve.clear();
    floatingLeadingText.clear();
    floatingTrailingReserve.clear();
    floatingTrailingText.clear();
    mainText.clear();
    fixedLeadingOutsideSign = 1;
    fixedTrailingOutsideSign = 1;
}

std::u16string NumberTextParts::joined() const
{
    std::u16string whole;
    whole.reserve(fixedLeadingText.size() + floatingLeadingText.size() + mainText.size()
        + floatingTrailingText.size() + fixedTrailingText.size());
    whole += fixedLeadingText;
    whole += floatingLeadingText;
    whole += mainText;
    whole += floatingTrailingText;
    whole += fixedTrailingText;
    return whole;
}

double RoundValue(double hundredths, int32_t roundingType)
{
    const bool negative = hundredths < 0;
    double x = toFifteenDigits(std::fabs(hundredths));
    // The scaled value is taken to fifteen digits again before the half is
    // added: 619.395 is a little below itself as a double, and its half
    // must still go up.
    if (roundingType >= 1 && roundingType <= 8) {
        const double m = powerOfTen(9 - roundingType);
        x = std::floor(toFifteenDigits(x * m) + 0.5) / m;
    } else if (roundingType >= 9 && roundingType <= 17) {
        const double f = powerOfTen(roundingType - 9);
        // x itself has its fifteen digits already.
        x = std::floor((f == 1 ? x : toFifteenDigits(x / f)) + 0.5) * f;
    }
    return negative ? -x : x;
}

uint32_t FormatNumberParts(double hundredths, const RDNumericFieldFormatInstance& format,
                           uint16_t showCurrencySymbol, uint32_t alignment, NumberTextParts& parts)
{
    parts.clear();
    const int32_t rounding = format.getRoundingType();
    const int32_t decimals = format.getDecimalPlaces();
    double v = RoundValue(hundredths, rounding);
    if (v == 0 && usesZeroText(format)) {
        zeroText(parts, format);
        finishParts(parts, format, showCurrencySymbol, alignment, true, false);
        return Status::Ok;
    }
    const bool roundingKeepsDecimals = rounding >= 1 && rounding <= 10;
    // A rounding finer than the decimals shown is cut, not rounded, to them
    // (1.26 rounded to hundredths with one decimal prints 1.2).
    if (roundingKeepsDecimals && decimals < 11 - rounding) {
        const double scale = powerOfTen(decimals - 2);
        const double cut = std::floor(std::fabs(v) * scale) / scale;
        v = v < 0 ? -cut : cut;
    }
    const int32_t digits = roundingKeepsDecimals && 11 - rounding <= decimals ? 11 - rounding : decimals;
    const double real = v / 100;
    char buffer[400];
    const bool fixed = std::fabs(real) < LargestFixedNumber;
    std::u16string exponent;
    bool digitsFirst = true;
    if (fixed) {
        // Digits past the fifteenth significant one are a double's noise
        // (the value was rounded to fifteen): they are written as zeros.
        const double magnitude = std::fabs(real);
        int32_t wholeDigits = 0;
        for (double power = 1; power <= magnitude && wholeDigits < 18; power *= 10)
            ++wholeDigits;
        const int32_t written = std::min(digits, std::max(0, 15 - wholeDigits));
        if (!appendWholeHundredths(parts.mainText, std::fabs(v), written)) {
            const auto end =
                std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, written);
            if (end.ec != std::errc())
                return FormattingStatus::NumberDigitsNotMade;
            appendWidened(parts.mainText, buffer, end.ptr);
        }
        if (written < digits) {
            if (written == 0)
                parts.mainText += u'.';
            parts.mainText.append(static_cast<size_t>(digits - written), u'0');
        }
    } else {
        const int written = std::snprintf(buffer, sizeof buffer, "%.*e", digits, std::fabs(real));
        if (written <= 0 || static_cast<size_t>(written) >= sizeof buffer)
            return FormattingStatus::NumberDigitsNotMade;
        std::u16string text;
        appendWidened(text, buffer, buffer + written);
        digitsFirst = text[0] >= u'0' && text[0] <= u'9';
        if (!digitsFirst) {
            parts.mainText.assign(text);
        } else {
            const size_t e = text.find(u'e');
            parts.mainText.assign(text, 0, e);
            std::u16string power = e == std::u16string::npos ? u"+0" : text.substr(e + 1);
            const char16_t sign = power[0] == u'-' ? u'-' : u'+';
            if (power[0] == u'-' || power[0] == u'+')
                power.erase(0, 1);
            while (power.size() < 3)
                power.insert(0, 1, u'0');
            exponent = u"e";
            exponent += sign;
            exponent += power;
            const size_t point = parts.mainText.find(u'.');
            if (digits > 0 && point != std::u16string::npos)
                parts.mainText.replace(point, 1, format.getDecimalSymbol().view());
        }
    }
    if (digitsFirst) {
        if (decimals > digits)
            parts.mainText.append(static_cast<size_t>(std::min(decimals - digits, 10)), u'0');
        parts.mainText += exponent;
        if (format.getUseLeadingZero() == 0 && !(decimals == 0 && v == 0)) {
            const size_t first = parts.mainText.find_first_not_of(u'0');
            parts.mainText.erase(0, first == std::u16string::npos ? parts.mainText.size() : first);
        }
        if (fixed)
            applySeparators(parts.mainText, format);
    }
    const bool negative = format.getDisplayReverseSign() ? v > 0 : v < 0;
    finishParts(parts, format, showCurrencySymbol, alignment, true, negative);
    return Status::Ok;
}

uint32_t FormatIntegerParts(int64_t value, bool isSigned, const RDNumericFieldFormatInstance& format,
                            uint16_t showCurrencySymbol, uint32_t alignment, NumberTextParts& parts)
{
    parts.clear();
    if (value == 0 && usesZeroText(format)) {
        zeroText(parts, format);
        finishParts(parts, format, showCurrencySymbol, alignment, isSigned, false);
        return Status::Ok;
    }
    int64_t shown = value;
    if (isSigned) {
        const double rounded = RoundValue(static_cast<double>(value) * 100, format.getRoundingType()) / 100;
        shown = static_cast<int32_t>(std::trunc(std::fmax(std::fmin(rounded, 2147483647.0), -2147483648.0)));
    }
    const uint64_t magnitude = shown < 0 ? static_cast<uint64_t>(-shown) : static_cast<uint64_t>(shown);
    char buffer[32];
    appendWidened(parts.mainText, buffer, std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr);
    const int32_t decimals = format.getDecimalPlaces();
    if (decimals > 0) {
        parts.mainText += u'.';
        parts.mainText.append(static_cast<size_t>(decimals), u'0');
    }
    applySeparators(parts.mainText, format);
    const bool negative = format.getDisplayReverseSign() ? shown > 0 : shown < 0;
    finishParts(parts, format, showCurrencySymbol, alignment, isSigned, negative);
    return Status::Ok;
}

uint32_t FormatBooleanText(bool value, int32_t outputType, CString& text)
{
    constexpr uint32_t FirstBooleanText = 20576;
    if (outputType < 0 || outputType > 4)
        return FormattingStatus::BooleanTextMissing;
    const uint32_t id = FirstBooleanText + 2 * static_cast<uint32_t>(outputType) + (value ? 1 : 0);
    return text.LoadString(id) ? Status::Ok : FormattingStatus::BooleanTextMissing;
}
