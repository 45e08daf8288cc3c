#pragma once
// The platform's date and time pictures ("M/d/yyyy", "h:mm:ss tt") made from
// ICU's date patterns ("M/d/yy", "h:mm:ss a").
#include <string>
#include <string_view>

// Eras become "gg", years always "yyyy", months "M" to "MMMM" (narrow names
// "MMM"), days "d" or "dd", weekdays "ddd" or (full) "dddd", hours "h", "hh",
// "H" or "HH", minutes and seconds "m", "mm", "s", "ss", day periods "tt".
// Other fields (time zones, fractions of seconds, weeks ...) are dropped, and
// the picture is trimmed of the white space that leaves at its ends. Literal
// text is kept, in quotes when it has letters or quotes, with the no-break
// spaces of ICU's patterns as plain spaces.
std::u16string DatePictureFromPattern(std::u16string_view pattern);

// The literal text between the first two fields of a picture, without its
// quotes and format characters (such as direction marks): "/" for "M/d/yyyy",
// ":" for "h:mm:ss tt". Empty when the picture has fewer than two fields.
std::u16string PictureSeparator(std::u16string_view picture);
