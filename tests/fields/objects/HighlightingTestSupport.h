#pragma once
// Reading the payload of a highlighting constant in tests, whatever its
// class: 0 (or empty) for a payload the class has not.
#include "fields/objects/HighlightingValue.h"

namespace highlightingtest {

inline double numberOf(const HighlightingValue* value)
{
    if (const auto* number = dynamic_cast<const HighlightingNumberValue*>(value))
        return number->number;
    const auto* amount = dynamic_cast<const HighlightingCurrencyValue*>(value);
    return amount ? amount->number : 0;
}

inline uint16_t integerFlagOf(const HighlightingValue* value)
{
    const auto* number = dynamic_cast<const HighlightingNumberValue*>(value);
    return number ? number->integerFlag : 0;
}

inline uint32_t dateOf(const HighlightingValue* value)
{
    if (const auto* date = dynamic_cast<const HighlightingDateValue*>(value))
        return date->date;
    const auto* dateTime = dynamic_cast<const HighlightingDateTimeValue*>(value);
    return dateTime ? dateTime->date : 0;
}

inline uint32_t timeOf(const HighlightingValue* value)
{
    if (const auto* time = dynamic_cast<const HighlightingTimeValue*>(value))
        return time->time;
    const auto* dateTime = dynamic_cast<const HighlightingDateTimeValue*>(value);
    return dateTime ? dateTime->time : 0;
}

inline uint16_t truthOf(const HighlightingValue* value)
{
    const auto* truth = dynamic_cast<const HighlightingBooleanValue*>(value);
    return truth ? truth->truth : 0;
}

inline CString textOf(const HighlightingValue* value)
{
    const auto* text = dynamic_cast<const HighlightingStringValue*>(value);
    return text ? text->text : CString();
}

inline uint16_t kindOf(const HighlightingValue* value)
{
    return value ? value->getClassCode() : 0;
}

// Whether two values are of one class and compare equal (null with null).
inline bool sameValue(const HighlightingValue* left, const HighlightingValue* right)
{
    return left == right || (left && right && left->isEqual(*right));
}

} // namespace highlightingtest
