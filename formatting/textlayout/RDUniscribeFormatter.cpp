/*
 * Turns the paragraphs of a text definition into a layout of shaped runs and lines, using
 * Uniscribe and GDI. For each paragraph, format joins the element texts into one string, cuts it
 * into text and tab runs, shapes the text runs, then hands the paragraph to the line breaker; each
 * step reads what the one before left in the paragraph layout, so their order is fixed. Sizes are
 * measured in device units, and glyph positions and offsets are converted to twips before they are
 * kept. The first nonzero status stops the work. The layout is reference counted, so it can
 * outlive its formatter.
 */
#include "formatting/textlayout/RDUniscribeFormatter.h"

#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/nls/CharacterTypes.h"
#include "platform/nls/Locale.h"
#include "platform/nls/LocaleInfo.h"
#include "platform/uniscribe/DigitSubstitution.h"
#include "platform/uniscribe/ScriptBreak.h"
#include "platform/uniscribe/ScriptCache.h"
#include "platform/uniscribe/ScriptItemize.h"
#include "platform/uniscribe/ScriptShape.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace uniscribe {

// A success code other than S_OK, such as S_FALSE, passes the FAILED test and falls through to the
// last return. Callers that accept nothing but S_OK can therefore hand over any other result and
// get a nonzero status.
uint32_t statusOfResult(HRESULT result)
{
    if (result == S_OK)
        return 0;
    if (result == E_OUTOFMEMORY)
        return ReportError(Status::MemoryFull);
    if (result == E_INVALIDARG)
        return ReportError(Status::NotSupported);
    if (FAILED(result))
        return ReportError(Status::NotImplemented);
    return ReportError(Status::UserCancelled);
}

namespace {

// GetLocaleInfoW counts the terminating null, so a result above 1 means at least one character: a
// decimal comma gives 2. A failed call gives 0 and an empty setting gives 1, and both take the
// fallback.
char16_t localeSeparator(LCTYPE type, char16_t fallback)
{
    WCHAR buffer[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 8) > 1 && buffer[0])
        return buffer[0];
    return fallback;
}

} // namespace

char16_t decimalSeparator()
{
    return localeSeparator(LOCALE_SDECIMAL, u'.');
}

char16_t thousandsSeparator()
{
    return localeSeparator(LOCALE_STHOUSAND, u',');
}

HDC measuringContext(CSPort& port)
{
    CSPort& measuring = port.getParentPort() ? *port.getParentPort() : port;
    CDC* dc = measuring.getDC();
    if (!dc)
        return nullptr;
    // MFC keeps a separate attribute context for queries, which can differ from the output
    // context; it is preferred here because this handle is used for metrics and shaping.
    return dc->m_hAttribDC ? dc->m_hAttribDC : dc->GetSafeHdc();
}

// External leading is counted into the descent, so ascent plus descent already includes the gap
// below the text. A realised font's figures are taken as they are, while those read from the
// context are device units and must be unscaled. Without a context or metrics both values stay 0.
FontMetrics metricsOf(CSPort& port, const RDParagraphElement& element)
{
    FontMetrics metrics;
    LogicalFont* font = element.getFontColour().getFont();
    if (font && font->getHeight() > 0) {
        metrics.ascent = font->getAscent();
        metrics.descent = font->getDescent() + font->getExternalLeading();
        return metrics;
    }
    // No realised font: the stock font the port selects for it.
    port.selectFont(font, 0);
    TEXTMETRICW text{};
    HDC dc = measuringContext(port);
    if (dc && GetTextMetricsW(dc, &text)) {
        metrics.ascent = port.unscaleY(text.tmAscent);
        metrics.descent = port.unscaleY(text.tmDescent + text.tmExternalLeading);
    }
    return metrics;
}

