#pragma once
// A text broken into the lines that fit a width in the font selected into a
// context, measured as the text is drawn (complex scripts shaped). Every
// window that wraps text takes its lines from here.
//
// A line feed, a carriage return or the pair of them ends a line. Within a
// line the text breaks after a run of spaces or tabs (which hang past the
// line's end and are not part of it, as are the ones that would start the
// next line), and between two characters of the East Asian scripts that are
// written without spaces (but not before their closing punctuation). A word
// wider than the line is broken after the last character that fits, never
// inside a surrogate pair or a character and its marks; a line holds at
// least one character.
#include "platform/gdi/GdiTypes.h"

#include <string>
#include <string_view>
#include <vector>

struct WrappedLine {
    size_t start = 0;  // UTF-16 units into the text
    size_t length = 0; // units of the line, without its break and hanging spaces
};

// The lines of `text` for `width` logical units; a negative width, or a
// context that cannot measure, breaks only at line ends. A text with
// nothing in it is one empty line.
std::vector<WrappedLine> WrapTextLines(HDC dc, std::u16string_view text, int width);
// The texts of the lines.
std::vector<std::u16string> WrappedLineTexts(std::u16string_view text, const std::vector<WrappedLine>& lines);
