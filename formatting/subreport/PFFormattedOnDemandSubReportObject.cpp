/*
 * Turns a subreport's caption into lines of equal height, fits them to the page, draws them and
 * writes the records. Formatting fetches, splits and measures the text, then sets the half-open
 * line range from startPosition to endPosition that fitting narrows and drawing follows, so it has
 * to run before either. When the page's space ends, fitting leaves a state in the next page's
 * start info holding the line to resume at and the height shown so far. Formatting on that next
 * page looks the state up by report object and goes on from there.
 */
#include "formatting/subreport/PFFormattedOnDemandSubReportObject.h"

#include "formatting/objects/PFObjectRecordSettings.h"
#include "formatting/pages/PFHyperlinks.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/objects/RDSubreportObject.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t OnDemandRecordVersion = 0x550;

// A state of another class casts to null, which callers treat like no state: the caption then
// begins without a carried position.
const PFFormattedOnDemandSubReportObjectState* captionStateIn(const PFPageStartInfo* page, const RDReportObject* object)
{
    return page ? dynamic_cast<const PFFormattedOnDemandSubReportObjectState*>(page->findObjectState(object))
                : nullptr;
}

} // namespace

PFFormattedOnDemandSubReportObject::PFFormattedOnDemandSubReportObject(RDSubreportObject* object,
    PFFormattedSection* section)
    : PFFormattedSubReportObject(object, section)
{
}

