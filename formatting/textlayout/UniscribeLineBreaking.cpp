// Breaking an analysed paragraph into lines: tab runs move the pen to tab
// stops, each segment between them (a tab unit) takes whole runs while they
// fit and is cut inside the first that does not, at a break opportunity,
// else at a cluster; trailing white space hangs past the edge.
#include "formatting/textlayout/RDUniscribeFormatter.h"

#include "engines/exportlibs/TextLineClip.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDParagraph.h"
#include "platform/uniscribe/ScriptItemize.h"

#include <algorithm>
#include <new>

namespace uniscribe {

namespace {

// The lowest int32_t stands for "no end recorded", because zero and small negative twips are
// values a line end can really take.
constexpr int32_t UnknownEnd = static_cast<int32_t>(0x80000000u);

// The cast is unchecked, so the caller must already know that the run is not a tab. That holds for
// the runs inside a unit, since fitting stops at the first tab.
RDUniscribeTextRunInfo* textRun(RDUniscribeParagraphLayout& paragraph, size_t index)
{
    return static_cast<RDUniscribeTextRunInfo*>(paragraph.runs[index].get());
}

// Serves a single line. It adds widths up in device units, as the runs keep them, and converts to
// twips for tab stops and stored results, so rounding does not pile up from run to run. Between
// units m_pen plus m_remaining equals the right edge, and takeTabs relies on this to recover
// m_limit.
class LineBuilder {
public:
    // The port must not be null: it is bound to a reference here and does the scaling between
    // twips and device units.
    LineBuilder(RDUniscribeParagraphLayout& paragraph, LineContext& context)
        : m_paragraph(paragraph),
          m_port(*context.port),
          m_characterWrap(context.characterWrap),
          m_rightToLeft(paragraph.isRightToLeft())
    {
    }

    // Builds the line from run `first` at x (twips); a status.
    uint32_t build(RDUniscribeLineInfo& line, int32_t x, int32_t rightEdge);

private:
    // The tab runs before a unit; sets the end flag when no stop is
    // reachable or the paragraph ends with them.
    void takeTabs(bool firstUnit);
    // Takes the tabs, fits the text after them and only then positions it, since centred, right
    // and decimal stops need the finished width. It can succeed without adding a unit; m_current
    // and m_end then tell build how to go on.
    uint32_t fitUnit(RDUniscribeLineInfo& line, bool firstUnit);
    // Number of characters of the run whose widths add up within avail.
    int32_t fittingCharacters(const RDUniscribeTextRunInfo& run, int32_t avail) const;
    // White space counts as a break in front of itself, and fitUnit later moves the break past it.
    // A soft break must also be a character stop, so a break chosen here does not cut a
    // character's cluster.
    bool breaksBefore(const RDUniscribeTextRunInfo& run, int32_t character) const
    {
        const SCRIPT_LOGATTR& attribute = run.logicalAttributes[character];
        return attribute.fWhiteSpace || (attribute.fCharStop && attribute.fSoftBreak);
    }
    // Decides whether trailing white space may hang: the logical end of a run against the
    // paragraph's direction does not lie at the line's trailing edge.
    bool hasParagraphDirection(const RDUniscribeRunInfo& run) const
    {
        return static_cast<bool>(run.analysis.fRTL) == m_rightToLeft;
    }
    // Ends the unit at (run, character): splits the run when the break is
    // inside it. A status.
    uint32_t breakAt(size_t run, int32_t character);
    // Leaves its results in m_fullDevice and m_visibleDevice, not in the unit, because placement
    // needs them before they are rounded to twips.
    void measure(RDUniscribeTabUnitInfo& unit) const;
    void locateDecimal(RDUniscribeTabUnitInfo& unit, int32_t& beforeDevice) const;
    int32_t whiteSpaceTail(const RDUniscribeTextRunInfo& run) const;

    RDUniscribeParagraphLayout& m_paragraph;
    CSPort& m_port;
    bool m_characterWrap;
    bool m_rightToLeft;

