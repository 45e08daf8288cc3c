/*
 * Reads numbers out of text in two ways. ReadNumericText is strict: it peels off outer blanks, at
 * most one currency symbol and one sign, and the rest must consist wholly of digits and
 * separators. ReadValText is lenient: it collects digits up to the first character it cannot use
 * and falls back to 0. Both finish in readDecimal, which is given only ASCII digits and a point,
 * and both give true values, not hundredths.
 */
#include "formula/functions/conversion/NumericText.h"

#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/nls/Locale.h"
#include "platform/nls/StringComparison.h"

#include <charconv>
#include <string>

namespace {

constexpr int32_t NumberValueType = 6;
constexpr int32_t CurrencyValueType = 7;

bool isWhiteSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x00A0 || c == 0x202F || c == 0x3000;
}

std::u16string_view trimFront(std::u16string_view text)
{
    while (!text.empty() && isWhiteSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

std::u16string_view trimBack(std::u16string_view text)
{
    while (!text.empty() && isWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    // Lengths must match first, and two empty texts are equal without asking CompareStringW.
    return a.size() == b.size() &&
           (a.empty() || CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                                        b.data(), static_cast<int>(b.size())) == CSTR_EQUAL);
}

// Takes the symbol off the front, else off the end; false when it is at
// neither.
bool takeCurrencySymbol(std::u16string_view& text, std::u16string_view symbol)
{
    if (symbol.empty() || text.size() < symbol.size())
        return false;
    if (sameIgnoringCase(text.substr(0, symbol.size()), symbol)) {
        // Trimming the newly exposed end turns "$ -5" into "-5", so that takeSign finds the minus
        // at the front.
        text = trimFront(text.substr(symbol.size()));
        return true;
    }
    if (sameIgnoringCase(text.substr(text.size() - symbol.size()), symbol)) {
        text = trimBack(text.substr(0, text.size() - symbol.size()));
        return true;
    }
    return false;
}

// Takes one sign off: "-5", "5-" and "(5)" all leave "5". A second sign stays in the text, and
// readDigits then refuses it.
bool takeSign(std::u16string_view& text)
{
    if (!text.empty() && text.front() == u'-') {
        text = trimFront(text.substr(1));
        return true;
    }
    if (!text.empty() && text.back() == u'-') {
        text = trimBack(text.substr(0, text.size() - 1));
        return true;
    }
    if (text.size() >= 2 && text.front() == u'(' && text.back() == u')') {
        text = trimBack(trimFront(text.substr(1, text.size() - 2)));
        return true;
    }
    return false;
}

bool isNumeralDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Reads the digits text ("1234.5") as a double; false when it cannot.
bool readDecimal(const std::string& digits, double& value)
{
    if (digits.empty() || digits == ".")
        return false;
    const char* end = digits.data() + digits.size();
    // from_chars ignores the locale, so the point is the decimal symbol here whatever the user's
    // settings are. The whole text must be used up, and a number out of a double's range is
    // refused.
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    return error == std::errc() && stop == end;
}

// Rewrites the text with a plain point and no thousands symbols, so "1,234.5" with "," and "."
// becomes "1234.5", and then reads that.
bool readDigits(std::u16string_view text, std::u16string_view thousands, std::u16string_view decimal, double& value)
{
    std::string digits;
    size_t at = 0;
    bool afterRun = false;
    while (at < text.size()) {
        if (isNumeralDigit(text[at])) {
            digits += static_cast<char>(text[at++]);
            // A thousands symbol counts only once a digit has been seen, so ",5" is refused where
            // "," groups thousands. Group lengths are not checked: "12,34" reads as 1234.
            afterRun = true;
        } else if (afterRun && !thousands.empty() && text.substr(at, thousands.size()) == thousands) {
            at += thousands.size();
        } else {
            break;
        }
    }
    if (at < text.size() && !decimal.empty() && text.substr(at, decimal.size()) == decimal) {
        at += decimal.size();
        // A point is stored whatever the decimal symbol is, because readDecimal understands
        // nothing else.
        digits += '.';
        while (at < text.size() && isNumeralDigit(text[at]))
            digits += static_cast<char>(text[at++]);
    }
    // Leftover characters refuse the text, and so does the lack of a digit, as in a lone decimal
    // symbol.
    return at == text.size() && digits.find_first_of("0123456789") != std::string::npos && readDecimal(digits, value);
}

} // namespace

bool DefaultNumericTextSymbols(NumericTextSymbols& symbols)
{
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    const RDFieldFormat* number = settings ? settings->getSettingsForValueType(NumberValueType) : nullptr;
    const RDFieldFormat* currency = settings ? settings->getSettingsForValueType(CurrencyValueType) : nullptr;
    // Checked before anything is written, so symbols stays as it was when the result is false.
    if (!number || !currency)
        return false;
    const RDNumericFieldFormat& numberFormat = number->getNumericFormat();
    const RDNumericFieldFormat& currencyFormat = currency->getCurrencyFormat();
    symbols.currencySymbol = currencyFormat.getCurrencySymbol().str();
    if (symbols.currencySymbol.empty())
        symbols.currencySymbol = u"$";
    symbols.numberThousands = numberFormat.getThousandSymbol().str();
    symbols.numberDecimal = numberFormat.getDecimalSymbol().str();
    symbols.currencyThousands = currencyFormat.getThousandSymbol().str();
    symbols.currencyDecimal = currencyFormat.getDecimalSymbol().str();
    return true;
}

bool ReadNumericText(std::u16string_view text, const NumericTextSymbols& symbols, double& value)
{
    text = trimBack(trimFront(text));
    // The symbol may stand outside or inside the sign, so it is looked for both before and after
    // the sign is taken. "$-5" gives it up here, "-$5" and "($5)" on the second try, and all three
    // read as -5.
    bool currency = takeCurrencySymbol(text, symbols.currencySymbol);
    const bool negative = takeSign(text);
    if (!currency)
        currency = takeCurrencySymbol(text, symbols.currencySymbol);
    std::u16string_view thousands = symbols.numberThousands;
    std::u16string_view decimal = symbols.numberDecimal;
    // Currency text is read with the currency format's separators, but keeps the number format's
    // decimal symbol when the currency's is empty or a single space.
    if (currency) {
        thousands = symbols.currencyThousands;
        if (!symbols.currencyDecimal.empty() && symbols.currencyDecimal != u" ")
            decimal = symbols.currencyDecimal;
    }
    double read = 0;
    if (!readDigits(text, thousands, decimal, read))
        return false;
    value = negative ? -read : read;
    return true;
}

double ReadValText(std::u16string_view text)
{
    text = trimBack(trimFront(text));
    std::string collected;
    bool pointSeen = false;
    bool negative = false;
    // Blanks are skipped, a minus counts wherever it stands, and a second minus or point ends the
    // reading. "1 2-3.4.5" is collected as "123.4" and gives -123.4.
    for (char16_t c : text) {
        if (isNumeralDigit(c)) {
            collected += static_cast<char>(c);
        } else if (c == u'.') {
            if (pointSeen)
                break;
            pointSeen = true;
            collected += '.';
        } else if (c == u'-') {
            if (negative)
                break;
            negative = true;
        } else if (c != u' ') {
            break;
        }
    }
    double value = 0;
    // Text without a digit, or with a number beyond a double's range, ends as 0.
    if (!readDecimal(collected, value))
        return 0;
    return negative ? -value : value;
}
