/*
 * Converts VARIANT arguments to the engine's plain values and back, and resolves arguments that
 * stand for objects. The scalar readers first test the type with isOfType, which also refuses null
 * references, and then fetch the value through scalar. Lists pass through arrayOf and
 * readIntegerArray, which check an array's description before any element is copied. Dates cross
 * by year, month and day, using the Gregorian day counts here on the automation side and
 * DayNumbers.h on the engine's. The functions share no state.
 */
#include "foundation/automation/VariantHelpers.h"

#include "foundation/containers/CSDWordArray.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "foundation/containers/CSWordArray.h"
#include "foundation/calendar/DayNumbers.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/IPropertyNotifySink.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/core/CObject.h"

#include <cmath>

namespace {

constexpr int32_t SecondsPerDay = 86400;
constexpr int16_t FirstAutomationYear = 1;
constexpr int16_t LastAutomationYear = 9999;

VARTYPE baseType(const VARIANT& value)
{
    // Only the reference flag goes; VT_ARRAY stays, so an array of VT_I4 never passes for a plain
    // VT_I4.
    return static_cast<VARTYPE>(value.vt & ~VT_BYREF);
}

bool isByReference(const VARIANT& value)
{
    return (value.vt & VT_BYREF) != 0;
}

bool isMissing(const VARIANT& value)
{
    // The whole type is compared, so a VT_ERROR by reference does not count as omitted.
    return value.vt == VT_EMPTY || value.vt == VT_ERROR;
}

// The type itself or by reference; a by-reference variant must point
// somewhere to count.
bool isOfType(const VARIANT& value, VARTYPE type, bool allowMissing)
{
    if (allowMissing && isMissing(value))
        return true;
    if (baseType(value) != type)
        return false;
    return !isByReference(value) || value.byref != nullptr;
}

// Callers pass two members of the same union, of which only one is meaningful. The VT_BYREF flag
// decides which is used, and `referenced` must not be followed before that test.
template <typename T>
T scalar(const VARIANT& value, T direct, const T* referenced)
{
    if (!isByReference(value))
        return direct;
    return referenced ? *referenced : T{};
}

// The variant a VT_BYREF | VT_VARIANT points at; null for other variants.
const VARIANT* referencedVariant(const VARIANT& value)
{
    // Null also comes back when the type matches but the pointer is null; arrayOf tests the type
    // again to tell the two cases apart.
    return value.vt == (VT_BYREF | VT_VARIANT) ? value.pvarVal : nullptr;
}

// Only the type word is examined, so a null array pointer still passes here; arrayOf later reports
// it as missing.
bool isArrayOf(const VARIANT& value, std::initializer_list<VARTYPE> elementTypes)
{
    const VARTYPE type = baseType(value);
    if ((type & VT_ARRAY) == 0)
        return false;
    for (VARTYPE element : elementTypes)
        if ((type & VT_TYPEMASK) == element)
            return true;
    return false;
}

// The array test of a variant by reference: one that is empty or holds an
// array whose element type passes `elementTest`.
template <typename Test>
bool referencedArrayPasses(const VARIANT& value, Test elementTest)
{
    if (value.vt != (VT_BYREF | VT_VARIANT))
        return false;
    const VARIANT* target = value.pvarVal;
    if (!target || target->vt == VT_EMPTY)
        return true;
    // The target may itself hold its array by reference, as only the array flag and the element
    // type are looked at.
    return (target->vt & VT_ARRAY) != 0 && elementTest(static_cast<VARTYPE>(target->vt & VT_TYPEMASK));
}

// Gregorian day counts for the automation side: days from 1 March of
// year 0 of the proleptic calendar, for any year in range.
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day)
{
    // The year is taken to start in March, which puts the leap day at its very end: January and
    // February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates towards zero, so negative years are shifted first to round down: year -1
    // falls in era -1 as year 399, keeping yearOfEra within 0 to 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months count from March as 0, and (153 * m + 2) / 5 gives the days before month m. For 30
    // December m is 9, so 275 days come before it and dayOfYear is 304.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days; taking off 719468 makes 1 January 1970 day 0.
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

void civilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Leap days are taken out before dividing by 365. The last term matters only on the era's
    // final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Undoes the month formula of daysFromCivil: dayOfYear 304 gives 1522 / 153 = 9, then day 304
    // - 275 + 1 = 30 and month 12.
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

int64_t automationZeroDay()
{
    // Works out to -25569, on the same count that daysFromCivil and civilFromDays use.
    return daysFromCivil(1899, 12, 30);
}

// The automation date of a day number and seconds; false when the day's
// year lies outside the automation range.
bool toAutomationDate(int32_t dayNumber, int32_t seconds, double& date)
{
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DayNumberToDate(dayNumber, year, month, day);
    if (year < FirstAutomationYear || year > LastAutomationYear)
        return false;
    // For 28 December 1899 at 18:00 the serial is -2 and the fraction 0.75; as the serial is
    // negative the result is -2.75, not -1.25.
    const double serial = static_cast<double>(daysFromCivil(year, month, day) - automationZeroDay());
    const double fraction = static_cast<double>(seconds) / SecondsPerDay;
    // Before the zero date the fraction still counts from the day's start.
    date = serial < 0 ? serial - fraction : serial + fraction;
    return true;
}

VARIANT dateVariant(double date)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DATE;
    value.date = date;
    return value;
}