    size_t m_current = 0;
    // Set when no further unit belongs on this line. m_current then marks where the next line
    // starts, unless build has to force a run onto this one.
    bool m_end = false;
    int32_t m_pen = 0;       // device units
    int32_t m_remaining = 0; // device units
    // The right edge in device units; it stays fixed through a series of tabs while m_pen jumps
    // from stop to stop.
    int32_t m_limit = 0;
    // Recorded when a unit goes to the next line but earlier tabs of its series stay behind, as
    // the line then ends at a stop and not at its last unit.
    int32_t m_endPosition = UnknownEnd; // twips
    // The stop that opened the unit.
    int32_t m_stopAlignment = RDUniscribeTabUnitInfo::ModeLeft;
    int32_t m_tabX = 0;      // device
    int32_t m_placementX = 0; // device: the pen before the tab series
    int32_t m_tabsTaken = 0;
    int32_t m_previousStop = 0; // twips
    size_t m_lastTab = 0;
    // Units: device widths before they are converted.
    int32_t m_fullDevice = 0;
    int32_t m_visibleDevice = 0;
};

// Adds logical widths while the sum stays within avail, so an exact fit counts: widths 10, 10 and
// 10 with 25 available give 2. The result can equal run.length for a run that was too wide,
// because the logical widths may add up to less than run.width.
int32_t LineBuilder::fittingCharacters(const RDUniscribeTextRunInfo& run, int32_t avail) const
{
    int32_t used = 0;
    int32_t n = 0;
    if (run.logicalWidths.size() < run.length)
        return 0; // not measured: the run counts as not fitting
    while (n < run.length && used + run.logicalWidths[n] <= avail) {
        used += run.logicalWidths[n];
        ++n;
    }
    return n;
}

// Each tab looks for its stop from where the one before left the pen, and the last stop reached
// sets the alignment of the text that follows.
void LineBuilder::takeTabs(bool firstUnit)
{
    m_tabsTaken = 0;
    m_stopAlignment = RDUniscribeTabUnitInfo::ModeLeft;
    m_tabX = m_pen;
    m_placementX = m_pen;
    m_limit = m_pen + m_remaining;
    while (m_current < m_paragraph.runs.size() && m_paragraph.runs[m_current]->isTab()) {
        int32_t stop = 0;
        int32_t alignment = 0;
        const int32_t x = m_port.unscaleX(m_pen);
        if (!m_paragraph.paragraph->getNextTabStop(x, m_port.unscaleX(m_limit), stop, alignment)) {
            // A tab at the line start that reaches no stop is dropped with
            // this line; elsewhere it starts the next line.
            if (firstUnit && m_tabsTaken == 0)
                ++m_current;
            m_end = true;
            return;
        }
        // m_tabX still holds the stop of the preceding tab here; fitUnit needs it as the line's
        // end if the last tab has to move to the next line.
        if (m_tabsTaken > 0)
            m_previousStop = m_port.unscaleX(m_tabX);
        const int32_t before = m_pen;
        m_pen = m_port.scaleX(stop);
        m_tabX = m_pen;
        m_stopAlignment = alignment;
        // Text at a left stop has only the room after it, while text at other stops may also grow
        // back to the pen before this tab. With the pen at 100, the limit at 1000 and a stop at
        // 600, a left stop leaves 400 and a right stop 900.
        m_placementX = alignment == RDUniscribeTabUnitInfo::ModeLeft ? m_pen : before;
        m_remaining = m_limit - m_placementX;
        m_lastTab = m_current;
        ++m_tabsTaken;
        ++m_current;
    }
    if (m_current >= m_paragraph.runs.size())
        m_end = true;
}

int32_t LineBuilder::whiteSpaceTail(const RDUniscribeTextRunInfo& run) const
{
    int32_t tail = 0;
    for (int32_t c = run.length - run.trailingWhiteSpace; c < run.length; ++c)
        tail += run.logicalWidths.size() > c ? run.logicalWidths[c] : 0;
    return tail;
}

// The full width counts every text run and moves the pen; the visible width leaves out trailing
// white space and is what gets aligned to a stop.
void LineBuilder::measure(RDUniscribeTabUnitInfo& unit) const
{
    int32_t full = 0;
    for (int32_t r = unit.firstRun; r <= unit.lastRun; ++r)
        if (m_paragraph.runs[static_cast<size_t>(r)]->isText())
            full += static_cast<const RDUniscribeTextRunInfo&>(*m_paragraph.runs[static_cast<size_t>(r)]).width;
    int32_t visible = full;
    // Walks back from the unit's end. A run of nothing but white space is taken off whole and the
    // walk goes on; the first run with other content gives up only its tail. Runs of 300 and 40,
    // the second all spaces and the first ending in a space of 20, leave 280 visible.
    for (int32_t r = unit.lastRun; r >= unit.firstRun; --r) {
        const RDUniscribeRunInfo& any = *m_paragraph.runs[static_cast<size_t>(r)];
        if (!any.isText() || !hasParagraphDirection(any))
            break;
        const auto& run = static_cast<const RDUniscribeTextRunInfo&>(any);
        if (run.length > 0 && run.trailingWhiteSpace >= run.length) {
            visible -= run.width;
            continue;
        }
        visible -= whiteSpaceTail(run);
        break;
    }
    const_cast<LineBuilder*>(this)->m_fullDevice = full;
    const_cast<LineBuilder*>(this)->m_visibleDevice = visible;
}

// Finds the character that is set at a decimal stop, then the device width that comes before it in
// visual order.
void LineBuilder::locateDecimal(RDUniscribeTabUnitInfo& unit, int32_t& beforeDevice) const
{
    const char16_t decimal = decimalSeparator();
    const char16_t thousands = thousandsSeparator();
    const RDParagraph& paragraph = *m_paragraph.paragraph;
    // (run, character) of the separator and of the end of the first number.
    int32_t separatorRun = -1;
    int32_t separatorAt = 0;
    int32_t numberRun = -1;
    int32_t numberAt = 0;
    bool inNumber = false;
    bool numberDone = false;
    for (int32_t r = unit.firstRun; r <= unit.lastRun && !numberDone; ++r) {
        const RDUniscribeRunInfo& run = *m_paragraph.runs[static_cast<size_t>(r)];
        const CString text = paragraph.getElement(run.element)->getText();
        for (int32_t c = 0; c < run.length; ++c) {
            const char16_t unit16 = text[run.offset + c];
            if (separatorRun < 0 && unit16 == decimal) {
                separatorRun = r;
                separatorAt = c;
            }
            const bool digit = unit16 >= u'0' && unit16 <= u'9';
            // The first character after the first number that is neither a digit nor a thousands
            // separator is the point. With a comma for thousands, "1,234.50" gives offset 5 and
            // "12 kg" gives 2. A decimal separator counts by itself only in a unit without digits.
            if (!inNumber && digit) {
                inNumber = true;
            } else if (inNumber && !digit && unit16 != thousands) {
                numberRun = r;
                numberAt = c;
                numberDone = true;
                break;
            }
        }
    }
    // The default point is the end of the last run, so text with neither digits nor a separator
    // sits wholly before the stop.
    int32_t pointRun = unit.lastRun;
    int32_t pointAt = m_paragraph.runs[static_cast<size_t>(unit.lastRun)]->length;
    if (inNumber && numberDone) {
        pointRun = numberRun;
        pointAt = numberAt;
    } else if (!inNumber && separatorRun >= 0) {
        pointRun = separatorRun;
        pointAt = separatorAt;
    }
    // A number that runs to the unit's end has its point at the end.
    unit.decimalRun = static_cast<int16_t>(pointRun - unit.firstRun);
    unit.decimalOffset = pointAt;
    // The runs before it in visual order, and the characters before the
    // point in its run.
    const int32_t count = unit.lastRun - unit.firstRun + 1;
    std::vector<BYTE> levels(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        levels[static_cast<size_t>(i)] =
            static_cast<BYTE>(m_paragraph.runs[static_cast<size_t>(unit.firstRun + i)]->analysis.s.uBidiLevel);
    std::vector<int32_t> visualToLogical(static_cast<size_t>(count));
    // Starting from logical order leaves a usable order where ScriptLayout fails without writing,
    // which is why its status can be ignored.
    for (int32_t i = 0; i < count; ++i)
        visualToLogical[static_cast<size_t>(i)] = i;
    static_cast<void>(ScriptLayout(count, levels.data(), visualToLogical.data(), nullptr));
    beforeDevice = 0;
    for (int32_t v = 0; v < count; ++v) {
        const int32_t logical = visualToLogical[static_cast<size_t>(v)] + unit.firstRun;
        const RDUniscribeRunInfo& run = *m_paragraph.runs[static_cast<size_t>(logical)];
        if (!run.isText())
            continue;
        const auto& text = static_cast<const RDUniscribeTextRunInfo&>(run);
        // Runs that come earlier on screen count whole, and the point's run counts up to the
        // point. For two runs at level 1 the visual order is 1, 0, so the width of the second run
        // is added before the first is reached.
        if (logical == pointRun) {
            beforeDevice += text.widthOfCharacters(0, pointAt);
            break;
        }
        beforeDevice += text.width;
    }
}

// A break at a run's start or end needs no split and only sets where the next line begins. Inside
// a run, the run keeps its first characters and the rest becomes a new run right behind it.
uint32_t LineBuilder::breakAt(size_t run, int32_t character)
{
    RDUniscribeTextRunInfo* text = textRun(m_paragraph, run);
    m_end = true;
    if (character <= 0) {
        m_current = run;
        return 0;
    }
    if (character >= text->length) {
        m_current = run + 1;
        return 0;
    }
    RDUniscribeTextRunInfo* rest = text->splitAt(character);
    if (!rest)
        return ReportError(Status::MemoryFull);
    try {
        // Inserting behind the run leaves the indexes held by earlier lines and units unchanged.
        // Until the insertion succeeds nothing owns the new run, so the failure path deletes it.
        m_paragraph.runs.emplace(m_paragraph.runs.begin() + static_cast<std::ptrdiff_t>(run) + 1, rest);
    } catch (const std::bad_alloc&) {
        delete rest;
        return ReportError(Status::MemoryFull);
    }
    m_current = run + 1;
    return 0;
}

uint32_t LineBuilder::fitUnit(RDUniscribeLineInfo& line, bool firstUnit)
{
    takeTabs(firstUnit);
    // No stop reached, or the paragraph ended with the tabs.
    if (m_end)
        return 0;
    const size_t unitFirst = m_current;
    const int32_t avail = m_remaining;
    int32_t used = 0;
    bool partial = false;
    while (m_current < m_paragraph.runs.size()) {
        RDUniscribeRunInfo& any = *m_paragraph.runs[m_current];
        if (any.isTab())
            break;
        auto& run = static_cast<RDUniscribeTextRunInfo&>(any);
        // A run that ends exactly at the edge still fits. The loop also ends at a tab, which the
        // next unit takes.
        if (used + run.width > avail) {
            partial = true;
            break;
        }
        used += run.width;
        ++m_current;
    }
    if (!partial && m_current >= m_paragraph.runs.size())
        m_end = true;
    if (partial) {
        const size_t over = m_current;
        RDUniscribeTextRunInfo& run = *textRun(m_paragraph, over);
        const int32_t n = fittingCharacters(run, avail - used);
        size_t breakRun = over;
        int32_t breakCharacter = 0;
        if (m_characterWrap) {
            // The character that overflows stays on the line.
            if (n + 1 <= run.length) {
                // With characters 10 wide and 35 left, n is 3 and the break falls after the fourth
                // character.
                breakCharacter = n + 1;
            } else if (over + 1 < m_paragraph.runs.size() && m_paragraph.runs[over + 1]->isText()) {
                // Reached when all the logical widths fit although the run's width did not; the
                // overflowing character is then the first of the next run.
                breakRun = over + 1;
                breakCharacter = 1;
            } else {
                breakCharacter = run.length;
            }
        } else {
            bool found = false;
            // Searches backwards from the run that overflowed to the unit's first run, so the last
            // opportunity that fits wins. The decrement inside the test lets the loop visit run 0
            // without the unsigned index wrapping first.
            for (size_t r = over + 1; r-- > unitFirst && !found;) {
                const RDUniscribeTextRunInfo& candidate = *textRun(m_paragraph, r);
                // The character that does not fit is tested too, since a break in front of it is
                // allowed. For "abc def" with widths of 10 and 35 available, n is 3, the space
                // itself, and the line ends after "abc" and that hanging space.
                int32_t from = r == over ? std::min(n, candidate.length - 1) : candidate.length - 1;
                for (int32_t c = from; c >= 0; --c) {
                    // Breaking here would leave the unit empty and the line no further on.
                    if (r == unitFirst && c == 0)
                        break; // the unit's start is no break
                    if (breaksBefore(candidate, c)) {
                        breakRun = r;
                        breakCharacter = c;
                        found = true;
                        break;
                    }
                }
            }
            if (!found && !firstUnit) {
                // Nothing of the unit goes on this line: its tab starts the
                // next one.
                m_current = m_lastTab;
                // The earlier tabs of the series stay on this line, so it ends at the stop of the
                // last one that stays. With a single tab the width comes from the units already
                // placed.
                if (m_tabsTaken >= 2)
                    m_endPosition = m_previousStop;
                m_end = true;
                return 0;
            }
            if (!found) {
                // At the line's start there is nothing to move down, so the run is cut where the
                // room ends, stepping back to the start of a cluster so that its glyphs stay
                // together.
                int32_t start = std::min(n, std::max(run.length - 1, 0));
                while (start > 0 && !run.startsCluster(start))
                    --start;
                breakRun = over;
                breakCharacter = start;
                // If whole runs of the unit already fitted, a start of 0 is fine and the break
                // falls between runs. Otherwise the first cluster is taken even though it is too
                // wide.
                if (start == 0 && over == unitFirst) {
                    // A line holds at least its first cluster.
                    breakCharacter = 1;
                    while (breakCharacter < run.length && !run.startsCluster(breakCharacter))
                        ++breakCharacter;
                }
            }
        }
        // White space after the break hangs past the edge.
        for (;;) {
            RDUniscribeTextRunInfo& at = *textRun(m_paragraph, breakRun);
            while (breakCharacter < at.length && at.logicalAttributes[breakCharacter].fWhiteSpace)
                ++breakCharacter;
            if (breakCharacter < at.length || breakRun + 1 >= m_paragraph.runs.size())
                break;
            // Hanging white space may continue in the next run, for instance after a change of
            // font, but not across a tab, an empty run or a run against the paragraph's direction.
            const RDUniscribeRunInfo& next = *m_paragraph.runs[breakRun + 1];
            if (!next.isText() || !hasParagraphDirection(next) || next.length == 0 ||
                !static_cast<const RDUniscribeTextRunInfo&>(next).logicalAttributes[0].fWhiteSpace)
                break;
            ++breakRun;
            breakCharacter = 0;
        }
        if (m_characterWrap) {
            const RDUniscribeTextRunInfo& at = *textRun(m_paragraph, breakRun);
            const RDParagraphElement* element = m_paragraph.paragraph->getElement(at.element);
            if (breakCharacter > 0 && breakCharacter < at.length && !breaksBefore(at, breakCharacter)) {
                const char16_t unit16 = element->getText()[at.offset + breakCharacter];
                if (unit16 >= 0xDC00 && unit16 <= 0xDFFF)
                    --breakCharacter; // a surrogate pair stays whole
            }
        }
        // From here m_current lies just behind the unit's last run, whether or not a run was
        // split.
        if (uint32_t status = breakAt(breakRun, breakCharacter))
            return status;
    }
    if (m_current == unitFirst)
        return 0; // nothing fitted
    auto* unit = new (std::nothrow) RDUniscribeTabUnitInfo;
    if (!unit)
        return ReportError(Status::MemoryFull);
    std::unique_ptr<RDUniscribeTabUnitInfo> owned(unit);
    unit->recordCode = m_paragraph.recordCodeSet == 0 ? 95 : 101;
    unit->firstRun = static_cast<int16_t>(unitFirst);
    unit->lastRun = static_cast<int16_t>(m_current - 1);
    measure(*unit);
    const int32_t full = m_fullDevice;
    const int32_t visible = m_visibleDevice;
    const int32_t x = m_placementX;
    int32_t mode = RDUniscribeTabUnitInfo::ModeLeft;
    int32_t anchor = m_tabX;
    int32_t before = 0;
    switch (m_stopAlignment) {
    case RDParagraph::AlignCentre:
        // Centred text that would reach back over earlier content starts at x instead, and text
        // that would pass the edge is set against the limit. With x at 100, the stop at 300 and
        // the limit at 1000, a visible width of 300 is centred from 150, but one of 500 needs 250
        // on the left and starts at 100.
        if (visible / 2 > m_tabX - x) {
            anchor = x;
        } else if (visible / 2 > m_limit - m_tabX) {
            mode = RDUniscribeTabUnitInfo::ModeRight;
            anchor = m_limit;
        } else {
            mode = RDUniscribeTabUnitInfo::ModeCentred;
        }
        break;
    case RDParagraph::AlignRight:
        // Too little room before the stop turns the unit into a left-aligned one that starts at x
        // and runs past the stop.
        if (visible > m_tabX - x)
            anchor = x;
        else
            mode = RDUniscribeTabUnitInfo::ModeRight;
        break;
    case RDUniscribeTabUnitInfo::ModeDecimal:
        locateDecimal(*unit, before);
        // The part before the point is checked against the room on the left, the part after it
        // against the room up to the limit. With 120 before the point and a stop at 500, an x of
        // 400 forces a start at 400, while an x of 100 allows 380.
        if (before > m_tabX - x) {
            anchor = x;
        } else if (visible - before > m_limit - m_tabX) {
            mode = RDUniscribeTabUnitInfo::ModeRight;
            anchor = m_limit;
        } else {
            mode = RDUniscribeTabUnitInfo::ModeDecimal;
        }
        break;
    default:
        break;
    }
    int32_t start = anchor;
    switch (mode) {
    case RDUniscribeTabUnitInfo::ModeCentred:
        start = anchor - visible / 2;
        m_pen = anchor - (visible - visible / 2) + full;
        break;
    case RDUniscribeTabUnitInfo::ModeRight:
        start = anchor - visible;
        // The visible text ends at the anchor while the pen goes on by the full width, so trailing
        // white space still takes up room before the next tab.
        m_pen = anchor - visible + full;
        break;
    case RDUniscribeTabUnitInfo::ModeDecimal:
        start = anchor - before;
        m_pen = anchor - before + full;
        break;
    default:
        m_pen = anchor + full;
        break;
    }
    unit->alignment = mode;
    unit->anchor = m_port.unscaleX(anchor);
    unit->widthBeforeDecimal = m_port.unscaleX(before);
    unit->fullWidth = m_port.unscaleX(full);
    unit->visibleWidth = m_port.unscaleX(visible);
    unit->startX = m_port.unscaleX(start);
    // This is the room offered before fitting, not what is left after the unit.
    unit->remaining = m_port.unscaleX(avail);
    // Restores the sum that the next takeTabs turns back into m_limit; the value can be negative
    // when white space hangs past the edge.
    m_remaining = m_limit - m_pen;
    try {
        line.tabUnits.push_back(std::move(owned));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t LineBuilder::build(RDUniscribeLineInfo& line, int32_t x, int32_t rightEdge)
{
    m_current = line.firstRun;
    line.startX = x;
    m_pen = m_port.scaleX(x);
    // The edge is scaled as a position and not as a width, so lines with different starts share
    // the same device edge.
    m_remaining = m_port.scaleX(rightEdge) - m_pen;
    m_end = false;
    m_endPosition = UnknownEnd;
    bool first = true;
    while (!m_end && m_current < m_paragraph.runs.size()) {
        const size_t before = m_current;
        if (uint32_t status = fitUnit(line, first))
            return status;
        first = false;
        if (m_current == before && !m_end)
            break;
    }
    // A line always takes a run, so that breaking ends.
    if (m_current == line.firstRun)
        m_current = line.firstRun + 1u;
    line.lastRun = static_cast<uint16_t>(m_current - 1);
    if (m_endPosition != UnknownEnd) {
        line.width = m_endPosition - line.startX;
    } else if (line.tabUnits.empty()) {
        // No text was placed, so the end counts as 0 and adding the start back gives 0.
        line.width = -line.startX;
    } else {
        const RDUniscribeTabUnitInfo& last = *line.tabUnits.back();
        // The end is found again from the anchor in twips and leaves out trailing white space. A
        // decimal unit with its anchor at 500, 120 before the point and 200 visible ends at 580;
        // on a line starting at 100 the width is 480.
        int32_t end = last.anchor + last.visibleWidth;
        switch (last.alignment) {
        case RDUniscribeTabUnitInfo::ModeCentred:
            end = last.anchor + last.visibleWidth / 2;
            break;
        case RDUniscribeTabUnitInfo::ModeRight:
            end = last.anchor;
            break;
        case RDUniscribeTabUnitInfo::ModeDecimal:
            end = last.anchor +
                  (last.widthBeforeDecimal < last.visibleWidth ? last.visibleWidth - last.widthBeforeDecimal : 0);
            break;
        default:
            break;
        }
        line.width = end - line.startX;
    }
    return 0;
}

} // namespace

int32_t lineHeightOf(const RDParagraph& paragraph, int32_t ascent, int32_t descent)
{
    // The spacing value is passed on unconverted, so both sides must use the same number for
    // single spacing.
    static_assert(RDParagraph::SingleSpacing == exportlibs::SingleLineSpacing);
    return exportlibs::LaidOutLineHeight(paragraph.getLineSpacingKind() == RDParagraph::ExactSpacing,
                                         paragraph.getLineSpacing(), ascent, descent);
}

// Lines are added in order and runs may be split on the way, so the run count is read again for
// each line. A paragraph without runs gets no lines and succeeds. On failure the lines already
// added and the runs already split remain.
uint32_t breakIntoLines(RDUniscribeParagraphLayout& paragraph, LineContext& context)
{
    const RDParagraph& format = *paragraph.paragraph;
    int32_t rightEdge = context.width - format.getRightIndent();
    // A right indent that leaves no room is ignored in favour of the full width.
    if (rightEdge < 1)
        rightEdge = context.width;
    const int32_t firstX = format.getFirstLineIndent() + format.getLeftIndent();
    // An indent at or past the right edge falls back to 0. With an edge of 4500, a left indent of
    // 720 and a first-line indent of -360, the first line starts at 360 and the others at 720.
    const int32_t firstStart = firstX < rightEdge ? firstX : 0;
    const int32_t otherStart = format.getLeftIndent() < rightEdge ? format.getLeftIndent() : 0;
    size_t run = 0;
    while (run < paragraph.runs.size()) {
        auto* line = new (std::nothrow) RDUniscribeLineInfo;
        if (!line)
            return ReportError(Status::MemoryFull);
        std::unique_ptr<RDUniscribeLineInfo> owned(line);
        line->firstRun = static_cast<uint16_t>(run);
        LineBuilder builder(paragraph, context);
        if (uint32_t status = builder.build(*line, paragraph.lines.empty() ? firstStart : otherStart, rightEdge))
            return status;
        // Metrics: the greatest of the fonts of the runs it took.
        for (size_t r = line->firstRun; r <= line->lastRun && r < paragraph.runs.size(); ++r) {
            // Tab runs count as well, so a line holding only tabs still gets a height from their
            // elements' fonts.
            FontMetrics metrics = metricsOf(*context.port, *format.getElement(paragraph.runs[r]->element));
            line->ascent = std::max(line->ascent, metrics.ascent);
            line->descent = std::max(line->descent, metrics.descent);
        }
        // The one rounding of line heights: the renderer moves down by the
        // height kept here, so the drawn lines stay where they were counted.
        line->top = context.top;
        line->height = lineHeightOf(format, line->ascent, line->descent);
        // The running top lives in the context and is not reset here, so a later paragraph given
        // the same context continues below this one.
        context.top += line->height;
        run = static_cast<size_t>(line->lastRun) + 1;
        try {
            paragraph.lines.push_back(std::move(owned));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

} // namespace uniscribe
