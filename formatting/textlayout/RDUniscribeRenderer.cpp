/*
 * Draws a range of lines from a finished text layout onto a port, or writes the same range as
 * archive records or page model lines. All three outputs take their lines from one range, set by a
 * start position and a line budget, so they agree on what belongs to it. Drawing works in twips
 * within an upright frame and converts to device units, and turns for rotated objects, only when a
 * run is put out. Storing and the page model walk paragraphs, lines, tab units and runs in the
 * same nested order. The renderer holds a reference on the layout for its whole life.
 */
#include "formatting/textlayout/RDUniscribeRenderer.h"

#include "engines/exportlibs/TextLineClip.h"
#include "formatting/pages/PFPageModelValues.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/uniscribe/ScriptBreak.h"
#include "platform/uniscribe/ScriptCache.h"
#include "platform/uniscribe/ScriptItemize.h"
#include "platform/uniscribe/ScriptShape.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint16_t StoredVersion = 0x550;
// With this value each run is drawn in the colour of its own format; any other value replaces the
// colour of all runs.
constexpr uint32_t NoOverride = 0xFFFFFFFF;

// Output goes to the port's own context, unlike measuring, which prefers the parent port's.
HDC drawingContext(CSPort& port)
{
    CDC* dc = port.getDC();
    return dc ? dc->GetSafeHdc() : nullptr;
}

// Font-and-colour indices in the order the formats are first met, for the
// export of a text object's records.
class FirstSeenIndexer : public PFFontColourIndexer {
public:
    uint32_t getFontColourIndex(const RDFontColour& fontColour, uint16_t& index) override
    {
        // Formats are compared by address, not by content: formats A, B, A give 0, 1, 0, but an
        // equal copy of A at another address gets a new index.
        auto found = std::find(m_seen.begin(), m_seen.end(), &fontColour);
        if (found == m_seen.end()) {
            try {
                m_seen.push_back(&fontColour);
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
            // Looked up again because push_back may move the vector's storage and invalidate the
            // earlier iterator.
            found = m_seen.end() - 1;
        }
        index = static_cast<uint16_t>(found - m_seen.begin());
        return 0;
    }

private:
    // Not owned: the formats belong to the text definition and must outlive the indexer.
    std::vector<const RDFontColour*> m_seen;
};

} // namespace

// A null layout is accepted here; drawing, storing and the page model then return NotSupported
// instead of failing in the constructor.
RDUniscribeRenderer::RDUniscribeRenderer(RDUniscribeTextLayout* layout, const uint32_t* start, int32_t lineBudget,
                                         uint32_t colourOverride)
    : RDTextRenderer(layout ? layout->getTextDefinition() : nullptr),
      m_layout(layout),
      m_colourOverride(colourOverride),
      m_lineBudget(lineBudget)
{
    if (m_layout)
        m_layout->addReference();
    if (start) {
        m_startParagraph = TextPositionParagraph(*start);
        m_startLine = TextPositionLine(*start);
    }
}

RDUniscribeRenderer::~RDUniscribeRenderer()
{
    if (m_layout)
        m_layout->release();
}

std::vector<std::pair<int32_t, int32_t>> RDUniscribeRenderer::linesInRange() const
{
    std::vector<std::pair<int32_t, int32_t>> range;
    if (!m_layout)
        return range;
    int32_t budget = m_lineBudget;
    for (size_t p = m_startParagraph; p < m_layout->paragraphs.size(); ++p) {
        const auto& lines = m_layout->paragraphs[p]->lines;
        for (size_t l = p == m_startParagraph ? m_startLine : 0; l < lines.size(); ++l) {
            if (m_lineBudget != 0 && budget == 0)
                return range;
            range.emplace_back(static_cast<int32_t>(p), static_cast<int32_t>(l));
            --budget;
        }
    }
    return range;
}

