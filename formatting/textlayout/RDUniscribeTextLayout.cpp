/*
 * Answers questions about a finished Uniscribe layout held as paragraphs, lines, tab units and
 * runs, cuts a run in two, and writes runs and tab units as archive records. A packed position
 * names a paragraph and a line in it; lineAt turns it into a line, while lineNumberToPosition and
 * positionToLineNumber convert to and from a line number counted from 0 through the paragraphs.
 * Heights are mostly differences between the stored tops of lines, which share one origin across
 * paragraphs, so the lines must be placed before the queries give useful answers. The store
 * methods stop at the first failing archive call and return its status, with 0 for success.
 */
#include "formatting/textlayout/RDUniscribeTextLayout.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "platform/uniscribe/ScriptItemize.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint16_t LayoutRecordVersion = 0x550;

} // namespace

// ---- runs ----

int32_t RDUniscribeTextRunInfo::widthOfCharacters(int32_t first, int32_t count) const
{
    // The sum stops at the end of logicalWidths, so a count reaching past it adds nothing more;
    // first must not be negative.
    int32_t width = 0;
    for (int32_t c = first; c < first + count && c < logicalWidths.size(); ++c)
        width += logicalWidths[c];
    return width;
}

// Cuts the run before character `at`: this run keeps the characters in front, and the returned new
// run, which the caller must take over, holds the others. Null means no cut was made, either
// because `at` would leave one side empty or because a part could not be built.
RDUniscribeTextRunInfo* RDUniscribeTextRunInfo::splitAt(int32_t at)
{
    if (at <= 0 || at >= length)
        return nullptr;
    auto* rest = new (std::nothrow) RDUniscribeTextRunInfo;
    if (!rest)
        return nullptr;
    // The first part keeps the glyphs up to the cluster the character
    // starts; glyphs are in logical order.
    const int32_t glyph = std::clamp(glyphOfCharacter(at), 0, glyphCount);
    // Characters and glyphs are cut at different indices, since a cluster may have more or fewer
    // glyphs than characters. Positions have one entry more than the glyphs, so both parts keep
    // the entry at the cut: with 8 glyphs cut at 3, the rest takes entries 3 to 8 and the first
    // part 0 to 3.
    const int32_t restLength = length - at;
    const int32_t restGlyphs = glyphCount - glyph;
    bool sliced = rest->glyphs.sliceOf(glyphs, glyph, restGlyphs) &&
                  rest->clusters.sliceOf(clusters, at, restLength) &&
                  rest->logicalAttributes.sliceOf(logicalAttributes, at, restLength) &&
                  rest->visualAttributes.sliceOf(visualAttributes, glyph, restGlyphs) &&
                  rest->advances.sliceOf(advances, glyph, restGlyphs) &&
                  rest->positions.sliceOf(positions, glyph, restGlyphs + 1) &&
                  rest->offsets.sliceOf(offsets, glyph, restGlyphs) &&
                  rest->logicalWidths.sliceOf(logicalWidths, at, restLength);
    // The first part is built in a temporary too, so that a failed slice is noticed while this run
    // still has its full arrays and counts.
    RDUniscribeTextRunInfo first;
    sliced = sliced && first.glyphs.sliceOf(glyphs, 0, glyph) && first.clusters.sliceOf(clusters, 0, at) &&
             first.logicalAttributes.sliceOf(logicalAttributes, 0, at) &&
             first.visualAttributes.sliceOf(visualAttributes, 0, glyph) &&
             first.advances.sliceOf(advances, 0, glyph) && first.positions.sliceOf(positions, 0, glyph + 1) &&
             first.offsets.sliceOf(offsets, 0, glyph) && first.logicalWidths.sliceOf(logicalWidths, 0, at);
    if (!sliced) {
        delete rest;
        return nullptr;
    }
    // The rest stays in the same element, `at` characters further on, and has the same analysis
    // and record code. glyphBase grows by the glyphs left behind, so it still tells how far the
    // part lies from the start of the glyphs first shaped.
    rest->length = restLength;
    rest->element = element;
    rest->offset = offset + at;
    rest->analysis = analysis;
    rest->recordCode = recordCode;
    rest->glyphBase = glyphBase + glyph;
    rest->glyphCount = restGlyphs;
    rest->characterSpacing = characterSpacing;
    rest->width = rest->widthOfCharacters(0, restLength);
    // Counts white space backwards from the end and stops at the first other character; a part
    // that is all white space counts its full length.
    for (int32_t i = restLength; i-- > 0 && rest->logicalAttributes[i].fWhiteSpace;)
        ++rest->trailingWhiteSpace;

    // From here this run is changed. Its lengths are set after the arrays, and the width and
    // trailing white space are worked out again, because the old values covered the characters now
    // in the rest.
    glyphs.sliceOf(first.glyphs, 0, glyph);
    clusters.sliceOf(first.clusters, 0, at);
    logicalAttributes.sliceOf(first.logicalAttributes, 0, at);
    visualAttributes.sliceOf(first.visualAttributes, 0, glyph);
    advances.sliceOf(first.advances, 0, glyph);
    positions.sliceOf(first.positions, 0, glyph + 1);
    offsets.sliceOf(first.offsets, 0, glyph);
    logicalWidths.sliceOf(first.logicalWidths, 0, at);
    length = at;
    glyphCount = glyph;
    width = widthOfCharacters(0, at);
    trailingWhiteSpace = 0;
    for (int32_t i = at; i-- > 0 && logicalAttributes[i].fWhiteSpace;)
        ++trailingWhiteSpace;
    return rest;
}

