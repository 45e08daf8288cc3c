/*
 * Turns a text into shaped glyph runs with character widths, visual order and the edges of each
 * character. The steps run in a fixed order: start reads the font and the hot keys, build
 * itemizes, splits and shapes, clip and fit adjust the width on request, and finish derives
 * positions from the final advances. Clipping calls build again with a shorter length, so build
 * replaces its earlier results. Each width is held twice, as glyph advances in the runs and as
 * character widths in the analysis, and the steps that change one by cluster also set the other.
 */
#include "platform/uniscribe/StringLayout.h"

#include "platform/gdi/Fonts.h"
#include "platform/uniscribe/LogicalAttributes.h"
#include "platform/uniscribe/ScriptIds.h"
#include "platform/uniscribe/ScriptItemize.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace usp {

namespace {

// Hot-key marks stay in the text, as characters without width or glyph.
constexpr char16_t hiddenCharacter = 0x200B;
constexpr int32_t defaultTabCharacters = 8;
// The iScale at which tab values count as they are; 8 would double them.
constexpr int32_t unscaledTab = 4;
// Keeps widths of absurd tab definitions far from overflowing their sums.
constexpr int64_t maxTabWidth = 1 << 24;
constexpr int32_t maxRunLength = 16384;

bool isMark(UChar32 ch)
{
    int8_t type = u_charType(ch);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

// Such characters count as covered by whichever font is at hand, so they do not send a stretch of
// text to a fallback face.
bool needsNoGlyph(UChar32 ch)
{
    return u_charType(ch) == U_CONTROL_CHAR || u_hasBinaryProperty(ch, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// A cluster of a run: its characters and glyphs, relative to the run.
struct ClusterSpan {
    // Both ranges are half-open, and the glyph range may be empty.
    int32_t firstChar;
    int32_t endChar;
    int32_t firstGlyph;
    int32_t endGlyph;
};

// Glyphs are in visual order and clusters are monotone, so each cluster's
// glyphs lie between the first glyphs of its neighbours.
std::vector<ClusterSpan> clusterSpans(const StringRun& run)
{
    std::vector<ClusterSpan> spans;
    const std::vector<WORD>& clusters = run.shaped.clusters;
    int32_t glyphCount = static_cast<int32_t>(run.shaped.glyphs.size());
    // A new cluster begins where the map's value changes. For clusters 0, 0, 1, 3 and five glyphs
    // from left to right, the characters [0, 2), [2, 3), [3, 4) get the glyphs [0, 1), [1, 3), [3,
    // 5).
    for (int32_t c = 0; c < run.count; ++c)
        if (c == 0 || clusters[static_cast<size_t>(c)] != clusters[static_cast<size_t>(c - 1)])
            spans.push_back(ClusterSpan{c, run.count, clusters[static_cast<size_t>(c)], 0});
    bool rtl = run.analysis.fRTL != 0;
    for (size_t k = 0; k < spans.size(); ++k) {
        bool last = k + 1 == spans.size();
        if (!last)
            spans[k].endChar = spans[k + 1].firstChar;
        if (rtl) {
            // From right to left the map falls and names the cluster's rightmost glyph: 3, 3, 1
            // with four glyphs gives [2, 4) and [0, 2). The end is taken first because the next
            // line overwrites firstGlyph; the following span still holds its raw value.
            spans[k].endGlyph = spans[k].firstGlyph + 1;
            spans[k].firstGlyph = last ? 0 : spans[k + 1].firstGlyph + 1;
        } else {
            spans[k].endGlyph = last ? glyphCount : spans[k + 1].firstGlyph;
        }
        // Keeps the ranges ordered and inside the glyph arrays, so the loops over them need no
        // checks of their own.
        spans[k].firstGlyph = std::clamp(spans[k].firstGlyph, 0, glyphCount);
        spans[k].endGlyph = std::clamp(spans[k].endGlyph, spans[k].firstGlyph, glyphCount);
    }
    return spans;
}

int32_t glyphWidth(const StringRun& run, const ClusterSpan& span)
{
    int32_t width = 0;
    for (int32_t g = span.firstGlyph; g < span.endGlyph; ++g)
        width += run.shaped.advances[static_cast<size_t>(g)];
    return width;
}

// Changes a cluster's width by delta on its last glyph in visual order, which
// leaves the offsets of marks before it in place.
void widenCluster(StringRun& run, const ClusterSpan& span, int32_t delta)
{
    // A cluster without glyphs has no advance to carry the change and stays as it is.
    if (span.endGlyph > span.firstGlyph)
        run.shaped.advances[static_cast<size_t>(span.endGlyph - 1)] += delta;
}

// Splits width over count parts so that the parts add up to it.
int32_t share(int64_t width, int32_t index, int32_t count)
{
    // Differences of running totals: 10 over 3 parts gives 3, 3 and 4. The products are 64-bit so
    // that they do not overflow, and count must not be zero.
    return static_cast<int32_t>(width * (index + 1) / count - width * index / count);
}

// Holds what outlasts a single build: the shaping text, the hidden marks and the fonts. One object
// serves one request, and start must succeed before any other step, since the others use the
// primary font and the marks it sets up.
class StringLayout {
public:
    explicit StringLayout(const StringLayoutRequest& request) : m_request(request) {}

    HRESULT start(std::u16string text, ScriptStringAnalysis& analysis);
    HRESULT build(int32_t length, ScriptStringAnalysis& analysis);
    void clip(ScriptStringAnalysis& analysis);
    void fit(ScriptStringAnalysis& analysis);
    void finish(ScriptStringAnalysis& analysis);

private:
    struct Piece {
        int32_t first;
        int32_t count;
        // Null means the context's own font.
        const GdiFontFace* face;
    };

    void markHotkeys(ScriptStringAnalysis& analysis);
    std::vector<Piece> splitByFace(int32_t first, int32_t end, WORD script);
    std::vector<Piece> splitLong(const Piece& piece) const;
    const ShapingFont& fontFor(const GdiFontFace* face);
    void applyWidths(ScriptStringAnalysis& analysis);
    void expandTabs(ScriptStringAnalysis& analysis);
    int64_t nextTabStop(int64_t position) const;
    int32_t totalWidth(const ScriptStringAnalysis& analysis) const;

    StringLayoutRequest m_request;
    // Has the same length as the analysis text, so one index serves both.
    std::u16string m_shaping; // the text as the fonts see it
    // One entry for each UTF-16 unit of the text, true for a hot-key mark.
    std::vector<bool> m_hidden;
    std::unique_ptr<ShapingFont> m_primary;
    std::vector<std::pair<const GdiFontFace*, std::unique_ptr<ShapingFont>>> m_fallbacks;
    // Logical units, like the average width; the ascent and height stored for drawing are in
    // device units.
    LONG m_height = 0;
    LONG m_averageWidth = 0;
};

HRESULT StringLayout::start(std::u16string text, ScriptStringAnalysis& analysis)
{
    const GdiFontFace* face = GetGdiFontFace(m_request.dc);
    if (!face)
        return E_INVALIDARG;
    m_primary = std::make_unique<ShapingFont>(*face);
    if (!m_primary->valid())
        return E_INVALIDARG;
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(m_request.dc, &metrics)) {
        m_height = metrics.tmHeight;
        m_averageWidth = metrics.tmAveCharWidth;
    } else {
        // The face measures in device units, so its height is scaled to logical ones. The average
        // width stays 0 here, which the tab stops treat as 1.
        m_height = static_cast<LONG>(std::lround((face->ascent + face->descent) * face->logicalPerDeviceY));
    }
    analysis.dc = m_request.dc;
    analysis.flags = m_request.flags;
    analysis.escapement = face->escapementDegrees;
    analysis.alongBaseline = m_primary->alongBaseline();
    analysis.ascentDevice = face->ascent;
    analysis.heightDevice = face->ascent + face->descent;
    // Masked before hot keys are looked for, so an ampersand in a password is not taken for a
    // mark. Each UTF-16 unit becomes one asterisk, two for a surrogate pair.
    if (m_request.flags & SSA_PASSWORD)
        std::fill(text.begin(), text.end(), u'*');
    analysis.text = std::move(text);
    markHotkeys(analysis);
    return S_OK;
}

void StringLayout::markHotkeys(ScriptStringAnalysis& analysis)
{
    const std::u16string& text = analysis.text;
    // Filled before the early return below, because the later steps index both whether or not hot
    // keys were asked for.
    m_hidden.assign(text.size(), false);
    m_shaping = text;
    if (!(m_request.flags & (SSA_HOTKEY | SSA_HIDEHOTKEY)))
        return;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        m_hidden[i] = true;
        // Replaced rather than removed, so that character indices stay the caller's.
        m_shaping[i] = hiddenCharacter;
        if (i + 1 < text.size()) {
            // "&&" shows one ampersand; any other character after '&' is the hot key.
            if (text[i + 1] != u'&' && analysis.hotkey < 0 && (m_request.flags & SSA_HOTKEY))
                analysis.hotkey = static_cast<int32_t>(i + 1);
            // Steps over the character after the mark, so the second ampersand of a pair is not
            // hidden too. An ampersand at the very end is hidden and marks nothing.
            ++i;
        }
    }
}

// Splits [first, end) of an item into pieces that the context's font covers
// and pieces shown by a fallback face; a mark goes with its base character.
// Digits of a digit script are looked up as the digits they show.
std::vector<StringLayout::Piece> StringLayout::splitByFace(int32_t first, int32_t end, WORD script)
{
    std::vector<Piece> pieces;
    if (!(m_request.flags & (SSA_FALLBACK | SSA_LINK))) {
        pieces.push_back(Piece{first, end - first, nullptr});
        return pieces;
    }
    // Digits are replaced in a copy that serves the font lookups alone; shaping still receives the
    // original digits together with their script.
    std::u16string shown = m_shaping.substr(static_cast<size_t>(first), static_cast<size_t>(end - first));
    if (char16_t zero = nativeZeroOf(script))
        for (char16_t& unit : shown)
            if (unit >= u'0' && unit <= u'9')
                unit = static_cast<char16_t>(zero + (unit - u'0'));
    struct Unit {
        int32_t first; // within shown
        int32_t end;
        bool mark;
        bool covered;
    };
    std::vector<Unit> units;
    int32_t length = static_cast<int32_t>(shown.size());
    for (int32_t i = 0; i < length;) {
        int32_t start = i;
        UChar32 ch;
        U16_NEXT(shown.data(), i, length, ch);
        bool mark = isMark(ch);
        bool covered = m_hidden[static_cast<size_t>(first + start)] || needsNoGlyph(ch) ||
                       m_primary->hasGlyph(static_cast<char32_t>(ch));
        // A mark takes over the answer of the character before it, whatever the font itself has. A
        // mark that opens the item has no base here and is looked up by itself.
        if (mark && !units.empty())
            covered = units.back().covered;
        units.push_back(Unit{start, i, mark, covered});
    }
    auto fallback = [&](int32_t from, int32_t to) {
        return GetGdiFallbackFace(m_request.dc, shown.data() + from, to - from);
    };
    // Joins a piece to the previous one when the face is the same and they touch, so lookups made
    // character by character do not leave needless cuts that would hinder shaping.
    auto add = [&](int32_t from, int32_t to, const GdiFontFace* face) {
        if (!pieces.empty() && pieces.back().face == face && pieces.back().first + pieces.back().count == first + from)
            pieces.back().count = first + to - pieces.back().first;
        else
            pieces.push_back(Piece{first + from, to - from, face});
    };
    // Takes the longest stretch with the same answer. Covered stretches keep the context's font;
    // an uncovered one is first offered whole to a single fallback face.
    for (size_t u = 0; u < units.size();) {
        size_t v = u;
        while (v < units.size() && units[v].covered == units[u].covered)
            ++v;
        int32_t from = units[u].first;
        int32_t to = units[v - 1].end;
        if (units[u].covered) {
            add(from, to, nullptr);
        } else if (const GdiFontFace* face = fallback(from, to)) {
            add(from, to, face);
        } else {
            // No one face has them all: each character (with its marks) on its own.
            for (size_t w = u; w < v;) {
                size_t x = w + 1;
                while (x < v && units[x].mark)
                    ++x;
                // When no fallback face is found, the null face leaves these characters to the
                // context's font.
                add(units[w].first, units[x - 1].end, fallback(units[w].first, units[x - 1].end));
                w = x;
            }
        }
        u = v;
    }
    return pieces;
}

// Glyph indices are 16-bit, so a run stays well below 65536 characters: a
// longer piece is cut after a blank, or else between two characters that are
// neither a surrogate pair nor a base and its mark.
std::vector<StringLayout::Piece> StringLayout::splitLong(const Piece& piece) const
{
    std::vector<Piece> parts;
    int32_t first = piece.first;
    int32_t end = piece.first + piece.count;
    while (end - first > maxRunLength) {
        int32_t cut = first + maxRunLength;
        int32_t blank = cut;
        // Looks back over at most half the limit: for a piece that starts at 0, from 16384 down to
        // 8192. Stopping at the halfway point counts as finding no blank.
        while (blank > first + maxRunLength / 2 && !u_isUWhiteSpace(m_shaping[static_cast<size_t>(blank - 1)]))
            --blank;
        if (blank > first + maxRunLength / 2) {
            cut = blank;
        } else {
            // Leaves at least one character in the part, so the outer loop advances even through
            // an endless row of marks.
            while (cut > first + 1 && (U16_IS_TRAIL(m_shaping[static_cast<size_t>(cut)]) ||
                                       isMark(static_cast<UChar32>(m_shaping[static_cast<size_t>(cut)]))))
                --cut;
        }
        parts.push_back(Piece{first, cut - first, piece.face});
        first = cut;
    }
    parts.push_back(Piece{first, end - first, piece.face});
    return parts;
}

const ShapingFont& StringLayout::fontFor(const GdiFontFace* face)
{
    if (!face)
        return *m_primary;
    // The address alone does not settle it: the cached font must also still match the face, or a
    // new one is made.
    for (const auto& [known, font] : m_fallbacks)
        if (known == face && font->matches(*face))
            return *font;
    // Each font is held by its own pointer, so references handed out earlier stay valid when the
    // vector grows.
    m_fallbacks.emplace_back(face, std::make_unique<ShapingFont>(*face));
    return *m_fallbacks.back().second;
}

// Lays out the first length characters of the text and replaces the runs and widths of an earlier
// call. An empty text succeeds without runs.
HRESULT StringLayout::build(int32_t length, ScriptStringAnalysis& analysis)
{
    analysis.runs.clear();
    analysis.outChars = length;
    analysis.widths.assign(static_cast<size_t>(length), 0);
    analysis.invalid = false;
    if (length == 0)
        return S_OK;
    SCRIPT_STATE state = m_request.state ? *m_request.state : SCRIPT_STATE{};
    // Raises an even level to the next odd one, 0 to 1 or 2 to 3, and leaves an odd level alone.
    // The state is a copy, so the caller's is not changed by this.
    if ((m_request.flags & SSA_RTL) && !(state.uBidiLevel & 1))
        state.uBidiLevel = static_cast<WORD>(state.uBidiLevel + 1);
    analysis.rtlParagraph = state.uBidiLevel & 1;
    std::vector<SCRIPT_ITEM> items;
    if (!itemize(m_shaping.data(), length, m_request.control, &state, items))
        return E_OUTOFMEMORY;

    // Parallel vectors: the pieces cut from one item all share its analysis.
    std::vector<Piece> pieces;
    std::vector<SCRIPT_ANALYSIS> pieceAnalyses;
    // The last item is only the end mark, whose position closes the item before it.
    for (size_t i = 0; i + 1 < items.size(); ++i)
        for (const Piece& piece : splitByFace(items[i].iCharPos, items[i + 1].iCharPos, items[i].a.eScript))
            for (const Piece& part : splitLong(piece)) {
                pieces.push_back(part);
                pieceAnalyses.push_back(items[i].a);
            }

    ShapeOptions options;
    options.displayZeroWidth = (m_request.flags & SSA_DZWG) || state.fDisplayZWG;
    options.inhibitLigatures = state.fInhibitLigate;
    // Runs are appended in logical order, which the tab positions rely on; visual order is worked
    // out in finish.
    for (size_t p = 0; p < pieces.size(); ++p) {
        StringRun run;
        run.first = pieces[p].first;
        run.count = pieces[p].count;
        run.analysis = pieceAnalyses[p];
        run.face = pieces[p].face;
        const ShapingFont& font = fontFor(run.face);
        shapeRun(font, m_shaping.data() + run.first, run.count, run.analysis, options, run.shaped);
        if (run.shaped.missingCharacters > 0)
            analysis.invalid = true;
        analysis.runs.push_back(std::move(run));
    }
    // Widths come first, because a tab's position is the sum of the widths before it.
    applyWidths(analysis);
    if (m_request.flags & SSA_TAB)
        expandTabs(analysis);
    return S_OK;
}

// The width of each character: hidden marks none, the caller's widths where
// given, else its cluster's width split evenly.
void StringLayout::applyWidths(ScriptStringAnalysis& analysis)
{
    for (StringRun& run : analysis.runs) {
        for (const ClusterSpan& span : clusterSpans(run)) {
            int32_t chars = span.endChar - span.firstChar;
            // A cluster loses its width only when all its characters are hidden marks.
            bool hidden = true;
            for (int32_t c = span.firstChar; c < span.endChar; ++c)
                hidden = hidden && m_hidden[static_cast<size_t>(run.first + c)];
            if (hidden)
                widenCluster(run, span, -glyphWidth(run, span));
            // The caller's widths are applied last, so they also replace the zero width of a
            // hidden cluster. The cluster's last glyph takes up the difference.
            if (m_request.widths) {
                int32_t wanted = 0;
                for (int32_t c = span.firstChar; c < span.endChar; ++c) {
                    int32_t width = m_request.widths[run.first + c];
                    analysis.widths[static_cast<size_t>(run.first + c)] = width;
                    wanted += width;
                }
                widenCluster(run, span, wanted - glyphWidth(run, span));
                continue;
            }
            int32_t width = glyphWidth(run, span);
            for (int32_t c = 0; c < chars; ++c)
                analysis.widths[static_cast<size_t>(run.first + span.firstChar + c)] = share(width, c, chars);
        }
    }
}

// The first multiple of interval after position.
int64_t nextMultiple(int64_t position, int64_t interval)
{
    // Division truncates towards zero, so a negative position is corrected to round down: -5 with
    // interval 8 gives 0. A position already on a multiple moves on, 8 to 16. The interval must be
    // positive.
    int64_t quotient = position / interval;
    if (position < 0 && quotient * interval != position)
        --quotient;
    return (quotient + 1) * interval;
}

int64_t StringLayout::nextTabStop(int64_t position) const
{
    const SCRIPT_TABDEF* tabs = m_request.tabs;
    int64_t scale = tabs && tabs->iScale > 0 ? tabs->iScale : unscaledTab;
    // The sign of a stop is ignored: 10 and -10 with a scale of 8 both become 20.
    auto scaled = [scale](int32_t value) { return std::llabs(int64_t{value}) * scale / unscaledTab; };
    int64_t interval = int64_t{std::max<LONG>(m_averageWidth, 1)} * defaultTabCharacters;
    if (tabs && tabs->cTabStops > 0 && tabs->pTabStops) {
        // A single stop is the distance between all stops, not a position.
        if (tabs->cTabStops == 1) {
            interval = scaled(tabs->pTabStops[0]);
        } else {
            // With several stops the first one beyond the position is taken. Past the last, the
            // final gap repeats: stops 10 and 30 go on with 50 and 70, so position 55 moves to 70.
            int64_t last = 0;
            int64_t before = 0;
            for (int32_t i = 0; i < tabs->cTabStops; ++i) {
                before = last;
                last = scaled(tabs->pTabStops[i]);
                if (last > position)
                    return last;
            }
            interval = last - before;
            // Without a positive gap there is no next stop; returning the position gives the tab
            // no width.
            if (interval <= 0)
                return position;
            return last + nextMultiple(position - last, interval);
        }
    }
    if (interval <= 0)
        return position;
    return nextMultiple(position, interval);
}

// Tabs widen to the next stop, taking the characters before them in logical
// order.
void StringLayout::expandTabs(ScriptStringAnalysis& analysis)
{
    // Starts at the tab origin, scaled like the stops, so that stops are measured from there and
    // not from the string's left end.
    int64_t position = 0;
    if (m_request.tabs) {
        int64_t scale = m_request.tabs->iScale > 0 ? m_request.tabs->iScale : unscaledTab;
        position = int64_t{m_request.tabs->iTabOrigin} * scale / unscaledTab;
    }
    for (StringRun& run : analysis.runs) {
        for (const ClusterSpan& span : clusterSpans(run)) {
            int32_t c = run.first + span.firstChar;
            // Only a tab that forms a cluster of its own is widened, since the new width goes to
            // the whole cluster.
            if (span.endChar - span.firstChar == 1 && analysis.text[static_cast<size_t>(c)] == u'\t') {
                int32_t width =
                    static_cast<int32_t>(std::clamp<int64_t>(nextTabStop(position) - position, 0, maxTabWidth));
                widenCluster(run, span, width - glyphWidth(run, span));
                analysis.widths[static_cast<size_t>(c)] = width;
            }
            // Runs after the tab's own width is stored, so the position then stands on the stop
            // just reached.
            for (int32_t k = span.firstChar; k < span.endChar; ++k)
                position += analysis.widths[static_cast<size_t>(run.first + k)];
        }
    }
}

int32_t StringLayout::totalWidth(const ScriptStringAnalysis& analysis) const
{
    // Summed in 64 bits, so the running total does not overflow on long texts.
    int64_t total = 0;
    for (int32_t width : analysis.widths)
        total += width;
    return static_cast<int32_t>(total);
}

// Keeps the longest run of whole clusters from the start whose width fits;
// laying out the shorter text again can change widths (joining at the cut),
// so the cut moves back until it fits.
void StringLayout::clip(ScriptStringAnalysis& analysis)
{
    int32_t limit = m_request.requiredWidth;
    // Each turn rebuilds with a smaller length than before, so the loop ends at the latest with an
    // empty string.
    while (analysis.outChars > 0 && totalWidth(analysis) > limit) {
        // The extra last entry stands for the end of the text, which is a cluster boundary too.
        std::vector<bool> starts(static_cast<size_t>(analysis.outChars) + 1, false);
        starts.back() = true;
        for (const StringRun& run : analysis.runs)
            for (const ClusterSpan& span : clusterSpans(run))
                starts[static_cast<size_t>(run.first + span.firstChar)] = true;
        int32_t cut = 0;
        int64_t width = 0;
        // Finds the last boundary before the width passes the limit: three clusters of 5 under a
        // limit of 12 leave a cut at 2.
        for (int32_t c = 0; c < analysis.outChars; ++c) {
            width += analysis.widths[static_cast<size_t>(c)];
            if (width > limit)
                break;
            if (starts[static_cast<size_t>(c) + 1])
                cut = c + 1;
        }
        // Forces progress when the scan reached the end; the cut then falls back to a cluster's
        // start, so no cluster is split.
        if (cut >= analysis.outChars)
            cut = analysis.outChars - 1;
        while (cut > 0 && !starts[static_cast<size_t>(cut)])
            --cut;
        if (FAILED(build(cut, analysis)))
            return;
    }
}

// Spreads the difference to the required width over the blanks, or over
// every cluster but the last when there are none; no cluster shrinks below
// nothing.
void StringLayout::fit(ScriptStringAnalysis& analysis)
{
    // Negative when the text is too wide, in which case the same steps shrink it.
    int32_t difference = m_request.requiredWidth - totalWidth(analysis);
    if (difference == 0 || analysis.outChars == 0)
        return;
    struct Target {
        // Points into analysis.runs, so that vector must not grow or move while targets are in
        // use.
        StringRun* run;
        ClusterSpan span;
    };
    std::vector<Target> all;
    std::vector<Target> blanks;
    for (StringRun& run : analysis.runs)
        for (const ClusterSpan& span : clusterSpans(run)) {
            all.push_back(Target{&run, span});
            if (u_isUWhiteSpace(analysis.text[static_cast<size_t>(run.first + span.firstChar)]))
                blanks.push_back(Target{&run, span});
        }
    if (blanks.empty() && all.size() > 1) {
        // Last in logical order, not the rightmost. It gets no extra space, as that would fall
        // after the text; a lone cluster is kept and takes the whole difference.
        auto last = std::max_element(all.begin(), all.end(), [](const Target& a, const Target& b) {
            return a.run->first + a.span.firstChar < b.run->first + b.span.firstChar;
        });
        all.erase(last);
    }
    std::vector<Target>& targets = blanks.empty() ? all : blanks;
    int32_t count = static_cast<int32_t>(targets.size());
    for (int32_t i = 0; i < count; ++i) {
        Target& target = targets[static_cast<size_t>(i)];
        int32_t delta = share(difference, i, count);
        int32_t width = glyphWidth(*target.run, target.span);
        // A cluster gives up no more than its width. What it could not give is not passed on to
        // the others, so the string can stay wider than required.
        delta = std::max(delta, -width);
        widenCluster(*target.run, target.span, delta);
        int32_t first = target.run->first + target.span.firstChar;
        int32_t chars = target.span.endChar - target.span.firstChar;
        width += delta;
        // Repeats the change in the character widths, from which finish takes the edges.
        for (int32_t c = 0; c < chars; ++c)
            analysis.widths[static_cast<size_t>(first + c)] = share(width, c, chars);
    }
}

void StringLayout::finish(ScriptStringAnalysis& analysis)
{
    size_t runCount = analysis.runs.size();
    std::vector<UBiDiLevel> levels(runCount);
    for (size_t r = 0; r < runCount; ++r)
        levels[r] = static_cast<UBiDiLevel>(analysis.runs[r].analysis.s.uBidiLevel);
    analysis.visualRuns.assign(runCount, 0);
    // Maps each visual place to a run's index: levels 0, 1, 1, 0 give 0, 2, 1, 3.
    if (runCount > 0)
        ubidi_reorderVisual(levels.data(), static_cast<int32_t>(runCount), analysis.visualRuns.data());

    size_t chars = static_cast<size_t>(analysis.outChars);
    analysis.left.assign(chars, 0);
    analysis.right.assign(chars, 0);
    analysis.rtl.assign(chars, false);
    LONG height = m_height;
    int32_t x = 0;
    for (int32_t index : analysis.visualRuns) {
        StringRun& run = analysis.runs[static_cast<size_t>(index)];
        run.left = x;
        run.width = 0;
        for (int32_t advance : run.shaped.advances)
            run.width += advance;
        bool rtl = run.analysis.fRTL != 0;
        // Running left edges with one entry more than there are glyphs, so the right edge of the
        // last glyph can be read as well.
        std::vector<int32_t> glyphLeft(run.shaped.advances.size() + 1, x);
        for (size_t g = 0; g < run.shaped.advances.size(); ++g)
            glyphLeft[g + 1] = glyphLeft[g] + run.shaped.advances[g];
        for (const ClusterSpan& span : clusterSpans(run)) {
            // From right to left the first character sits at the cluster's right edge and the rest
            // follow leftwards: a cluster from 10 to 20 with widths 5 and 5 gives [15, 20), then
            // [10, 15).
            int32_t edge =
                rtl ? glyphLeft[static_cast<size_t>(span.endGlyph)] : glyphLeft[static_cast<size_t>(span.firstGlyph)];
            for (int32_t c = span.firstChar; c < span.endChar; ++c) {
                size_t at = static_cast<size_t>(run.first + c);
                int32_t width = analysis.widths[at];
                analysis.rtl[at] = rtl;
                analysis.left[at] = rtl ? edge - width : edge;
                analysis.right[at] = rtl ? edge : edge + width;
                edge = rtl ? edge - width : edge + width;
            }
        }
        x += run.width;
        // A fallback face can raise the string's height but not lower it.
        if (run.face)
            height = std::max(height, static_cast<LONG>(std::lround((run.face->ascent + run.face->descent) *
                                                                    run.face->logicalPerDeviceY)));
    }
    analysis.size = SIZE{x, height};
    // A hot key cut off by clipping is dropped, since drawing uses it to index the edges, which
    // exist for the kept characters alone.
    if (analysis.hotkey >= analysis.outChars)
        analysis.hotkey = -1;
    // Uses the text itself, not the shaping copy, so the attributes describe the ampersands that
    // are hidden in drawing.
    analysis.logAttr = logicalAttributes(analysis.text.data(), analysis.outChars);
    for (const SCRIPT_LOGATTR& attribute : analysis.logAttr)
        if (attribute.fInvalid)
            analysis.invalid = true;
}

} // namespace

// Runs the steps in order and stops at the first failure of start or build, before visual order
// and edges are filled in.
HRESULT layoutString(const StringLayoutRequest& request, std::u16string text, ScriptStringAnalysis& analysis)
{
    StringLayout layout(request);
    if (HRESULT result = layout.start(std::move(text), analysis); FAILED(result))
        return result;
    if (HRESULT result = layout.build(static_cast<int32_t>(analysis.text.size()), analysis); FAILED(result))
        return result;
    // Clipping goes before fitting, so that with both flags the text is first cut to whole
    // clusters and the space left over is then spread. A required width of zero or less turns both
    // off.
    if ((request.flags & SSA_CLIP) && request.requiredWidth > 0)
        layout.clip(analysis);
    if ((request.flags & SSA_FIT) && request.requiredWidth > 0)
        layout.fit(analysis);
    layout.finish(analysis);
    return S_OK;
}

} // namespace usp
