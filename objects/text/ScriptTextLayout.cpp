/*
 * Lays out a text definition with Uniscribe: every run is measured character by character, the
 * characters of a paragraph are broken into lines for a given width, and the lines are kept in a
 * layout object that answers questions about them. The formatter does the work in format() and
 * holds the result until takeLayout() hands it over. Measuring goes through the port's device
 * context, so the port must have one. Failures come back as a status, with 0 for success.
 */
#include "objects/text/ScriptTextLayout.h"

#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/RDFontColour.h"
#include "objects/text/RDTextDefinition.h"
#include "platform/mfc/CDC.h"
#include "platform/uniscribe/ScriptString.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(ScriptTextLayout, RDTextLayout)

namespace {

constexpr DWORD AnalysisFlags = SSA_FALLBACK | SSA_GLYPHS | SSA_LINK;

// One character of a paragraph as the line breaker sees it.
struct MeasuredCharacter {
    int32_t width = 0;
    bool softBreak = false;
    bool whiteSpace = false;
    int32_t height = 0;
    int32_t ascent = 0;
};

HDC contextOf(CSPort& port)
{
    CDC* dc = port.getDC();
    if (!dc)
        return nullptr;
    // The attribute context is the one MFC uses for measuring; the output context serves only when
    // there is none.
    return dc->m_hAttribDC ? dc->m_hAttribDC : dc->GetSafeHdc();
}

// The font's cell height and ascent, or the port's stock font's.
void fontMetrics(CSPort& port, LogicalFont* font, int32_t& height, int32_t& ascent)
{
    if (font && font->getHeight() > 0) {
        height = font->getHeight();
        ascent = font->getAscent();
        return;
    }
    height = port.getTextExtent(CString(u"X")).cy;
    // Without a usable font the ascent is estimated as four fifths of the height, for example 16
    // for a height of 20.
    ascent = height * 4 / 5;
}

// Measures one run into `out`; a status.
uint32_t measureRun(CSPort& port, const RDParagraphElement& element, bool rightToLeft,
    std::vector<MeasuredCharacter>& out)
{
    LogicalFont* font = element.getFontColour().getFont();
    port.selectFont(font, 0);
    int32_t height = 0;
    int32_t ascent = 0;
    fontMetrics(port, font, height, ascent);
    const CString text = element.getText();
    const int32_t count = text.GetLength();
    if (count == 0) {
        // An empty run still gives its line a height.
        MeasuredCharacter none;
        none.height = height;
        none.ascent = ascent;
        out.push_back(none);
        // A negative width marks the entry as no character; breakIntoLines takes it out and uses
        // only its height and ascent.
        out.back().width = -1;
        return 0;
    }
    HDC dc = contextOf(port);
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    const DWORD flags = AnalysisFlags | (rightToLeft ? SSA_RTL : 0);
    // The glyph buffer follows the size Uniscribe suggests, 31 glyphs for 10 characters, and -1 as
    // the character set says that the string is Unicode.
    if (FAILED(ScriptStringAnalyse(dc, text.GetString(), count, count * 3 / 2 + 16, -1, flags, 0, nullptr, nullptr,
            nullptr, nullptr, nullptr, &analysis)))
        return ReportError(Status::NotSupported);
    const int32_t kept = *ScriptString_pcOutChars(analysis);
    std::vector<int32_t> widths(static_cast<size_t>(kept), 0);
    const bool measured = SUCCEEDED(ScriptStringGetLogicalWidths(analysis, widths.data()));
    const SCRIPT_LOGATTR* attributes = ScriptString_pLogAttr(analysis);
    if (measured) {
        // Converted in place and before the character spacing is added, so the spacing itself is
        // not converted.
        port.getMapping().unscaleWidthsX(widths.data(), widths.data(), static_cast<uint32_t>(kept));
        for (int32_t i = 0; i < kept; ++i) {
            MeasuredCharacter character;
            character.width = widths[static_cast<size_t>(i)] + element.getCharacterSpacing();
            character.softBreak = attributes && attributes[i].fSoftBreak;
            character.whiteSpace = attributes && attributes[i].fWhiteSpace;
            character.height = height;
            character.ascent = ascent;
            out.push_back(character);
        }
    }
    // Releases the analysis whether or not the widths could be read. The attributes point into it,
    // so the loop above must be done with them by now.
    static_cast<void>(ScriptStringFree(&analysis));
    return measured ? 0 : ReportError(Status::NotSupported);
}

// Exact spacing ignores the font. Otherwise the spacing is a proportion of SingleSpacing: one and
// a half times that value turns a font height of 20 into 30. The 64-bit product avoids overflow
// before the division.
int32_t lineHeight(const RDParagraph& paragraph, int32_t fontHeight)
{
    if (paragraph.getLineSpacingKind() == RDParagraph::ExactSpacing)
        return static_cast<int32_t>(paragraph.getLineSpacing());
    return static_cast<int32_t>(static_cast<int64_t>(fontHeight) * paragraph.getLineSpacing() / RDParagraph::SingleSpacing);
}

// Breaks the measured characters of paragraph `index` into lines.
void breakIntoLines(const RDParagraph& paragraph, int32_t index, const std::vector<MeasuredCharacter>& measured,
    int32_t width, std::vector<ScriptTextLine>& lines)
{
    // Empty runs are markers that carry only a height.
    std::vector<MeasuredCharacter> characters;
    int32_t emptyHeight = 0;
    int32_t emptyAscent = 0;
    for (const MeasuredCharacter& character : measured) {
        if (character.width < 0) {
            emptyHeight = std::max(emptyHeight, character.height);
            emptyAscent = std::max(emptyAscent, character.ascent);
        } else {
            characters.push_back(character);
        }
    }
    int32_t lineInParagraph = 0;
    // Adds one line of `count` characters from `first` and numbers it within its paragraph. Height
    // and ascent are the largest among its characters; the empty runs' values count only for a
    // line without characters.
    auto emit = [&](int32_t first, int32_t count) {
        ScriptTextLine line;
        line.paragraph = index;
        line.lineInParagraph = lineInParagraph++;
        line.first = first;
        line.count = count;
        int32_t fontHeight = count == 0 ? emptyHeight : 0;
        line.ascent = count == 0 ? emptyAscent : 0;
        for (int32_t i = first; i < first + count; ++i) {
            const MeasuredCharacter& character = characters[static_cast<size_t>(i)];
            // White space in last place adds nothing to the line's width: "ab " with widths 5, 5
            // and 3 gives 10.
            if (!character.whiteSpace || i + 1 < first + count)
                line.width += character.width;
            fontHeight = std::max(fontHeight, character.height);
            line.ascent = std::max(line.ascent, character.ascent);
        }
        line.height = lineHeight(paragraph, fontHeight);
        lines.push_back(line);
    };
    const int32_t total = static_cast<int32_t>(characters.size());
    // An empty paragraph still takes up one line.
    if (total == 0) {
        emit(0, 0);
        return;
    }
    int32_t first = 0;
    while (first < total) {
        const int32_t indent = paragraph.getLeftIndent() + paragraph.getRightIndent()
            + (lineInParagraph == 0 ? paragraph.getFirstLineIndent() : 0);
        // At least 1, so indents wider than the layout give very narrow lines rather than a
        // negative width.
        const int32_t available = std::max<int32_t>(width - indent, 1);
        int32_t used = 0;
        int32_t lastBreak = -1;
        int32_t end = first;
        for (; end < total; ++end) {
            const MeasuredCharacter& character = characters[static_cast<size_t>(end)];
            // A soft break means that a line may break before this character.
            if (end > first && character.softBreak)
                lastBreak = end;
            // White space may hang past the edge.
            if (!character.whiteSpace && used + character.width > available && end > first)
                break;
            used += character.width;
        }
        // Goes back to the last break opportunity. For "ab cd" with widths of 10 and 45 available,
        // "d" does not fit, the break lies before "c", and the line becomes "ab " with a width of
        // 20. Without an opportunity the word is cut where it overflows.
        if (end < total && lastBreak > first)
            end = lastBreak;
        emit(first, end - first);
        first = end;
    }
}

} // namespace