// A tab has no text to store, so its record holds just the font index.
uint32_t RDUniscribeTabRunInfo::store(CSRecordArchive& archive, const RDParagraph&, const RDParagraphElement&,
                                      uint16_t fontIndex)
{
    if (uint32_t status = archive.beginRecord(recordCode, LayoutRecordVersion, 1))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(fontIndex)))
        return status;
    return archive.endRecord();
}

// Writes, in this order: font index, text, character spacing, direction, length and the two
// bitmaps. A reader has to take them in the same order, and needs the length to know how many
// bitmap bytes follow.
uint32_t RDUniscribeTextRunInfo::store(CSRecordArchive& archive, const RDParagraph&, const RDParagraphElement& element,
                                       uint16_t fontIndex)
{
    if (uint32_t status = archive.beginRecord(recordCode, LayoutRecordVersion, 4))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(fontIndex)))
        return status;
    const CString text = element.getText();
    // The text is copied from the element by offset and length; a range that does not lie within
    // the element's text leaves the string empty.
    std::u16string characters;
    if (offset >= 0 && offset + length <= text.GetLength())
        characters.assign(text.GetString() + offset, static_cast<size_t>(length));
    if (uint32_t status = archive.writeString(characters.c_str()))
        return status;
    if (uint32_t status = archive.writePackedLong(element.isTextElement() ? element.getCharacterSpacing() : 0))
        return status;
    if (uint32_t status = archive.writeByte(analysis.fRTL ? 1 : 0))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(length)))
        return status;
    // Two bitmaps, bit i for character i: it has a cluster, it is white
    // space.
    const int32_t bytes = (length + 7) / 8;
    // The size is rounded up to whole bytes: 10 characters take (10 + 7) / 8 = 2 bytes, and
    // character 9 is bit 1 of the second byte. Both bitmaps start at zero, so only the set bits
    // need work below.
    std::vector<uint8_t> clustered(static_cast<size_t>(bytes), 0);
    std::vector<uint8_t> white(static_cast<size_t>(bytes), 0);
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t mask = static_cast<uint8_t>(1u << (i % 8));
        // A cluster value of 0xFFFF marks a character without a cluster. A character beyond the
        // end of the cluster array counts as having one.
        if (i >= clusters.size() || clusters[i] != 0xFFFF)
            clustered[static_cast<size_t>(i / 8)] |= mask;
        if (i < logicalAttributes.size() && logicalAttributes[i].fWhiteSpace)
            white[static_cast<size_t>(i / 8)] |= mask;
    }
    for (const std::vector<uint8_t>* bitmap : {&clustered, &white})
        for (uint8_t byte : *bitmap)
            if (uint32_t status = archive.writeByte(byte))
                return status;
    return archive.endRecord();
}

