/*
 * Converts single values between the report's raw form and VARIANTs, in both directions, steered
 * by the field value type number. Raw numbers and currency amounts are doubles counting
 * hundredths, dates and times are 32-bit day numbers and seconds, and texts are zero-terminated
 * UTF-16. VariantToValue does the reading and converts inside the VARIANT it is given;
 * VariantCopyToValue shields the caller's VARIANT with a copy, and VariantToNumberOrDate sorts the
 * result into typed outputs. A null value is signalled through isNull with an Ok status, while a
 * failed conversion sets isNull and also returns a reported status.
 */
#include "database/engine/VariantValues.h"

#include "database/engine/QEFailures.h"
#include "database/engine/QEValueTypes.h"
#include "database/engine/VariantDates.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CharacterClasses.h"
#include "platform/com/OleDates.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace {

// Copies the bytes instead of dereferencing a cast pointer, since a raw value may lie at any
// address, aligned or not.
template <typename Raw> Raw readRawValue(const void* value)
{
    Raw raw;
    std::memcpy(&raw, value, sizeof raw);
    return raw;
}

// The length in units of a zero-terminated text that need not be aligned.
size_t rawValueTextLength(const void* text)
{
    const auto* bytes = static_cast<const uint8_t*>(text);
    size_t length = 0;
    // The text must have its terminator, as nothing else ends the scan.
    while (readRawValue<char16_t>(bytes + length * sizeof(char16_t)) != 0)
        ++length;
    return length;
}

void copyRawValueOut(void* buffer, uint32_t bufferSize, const void* raw, size_t size)
{
    // A buffer that is too small receives only the first bytes, and a larger one keeps its
    // remaining bytes as they were. Without a buffer nothing is written, yet the caller still
    // learns status and isNull.
    if (buffer && bufferSize)
        std::memcpy(buffer, raw, std::min<size_t>(bufferSize, size));
}

// The failure of a COM type change, as the engine's status.
uint32_t valueConversionFailure(HRESULT result, bool& isNull)
{
    // VariantToValue has already set isNull to false by now, so a failure has to turn it back on.
    isNull = true;
    return GetErrorInfoText(result);
}

VARTYPE rawIntegerVariantType(int32_t valueType)
{
    static constexpr VARTYPE types[] = {VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4};
    // Indexed without a check: valueType must be 0 to 5.
    return types[valueType];
}

// The hundredths of a number or currency amount. A decimal's scale is
// lowered by two where it can be, and a currency amount multiplied as an
// integer where it fits, so that 12.34 becomes exactly 1234.
HRESULT rawHundredthsOf(VARIANT& value, double& hundredths)
{
    // The VARIANT is used as scratch space. Afterwards it may hold the hundredths (currency 12.34
    // leaves 1234.0) or the plain amount (a VT_I4 of 12 leaves 12.0), so only the output parameter
    // may be relied on.
    if (value.vt == VT_DECIMAL) {
        DECIMAL decimal = VariantDecimal(value);
        if (!IsValidDecimal(decimal))
            return E_INVALIDARG;
        // 12.34 is 1234 with scale 2, and scale 0 makes it 1234. 12.5 is 125 with scale 1, which
        // can drop by one only, so 125 is multiplied by 10 to give 1250. Scale 0 has nothing to
        // lower and takes the general path below.
        if (decimal.scale >= 1) {
            const bool tenfold = decimal.scale == 1;
            decimal.scale = static_cast<BYTE>(tenfold ? 0 : decimal.scale - 2);
            SetVariantDecimal(value, decimal);
            const HRESULT changed = VariantChangeType(&value, &value, 0, VT_R8);
            if (FAILED(changed))
                return changed;
            hundredths = tenfold ? value.dblVal * 10.0 : value.dblVal;
            return S_OK;
        }
    } else if (value.vt == VT_CY) {
        // Beyond this bound the multiplication by 100 would overflow 64 bits, so larger amounts go
        // through the general conversion. Within it, 12.34 is stored as 123400, becomes 12340000
        // and, divided by 10000, gives 1234.
        constexpr int64_t fitting = std::numeric_limits<int64_t>::max() / 100;
        if (value.cyVal.int64 >= -fitting && value.cyVal.int64 <= fitting) {
            // As the general conversion makes a double of an amount of
            // ten-thousandths.
            value.dblVal = static_cast<double>(value.cyVal.int64 * 100) / 10000.0;
            value.vt = VT_R8;
            hundredths = value.dblVal;
            return S_OK;
        }
    }
    // A double, the form engines give numbers in, and a 32-bit integer,
    // which a double holds exactly, need no conversion.
    if (value.vt == VT_I4) {
        value.dblVal = static_cast<double>(value.lVal);
        value.vt = VT_R8;
    } else if (value.vt != VT_R8) {
        const HRESULT changed = VariantChangeType(&value, &value, 0, VT_R8);
        if (FAILED(changed))
            return changed;
    }
    hundredths = value.dblVal * 100.0;
    return S_OK;
}

