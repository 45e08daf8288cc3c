// VariantChangeType: every source is first read as one of a few kinds
// (an integer as sign and magnitude, a real, a currency amount, a text, an
// object), then written as the target type by the rules of automation.
#include "platform/com/IDispatch.h"
#include "platform/com/OleDates.h"
#include "platform/com/SafeArray.h"
#include "platform/com/VariantText.h"
#include "platform/com/VariantTypes.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Sign and magnitude are kept apart so that one type spans everything from the lowest VT_I8 to the
// highest VT_UI8. A negative zero can occur, as when roundCurrency rounds -0.4 to nothing;
// storeInteger takes it as plain zero.
struct Integer {
    bool negative = false;
    uint64_t magnitude = 0;
    bool fromBoolean = false; // true is -1, or every bit set for unsigned targets
};

// The range of an integer type. The ends differ in signedness because no single 64-bit type holds
// both the lowest VT_I8 and the highest VT_UI8. A lowest of 0 also tells storeInteger that the
// type is unsigned.
struct Limits {
    int64_t lowest;
    uint64_t highest;
};

// Returns false, with the limits untouched, for a type that is not an integer; VT_BOOL counts as
// such.
bool integerLimits(VARTYPE type, Limits& limits)
{
    switch (type) {
    case VT_I1:
        limits = {-128, 127};
        return true;
    case VT_UI1:
        limits = {0, 0xFF};
        return true;
    case VT_I2:
        limits = {-32768, 32767};
        return true;
    case VT_UI2:
        limits = {0, 0xFFFF};
        return true;
    case VT_I4:
    case VT_INT:
        limits = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
        return true;
    case VT_UI4:
    case VT_UINT:
        limits = {0, std::numeric_limits<uint32_t>::max()};
        return true;
    case VT_I8:
        limits = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
        return true;
    case VT_UI8:
        limits = {0, std::numeric_limits<uint64_t>::max()};
        return true;
    default:
        return false;
    }
}

Integer fromSigned(int64_t value)
{
    // Negating after the cast to unsigned keeps the lowest int64_t defined: its magnitude, 2^63,
    // does not fit the signed type.
    return Integer{value < 0, value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value), false};
}

double integerToDouble(const Integer& value)
{
    double magnitude = static_cast<double>(value.magnitude);
    return value.negative ? -magnitude : magnitude;
}

// Stores an integer in `result` as `type`; DISP_E_OVERFLOW out of range.
HRESULT storeInteger(Integer value, VARTYPE type, VARIANT& result)
{
    Limits limits{};
    if (!integerLimits(type, limits))
        return DISP_E_BADVARTYPE;
    // Without this step a true boolean, read as -1, would overflow each unsigned type. It becomes
    // the highest value instead, 255 for VT_UI1, while signed types store -1.
    if (value.fromBoolean && value.negative && limits.lowest == 0) {
        value.negative = false;
        value.magnitude = limits.highest;
    }
    if (value.negative && value.magnitude != 0) {
        // The lowest value is negated in two steps, since -lowest itself would overflow for VT_I8.
        // For VT_I1 this gives 127 + 1 = 128, so -128 fits. For unsigned types -1 wraps to the top
        // and adding 1 gives 0, so a nonzero negative is refused.
        if (value.magnitude > static_cast<uint64_t>(-(limits.lowest + 1)) + 1)
            return DISP_E_OVERFLOW;
    } else if (value.magnitude > limits.highest) {
        return DISP_E_OVERFLOW;
    }
    // Two's complement bits, computed unsigned; the casts below keep the low bytes, whose range
    // has been checked above.
    const uint64_t bits = value.negative ? 0 - value.magnitude : value.magnitude;
    // Clears the whole union first, as the narrower members below write only part of it.
    result.ullVal = 0;
    result.vt = type;
    switch (type) {
    case VT_I1:
        result.cVal = static_cast<char>(static_cast<int8_t>(bits));
        break;
    case VT_UI1:
        result.bVal = static_cast<BYTE>(bits);
        break;
    case VT_I2:
        result.iVal = static_cast<SHORT>(bits);
        break;
    case VT_UI2:
        result.uiVal = static_cast<USHORT>(bits);
        break;
    case VT_I4:
        result.lVal = static_cast<LONG>(bits);
        break;
    case VT_INT:
        result.intVal = static_cast<INT>(bits);
        break;
    case VT_UI4:
        result.ulVal = static_cast<ULONG>(bits);
        break;
    case VT_UINT:
        result.uintVal = static_cast<UINT>(bits);
        break;
    case VT_I8:
        result.llVal = static_cast<int64_t>(bits);
        break;
    default:
        result.ullVal = bits;
        break;
    }
    return S_OK;
}