// Stores the unit's alignment and anchor, its decimal run and offset, and then its runs in the
// order they appear from left to right.
uint32_t RDUniscribeTabUnitInfo::store(CSRecordArchive& archive, const RDUniscribeParagraphLayout& paragraph) const
{
    // lastRun is inclusive, so a unit without runs has lastRun below firstRun; it skips
    // ScriptLayout and stores a count of 0.
    const int32_t count = lastRun - firstRun + 1;
    std::vector<BYTE> levels;
    std::vector<int32_t> order;
    if (count > 0) {
        for (int32_t r = firstRun; r <= lastRun; ++r)
            levels.push_back(static_cast<BYTE>(paragraph.runs[static_cast<size_t>(r)]->analysis.s.uBidiLevel));
        order.resize(static_cast<size_t>(count));
        // ScriptLayout fills the visual-to-logical map: levels 0, 1, 1, 0 give 0, 2, 1, 3. The
        // entries count from firstRun, not from the paragraph's first run. This is done before
        // beginRecord, so a failure here leaves no record begun.
        if (HRESULT result = ScriptLayout(count, levels.data(), order.data(), nullptr); result != S_OK)
            return ReportError(result == E_OUTOFMEMORY ? Status::MemoryFull : Status::NotSupported);
    }
    if (uint32_t status = archive.beginRecord(recordCode, LayoutRecordVersion, 1))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(alignment)))
        return status;
    if (uint32_t status = archive.writePackedLong(anchor))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(decimalRun)))
        return status;
    if (uint32_t status = archive.writePackedLong(decimalOffset))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(std::max(count, 0))))
        return status;
    for (int32_t logical : order)
        if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(logical)))
            return status;
    return archive.endRecord();
}

// ---- paragraphs ----

RDUniscribeParagraphLayout::RDUniscribeParagraphLayout(const RDParagraph* paragraph_, uint16_t recordCodeSet_)
    : paragraph(paragraph_),
      paragraphCode(recordCodeSet_ == 0 ? 30 : 97),
      endParagraphCode(recordCodeSet_ == 0 ? 31 : 98),
      tabStopCode(recordCodeSet_ == 0 ? 34 : 102),
      emptyLineFontCode(recordCodeSet_ == 0 ? 37 : 108),
      lineCode(recordCodeSet_ == 0 ? 32 : 99),
      endLineCode(recordCodeSet_ == 0 ? 33 : 100),
      recordCodeSet(recordCodeSet_)
{
}

// Without a paragraph the answer is false, that is, left to right.
bool RDUniscribeParagraphLayout::isRightToLeft() const
{
    return paragraph && paragraph->getReadingOrder() == 1;
}

// The width the paragraph takes with its indents, which getBounds uses to align it. The paragraph
// pointer must be set.
int32_t RDUniscribeParagraphLayout::getExtent() const
{
    int32_t widest = 0;
    size_t widestLine = 0;
    // The comparison is strict, so of equally wide lines the earliest is kept; that decides
    // whether the first-line indent is added below.
    for (size_t i = 0; i < lines.size(); ++i)
        if (i == 0 || lines[i]->width > widest) {
            widest = lines[i]->width;
            widestLine = i;
        }
    int32_t extent = widest + paragraph->getLeftIndent() + paragraph->getRightIndent();
    if (widestLine == 0)
        extent += paragraph->getFirstLineIndent();
    return extent;
}

// ---- the layout and its queries ----

RDUniscribeTextLayout::RDUniscribeTextLayout(RDTextDefinition* definition) : RDTextLayout(definition) {}

RDUniscribeTextLayout::~RDUniscribeTextLayout() = default;

// The new layout shares the text definition but has no paragraphs; null when memory runs out.
RDTextLayout* RDUniscribeTextLayout::createEmpty() const
{
    return new (std::nothrow) RDUniscribeTextLayout(getTextDefinition());
}

int32_t RDUniscribeTextLayout::getTotalLineCount() const
{
    int32_t count = 0;
    for (const auto& paragraph : paragraphs)
        count += static_cast<int32_t>(paragraph->lines.size());
    return count;
}

const RDUniscribeLineInfo* RDUniscribeTextLayout::lineAt(uint32_t position) const
{
    if (paragraphs.empty())
        return nullptr;
    size_t p = std::min<size_t>(TextPositionParagraph(position), paragraphs.size() - 1);
    const auto& lines = paragraphs[p]->lines;
    if (lines.empty())
        return nullptr;
    return lines[std::min<size_t>(TextPositionLine(position), lines.size() - 1)].get();
}

namespace {

// Tests one UTF-16 unit. The gaps between the ranges take in Hebrew, Arabic and the Indic scripts
// from 0x0590, combining marks for symbols from 0x20D0, and the surrogates, so a character outside
// the basic plane is not simple either.
bool isSimpleCharacter(char16_t unit)
{
    return unit <= 0x058F || (unit >= 0x1100 && unit <= 0x11FF) || (unit >= 0x1E00 && unit <= 0x206F) ||
           (unit >= 0x20A0 && unit <= 0x20CF) || (unit >= 0x2100 && unit <= 0xD6AF) ||
           (unit >= 0xF900 && unit <= 0xFAFF) || unit >= 0xFE20;
}

} // namespace

