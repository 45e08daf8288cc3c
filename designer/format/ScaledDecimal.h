#pragma once
// A number typed into a dialog, kept as its decimal digits so that scaling
// it to a whole unit (twips, hundredths) is exact: 2.3 inches in hundredths
// is 230, which a binary double would make 229.99... and truncate to 229.
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct ScaledDecimal {
    // The digits as one integer, and how many of them follow the separator.
    int64_t digits = 0;
    int32_t decimals = 0;
    bool negative = false;

    // The text with blanks around it: an optional sign, digits and at most
    // one `decimalChar` followed by digits; at least one digit and at most
    // 12 in all. False (the value left as it was) for anything else.
    bool parse(const CString& text, char16_t decimalChar);

    // The value times numerator / denominator, truncated towards zero or
    // rounded half away from zero, by integer arithmetic.
    int64_t truncated(int64_t numerator, int64_t denominator = 1) const;
    int64_t rounded(int64_t numerator, int64_t denominator = 1) const;

    // The value as a double, for comparing against a range.
    double value() const;
};