VARIANT emptyVariant()
{
    VARIANT value;
    VariantInit(&value);
    return value;
}

// The array a list conversion reads: the variant's own, or the one a
// variant by reference (or an array by reference) leads to. `missing` when
// the reference leads to no array.
HRESULT arrayOf(const VARIANT& value, SAFEARRAY*& array, VARTYPE& elementType, bool& missing)
{
    // `elementType` is set only on the way out at the end, so a caller must look at the result and
    // at `missing` before using it.
    array = nullptr;
    missing = false;
    const VARIANT* source = &value;
    if (const VARIANT* target = referencedVariant(value)) {
        source = target;
        if (source->vt == VT_EMPTY) {
            missing = true;
            return S_OK;
        }
    } else if (value.vt == (VT_BYREF | VT_VARIANT)) {
        missing = true;
        return S_OK;
    }
    // A plain VT_EMPTY ends here as a mismatch, unlike an empty variant reached by reference. So
    // does a reference to another variant reference, since only one level is followed.
    if ((source->vt & VT_ARRAY) == 0)
        return DISP_E_TYPEMISMATCH;
    if (isByReference(*source)) {
        array = source->pparray ? *source->pparray : nullptr;
        missing = array == nullptr;
    } else {
        array = source->parray;
        missing = array == nullptr;
    }
    elementType = static_cast<VARTYPE>(source->vt & VT_TYPEMASK);
    return S_OK;
}

// Reads the integers of a one-dimensional array, element by element, into
// `add`; the array must hold what its variant says it holds.
template <typename Add>
HRESULT readIntegerArray(const VARIANT& value, Add add)
{
    SAFEARRAY* array = nullptr;
    VARTYPE elementType = VT_EMPTY;
    bool missing = false;
    // A missing array leaves with S_OK before any array function is called, so `array` is not null
    // below.
    if (HRESULT result = arrayOf(value, array, elementType, missing); FAILED(result) || missing)
        return result;
    if (elementType != VT_I2 && elementType != VT_I4 && elementType != VT_VARIANT)
        return DISP_E_TYPEMISMATCH;
    VARTYPE stored = VT_EMPTY;
    // The array's own record of its type must agree with the variant's. When the array can't tell
    // its type, the size test below is the remaining check.
    if (SUCCEEDED(SafeArrayGetVartype(array, &stored)) && stored != elementType)
        return DISP_E_TYPEMISMATCH;
    const UINT expectedSize = elementType == VT_I2 ? sizeof(SHORT) : elementType == VT_I4 ? sizeof(LONG) : sizeof(VARIANT);
    // SafeArrayGetElement copies as many bytes as the array's element size, so that size must
    // equal the local variable's or the copy would overrun it. One index is passed, hence one
    // dimension.
    if (SafeArrayGetDim(array) != 1 || SafeArrayGetElemsize(array) != expectedSize)
        return DISP_E_TYPEMISMATCH;
    LONG lower = 0;
    LONG upper = -1;
    if (HRESULT result = SafeArrayGetLBound(array, 1, &lower); FAILED(result))
        return result;
    if (HRESULT result = SafeArrayGetUBound(array, 1, &upper); FAILED(result))
        return result;
    // An empty array has its upper bound one below its lower, so the loop doesn't run and the
    // result is S_OK.
    for (LONG index = lower; index <= upper; ++index) {
        LONG element = 0;
        if (elementType == VT_I2) {
            SHORT small = 0;
            if (HRESULT result = SafeArrayGetElement(array, &index, &small); FAILED(result))
                return result;
            element = small;
        } else if (elementType == VT_I4) {
            if (HRESULT result = SafeArrayGetElement(array, &index, &element); FAILED(result))
                return result;
        } else {
            VARIANT item;
            VariantInit(&item);
            if (HRESULT result = SafeArrayGetElement(array, &index, &item); FAILED(result))
                return result;
            // The type is noted before VariantClear wipes it. VariantToLong gives 0 for other
            // types, so the value alone could not show a mismatch.
            const bool integer = IsVariantIntegerLike(item);
            element = VariantToLong(item);
            VariantClear(&item);
            if (!integer)
                return DISP_E_TYPEMISMATCH;
        }
        if (!add(element))
            return E_OUTOFMEMORY;
        if (index == upper)
            break; // ++index must not pass the largest LONG
    }
    return S_OK;
}

} // namespace