// Draws the runs from the unit's first run to lastRun. It first works out all advances and widths,
// then justifies, then orders the runs visually, and only then draws, because the left edge of a
// right-to-left unit depends on the final total width.
uint32_t RDUniscribeRenderer::drawUnit(CSPort& port, const RDUniscribeParagraphLayout& paragraph,
                                       const RDUniscribeLineInfo& line, const RDUniscribeTabUnitInfo& unit,
                                       int32_t lastRun, bool justify, int32_t frameLeft,
                                       int32_t offset, int32_t baseline, int32_t rotation,
                                       const CSPortRotation& turn, const RECT& clip)
{
    HDC dc = drawingContext(port);
    if (!dc)
        return ReportError(Status::NotSupported);
    const RDParagraph& format = *paragraph.paragraph;
    const int32_t first = unit.firstRun;
    const int32_t count = lastRun - first + 1;
    if (count <= 0)
        return 0;
    // Advances of each run in the drawing port's units, through twips.
    std::vector<std::vector<int32_t>> advances(static_cast<size_t>(count));
    std::vector<int32_t> widths(static_cast<size_t>(count), 0); // twips
    for (int32_t i = 0; i < count; ++i) {
        const RDUniscribeRunInfo& any = *paragraph.runs[static_cast<size_t>(first + i)];
        if (!any.isText())
            continue;
        const auto& run = static_cast<const RDUniscribeTextRunInfo&>(any);
        std::vector<int32_t>& device = advances[static_cast<size_t>(i)];
        device.resize(static_cast<size_t>(run.glyphCount));
        const int32_t base = run.glyphCount > 0 ? run.positions[0] : 0;
        // Each advance is the difference of two scaled positions, so rounding does not add up. If
        // scaling divided by 15 and cut the fraction, positions 0, 10, 20, 30 would give advances
        // 0, 1, 1, which sum to the true 2; scaling each 10 alone would give 0.
        for (int32_t g = 0; g < run.glyphCount; ++g)
            device[static_cast<size_t>(g)] = port.scaleX(run.positions[g + 1] - base) - port.scaleX(run.positions[g] - base);
        widths[static_cast<size_t>(i)] = run.glyphCount > 0 ? run.positions[run.glyphCount] - base : 0;
    }
    if (justify) {
        // Spread the unit's free width over its glyphs, the trailing blanks
        // of the paragraph's direction left out.
        std::vector<int32_t> all;
        std::vector<SCRIPT_VISATTR> attributes;
        for (int32_t i = 0; i < count; ++i) {
            const RDUniscribeRunInfo& any = *paragraph.runs[static_cast<size_t>(first + i)];
            if (!any.isText())
                continue;
            const auto& run = static_cast<const RDUniscribeTextRunInfo&>(any);
            for (int32_t g = 0; g < run.glyphCount; ++g) {
                all.push_back(advances[static_cast<size_t>(i)][static_cast<size_t>(g)]);
                attributes.push_back(run.visualAttributes[g]);
            }
        }
        // Blanks are dropped from the end of the logical order, so the last visible glyph, not a
        // blank, reaches the margin.
        size_t counted = all.size();
        while (counted > 0 && (attributes[counted - 1].uJustification == SCRIPT_JUSTIFY_BLANK ||
                               attributes[counted - 1].uJustification == SCRIPT_JUSTIFY_ARABIC_BLANK))
            --counted;
        // With 5000 twips remaining and 4600 visible, 400 twips are spread. A unit that already
        // fills its room is left alone, never squeezed.
        const int32_t dx = port.scaleX(unit.remaining - unit.visibleWidth);
        if (counted > 0 && dx > 0) {
            std::vector<int32_t> justified(counted);
            if (ScriptJustify(attributes.data(), all.data(), static_cast<int32_t>(counted), dx, 0,
                              justified.data()) == S_OK) {
                // Walks the glyphs in the order they were collected, so one counter finds each new
                // advance. The run widths grow along with them, since they place the following
                // runs; if ScriptJustify fails, the natural advances stay.
                size_t at = 0;
                for (int32_t i = 0; i < count; ++i)
                    for (int32_t& advance : advances[static_cast<size_t>(i)]) {
                        if (at < counted) {
                            widths[static_cast<size_t>(i)] += port.unscaleX(justified[at] - advance);
                            advance = justified[at];
                        }
                        ++at;
                    }
            }
        }
    }
    // Visual order of the runs.
    std::vector<BYTE> levels(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        levels[static_cast<size_t>(i)] =
            static_cast<BYTE>(paragraph.runs[static_cast<size_t>(first + i)]->analysis.s.uBidiLevel);
    // Maps visual places to logical runs: levels 0, 1, 1, 0 give the order 0, 2, 1, 3, so the two
    // right-to-left runs swap places.
    std::vector<int32_t> visual(static_cast<size_t>(count));
    if (HRESULT result = ScriptLayout(count, levels.data(), visual.data(), nullptr); result != S_OK)
        return ReportError(result == E_OUTOFMEMORY ? Status::MemoryFull : Status::NotImplemented);
    int32_t total = 0;
    for (int32_t width : widths)
        total += width;
    // The unit's left edge in the text's frame. A right-to-left paragraph
    // runs from the right: its units are mirrored within the line, and the
    // line is placed by the alignment already swapped for it.
    int32_t x = frameLeft + unit.startX + offset;
    // With frame, offset and line start at 0, a line width of 3000, a unit start of 1000 and a
    // total of 500, the unit begins at 1500 and ends at 2000, which is 1000 from the line's right
    // end.
    if (paragraph.isRightToLeft())
        x = frameLeft + offset + line.startX + line.width - (unit.startX - line.startX) - total;
    SetBkMode(dc, TRANSPARENT);
    // The origin below is the top left corner of the run, so the context must not keep an
    // alignment to the baseline or the right.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    for (int32_t v = 0; v < count; ++v) {
        const int32_t i = visual[static_cast<size_t>(v)];
        const RDUniscribeRunInfo& any = *paragraph.runs[static_cast<size_t>(first + i)];
        if (!any.isText()) {
            // A tab run has width 0 here; the gap it makes comes from the start of the next unit.
            x += widths[static_cast<size_t>(i)];
            continue;
        }
        const auto& run = static_cast<const RDUniscribeTextRunInfo&>(any);
        const RDParagraphElement& element = *format.getElement(run.element);
        const RDFontColour& fontColour = element.getFontColour();
        if (run.glyphCount > 0) {
            LogicalFont* font = fontColour.getFont();
            port.selectFont(font, static_cast<uint16_t>(rotation));
            SetTextColor(dc, m_colourOverride == NoOverride ? fontColour.getColour() : m_colourOverride);
            TEXTMETRICW metrics{};
            // The ascent of the run's own font sets its top, so that mixed sizes share one
            // baseline: at baseline 500, ascents of 200 and 140 put the tops at 300 and 360.
            const int32_t ascent = GetTextMetricsW(dc, &metrics) ? port.unscaleY(metrics.tmAscent) : line.ascent;
            // Character spacing stands half before and half after each
            // widened cluster.
            const int32_t shift = element.isTextElement() ? element.getCharacterSpacing() / 2 : 0;
            // The point is turned in page coordinates first and mapped to the device afterwards;
            // the font was already selected with the same rotation.
            POINT origin = turn.rotate(POINT{x + shift, baseline - ascent});
            origin = port.toDevicePoint(origin, false);
            std::vector<GOFFSET> offsets(static_cast<size_t>(run.glyphCount));
            // The layout keeps glyph offsets in twips, so they are scaled for this port, which
            // need not be the one the text was measured on.
            for (int32_t g = 0; g < run.glyphCount; ++g)
                offsets[static_cast<size_t>(g)] = GOFFSET{port.scaleX(run.offsets[g].du), port.scaleY(run.offsets[g].dv)};
            SCRIPT_CACHE localCache = nullptr;
            SCRIPT_CACHE* cache = font ? font->getScriptCache(0) : &localCache;
            const RECT deviceClip = port.mapRect(clip, false);
            // A failed output is not reported: the next run is drawn.
            static_cast<void>(ScriptTextOut(dc, cache, origin.x, origin.y, ETO_CLIPPED, &deviceClip, &run.analysis,
                                            nullptr, 0, run.glyphs.data(), run.glyphCount,
                                            advances[static_cast<size_t>(i)].data(), nullptr, offsets.data()));
            static_cast<void>(ScriptFreeCache(&localCache));
        }
        x += widths[static_cast<size_t>(i)];
    }
    return 0;
}

