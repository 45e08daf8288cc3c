#pragma once
// A formatted value laid out in its field: strings broken into lines that
// fit the field's width and the space left on the page, single-line texts
// cut to the width, the nine parts of a number or the lines of a string
// drawn with their alignment and indents (a number that does not fit and
// may not be clipped becomes a row of "#"), the bounds of what is drawn,
// and text search. Lengths are twips; text is measured and drawn through a
// ValueTextSurface, which a drawing port with a selected font stands
// behind.
#include "formatting/values/NumberText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where a value's text is measured and drawn, in the font of the value.
class ValueTextSurface {
public:
    virtual ~ValueTextSurface() = default;
    // Makes the value's font current; false when it cannot be selected.
    virtual bool prepare() { return true; }
    virtual int32_t textWidth(std::u16string_view text) = 0;
    // The font's height plus its external leading.
    virtual int32_t lineHeight() = 0;
    // 0 when the font does not say; no character limit then.
    virtual int32_t averageCharWidth() = 0;
    // Draws `text` with its left end at `x` and its top at `y`, clipped to
    // `clip` (left, top, right, bottom).
    virtual void drawText(int32_t x, int32_t y, std::u16string_view text, const int32_t (&clip)[4]) = 0;
    // The number of leading characters of `text` that fit into `width`;
    // by default measured character by character.
    virtual size_t fit(std::u16string_view text, int32_t width);
};

// One line of a broken string.
struct PFFormattedLine {
    std::u16string text;
    // Index of the line's first character in the value's text.
    uint16_t startIndex = 0;
    // The line ends at a line break or at the end of the text.
    uint16_t endsParagraph = 0;
};

// A line's text as it is kept: a line that does not end a paragraph loses
// its trailing blanks; an empty line, or one the text ends right after,
// ends one.
PFFormattedLine MakeFormattedLine(std::u16string_view text, uint16_t startIndex, bool endsParagraph,
                                  bool textEndsAfter);

// What line breaking reads and changes.
struct LineBreaking {
    int32_t boxWidth = 0;
    // In: the field's height; out: grown to the lines or shrunk to them.
    int32_t boxHeight = 0;
    uint16_t canGrow = 1;
    int32_t spaceLeft = 0;
    int32_t firstLineIndent = 0;
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    // 0: no limit.
    uint16_t maxLines = 0;
    // In: where a continued string starts; out: where the text not yet
    // placed begins.
    uint16_t startCharIndex = 0;
    // Lines shown on earlier pages (they count against the limit).
    uint16_t firstLineNumber = 0;
    int32_t heightShown = 0;
    // Out: not all lines fitted into the space left.
    uint16_t linesTruncated = 0;
};

// Breaks `text` into `lines`, or, without a surface or with an empty box
// (and no growing), leaves it whole in `mainText` (at most 32,766
// characters). A surrogate pair is never split.
void BreakIntoLines(std::u16string_view text, ValueTextSurface* surface, LineBreaking& breaking,
                    std::vector<PFFormattedLine>& lines, std::u16string& mainText);

// The characters of `text` that fit into `width`, and one more when not
// all fit and the fitting part is narrower than the width (a partly
// visible last character stays).
std::u16string TruncateToWidth(std::u16string_view text, ValueTextSurface& surface, int32_t width);

// A value to draw.
struct ValueTextLayout {
    const NumberTextParts* parts = nullptr;
    const std::vector<PFFormattedLine>* lines = nullptr;
    // 1 left, 2 centred, 3 right, 4 justified; 0 draws no parts.
    uint32_t alignment = 1;
    uint16_t allowFieldClipping = 1;
    int32_t firstLineIndent = 0;
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    // 0, 90 (the text runs up the field, turned about its left-bottom
    // corner) or 270 (down it, turned about its right-top corner); the
    // surface draws in a font turned the same way.
    uint16_t rotation = 0;
};

// Draws the value in (left, top, right, bottom); `drawn` receives the
// bounds of what was drawn. With `draw` false only the bounds are made.
void DrawValueText(const ValueTextLayout& layout, ValueTextSurface& surface, const int32_t (&rect)[4],
                   int32_t (&drawn)[4], bool draw = true);

// The index of `what` in `text` (no-break spaces as spaces) from
// `position` on; false when it is not there or runs past the end.
bool FindValueText(std::u16string_view text, std::u16string_view what, uint32_t& position, bool matchCase);