bool IsVariantIntegerLike(const VARIANT& value, bool allowMissing)
{
    // Unsigned and 8-byte integer types are not accepted.
    return isOfType(value, VT_I2, allowMissing) || isOfType(value, VT_I4, allowMissing);
}

bool IsVariantNumberLike(const VARIANT& value, bool allowMissing)
{
    return isOfType(value, VT_R8, allowMissing) || IsVariantIntegerLike(value, allowMissing);
}

bool IsVariantDateLike(const VARIANT& value, bool allowMissing)
{
    return isOfType(value, VT_DATE, allowMissing);
}

bool IsVariantStringLike(const VARIANT& value, bool allowMissing)
{
    return isOfType(value, VT_BSTR, allowMissing);
}

bool IsVariantBoolLike(const VARIANT& value, bool allowMissing)
{
    return isOfType(value, VT_BOOL, allowMissing);
}

bool IsVariantDispatchLike(const VARIANT& value, bool allowMissing)
{
    return isOfType(value, VT_DISPATCH, allowMissing);
}

bool IsVariantUnknownLike(const VARIANT& value, bool allowMissing)
{
    return isOfType(value, VT_UNKNOWN, allowMissing);
}

bool IsVariantNumberArray(const VARIANT& value, bool allowMissing)
{
    if (allowMissing && isMissing(value))
        return true;
    if (isArrayOf(value, {VT_VARIANT, VT_I2, VT_I4}))
        return true;
    // Wider than the direct test: VT_BSTR (8) passes, while VT_I1 (16) does not. A value that
    // passes can still be refused by the list readers, which check the element type exactly.
    return referencedArrayPasses(value, [](VARTYPE element) { return (element & 0xF) != 0; });
}

bool IsVariantObjectArray(const VARIANT& value, bool allowMissing)
{
    if (allowMissing && isMissing(value))
        return true;
    if (isArrayOf(value, {VT_VARIANT, VT_DISPATCH}))
        return true;
    // 13 is binary 1101, so VT_DISPATCH (9) and VT_VARIANT (12) pass, as does VT_I4 (3), while
    // VT_I2 (2) gives 0 and fails.
    return referencedArrayPasses(value, [](VARTYPE element) { return (element & 13) != 0; });
}

LONG VariantToLong(const VARIANT& value)
{
    if (!IsVariantIntegerLike(value))
        return 0;
    // A VT_I2 is read as a signed SHORT and widened, so -1 stays -1.
    if (baseType(value) == VT_I2)
        return scalar<SHORT>(value, value.iVal, value.piVal);
    return scalar<LONG>(value, value.lVal, value.plVal);
}