namespace {

// The user's digit substitution, recorded once for the process.
HRESULT userDigitSubstitution(SCRIPT_DIGITSUBSTITUTE& substitute)
{
    static std::mutex lock;
    static bool recorded = false;
    static HRESULT result = S_OK;
    static SCRIPT_DIGITSUBSTITUTE record;
    // The lock covers the first recording and the copy, so a second thread cannot read a
    // half-filled record. A failure is remembered too: later calls return the same result without
    // asking the system again.
    std::lock_guard<std::mutex> guard(lock);
    if (!recorded) {
        result = ScriptRecordDigitSubstitution(LOCALE_USER_DEFAULT, &record);
        recorded = true;
    }
    substitute = record;
    return result;
}

// Characters whose glyphs the shaper may not choose: symbols, CJK
// punctuation and forms, unless they are control characters, and the
// private use area.
bool needsCharacterCodes(char16_t unit)
{
    if (unit >= 0xE000 && unit <= 0xF8FF)
        return true;
    // The euro sign U+20AC lies in the first range and is no control character, so it answers
    // true; the ideograph U+4E00 lies in none of the ranges and answers false.
    const bool listed = (unit >= 0x2000 && unit <= 0x22FF) || (unit >= 0x3000 && unit <= 0x30FF) ||
                        (unit >= 0x3300 && unit <= 0x33FF) || (unit >= 0xFF00 && unit <= 0xFFFE);
    if (!listed)
        return false;
    WORD type = 0;
    return !GetStringTypeW(CT_CTYPE1, &unit, 1, &type) || !(type & C1_CNTRL);
}

constexpr int32_t SymbolCharSet = 2;

// Fills the runs of one paragraph layout. The object must live until those runs are shaped,
// because a run keeps only its element, offset and length while the characters are read from
// text().
class ParagraphAnalysis {
public:
    ParagraphAnalysis(RDUniscribeParagraphLayout& layout, bool glyphShaping)
        : m_layout(layout), m_glyphShaping(glyphShaping)
    {
    }

    uint32_t run();
    const std::u16string& text() const { return m_text; }

private:
    uint32_t addTextRuns(int32_t elementIndex, int32_t offset, int32_t length, SCRIPT_ANALYSIS analysis,
                         const SCRIPT_PROPERTIES* const* properties, int32_t propertyCount);