// Lines are laid out in an upright frame, which for a rotated object is the page rectangle turned
// back, and each run's origin is turned when drawn. Drawing ends at the first line that
// LaidOutLineShown rejects.
uint32_t RDUniscribeRenderer::drawRotated(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                          int32_t rotation)
{
    if (!m_layout || m_startParagraph >= m_layout->paragraphs.size())
        return ReportError(Status::NotSupported);
    const RECT page{left, top, right, bottom};
    const CSPortRotation turn = CSPortRotation::forObject(page, static_cast<uint16_t>(rotation));
    const RECT frame = turn.isRotation() ? turn.unrotateRect(page) : page;
    int32_t y = frame.top;
    for (const auto& [p, l] : linesInRange()) {
        if (!exportlibs::LaidOutLineShown(y, frame.bottom))
            break;
        const RDUniscribeParagraphLayout& paragraph = *m_layout->paragraphs[static_cast<size_t>(p)];
        const RDParagraph& format = *paragraph.paragraph;
        const RDUniscribeLineInfo& line = *paragraph.lines[static_cast<size_t>(l)];
        int32_t alignment = format.getHorAlignment();
        // Left and right change places for a right-to-left paragraph, so text aligned left in its
        // format ends up at the right edge.
        if (paragraph.isRightToLeft()) {
            if (alignment == RDParagraph::AlignLeft)
                alignment = RDParagraph::AlignRight;
            else if (alignment == RDParagraph::AlignRight)
                alignment = RDParagraph::AlignLeft;
        }
        // In a frame 6000 wide, a line of 4000 with indents of 300 and 200 and a first line indent
        // of 100 leaves 1400, so centring moves it by 700 and right alignment by 1400. Later lines
        // of that paragraph would have 1500.
        const int32_t room = frame.right - frame.left - line.width - format.getLeftIndent() - format.getRightIndent() -
                             (l == 0 ? format.getFirstLineIndent() : 0);
        int32_t offset = 0;
        if (alignment == RDParagraph::AlignCentre)
            offset = room / 2;
        else if (alignment == RDParagraph::AlignRight)
            offset = room;
        // The last line is judged by the paragraph, not by the drawn range, so a line that is last
        // only because the budget ran out is still justified.
        const bool justify = alignment == RDParagraph::AlignJustified && l + 1 < static_cast<int32_t>(paragraph.lines.size());
        const bool exact = format.getLineSpacingKind() == RDParagraph::ExactSpacing;
        const int32_t baseline = y + exportlibs::LaidOutLineAscent(exact, format.getLineSpacing(), line.ascent,
                                                                   line.descent);
        const exportlibs::TextLineClip band = exportlibs::LaidOutLineClip(frame.left, frame.right, y, line.height);
        // The line's band is upright and would cut through turned text, so a rotated object is
        // clipped to its whole page rectangle.
        const RECT clip = turn.isRotation() ? page : RECT{band.left, band.top, band.right, band.bottom};
        for (size_t u = 0; u < line.tabUnits.size(); ++u) {
            const RDUniscribeTabUnitInfo& unit = *line.tabUnits[u];
            // Only the text after the line's last tab is stretched; units before it stay where
            // their tab stops put them.
            const bool holdsLast = unit.lastRun >= static_cast<int16_t>(line.lastRun) || u + 1 == line.tabUnits.size();
            if (uint32_t status = drawUnit(port, paragraph, line, unit, unit.lastRun, justify && holdsLast,
                                           frame.left, offset, baseline, rotation, turn, clip))
                return status;
        }
        // The line's own height, the one the formatter counted with.
        y += line.height;
    }
    port.selectFont(nullptr, 0);
    return 0;
}

