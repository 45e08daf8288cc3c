#pragma once
// Sets a date format from a date picture such as "dddd, MMMM d, yyyy": d,
// M, y and g are the day, month, year and era letters (case-sensitive),
// anything else is literal text (objects/formats/PictureText.h). The picture is
// split into tokens (objects/formats/RDDateToken.h); the first day of week is
// taken out with its separator and brackets, the first era is taken out,
// and what remains fills, in order, the prefix, the first element, the
// first separator, the second element, the second separator, the third
// element and the suffix. Tokens beyond those places are ignored.
#include "objects/formats/shared/RDDateToken.h"

#include <cstdint>
#include <string_view>

class RDDateFieldFormatInstance;

class DatePictureParser {
public:
    // Reads `picture` for `format`, whose calendar type decides how a
    // two-letter year is written (long in the Japanese and Taiwanese
    // calendars, 3 and 4).
    DatePictureParser(std::u16string_view picture, RDDateFieldFormatInstance& format);

    // Resets the format's elements and sets them from the picture, leaving
    // the Windows-default and calendar types alone. 1 when it was read; 0
    // when the picture is refused (CheckPicture's status is reported) or a
    // token cannot be kept (the format keeps its options).
    uint16_t read();

    // Splits the picture into `tokens`, as read reads it before taking any
    // out; 14594 when a token cannot be made, 14596 when it cannot be kept.
    [[nodiscard]] uint32_t tokenize(RDDateTokenArray& tokens) const;

private:
    [[nodiscard]] uint32_t addToken(RDDateTokenArray& tokens, RDDateToken* token) const;
    void takeDayOfWeek(RDDateTokenArray& tokens) const;
    void takeEra(RDDateTokenArray& tokens) const;
    void takeElements(const RDDateTokenArray& tokens) const;

    std::u16string_view m_picture;
    RDDateFieldFormatInstance& m_format;
};

// Sets `format` from `picture` in the user's calendar: the user's calendar
// type becomes the format's (the localised Gregorian one, 1, when the
// locale does not offer it), then the picture is read. 0 when the locale
// gives no calendar, or as DatePictureParser::read.
uint16_t setFromDatePicture(RDDateFieldFormatInstance& format, std::u16string_view picture);
