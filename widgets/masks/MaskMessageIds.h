#pragma once
// The string ids of the mask engine's messages, one table for the process
// (CMaskBase::setMessageIds). Each slot's use is named below; an id of 0
// gives an empty message.
#include <array>
#include <cstdint>

struct MaskMessageIds {
    enum Slot : uint8_t {
        PasswordWord,        // not used by the engine
        EmptyValue,          // an empty value; `&` and `C` failures
        EmptyMaskedValue,    // not used by the engine
        NumberRange,         // %1s and %2s: the limits
        StringTooShort,      // %1l: the minimum
        StringTooLong,       // %1l: the maximum, or the display length
        NotDigit,            // `0` failure; a number the reader cannot use
        NotDigitOrSpace,     // `9` failure
        NotDigitSpaceOrSign, // `#` failure
        NotLetter,           // `L`, `?` failure
        NotLetterOrDigit,    // `A`, `a` failure
        DateRange,
        TimeRange,
        DateTimeRange,
        UnreadableDate,      // %1s: the default date picture
        UnreadableTime,      // %1s: the default time picture
        UnreadableDateTime,  // %1s %2s: both pictures
        LongerThanMask,      // %1l: the display length
        NotMaskLiteral,      // literal or separator mismatch
        UnreadableNumber,    // a number text that cannot be converted
        SlotCount
    };
    std::array<uint16_t, SlotCount> ids{};
};

// The table the parameter dialogs install: the engine's messages, with
// real texts also for a text longer than the mask and for a number
// that cannot be converted.
MaskMessageIds StandardMaskMessageIds();
