#pragma once
// Where a line of a field's or text object's text stands and where it is
// cut off, for every drawing of a page: the formatted page drawn through a
// port (render, print) and a format library drawing the page's
// encapsulated form (PDF), which has only the line's metrics and its
// paragraph's spacing. The two draw the same only while they answer these
// alike, so both ask here. Header only, for the engine and the libraries.
//
// A value's text (a number's, a date's) is cut at its object's rectangle.
// A line of a laid-out text (a text object, a string field) is cut at the
// object's sides and at its own height: a line that starts inside the
// object is drawn whole in height, one that starts at or below its bottom
// is not drawn. Twips, from any origin.
#include <cstdint>

namespace exportlibs {

// Line spacing as a paragraph gives it: exact (the line's height in
// twips) or a multiple of the font's height in 16.16.
constexpr uint32_t SingleLineSpacing = 0x10000;

struct TextLineClip {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
};

// The height of a laid-out line of these metrics: the exact height, or the
// multiple of ascent + descent truncated.
constexpr int32_t LaidOutLineHeight(bool exactSpacing, uint32_t spacing, int32_t ascent, int32_t descent)
{
    if (exactSpacing)
        return static_cast<int32_t>(spacing);
    return static_cast<int32_t>(static_cast<int64_t>(ascent + descent) * spacing / SingleLineSpacing);
}

// How far the line's baseline lies below its top: its ascent, or under
// exact spacing what the height leaves above its descent.
constexpr int32_t LaidOutLineAscent(bool exactSpacing, uint32_t spacing, int32_t ascent, int32_t descent)
{
    return exactSpacing ? static_cast<int32_t>(spacing) - descent : ascent;
}

// Whether a laid-out line whose top is `lineTop` is drawn in a text whose
// room ends at `bottom`.
constexpr bool LaidOutLineShown(int32_t lineTop, int32_t bottom)
{
    return lineTop < bottom;
}

// Where such a line is cut: between the text's sides `left` and `right`,
// over its own height from its top.
constexpr TextLineClip LaidOutLineClip(int32_t left, int32_t right, int32_t lineTop, int32_t lineHeight)
{
    return TextLineClip{left, lineTop, right, lineTop + lineHeight};
}

} // namespace exportlibs
