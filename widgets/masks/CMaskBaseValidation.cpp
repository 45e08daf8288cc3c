// The mask engine's validation of a finished value.
#include "widgets/masks/CMaskBase.h"

#include "data/values/ValueBuffers.h"
#include "foundation/calendar/DatePeriods.h"
#include "foundation/strings/CSString.h"
#include "formatting/dates/DatePatterns.h"
#include "formatting/values/DefaultValueTexts.h"
#include "formatting/values/ValueTextParsing.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "widgets/masks/MaskCharacters.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// One table serves all masks of the process; setMessageIds replaces it as a whole, also for masks
// that already exist.
MaskMessageIds& maskMessageTable()
{
    static MaskMessageIds table;
    return table;
}

CString maskMessage(MaskMessageIds::Slot slot, std::initializer_list<MessageArgument> arguments = {})
{
    CSString text;
    // An id of 0 means no message is set for the slot, and the text stays empty.
    if (const uint16_t id = maskMessageTable().ids[slot])
        (void)text.formatResource(id, arguments);
    return text;
}

// A limit as a fixed-point number with the default number format's decimals.
CString maskLimitText(double value)
{
    // Four decimals are used when there are no default settings or they hold no format for value
    // type 6.
    uint16_t decimals = 4;
    if (const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings())
        if (const RDFieldFormat* number = settings->getSettingsForValueType(6))
            decimals = number->getNumericFormat().getDecimalPlaces();
    CSString text;
    bool negative = false;
    // The sign comes back apart from the digits and is put in front below. If formatting fails,
    // the limit shows as empty text.
    if (!text.formatFixed(value, negative, decimals, true))
        return CString();
    return negative ? CString(u"-") + text : CString(text);
}

// The parsers hand out buffers that must go back through FreeValueBuffer, so the owning pointer
// does that on every return path.
struct MaskValueDeleter {
    void operator()(void* value) const { FreeValueBuffer(value); }
};
using MaskValue = std::unique_ptr<void, MaskValueDeleter>;

// The bytes are copied because the buffer is untyped and a cast pointer would rely on its type and
// alignment.
int32_t maskInt32At(const void* value, size_t offset)
{
    int32_t part = 0;
    std::memcpy(&part, static_cast<const uint8_t*>(value) + offset, sizeof part);
    return part;
}

CString maskValueText(int32_t valueType, const void* value)
{
    CString text;
    (void)FormatValueText(valueType, value, text, 0);
    return text;
}

} // namespace

BOOL CMaskBase::setMessageIds(const MaskMessageIds& ids)
{
    maskMessageTable() = ids;
    return TRUE;
}

// Picks the check by m_checkKind; kinds without a check are valid. Both out pointers may be null.
// The checks fill in a position only when they can name one, and -1 is turned into 0 for the
// caller, so 0 can also mean that no place is known.
BOOL CMaskBase::validate(const CString& text, int* errorPos, CString* message)
{
    int32_t position = -1;
    CString problem;
    BOOL valid = TRUE;
    switch (m_checkKind) {
    case NumberCheck:
    case CurrencyCheck:
        valid = validateNumber(text, position, problem);
        break;
    case StringCheck:
        valid = validateString(text, position, problem);
        break;
    case DateCheck:
    case TimeCheck:
    case DateTimeCheck:
        valid = validateDateTime(text, problem);
        break;
    default:
        break;
    }
    if (errorPos)
        *errorPos = position < 0 ? 0 : position;
    if (message)
        *message = valid ? CString() : problem;
    return valid;
}

