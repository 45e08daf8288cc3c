#include "formatting/values/NumberText.h"

#include "formatting/values/FormattingStatusCodes.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// A fixed number as its digits: the whole number (none shown when the
// leading zero is dropped from a number under one), and after the decimal
// symbol, when there is one, `fractionDigits` digits of `fraction` (with
// its leading zeros) and `zeros` zeros more.
struct FixedDigits {
    uint64_t whole = 0;
    bool showsWhole = true;
    bool point = false;
    uint64_t fraction = 0;
    size_t fractionDigits = 0;
    size_t zeros = 0;
};

size_t digitCount(uint64_t value)
{
    size_t count = 1;
    for (; value >= 10; value /= 10)
        ++count;
    return count;
}

// "00" to "99", two digits written at once.
constexpr auto DigitPairs = [] {
    std::array<std::array<char16_t, 2>, 100> pairs{};
    for (size_t i = 0; i < 100; ++i)
        pairs[i] = {static_cast<char16_t>(u'0' + i / 10), static_cast<char16_t>(u'0' + i % 10)};
    return pairs;
}();

char16_t* writeBackward(char16_t* to, std::u16string_view text)
{
    if (text.size() == 1) {
        *--to = text.front();
        return to;
    }
    to -= text.size();
    std::copy(text.begin(), text.end(), to);
    return to;
}

// Writes `number` backward so that it ends at `end`, the whole digits in
// groups of three joined by `thousands` (no groups when it is empty), and
// answers its first character.
char16_t* writeFixedDigits(char16_t* end, const FixedDigits& number, std::u16string_view thousands,
                           std::u16string_view decimal)
{
    char16_t* to = end;
    if (number.point) {
        to -= number.zeros;
        std::fill_n(to, number.zeros, u'0');
        uint64_t fraction = number.fraction;
        for (size_t i = 0; i < number.fractionDigits; ++i, fraction /= 10)
            *--to = static_cast<char16_t>(u'0' + fraction % 10);
        to = writeBackward(to, decimal);
    }
    if (!number.showsWhole)
        return to;
    uint64_t whole = number.whole;
    if (!thousands.empty()) {
        for (; whole >= 1000; whole /= 1000) {
            const auto group = static_cast<uint32_t>(whole % 1000);
            *--to = static_cast<char16_t>(u'0' + group % 10);
            to -= 2;
            std::copy_n(DigitPairs[group / 10].begin(), 2, to);
            to = writeBackward(to, thousands);
        }
    }
    for (; whole >= 100; whole /= 100) {
        to -= 2;
        std::copy_n(DigitPairs[whole % 100].begin(), 2, to);
    }
    if (whole >= 10) {
        to -= 2;
        std::copy_n(DigitPairs[whole].begin(), 2, to);
    } else {
        *--to = static_cast<char16_t>(u'0' + whole);
    }
    return to;
}

// Appends `number` in the format's symbols, the whole digits in groups of
// three joined by the thousands symbol when the format uses separators.
// The characters are written backward once: into a buffer on the stack,
// appended in one copy, for the usual symbols and decimals; straight into
// the text sized for them otherwise.
[[gnu::always_inline]] inline void appendFixedDigits(std::u16string& out, const FixedDigits& number,
                                                     const RDNumericFieldFormatInstance& format)
{
    const std::u16string_view thousands =
        format.getUseThousandsSeparators() != 0 ? format.getThousandSymbol().view() : std::u16string_view();
    const std::u16string_view decimal = number.point ? format.getDecimalSymbol().view() : std::u16string_view();
    const size_t fraction = number.point ? decimal.size() + number.fractionDigits + number.zeros : 0;
    constexpr size_t Room = 64;
    constexpr size_t MostWholeDigits = 20;
    char16_t buffer[Room];
    const bool onStack = MostWholeDigits + (MostWholeDigits - 1) / 3 * thousands.size() + fraction <= Room;
    char16_t* end = buffer + Room;
    if (!onStack) {
        const size_t wholeDigits = number.showsWhole ? digitCount(number.whole) : 0;
        const size_t length =
            wholeDigits + (wholeDigits - (wholeDigits > 0 ? 1 : 0)) / 3 * thousands.size() + fraction;
        const size_t at = out.size();
        out.resize(at + length);
        end = out.data() + at + length;
    }
    const char16_t* first = writeFixedDigits(end, number, thousands, decimal);
    if (onStack)
        out.append(first, static_cast<size_t>(end - first));
}