// Returns 1 when the layout is at most one plain left-to-right line in a single font, otherwise 0.
// The font can be null with a result of 1, as for a layout with nothing in it, so callers must
// check both.
int32_t RDUniscribeTextLayout::getPlainSingleLineFont(LogicalFont*& font) const
{
    font = nullptr;
    if (paragraphs.empty())
        return 1;
    if (paragraphs.size() > 1)
        return 0;
    const RDUniscribeParagraphLayout& paragraph = *paragraphs.front();
    if (paragraph.lines.empty())
        return 1;
    if (paragraph.lines.size() > 1)
        return 0;
    const RDUniscribeLineInfo& line = *paragraph.lines.front();
    if (line.tabUnits.empty())
        return 1;
    if (line.tabUnits.size() > 1)
        return 0;
    const RDParagraph& format = *paragraph.paragraph;
    const RDUniscribeTabUnitInfo& unit = *line.tabUnits.front();
    // Anything that would move the line away from a simple left-aligned start, or change its
    // spacing, rules it out.
    if (format.getFirstLineIndent() != 0 || format.getReadingOrder() == 1 ||
        format.getLineSpacingKind() != RDParagraph::MultipleSpacing ||
        format.getLineSpacing() != RDParagraph::SingleSpacing || unit.alignment != RDUniscribeTabUnitInfo::ModeLeft ||
        unit.anchor != 0)
        return 0;
    LogicalFont* first = nullptr;
    for (int32_t e = 0; e < format.getElementCount(); ++e) {
        const RDParagraphElement& element = *format.getElement(e);
        LogicalFont* elementFont = element.getFontColour().getFont();
        if (e == 0)
            first = elementFont;
        else if (elementFont != first)
            return 0;
        if (element.getCharacterSpacing() != 0)
            return 0;
        const CString text = element.getText();
        for (int32_t i = 0; i < text.GetLength(); ++i)
            if (!isSimpleCharacter(text[i]))
                return 0;
    }
    font = first;
    return 1;
}

// Counts the lines from start that go into height, and the height they use. Mode 2 takes the whole
// range whatever the height, mode 1 takes whole lines only, and mode 0 may add one line that is
// partly visible. All three results stay zero or false if start leads to no line.
void RDUniscribeTextLayout::fitLines(int32_t height, int32_t mode, uint32_t start, int32_t endLineNumber,
                                     int32_t& count, int32_t& usedHeight, bool& singleLine) const
{
    count = 0;
    usedHeight = 0;
    singleLine = false;
    const RDUniscribeLineInfo* first = lineAt(start);
    if (!first)
        return;
    int32_t startNumber = 0;
    if (positionToLineNumber(start, startNumber) != 0)
        return;
    // endLineNumber counts from 1, with 0 for the last line of the layout: 5 means index 4. An end
    // before the start is raised to the start, so the range has at least one line.
    int32_t endNumber = endLineNumber == 0 ? getTotalLineCount() - 1 : endLineNumber - 1;
    endNumber = std::clamp(endNumber, startNumber, getTotalLineCount() - 1);
    // Heights are measured from the top of the start line, not from the top of the layout.
    const int32_t base = first->top;
    auto lineOf = [&](int32_t number) {
        uint32_t position = 0;
        static_cast<void>(lineNumberToPosition(number, position));
        return lineAt(position);
    };
    const RDUniscribeLineInfo* last = lineOf(endNumber);
    if (mode == 2 || last->top + last->height - base <= height) {
        count = endNumber - startNumber + 1;
        usedHeight = last->top + last->height - base;
    } else {
        for (int32_t n = startNumber; n <= endNumber; ++n) {
            const RDUniscribeLineInfo* line = lineOf(n);
            if (line->top + line->height - base > height)
                break;
            ++count;
            usedHeight = line->top + line->height - base;
        }
        if (count == 0) {
            // A line is always placed.
            count = 1;
            // Zero also keeps the next test from dividing by this height, so a first line too tall
            // for the box stays the only one.
            usedHeight = 0;
        }
        // A following line more than a fifth visible counts too.
        if (mode == 0 && usedHeight != 0 && height * 10 / usedHeight > 12) {
            ++count;
            usedHeight = height;
        }
    }
    singleLine = count == 1 && mode != 1;
}