// The day and seconds of a date the engine handed over as a VT_DECIMAL.
DateTimePair engineDecimalDayTime(const VARIANT& value)
{
    // The day lies at byte 4 and the seconds at byte 12 of the VARIANT. They are taken as they
    // stand, without the year shift that VariantDateToDaySeconds applies.
    uint8_t bytes[sizeof(VARIANT)];
    std::memcpy(bytes, &value, sizeof bytes);
    DateTimePair dayTime;
    std::memcpy(&dayTime.date, bytes + 4, sizeof dayTime.date);
    std::memcpy(&dayTime.time, bytes + 12, sizeof dayTime.time);
    return dayTime;
}

uint32_t rawTextToBuffer(VARIANT& value, void* buffer, uint32_t bufferSize, bool& isNull)
{
    // Dates get the fixed layout of FormatVariantDate; VariantChangeType would write them in the
    // locale's format.
    if (value.vt == VT_DATE) {
        const CString text = FormatVariantDate(value.date);
        BSTR made = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
        if (!made) {
            isNull = true;
            return ReportError(Status::MemoryFull);
        }
        // Cleared only once the new text exists, so running out of memory leaves the date in
        // place.
        VariantClear(&value);
        value.vt = VT_BSTR;
        value.bstrVal = made;
    } else if (value.vt != VT_BSTR) {
        const HRESULT changed = VariantChangeType(&value, &value, 0, VT_BSTR);
        if (FAILED(changed))
            return valueConversionFailure(changed, isNull);
    }
    // A null BSTR counts as a null value, whereas an allocated BSTR of length 0 is an empty text.
    if (!value.bstrVal) {
        isNull = true;
        return Status::Ok;
    }
    // Sizes come in bytes: 9 bytes hold 4 units, which is 3 characters and the terminator.
    const uint32_t units = bufferSize / sizeof(char16_t);
    if (!buffer || units == 0)
        return Status::Ok;
    // Cutting comes before trimming, so blanks exposed by the cut go too: "AB  CD" in 10 bytes is
    // cut to "AB  " and stored as "AB". At least one unit exists here, so units - 1 cannot wrap
    // around.
    size_t kept = std::min<size_t>(SysStringLen(value.bstrVal), units - 1);
    while (kept > 0 && IsBlankChar(value.bstrVal[kept - 1]))
        --kept;
    auto* out = static_cast<uint8_t*>(buffer);
    std::memcpy(out, value.bstrVal, kept * sizeof(char16_t));
    const char16_t terminator = 0;
    std::memcpy(out + kept * sizeof(char16_t), &terminator, sizeof terminator);
    // The last unit is cleared as well; units between the two terminators keep their old content.
    std::memcpy(out + (units - 1) * sizeof(char16_t), &terminator, sizeof terminator);
    return Status::Ok;
}

} // namespace