    RDUniscribeParagraphLayout& m_layout;
    bool m_glyphShaping;
    std::u16string m_text;
    // Start of each element in m_text, plus a closing entry, so element e spans entries e to e +
    // 1. A tag element adds no characters and its two entries are equal.
    std::vector<int32_t> m_elementStart;
};

// Walks the elements and the script items side by side and ends a run where either ends or a tab
// stands. Each run thus has one element, hence one font, and one script analysis.
uint32_t ParagraphAnalysis::run()
{
    const RDParagraph& paragraph = *m_layout.paragraph;
    const uint16_t textCode = m_layout.recordCodeSet == 0 ? 35 : 103;
    const uint16_t tabCode = m_layout.recordCodeSet == 0 ? 36 : 104;
    const int32_t elements = paragraph.getElementCount();
    try {
        for (int32_t e = 0; e < elements; ++e) {
            m_elementStart.push_back(static_cast<int32_t>(m_text.size()));
            const RDParagraphElement* element = paragraph.getElement(e);
            if (!element->isTagElement()) {
                CString text = element->getText();
                m_text.append(text.GetString(), static_cast<size_t>(text.GetLength()));
            }
        }
        m_elementStart.push_back(static_cast<int32_t>(m_text.size()));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // An empty paragraph still gets one run of no length. The renderer looks up the element of a
    // line's first run to find the font of an empty line.
    if (m_text.empty()) {
        auto* empty = new (std::nothrow) RDUniscribeTextRunInfo;
        if (!empty)
            return ReportError(Status::MemoryFull);
        empty->recordCode = textCode;
        m_layout.runs.emplace_back(empty);
        return 0;
    }
    const int32_t length = static_cast<int32_t>(m_text.size());
    SCRIPT_CONTROL control;
    SCRIPT_STATE state;
    state.uBidiLevel = paragraph.getReadingOrder() == 1 ? 1 : 0;
    SCRIPT_DIGITSUBSTITUTE substitute;
    if (HRESULT recorded = userDigitSubstitution(substitute); FAILED(recorded))
        return statusOfResult(recorded);
    // Must come before itemising, since ScriptItemize reads the digit choice from the control and
    // the state.
    if (HRESULT applied = ScriptApplyDigitSubstitution(&substitute, &control, &state); FAILED(applied))
        return statusOfResult(applied);
    // There can be one item per character at most, plus the terminal item that ScriptItemize
    // appends. One character gives 2 entries, the smallest array the call accepts.
    std::vector<SCRIPT_ITEM> items(static_cast<size_t>(std::max(length + 1, 2)));
    int32_t itemCount = 0;
    if (HRESULT result = ScriptItemize(m_text.data(), length, static_cast<int32_t>(items.size()), &control, &state,
                                       items.data(), &itemCount);
        result != S_OK)
        return statusOfResult(result);
    const SCRIPT_PROPERTIES** properties = nullptr;
    int32_t propertyCount = 0;
    if (HRESULT result = ScriptGetProperties(&properties, &propertyCount); result != S_OK)
        return statusOfResult(result);

    // The position counts through the whole paragraph and the offset through one element; both
    // grow by the same run length, so they stay in step.
    int32_t position = 0;
    int32_t item = 0;
    for (int32_t e = 0; e < elements; ++e) {
        const RDParagraphElement* element = paragraph.getElement(e);
        if (element->isTagElement())
            continue;
        const int32_t elementLength = m_elementStart[static_cast<size_t>(e) + 1] - m_elementStart[static_cast<size_t>(e)];
        int32_t offset = 0;
        while (offset < elementLength) {
            // An item can span several elements, so the index carries over between them and moves
            // on once the next item starts at or before the position.
            while (item + 1 < itemCount && items[static_cast<size_t>(item) + 1].iCharPos <= position)
                ++item;
            int32_t runLength = elementLength - offset;
            // With elements of 4 and 6 characters and an item boundary at 7, the runs are 4, 3 and
            // 3 characters long.
            if (item + 1 < itemCount)
                runLength = std::min(runLength, items[static_cast<size_t>(item) + 1].iCharPos - position);
            // Every tab is a run of its own, so that lines cut at it.
            if (m_text[static_cast<size_t>(position)] == u'\t') {
                runLength = 1;
            } else {
                for (int32_t i = 1; i < runLength; ++i)
                    if (m_text[static_cast<size_t>(position + i)] == u'\t') {
                        runLength = i;
                        break;
                    }
            }
            SCRIPT_ANALYSIS analysis = items[static_cast<size_t>(item)].a;
            LogicalFont* font = element->getFontColour().getFont();
            if (!m_glyphShaping || (font && font->getCharSet() == SymbolCharSet))
                analysis.fNoGlyphIndex = 1;
            if (runLength == 1 && m_text[static_cast<size_t>(position)] == u'\t') {
                auto* tab = new (std::nothrow) RDUniscribeTabRunInfo;
                if (!tab)
                    return ReportError(Status::MemoryFull);
                tab->length = 1;
                tab->element = static_cast<int16_t>(e);
                tab->offset = offset;
                tab->analysis = analysis;
                tab->recordCode = tabCode;
                m_layout.runs.emplace_back(tab);
            } else {
                if (uint32_t status =
                        addTextRuns(e, offset, runLength, analysis, properties, propertyCount))
                    return status;
                // addTextRuns may have added several runs and leaves their code 0. Walking back to
                // the first run that has a code reaches exactly those, since all earlier runs were
                // given theirs.
                for (size_t r = m_layout.runs.size(); r-- > 0 && m_layout.runs[r]->recordCode == 0;)
                    m_layout.runs[r]->recordCode = textCode;
            }
            position += runLength;
            offset += runLength;
        }
    }
    return 0;
}

// Settles whether the stretch is drawn from character codes before anything else, because each run
// made below gets a copy of the analysis as it then stands.
uint32_t ParagraphAnalysis::addTextRuns(int32_t elementIndex, int32_t offset, int32_t length,
                                        SCRIPT_ANALYSIS analysis, const SCRIPT_PROPERTIES* const* properties,
                                        int32_t propertyCount)
{
    const RDParagraphElement* element = m_layout.paragraph->getElement(elementIndex);
    const char16_t* chars = m_text.data() + m_elementStart[static_cast<size_t>(elementIndex)] + offset;
    // Keeps glyphs in character order even in right-to-left runs, which the cluster count in
    // shapeRun and the search for trailing blanks in the renderer rely on.
    analysis.fLogicalOrder = 1;
    // One listed character switches the whole stretch to character codes. Field elements skip
    // these tests and keep the choice made by the caller.
    if (m_glyphShaping && !element->isFieldElement() && !analysis.fNoGlyphIndex) {
        for (int32_t i = 0; i < length && !analysis.fNoGlyphIndex; ++i)
            if (needsCharacterCodes(chars[i]))
                analysis.fNoGlyphIndex = 1;
        // Left-to-right runs of scripts that need no shaping draw from
        // character codes, which brings the system's font linking. Part of
        // the platform rules this layer follows: they hold where the
        // smaller run cap holds too.
        const bool complex = analysis.eScript < propertyCount && properties[analysis.eScript]->fComplex;
        if (!analysis.fNoGlyphIndex && !analysis.fRTL && !complex)
            analysis.fNoGlyphIndex = 1;
    }
    std::vector<SCRIPT_LOGATTR> attributes(static_cast<size_t>(length));
    if (HRESULT result = ScriptBreak(chars, length, &analysis, attributes.data()); result != S_OK)
        return statusOfResult(result);
    // Long runs are cut before the last soft break within the cap (at the
    // cap when there is none), so that shaping buffers stay small.
    int32_t start = 0;
    // For 300 characters with soft breaks at 120 and 250, the first piece is 120 long. The next
    // search covers 248 down to 121, finds no break and cuts at 248, so the pieces are 120, 128
    // and 52.
    while (start < length) {
        int32_t piece = length - start;
        if (piece > maximumRunLength) {
            int32_t cut = 0;
            // A soft break flag on a character allows a break before it, so that character starts
            // the next run. The first index is valid because more than the maximum still remains.
            for (int32_t i = start + maximumRunLength; i > start; --i)
                if (attributes[static_cast<size_t>(i)].fSoftBreak) {
                    cut = i;
                    break;
                }
            if (cut == 0) {
                cut = start + maximumRunLength;
                // A surrogate pair stays in one run.
                if (chars[cut] >= 0xDC00 && chars[cut] <= 0xDFFF && cut - 1 > start)
                    --cut;
            }
            piece = cut - start;
        }
        auto* run = new (std::nothrow) RDUniscribeTextRunInfo;
        if (!run)
            return ReportError(Status::MemoryFull);
        // The layout holds the run from here on, so a failed allocation below needs no cleanup.
        m_layout.runs.emplace_back(run);
        run->length = piece;
        run->element = static_cast<int16_t>(elementIndex);
        run->offset = offset + start;
        run->analysis = analysis;
        if (!run->logicalAttributes.allocate(piece))
            return ReportError(Status::MemoryFull);
        std::copy(attributes.begin() + start, attributes.begin() + start + piece,
                  run->logicalAttributes.writable());
        start += piece;
    }
    return 0;
}

// Shapes and places one text run on the port's context.
uint32_t shapeRun(CSPort& port, const RDParagraph& paragraph, const std::u16string& text,
                  const std::vector<int32_t>& elementStart, RDUniscribeTextRunInfo& run)
{
    if (run.length == 0)
        return 0;
    const RDParagraphElement* element = paragraph.getElement(run.element);
    LogicalFont* font = element->getFontColour().getFont();
    port.selectFont(font, 0);
    HDC dc = measuringContext(port);
    if (!dc)
        return ReportError(Status::NotSupported);
    SCRIPT_CACHE localCache = nullptr;
    // A font keeps its cache between runs; without a font the local cache serves this call alone
    // and is freed on both the failing and the normal way out.
    SCRIPT_CACHE* cache = font ? font->getScriptCache(0) : &localCache;
    const char16_t* chars = text.data() + elementStart[static_cast<size_t>(run.element)] + run.offset;
    // The buffer size Uniscribe recommends: 10 characters allow 31 glyphs, and a full run of 128
    // allows 208.
    const int32_t maximum = run.length * 3 / 2 + 16;
    std::vector<WORD> glyphs(static_cast<size_t>(maximum));
    std::vector<WORD> clusters(static_cast<size_t>(run.length));
    std::vector<SCRIPT_VISATTR> visual(static_cast<size_t>(maximum));
    int32_t glyphCount = 0;
    HRESULT result = ScriptShape(dc, cache, chars, run.length, maximum, &run.analysis, glyphs.data(), clusters.data(),
                                 visual.data(), &glyphCount);
    if (result == USP_E_SCRIPT_NOT_IN_FONT) {
        // The font lacks the script: its characters are shown one by one.
        run.analysis.eScript = SCRIPT_UNDEFINED;
        // The changed script stays in the run's analysis, so placing and drawing treat the glyphs
        // the same way as this second shaping.
        result = ScriptShape(dc, cache, chars, run.length, maximum, &run.analysis, glyphs.data(), clusters.data(),
                             visual.data(), &glyphCount);
    }
    if (result != S_OK) {
        static_cast<void>(ScriptFreeCache(&localCache));
        return statusOfResult(result);
    }
    for (int32_t i = run.length; i-- > 0 && run.logicalAttributes[i].fWhiteSpace;)
        ++run.trailingWhiteSpace;
    std::vector<int32_t> advances(static_cast<size_t>(glyphCount));
    std::vector<GOFFSET> offsets(static_cast<size_t>(glyphCount));
    ABC abc{};
    result = ScriptPlace(dc, cache, glyphs.data(), glyphCount, visual.data(), &run.analysis, advances.data(),
                         offsets.data(), &abc);
    std::vector<int32_t> widths(static_cast<size_t>(run.length));
    if (result == S_OK)
        result = ScriptGetLogicalWidths(&run.analysis, run.length, glyphCount, advances.data(), clusters.data(),
                                        visual.data(), widths.data());
    static_cast<void>(ScriptFreeCache(&localCache));
    if (result != S_OK)
        return statusOfResult(result);
    // The arrays get the real glyph count instead of the estimate. Positions have one entry more,
    // for the end of the run.
    if (!run.glyphs.allocate(glyphCount) || !run.clusters.allocate(run.length) ||
        !run.visualAttributes.allocate(glyphCount) || !run.advances.allocate(glyphCount) ||
        !run.positions.allocate(glyphCount + 1) || !run.offsets.allocate(glyphCount) ||
        !run.logicalWidths.allocate(run.length))
        return ReportError(Status::MemoryFull);
    std::copy(glyphs.begin(), glyphs.begin() + glyphCount, run.glyphs.writable());
    std::copy(clusters.begin(), clusters.end(), run.clusters.writable());
    std::copy(visual.begin(), visual.begin() + glyphCount, run.visualAttributes.writable());
    std::copy(advances.begin(), advances.end(), run.advances.writable());
    run.glyphCount = glyphCount;
    // The ABC sum is the run's whole advance in device units, whereas the positions and offsets
    // stored below are twips.
    run.width = abc.abcA + static_cast<int32_t>(abc.abcB) + abc.abcC;

    // Character spacing follows every cluster, the last one included.
    const int32_t spacing = element->isTextElement() ? element->getCharacterSpacing() : 0;
    run.characterSpacing = spacing != 0 ? port.scaleX(spacing) : 0;
    int32_t* positions = run.positions.writable();
    GOFFSET* glyphOffsets = run.offsets.writable();
    int64_t pen = 0;
    int32_t cluster = -1;
    // Three one-glyph clusters of 100 twips with a spacing of 20 get positions 0, 120 and 240, and
    // the end at 360. The summed pen is unscaled rather than each advance, so rounding errors do
    // not add up along the run.
    for (int32_t g = 0; g < glyphCount; ++g) {
        if (visual[static_cast<size_t>(g)].fClusterStart)
            ++cluster;
        positions[g] = port.unscaleX(static_cast<int32_t>(pen)) + std::max(cluster, 0) * spacing;
        pen += advances[static_cast<size_t>(g)];
        glyphOffsets[g].du = port.unscaleX(offsets[static_cast<size_t>(g)].du);
        glyphOffsets[g].dv = port.unscaleY(offsets[static_cast<size_t>(g)].dv);
    }
    const int32_t clusterCount = cluster + 1;
    positions[glyphCount] = port.unscaleX(static_cast<int32_t>(pen)) + clusterCount * spacing;
    run.width += run.characterSpacing * clusterCount;
    int32_t* logical = run.logicalWidths.writable();
    // With clusters 0, 0, 1 the spacing goes to the second and third characters: once per cluster,
    // as in the run's width.
    for (int32_t c = 0; c < run.length; ++c) {
        logical[c] = widths[static_cast<size_t>(c)];
        // The spacing goes with the cluster's last character.
        if (c + 1 == run.length || clusters[static_cast<size_t>(c) + 1] != clusters[static_cast<size_t>(c)])
            logical[c] += run.characterSpacing;
    }
    return 0;
}

} // namespace

} // namespace uniscribe

