/*
 * Orders two typed field values given as raw bytes, and turns a value into the number that
 * summaries use. CompareDataValues settles not-a-number first, then swaps the sides for a
 * descending order, then settles nulls, and only then reads the bytes by type; the order of these
 * steps decides where such values sort. Texts go through a replaceable routine, whose default
 * falls back to code unit order when the locale gives no answer. Nothing is kept between calls.
 */
#include "data/values/CompareDataValues.h"

#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/calendar/DatePeriods.h"
#include "foundation/strings/TextComparison.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

template <typename T> T valuesLoad(const void* bytes)
{
    // Values may lie at any address in a record, so the bytes are copied out; reading through a
    // cast pointer would need alignment.
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <typename T> int16_t valuesThreeWay(T a, T b)
{
    // Not-a-number fails both tests and would come out equal to every number, which no sort can
    // work with; CompareDataValues therefore handles it before it gets here.
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <typename T> int16_t valuesCompareAs(const void* a, const void* b)
{
    return valuesThreeWay(valuesLoad<T>(a), valuesLoad<T>(b));
}

int16_t valuesSign(int32_t result)
{
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool valuesIsNumberType(int32_t type)
{
    return type == DSValueType::Number || type == DSValueType::Currency;
}

// The locale's answer, or the code units' order when the locale cannot
// compare, so that the order stays total.
int32_t valuesLocaleOrder(int32_t result, const char16_t* left, const char16_t* right)
{
    // -2 means that the locale gave no answer. It must be caught before valuesSign, which would
    // turn it into -1, a plain "less" in both directions.
    if (result != -2)
        return result;
    const std::u16string_view a(left ? left : u"");
    const std::u16string_view b(right ? right : u"");
    return valuesSign(a.compare(b));
}

} // namespace

int16_t CompareBooleans(const void* a, const void* b, int32_t condition)
{
    const auto first = valuesLoad<int16_t>(a);
    const auto second = valuesLoad<int16_t>(b);
    // Conditions 1 to 6 answer only 0 or -1, so they find breaks and do not sort. For a false and
    // b true, conditions 1, 4 and 5 answer -1 and 2, 3 and 6 answer 0.
    switch (condition) {
    case 1:
        return first == 0 && second != 0 ? -1 : 0;
    case 2:
        return first != 0 && second == 0 ? -1 : 0;
    case 3:
        return first != 0 ? -1 : 0;
    case 4:
        return first == 0 ? -1 : 0;
    case 5:
        return second != 0 ? -1 : 0;
    case 6:
        return second == 0 ? -1 : 0;
    default:
        // The stored words are compared as signed numbers: 0 against 1 gives -1, but 0 against -1
        // gives 1.
        return valuesThreeWay(first, second);
    }
}

int16_t CompareDataValues(const void* a, const void* b, int32_t type, int32_t condition, int32_t descending,
    DSStringCompareRoutine stringCompare, uintptr_t stringContext)
{
    // Not-a-number goes last whichever way the values are sorted: decided
    // before the swap, so that no pair is greater both ways.
    if (a && b && valuesIsNumberType(type)) {
        const bool aIsNan = std::isnan(valuesLoad<double>(a));
        const bool bIsNan = std::isnan(valuesLoad<double>(b));
        // Not-a-number against 5 gives 1 for either value of descending. A null partner never gets
        // here, so a null still sorts below not-a-number in ascending order.
        if (aIsNan || bIsNan)
            return aIsNan == bIsNan ? 0 : (aIsNan ? 1 : -1);
    }
    // The sides are swapped instead of the result being negated, so a condition that looks at one
    // side, such as 3 for booleans, then tests the other value.
    if (descending == 1)
        std::swap(a, b);
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    switch (type) {
    case DSValueType::Int8:
        return valuesCompareAs<int8_t>(a, b);
    case DSValueType::UInt8:
        return valuesCompareAs<uint8_t>(a, b);
    case DSValueType::Int16:
        return valuesCompareAs<int16_t>(a, b);
    case DSValueType::UInt16:
        return valuesCompareAs<uint16_t>(a, b);
    case DSValueType::Int32:
        return valuesCompareAs<int32_t>(a, b);
    case DSValueType::UInt32:
        return valuesCompareAs<uint32_t>(a, b);
    case DSValueType::Number:
    case DSValueType::Currency:
        return valuesCompareAs<double>(a, b);
    case DSValueType::Boolean:
        return CompareBooleans(a, b, condition);
    case DSValueType::Date:
        return valuesSign(CompareDates(valuesLoad<int32_t>(a), valuesLoad<int32_t>(b), condition));
    case DSValueType::Time:
        return valuesSign(CompareTimes(valuesLoad<int32_t>(a), valuesLoad<int32_t>(b), condition));
    case DSValueType::DateTime: {
        // A date-time is two 32-bit numbers, at bytes 0 and 4, and each is loaded on its own.
        const auto* first = static_cast<const uint8_t*>(a);
        const auto* second = static_cast<const uint8_t*>(b);
        return valuesSign(CompareDateTimes(valuesLoad<int32_t>(first), valuesLoad<int32_t>(first + 4),
            valuesLoad<int32_t>(second), valuesLoad<int32_t>(second + 4), condition));
    }
    case DSValueType::String:
    case DSValueType::TransientMemo:
    case DSValueType::PersistentMemo: {
        // The copies are declared out here because left and right may point into them until the
        // routine has returned.
        std::u16string leftCopy;
        std::u16string rightCopy;
        const char16_t* left = AlignedStringValue(a, leftCopy);
        const char16_t* right = AlignedStringValue(b, rightCopy);
        const DSStringCompareRoutine routine = stringCompare ? stringCompare : CompareStringValues;
        return valuesSign(routine(left, right, stringContext));
    }
    default:
        return 0;
    }
}

bool IsStringValueType(int32_t type)
{
    return type == DSValueType::String || type == DSValueType::TransientMemo || type == DSValueType::PersistentMemo;
}

double ValueToNumber(int32_t type, const void* bytes)
{
    if (!bytes)
        return 0;
    switch (type) {
    case DSValueType::Int8:
        return valuesLoad<int8_t>(bytes) * 100.0;
    case DSValueType::UInt8:
        return valuesLoad<uint8_t>(bytes) * 100.0;
    case DSValueType::Int16:
        return valuesLoad<int16_t>(bytes) * 100.0;
    case DSValueType::UInt16:
        return valuesLoad<uint16_t>(bytes) * 100.0;
    case DSValueType::Int32:
        // The factor is a double, so the product cannot overflow: 2147483647 becomes 214748364700.
        return valuesLoad<int32_t>(bytes) * 100.0;
    case DSValueType::UInt32:
        return valuesLoad<uint32_t>(bytes) * 100.0;
    case DSValueType::Number:
    case DSValueType::Currency:
        return valuesLoad<double>(bytes);
    default:
        return 0;
    }
}

int32_t CompareStringValues(const char16_t* left, const char16_t* right, uintptr_t)
{
    return valuesLocaleOrder(CompareStrings(left, right), left, right);
}

int32_t CompareStringValuesNoCase(const char16_t* left, const char16_t* right, uintptr_t)
{
    return valuesLocaleOrder(CompareStringsNoCase(left, right), left, right);
}