BOOL CMaskBase::validateNumber(const CString& text, int32_t& errorPos, CString& message)
{
    // Empty text is refused in any case, whether or not the limits are enforced.
    if (text.IsEmpty()) {
        message = maskMessage(MaskMessageIds::EmptyValue);
        return FALSE;
    }
    const bool currency = m_checkKind == CurrencyCheck;
    CString normalized;
    int32_t unusable = -1;
    // This call serves to find the first character that cannot belong to a number, so that the
    // error can point at it. The normalised text is not used further; the parser below gets the
    // original.
    NormalizeNumberText(text, normalized, currency, &unusable, true);
    if (unusable != -1) {
        errorPos = unusable;
        message = maskMessage(MaskMessageIds::NotDigit);
        return FALSE;
    }
    const MaskValue value(ParseValueText(currency ? 7 : 6, text));
    if (!value) {
        message = maskMessage(MaskMessageIds::UnreadableNumber);
        return FALSE;
    }
    // The parsed value counts hundredths, while the limits are in whole units: a stored 1250 is
    // compared as 12.5.
    double hundredths = 0.0;
    std::memcpy(&hundredths, value.get(), sizeof hundredths);
    const double amount = hundredths / 100.0;
    // Both limits belong to the range. Written as a negated test, it also refuses a NaN, which
    // fails every comparison.
    if (m_strict && !(m_minValue <= amount && amount <= m_maxValue)) {
        message = maskMessage(MaskMessageIds::NumberRange, {maskLimitText(m_minValue), maskLimitText(m_maxValue)});
        return FALSE;
    }
    return TRUE;
}