RDUniscribeFormatter::RDUniscribeFormatter(RDTextDefinition* definition, uint16_t recordCodeSet,
                                           uint16_t characterWrap, uint16_t glyphShaping)
    : m_definition(definition),
      m_recordCodeSet(recordCodeSet),
      m_characterWrap(characterWrap),
      m_glyphShaping(glyphShaping)
{
    if (m_definition)
        m_definition->addUse();
}

RDUniscribeFormatter::~RDUniscribeFormatter()
{
    if (m_layout)
        m_layout->release();
    if (m_definition)
        m_definition->release();
}

// After a failure the layout keeps the paragraphs reached so far, the last one possibly
// unfinished, so the status must be checked before the layout is used.
uint32_t RDUniscribeFormatter::format(CSPort& port, int32_t width)
{
    if (!uniscribe::measuringContext(port))
        return ReportError(Status::NotSupported);
    if (!m_layout) {
        m_layout = new (std::nothrow) RDUniscribeTextLayout(m_definition);
        if (!m_layout)
            return ReportError(Status::MemoryFull);
        m_layout->addReference();
    }
    // One context serves all paragraphs, so the running top carries on from one paragraph to the
    // next.
    uniscribe::LineContext lines;
    lines.port = &port;
    lines.width = width;
    lines.characterWrap = m_characterWrap != 0;
    const int32_t count = m_definition ? m_definition->getParagraphCount() : 0;
    uint32_t status = 0;
    for (int32_t p = 0; p < count && status == 0; ++p) {
        auto* paragraph = new (std::nothrow) RDUniscribeParagraphLayout(m_definition->getParagraph(p), m_recordCodeSet);
        if (!paragraph) {
            status = ReportError(Status::MemoryFull);
            break;
        }
        m_layout->paragraphs.emplace_back(paragraph);
        uniscribe::ParagraphAnalysis analysis(*paragraph, m_glyphShaping != 0);
        status = analysis.run();
        if (status)
            break;
        // The same element starts the analysis worked out: tag elements count no characters, or
        // the runs would read the wrong part of the text.
        std::vector<int32_t> elementStart;
        int32_t at = 0;
        for (int32_t e = 0; e < paragraph->paragraph->getElementCount(); ++e) {
            elementStart.push_back(at);
            const RDParagraphElement* element = paragraph->paragraph->getElement(e);
            if (!element->isTagElement())
                at += element->getText().GetLength();
        }
        for (auto& run : paragraph->runs) {
            if (!run->isText())
                continue;
            status = uniscribe::shapeRun(port, *paragraph->paragraph, analysis.text(), elementStart,
                                         static_cast<RDUniscribeTextRunInfo&>(*run));
            if (status)
                break;
        }
        // Breaking needs the widths of all runs, so it waits until the last one is shaped.
        if (status == 0)
            status = uniscribe::breakIntoLines(*paragraph, lines);
    }
    // Reached after a failure in the loop as well, so the port is not left holding a run's font.
    port.selectFont(nullptr, 0);
    return status;
}

RDTextLayout* RDUniscribeFormatter::takeLayout()
{
    // This reference belongs to the caller, who must release it; the destructor gives back only
    // the formatter's own.
    if (m_layout)
        m_layout->addReference();
    return m_layout;
}
