#pragma once
// Formatting dates, times and date-times by a picture (FLPictureTokenizer.h).
// Dates are day numbers, times seconds since midnight; a null part
// (0xFFFFFFFF) writes its fields as nothing. Month and day names come from
// the user's locale; the AM and PM texts are the caller's.
//
// Each returns 0 with the text in `out`, the bad-picture error of its kind
// (29338 date, 29339 time, 29340 date-time) for a picture that does not
// tokenize, or 14594 "Memory full."; `out` is left alone on failure.
#include <cstdint>
#include <string>
#include <string_view>

// Where the AM and PM texts come from. Those a formula writes are used as
// they stand. The default time format's (" AM", " PM") carry a space to
// follow a time directly; in a picture their spaces are written only where
// the picture has none: a leading one not at the start nor after a space
// of the picture, a trailing one not before a space ("h:mm tt" and
// "h:mmtt" give "2:07 PM", "tt h:mm" "PM 2:07"); t writes the leading
// space so kept and their first letter.
enum class FLAmPmTexts { AsWritten, FromDefaults };

// Date letters only; time letters are literal text.
[[nodiscard]] uint32_t FormatDateByPicture(uint32_t date, std::u16string_view picture, std::u16string& out);
// Time letters only: h and hh count 12, 1 to 11 (0 shown as 12); t and tt
// write `amText` before noon and `pmText` from noon on.
[[nodiscard]] uint32_t FormatTimeByPicture(uint32_t time, std::u16string_view picture, std::u16string_view amText,
                                           std::u16string_view pmText, std::u16string& out,
                                           FLAmPmTexts texts = FLAmPmTexts::AsWritten);
// Both: date fields from `date`, time fields from `time`.
[[nodiscard]] uint32_t FormatDateTimeByPicture(uint32_t date, uint32_t time, std::u16string_view picture,
                                               std::u16string_view amText, std::u16string_view pmText,
                                               std::u16string& out, FLAmPmTexts texts = FLAmPmTexts::AsWritten);
