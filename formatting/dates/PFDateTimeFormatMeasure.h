#pragma once
// The formatting layer's answer to the string-size deducer: how many
// characters ToText can write for a date, time or date-time by a picture.
// Each field counts its widest text: a year with its sign (a year is 16
// bits, so "-32768"), two digits for the other numbers, the longest month
// and day names of the user's locale (where the picture writer takes them
// from), and for "tt" the longest of the default AM and PM texts (ToText's
// when the call gives none) and the width the deducer gives for the call's
// own. Literal text counts as written.
#include "formula/strings/FLDateTimeFormatMeasure.h"

#include <string_view>

// The widest texts of the fields whose width depends on the locale or the
// default formats.
struct DateTimeFieldWidths {
    uint32_t monthName = 0;
    uint32_t abbreviatedMonth = 0;
    uint32_t dayName = 0;
    uint32_t abbreviatedDay = 0;
    uint32_t amPm = 0;
};

// The widths of the user's locale and of the default format of `type`
// (time or dateTime; a date's picture has no AM/PM field).
DateTimeFieldWidths CurrentDateTimeFieldWidths(FLValueType type);

// The most characters `picture` writes for a value of `type` (date letters
// for a date, time letters for a time, both for a dateTime, as ToText reads
// them) with fields as wide as `widths`; 0 for a picture ToText refuses
// (empty or not tokenizing) or another type.
uint32_t MeasurePictureWidth(FLValueType type, std::u16string_view picture, const DateTimeFieldWidths& widths);

class PFDateTimeFormatMeasure : public FLDateTimeFormatMeasure {
public:
    // By the widths as they are at the call, AM and PM at least
    // `amPmCharacters` wide.
    uint32_t measureDateTimeFormat(FLValueType type, const CString& format, uint32_t amPmCharacters) const override;
};

// Installs the process-wide measure for the deducer.
void InstallFormattingDateTimeFormatMeasure();