uint32_t ValueToVariant(const void* value, int32_t valueType, VARIANT& out)
{
    // Needs an initialised VARIANT, as clearing frees whatever it holds. It is left VT_EMPTY,
    // which is the result for a null value and for types not listed below.
    VariantClear(&out);
    if (!value)
        return Status::Ok;
    switch (valueType) {
    case 0:
        out.cVal = readRawValue<char>(value);
        break;
    case 1:
        out.bVal = readRawValue<BYTE>(value);
        break;
    case 2:
        out.iVal = readRawValue<SHORT>(value);
        break;
    case 3:
        out.uiVal = readRawValue<USHORT>(value);
        break;
    case 4:
        out.lVal = readRawValue<LONG>(value);
        break;
    case 5:
        out.ulVal = readRawValue<ULONG>(value);
        break;
    case 6:
        out.vt = VT_R8;
        out.dblVal = readRawValue<double>(value) / 100.0;
        return Status::Ok;
    case 7: {
        // Holds a plain double and so needs no clearing after the conversion.
        VARIANT amount;
        VariantInit(&amount);
        amount.vt = VT_R8;
        amount.dblVal = readRawValue<double>(value) / 100.0;
        const HRESULT changed = VariantChangeType(&out, &amount, 0, VT_CY);
        return FAILED(changed) ? GetErrorInfoText(changed) : Status::Ok;
    }
    case 8:
        out.vt = VT_BOOL;
        // VARIANT_TRUE is -1, not 1, so the raw flag cannot be copied over directly.
        out.boolVal = readRawValue<int16_t>(value) ? VARIANT_TRUE : VARIANT_FALSE;
        return Status::Ok;
    case 9:
        out.vt = VT_DATE;
        out.date = DayNumberToVariantDate(readRawValue<int32_t>(value));
        return Status::Ok;
    case 10:
        out.vt = VT_DATE;
        // Only a fraction of a day: 21600 seconds give 0.25.
        out.date = SecondsToDayFraction(readRawValue<int32_t>(value));
        return Status::Ok;
    case 15:
        out.vt = VT_DATE;
        out.date = DayTimeToVariantDate(
            readRawValue<int32_t>(value), readRawValue<int32_t>(static_cast<const uint8_t*>(value) + sizeof(int32_t)));
        return Status::Ok;
    case 11: {
        const size_t length = rawValueTextLength(value);
        // Allocated empty, with its terminator in place, and filled bytewise because the source
        // may be unaligned.
        BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(length));
        if (!text)
            return ReportError(Status::MemoryFull);
        std::memcpy(text, value, length * sizeof(char16_t));
        out.vt = VT_BSTR;
        out.bstrVal = text;
        return Status::Ok;
    }
    default:
        return Status::Ok;
    }
    // Reached by the integer cases 0 to 5 alone; the others set their own type and return.
    out.vt = rawIntegerVariantType(valueType);
    return Status::Ok;
}

uint32_t VariantToValue(VARIANT& value, void* buffer, int32_t valueType, uint32_t bufferSize, bool& isNull)
{
    // For a null value the buffer is left untouched, so a caller must look at isNull before
    // reading it.
    isNull = value.vt == VT_EMPTY || value.vt == VT_NULL;
    if (isNull)
        return Status::Ok;
    if (!buffer)
        bufferSize = 0;
    switch (valueType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        const VARTYPE wanted = rawIntegerVariantType(valueType);
        if (value.vt != wanted) {
            // A value outside the wanted range fails instead of wrapping: 300 does not fit VT_UI1
            // and comes back as a null with an error status.
            const HRESULT changed = VariantChangeType(&value, &value, 0, wanted);
            if (FAILED(changed))
                return valueConversionFailure(changed, isNull);
        }
        // The integers lie at the start of the union, little-endian.
        copyRawValueOut(buffer, bufferSize, &value.llVal, static_cast<size_t>(ValueTypeByteSize(valueType)));
        return Status::Ok;
    }
    case 6:
    case 7: {
        double hundredths = 0;
        const HRESULT converted = rawHundredthsOf(value, hundredths);
        if (FAILED(converted))
            return valueConversionFailure(converted, isNull);
        copyRawValueOut(buffer, bufferSize, &hundredths, sizeof hundredths);
        return Status::Ok;
    }
    case 8: {
        const HRESULT changed = VariantChangeType(&value, &value, 0, VT_BOOL);
        if (FAILED(changed))
            return valueConversionFailure(changed, isNull);
        // The raw form stores true as 1, whatever non-zero value the VARIANT holds.
        const int16_t flag = value.boolVal ? 1 : 0;
        copyRawValueOut(buffer, bufferSize, &flag, sizeof flag);
        return Status::Ok;
    }
    case 9:
    case 10:
    case 15: {
        DateTimePair dayTime;
        // Must be tested before any conversion, which would take the decimal's bytes for a number
        // of days.
        if (value.vt == VT_DECIMAL) {
            dayTime = engineDecimalDayTime(value);
        } else {
            // A date within the dates a conversion accepts is taken as it
            // is, as the conversion would give it back.
            if (value.vt != VT_DATE || !(value.date > OleDateLowerLimit && value.date < OleDateUpperLimit)) {
                const HRESULT changed = VariantChangeType(&value, &value, 0, VT_DATE);
                if (FAILED(changed))
                    return valueConversionFailure(changed, isNull);
            }
            VariantDateToDaySeconds(value.date, dayTime);
        }
        // A time puts its seconds first, since only the first four bytes are copied for types 9
        // and 10. Type 15 copies all eight, day before seconds, the order ValueToVariant reads.
        const int32_t parts[2] = {valueType == 10 ? dayTime.time : dayTime.date, dayTime.time};
        copyRawValueOut(buffer, bufferSize, parts, valueType == 15 ? sizeof parts : sizeof parts[0]);
        return Status::Ok;
    }
    case 11:
        return rawTextToBuffer(value, buffer, bufferSize, isNull);
    default:
        // Types such as 12, 13 and 14 return Ok with isNull false and nothing written.
        return Status::Ok;
    }
}