// The fixed notation of `text` (digits, then a point and digits when
// there are decimals), as the digits of a number. False for any other text.
bool readFixedDigits(std::string_view text, FixedDigits& number)
{
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (whole.empty() || std::from_chars(whole.data(), whole.data() + whole.size(), number.whole).ptr
            != whole.data() + whole.size())
        return false;
    number.point = point != std::string_view::npos;
    if (!number.point)
        return true;
    const std::string_view fraction = text.substr(point + 1);
    number.fractionDigits = fraction.size();
    return fraction.empty()
        || std::from_chars(fraction.data(), fraction.data() + fraction.size(), number.fraction).ptr
        == fraction.data() + fraction.size();
}

// A whole number of hundredths `hundredths` (not negative) with `decimals`
// decimals, as fixed notation prints the double of hundredths / 100 when
// the decimals and the whole digits are at most fifteen: that double lies
// within a ninth of a unit of the last decimal from the hundredths' own
// decimal, so the decimal is made from the integer's digits. False for a
// fraction of a hundredth, for digits the decimals would round away, and
// past 2^53.
bool readWholeHundredths(double hundredths, int32_t decimals, FixedDigits& number)
{
    if (!(hundredths < 9007199254740992.0)
        || hundredths != static_cast<double>(static_cast<uint64_t>(hundredths)))
        return false;
    const auto whole = static_cast<uint64_t>(hundredths);
    if ((decimals == 1 && whole % 10 != 0) || (decimals == 0 && whole % 100 != 0))
        return false;
    number.whole = whole / 100;
    number.point = decimals > 0;
    number.fractionDigits = static_cast<size_t>(std::min(decimals, 2));
    number.fraction = whole % 100 / (decimals == 1 ? 10 : 1);
    number.zeros = static_cast<size_t>(std::max(decimals - 2, 0));
    return true;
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

double toFifteenDigits(double x)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    // A whole number of at most fifteen digits is its own fifteen-digit
    // form: only a fraction or a longer number needs the round trip.
    const double magnitude = std::fabs(x);
    if (magnitude < 1e15 && x == static_cast<double>(static_cast<int64_t>(x)))
        return x;
    // Sixteenths, as halves and quarters of a hundredth are, have at most
    // four decimals: with at most eleven whole digits their text is exact.
    if (magnitude < 1e11 && x * 16 == std::trunc(x * 16))
        return x;
    // A number of k whole digits keeps 15 - k decimals. Within 0.4 of the
    // last one's unit of a whole number (the binary noise a product
    // leaves), that whole number is its fifteen-digit form: the scaled
    // distance is exact but for one rounding, far inside the half.
    if (magnitude >= 1 && magnitude < 1e15) {
        const double whole = std::round(x);
        const size_t wholeDigits = digitCount(static_cast<uint64_t>(magnitude));
        if (std::fabs(x - whole) * powerOfTen(static_cast<int32_t>(15 - wholeDigits)) < 0.4)
            return whole;
    }
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
    double rounded = x;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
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

// The characters a negative number's sign form puts before and after it;
// false for a form that shows no sign.
bool signCharacters(int32_t negativeType, char16_t& leading, char16_t& trailing)
{
    leading = 0;
    trailing = 0;
    switch (negativeType) {
    case SignForm::LeadingMinus:
        leading = u'-';
        return true;
    case SignForm::TrailingMinus:
        trailing = u'-';
        return true;
    case SignForm::Bracketed:
        leading = u'(';
        trailing = u')';
        return true;
    default:
        return false;
    }
}

// The sign always goes into the reserves, into the shown texts only for a
// negative value. Inside the currency symbol (positions 1 and 3) it joins
// the symbol's pair on its outer side; elsewhere it stands at the digits.
void addSign(NumberTextParts& parts, const RDNumericFieldFormatInstance& format, bool negative)
{
    char16_t leading = 0;
    char16_t trailing = 0;
    if (!signCharacters(format.getNegativeType(), leading, trailing))
        return;
    const bool fixedSymbol = format.getCurrencySymbolType() == SymbolKind::Fixed;
    const int32_t position = format.getCurrencyPositionType();
    const auto inFront = [&](std::u16string& reserve, std::u16string& shown, char16_t sign) {
        reserve.insert(reserve.begin(), sign);
        if (negative)
            shown.insert(shown.begin(), sign);
    };
    const auto behind = [&](std::u16string& reserve, std::u16string& shown, char16_t sign) {
        reserve.push_back(sign);
        if (negative)
            shown.push_back(sign);
    };
    if (leading != 0) {
        if (position == Position::LeadingInside) {
            if (fixedSymbol)
                inFront(parts.fixedLeadingReserve, parts.fixedLeadingText, leading);
            else
                inFront(parts.floatingLeadingReserve, parts.floatingLeadingText, leading);
        } else {
            behind(parts.floatingLeadingReserve, parts.floatingLeadingText, leading);
        }
    }
    if (trailing != 0) {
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
    if (!suffix.empty()) {
        parts.floatingTrailingText += suffix;
        parts.floatingTrailingReserve += suffix;
    }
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

// The sign of a number without currency symbol, prefix and suffix, as
// most are: its floating parts are still empty, so the sign is the only
// character of each wherever the position puts it, and the alignment
// that would merge a shown sign into the main text puts it there at once.
void addSignAlone(NumberTextParts& parts, int32_t negativeType, uint32_t alignment, bool negative)
{
    char16_t leading = 0;
    char16_t trailing = 0;
    if (!signCharacters(negativeType, leading, trailing))
        return;
    if (leading != 0) {
        if (negative && alignment == 3) {
            parts.mainText.insert(parts.mainText.begin(), leading);
        } else {
            parts.floatingLeadingReserve.push_back(leading);
            if (negative)
                parts.floatingLeadingText.push_back(leading);
        }
    }
    if (trailing != 0) {
        if (negative && alignment == 1) {
            parts.mainText.push_back(trailing);
        } else {
            parts.floatingTrailingReserve.push_back(trailing);
            if (negative)
                parts.floatingTrailingText.push_back(trailing);
        }
    }
}

// The symbol, the sign, the prefix and suffix and the alignment's merge
// one after the other.
void finishPartsBySteps(NumberTextParts& parts, const RDNumericFieldFormatInstance& format,
                        uint16_t showCurrencySymbol, uint32_t alignment, bool takesSign, bool negative)
{
    const int32_t symbolType = format.getCurrencySymbolType();
    if (symbolType == SymbolKind::Fixed || symbolType == SymbolKind::Floating)
        addCurrencySymbol(parts, format, showCurrencySymbol == 0 && format.getUseOneSymbolPerPage() != 0);
    if (takesSign)
        addSign(parts, format, negative);
    if (!format.getExtraTextA().IsEmpty() || !format.getExtraTextB().IsEmpty())
        addPrefixAndSuffix(parts, format);
    if (alignment == 1 || alignment == 3)
        mergeByAlignment(parts, alignment);
}

// Inline where every value of a plain format passes.
[[gnu::always_inline]] inline void finishParts(NumberTextParts& parts, const RDNumericFieldFormatInstance& format,
                                               uint16_t showCurrencySymbol, uint32_t alignment, bool takesSign,
                                               bool negative)
{
    const int32_t symbolType = format.getCurrencySymbolType();
    if (symbolType != SymbolKind::Fixed && symbolType != SymbolKind::Floating && format.getExtraTextA().IsEmpty()
        && format.getExtraTextB().IsEmpty()) {
        if (takesSign)
            addSignAlone(parts, format.getNegativeType(), alignment, negative);
        return;
    }
    finishPartsBySteps(parts, format, showCurrencySymbol, alignment, takesSign, negative);
}

// A signed integer by the rounding types that reach past its units (12
// to tens ... 17 to millions; halves away from zero), within the 32 bits a
// signed integer field holds. Finer roundings leave an integer as it is.
int64_t roundedInteger(int64_t value, int32_t roundingType)
{
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (roundingType >= 12 && roundingType <= 17) {
        uint64_t unit = 1;
        for (int32_t type = 11; type < roundingType; ++type)
            unit *= 10;
        magnitude = (magnitude + unit / 2) / unit * unit;
    }
    if (value < 0)
        return magnitude >= 0x80000000u ? INT32_MIN : -static_cast<int64_t>(magnitude);
    return magnitude >= 0x7FFFFFFFu ? INT32_MAX : static_cast<int64_t>(magnitude);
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

// `format`'s decimals and rounding without anything it adds to the digits.
// A copy, as the setters of the decimals and the rounding would make a
// stored rounding finer than the decimals consistent, and the pages cut
// such a value rather than round it.
RDNumericFieldFormatInstance plainDigitsFormat(const RDNumericFieldFormatInstance& format)
{
    RDNumericFieldFormatInstance plain(format);
    plain.setNegativeType(SignForm::LeadingMinus);
    plain.setDisplayReverseSign(0);
    plain.setUseThousandsSeparators(0);
    plain.setUseLeadingZero(1);
    plain.setCurrencySymbolType(0);
    plain.setDecimalSymbol(u".");
    plain.setZeroValueString(DefaultFormatName);
    plain.setExtraTextA(u"");
    plain.setExtraTextB(u"");
    return plain;
}

} // namespace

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
    // A whole number of hundredths of at most fifteen digits is its own
    // rounding to hundredths (a negative zero becomes zero, as below).
    if (roundingType == 9 && std::fabs(hundredths) < 1e15
        && hundredths == static_cast<double>(static_cast<int64_t>(hundredths)))
        return hundredths + 0.0;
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
    return FormatNumberIntoClearParts(hundredths, format, showCurrencySymbol, alignment, parts);
}

uint32_t FormatNumberIntoClearParts(double hundredths, const RDNumericFieldFormatInstance& format,
                                    uint16_t showCurrencySymbol, uint32_t alignment, NumberTextParts& parts)
{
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
    const bool stripsZeros = format.getUseLeadingZero() == 0 && !(decimals == 0 && v == 0);
    if (fixed) {
        // Digits past the fifteenth significant one are a double's noise
        // (the value was rounded to fifteen): they are written as zeros.
        const double magnitude = std::fabs(real);
        int32_t wholeDigits = 0;
        for (double power = 1; power <= magnitude && wholeDigits < 18; power *= 10)
            ++wholeDigits;
        const int32_t written = std::min(digits, std::max(0, 15 - wholeDigits));
        FixedDigits number;
        if (!readWholeHundredths(std::fabs(v), written, number)) {
            const auto made =
                std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, written);
            if (made.ec != std::errc() || !readFixedDigits(std::string_view(buffer, made.ptr), number))
                return FormattingStatus::NumberDigitsNotMade;
        }
        if (written < digits) {
            number.point = true;
            number.zeros += static_cast<size_t>(digits - written);
        }
        number.zeros += static_cast<size_t>(std::min(decimals - digits, 10));
        number.showsWhole = !(stripsZeros && number.whole == 0);
        appendFixedDigits(parts.mainText, number, format);
    } else {
        const int written = std::snprintf(buffer, sizeof buffer, "%.*e", digits, std::fabs(real));
        if (written <= 0 || static_cast<size_t>(written) >= sizeof buffer)
            return FormattingStatus::NumberDigitsNotMade;
        std::u16string text;
        appendWidened(text, buffer, buffer + written);
        if (!(text[0] >= u'0' && text[0] <= u'9')) {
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
            const size_t point = parts.mainText.find(u'.');
            if (digits > 0 && point != std::u16string::npos)
                parts.mainText.replace(point, 1, format.getDecimalSymbol().view());
            if (decimals > digits)
                parts.mainText.append(static_cast<size_t>(std::min(decimals - digits, 10)), u'0');
            parts.mainText += u'e';
            parts.mainText += sign;
            parts.mainText += power;
            if (stripsZeros) {
                const size_t nonZero = parts.mainText.find_first_not_of(u'0');
                parts.mainText.erase(0, nonZero == std::u16string::npos ? parts.mainText.size() : nonZero);
            }
        }
    }
    const bool negative = format.getDisplayReverseSign() ? v > 0 : v < 0;
    finishParts(parts, format, showCurrencySymbol, alignment, true, negative);
    return Status::Ok;
}

uint32_t FormatIntegerParts(int64_t value, bool isSigned, const RDNumericFieldFormatInstance& format,
                            uint16_t showCurrencySymbol, uint32_t alignment, NumberTextParts& parts)
{
    parts.clear();
    return FormatIntegerIntoClearParts(value, isSigned, format, showCurrencySymbol, alignment, parts);
}

uint32_t FormatIntegerIntoClearParts(int64_t value, bool isSigned, const RDNumericFieldFormatInstance& format,
                                     uint16_t showCurrencySymbol, uint32_t alignment, NumberTextParts& parts)
{
    if (value == 0 && usesZeroText(format)) {
        zeroText(parts, format);
        finishParts(parts, format, showCurrencySymbol, alignment, isSigned, false);
        return Status::Ok;
    }
    const int64_t shown = isSigned ? roundedInteger(value, format.getRoundingType()) : value;
    const uint64_t magnitude = shown < 0 ? 0 - static_cast<uint64_t>(shown) : static_cast<uint64_t>(shown);
    const uint16_t decimals = format.getDecimalPlaces();
    FixedDigits number;
    number.whole = magnitude;
    number.point = decimals > 0;
    number.zeros = decimals;
    appendFixedDigits(parts.mainText, number, format);
    const bool negative = format.getDisplayReverseSign() ? shown > 0 : shown < 0;
    finishParts(parts, format, showCurrencySymbol, alignment, isSigned, negative);
    return Status::Ok;
}

uint32_t FormatPlainNumberText(double hundredths, const RDNumericFieldFormatInstance& format, std::u16string& text)
{
    NumberTextParts parts;
    if (const uint32_t status = FormatNumberIntoClearParts(hundredths, plainDigitsFormat(format), 1, 0, parts))
        return status;
    text = parts.joined();
    return Status::Ok;
}

uint32_t FormatPlainIntegerText(int64_t value, bool isSigned, const RDNumericFieldFormatInstance& format,
                                std::u16string& text)
{
    RDNumericFieldFormatInstance plain = plainDigitsFormat(format);
    // No decimals keeps every rounding that reaches past the units.
    plain.setDecimalPlaces(0);
    NumberTextParts parts;
    if (const uint32_t status = FormatIntegerIntoClearParts(value, isSigned, plain, 1, 0, parts))
        return status;
    text = parts.joined();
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
