/*
 * Turns the platform's locale data into field format settings. Each reader gets its values through
 * localeText, either along the fallback chain or, through ownText, from the asked locale alone.
 * ReadLocaleFieldFormats drives the readers: number, currency, short date and time go into the
 * first format, the long date into the second. Failures are not reported; a datum that cannot be
 * read ends as a default or an empty text.
 */
#include "objects/formats/fieldformats/LocaleFieldFormats.h"

#include "foundation/utilities/RegistryValues.h"
#include "objects/formats/fieldformats/DatePictureParser.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "platform/nls/Locale.h"

#include <string>

namespace {

// Negative types of the numeric format.
constexpr int32_t LeadingMinus = 1;
constexpr int32_t TrailingMinus = 2;
constexpr int32_t Bracketed = 3;
// Currency symbol types.
constexpr int32_t FixedSymbol = 1;
constexpr int32_t FloatingSymbol = 2;

constexpr const char16_t* ClientLocaleKey = u"Software\\Orvanta\\10.5\\Lumora Reports\\Locale\\";

// The locale's datum, or nothing when the locale does not give it. Locale
// data are short; a longer answer is taken as none.
bool localeText(LCID locale, LCTYPE type, std::u16string& text)
{
    char16_t buffer[256] = {};
    const int length = GetLocaleInfoW(locale, type, buffer, 256);
    if (length <= 0)
        return false;
    // The length counts the terminating null, so "." comes back as 2 and one character is kept. A
    // datum that exists but is empty returns 1 and still counts as given.
    text.assign(buffer, static_cast<size_t>(length - 1));
    return true;
}

// A failed read and an empty datum look the same to the caller: both give the empty text.
std::u16string ownText(LCID locale, LCTYPE type)
{
    std::u16string text;
    return localeText(locale, type, text) ? text : std::u16string();
}

// The datum of the locale, else of the system's locale, else `fallback`.
std::u16string textWithFallback(LCID locale, LCTYPE type, const char16_t* fallback)
{
    std::u16string text;
    // An empty answer counts as found, so the fallback is used only when both calls fail.
    if (localeText(locale, type, text) || localeText(LOCALE_SYSTEM_DEFAULT, type, text))
        return text;
    return fallback;
}

int32_t numberWithFallback(LCID locale, LCTYPE type, int32_t fallback)
{
    std::u16string text;
    if (!localeText(locale, type, text) && !localeText(LOCALE_SYSTEM_DEFAULT, type, text))
        return fallback;
    // Reads digits after an optional minus up to the first other character: "-12" gives -12, and
    // text without digits gives 0. Testing the value before each digit caps it at 999999, so it
    // cannot overflow.
    int32_t value = 0;
    bool negative = !text.empty() && text.front() == u'-';
    for (size_t i = negative ? 1 : 0; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 100000; ++i)
        value = value * 10 + (text[i] - u'0');
    return negative ? -value : value;
}

void setDecimals(RDNumericFieldFormat& format, int32_t decimals)
{
    // The rounding to the ten-billionth first, so that the decimals decide it.
    format.setDecimalPlaces(RDNumericFieldFormatInstance::MaxDecimalPlaces);
    format.setRoundingType(1);
    // A negative count skips this call and leaves the maximum requested above.
    if (decimals >= 0)
        format.setDecimalPlaces(static_cast<uint16_t>(decimals));
}

void readNumber(LCID locale, RDNumericFieldFormat& number)
{
    setDecimals(number, numberWithFallback(locale, LOCALE_IDIGITS, 2));
    number.setUseLeadingZero(numberWithFallback(locale, LOCALE_ILZERO, 1) == 1 ? 1 : 0);
    const std::u16string negative = textWithFallback(locale, LOCALE_INEGNUMBER, u"");
    // Codes 1 and 2 differ only in a blank beside the minus, as do 3 and 4, and that blank is not
    // kept. Code 0, or no answer, gives brackets.
    number.setNegativeType(negative == u"1" || negative == u"2"   ? LeadingMinus
                           : negative == u"3" || negative == u"4" ? TrailingMinus
                                                                  : Bracketed);
    number.setDecimalSymbol(CString(textWithFallback(locale, LOCALE_SDECIMAL, u".").c_str()));
    number.setThousandSymbol(CString(textWithFallback(locale, LOCALE_STHOUSAND, u"").c_str()));
    number.setUseThousandsSeparators(
        GroupsByThousands(CString(textWithFallback(locale, LOCALE_SGROUPING, u"").c_str())) ? 1 : 0);
    number.setCurrencySymbol(CString());
    number.setCurrencySymbolType(0);
    number.setCurrencyPosition(true, false);
}

CString currencySymbol(LCID locale, LCID symbolLocale)
{
    if (UsesClientCurrencySymbol())
        return CString(textWithFallback(locale, LOCALE_SCURRENCY, u"$").c_str());
    return CString(textWithFallback(symbolLocale, LOCALE_SCURRENCY, u"$").c_str());
}

void readCurrency(LCID locale, LCID symbolLocale, RDNumericFieldFormat& currency)
{
    setDecimals(currency, numberWithFallback(locale, LOCALE_ICURRDIGITS, 2));
    currency.setUseLeadingZero(numberWithFallback(locale, LOCALE_ILZERO, 1) == 1 ? 1 : 0);
    ApplyNegativeCurrencyCode(currency, numberWithFallback(locale, LOCALE_INEGCURR, 0));
    CString symbol = currencySymbol(locale, symbolLocale);
    // The symbol's side was already set from the negative code. This code adds only the blank, as
    // part of the symbol: 2 turns "$" into "$ " and 3 into " $", while 0 and 1 leave it alone.
    const int32_t placement = numberWithFallback(locale, LOCALE_ICURRENCY, 0);
    if (placement == 2)
        symbol += u" ";
    else if (placement == 3)
        symbol = u" " + symbol;
    currency.setCurrencySymbol(symbol);
    currency.setThousandSymbol(CString(ownText(locale, LOCALE_SMONTHOUSANDSEP).c_str()));
    currency.setUseThousandsSeparators(
        GroupsByThousands(CString(textWithFallback(locale, LOCALE_SMONGROUPING, u"").c_str())) ? 1 : 0);
    currency.setDecimalSymbol(CString(ownText(locale, LOCALE_SMONDECIMALSEP).c_str()));
}

void readDate(LCID locale, RDDateFieldFormat& date, LCTYPE type, const char16_t* fallback, int32_t windowsDefault)
{
    if (!setFromDatePicture(date, ownText(locale, type)))
        (void)setFromDatePicture(date, fallback);
    date.setWindowsDefaultType(windowsDefault);
}

void readTime(LCID locale, RDTimeFieldFormat& time)
{
    std::u16string picture = ownText(locale, LOCALE_STIMEFORMAT);
    if (picture.empty())
        picture = u"hh:mm:ss";
    // A picture the format cannot take falls back to one it can; a picture
    // read in part leaves nothing of it behind.
    RDTimeFieldFormat read(time);
    if (!read.setFromTimePicture(picture)) {
        read = time;
        (void)read.setFromTimePicture(u"hh:mm:ss");
    }
    time = read;
    // The time format shows the AM and PM texts as they are: the blank the
    // picture puts between them and the time goes into the texts.
    const bool after = time.getAmPmType() == RDTimeFieldFormatInstance::AmPmAfter;
    // For "h:mm tt" the designator follows and " t" is found, so "AM" becomes " AM"; for "tt h:mm"
    // the search is for "t " and gives "AM ". "h:mmtt" has no blank, and the texts stay bare.
    const bool blank = picture.find(after ? u" t" : u"t ") != std::u16string::npos;
    auto designator = [&](LCTYPE type, const char16_t* fallback) {
        const CString text(textWithFallback(locale, type, fallback).c_str());
        return !blank ? text : after ? u" " + text : text + u" ";
    };
    // Set only after `time = read`, since that assignment replaces the whole format, its AM and PM
    // texts included.
    time.setAmString(designator(LOCALE_S1159, u"AM"));
    time.setPmString(designator(LOCALE_S2359, u"PM"));
}

bool isOneOf(int32_t code, std::initializer_list<int32_t> codes)
{
    for (int32_t listed : codes)
        if (listed == code)
            return true;
    return false;
}

} // namespace

