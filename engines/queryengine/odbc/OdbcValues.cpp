/*
 * Maps ODBC column types to the engine's types and turns a fetched value into a typed value or a
 * VARIANT. OdbcLendValue is the centre: it parses numbers, dates and Booleans into lent.value and
 * otherwise lends a pointer to the source's own text, so a text that does not fit its column's
 * type is still delivered. OdbcValueToVariant builds on it, copying lent text into a BSTR and
 * handling bytes itself. The parsers are templates, so that wide text and the driver's ASCII
 * follow the same rules.
 */
#include "engines/queryengine/odbc/OdbcValues.h"

#include "platform/com/SafeArray.h"

#include "engines/queryengine/odbc/OdbcApi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>

using namespace qevalues;

namespace {

// Only `text` is folded to lower case, so `word` must be given in lower case. The match may start
// anywhere: smallmoney holds money from its sixth character.
template <typename Char>
bool holdsIgnoringCase(std::basic_string_view<Char> text, const char* word)
{
    const size_t length = std::strlen(word);
    for (size_t at = 0; at + length <= text.size(); ++at) {
        size_t matched = 0;
        while (matched < length) {
            // Going through the unsigned type keeps a byte above 0x7f from being sign-extended to
            // another character.
            auto c = static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[at + matched]));
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c + 32);
            if (c != static_cast<char16_t>(word[matched]))
                break;
            ++matched;
        }
        if (matched == length)
            return true;
    }
    return false;
}

// The ASCII of a number's text; false when it holds anything else.
template <typename Char>
bool asciiOf(std::basic_string_view<Char> text, std::string& ascii)
{
    ascii.clear();
    for (Char unit : text) {
        const auto c = static_cast<std::make_unsigned_t<Char>>(unit);
        if (c > 0x7f)
            return false;
        // Spaces are dropped wherever they stand, so padding around a number does no harm and a
        // sign may stand apart from its digits.
        if (c != ' ')
            ascii.push_back(static_cast<char>(c));
    }
    // An empty result counts as no number. parseReal and parseWhole rely on that when they look at
    // the first character.
    return !ascii.empty();
}

template <typename Char>
bool parseReal(std::basic_string_view<Char> text, double& number)
{
    std::string ascii;
    if (!asciiOf(text, ascii))
        return false;
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over.
    const char* begin = ascii.data() + (ascii.front() == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, ascii.data() + ascii.size(), number);
    // The number has to use up the whole text: 12abc is refused rather than read as 12.
    return error == std::errc() && end == ascii.data() + ascii.size();
}

// A fraction is not cut off: for 12.5 the parse stops at the point, the end test fails and the
// value is handed on as text.
template <typename Char>
bool parseWhole(std::basic_string_view<Char> text, int64_t& number)
{
    std::string ascii;
    if (!asciiOf(text, ascii))
        return false;
    const char* begin = ascii.data() + (ascii.front() == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, ascii.data() + ascii.size(), number);
    return error == std::errc() && end == ascii.data() + ascii.size();
}

template <typename Char>
bool parseFlag(std::basic_string_view<Char> text, bool& flag)
{
    static constexpr const char* truths[] = {"1", "t", "true", "y", "yes", "-1"};
    static constexpr const char* falsehoods[] = {"0", "f", "false", "n", "no"};
    // With the lengths equal the search can match only at the start, which makes it a comparison
    // of the whole text. Spaces are not dropped here.
    for (const char* word : truths)
        if (text.size() == std::strlen(word) && holdsIgnoringCase(text, word))
            return (flag = true);
    for (const char* word : falsehoods)
        if (text.size() == std::strlen(word) && holdsIgnoringCase(text, word)) {
            flag = false;
            return true;
        }
    return false;
}

// Room for a text of ASCII widened to UTF-16: a date's on the stack, a
// longer one in `spill`.
struct WideText {
    // Left unset, as only the part that widened fills is ever viewed.
    char16_t units[64];
    std::u16string spill;
};

std::u16string_view widened(std::u16string_view text, WideText&)
{
    return text;
}

// Each byte becomes one unit, which is right for ASCII only. The result points into `wide`, which
// must outlive it.
std::u16string_view widened(std::string_view text, WideText& wide)
{
    if (text.size() <= std::size(wide.units)) {
        std::copy(text.begin(), text.end(), wide.units);
        return {wide.units, text.size()};
    }
    wide.spill.assign(text.begin(), text.end());
    return wide.spill;
}