// A real rounded half to even, as an integer; false beyond 64 bits.
bool roundReal(double value, Integer& result)
{
    // Under the default rounding mode ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    double rounded = std::nearbyint(value);
    // The bound is 2^64. The test is negated so that a NaN, for which each comparison is false, is
    // refused too and never reaches the cast.
    if (!(std::fabs(rounded) < 18446744073709551616.0))
        return false;
    result.negative = rounded < 0;
    result.magnitude = static_cast<uint64_t>(std::fabs(rounded));
    return true;
}

// A currency amount rounded half to even to whole units.
Integer roundCurrency(int64_t amount)
{
    Integer value = fromSigned(amount);
    uint64_t whole = value.magnitude / 10000;
    uint64_t rest = value.magnitude % 10000;
    // An amount of 25000 (2.5) has whole 2 and rest 5000 and stays 2, as 2 is even; 35000 (3.5)
    // goes up to 4. The sign plays no part, so -2.5 gives -2.
    if (rest > 5000 || (rest == 5000 && (whole & 1)))
        ++whole;
    value.magnitude = whole;
    return value;
}

// A 96-bit decimal magnitude, held in 128 bits for the carries.
__extension__ typedef unsigned __int128 Magnitude;
constexpr Magnitude DecimalMagnitudeLimit = Magnitude{1} << 96;