WORD VariantToWord(const VARIANT& value)
{
    // Higher bits are dropped without an error: 65537 gives 1, and -1 gives 0xFFFF.
    return static_cast<WORD>(VariantToLong(value) & 0xFFFF);
}

double VariantToDouble(const VARIANT& value)
{
    if (isOfType(value, VT_R8, false))
        return scalar<double>(value, value.dblVal, value.pdblVal);
    return static_cast<double>(VariantToLong(value));
}

CString VariantToCString(const VARIANT& value)
{
    if (!IsVariantStringLike(value))
        return CString();
    BSTR text = scalar<BSTR>(value, value.bstrVal, value.pbstrVal);
    // The length comes from the BSTR itself, so the text isn't cut at an embedded null character.
    // A null BSTR counts as empty text.
    return text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
}

SHORT VariantToShort(const VARIANT& value)
{
    // The value isn't normalised: VARIANT_TRUE comes out as -1, not 1.
    return IsVariantBoolLike(value) ? scalar<VARIANT_BOOL>(value, value.boolVal, value.pboolVal) : 0;
}

IDispatch* VariantToDispatch(const VARIANT& value)
{
    // The pointer is borrowed from the variant; a caller that keeps it longer must add its own
    // reference.
    return IsVariantDispatchLike(value) ? scalar<IDispatch*>(value, value.pdispVal, value.ppdispVal) : nullptr;
}

IUnknown* VariantToUnknown(const VARIANT& value)
{
    return IsVariantUnknownLike(value) ? scalar<IUnknown*>(value, value.punkVal, value.ppunkVal) : nullptr;
}

void VariantToDateTime(const VARIANT& value, int32_t& dayNumber, int32_t& seconds)
{
    // Both outputs start as none, so every early return below leaves a consistent pair.
    dayNumber = -1;
    seconds = -1;
    if (!IsVariantDateLike(value))
        return;
    const double date = scalar<DATE>(value, value.date, value.pdate);
    // Stops NaN and infinities, and keeps the later integer conversion in range. The limit is only
    // a rough one, as 31 December 9999 is day 2958465; the year test below is exact.
    if (!std::isfinite(date) || std::fabs(date) > 3.0e6)
        return;
    // Truncation goes towards zero and the fraction is made positive, so -2.75 gives day -2 and
    // 64800 seconds: 28 December 1899 at 18:00.
    double whole = std::trunc(date);
    int64_t secondsOfDay = std::llround(std::fabs(date - whole) * SecondsPerDay);
    // A time that rounds up to midnight is the start of the next day.
    if (secondsOfDay >= SecondsPerDay) {
        secondsOfDay = 0;
        // Adding 1 is right before the zero date too: -1.999999 has day -1 and rounds to 86400
        // seconds, so it becomes day 0 at midnight.
        whole += 1;
    }
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(automationZeroDay() + static_cast<int64_t>(whole), year, month, day);
    if (year < FirstAutomationYear || year > LastAutomationYear)
        return;
    const int32_t number = DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day));
    // The outputs are written only after this test, so a refused date can't leave a time beside a
    // day of -1.
    if (number == -1)
        return;
    dayNumber = number;
    seconds = static_cast<int32_t>(secondsOfDay);
}

VARIANT DateToVariant(int32_t dayNumber)
{
    double date = 0;
    if (dayNumber == -1 || !toAutomationDate(dayNumber, 0, date))
        return emptyVariant();
    return dateVariant(date);
}

VARIANT DateTimeToVariant(int32_t dayNumber, int32_t seconds)
{
    if (dayNumber == -1 && seconds == -1)
        return emptyVariant();
    // The zero date is fetched as an engine day number so that it passes through the same
    // conversion and yields serial 0: a lone time of 21600 seconds becomes 0.25, as in
    // TimeToVariant.
    const int32_t day = dayNumber == -1 ? DateToDayNumber(1899, 12, 30) : dayNumber;
    double date = 0;
    if (!toAutomationDate(day, seconds == -1 ? 0 : seconds, date))
        return emptyVariant();
    return dateVariant(date);
}

VARIANT TimeToVariant(int32_t seconds)
{
    if (seconds == -1)
        return emptyVariant();
    return dateVariant(static_cast<double>(seconds) / SecondsPerDay);
}