// `text` parsed into `value` as the engine type `valueType`; false for a
// type it is handed on as, or a text that does not fit the type.
template <typename Char>
bool parseForType(std::basic_string_view<Char> text, LONG valueType, VARIANT& value)
{
    switch (valueType) {
    case ValueType::Int8s:
    case ValueType::Int8u:
    case ValueType::Int16s:
    case ValueType::Int16u:
    case ValueType::Int32s:
    case ValueType::Int32u: {
        int64_t whole = 0;
        if (!parseWhole(text, whole))
            break;
        // The engine's whole types travel as 32-bit integers. A larger number, such as 3000000000,
        // goes on as a double instead of being cut.
        if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()) {
            value.vt = VT_I4;
            value.lVal = static_cast<int32_t>(whole);
        } else {
            value.vt = VT_R8;
            value.dblVal = static_cast<double>(whole);
        }
        return true;
    }
    case ValueType::Number: {
        double number = 0;
        if (!parseReal(text, number))
            break;
        value.vt = VT_R8;
        value.dblVal = number;
        return true;
    }
    case ValueType::Currency: {
        double number = 0;
        if (!parseReal(text, number))
            break;
        const double amount = number * 10000.0;
        // An amount no currency holds fails as this one value: the row and
        // the rest of the query read on.
        if (!std::isfinite(amount) || std::fabs(amount) >= 9.2e18) {
            // Returning true counts the value as dealt with, so the caller lends this error and
            // not the text.
            value.vt = VT_ERROR;
            value.scode = DISP_E_OVERFLOW;
            return true;
        }
        value.vt = VT_CY;
        // Rounds rather than cuts, as the product can fall just short of the whole amount. The
        // limit above lies under the largest 64-bit integer, about 9.22e18, so the result fits.
        value.cyVal.int64 = std::llround(amount);
        return true;
    }
    case ValueType::Boolean: {
        bool flag = false;
        if (!parseFlag(text, flag))
            break;
        value.vt = VT_BOOL;
        value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
        return true;
    }
    case ValueType::Date:
    case ValueType::Time:
    case ValueType::DateTime: {
        double date = 0;
        WideText wide;
        if (!ParseIsoDateTime(widened(text, wide), date))
            break;
        value.vt = VT_DATE;
        value.date = date;
        return true;
    }
    // Text types end here. `value` is untouched whenever false is returned, since each case writes
    // it only after its parse succeeded.
    default:
        break;
    }
    return false;
}

// A whole number as parseForType gives its text for the whole and plain
// number types; false for the others, which take its text.
bool lendWhole(int64_t whole, LONG valueType, VARIANT& value)
{
    switch (valueType) {
    case ValueType::Int8s:
    case ValueType::Int8u:
    case ValueType::Int16s:
    case ValueType::Int16u:
    case ValueType::Int32s:
    case ValueType::Int32u:
        if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()) {
            value.vt = VT_I4;
            value.lVal = static_cast<int32_t>(whole);
            return true;
        }
        // A number outside 32 bits becomes a double, as in parseForType. The two must stay alike,
        // or a column would change its results with the form the driver delivers.
        [[fallthrough]];
    case ValueType::Number:
        value.vt = VT_R8;
        value.dblVal = static_cast<double>(whole);
        return true;
    default:
        return false;
    }
}

} // namespace

qevalues::ColumnType OdbcColumnType(int sqlType, int64_t size, const std::u16string& typeName)
{
    const auto textLength = [&] {
        // A size that is unknown, negative or above the limit is taken as the limit.
        return TextByteLength(size > 0 && size <= MaxTextLength ? static_cast<LONG>(size) : MaxTextLength);
    };
    const std::u16string_view name = typeName;
    // Tested before the SQL type, because drivers report money columns under a general numeric
    // type, which would make them Number.
    if (holdsIgnoringCase(name, "money") || holdsIgnoringCase(name, "currency"))
        return {ValueType::Currency, 8};
    switch (sqlType) {
    case SQL_BIT:
        return {ValueType::Boolean, 1};
    case SQL_TINYINT:
    case SQL_SMALLINT:
        return {ValueType::Int16s, 2};
    case SQL_INTEGER:
        return {ValueType::Int32s, 4};
    // The engine's whole types here end at 32 bits, so 64-bit integers and exact decimals become
    // doubles, exact for whole numbers up to 2 to the power of 53.
    case SQL_BIGINT:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return {ValueType::Number, 8};
    // Dates and times are listed under both their ODBC 3 and ODBC 2 codes, as a driver may report
    // either.
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return {ValueType::Date, 4};
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return {ValueType::Time, 4};
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return {ValueType::DateTime, 8};
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        return {ValueType::String, textLength()};
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        return {ValueType::String, TextByteLength(MaxTextLength)};
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return {ValueType::Blob, 0};
    case SQL_GUID:
        return {ValueType::String, TextByteLength(36)};
    default:
        return {ValueType::String, TextByteLength(MaxTextLength)};
    }
}