// The exact decimal number a decimal holds (its digits without leading or
// trailing zeros).
DecimalText decimalToText(const DECIMAL& value)
{
    DecimalText number;
    number.negative = value.sign == DECIMAL_NEG;
    Magnitude magnitude = (Magnitude{value.Hi32} << 64) | value.Lo64;
    int64_t exponent = -static_cast<int64_t>(value.scale);
    // Each trailing zero moves into the exponent: 12300 with scale 2 becomes the digits 123 with
    // exponent 0. The test for zero is what ends the loop for a zero magnitude.
    while (magnitude != 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        ++exponent;
    }
    while (magnitude != 0) {
        number.digits.insert(number.digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    number.exponent = number.digits.empty() ? 0 : exponent;
    // Zero has one form, no digits, exponent 0 and no sign; other conversions here test for zero
    // by the empty digits.
    if (number.digits.empty())
        number.negative = false;
    return number;
}

// digits (a run of decimal digits) with its last `dropped` digits rounded
// off half to even, as a magnitude; false beyond 128 bits.
bool roundDigits(const std::string& digits, size_t dropped, Magnitude& magnitude)
{
    // When more digits are dropped than exist, none are kept and the result is 0.
    const size_t kept = digits.size() > dropped ? digits.size() - dropped : 0;
    magnitude = 0;
    for (size_t index = 0; index < kept; ++index) {
        // Tested before multiplying, so that ten times the magnitude plus a digit of up to 9
        // cannot wrap around.
        if (magnitude > (~Magnitude{0} - 9) / 10)
            return false;
        magnitude = magnitude * 10 + static_cast<unsigned>(digits[index] - '0');
    }
    // With more dropped than there are digits, the value is below a tenth of the last kept place
    // and never rounds up. If exactly all are dropped it still can: 6 with one digit dropped gives
    // 1.
    if (dropped == 0 || dropped > digits.size())
        return true;
    const char first = digits[kept];
    const bool restZero = digits.find_first_not_of('0', kept + 1) == std::string::npos;
    // A leading 5 is a tie only if zeros alone follow it, and a tie goes up only from an odd
    // magnitude: 125 less one digit gives 12, 135 gives 14, and 1251 less two digits gives 13.
    if (first > '5' || (first == '5' && (!restZero || (magnitude & 1))))
        ++magnitude;
    return true;
}

// The decimal of a number: at most 28 decimals and a 96-bit magnitude,
// decimals rounded off (half to even) until it fits; DISP_E_OVERFLOW when
// even the whole number does not.
HRESULT textToDecimal(const DecimalText& number, DECIMAL& value)
{
    value = DECIMAL{};
    if (number.digits.empty())
        return S_OK;
    std::string digits = number.digits;
    // The scale counts decimals, the exponent's opposite: digits 1234 with exponent -2 have scale
    // 2.
    int64_t scale = -number.exponent;
    if (scale < 0) {
        // Whole numbers write their trailing zeros out; 29 digits are the most
        // a decimal holds.
        if (static_cast<int64_t>(digits.size()) - scale > 29)
            return DISP_E_OVERFLOW;
        digits.append(static_cast<size_t>(-scale), '0');
        scale = 0;
    }
    // Decimals past the 28th have to go in any case: a scale of 30 starts with two dropped.
    const int64_t fewest = scale > DECIMAL_MAX_SCALE ? scale - DECIMAL_MAX_SCALE : 0;
    // Each pass rounds the original digits afresh, not the previous result, so a number is never
    // rounded twice. The first fit keeps the most decimals; at dropped == scale only the whole
    // number is left, and digits before the point are never given up.
    for (int64_t dropped = fewest; dropped <= scale; ++dropped) {
        Magnitude magnitude = 0;
        if (!roundDigits(digits, static_cast<size_t>(dropped), magnitude) || magnitude >= DecimalMagnitudeLimit)
            continue;
        value.scale = static_cast<BYTE>(scale - dropped);
        // A small negative number can round to zero, which then carries no sign.
        value.sign = number.negative && magnitude != 0 ? DECIMAL_NEG : 0;
        value.Hi32 = static_cast<ULONG>(magnitude >> 64);
        value.Lo64 = static_cast<uint64_t>(magnitude);
        return S_OK;
    }
    return DISP_E_OVERFLOW;
}

// The decimal's text: "-12.34", "0.5", "100".
std::u16string formatDecimalText(const DecimalText& number)
{
    if (number.digits.empty())
        return u"0";
    std::string text;
    if (number.exponent >= 0) {
        text = number.digits + std::string(static_cast<size_t>(number.exponent), '0');
    } else {
        // How many digits stand after the point: 1234 with exponent -2 splits into 12.34, while 5
        // with exponent -3 has too few digits and is padded to 0.005.
        const auto decimals = static_cast<size_t>(-number.exponent);
        if (decimals >= number.digits.size())
            text = "0." + std::string(decimals - number.digits.size(), '0') + number.digits;
        else
            text = number.digits.substr(0, number.digits.size() - decimals) + "."
                + number.digits.substr(number.digits.size() - decimals);
    }
    if (number.negative)
        text.insert(text.begin(), '-');
    return std::u16string(text.begin(), text.end());
}

// What a source is read as.
struct Reading {
    // BadDecimal is a VT_DECIMAL with an invalid scale or sign. It is kept as a kind so that the
    // conversions of values can answer E_INVALIDARG for it, apart from a type mismatch.
    enum Kind { Empty, Null, Whole, Real, Currency, Decimal, BadDecimal, Text, Object, Error, Array } kind = Empty;
    Integer integer;
    double real = 0;
    int64_t currency = 0;
    DecimalText decimal;
    // The text and the object are borrowed from the variant read, which must outlive the reading;
    // nothing here frees or references them.
    BSTR text = nullptr;
    IUnknown* object = nullptr;
    // Tells apart sources of the same kind: VT_R4, VT_R8 and VT_DATE are all Real but differ as
    // text.
    VARTYPE sourceType = VT_EMPTY;
};

// Sorts a variant into its kind by its tag, without failing: unsuitable values get a kind that the
// conversions refuse. By-reference variants must be resolved beforehand, as a tag with a modifier
// bit falls through to Array.
Reading read(const VARIANT& value)
{
    Reading reading;
    reading.sourceType = value.vt;
    switch (value.vt) {
    case VT_EMPTY:
        break;
    case VT_NULL:
        reading.kind = Reading::Null;
        break;
    case VT_I1:
        reading.kind = Reading::Whole;
        // Whether plain char is signed depends on the platform, so the cast makes a byte of 0xFF
        // read as -1 everywhere.
        reading.integer = fromSigned(static_cast<int8_t>(value.cVal));
        break;
    case VT_I2:
        reading.kind = Reading::Whole;
        reading.integer = fromSigned(value.iVal);
        break;
    case VT_I4:
        reading.kind = Reading::Whole;
        reading.integer = fromSigned(value.lVal);
        break;
    case VT_INT:
        reading.kind = Reading::Whole;
        reading.integer = fromSigned(value.intVal);
        break;
    case VT_I8:
        reading.kind = Reading::Whole;
        reading.integer = fromSigned(value.llVal);
        break;
    case VT_UI1:
        reading.kind = Reading::Whole;
        reading.integer.magnitude = value.bVal;
        break;
    case VT_UI2:
        reading.kind = Reading::Whole;
        reading.integer.magnitude = value.uiVal;
        break;
    case VT_UI4:
        reading.kind = Reading::Whole;
        reading.integer.magnitude = value.ulVal;
        break;
    case VT_UINT:
        reading.kind = Reading::Whole;
        reading.integer.magnitude = value.uintVal;
        break;
    case VT_UI8:
        reading.kind = Reading::Whole;
        reading.integer.magnitude = value.ullVal;
        break;
    case VT_BOOL:
        reading.kind = Reading::Whole;
        // Whatever nonzero value the boolean holds counts as true and is normalised to -1, so a
        // stored 1 and a stored -1 convert alike.
        reading.integer = Integer{value.boolVal != 0, value.boolVal != 0 ? 1u : 0u, true};
        break;
    case VT_R4:
        reading.kind = Reading::Real;
        reading.real = value.fltVal;
        break;
    case VT_R8:
        reading.kind = Reading::Real;
        reading.real = value.dblVal;
        break;
    case VT_DATE:
        reading.kind = Reading::Real;
        reading.real = value.date;
        break;
    case VT_CY:
        reading.kind = Reading::Currency;
        reading.currency = value.cyVal.int64;
        break;
    case VT_DECIMAL: {
        const DECIMAL decimal = VariantDecimal(value);
        reading.kind = IsValidDecimal(decimal) ? Reading::Decimal : Reading::BadDecimal;
        if (reading.kind == Reading::Decimal)
            reading.decimal = decimalToText(decimal);
        break;
    }
    case VT_BSTR:
        reading.kind = Reading::Text;
        reading.text = value.bstrVal;
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        reading.kind = Reading::Object;
        reading.object = value.punkVal;
        break;
    case VT_ERROR:
        reading.kind = Reading::Error;
        break;
    default:
        reading.kind = Reading::Array;
        break;
    }
    return reading;
}

std::u16string_view textOf(BSTR text)
{
    // The length is the string's own, not a search for a terminator, so null characters inside the
    // text are kept.
    return std::u16string_view(text ? text : u"", SysStringLen(text));
}

HRESULT storeText(const std::u16string& text, VARIANT& result)
{
    BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!copy)
        return E_OUTOFMEMORY;
    // The tag is set only once the string exists; when the allocation fails the result still owns
    // nothing.
    result.vt = VT_BSTR;
    result.bstrVal = copy;
    return S_OK;
}

// Gets a whole number from the source, rounding fractions, and leaves the range of the target type
// to storeInteger. So 300.4 for VT_UI1 rounds to 300 here and overflows there. An empty source
// gives 0.
HRESULT toInteger(const Reading& source, VARTYPE type, VARIANT& result)
{
    Integer value;
    switch (source.kind) {
    case Reading::Empty:
        break;
    case Reading::Whole:
        // Takes the fromBoolean mark along, which storeInteger needs for unsigned targets.
        value = source.integer;
        break;
    case Reading::Real:
        // A NaN or an infinity ends here as an overflow.
        if (!roundReal(source.real, value))
            return DISP_E_OVERFLOW;
        break;
    case Reading::Currency:
        value = roundCurrency(source.currency);
        break;
    case Reading::Decimal:
        if (!RoundDecimalText(source.decimal, 0, value.negative, value.magnitude))
            return DISP_E_OVERFLOW;
        break;
    case Reading::BadDecimal:
        return E_INVALIDARG;
    case Reading::Text: {
        DecimalText number;
        if (!ParseDecimalText(textOf(source.text), number))
            return DISP_E_TYPEMISMATCH;
        if (!RoundDecimalText(number, 0, value.negative, value.magnitude))
            return DISP_E_OVERFLOW;
        break;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
    return storeInteger(value, type, result);
}

// Reads the source as a double, with empty as 0. It is also the way into currency for reals and
// into dates for whatever is not text. Objects, errors and arrays do not match.
HRESULT toDouble(const Reading& source, double& value)
{
    switch (source.kind) {
    case Reading::Empty:
        value = 0;
        return S_OK;
    case Reading::Whole:
        value = integerToDouble(source.integer);
        return S_OK;
    case Reading::Real:
        value = source.real;
        return S_OK;
    case Reading::Currency:
        value = static_cast<double>(source.currency) / 10000.0;
        return S_OK;
    case Reading::Decimal:
        return DecimalTextToDouble(source.decimal, value);
    case Reading::BadDecimal:
        return E_INVALIDARG;
    case Reading::Text: {
        DecimalText number;
        if (!ParseDecimalText(textOf(source.text), number))
            return DISP_E_TYPEMISMATCH;
        return DecimalTextToDouble(number, value);
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// Gives the amount in ten-thousandths. Whole numbers, decimals and texts are scaled without
// passing through a double, which would lose digits of large amounts.
HRESULT toCurrency(const Reading& source, int64_t& amount)
{
    Integer scaled;
    switch (source.kind) {
    case Reading::Currency:
        amount = source.currency;
        return S_OK;
    case Reading::Decimal:
        if (!RoundDecimalText(source.decimal, 4, scaled.negative, scaled.magnitude))
            return DISP_E_OVERFLOW;
        break;
    case Reading::BadDecimal:
        return E_INVALIDARG;
    case Reading::Text: {
        DecimalText number;
        if (!ParseDecimalText(textOf(source.text), number))
            return DISP_E_TYPEMISMATCH;
        if (!RoundDecimalText(number, 4, scaled.negative, scaled.magnitude))
            return DISP_E_OVERFLOW;
        break;
    }
    case Reading::Whole:
        // Tested before the multiplication, which would otherwise wrap and could pass the later
        // range check with a wrong amount.
        if (source.integer.magnitude > std::numeric_limits<uint64_t>::max() / 10000)
            return DISP_E_OVERFLOW;
        scaled = source.integer;
        scaled.magnitude *= 10000;
        break;
    default: {
        double value = 0;
        HRESULT converted = toDouble(source, value);
        if (FAILED(converted))
            return converted;
        if (!roundReal(value * 10000.0, scaled))
            return DISP_E_OVERFLOW;
        break;
    }
    }
    VARIANT stored;
    // The scaled magnitude may use all 64 bits, so storing it as VT_I8 serves as the check that it
    // fits the signed amount.
    HRESULT fits = storeInteger(scaled, VT_I8, stored);
    if (FAILED(fits))
        return fits;
    amount = stored.llVal;
    return S_OK;
}

// Anything but zero is true, and nothing is rounded first: a real 0.4 gives true here although
// toInteger makes it 0.
HRESULT toBoolean(const Reading& source, VARIANT_BOOL& value)
{
    bool truth = false;
    switch (source.kind) {
    case Reading::Empty:
        break;
    case Reading::Whole:
        truth = source.integer.magnitude != 0;
        break;
    case Reading::Real:
        truth = source.real != 0;
        break;
    case Reading::Currency:
        truth = source.currency != 0;
        break;
    case Reading::Decimal:
        truth = !source.decimal.digits.empty();
        break;
    case Reading::BadDecimal:
        return E_INVALIDARG;
    case Reading::Text: {
        // Boolean words are tried first; a text that is none must be a number, and true then means
        // that it has digits left, as zero has none.
        if (ParseBooleanText(textOf(source.text), truth))
            break;
        DecimalText number;
        if (!ParseDecimalText(textOf(source.text), number))
            return DISP_E_TYPEMISMATCH;
        truth = !number.digits.empty();
        break;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
    value = truth ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Builds the text by kind. An empty source gives an empty text, not "0"; objects, errors and
// arrays do not match.
HRESULT toText(const Reading& source, std::u16string& text)
{
    switch (source.kind) {
    case Reading::Empty:
        text.clear();
        return S_OK;
    case Reading::Whole:
        // A boolean is written as a word. Without the mark it would come out as the number -1 or
        // 0.
        if (source.integer.fromBoolean)
            text = source.integer.negative ? u"True" : u"False";
        else
            text = FormatIntegerText(source.integer.negative, source.integer.magnitude);
        return S_OK;
    case Reading::Real:
        // A date is a real like others by now; only the source type still says to write it as a
        // date.
        if (source.sourceType == VT_DATE)
            return FormatDateText(source.real, text);
        text = FormatRealText(source.real, source.sourceType == VT_R4 ? 7 : 15);
        return S_OK;
    case Reading::Currency:
        text = FormatCurrencyText(CY{source.currency});
        return S_OK;
    case Reading::Decimal:
        text = formatDecimalText(source.decimal);
        return S_OK;
    case Reading::BadDecimal:
        return E_INVALIDARG;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// Reals become decimals of their 15 significant digits (7 for singles),
// as their texts show them.
HRESULT toDecimal(const Reading& source, DECIMAL& value)
{
    DecimalText number;
    switch (source.kind) {
    case Reading::Empty:
        break;
    case Reading::Whole:
        if (source.integer.fromBoolean)
            number = {source.integer.negative, source.integer.negative ? "1" : "", 0};
        else
            (void)ParseDecimalText(FormatIntegerText(source.integer.negative, source.integer.magnitude), number);
        break;
    case Reading::Real:
        // A decimal has no form for infinity or NaN, so they are refused before being written as
        // text.
        if (!std::isfinite(source.real))
            return DISP_E_OVERFLOW;
        // Going through the text drops the noise of the binary form: a VT_R4 of 0.1 widens to
        // about 0.10000000149, and seven digits bring back 0.1.
        if (!ParseDecimalText(FormatRealText(source.real, source.sourceType == VT_R4 ? 7 : 15), number))
            return DISP_E_OVERFLOW;
        break;
    case Reading::Currency:
        (void)ParseDecimalText(FormatCurrencyText(CY{source.currency}), number);
        break;
    case Reading::Decimal:
        number = source.decimal;
        break;
    case Reading::BadDecimal:
        return E_INVALIDARG;
    case Reading::Text:
        if (!ParseDecimalText(textOf(source.text), number))
            return DISP_E_TYPEMISMATCH;
        break;
    default:
        return DISP_E_TYPEMISMATCH;
    }
    return textToDecimal(number, value);
}

// Only a text is parsed as a date; other sources are taken as a number of days, so the integer 2
// is 1 January 1900.
HRESULT toDate(const Reading& source, DATE& date)
{
    if (source.kind == Reading::Text)
        return ParseDateText(textOf(source.text), date);
    HRESULT converted = toDouble(source, date);
    if (FAILED(converted))
        return converted;
    // Both limits are themselves excluded. A NaN fails both comparisons and so counts as an
    // overflow.
    return date > OleDateLowerLimit && date < OleDateUpperLimit ? S_OK : DISP_E_OVERFLOW;
}

// Makes a result of the interface type asked for. An empty source or a null object gives a null
// pointer of that type, which is a success, not a mismatch.
HRESULT toInterface(const Reading& source, VARTYPE type, VARIANT& result)
{
    // Set up as a null pointer first, so that the early returns below leave nothing to release.
    result.vt = type;
    result.punkVal = nullptr;
    if (source.kind == Reading::Empty)
        return S_OK;
    if (source.kind != Reading::Object)
        return DISP_E_TYPEMISMATCH;
    if (!source.object)
        return S_OK;
    void* object = nullptr;
    // QueryInterface adds the reference that the result will own, so no AddRef follows.
    HRESULT found = source.object->QueryInterface(type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &object);
    // An object without the interface is reported as a mismatch of types; other failures are
    // passed on as they are.
    if (found == E_NOINTERFACE)
        return DISP_E_TYPEMISMATCH;
    if (FAILED(found))
        return found;
    // Every interface pointer is the object's pointer to its IUnknown part.
    result.punkVal = static_cast<IUnknown*>(object);
    return S_OK;
}

bool isConvertibleTarget(VARTYPE type)
{
    // Array types are let through for the sake of a plain copy: convert accepts an array target
    // only if the source has the very same type. By-reference targets are refused, here and by the
    // scalar test below.
    if (type & VT_ARRAY)
        return !(type & VT_BYREF) && IsArrayElementType(type & ~VT_ARRAY);
    return IsScalarVariantType(type);
}

// `value` borrows from the source; the result is a new value of `type`.
HRESULT convert(const VARIANT& value, LCID locale, USHORT flags, VARTYPE type, VARIANT& result)
{
    // Needed before the copy below as well, since VariantCopy clears its destination and would act
    // on whatever an uninitialised result held.
    VariantInit(&result);
    // Comes before the refusals below, so null, error codes and arrays can still be copied to
    // their own type.
    if (value.vt == type)
        return VariantCopy(&result, &value);
    // Anything but null can be turned into empty, arrays and objects included; the value is simply
    // not carried over.
    if (type == VT_EMPTY)
        return value.vt == VT_NULL ? DISP_E_TYPEMISMATCH : S_OK;
    if (type == VT_NULL) {
        if (value.vt != VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        result.vt = VT_NULL;
        return S_OK;
    }
    if (value.vt == VT_NULL)
        return DISP_E_TYPEMISMATCH;
    if ((value.vt & VT_ARRAY) || (type & VT_ARRAY) || value.vt == VT_ERROR || type == VT_ERROR)
        return DISP_E_TYPEMISMATCH;
    // VT_UNKNOWN is left out because it asks for the object itself, which toInterface supplies.
    if (value.vt == VT_DISPATCH && type != VT_UNKNOWN) {
        // An object stands for its value property, unless the caller says not.
        if ((flags & VARIANT_NOVALUEPROP) || !value.pdispVal)
            return DISP_E_TYPEMISMATCH;
        DISPPARAMS none;
        VARIANT property;
        VariantInit(&property);
        HRESULT got = value.pdispVal->Invoke(DISPID_VALUE, IID_NULL, locale, DISPATCH_PROPERTYGET, &none, &property, nullptr, nullptr);
        // Whatever kept the object from giving its value, the caller sees a type mismatch.
        if (FAILED(got))
            return DISP_E_TYPEMISMATCH;
        // Only one step is followed: a value that is again an object is refused, and the added
        // flag holds the nested call to the same rule, so the recursion cannot go deeper.
        HRESULT converted = property.vt == VT_DISPATCH ? DISP_E_TYPEMISMATCH
                                                       : convert(property, locale, flags | VARIANT_NOVALUEPROP, type, result);
        // The property is this function's own, and the result does not depend on it, being a new
        // value with its own string or reference.
        VariantClear(&property);
        return converted;
    }
    const Reading source = read(value);
    HRESULT status = S_OK;
    switch (type) {
    case VT_R4: {
        double real = 0;
        status = toDouble(source, real);
        // Only finite values are checked, so infinities and NaN carry over to the single, while
        // 1e39 overflows instead of turning into infinity.
        if (SUCCEEDED(status) && std::isfinite(real) && std::fabs(real) > FLT_MAX)
            status = DISP_E_OVERFLOW;
        if (SUCCEEDED(status)) {
            result.vt = VT_R4;
            result.fltVal = static_cast<float>(real);
        }
        break;
    }
    case VT_R8:
        // The value is written straight into the union while the tag stays VT_EMPTY until the
        // conversion has succeeded; the currency, date and boolean cases do the same.
        status = toDouble(source, result.dblVal);
        if (SUCCEEDED(status))
            result.vt = VT_R8;
        break;
    case VT_CY:
        status = toCurrency(source, result.cyVal.int64);
        if (SUCCEEDED(status))
            result.vt = VT_CY;
        break;
    case VT_DATE:
        status = toDate(source, result.date);
        if (SUCCEEDED(status))
            result.vt = VT_DATE;
        break;
    case VT_BOOL:
        status = toBoolean(source, result.boolVal);
        if (SUCCEEDED(status))
            result.vt = VT_BOOL;
        break;
    case VT_BSTR: {
        std::u16string text;
        status = toText(source, text);
        if (SUCCEEDED(status))
            status = storeText(text, result);
        break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
        status = toInterface(source, type, result);
        break;
    case VT_DECIMAL: {
        // Converted apart from the result, because a decimal covers the whole variant, tag
        // included, and SetVariantDecimal then writes both together.
        DECIMAL decimal;
        status = toDecimal(source, decimal);
        if (SUCCEEDED(status))
            SetVariantDecimal(result, decimal);
        break;
    }
    default:
        // The integer types are what remains, the other scalar types having been dealt with above.
        status = toInteger(source, type, result);
        break;
    }
    // A failed conversion may have left a tag or a partial value behind. It owns nothing at this
    // point, so resetting without a release leaks nothing.
    if (FAILED(status))
        VariantInit(&result);
    return status;
}

} // namespace

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, USHORT flags, VARTYPE type)
{
    // Locale 0 stands for the neutral one.
    return VariantChangeTypeEx(destination, source, 0, flags, type);
}

// Every locale reads and writes the neutral forms: numbers with a point,
// dates as M/D/YYYY, True and False. The engine formats texts for people
// through its own number and date formatting, never through these.
HRESULT VariantChangeTypeEx(VARIANT* destination, const VARIANT* source, LCID locale, USHORT flags, VARTYPE type)
{
    if (!destination || !source)
        return E_INVALIDARG;
    // Refused before the source is read, so a bad target type is reported whatever the source
    // holds.
    if (!isConvertibleTarget(type))
        return DISP_E_BADVARTYPE;
    // Borrows the source's string, array or object and so is never cleared here; doing so would
    // free what the source still owns.
    VARIANT value;
    HRESULT readable = ReadVariantValue(source, value);
    if (FAILED(readable))
        return readable;
    VARIANT result;
    // The result is built apart from the destination, which therefore keeps its old value when the
    // conversion fails. The locale matters only when an object is asked for its value.
    HRESULT converted = convert(value, locale, flags, type, result);
    if (FAILED(converted))
        return converted;
    // The source may be the destination: it is cleared only now.
    HRESULT cleared = destination == source && (source->vt & VT_BYREF) ? S_OK : VariantClear(destination);
    if (FAILED(cleared)) {
        // The new value has not been handed over yet, so it is released here; on success the
        // destination takes it over with the plain assignment below.
        VariantClear(&result);
        return cleared;
    }
    *destination = result;
    return S_OK;
}
