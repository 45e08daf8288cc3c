#pragma once
// The text of a single value outside any field object, in the default
// field formats of its value type (objects/formats/VDefaultFieldFormatSettings.h),
// the designer's sample values, and the first or last date or time of the
// grouping period that holds a value.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class PFFormattedFieldValue;
class RDFieldFormat;
class RDFontColour;
class RDReportObjectFormatInstance;
class RDNumericFieldFormatInstance;

namespace ValueTextFlags {
// Every significant decimal of a number or currency amount.
inline constexpr uint32_t AllDecimals = 0x1;
// Dates in the default date format as it stands, not in the forced
// numeric form (long year, numeric month, no day of week).
inline constexpr uint32_t DefaultDateForm = 0x2;
} // namespace ValueTextFlags

// The text of the value of `valueType` at `data`. A null pointer gives the
// empty text and true. The null date is "0/0/0", the null time "12:00:00"
// and a space and the AM text on a 12-hour default (else "0:00:00"); a
// date-time is its date (or "0/0/0") and a space, then its time, both by
// the date-time type's default format. No-break spaces become spaces.
// False, with `text` unchanged, when nothing could be made, and for memos,
// BLOBs and the types past 15.
bool FormatValueText(int32_t valueType, const void* data, CString& text, uint32_t flags);
// The same with the empty text for null dates and times, dates always in
// the forced form, a date-time's midnight and missing date left out, and
// numbers never widened.
bool FormatValueTextOrEmpty(int32_t valueType, const void* data, CString& text);

// Widens `format`'s decimal places to the significant decimals of
// `hundredths`, and its rounding to match.
void FitDecimalsToValue(RDNumericFieldFormatInstance& format, double hundredths);

// The designer's sample of a field of `valueType` that is `fieldLength`
// bytes long, by `format`: -55, -5555, -5555555, -55,555.56, True, 1 March
// 1999, 13:23:45, or X repeated.
[[nodiscard]] uint32_t FormatSampleValue(PFFormattedFieldValue& value, int32_t valueType, uint32_t fieldLength,
                                         uint32_t alignment, uint16_t canGrow, const RDFieldFormat& format);

// The sample by the object format's horizontal alignment, without growing,
// in `fontColour` (resolved for the record by the caller), of which the
// value holds a use.
[[nodiscard]] uint32_t FormatSampleText(PFFormattedFieldValue& value, int32_t valueType, uint32_t fieldLength,
                                        const RDReportObjectFormatInstance& objectFormat, const RDFieldFormat& format,
                                        RDFontColour* fontColour);

// The first (or with `useEnd` the last) date or time of the period of
// group condition `condition` that holds the value at `data` (dates 0
// daily to 7 annually, times 0 by second to 3 by AM/PM, date-times the date
// conditions and the time ones as 8 to 11), as a new value buffer in
// `result` (none for other types or conditions). With `adjustFormat`
// `format` stops showing what the period hides. 0, or 14594.
[[nodiscard]] uint32_t ComputeGroupPeriodValue(const void* data, int32_t valueType, int32_t condition,
                                               void*& result, RDFieldFormat* format, uint16_t useEnd,
                                               uint16_t adjustFormat);