// The loop runs one step past the last character so that the text after the last break is stored
// too. "A\r\nB" gives "A" and "B", "A\n" gives "A" and an empty line, and an empty caption gives
// one empty line. The result therefore has at least one entry, which lets formatting use an empty
// captionLines as the sign that nothing was split yet.
std::vector<CString> PFFormattedOnDemandSubReportObject::SplitCaption(const CString& caption)
{
    std::vector<CString> lines;
    const char16_t* text = caption.GetString();
    const int32_t length = caption.GetLength();
    int32_t begin = 0;
    for (int32_t i = 0; i <= length; ++i) {
        if (i < length && text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.push_back(caption.Mid(begin, i - begin));
        // A carriage return and line feed end one line together.
        if (i + 1 < length && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    return lines;
}

// A negative inset counts as 0 here, so it cannot cancel the other one: -20 and 50 give 50.
int32_t PFFormattedOnDemandSubReportObject::insets() const
{
    return std::max(0, topInset()) + std::max(0, bottomInset());
}

uint32_t PFFormattedOnDemandSubReportObject::formatSubreportContent(int32_t, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo*, FormulaDataSource*, CSPort* measuringPort,
    RDFontColourInstance* captionFontColour, void*, uint16_t, uint16_t)
{
    // 1. A caption that goes on from the previous page.
    const PFFormattedOnDemandSubReportObjectState* state = captionStateIn(thisPage, reportObject);
    if (state) {
        startPosition = state->captionPosition;
        // With restart 0 the caption ended on an earlier page, so the text is neither fetched nor
        // measured. On a newly built object endPosition is still 0 and no line is drawn, just the
        // rest of the box is kept.
        if (!state->restart) {
            height = remainingDesignHeight();
            restart = 0;
            return 0;
        }
    }
    // 2. The caption's lines, measured in its font.
    if (!measuringPort)
        return ReportError(Status::NotSupported);
    // Done once per object: later calls and copies reuse the text, the line height and the widest
    // line.
    if (captionLines.empty()) {
        const RDSubreportObject* subreport = subreportObject();
        bool given = false;
        if (const uint32_t status
            = formulaText(subreport ? subreport->getOnDemandCaptionFormula() : nullptr, caption, given))
            return status;
        // A formula whose value is empty still counts as given and prints an empty caption; the
        // name steps in when there was no formula or no record to evaluate it for.
        if (!given)
            caption = subreport ? subreport->getSubreportName() : CString();
        captionLines = SplitCaption(caption);
        LogicalFont* font = captionFontColour ? captionFontColour->getFont() : nullptr;
        // If no font can be selected, lineHeight keeps its default and widestLine stays 0, which
        // makes applyTightHorizontal leave the width alone.
        if (font && measuringPort->selectFont(font, 0) == 1) {
            int32_t measured = 0;
            for (const CString& line : captionLines) {
                // A blank line is measured as one space, so the port has a character to take a
                // height from.
                const SIZE extent = measuringPort->getTextExtent(line.IsEmpty() ? CString(u" ") : line);
                measured = std::max<int32_t>(measured, extent.cy);
                widestLine = std::max<int32_t>(widestLine, extent.cx);
            }
            if (measured > 0)
                lineHeight = measured;
        }
    }
    const int32_t lines = static_cast<int32_t>(captionLines.size());
    // The position may come from a state made with another object's lines; the clamp keeps the
    // range valid if this caption has fewer.
    startPosition = std::clamp(startPosition, 0, lines);
    // 3. The height the caption needs from where it goes on.
    const int32_t needed = captionHeight(startPosition, lines);
    const int32_t available = remainingDesignHeight() - insets();
    const RDReportObjectFormatInstance* format = getObjectFormat();
    // Both growing and shrinking need the can-grow setting; shrinking also needs
    // TextualObjectsCanShrink. Three lines of 240 need 720; with 500 left and insets of 40, 460 is
    // available, so the height becomes 760. Otherwise the height set by format stays.
    if (format && format->getCanGrow() != 0 && (needed > available || (needed < available && TextualObjectsCanShrink())))
        height = needed + insets();
    endPosition = lines;
    // 4. Below the limit: it goes on.
    if (y + height + bottomInset() > bottomLimit)
        continuesOnNextPage = 1;
    return 0;
}

// The cases are tried in order, and the first that applies decides. `fits` stays 0, with no state
// left behind, if the object starts at or below the limit or if no line fits and none may be
// forced. The other paths set it to 1 before storing the state, so a caller must look at the
// status before trusting `fits`.
uint32_t PFFormattedOnDemandSubReportObject::fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
    PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort*)
{
    fits = 0;
    const int32_t L = limit.y;
    const PFFormattedOnDemandSubReportObjectState* own = captionStateIn(thisPage, reportObject);
    // Height shown by earlier pages; each new state stores this sum plus the present page's share.
    const int32_t h = own ? own->heightShown : 0;
    const auto leave = [&](int32_t position, int32_t shown, uint16_t again) -> uint32_t {
        continuesOnNextPage = 1;
        // Without a next page the cut still takes effect here, but nothing records where to
        // resume.
        if (!nextPage)
            return 0;
        auto* state = new (std::nothrow) PFFormattedOnDemandSubReportObjectState(reportObject, shown, position, again);
        if (!state)
            return ReportError(SplitFailed, ReportError(Status::MemoryFull));
        if (const uint32_t status = nextPage->addObjectState(state))
            return ReportError(SplitFailed, status);
        return 0;
    };
    // 1. Hidden: the box is cut.
    if (!isVisible()) {
        const int32_t r = std::min(topInset() + height + bottomInset(), L);
        height = r - topInset() - bottomInset();
        fits = 1;
        return leave(0, h + r, 1);
    }
    // 2. and 4. Only the box goes on.
    const auto boxGoesOn = [&]() -> uint32_t {
        // With a limit of 1000, y at 700 and a bottom inset of 20, the box keeps 280 here and 280
        // is added to the height shown.
        height = L - y - bottomInset();
        fits = 1;
        return leave(0, L - y + h - bottomInset(), 0);
    };
    if (own && !own->restart)
        return boxGoesOn();
    // 3. It starts below the limit.
    if (y >= L)
        return 0;
    const int32_t lines = static_cast<int32_t>(captionLines.size());
    // The remaining lines all fit, so the box alone crosses the limit. The state gets restart 0,
    // which keeps the next page from printing the caption again.
    if (y + captionHeight(startPosition, lines) + bottomInset() <= L)
        return boxGoesOn();
    // 5. Whole lines into the space.
    int32_t fitting = lineHeight > 0 ? (L - y - bottomInset()) / lineHeight : 0;
    if (fitting <= 0) {
        // Forcing a line at the very top makes each such page advance by one line; without it a
        // space lower than a line would push the caption on without progress.
        if (!mustSplit || y != 0)
            return 0;
        fitting = 1;
    }
    endPosition = std::min(lines, startPosition + fitting);
    const int32_t used = captionHeight(startPosition, endPosition);
    height = used;
    fits = 1;
    return leave(endPosition, h + used, 1);
}

uint16_t PFFormattedOnDemandSubReportObject::applyTightHorizontal(uint32_t)
{
    if (widestLine <= 0)
        return 0;
    // A negative top inset widens the box on both sides: a widest line of 1500 with an inset of
    // -30 gives 1560. The base's draw moves the left edge in by the same 30.
    width = widestLine + std::max(0, -topInset()) * 2;
    return 1;
}

uint32_t PFFormattedOnDemandSubReportObject::drawSubreportContent(CSPort& port, const RECT*, int32_t left,
    int32_t top, int32_t, int32_t)
{
    RDFontColourInstance* fontColour = getFontColour();
    CDC* dc = port.getDC();
    // A missing device context, font colour or font leaves the caption undrawn but still reports
    // success.
    if (!dc || !fontColour || port.selectFont(fontColour->getFont(), 0) != 1)
        return 0;
    const COLORREF previousColour = dc->SetTextColor(fontColour->getColour());
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const int32_t last = std::min<int32_t>(endPosition, static_cast<int32_t>(captionLines.size()));
    for (int32_t i = startPosition; i < last; ++i) {
        const CString& line = captionLines[static_cast<size_t>(i)];
        // Offsets count from startPosition, so the first line shown on a continued page sits at
        // the top. The result is dropped so that one failing line does not stop the following
        // ones.
        static_cast<void>(port.drawText(left, top + captionHeight(startPosition, i), 0, nullptr, line,
            static_cast<uint32_t>(line.GetLength()), nullptr, TA_LEFT | TA_TOP, nullptr));
    }
    // The device context is shared with whatever is drawn next, so its earlier mode and colour go
    // back.
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previousColour);
    return 0;
}

// Each step runs only while the status is 0, so the first failure skips all later writes and is
// returned, possibly with a record still open. The fields have no tags here, so their order is the
// format.
uint32_t PFFormattedOnDemandSubReportObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    const PFObjectRecordSettings& settings = CurrentObjectRecordSettings();
    PFObjectRecordIndexes* indexes = settings.indexes;
    uint32_t status = archive.beginRecord(CaptionPositionRecord, OnDemandRecordVersion, 2);
    if (!status)
        status = archive.writePackedWord(indexes ? indexes->getDrawingObjectIndex(reportObject) : 0u);
    if (!status)
        status = archive.writePackedLong(startPosition);
    if (!status)
        status = archive.endRecord();
    if (!status)
        status = archive.beginRecord(OnDemandRecord, OnDemandRecordVersion, 2);
    if (!status)
        status = WriteObjectCommonRecord(archive, *this, xOffset, yOffset);
    if (!status)
        status
            = archive.writePackedWord(indexes && getFontColour() ? indexes->getFontColourIndex(getFontColour()) : 0u);
    if (!status)
        status = archive.writeString(caption);
    if (!status)
        status = archive.writeString(drillDownTabText);
    if (!status)
        status = archive.writeString(getToolTipTextForArchive());
    if (!status)
        status = archive.writeString(resolveHyperlinkText(settings.reportPath));
    if (!status)
        status = WriteObjectReportPartRecord(archive, reportObject, settings.links);
    if (!status)
        status = archive.endRecord();
    return status;
}

// The copy takes over the split lines, measurements and line range, and the base's copy
// constructor takes its own use of the font colour. Null when memory runs out.
PFFormattedReportObjectBase* PFFormattedOnDemandSubReportObject::clone() const
{
    return new (std::nothrow) PFFormattedOnDemandSubReportObject(*this);
}