void RDUniscribeTextLayout::countFittingLines(int32_t height, int32_t mode, uint32_t start, int32_t endLineNumber,
                                              int32_t& count, int32_t& usedHeight) const
{
    bool single = false;
    fitLines(height, mode, start, endLineNumber, count, usedHeight, single);
}

// Tells whether a box of this height has room for no more than one line, judged by the first line
// alone. The limit of 12 tenths is the one fitLines uses.
bool RDUniscribeTextLayout::fitsAtMostOneLine(int32_t height) const
{
    if (paragraphs.empty() || paragraphs.front()->lines.empty())
        return false;
    const RDParagraph& format = *paragraphs.front()->paragraph;
    const RDUniscribeLineInfo& line = *paragraphs.front()->lines.front();
    int32_t lineHeight = 0;
    // The line height is worked out from the format, not taken from the stored line. Exact spacing
    // is the height itself; otherwise ascent plus descent is scaled and rounded, so 12 + 4 at one
    // and a half times single spacing gives 24.
    if (format.getLineSpacingKind() == RDParagraph::ExactSpacing)
        lineHeight = static_cast<int32_t>(format.getLineSpacing());
    else
        lineHeight = static_cast<int32_t>(static_cast<double>(line.ascent + line.descent) * format.getLineSpacing() /
                                              RDParagraph::SingleSpacing +
                                          0.5);
    // Guards the division below. With a line height of 20, a box of 25 gives 12 and true, and one
    // of 26 gives 13 and false.
    if (lineHeight == 0)
        return false;
    return height * 10 / lineHeight <= 12;
}

// Narrows the given rectangle to the part the text takes: across by alignment, down by the
// layout's height, each only if asked for. An empty layout gives back the rectangle as it was.
void RDUniscribeTextLayout::getBounds(int32_t left, int32_t top, int32_t right, int32_t bottom, RECT& rect,
                                      bool alignHorizontally, bool clipVertically, int32_t rotation) const
{
    rect = RECT{left, top, right, bottom};
    if (paragraphs.empty())
        return;
    // The text's own frame of a turned rectangle: its width runs along the
    // rectangle's height.
    const bool turned = rotation == 90 || rotation == 270;
    RECT frame = turned ? RECT{0, 0, bottom - top, right - left} : rect;
    RECT result = frame;
    if (alignHorizontally) {
        // The limits start crossed over, so the first paragraph sets them and later ones widen
        // them.
        int32_t low = frame.right;
        int32_t high = frame.left;
        bool any = false;
        for (const auto& paragraph : paragraphs) {
            int32_t alignment = paragraph->paragraph->getHorAlignment();
            // Justified text is taken to fill the frame from edge to edge, so its extent is not
            // needed.
            if (alignment == RDParagraph::AlignJustified) {
                low = std::min<int32_t>(low, frame.left);
                high = std::max<int32_t>(high, frame.right);
                any = true;
                continue;
            }
            // In a right-to-left paragraph left and right change places, and an alignment of 0
            // means right; in other paragraphs 0 falls through to the left edge.
            if (paragraph->isRightToLeft()) {
                if (alignment == RDParagraph::AlignRight)
                    alignment = RDParagraph::AlignLeft;
                else if (alignment == RDParagraph::AlignLeft || alignment == 0)
                    alignment = RDParagraph::AlignRight;
            }
            const int32_t extent = paragraph->getExtent();
            int32_t start = frame.left;
            // In a frame from 0 to 200, an extent of 80 centred runs from 60 to 140. An extent
            // wider than the frame is not cut, so the result can reach past the frame's edges.
            if (alignment == RDParagraph::AlignCentre)
                start = frame.left + (frame.right - frame.left - extent) / 2;
            else if (alignment == RDParagraph::AlignRight)
                start = frame.right - extent;
            low = std::min(low, start);
            high = std::max(high, start + extent);
            any = true;
        }
        if (any) {
            result.left = low;
            result.right = high;
        }
    }
    if (clipVertically) {
        int32_t height = 0;
        // Null start and end measure the whole layout. The bottom only ever moves up, so text
        // taller than the frame leaves it unchanged.
        getHeightBetween(height, nullptr, nullptr, true);
        if (height < result.bottom - result.top)
            result.bottom = result.top + height;
    }
    if (turned) {
        // Back to the page: the frame's x runs up (90) or down (270).
        if (rotation == 90)
            rect = RECT{left + result.top, bottom - result.right, left + result.bottom, bottom - result.left};
        else
            rect = RECT{right - result.bottom, top + result.left, right - result.top, top + result.right};
    } else {
        rect = result;
    }
}