ScriptTextLayout::ScriptTextLayout(RDTextDefinition* definition, std::vector<ScriptTextLine> lines)
    : RDTextLayout(definition), m_lines(std::move(lines))
{
}

RDTextLayout* ScriptTextLayout::createEmpty() const
{
    return new (std::nothrow) ScriptTextLayout(getTextDefinition(), {});
}

// Returns 0 when all lines fit, otherwise the number that do, but at least 1. Three lines of 10
// give 2 for a height of 25, 0 for 30 and 1 for 5.
int32_t ScriptTextLayout::getLinesInHeight(int32_t height) const
{
    int32_t used = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        used += m_lines[i].height;
        if (used > height)
            return std::max<int32_t>(static_cast<int32_t>(i), 1);
    }
    return 0;
}

// Returns false and leaves `baseline` alone when there are no lines.
bool ScriptTextLayout::getFirstBaseline(int32_t& baseline) const
{
    if (m_lines.empty())
        return false;
    baseline = m_lines.front().ascent;
    return true;
}

uint32_t ScriptTextLayout::getParagraphLine(int32_t line, int32_t& paragraph, int32_t& lineInParagraph) const
{
    if (line < 0 || line >= getLineCount())
        return ReportError(Status::NotSupported);
    paragraph = m_lines[static_cast<size_t>(line)].paragraph;
    lineInParagraph = m_lines[static_cast<size_t>(line)].lineInParagraph;
    return 0;
}