void RDUniscribeRenderer::draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t)
{
    static_cast<void>(drawRotated(port, left, top, right, bottom, 0));
}

// Writes for each paragraph its format, its tab stops, then each line with its units and runs and
// an end record, and last the paragraph's end. Each write is skipped once one has failed, and the
// first failing status is returned.
uint32_t RDUniscribeRenderer::store(CSRecordArchive& archive, PFFontColourIndexer& indexer)
{
    if (!m_layout)
        return ReportError(Status::NotSupported);
    const RDTextDefinition* definition = m_layout->getTextDefinition();
    const size_t paragraphs = m_layout->paragraphs.size();
    // Fewer paragraphs in the layout than in the definition means that formatting stopped early,
    // and such a layout is refused before anything is written.
    if (m_startParagraph >= paragraphs ||
        (definition && static_cast<size_t>(definition->getParagraphCount()) > paragraphs))
        return ReportError(Status::NotSupported);
    if (definition && m_startParagraph >= definition->getParagraphCount())
        return 0;
    const auto range = linesInRange();
    size_t at = 0;
    for (size_t p = m_startParagraph; p < paragraphs && at < range.size(); ++p) {
        const RDUniscribeParagraphLayout& paragraph = *m_layout->paragraphs[p];
        const RDParagraph& format = *paragraph.paragraph;
        if (uint32_t status = archive.beginRecord(paragraph.paragraphCode, StoredVersion, 2))
            return status;
        uint32_t status = archive.writePackedWord(static_cast<uint32_t>(format.getHorAlignment()));
        if (!status)
            status = archive.writePackedLong(0);
        if (!status)
            status = archive.writePackedLong(format.getLeftIndent());
        if (!status)
            status = archive.writePackedLong(format.getRightIndent());
        if (!status)
            status = archive.writePackedWord(static_cast<uint32_t>(format.getLineSpacingKind()));
        if (!status)
            status = archive.writeDword(format.getLineSpacing());
        if (!status)
            status = archive.writeLong(format.getFirstLineIndent());
        if (!status)
            status = archive.writeByte(paragraph.isRightToLeft() ? 1 : 0);
        if (!status)
            status = archive.endRecord();
        for (int32_t t = 0; !status && t < format.getTabStopCount(); ++t) {
            const RDTabStop* stop = format.getTabStop(t);
            status = archive.beginRecord(paragraph.tabStopCode, StoredVersion, 1);
            if (!status)
                status = archive.writePackedLong(stop->getPosition());
            if (!status)
                status = archive.writePackedWord(static_cast<uint32_t>(stop->getAlignment()));
            if (!status)
                status = archive.endRecord();
        }
        if (status)
            return status;
        // The index into the range runs on across paragraphs. A paragraph entered at a later line
        // still got its full format record above, so a reader can place the remaining lines.
        for (; at < range.size() && range[at].first == static_cast<int32_t>(p); ++at) {
            const RDUniscribeLineInfo& line = *paragraph.lines[static_cast<size_t>(range[at].second)];
            status = archive.beginRecord(paragraph.lineCode, StoredVersion, 1);
            // The baseline: a top of 480 and an ascent of 200 give 680. The top is the layout's
            // own and is not moved back to 0 when the range starts further down.
            if (!status)
                status = archive.writePackedLong(line.top + line.ascent);
            if (!status)
                status = archive.writePackedLong(line.ascent);
            if (!status)
                status = archive.writePackedLong(line.descent);
            if (!status)
                status = archive.writePackedLong(line.width);
            if (!status)
                status = archive.endRecord();
            auto storeRun = [&](int32_t r) -> uint32_t {
                RDUniscribeRunInfo& run = *paragraph.runs[static_cast<size_t>(r)];
                const RDParagraphElement& element = *format.getElement(run.element);
                uint16_t index = 0;
                if (uint32_t failed = indexer.getFontColourIndex(element.getFontColour(), index))
                    return failed;
                return run.store(archive, format, element, index);
            };
            if (!status && line.tabUnits.empty()) {
                // An empty line keeps its font, so a reader knows its height.
                const RDParagraphElement& element = *format.getElement(paragraph.runs[line.firstRun]->element);
                uint16_t index = 0;
                status = indexer.getFontColourIndex(element.getFontColour(), index);
                if (!status)
                    status = archive.beginRecord(paragraph.emptyLineFontCode, StoredVersion, 1);
                if (!status)
                    status = archive.writePackedWord(static_cast<uint32_t>(index));
                if (!status)
                    status = archive.endRecord();
            } else {
                // A unit's record comes before the runs it holds. With units ending at runs 1 and
                // 3 in a line of runs 0 to 4, the order is unit, 0, 1, unit, 2, 3, and then run 4
                // from the loop after the units.
                int32_t next = line.firstRun;
                for (const auto& unit : line.tabUnits) {
                    if (!status)
                        status = unit->store(archive, paragraph);
                    for (; !status && next <= unit->lastRun; ++next)
                        status = storeRun(next);
                }
                for (; !status && next <= static_cast<int32_t>(line.lastRun); ++next)
                    status = storeRun(next);
            }
            if (!status)
                status = archive.beginRecord(paragraph.endLineCode, StoredVersion, 0);
            if (!status)
                status = archive.endRecord();
            if (status)
                return status;
        }
        // Written even when the budget ends inside the paragraph, so each paragraph record has its
        // end record.
        if (uint32_t ended = archive.beginRecord(paragraph.endParagraphCode, StoredVersion, 0))
            return ended;
        if (uint32_t ended = archive.endRecord())
            return ended;
    }
    return 0;
}

