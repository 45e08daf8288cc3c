#pragma once
// Date and time pictures ("yyyy", "MM", "dd", "HH", "mm", "ss", "tt") of
// the default field formats (objects/formats/VDefaultFieldFormatSettings.h),
// for the dialogs and editors that show or read dates in the report's
// default form. The builders answer an empty text when the default
// settings cannot be had.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDDateFieldFormatInstance;
class RDTimeFieldFormatInstance;

// The picture of the default short date, or of the long date when
// `longForm` is set: the year always as "yyyy", the month as "M" (numeric),
// "MM" (with a leading zero or a name) or not at all, the day as "d", "dd"
// or not at all, in the format's order with its separators where the date
// shows them; each separator in apostrophes when `quoteSeparators` is set,
// else the whole picture in capitals. With `localized` the parts are the
// language's (string resources 17584 to 17588). `notRead` is not read.
void BuildDatePattern(CString& out, uint16_t quoteSeparators, uint16_t notRead, uint16_t localized,
                      uint16_t longForm);
// The quoted, not localized picture of the default date with the era of
// the long date's calendar: for a calendar counted in eras with a short or
// long era the long date's picture with "gg " or "gggg " in place of its
// first two characters; else the short date's picture.
void BuildDefaultDatePattern(CString& out);
// The picture of the default time, or of the default date-time's time part
// with `fromDateTime`: the hour "HH" or "H" on the 24-hour clock, "hh" or
// "h" on the 12-hour one, minutes "mm" or "m", seconds "ss" or "s", each
// left out when the format does not show it, the separators as the time
// shows them, and on the 12-hour clock "tt" after or before the time with a
// space between. Quoted or in capitals as above; localized from string
// resources 17591 to 17599.
void BuildTimeFormatPattern(CString& out, uint16_t quoteSeparators, uint16_t fromDateTime, uint16_t localized);

// The pictures of a given date or time sub-format, by the rules above.
CString DatePatternOf(const RDDateFieldFormatInstance& format, bool quoteSeparators, bool localized);
CString TimePatternOf(const RDTimeFieldFormatInstance& format, bool quoteSeparators, bool localized);
