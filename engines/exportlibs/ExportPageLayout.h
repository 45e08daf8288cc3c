#pragma once
// How a page model's text lines come from a text's layout and from a
// value's text, for both makers of the model: the PDF library reading an
// encapsulated page and the engine filling the model from the formatted
// page. The two draw the same only while they build lines alike, so both
// build them here. Header only.
#include "engines/exportlibs/ExportPageModel.h"
#include "engines/exportlibs/TextLineClip.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace exportlibs {

// 11,650 inches: no position or size on a page lies beyond it.
constexpr int32_t MaxPageCoordinate = 1 << 24;

// One line of a laid-out text as its layout gives it: its baseline from
// the text's top, its metrics, its paragraph's spacing, alignment and left
// indent, and its pieces.
struct EpfLayoutLine {
    int32_t baseline = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t width = 0;
    bool exactSpacing = false;
    uint32_t spacing = SingleLineSpacing;
    uint16_t alignment = EpfAlign::Default;
    int32_t leftIndent = 0;
    std::vector<EpfTextSegment> segments;
};

// A run of text in font `font`.
inline void EpfAddTextRun(std::vector<EpfTextSegment>& segments, uint16_t font, std::string text)
{
    EpfTextSegment segment;
    segment.font = font;
    segment.text = std::move(text);
    segments.push_back(std::move(segment));
}

// A tab: the unit just opened starts at it and goes to its stop (false,
// nothing added); any other tab stands as a space (true).
inline bool EpfAddTabRun(std::vector<EpfTextSegment>& segments, uint16_t font)
{
    if (!segments.empty() && segments.back().tabMode != 0 && segments.back().text.empty()
        && !segments.back().tabbed) {
        segments.back().tabbed = true;
        return false;
    }
    EpfAddTextRun(segments, font, std::string(" "));
    return true;
}

// The part of the line from a tab stop of `mode` at `anchor` twips.
inline void EpfAddTabUnit(std::vector<EpfTextSegment>& segments, uint16_t mode, int32_t anchor)
{
    EpfTextSegment unit;
    unit.tabMode = mode;
    unit.anchor = anchor;
    segments.push_back(std::move(unit));
}

// A laid-out line placed in its object's `frame`, `top` twips of its text
// above the frame (an earlier page showed them), into `line` (whose room
// is reused): it stands and is cut as the page's own drawing places it.
inline void EpfPlaceLayoutLine(const EpfLayoutLine& from, const EpfRectangle& frame, int32_t top,
    uint16_t objectAlignment, EpfTextLine& line)
{
    line.x = frame.x + from.leftIndent;
    line.width = std::max(0, frame.width - from.leftIndent);
    const int32_t lineTop = frame.y + from.baseline - from.ascent - top;
    // A damaged page's spacing may give any height; a page's lines are
    // never taller than a page.
    const int32_t height = std::clamp(
        LaidOutLineHeight(from.exactSpacing, from.spacing, from.ascent, from.descent), 0, MaxPageCoordinate);
    line.top = 0;
    line.line = 0;
    line.baseline = lineTop + LaidOutLineAscent(from.exactSpacing, from.spacing, from.ascent, from.descent);
    line.baselineKnown = true;
    line.clip = EpfRectangle();
    if (LaidOutLineShown(lineTop, frame.y + frame.height)) {
        const TextLineClip clip = LaidOutLineClip(frame.x, frame.x + frame.width, lineTop, height);
        line.clip = clip.isEmpty() ? EpfRectangle{clip.left, clip.top, 0, 0}
                                   : EpfRectangle{clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top};
    }
    line.alignment = from.alignment != EpfAlign::Default ? from.alignment : objectAlignment;
    line.segments = from.segments;
}

// A value's text broken at its line ends (a carriage return and line feed
// end one line together), stacked in `frame` from stack line `number` on
// and cut at the frame; the first `skip` lines are left out (an earlier
// page showed them), empty lines take a place but give no line. Each line
// is filled into the line `next` gives (whose room is reused), none to
// stop.
template <class Next>
bool EpfStackTextLines(const std::string& text, const EpfRectangle& frame, uint32_t number, uint32_t skip,
    uint16_t font, uint16_t alignment, Next&& next)
{
    size_t start = 0;
    for (uint32_t index = 0; start <= text.size(); ++index) {
        size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string::npos)
            stop = text.size();
        if (index >= skip && stop == start) {
            ++number;
        } else if (index >= skip) {
            EpfTextLine* out = next();
            if (!out)
                return false;
            out->x = frame.x;
            out->width = frame.width;
            out->top = frame.y;
            out->baseline = 0;
            out->baselineKnown = false;
            // Stacked lines have no height of their own on the page.
            out->clip = frame;
            out->line = number++;
            out->alignment = alignment;
            out->segments.resize(1);
            EpfTextSegment& segment = out->segments.front();
            segment.font = font;
            segment.text.assign(text, start, stop - start);
            segment.tabbed = false;
            segment.tabMode = 0;
            segment.anchor = 0;
        }
        if (stop < text.size() && text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n')
            ++stop;
        start = stop + 1;
    }
    return true;
}

} // namespace exportlibs