HRESULT VariantToWordList(const VARIANT& value, CSWordArray& list)
{
    // The old contents go even when the argument is then refused.
    list.removeAll();
    return readIntegerArray(value, [&list](LONG element) { return list.add(static_cast<WORD>(element & 0xFFFF)); });
}

HRESULT VariantToLongList(const VARIANT& value, CSDWordArray& list)
{
    list.removeAll();
    // A negative element keeps its bits as a DWORD, -1 becoming 0xFFFFFFFF, and LongListToVariant
    // casts it back to -1.
    return readIntegerArray(value, [&list](LONG element) { return list.add(static_cast<DWORD>(element)); });
}

HRESULT LongListToVariant(const CSDWordArray& list, VARIANT& output)
{
    VariantInit(&output);
    const int32_t count = list.getSize();
    if (count == 0)
        return S_OK;
    // The array's indexes start at 0, matching the list's.
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(count));
    if (!array)
        return E_OUTOFMEMORY;
    for (LONG index = 0; index < count; ++index) {
        LONG element = static_cast<LONG>(list.getAt(index));
        if (HRESULT result = SafeArrayPutElement(array, &index, &element); FAILED(result)) {
            SafeArrayDestroy(array);
            return result;
        }
    }
    // The type and pointer are set only once every element is stored, so after a failure `output`
    // is still an empty variant and doesn't refer to the destroyed array.
    output.vt = VT_ARRAY | VT_I4;
    output.parray = array;
    return S_OK;
}

namespace {

// The object's connection point for property changes, with a reference.
HRESULT findPropertyNotifyPoint(IUnknown* object, ComPtr<IConnectionPoint>& point)
{
    point.reset();
    if (!object)
        return E_POINTER;
    ComPtr<IConnectionPointContainer> container;
    HRESULT result = object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.out()));
    if (FAILED(result))
        return result;
    // The container's reference ends with this function; the point carries its own, which the
    // caller's ComPtr gives up.
    return container->FindConnectionPoint(IID_IPropertyNotifySink, point.out());
}

} // namespace

HRESULT AdvisePropertyNotifySink(IUnknown* object, IUnknown* sink, DWORD* cookie)
{
    ComPtr<IConnectionPoint> point;
    HRESULT result = findPropertyNotifyPoint(object, point);
    if (FAILED(result))
        return result;
    // The point is released on return, so the cookie is what the caller must keep;
    // UnadvisePropertyNotifySink looks the point up again from the object.
    return point->Advise(sink, cookie);
}

HRESULT UnadvisePropertyNotifySink(IUnknown* object, DWORD cookie)
{
    ComPtr<IConnectionPoint> point;
    HRESULT result = findPropertyNotifyPoint(object, point);
    if (FAILED(result))
        return result;
    return point->Unadvise(cookie);
}

bool ResolveFieldDefinitionArgument(CSFieldDefinitionFinder& document, const VARIANT& argument,
    CSObjectWithProxy*& field, int16_t& foundByName)
{
    foundByName = 0;
    field = nullptr;
    if (IsVariantDispatchLike(argument) || IsVariantUnknownLike(argument)) {
        IUnknown* object = IsVariantDispatchLike(argument) ? VariantToDispatch(argument) : VariantToUnknown(argument);
        // `field` is filled before the class is checked, so on this path a false result can come
        // with a non-null `field`: test the result, not the pointer.
        field = GetModelObject(object);
        const CRuntimeClass* fieldClass = document.getFieldDefinitionClass();
        return field && fieldClass && field->IsKindOf(fieldClass);
    }
    if (!IsVariantStringLike(argument))
        return false;
    // A separate variable keeps `field` null when the search fails, whatever it stored. Both the
    // status and the pointer are tested, as a status of 0 can come with no field.
    CSObjectWithProxy* found = nullptr;
    if (document.findFirstField(VariantToCString(argument), found) != 0 || !found)
        return false;
    field = found;
    foundByName = 1;
    return true;
}

void ResetIdentityRecord(uint16_t record[7])
{
    for (int word = 0; word < 6; ++word)
        record[word] = 0xFFFF;
    record[6] = 0;
}