uint32_t VariantCopyToValue(const VARIANT& value, void* buffer, int32_t valueType, uint32_t bufferSize, bool& isNull)
{
    VARIANT copy;
    VariantInit(&copy);
    // The conversion replaces the content of the VARIANT it works on, which a const value must not
    // suffer.
    const HRESULT copied = VariantCopy(&copy, &value);
    if (FAILED(copied))
        return valueConversionFailure(copied, isNull);
    const uint32_t status = VariantToValue(copy, buffer, valueType, bufferSize, isNull);
    VariantClear(&copy);
    return status;
}

// Takes over the VARIANT: the parameter is a bitwise copy sharing any BSTR or object, and it is
// cleared on every path, so the caller must neither clear nor use its own afterwards.
uint32_t VariantToNumberOrDate(VARIANT value, int32_t valueType, int32_t& kind, double& number, int32_t& day,
    int32_t& seconds, DateTimePair& dayTime)
{
    if (valueType == 15)
        kind = NumberOrDateKind::DateTime;
    else if (valueType == 9 || valueType == 10)
        kind = valueType;
    else if ((valueType >= 0 && valueType <= 8) || (valueType >= 11 && valueType <= 13))
        kind = NumberOrDateKind::Number;
    else
        kind = NumberOrDateKind::None;
    if (kind == NumberOrDateKind::None) {
        VariantClear(&value);
        return Status::Ok;
    }
    alignas(double) uint8_t buffer[sizeof(double)] = {};
    const uint32_t size = kind == NumberOrDateKind::Date || kind == NumberOrDateKind::Time ? sizeof(int32_t)
                                                                                         : sizeof(double);
    bool isNull = true;
    // The kind itself serves as the value type, so the kinds must stay value type numbers whose
    // raw form matches the size above and the reads below.
    const uint32_t status = VariantToValue(value, buffer, kind, size, isNull);
    VariantClear(&value);
    // On a failure or a null only kind has been set; the other outputs keep what the caller put in
    // them.
    if (status || isNull)
        return status;
    switch (kind) {
    case NumberOrDateKind::Number:
        number = readRawValue<double>(buffer);
        break;
    case NumberOrDateKind::Date:
        day = readRawValue<int32_t>(buffer);
        break;
    case NumberOrDateKind::Time:
        seconds = readRawValue<int32_t>(buffer);
        break;
    default:
        dayTime.date = readRawValue<int32_t>(buffer);
        dayTime.time = readRawValue<int32_t>(buffer + sizeof(int32_t));
        break;
    }
    return Status::Ok;
}

std::unique_ptr<uint8_t[]> CopyTypedValue(const void* value, int32_t valueType)
{
    if (!value || valueType < 0)
        return nullptr;
    size_t size = 0;
    // Memos are measured like texts, because ValueTypeByteSize gives their maximum and copying
    // that much would read past the value. "AB" takes 6 bytes with its terminator.
    if (valueType == 11 || valueType == 13)
        size = (rawValueTextLength(value) + 1) * sizeof(char16_t);
    else if (valueType <= 10 || valueType == 15)
        size = static_cast<size_t>(ValueTypeByteSize(valueType));
    // Types 12, 14 and those above 15 have no size here. A null result can thus mean no value, a
    // type that is not copied, or no memory.
    if (size == 0)
        return nullptr;
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size]);
    if (copy)
        std::memcpy(copy.get(), value, size);
    return copy;
}
