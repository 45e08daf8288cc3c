#pragma once
// How many characters a date, time or date-time text written by a format
// string can have at most: what the string-size deducer needs for ToText
// of a date, time or date-time with a constant format. The date text
// itself belongs to the evaluator's formatting, which installs its measure
// here; while none is installed such a text counts as unbounded.
#include "formula/types/FLValueType.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class FLDateTimeFormatMeasure {
public:
    virtual ~FLDateTimeFormatMeasure() = default;
    // The most characters `format` writes for a value of `type` (date,
    // time or dateTime), an AM or PM text counting at least
    // `amPmCharacters` (the longer of the call's constant texts, at least
    // 10; 0 for a date); 0 when it cannot be told.
    virtual uint32_t measureDateTimeFormat(FLValueType type, const CString& format, uint32_t amPmCharacters) const
        = 0;
};

// Installs `measure` (kept alive by the caller while installed; none
// uninstalls) and returns the one installed before.
const FLDateTimeFormatMeasure* SetDateTimeFormatMeasure(const FLDateTimeFormatMeasure* measure);
// The installed measure; none while none is.
const FLDateTimeFormatMeasure* GetDateTimeFormatMeasure();