void RDUniscribeTextLayout::getHeightBetween(int32_t& height, const uint32_t* start, const uint32_t* end,
                                             bool includeEnd) const
{
    height = 0;
    uint32_t last = 0;
    if (!end) {
        if (paragraphs.empty())
            return;
        const size_t p = paragraphs.size() - 1;
        const size_t lines = paragraphs[p]->lines.size();
        last = MakeTextPosition(static_cast<uint32_t>(p), lines ? static_cast<uint32_t>(lines - 1) : 0);
    } else {
        last = *end;
    }
    const RDUniscribeLineInfo* endLine = lineAt(last);
    // If the end position leads to no line, as when the last paragraph has none, the height stays
    // 0.
    if (!endLine)
        return;
    const RDUniscribeLineInfo* startLine = start ? lineAt(*start) : nullptr;
    height = endLine->top + (includeEnd ? endLine->height : 0) - (startLine ? startLine->top : 0);
}

int32_t RDUniscribeTextLayout::getLineOffset(uint32_t position, bool includeHeight) const
{
    const RDUniscribeLineInfo* line = lineAt(position);
    if (!line)
        return 0;
    return line->top + (includeHeight ? line->height : 0);
}

uint32_t RDUniscribeTextLayout::lineNumberToPosition(int32_t lineNumber, uint32_t& position) const
{
    position = 0;
    if (paragraphs.empty())
        return 0;
    int32_t left = std::max(lineNumber, 0);
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        const int32_t lines = static_cast<int32_t>(paragraphs[p]->lines.size());
        if (left < lines) {
            position = MakeTextPosition(static_cast<uint32_t>(p), static_cast<uint32_t>(left));
            return 0;
        }
        left -= lines;
    }
    // Past the end: the last line of the last paragraph.
    const size_t p = paragraphs.size() - 1;
    const size_t lines = paragraphs[p]->lines.size();
    position = MakeTextPosition(static_cast<uint32_t>(p), lines ? static_cast<uint32_t>(lines - 1) : 0);
    return 0;
}

uint32_t RDUniscribeTextLayout::positionToLineNumber(uint32_t position, int32_t& lineNumber) const
{
    lineNumber = 0;
    if (paragraphs.empty())
        return 0;
    const size_t p = std::min<size_t>(TextPositionParagraph(position), paragraphs.size() - 1);
    for (size_t i = 0; i < p; ++i)
        lineNumber += static_cast<int32_t>(paragraphs[i]->lines.size());
    const size_t lines = paragraphs[p]->lines.size();
    if (lines > 0)
        lineNumber += static_cast<int32_t>(std::min<size_t>(TextPositionLine(position), lines - 1));
    return 0;
}

// Returns 1 even when there is no line and the ascent is 0, so the result does not tell whether a
// line was found; getFirstBaseline tests that first.
int32_t RDUniscribeTextLayout::getFirstLineAscent(int32_t& ascent) const
{
    const RDUniscribeLineInfo* line = lineAt(0);
    ascent = line ? line->ascent : 0;
    return 1;
}

int32_t RDUniscribeTextLayout::getLinesInHeight(int32_t height) const
{
    // Counted as a page fits a box that cannot grow (a line more than a
    // fifth visible counts), so that the lines kept are every line a page
    // prints of the box: a page's plain text names its lines in the
    // layout its report definition carries, which is this one cut.
    int32_t count = 0;
    int32_t used = 0;
    countFittingLines(height, 0, 0, 0, count, used);
    // 0 stands for "no cut needed": all lines fit, or there are none. A caller must not read it as
    // room for no lines.
    return count >= getTotalLineCount() ? 0 : count;
}

bool RDUniscribeTextLayout::getFirstBaseline(int32_t& baseline) const
{
    if (!lineAt(0))
        return false;
    return getFirstLineAscent(baseline) != 0;
}

// Unlike lineNumberToPosition, a number out of range is an error here, and paragraph and
// lineInParagraph are then left as they were.
uint32_t RDUniscribeTextLayout::getParagraphLine(int32_t line, int32_t& paragraph, int32_t& lineInParagraph) const
{
    if (line < 0 || line >= getTotalLineCount())
        return ReportError(Status::NotSupported);
    uint32_t position = 0;
    if (uint32_t status = lineNumberToPosition(line, position))
        return status;
    paragraph = TextPositionParagraph(position);
    lineInParagraph = TextPositionLine(position);
    return 0;
}