// Names the same three types that OdbcColumnType gives as Blob. A type added to one list belongs
// in the other, or its bytes would be fetched as text.
bool OdbcIsBinaryType(int sqlType)
{
    return sqlType == SQL_BINARY || sqlType == SQL_VARBINARY || sqlType == SQL_LONGVARBINARY;
}

// Borrows the cell's text and bytes, so the cell must stay unchanged while the view is in use.
OdbcValueView OdbcViewOf(const OdbcCell& cell)
{
    OdbcValueView view;
    view.null = cell.null;
    view.binary = cell.binary;
    view.text = cell.text;
    view.bytes = cell.bytes.data();
    view.byteCount = cell.bytes.size();
    return view;
}

HRESULT OdbcLendValue(const OdbcValueView& cell, LONG valueType, QETypedValue& lent)
{
    // Cleared first, since null pointers in `units` and `ascii` are what tells the caller that the
    // result is in `value`.
    lent.units = nullptr;
    lent.ascii = nullptr;
    lent.count = 0;
    lent.value = VARIANT{};
    // Stands before the test for bytes, so a NULL in a byte column can be lent although bytes
    // cannot.
    if (cell.null) {
        lent.value.vt = VT_NULL;
        return S_OK;
    }
    if (cell.binary)
        return S_FALSE;
    if (cell.whole) {
        // As its text would be parsed: a double rounds the whole number to
        // the nearest, as reading its digits does.
        if (lendWhole(cell.integer, valueType, lent.value))
            return S_OK;
        // Reached for types such as text, Currency and Boolean. The digits go into the buffer the
        // view brought along, which outlives this call, so lent text can point there. The call
        // below then treats them as any ASCII text: 5 for a Currency becomes 50000
        // ten-thousandths.
        const auto [end, error] = std::to_chars(cell.digits, cell.digits + OdbcWholeDigits, cell.integer);
        OdbcValueView text;
        text.null = false;
        text.ascii = reinterpret_cast<const unsigned char*>(cell.digits);
        text.asciiCount = error == std::errc() ? static_cast<size_t>(end - cell.digits) : 0;
        return OdbcLendValue(text, valueType, lent);
    }
    // Text, and any value whose text does not fit its column's type, is
    // handed on as the text the source gave.
    if (cell.ascii) {
        if (!parseForType(std::string_view(reinterpret_cast<const char*>(cell.ascii), cell.asciiCount), valueType,
                lent.value)) {
            lent.ascii = cell.ascii;
            lent.count = cell.asciiCount;
        }
        return S_OK;
    }
    if (!parseForType(cell.text, valueType, lent.value)) {
        // An empty view may have no data pointer. Lending a null one would make an empty text look
        // like a parsed value.
        lent.units = cell.text.data() ? cell.text.data() : u"";
        lent.count = cell.text.size();
    }
    return S_OK;
}

HRESULT OdbcValueToVariant(const OdbcValueView& cell, LONG valueType, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    // Bytes are built here because OdbcLendValue answers S_FALSE for them. A value of no bytes
    // becomes an array without elements, not VT_NULL.
    if (cell.binary && !cell.null) {
        SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(cell.byteCount));
        if (!array)
            return E_OUTOFMEMORY;
        void* data = nullptr;
        if (cell.byteCount > 0 && SUCCEEDED(SafeArrayAccessData(array, &data))) {
            std::memcpy(data, cell.bytes, cell.byteCount);
            SafeArrayUnaccessData(array);
        }
        value->vt = VT_ARRAY | VT_UI1;
        value->parray = array;
        return S_OK;
    }
    QETypedValue lent;
    if (const HRESULT result = OdbcLendValue(cell, valueType, lent); result != S_OK)
        return result;
    // Without a pointer to text the result is the parsed value, the NULL or the overflow error,
    // none of which owns memory, so a plain copy will do.
    if (!lent.units && !lent.ascii) {
        *value = lent.value;
        return S_OK;
    }
    // For ASCII `units` is null, and SysAllocStringLen then only makes room for the characters,
    // which the copy below widens into it.
    value->bstrVal = SysAllocStringLen(lent.units, static_cast<UINT>(lent.count));
    if (!value->bstrVal)
        return E_OUTOFMEMORY;
    if (lent.ascii)
        std::copy(lent.ascii, lent.ascii + lent.count, value->bstrVal);
    // Set last, so that a failed allocation leaves the variant empty rather than a BSTR without a
    // string.
    value->vt = VT_BSTR;
    return S_OK;
}
