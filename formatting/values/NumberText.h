#pragma once
// Numbers, currency amounts, integers and booleans as the texts of a field.
// A number is kept in parts so that a sign or a currency symbol can stand
// at the edge of the field while the digits stay aligned: each of the four
// edge parts comes as a reserve (everything the format can put there, as
// if the value were negative and the symbol shown) and as the text this
// value shows. Numbers and currency amounts are on the scale of 100 (the
// value times 100); integers are multiplied by 100 before they are rounded
// so that every rounding type works on the same scale.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string>

class RDNumericFieldFormatInstance;

struct NumberTextParts {
    std::u16string fixedLeadingReserve;
    std::u16string fixedLeadingText;
    // The leading fixed symbol stands outside the negative sign.
    uint16_t fixedLeadingOutsideSign = 1;
    std::u16string fixedTrailingReserve;
    std::u16string fixedTrailingText;
    uint16_t fixedTrailingOutsideSign = 1;
    std::u16string floatingLeadingReserve;
    std::u16string floatingLeadingText;
    std::u16string floatingTrailingReserve;
    std::u16string floatingTrailingText;
    std::u16string mainText;

    // The whole text as shown: fixed leading, floating leading, main,
    // floating trailing, fixed trailing.
    std::u16string joined() const;
    // Back to the parts of no value, each text keeping its storage: a
    // value is formatted into the parts of the one before. Inline, as it
    // runs for every value, mostly twice.
    void clear()
    {
        fixedLeadingReserve.clear();
        fixedLeadingText.clear();
        fixedTrailingReserve.clear();
        fixedTrailingText.clear();
        floatingLeadingReserve.clear();
        floatingLeadingText.clear();
        floatingTrailingReserve.clear();
        floatingTrailingText.clear();
        mainText.clear();
        fixedLeadingOutsideSign = 1;
        fixedTrailingOutsideSign = 1;
    }
};

// The zero-value text that leaves zero to the number's digits.
inline constexpr const char16_t* DefaultFormatName = u"<Default Format>";

// `hundredths` rounded by rounding type `roundingType` on the scale of 100:
// the magnitude first to 15 significant digits, then types 1 to 8 round
// the fraction to 1e-8 ... 1e-1 of a hundredth, types 9 to 17 the whole
// to 1 ... 1e8 hundredths (9 the real value's hundredths, 11 its units, 17
// its millions); halves go away from zero. Other types only take the 15
// digits.
double RoundValue(double hundredths, int32_t roundingType);

// A number or currency amount (`hundredths`) by `format` into `parts`.
// `showCurrencySymbol` 0 with the format's one symbol per page reserves the
// symbol without showing it; `alignment` 1 (left) merges the floating
// trailing part into the main text and 3 (right) the floating leading
// part. 0, or 30021 when the digits could not be written.
[[nodiscard]] uint32_t FormatNumberParts(double hundredths, const RDNumericFieldFormatInstance& format,
                                         uint16_t showCurrencySymbol, uint32_t alignment, NumberTextParts& parts);
// The same into parts that hold no value (new or cleared, the main text
// empty), for a caller that has just cleared them.
[[nodiscard]] uint32_t FormatNumberIntoClearParts(double hundredths, const RDNumericFieldFormatInstance& format,
                                                  uint16_t showCurrencySymbol, uint32_t alignment,
                                                  NumberTextParts& parts);

// An integer of a signed or an unsigned type by `format`. Signed values are
// rounded by the roundings past their units (a signed 1234 rounded to tens
// prints 1230; finer roundings leave an integer whole) and kept within 32
// bits; unsigned ones are printed as they are whatever the rounding says,
// and never take a sign.
[[nodiscard]] uint32_t FormatIntegerParts(int64_t value, bool isSigned, const RDNumericFieldFormatInstance& format,
                                          uint16_t showCurrencySymbol, uint32_t alignment, NumberTextParts& parts);
// The same into parts that hold no value.
[[nodiscard]] uint32_t FormatIntegerIntoClearParts(int64_t value, bool isSigned,
                                                   const RDNumericFieldFormatInstance& format,
                                                   uint16_t showCurrencySymbol, uint32_t alignment,
                                                   NumberTextParts& parts);

// `hundredths` with the digits a number field of `format` shows for it: the
// same rounding to the same decimals as FormatNumberParts, the same
// fixed or exponent form, written plainly with "." before the decimals and
// a leading "-" below zero; none of the format's symbols, separators, sign
// forms, prefix, suffix or zero text. The host's listings print summaries
// so, to agree with the pages to the last digit. 0, or 30021.
[[nodiscard]] uint32_t FormatPlainNumberText(double hundredths, const RDNumericFieldFormatInstance& format,
                                             std::u16string& text);
// An integer the same way: a signed one rounded as FormatIntegerParts
// rounds it, without the zeros of the format's decimals.
[[nodiscard]] uint32_t FormatPlainIntegerText(int64_t value, bool isSigned, const RDNumericFieldFormatInstance& format,
                                              std::u16string& text);

// The boolean text of output type `outputType` (0 True/False, 1 T/F, 2
// Yes/No, 3 Y/N, 4 1/0) from the string resources; 30020 when the
// resource is missing.
[[nodiscard]] uint32_t FormatBooleanText(bool value, int32_t outputType, CString& text);