BOOL CMaskBase::validateString(const CString& text, int32_t& errorPos, CString& message)
{
    // A negative minimum becomes 0 and a larger maximum comes down to the greatest uint32_t,
    // because both are cast to that type below. The members themselves change, so the new limits
    // outlast this call.
    m_minValue = std::max(m_minValue, 0.0);
    m_maxValue = std::min(m_maxValue, 4294967295.0);
    // Lengths are counted in code points, so a surrogate pair is one character, as it is one
    // position of the mask.
    const std::u32string characters =
        MaskCodePoints(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    if (isMaskActive()) {
        if (characters.size() > static_cast<size_t>(m_displayLength)) {
            // The position is that of the first character too many: with 5 positions and 7
            // characters it is 5.
            errorPos = m_displayLength;
            message = maskMessage(MaskMessageIds::StringTooLong, {m_displayLength});
            return FALSE;
        }
        if (!validateMaskedText(characters, errorPos, message))
            return FALSE;
    }
    const auto minimum = static_cast<uint32_t>(m_minValue);
    const auto maximum = static_cast<uint32_t>(m_maxValue);
    // Limits of 0 and 0 mean that the length is free. With 0 and 10 the maximum still holds.
    // Fractions are cut off by the casts, so a minimum of 2.9 asks for 2 characters.
    if (m_strict && !(minimum == 0 && maximum == 0)) {
        const auto length = static_cast<uint32_t>(characters.size());
        if (length < minimum) {
            message = maskMessage(MaskMessageIds::StringTooShort, {minimum});
            return FALSE;
        }
        if (length > maximum) {
            message = maskMessage(MaskMessageIds::StringTooLong, {maximum});
            return FALSE;
        }
    }
    return TRUE;
}

// Compares the text with the mask position by position and stops at the first mismatch, whose
// index goes to errorPos.
BOOL CMaskBase::validateMaskedText(const std::u32string& text, int32_t& errorPos, CString& message)
{
    std::u32string padded = text;
    // Missing characters are judged as spaces: "12" under 00/00 fails at position 2, where a space
    // stands instead of the literal.
    if (padded.size() < static_cast<size_t>(m_displayLength))
        padded.resize(static_cast<size_t>(m_displayLength), U' ');
    for (size_t i = 0; i < padded.size(); ++i) {
        const auto p = static_cast<int32_t>(i);
        // Tested before the pattern is read, so that no position outside the mask is asked for.
        if (p >= m_displayLength) {
            errorPos = p;
            message = maskMessage(MaskMessageIds::LongerThanMask, {m_displayLength});
            return FALSE;
        }
        const MaskPosition& position = m_pattern.at(p);
        const char32_t ch = padded[i];
        if (m_pattern.isFixed(p)) {
            if (ch == position.maskChar)
                continue;
            errorPos = p;
            message = maskMessage(MaskMessageIds::NotMaskLiteral);
            return FALSE;
        }
        if (MaskValidationAccepts(position.maskChar, ch, position.letterCase, m_strict, m_promptChar))
            continue;
        // Mask characters without a message of their own in the switch keep this one.
        MaskMessageIds::Slot slot = MaskMessageIds::EmptyValue;
        switch (position.maskChar) {
        case U'0':
            slot = MaskMessageIds::NotDigit;
            break;
        case U'9':
            slot = MaskMessageIds::NotDigitOrSpace;
            break;
        case U'#':
            slot = MaskMessageIds::NotDigitSpaceOrSign;
            break;
        case U'L':
        case U'?':
            slot = MaskMessageIds::NotLetter;
            break;
        case U'A':
        case U'a':
            slot = MaskMessageIds::NotLetterOrDigit;
            break;
        default:
            break;
        }
        errorPos = p;
        message = maskMessage(slot);
        return FALSE;
    }
    return TRUE;
}

BOOL CMaskBase::validateDateTime(const CString& text, CString& message)
{
    if (text.IsEmpty()) {
        message = maskMessage(MaskMessageIds::EmptyValue);
        return FALSE;
    }
    // The value type chosen here steers the parser, the layout of the value and the wording of the
    // messages: 9 for a date, 10 for a time, 15 for both.
    const int32_t valueType = m_checkKind == DateCheck ? 9 : m_checkKind == TimeCheck ? 10 : 15;
    uint16_t success = 0;
    const MaskValue value(ParseDateTimeLiteral(valueType, 0, text, &success));
    // A part of -1 is absent. A date or time has one part at offset 0; a combined value has its
    // date there and its time at offset 4, and needs both.
    const bool partMissing = value && (maskInt32At(value.get(), 0) == -1 ||
                                       (valueType == 15 && maskInt32At(value.get(), 4) == -1));
    if (!value || !success || partMissing) {
        // The patterns are built only on failure, to show the user which form is expected.
        CString datePicture;
        CString timePicture;
        BuildDatePattern(datePicture, 0, valueType == 15, 1, 0);
        BuildTimeFormatPattern(timePicture, 0, valueType == 15, 1);
        if (valueType == 9)
            message = maskMessage(MaskMessageIds::UnreadableDate, {datePicture});
        else if (valueType == 10)
            message = maskMessage(MaskMessageIds::UnreadableTime, {timePicture});
        else
            message = maskMessage(MaskMessageIds::UnreadableDateTime, {datePicture, timePicture});
        return FALSE;
    }
    if (!m_strict)
        return TRUE;
    const int32_t first = maskInt32At(value.get(), 0);
    bool outside = false;
    // A limit of -1 leaves that side open, and a value equal to a limit is inside. Dates are
    // compared by day and times by second.
    if (valueType == 9) {
        outside = (m_minDate != -1 && CompareDates(first, m_minDate, DateGranularity::Day) < 0) ||
                  (m_maxDate != -1 && CompareDates(first, m_maxDate, DateGranularity::Day) > 0);
    } else if (valueType == 10) {
        outside = (m_minTime != -1 && CompareTimes(first, m_minTime, TimeGranularity::Second) < 0) ||
                  (m_maxTime != -1 && CompareTimes(first, m_maxTime, TimeGranularity::Second) > 0);
    } else {
        const int32_t code = DateTimeComparisonTimeCodes + TimeGranularity::Second;
        const int32_t second = maskInt32At(value.get(), 4);
        // The date part alone tells whether a combined limit is set; its time is then compared
        // along with it.
        outside = (m_minDateTime.date != -1 &&
                   CompareDateTimes(first, second, m_minDateTime.date, m_minDateTime.time, code) < 0) ||
                  (m_maxDateTime.date != -1 &&
                   CompareDateTimes(first, second, m_maxDateTime.date, m_maxDateTime.time, code) > 0);
    }
    if (!outside)
        return TRUE;
    // The two parts lie side by side as in a parsed value. For a plain date or time the first
    // parameter carries the limit, and the second is a filler of 0.
    auto limitText = [valueType](int32_t date, int32_t time) {
        int32_t parts[2] = {date, time};
        return maskValueText(valueType, parts);
    };
    if (valueType == 9)
        message = maskMessage(MaskMessageIds::DateRange, {limitText(m_minDate, 0), limitText(m_maxDate, 0)});
    else if (valueType == 10)
        message = maskMessage(MaskMessageIds::TimeRange, {limitText(m_minTime, 0), limitText(m_maxTime, 0)});
    else
        message = maskMessage(MaskMessageIds::DateTimeRange,
                              {limitText(m_minDateTime.date, m_minDateTime.time),
                               limitText(m_maxDateTime.date, m_maxDateTime.time)});
    return FALSE;
}
