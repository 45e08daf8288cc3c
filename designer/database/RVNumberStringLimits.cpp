/*
 * Holds the limits of a parameter's default values and tests both the limits themselves and single
 * value texts against them. Strings use the two lengths, other types the two doubles, and the
 * value type decides which pair counts. validate may reset the limits, so it belongs before
 * isWithinLimits, which reads them as they stand. checkDecimals works from the field format
 * defaults and ignores the limits.
 */
#include "designer/database/RVNumberStringLimits.h"

#include "data/values/DSValueTextServices.h"
#include "data/values/ValueBuffers.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>

namespace {

uint32_t numberStringLength(double value)
{
    // The negated test also turns NaN into 0, and the cap below keeps the cast in range; 12.9
    // becomes 12.
    if (!(value > 0))
        return 0;
    return value >= RVNumberStringLimits::LongestLength ? RVNumberStringLimits::LongestLength
                                                        : static_cast<uint32_t>(value);
}

} // namespace

RVNumberStringLimits::RVNumberStringLimits(int32_t valueType, int16_t rangeLimit, double minimum, double maximum,
    const CString& mask)
    : m_valueType(valueType), m_rangeLimit(rangeLimit), m_editMask(mask)
{
    if (isString()) {
        m_minimumLength = numberStringLength(minimum);
        m_maximumLength = numberStringLength(maximum);
    } else {
        m_minimum = minimum;
        m_maximum = maximum;
    }
}

bool RVNumberStringLimits::isString() const
{
    return m_valueType == RDFieldDefinitionInterface::StringType;
}

bool RVNumberStringLimits::isCurrency() const
{
    return m_valueType == RDFieldDefinitionInterface::CurrencyType;
}

bool RVNumberStringLimits::readLength(const CString& text, uint32_t& length)
{
    CString trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    // Five characters hold at most 99999, so value cannot overflow. 000012 is refused for its six
    // characters although it means 12. A false return leaves length untouched.
    if (trimmed.IsEmpty() || trimmed.GetLength() > 5)
        return false;
    uint32_t value = 0;
    for (int32_t i = 0; i < trimmed.GetLength(); ++i) {
        if (trimmed[i] < u'0' || trimmed[i] > u'9')
            return false;
        value = value * 10 + static_cast<uint32_t>(trimmed[i] - u'0');
    }
    if (value > LongestLength)
        return false;
    length = value;
    return true;
}

UINT RVNumberStringLimits::validate(uint32_t parameterType)
{
    // This test comes before the range test, so the mask is refused with the box unchecked too.
    if (parameterType != 0 && IsPasswordMask(m_editMask))
        return PasswordMaskMessage;
    if (!m_rangeLimit) {
        m_minimum = m_maximum = 0;
        m_minimumLength = m_maximumLength = 0;
        return 0;
    }
    if (isString()) {
        if (!m_editMask.IsEmpty())
            m_minimumLength = m_maximumLength = 0;
        if (m_minimumLength == 0 && m_maximumLength == 0)
            return BothZeroMessage;
        return m_minimumLength > m_maximumLength ? MinimumAboveMaximumMessage : 0;
    }
    return m_maximum < m_minimum ? MinimumAboveMaximumMessage : 0;
}

bool RVNumberStringLimits::isWithinLimits(const CString& valueText) const
{
    if (!m_rangeLimit)
        return true;
    if (valueText.IsEmpty())
        return false;
    if (isString()) {
        // Code points are counted, so a character stored as a surrogate pair counts once.
        const auto length = static_cast<uint32_t>(u_countChar32(valueText.GetString(), valueText.GetLength()));
        return length >= m_minimumLength && length <= m_maximumLength;
    }
    void* value = nullptr;
    // The parsed buffer is this method's to free, on the failing path as well as on the passing
    // one.
    if (ParseValueText(m_valueType, valueText, value) != 0 || !value) {
        FreeValueBuffer(value);
        return false;
    }
    double stored = 0;
    std::memcpy(&stored, value, sizeof stored);
    FreeValueBuffer(value);
    // The parsed double holds hundredths: 1250 is compared as 12.5.
    const double number = stored / 100.0;
    return number >= m_minimum && number <= m_maximum;
}

UINT RVNumberStringLimits::checkDecimals(const CString& valueText, int32_t& decimals) const
{
    // Without settings for the type the text passes and decimals keeps the caller's value.
    const RDFieldFormat* defaults = GetDefaultFieldFormatSettings()->getSettingsForValueType(m_valueType);
    if (!defaults)
        return 0;
    const RDNumericFieldFormat& format = isCurrency() ? defaults->getCurrencyFormat() : defaults->getNumericFormat();
    decimals = std::min<int32_t>(format.getDecimalPlaces(), 15);
    const CString separator = format.getDecimalSymbol().IsEmpty() ? CString(u".") : format.getDecimalSymbol();
    const int32_t at = valueText.Find(separator.GetString());
    if (at < 0)
        return 0;
    int32_t digits = 0;
    // Digits are counted to the end of the text, trailing zeros included: 1.250 has three and
    // fails a format of two.
    for (int32_t i = at + separator.GetLength(); i < valueText.GetLength(); ++i)
        if (valueText[i] >= u'0' && valueText[i] <= u'9')
            ++digits;
    return digits > decimals ? TooManyDecimalsMessage : 0;
}

bool IsPasswordMask(const CString& mask)
{
    return mask.CompareNoCase(u"Password") == 0 || mask == u"*";
}
