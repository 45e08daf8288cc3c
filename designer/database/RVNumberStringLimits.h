#pragma once
// The limits of a number, currency or string parameter's default values:
// the value range of numbers and currency, the length range and the edit
// mask of strings, and the checks the default values dialog makes of them
// and of each value. Checks answer the string id of their message, 0 when
// they pass.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RVNumberStringLimits {
public:
    static constexpr UINT BothZeroMessage = 17237;
    static constexpr UINT MinimumAboveMaximumMessage = 17240;
    static constexpr UINT PasswordMaskMessage = 17287;
    static constexpr UINT TooManyDecimalsMessage = 17569;
    static constexpr uint32_t LongestLength = 65534;

    RVNumberStringLimits() = default;
    // The caller's two doubles: lengths (truncated) for a string, values
    // for the others.
    RVNumberStringLimits(int32_t valueType, int16_t rangeLimit, double minimum, double maximum, const CString& mask);

    bool isString() const;
    bool isCurrency() const;
    // The two limits as the caller takes them back.
    double minimumOut() const { return isString() ? static_cast<double>(m_minimumLength) : m_minimum; }
    double maximumOut() const { return isString() ? static_cast<double>(m_maximumLength) : m_maximum; }

    // A length text of the length edits: false outside 0 to 65534 or no number.
    static bool readLength(const CString& text, uint32_t& length);

    // Before OK or an add: with the box unchecked the limits become 0; a
    // string with a mask has no length limit. 17287 for a non-report
    // parameter with the "Password" mask, 17237 for a checked string box
    // with both lengths 0, 17240 for a minimum above the maximum.
    UINT validate(uint32_t parameterType);
    // The value text lies within the checked limits (none: every text does).
    bool isWithinLimits(const CString& valueText) const;
    // 0, or 17569 when the text has more decimals than the number format
    // of the type shows (`decimals` receives that number).
    UINT checkDecimals(const CString& valueText, int32_t& decimals) const;

    int32_t m_valueType = 11;
    int16_t m_rangeLimit = 0;
    double m_minimum = 0;
    double m_maximum = 0;
    uint32_t m_minimumLength = 0;
    uint32_t m_maximumLength = 0;
    CString m_editMask;
};

// Whether the edit mask keeps a parameter's values hidden ("Password" in
// any case, or "*"): such a parameter takes one discrete value and offers
// no default values.
bool IsPasswordMask(const CString& mask);