// Follows the same checks and the same walk as store, but fills line structures instead of
// records. Lines already added stay in the list when a later one fails, so a nonzero status does
// not mean that the list is unchanged.
uint32_t RDUniscribeRenderer::addPageModelLines(
    std::vector<exportlibs::EpfLayoutLine>& lines, RDFontColourIndexer& fonts)
{
    if (!m_layout)
        return Status::NotSupported;
    const RDTextDefinition* definition = m_layout->getTextDefinition();
    const size_t paragraphs = m_layout->paragraphs.size();
    if (m_startParagraph >= paragraphs ||
        (definition && static_cast<size_t>(definition->getParagraphCount()) > paragraphs))
        return Status::NotSupported;
    if (definition && m_startParagraph >= definition->getParagraphCount())
        return 0;
    // A value the page could not carry leaves the text to its records,
    // whose writing reports what is wrong: no error is reported here.
    const auto coordinate = [](int32_t value, int32_t& out) {
        return PFPageCoordinate(value, out) ? 0u : Status::NotSupported;
    };
    const auto range = linesInRange();
    size_t at = 0;
    std::string text;
    for (size_t p = m_startParagraph; p < paragraphs && at < range.size(); ++p) {
        const RDUniscribeParagraphLayout& paragraph = *m_layout->paragraphs[p];
        const RDParagraph& format = *paragraph.paragraph;
        const uint16_t alignment = PFPagePackedWord(static_cast<uint32_t>(format.getHorAlignment()));
        int32_t indent = 0;
        if (uint32_t status = coordinate(format.getLeftIndent(), indent))
            return status;
        const bool exact = PFPagePackedWord(static_cast<uint32_t>(format.getLineSpacingKind()))
            == static_cast<uint16_t>(RDParagraph::ExactSpacing);
        uint32_t spacing = format.getLineSpacing();
        // Exact spacing is a height on the page and is held to the largest coordinate; otherwise
        // the value is a multiple of the line's height and passes unchanged.
        if (exact)
            spacing = std::min<uint32_t>(spacing, exportlibs::MaxPageCoordinate);
        const auto addRun = [&](int32_t r, std::vector<exportlibs::EpfTextSegment>& segments) -> uint32_t {
            const RDUniscribeRunInfo& run = *paragraph.runs[static_cast<size_t>(r)];
            const RDParagraphElement& element = *format.getElement(run.element);
            uint16_t index = 0;
            if (uint32_t failed = fonts.getFontColourIndex(element.getFontColour(), index))
                return failed;
            const uint16_t font = PFPagePackedWord(index);
            if (run.isTab()) {
                exportlibs::EpfAddTabRun(segments, font);
                return 0;
            }
            const CString characters = element.getText();
            // The run holds only a range into its element's text, which is read again here. A
            // range that does not fit that text is passed on as no characters, so nothing beyond
            // its end is read.
            const bool inside = run.offset >= 0 && run.offset + run.length <= characters.GetLength();
            if (!PFPageText(inside ? characters.GetString() + run.offset : nullptr,
                    inside ? static_cast<size_t>(run.length) : 0, text))
                return Status::NotSupported;
            exportlibs::EpfAddTextRun(segments, font, text);
            return 0;
        };
        for (; at < range.size() && range[at].first == static_cast<int32_t>(p); ++at) {
            const RDUniscribeLineInfo& line = *paragraph.lines[static_cast<size_t>(range[at].second)];
            exportlibs::EpfLayoutLine out;
            uint32_t status = coordinate(line.top + line.ascent, out.baseline);
            status = status ? status : coordinate(line.ascent, out.ascent);
            status = status ? status : coordinate(line.descent, out.descent);
            status = status ? status : coordinate(line.width, out.width);
            out.exactSpacing = exact;
            out.spacing = spacing;
            out.alignment = alignment;
            out.leftIndent = indent;
            // An empty line names only its font, which no drawing reads.
            if (!line.tabUnits.empty()) {
                int32_t next = line.firstRun;
                for (const auto& unit : line.tabUnits) {
                    int32_t anchor = 0;
                    status = status ? status : coordinate(unit->anchor, anchor);
                    if (!status)
                        exportlibs::EpfAddTabUnit(
                            out.segments, PFPagePackedWord(static_cast<uint32_t>(unit->alignment)), anchor);
                    for (; !status && next <= unit->lastRun; ++next)
                        status = addRun(next, out.segments);
                }
                for (; !status && next <= static_cast<int32_t>(line.lastRun); ++next)
                    status = addRun(next, out.segments);
            }
            if (status)
                return status;
            // An empty line is added as well, without segments, so that its ascent and descent
            // still count.
            lines.push_back(std::move(out));
        }
    }
    return 0;
}

uint32_t RDUniscribeRenderer::writeForExport(CSRecordArchive& archive)
{
    // A new indexer for each call makes the indices start at 0 again and follow the order in which
    // store meets the formats.
    FirstSeenIndexer indexer;
    return store(archive, indexer);
}
