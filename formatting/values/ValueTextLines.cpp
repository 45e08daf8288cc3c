/*
 * Breaks a value's text into lines, draws lines or number parts into a field, and searches in
 * value text. BreakIntoLines measures tokens on a surface and records in LineBreaking where it
 * stopped, so that a later call can go on from there. DrawValueText takes the finished lines, or
 * the parts of a number when there are none, and places them by alignment; turned fields are laid
 * out as if upright and mapped to the page by TurnedSurface. Cuts made by character count keep
 * surrogate pairs whole.
 */
#include "formatting/values/ValueTextLines.h"

#include "platform/nls/CaseMapping.h"

#include <algorithm>

namespace {

using Text = std::u16string;
using View = std::u16string_view;

constexpr size_t LongestLineText = 32766;

bool isLineBreakCharacter(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

bool isLineBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool isLeadingSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isTrailingSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// `count` leading characters of `text`, moved back off the middle of a
// surrogate pair (or on past it when that would leave nothing).
size_t wholeCharacters(View text, size_t count)
{
    count = std::min(count, text.size());
    // With a pair at indexes 2 and 3, a count of 3 goes back to 2; with a pair at the very start,
    // a count of 1 goes on to 2, so a caller asking for at least one character still moves
    // forward.
    if (count > 0 && count < text.size() && isLeadingSurrogate(text[count - 1]) && isTrailingSurrogate(text[count]))
        count = count > 1 ? count - 1 : 2;
    return count;
}

Text cutToLongestLine(View text)
{
    return Text(text.substr(0, wholeCharacters(text, LongestLineText)));
}

Text lineTabsToSpaces(View text)
{
    Text out(text);
    std::replace(out.begin(), out.end(), u'\t', u' ');
    return out;
}

enum class TokenKind { LineBreak, Blanks, Word };

struct Token {
    TokenKind kind;
    size_t length;
};

// Needs p inside the text. The token is then at least one character long, which keeps the loop in
// BreakIntoLines advancing.
Token nextLineToken(View text, size_t p)
{
    const char16_t c = text[p];
    if (isLineBreakCharacter(c)) {
        // One of each, in either order, is one break; two equal ones are two.
        const bool pair = p + 1 < text.size() && isLineBreakCharacter(text[p + 1]) && text[p + 1] != c;
        return {TokenKind::LineBreak, pair ? 2u : 1u};
    }
    size_t end = p;
    if (isLineBlank(c)) {
        while (end < text.size() && isLineBlank(text[end]))
            ++end;
        return {TokenKind::Blanks, end - p};
    }
    while (end < text.size() && !isLineBlank(text[end]) && !isLineBreakCharacter(text[end]))
        ++end;
    return {TokenKind::Word, end - p};
}

void drawLinePiece(ValueTextSurface& surface, bool draw, int32_t x, int32_t y, View text, const int32_t (&clip)[4])
{
    if (draw && !text.empty())
        surface.drawText(x, y, text, clip);
}

} // namespace

// Adds one whole character at a time and measures the entire prefix on each step. With characters
// 10 wide and a width of 35 the answer is 3; it is 0 when not even the first one fits.
size_t ValueTextSurface::fit(std::u16string_view text, int32_t width)
{
    size_t count = 0;
    while (count < text.size()) {
        // If one more unit would split a surrogate pair, wholeCharacters answers something other
        // than count + 1, and both halves are taken together.
        const size_t next = wholeCharacters(text, count + 1) == count + 1 ? count + 1 : std::min(count + 2, text.size());
        if (textWidth(text.substr(0, next)) > width)
            break;
        count = next;
    }
    return count;
}

PFFormattedLine MakeFormattedLine(std::u16string_view text, uint16_t startIndex, bool endsParagraph,
                                  bool textEndsAfter)
{
    PFFormattedLine line;
    line.startIndex = startIndex;
    // An empty line and the last line of the text count as paragraph ends too, which keeps them
    // from being justified.
    line.endsParagraph = endsParagraph || text.empty() || textEndsAfter ? 1 : 0;
    size_t length = text.size();
    // Blanks are trimmed only where a line was wrapped; at a paragraph's end they belong to the
    // text and stay.
    if (!line.endsParagraph) {
        while (length > 0 && isLineBlank(text[length - 1]))
            --length;
    }
    line.text = Text(text.substr(0, length));
    return line;
}

void BreakIntoLines(std::u16string_view text, ValueTextSurface* surface, LineBreaking& b,
                    std::vector<PFFormattedLine>& lines, std::u16string& mainText)
{
    lines.clear();
    mainText.clear();
    // Without a width, a usable height or a surface nothing can be measured, so the text goes to
    // mainText, cut to the longest length, and the lines stay empty.
    if (b.boxWidth == 0 || (b.boxHeight == 0 && b.canGrow == 0) || !surface) {
        mainText = cutToLongestLine(text);
        return;
    }
    const int32_t lh = surface->lineHeight();
    // Kept aside because startCharIndex moves along with the loop, while the height correction at
    // the end needs to know where this call began.
    const uint16_t firstIndex = b.startCharIndex;
    // A fixed box of at most one and a half line heights takes a single line: with a line height
    // of 200, any height up to 300. That line ends at the first break and is not wrapped by width;
    // drawing clips it.
    if (b.canGrow == 0 && b.boxHeight <= lh + lh / 2) {
        size_t end = 0;
        while (end < text.size() && !isLineBreakCharacter(text[end]))
            ++end;
        const Text only = lineTabsToSpaces(cutToLongestLine(text.substr(0, end)));
        lines.push_back(MakeFormattedLine(only, 0, true, true));
        return;
    }
    // Asked after a line has been added, so the line that overruns the box is kept and shows in
    // part. With a line height of 200 and a fixed box of 500, lines two (400) and three (600) are
    // both stored, and the third ends the loop. Truncation is noted when the space left, not the
    // box, is what cuts the text off.
    const auto fits = [&] {
        const int32_t h = static_cast<int32_t>(lines.size()) * lh;
        if (b.canGrow == 0 && h > b.boxHeight) {
            if (b.boxHeight > b.spaceLeft)
                b.linesTruncated = 1;
            return false;
        }
        if (h <= b.spaceLeft)
            return true;
        b.linesTruncated = 1;
        return false;
    };
    // The line limit counts the lines before this call through firstLineNumber and applies only to
    // fields that can grow.
    const auto limitReached = [&] {
        return b.maxLines != 0 && b.canGrow != 0 && b.firstLineNumber + lines.size() >= b.maxLines;
    };
    int32_t x = b.firstLineIndent;
    int32_t y = 0;
    size_t p = std::min<size_t>(b.startCharIndex, text.size());
    size_t lineStart = p;
    Text current;
    bool stopped = false;
    const auto makeLine = [&](bool endsParagraph, size_t endIndex) {
        // Start indexes are 16 bits wide, so positions beyond 0xFFFF are held at 0xFFFF rather
        // than wrapping round to small ones.
        lines.push_back(MakeFormattedLine(current, static_cast<uint16_t>(std::min<size_t>(lineStart, 0xFFFF)),
                                          endsParagraph, endIndex >= text.size()));
        current.clear();
    };
    while (p < text.size()) {
        const Token token = nextLineToken(text, p);
        const Text piece = token.kind == TokenKind::Blanks ? lineTabsToSpaces(text.substr(p, token.length))
                                                           : Text(text.substr(p, token.length));
        // Blanks that would open a wrapped line are skipped, and the line's start moves past them.
        // After a real paragraph end they are kept as indentation.
        if (current.empty() && token.kind == TokenKind::Blanks && !lines.empty() && !lines.back().endsParagraph) {
            p += token.length;
            lineStart = p;
            b.startCharIndex = static_cast<uint16_t>(std::min<size_t>(p, 0xFFFF));
            continue;
        }
        if (token.kind == TokenKind::LineBreak) {
            makeLine(true, p);
            y += lh;
            x = b.leftIndent;
            p += token.length;
            lineStart = p;
            b.startCharIndex = static_cast<uint16_t>(std::min<size_t>(p, 0xFFFF));
            if (!fits() || limitReached()) {
                stopped = true;
                break;
            }
            continue;
        }
        const int32_t tw = surface->textWidth(piece);
        if (x + tw + b.rightIndent > b.boxWidth) {
            // A token is cut inside only when it already stands at the line's left edge, where
            // another line would give it no more room, or when a fixed box has no height for a
            // further line. Otherwise the line ends before the token, p stays, and the token is
            // measured again on the next line.
            if (x == b.leftIndent || (b.canGrow == 0 && b.boxHeight <= y + lh)) {
                // Blanks that run over the edge are used up whole, so none are carried to the next
                // line.
                size_t k = token.kind == TokenKind::Blanks
                               ? piece.size()
                               : wholeCharacters(piece, surface->fit(piece, b.boxWidth - b.rightIndent - x));
                // At least one whole character is taken even if it is too wide; with k at 0 the
                // loop would never advance.
                if (k == 0)
                    k = wholeCharacters(piece, 1) == 1 ? 1 : std::min<size_t>(2, piece.size());
                current += piece.substr(0, k);
                p += k;
                makeLine(false, p);
                lineStart = p;
                b.startCharIndex = static_cast<uint16_t>(std::min<size_t>(p, 0xFFFF));
            } else {
                makeLine(false, p);
                lineStart = p;
            }
            y += lh;
            x = b.leftIndent;
            if (!fits() || limitReached()) {
                stopped = true;
                break;
            }
            continue;
        }
        current += piece;
        x += tw;
        p += token.length;
        b.startCharIndex = static_cast<uint16_t>(std::min<size_t>(p, 0xFFFF));
    }
    // A stopped loop has already stored its last line; this covers text that ran out in the middle
    // of a line.
    if (!stopped && !current.empty()) {
        makeLine(false, text.size());
        y += lh;
    }
    // On a continued call the height shown earlier is taken off first, so the comparisons below
    // deal with the remaining box only.
    if (firstIndex != 0)
        b.boxHeight -= b.heightShown;
    // A growing box of 500 with four lines of 200 becomes 800. A box that is taller than its lines
    // shrinks to them only when the text was truncated.
    if (b.canGrow != 0 && y > b.boxHeight)
        b.boxHeight = y;
    else if (y < b.boxHeight && b.linesTruncated != 0)
        b.boxHeight = y;
}

std::u16string TruncateToWidth(std::u16string_view text, ValueTextSurface& surface, int32_t width)
{
    size_t count = wholeCharacters(text, surface.fit(text, width));
    // If the fitted text leaves room, one more character is added to show in part: at 15 per
    // character and a width of 100, six take 90 and a seventh is added. An exact fit adds none.
    if (count < text.size() && surface.textWidth(text.substr(0, count)) < width)
        count = wholeCharacters(text, count + 1) == count + 1 ? count + 1 : std::min(count + 2, text.size());
    return Text(text.substr(0, count));
}

namespace {

// The field turned so that its text runs across: what is drawn at (x, y)
// in the turned field is drawn at its place on the page.
class TurnedSurface : public ValueTextSurface {
public:
    TurnedSurface(ValueTextSurface& page, uint16_t rotation, const int32_t (&rect)[4])
        : m_page(page), m_rotation(rotation), m_rect(rect)
    {
    }
    int32_t textWidth(std::u16string_view text) override { return m_page.textWidth(text); }
    int32_t lineHeight() override { return m_page.lineHeight(); }
    int32_t averageCharWidth() override { return m_page.averageCharWidth(); }
    size_t fit(std::u16string_view text, int32_t width) override { return m_page.fit(text, width); }
    bool prepare() override { return m_page.prepare(); }
    void drawText(int32_t x, int32_t y, std::u16string_view text, const int32_t (&)[4]) override
    {
        int32_t px = 0;
        int32_t py = 0;
        toPage(x, y, px, py);
        // The clip given in turned coordinates is dropped, and the field's own page rectangle is
        // used instead.
        m_page.drawText(px, py, text, m_rect);
    }
    void toPage(int32_t x, int32_t y, int32_t& px, int32_t& py) const
    {
        // For a field {100, 200, 300, 600} the turned point (10, 20) lands at (120, 590) with
        // rotation 90, and at (280, 210) otherwise.
        if (m_rotation == 90) {
            px = m_rect[0] + y;
            py = m_rect[3] - x;
        } else {
            px = m_rect[2] - y;
            py = m_rect[1] + x;
        }
    }

private:
    ValueTextSurface& m_page;
    uint16_t m_rotation;
    // Held by reference, so the rectangle must outlive this surface; DrawValueText keeps it only
    // for the length of one call.
    const int32_t (&m_rect)[4];
};

} // namespace

void DrawValueText(const ValueTextLayout& layout, ValueTextSurface& surface, const int32_t (&rect)[4],
                   int32_t (&drawn)[4], bool draw)
{
    if (layout.rotation == 90 || layout.rotation == 270) {
        // Width and height change places, since the text runs along the field's height. Clearing
        // the rotation in the copy ends the recursion after one level.
        const int32_t turned[4] = {0, 0, rect[3] - rect[1], rect[2] - rect[0]};
        int32_t turnedDrawn[4] = {};
        ValueTextLayout across = layout;
        across.rotation = 0;
        TurnedSurface turnedSurface(surface, layout.rotation, rect);
        DrawValueText(across, turnedSurface, turned, turnedDrawn, draw);
        // The bounds go back to the page by the same turn.
        int32_t x0 = 0;
        int32_t y0 = 0;
        int32_t x1 = 0;
        int32_t y1 = 0;
        turnedSurface.toPage(turnedDrawn[0], turnedDrawn[1], x0, y0);
        turnedSurface.toPage(turnedDrawn[2], turnedDrawn[3], x1, y1);
        // The turn swaps which corner is smaller, so the bounds are put in order again.
        drawn[0] = std::min(x0, x1);
        drawn[1] = std::min(y0, y1);
        drawn[2] = std::max(x0, x1);
        drawn[3] = std::max(y0, y1);
        return;
    }
    enum { Left, Top, Right, Bottom };
    std::copy(std::begin(rect), std::end(rect), std::begin(drawn));
    const int32_t lh = surface.lineHeight();
    const int32_t width = rect[Right] - rect[Left];
    if (layout.lines && !layout.lines->empty()) {
        const int32_t average = surface.averageCharWidth();
        int32_t offset = layout.firstLineIndent;
        int32_t top = rect[Top];
        for (const PFFormattedLine& line : *layout.lines) {
            View shown = line.text;
            // A font without an average width sets no character limit.
            if (average > 0)
                shown = shown.substr(0, wholeCharacters(shown, static_cast<size_t>(std::max(0, 2 * width / average))));
            const int32_t w = surface.textWidth(shown);
            switch (layout.alignment) {
            case 1:
                drawLinePiece(surface, draw, rect[Left] + offset, top, shown, rect);
                break;
            case 3:
                drawLinePiece(surface, draw, rect[Left] + width - layout.rightIndent - w, top, shown, rect);
                break;
            case 4: {
                const size_t spaces = static_cast<size_t>(std::count(shown.begin(), shown.end(), u' '));
                // Justifying needs spare room, a space to widen and a line that does not end its
                // paragraph; other lines are drawn from the left.
                if (w + offset + layout.rightIndent < width && !line.endsParagraph && spaces > 0) {
                    const int32_t sw = surface.textWidth(u" ");
                    const int32_t spare = width - w - offset - layout.rightIndent;
                    int32_t x = rect[Left] + offset;
                    size_t from = 0;
                    // The pieces between spaces are drawn one by one. The share is a whole number:
                    // 100 spare over 3 spaces adds 33 to each, and the last unit stays unused. A
                    // space at the very end leaves an empty piece, which is not drawn.
                    while (from <= shown.size()) {
                        const size_t space = shown.find(u' ', from);
                        const View piece = shown.substr(from, space == View::npos ? View::npos : space - from);
                        drawLinePiece(surface, draw, x, top, piece, rect);
                        if (space == View::npos)
                            break;
                        // Every gap gets the same share of the spare room.
                        x += surface.textWidth(piece) + sw + spare / static_cast<int32_t>(spaces);
                        from = space + 1;
                    }
                } else {
                    drawLinePiece(surface, draw, rect[Left] + offset, top, shown, rect);
                }
                break;
            }
            default:
                drawLinePiece(surface, draw, rect[Left] + width / 2 - w / 2, top, shown, rect);
                break;
            }
            top += lh;
            offset = layout.leftIndent;
        }
        // Only a measuring call reports the height of the lines; when drawing, the bounds stay the
        // whole field.
        if (!draw)
            drawn[Bottom] = rect[Top] + static_cast<int32_t>(layout.lines->size()) * lh;
        return;
    }
    if (!layout.parts)
        return;
    const NumberTextParts& parts = *layout.parts;
    int32_t x0 = rect[Left];
    int32_t x1 = rect[Right];
    const int32_t y = rect[Top];
    const bool fixedLeading = !parts.fixedLeadingReserve.empty();
    const bool fixedTrailing = !parts.fixedTrailingReserve.empty();
    if (fixedLeading) {
        // The reserve's width is taken off the field whatever the text's own width is. With a
        // reserve of 100 and a text of 60, the text starts 40 in and touches the number, or starts
        // at the outer edge when the outside-sign flag is set.
        const int32_t w = surface.textWidth(parts.fixedLeadingReserve);
        if (parts.fixedLeadingOutsideSign == 0)
            drawLinePiece(surface, draw, x0 + w - surface.textWidth(parts.fixedLeadingText), y, parts.fixedLeadingText, rect);
        else
            drawLinePiece(surface, draw, x0, y, parts.fixedLeadingText, rect);
        x0 += w;
        if (x0 >= x1)
            return;
    }
    if (fixedTrailing) {
        const int32_t w = surface.textWidth(parts.fixedTrailingReserve);
        if (parts.fixedTrailingOutsideSign == 0)
            drawLinePiece(surface, draw, x1 - w, y, parts.fixedTrailingText, rect);
        else
            drawLinePiece(surface, draw, x1 - surface.textWidth(parts.fixedTrailingText), y, parts.fixedTrailingText,
                        rect);
        x1 -= w;
        if (x1 <= x0)
            return;
    }
    const int32_t wl = parts.floatingLeadingReserve.empty() ? 0 : surface.textWidth(parts.floatingLeadingReserve);
    const int32_t wt = parts.floatingTrailingReserve.empty() ? 0 : surface.textWidth(parts.floatingTrailingReserve);
    const int32_t m = surface.textWidth(parts.mainText);
    // A number that may not be clipped and does not fit is a row of "#".
    Text main = parts.mainText;
    int32_t mainWidth = m;
    const int32_t room = x1 - x0 - wl - wt;
    // The row starts with 40 signs and grows until it fills the room; the field's clip cuts off
    // what is too much. The reported bounds still use the real number's width m.
    if (layout.allowFieldClipping == 0 && room < m) {
        main = Text(40, u'#');
        while (surface.textWidth(main) < room)
            main += u'#';
        mainWidth = surface.textWidth(main);
    }
    // Draws leading text, number and trailing text from x rightwards, advancing by the reserves,
    // and stops as soon as x reaches the right edge.
    const auto fromLeft = [&](int32_t x) {
        if (wl > 0) {
            drawLinePiece(surface, draw, x, y, parts.floatingLeadingText, rect);
            x += wl;
            if (x >= x1)
                return;
        }
        drawLinePiece(surface, draw, x, y, main, rect);
        if (wt > 0) {
            x += mainWidth;
            if (x < x1)
                drawLinePiece(surface, draw, x, y, parts.floatingTrailingText, rect);
        }
    };
    switch (layout.alignment) {
    case 1:
    case 4:
        if (!fixedTrailing)
            drawn[Right] = std::min(rect[Right], x0 + wl + m + wt);
        fromLeft(x0);
        break;
    case 2: {
        // Centres reserves and number together: in a room from 0 to 1000, a leading reserve of 100
        // and a number of 400 start at 250. Content that is too wide starts at x0, so its
        // beginning stays visible.
        const int32_t x = std::max(x0, x0 + (x1 - wt - wl - m - x0) / 2);
        if (!fixedLeading)
            drawn[Left] = std::max(rect[Left], x);
        if (!fixedTrailing)
            drawn[Right] = std::min(rect[Right], x + wl + m + wt);
        fromLeft(x);
        break;
    }
    case 3:
        if (!fixedLeading)
            drawn[Left] = std::max(rect[Left], x1 - wt - wl - m);
        // Placed from the right edge inwards, x1 moving left after each piece, so the number's end
        // stays put and the leading text sits directly against the number.
        if (wt > 0) {
            drawLinePiece(surface, draw, x1 - surface.textWidth(parts.floatingTrailingText), y, parts.floatingTrailingText,
                        rect);
            x1 -= wt;
            if (x1 <= x0)
                return;
        }
        drawLinePiece(surface, draw, x1 - mainWidth, y, main, rect);
        if (wl > 0) {
            x1 -= mainWidth;
            if (x1 > x0)
                drawLinePiece(surface, draw, x1 - surface.textWidth(parts.floatingLeadingText), y,
                            parts.floatingLeadingText, rect);
        }
        break;
    default:
        break;
    }
}

bool FindValueText(std::u16string_view text, std::u16string_view what, uint32_t& position, bool matchCase)
{
    Text haystack(text);
    // A no-break space in the text matches a plain space in the search string; the search string
    // itself is not changed this way.
    std::replace(haystack.begin(), haystack.end(), u'\u00A0', u' ');
    Text needle(what);
    // The sum is formed as size_t, and the test also rejects a start position beyond the end. On
    // failure the caller's position is left unchanged.
    if (static_cast<size_t>(position) + needle.size() > haystack.size())
        return false;
    if (!matchCase) {
        // Upper-casing goes character by character, so the lengths stay the same and the index
        // found is valid in the original text.
        for (char16_t& c : haystack)
            c = CharUpperChar(c);
        for (char16_t& c : needle)
            c = CharUpperChar(c);
    }
    const size_t found = haystack.find(needle, std::min<size_t>(position, haystack.size()));
    if (found == Text::npos)
        return false;
    position = static_cast<uint32_t>(found);
    return true;
}