ScriptTextFormatter::ScriptTextFormatter(RDTextDefinition* definition, uint16_t lineLimit)
    : m_definition(definition), m_lineLimit(lineLimit)
{
}

// The formatter counts no reference while it holds a layout, so it takes one just before the
// release to keep the two balanced.
ScriptTextFormatter::~ScriptTextFormatter()
{
    if (m_layout) {
        m_layout->addReference();
        m_layout->release();
    }
}

// Builds the lines for `width` and replaces the held layout only once the new one exists; a
// failure leaves the earlier layout in place. Without a definition the result is a layout with no
// lines.
uint32_t ScriptTextFormatter::format(CSPort& port, int32_t width)
{
    if (!contextOf(port))
        return ReportError(Status::NotSupported);
    std::vector<ScriptTextLine> lines;
    const int32_t paragraphs = m_definition ? m_definition->getParagraphCount() : 0;
    for (int32_t p = 0; p < paragraphs; ++p) {
        const RDParagraph& paragraph = *m_definition->getParagraph(p);
        std::vector<MeasuredCharacter> measured;
        for (int32_t e = 0; e < paragraph.getElementCount(); ++e) {
            if (uint32_t status = measureRun(port, *paragraph.getElement(e), paragraph.getReadingOrder() == 1, measured))
                return status;
        }
        breakIntoLines(paragraph, p, measured, width, lines);
        // A limit of 0 means no limit. One paragraph may overshoot it, so the surplus is cut off
        // and the remaining paragraphs are not measured.
        if (m_lineLimit && lines.size() >= m_lineLimit) {
            lines.resize(m_lineLimit);
            break;
        }
    }
    port.selectFont(nullptr, 0);
    auto* layout = new (std::nothrow) ScriptTextLayout(m_definition, std::move(lines));
    if (!layout)
        return ReportError(Status::MemoryFull);
    if (m_layout) {
        m_layout->addReference();
        m_layout->release();
    }
    m_layout = layout;
    return 0;
}

// Hands the layout over with a reference for the caller to release. The formatter forgets it, so
// another call returns null until format() has run again.
RDTextLayout* ScriptTextFormatter::takeLayout()
{
    ScriptTextLayout* layout = m_layout;
    m_layout = nullptr;
    if (layout)
        layout->addReference();
    return layout;
}

// The last parameter is not used. Returns null when memory runs short.
RDTextFormatter* CreateTextFormatter(RDTextDefinition* definition, uint16_t lineLimit, uint16_t)
{
    return new (std::nothrow) ScriptTextFormatter(definition, lineLimit);
}
