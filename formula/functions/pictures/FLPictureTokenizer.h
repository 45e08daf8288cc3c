#pragma once
// Date and time pictures such as "dd-MMM-yyyy" or "h:mm tt", split into
// tokens: runs of one field letter that name a field, and literal text.
//
// Tokenizing, with date letters (y, M, d) and time letters (h, H, m, s, t)
// each allowed or not:
//  1. A double quote or an apostrophe opens a literal that runs to the next
//     same character, which is dropped; a picture ending inside it fails.
//  2. An allowed letter starts a run of that same letter (case counts: "M"
//     is the month, "m" the minute); the run must be one of the field
//     texts of FLPictureTokenKind, else the picture fails ("yyy", "y").
//  3. Any other character starts a literal running to the end, a quote or
//     an allowed letter. Letters not allowed are literal text.
// A token holds at most FLPictureTokenTextRoom units; longer literals are
// split, which formats the same.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace FLPictureTokenKind {
constexpr uint16_t ShortYear = 0;        // yy: year mod 100, 2 digits
constexpr uint16_t Year = 1;             // yyyy
constexpr uint16_t Month = 2;            // M
constexpr uint16_t Month2 = 3;           // MM
constexpr uint16_t AbbreviatedMonth = 4; // MMM
constexpr uint16_t MonthName = 5;        // MMMM
constexpr uint16_t Day = 6;              // d
constexpr uint16_t Day2 = 7;             // dd
constexpr uint16_t AbbreviatedDay = 8;   // ddd
constexpr uint16_t DayName = 9;          // dddd
constexpr uint16_t Hour12 = 10;          // h: 1 to 12
constexpr uint16_t Hour12Two = 11;       // hh
constexpr uint16_t Hour24 = 12;          // H: 0 to 23
constexpr uint16_t Hour24Two = 13;       // HH
constexpr uint16_t Minute = 14;          // m
constexpr uint16_t Minute2 = 15;         // mm
constexpr uint16_t Second = 16;          // s
constexpr uint16_t Second2 = 17;         // ss
constexpr uint16_t AmPmLetter = 18;      // t: first unit of the AM or PM text
constexpr uint16_t AmPm = 19;            // tt
constexpr uint16_t Literal = 20;
} // namespace FLPictureTokenKind

constexpr size_t FLPictureTokenTextRoom = 14;

// The errors of pictures that cannot be applied, by the kind of value.
namespace FLPictureError {
constexpr uint32_t BadNumber = 29337; // "Bad number format string."
constexpr uint32_t BadDate = 29338;
constexpr uint32_t BadTime = 29339;
constexpr uint32_t BadDateTime = 29340;
} // namespace FLPictureError

struct FLPictureToken {
    uint16_t kind = FLPictureTokenKind::Literal;
    std::u16string text;
};

// True for the kinds of date fields (0 to 9).
bool IsDatePictureToken(uint16_t kind);

// Splits `picture` into `tokens` (replacing what they held). 0 on success;
// `badPictureId` for a picture that fails; 14594 when memory runs out.
[[nodiscard]] uint32_t TokenizePicture(std::u16string_view picture, bool datesAllowed, bool timesAllowed,
                                       std::vector<FLPictureToken>& tokens, uint32_t badPictureId);

// The largest number of units a date-time picture can produce, dates and
// times both allowed: the fields' widest texts (a day name counts 14, an
// abbreviated one 18, a month name 25, an abbreviated one 11), literals
// and "tt" by their own length. 65534 for a picture that fails.
uint32_t MeasureDateTimePicture(std::u16string_view picture);
