#pragma once
// Laying out a number already written as text ("1234.5", "-7", "1.5e+20",
// "." as its decimal point) by a numeric picture such as "#,##0.00".
//
// The picture holds only "#", "0", "," and "."; at least one "#" or "0", at
// most one ".", and a "," only after a "#" or "0" and before the ".".
// Fraction digits are rounded (halves away from zero, a carry running on
// into the integer digits) or padded to the fraction picture ("0" pads with
// zeros, "#" with spaces); the integer digits fill the integer picture from
// the right ("0" pads with zeros, "#" with spaces), and digits beyond it
// take added "#" positions, over which a picture with a "," repeats the
// group of its leftmost ",". A "," writes `thousands` once a digit has been
// written, unless the number has an exponent. A sign stands just before the
// first character that is not a space, and goes when the rounded digits are
// all zeros. With an exponent the text loses its trailing spaces and the
// exponent follows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The fraction positions of `picture`: what follows its ".", if any.
size_t NumberPictureDecimals(std::u16string_view picture);

// 0 with the text in `out`; 29337 "Bad number format string." for a picture
// or number text outside the rules; 14594 when memory runs out.
[[nodiscard]] uint32_t MergeNumberWithPicture(std::u16string_view number, std::u16string_view picture,
                                              std::u16string_view thousands, std::u16string_view decimal,
                                              std::u16string& out);
