#pragma once
// Drawing an analysed string: its runs through the drawing layer's glyph
// runs, with the selection highlighted and the hot key underlined.
#include "platform/uniscribe/ScriptStringAnalysis.h"

namespace usp {

// The highlight of selected text: the background behind it, and its text
// unless the string is drawn disabled.
constexpr COLORREF highlightColor = RGB(0, 120, 215);
constexpr COLORREF highlightTextColor = RGB(255, 255, 255);

// Draws the kept characters from (x, y) with the context's text alignment
// for the whole string. Characters [selectionStart, selectionEnd) are drawn
// over the highlight colour, in the highlight text colour unless disabled.
// Runs of one face are drawn as one glyph run; when fallback faces take
// part, every run is placed on the context font's baseline. False when
// drawing a run failed.
bool drawString(const ScriptStringAnalysis& analysis, int32_t x, int32_t y, UINT options, const RECT* clip,
                int32_t selectionStart, int32_t selectionEnd, bool disabled);

} // namespace usp