int32_t ReadLocaleFieldFormats(LCID locale, RDFieldFormat& shortDate, RDFieldFormat& longDate, LCID symbolLocale)
{
    readNumber(locale, shortDate.getNumericFormat());
    readCurrency(locale, symbolLocale, shortDate.getCurrencyFormat());
    readDate(locale, shortDate.getDateFormat(), LOCALE_SSHORTDATE, u"yy-MM-dd",
        RDDateFieldFormatInstance::UseWindowsShortDate);
    readDate(locale, longDate.getDateFormat(), LOCALE_SLONGDATE, u"dddd, MMMM d, yyyy",
        RDDateFieldFormatInstance::UseWindowsLongDate);
    readTime(locale, shortDate.getTimeFormat());
    shortDate.getCommonFormat().setUseSystemDefaults(1);
    longDate.getCommonFormat().setUseSystemDefaults(1);
    // Code 0 is the metric system and also the fallback, so an unreadable datum gives centimetres.
    return numberWithFallback(locale, LOCALE_IMEASURE, 0) == 0 ? CentimetreMeasurementUnits : InchMeasurementUnits;
}

void ApplyNegativeCurrencyCode(RDNumericFieldFormat& currency, int32_t code)
{
    // Code 8, "-1.1 $", is in neither list, so the symbol trails and stays inside the sign; below
    // it gets a leading minus and a fixed symbol. Code 2, "$-1.1", is in both: leading and
    // outside.
    const bool leading = isOneOf(code, {0, 1, 2, 3, 9, 11, 12, 14});
    const bool outside = isOneOf(code, {2, 6, 12, 13});
    currency.setCurrencyPosition(leading, !outside);
    currency.setNegativeType(isOneOf(code, {1, 2, 5, 8, 9, 12})    ? LeadingMinus
                             : isOneOf(code, {3, 6, 7, 10, 11, 13}) ? TrailingMinus
                                                                    : Bracketed);
    currency.setCurrencySymbolType(code < 8 ? FloatingSymbol : FixedSymbol);
}

bool GroupsByThousands(const CString& grouping)
{
    // The whole text has to match, so "3" is refused too, as is the empty text the readers pass
    // when neither locale answers.
    return grouping == CString(u"3;0");
}

bool UsesClientCurrencySymbol()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ClientLocaleKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    CString text;
    const LONG result = QueryRegistryText(key, u"UseCurrencySymbolFromClient", type, text);
    RegCloseKey(key);
    // A missing value or one of another type, REG_EXPAND_SZ included, counts as not asked for.
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return false;
    text.MakeLower();
    return text == CString(u"yes");
}
