#pragma once
// The start and end limits of a date, time or date-time parameter's
// default values, and its values as the default values dialog handles
// them: a date is a day number, a time the seconds of the day, a date-time
// both; a time compared as a date-time lies on 1998-01-01 and a date at
// midnight. The eight limit words are those the definition dialog keeps
// (start and end date, start and end time, start and end date-time as
// pairs), each -1 when not set. Checks answer the string id of their
// message, 0 when they pass.
#include "data/parameters/CPickList.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class RVDateTimeLimits {
public:
    static constexpr UINT MinimumAboveMaximumMessage = 17240;
    static constexpr UINT DateOutsideMessage = 18054;
    static constexpr UINT TimeOutsideMessage = 18055;
    static constexpr UINT DateTimeOutsideMessage = 18056;
    static constexpr int32_t Unset = -1;
    static constexpr int32_t LongestText = 100;

    // A moment as a date-time; invalid when either part is missing.
    struct Moment {
        int32_t day = Unset;
        int32_t seconds = Unset;
        bool valid() const { return day >= 0 && seconds >= 0; }
    };

    RVDateTimeLimits() = default;
    RVDateTimeLimits(int32_t valueType, int16_t rangeLimit, const int32_t (&words)[8]);

    // Day number of 1998-01-01, on which times are placed.
    static int32_t timeDay();

    // The start and end limit of the value type as moments.
    Moment start() const;
    Moment end() const;
    void setStart(Moment moment);
    void setEnd(Moment moment);

    // 17240 when the box is checked and the start lies after the end.
    UINT validate() const;
    // 0 when the value lies within the checked limits; else the message
    // of the type, `first` and `last` the limits as texts. A missing value
    // gives the message with empty texts.
    UINT checkValue(const CPromptValueData& value, CString& first, CString& last) const;

    // The value's moment: its day number and seconds (a time on 1998-01-01,
    // a date at midnight); invalid for a missing value.
    static Moment momentOf(const CPromptValueData& value);
    // A new value of the type at the moment; its text in the user's locale.
    static std::unique_ptr<CPromptValueData> makeValue(int32_t valueType, Moment moment, const CString& description);
    // The moment as the type shows it in the user's locale (date, time, or
    // the date, a blank and the time), at most 100 characters; empty when
    // the moment is invalid.
    static CString formatMoment(int32_t valueType, Moment moment);
    // Earlier, equal: on valid moments only, never true with an invalid one.
    static bool earlier(Moment a, Moment b);
    static bool equal(Moment a, Moment b);

    int32_t m_valueType = 9;
    int16_t m_rangeLimit = 0;
    int32_t m_words[8] = {Unset, Unset, Unset, Unset, Unset, Unset, Unset, Unset};
};
