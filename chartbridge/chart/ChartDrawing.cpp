// The attached graph on a device: the port of the shared draw environment,
// one layout run, the engine's default placement, drawing, drawing through
// an environment of its own, and the too-many-points box that stands in for
// a chart whose data did not fit. Layout and drawing may make the engine
// change attributes 549, 12, 554 and 593; they are put back afterwards, so
// drawing never changes the stored chart (a move of the plot rectangle 593
// is kept, a change of its size is not).
#include "analysis/chart/RDChartStyle.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"
#include "foundation/drawing/CSPort.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/core/CString.h"
#include "platform/mfc/gdi/CDC.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace chartengine;

namespace {

// The attributes a layout or draw may change, read before it.
class SavedAttributes {
public:
    // A flag stays false when its attribute was not requested or could not be read, so restore
    // never writes back a value that was not obtained. Reading happens here, which means the
    // object must be built before the first engine call that may alter the graph.
    SavedAttributes(DSChartBridge& bridge, bool withLegendMode, bool withPlotRect) : m_bridge(bridge)
    {
        m_colourBy = bridge.graphWord(attr::ColourBy);
        m_companion = bridge.graphWord(attr::ColourByCompanion);
        m_hasLegendMode = withLegendMode && bridge.getGraphAttribute(attr::LegendMode, &m_legendMode);
        m_hasPlotRect = withPlotRect && bridge.getGraphAttribute(attr::PlotRect, m_plotRect);
    }
    // 593 back when its size changed, 554 always, 549 and 12 when either changed.
    void restore()
    {
        // Only the differences between opposite edges are compared. A saved {100, 100, 500, 400}
        // against a current {120, 110, 520, 410} is 400 by 300 both times, so the move stays;
        // {100, 100, 480, 400} is 380 wide, and the saved rectangle is written back.
        if (m_hasPlotRect) {
            int16_t now[4] = {};
            if (m_bridge.getGraphAttribute(attr::PlotRect, now)
                && (now[2] - now[0] != m_plotRect[2] - m_plotRect[0] || now[3] - now[1] != m_plotRect[3] - m_plotRect[1]))
                (void)m_bridge.setGraphAttribute(attr::PlotRect, m_plotRect);
        }
        if (m_hasLegendMode)
            (void)m_bridge.setGraphAttribute(attr::LegendMode, &m_legendMode);
        if (m_bridge.graphWord(attr::ColourBy) != m_colourBy || m_bridge.graphWord(attr::ColourByCompanion) != m_companion) {
            m_bridge.setGraphWord(attr::ColourBy, m_colourBy);
            m_bridge.setGraphWord(attr::ColourByCompanion, m_companion);
        }
    }

private:
    // Held by reference and used again in restore. There is no destructor doing the work: a path
    // that has run the engine must call restore itself.
    DSChartBridge& m_bridge;
    int16_t m_colourBy = 0;
    int16_t m_companion = 0;
    bool m_hasLegendMode = false;
    int16_t m_legendMode = 0;
    bool m_hasPlotRect = false;
    int16_t m_plotRect[4] = {};
};

bool emptyRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Only a zero width or height counts as empty. Mirrored rectangles, with right less than left,
    // pass, and drawChart sorts their corners later.
    return left == right || top == bottom;
}

void replaceAll(std::u16string& text, const std::u16string& what, const std::u16string& with)
{
    // The search resumes behind the inserted text, so a replacement that contains `what` is not
    // replaced again. `what` must not be empty, because an empty string matches at every position
    // and the loop would not end.
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::u16string decimal(int64_t value)
{
    const std::string text = std::to_string(value);
    // Digits and a minus sign are ASCII, so widening character by character is exact.
    return std::u16string(text.begin(), text.end());
}

// Word-broken lines of `text` no wider than `width`, with their size.
std::vector<std::u16string> breakLines(HDC dc, const std::u16string& text, int32_t width, SIZE& extent)
{
    std::vector<std::u16string> lines;
    std::u16string line;
    extent = SIZE{0, 0};
    SIZE measured{0, 0};
    // Ends the current line: the extent takes the widest line as its width and the sum of line
    // heights as its height.
    auto flush = [&] {
        SIZE size{0, 0};
        (void)GetTextExtentPoint32W(dc, line.c_str(), static_cast<int32_t>(line.size()), &size);
        extent.cx = std::max(extent.cx, size.cx);
        extent.cy += size.cy;
        lines.push_back(line);
        line.clear();
    };
    size_t start = 0;
    // The bound includes text.size() so that a trailing space still yields its last, empty word.
    // Each pass moves start beyond the space just found, which ends the loop after the last word.
    // Empty text gives no lines and a zero extent.
    while (start <= text.size()) {
        size_t end = text.find(u' ', start);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string word = text.substr(start, end - start);
        const std::u16string candidate = line.empty() ? word : line + u" " + word;
        (void)GetTextExtentPoint32W(dc, candidate.c_str(), static_cast<int32_t>(candidate.size()), &measured);
        // With a width of 100, a line of 90 that would grow to 120 is closed at 90 and the word
        // starts the next one. A single word wider than the limit is not split, because an empty
        // line is never flushed here; extent.cx can therefore exceed the width, and
        // drawTooManyPointsBox checks for that.
        if (!line.empty() && measured.cx > width)
            flush();
        line = line.empty() ? word : line + u" " + word;
        start = end + 1;
    }
    if (!line.empty())
        flush();
    return lines;
}

} // namespace

std::u16string DSChartBridge::tooManyPointsMessage(int32_t pointLimit, int32_t truncatedPoints)
{
    CString format;
    if (!format.LoadString(TooManyPointsString))
        format = CString(u"This chart can display at most %1l data points but %2l are being requested.");
    std::u16string text = format.GetString();
    // Widened to 64 bits before adding, so two large 32-bit counts cannot overflow.
    const int64_t requested = static_cast<int64_t>(pointLimit) + truncatedPoints;
    replaceAll(text, u"%1l", decimal(pointLimit));
    // A limit of 32000 with 500 truncated points shows 32500. From 60001 on, the marker 99999999
    // goes in and the next step turns it into "60000+"; exactly 60000 is still printed as a
    // number.
    replaceAll(text, u"%2l", requested >= 60001 ? u"99999999" : decimal(requested));
    replaceAll(text, u"99999999", u"60000+");
    return text;
}

// Draws in coordinates relative to the rectangle's corner, because the viewport origin is moved
// there first. The rectangle must therefore be in device units. Colours, origin and selected
// objects are all back to their former state on return.
void DSChartBridge::drawTooManyPointsBox(HDC dc, const RECT& rectangle)
{
    const int32_t width = rectangle.right - rectangle.left;
    const int32_t height = rectangle.bottom - rectangle.top;
    const int32_t saved = SaveDC(dc);
    (void)SetViewportOrgEx(dc, rectangle.left, rectangle.top, nullptr);
    // Brush and pen belong to this method. They are selected out of the context before
    // DeleteObject, which fails for a pen or brush still in use.
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    // A pen width of 0 gives a line one pixel wide whatever the mapping.
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    (void)Rectangle(dc, 0, 0, width, height);
    const std::u16string text = tooManyPointsMessage(m_pointLimit, m_truncatedPoints);
    // A sixth is left free on each side: at a width of 600 the text may run from 100 to 500, so
    // lines break at 400.
    RECT area{width / 6, 0, width - width / 6, height};
    SIZE extent{0, 0};
    std::vector<std::u16string> lines = breakLines(dc, text, area.right - area.left, extent);
    // Too tall at the narrow width, so the text is broken again over the full width, which needs
    // fewer or equally many lines.
    if (extent.cy > height) {
        area = RECT{0, 0, width, height};
        lines = breakLines(dc, text, width, extent);
    }
    // The inset of one eighth remains in use only when a single word is wider than the whole
    // chart. Otherwise the box shrinks to the centred text: 600 by 200 with an extent of 380 by 48
    // gives left 110, top 76, right 490, bottom 124.
    RECT box{width / 8, height / 8, width - width / 8, height - height / 8};
    if (extent.cx <= width) {
        const int32_t left = std::max(0, (width - extent.cx) / 2);
        const int32_t top = std::max(0, (height - extent.cy) / 2);
        box = RECT{left, top, std::min(width, left + extent.cx), std::min(height, top + extent.cy)};
    }
    (void)SetTextColor(dc, RGB(0, 0, 0));
    (void)SetBkColor(dc, RGB(255, 255, 255));
    (void)SetBkMode(dc, OPAQUE);
    int32_t y = box.top;
    for (const std::u16string& line : lines) {
        SIZE size{0, 0};
        (void)GetTextExtentPoint32W(dc, line.c_str(), static_cast<int32_t>(line.size()), &size);
        // The first line is drawn even when it does not fit, clipped to the box; a later line that
        // would cross the bottom ends the output.
        if (y + size.cy > box.bottom && y != box.top)
            break;
        // Each line is centred on its own. One wider than the box starts at the left edge and is
        // clipped on the right.
        const int32_t x = box.left + std::max(0, (box.right - box.left - size.cx) / 2);
        (void)ExtTextOutW(dc, x, y, ETO_CLIPPED, &box, line.c_str(), static_cast<UINT>(line.size()), nullptr);
        y += size.cy;
    }
    (void)SelectObject(dc, oldFont);
    (void)SelectObject(dc, oldBrush);
    (void)SelectObject(dc, oldPen);
    (void)DeleteObject(brush);
    (void)DeleteObject(pen);
    (void)RestoreDC(dc, saved);
}

// Sets the shared environment up for layout with a port word of 0 and the given rectangle; `dc`
// has no influence. drawChart attaches the real drawing surface later, for the time of painting
// only.
HRESULT DSChartBridge::setPort(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!engineAvailable())
        return S_OK;
    (void)DESetPortInfo(m_drawEnvironment, 0, 1);
    (void)dc;
    setLayoutRect(left, top, right, bottom);
    return S_OK;
}

HRESULT DSChartBridge::layoutOnce(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Answers S_OK even when the overload returns early without laying anything out.
    layoutOnce(dc, left, top, right, bottom, true);
    return S_OK;
}

void DSChartBridge::layoutOnce(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, bool recalculateLegend)
{
    // Checked before attributes are saved or the environment is touched, so an early return leaves
    // nothing to undo.
    if (!engineAvailable() || !m_graph || emptyRect(left, top, right, bottom))
        return;
    // The legend mode is not covered here, so a change the layout makes to it stays in the graph,
    // while a resized plot rectangle is put back.
    SavedAttributes saved(*this, false, true);
    const int32_t state = dc ? SaveDC(dc) : 0;
    (void)setPort(dc, left, top, right, bottom);
    (void)DrawBegin(m_drawEnvironment);
    // The legend comes before the dry run, which goes through the graph without a surface
    // attached.
    if (recalculateLegend)
        (void)RecalcLegend(m_drawEnvironment, m_graph);
    (void)DryRunTheGraph(m_drawEnvironment, m_graph, 1, 1, 1);
    (void)DrawEnd(m_drawEnvironment);
    if (dc)
        (void)RestoreDC(dc, state);
    saved.restore();
}

HRESULT DSChartBridge::layoutWithDefaults(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!engineAvailable() || !m_graph || emptyRect(left, top, right, bottom))
        return S_OK;
    const int16_t position = graphWord(attr::LegendPosition);
    // Position 2 maps to mode 1 and position 3 to mode 2; other positions give 0.
    const int16_t legendMode = position == 2 ? 1 : position == 3 ? 2 : 0;
    // Both flags are off on purpose of the result: the plot rectangle and legend mode produced by
    // the default placement remain in the graph, and only the colour pair is put back.
    SavedAttributes saved(*this, false, false);
    const int32_t state = dc ? SaveDC(dc) : 0;
    (void)setPort(dc, left, top, right, bottom);
    (void)DrawBegin(m_drawEnvironment);
    (void)PlaceDefaultElements(m_drawEnvironment, m_graph, 0xEFFF, legendMode);
    (void)DrawEnd(m_drawEnvironment);
    if (dc)
        (void)RestoreDC(dc, state);
    saved.restore();
    return S_OK;
}

// Converts the rectangle to device units, recalculates the legend, then takes one of three ways:
// the message box when points were cut off, the engine on a cairo surface, or a dry run when there
// is no usable context. All three meet at restore.
HRESULT DSChartBridge::drawChart(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!engineAvailable() || !m_graph || emptyRect(left, top, right, bottom))
        return S_OK;
    SavedAttributes saved(*this, true, true);
    // Null also for a handle that FindDC does not know, which leads to the dry run below.
    gdi::DeviceContext* context = dc ? gdi::FindDC(dc) : nullptr;
    POINT corners[2] = {{left, top}, {right, bottom}};
    if (context)
        (void)LPtoDP(dc, corners, 2);
    // The corners are sorted because a mapping with y pointing up swaps them: top 0 and bottom 100
    // may become 300 and 200, which gives a device rectangle from 200 to 300. Without a context
    // the coordinates are used unconverted.
    const RECT device{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
        std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    (void)setPort(dc, device.left, device.top, device.right, device.bottom);
    (void)DrawBegin(m_drawEnvironment);
    (void)RecalcLegend(m_drawEnvironment, m_graph);
    (void)DrawEnd(m_drawEnvironment);
    if (m_truncatedPoints > 0 && context) {
        // The rectangle is already in device units, so the mapping is reset to one unit per pixel
        // at origin 0; with the caller's mapping left in place it would be converted twice.
        const int32_t state = SaveDC(dc);
        (void)SetMapMode(dc, MM_TEXT);
        (void)SetViewportOrgEx(dc, 0, 0, nullptr);
        (void)SetWindowOrgEx(dc, 0, 0, nullptr);
        drawTooManyPointsBox(dc, device);
        (void)RestoreDC(dc, state);
    } else if (context) {
        gdi::Canvas canvas(*context);
        // If the canvas is not ready nothing is painted, yet the attributes are still restored and
        // S_OK is returned.
        if (canvas.ready()) {
            // The cairo context is attached inside the callback and the port goes back to 0 before
            // it ends, so the shared environment does not hold on to a surface beyond the paint.
            canvas.paint(
                [&](cairo_t* cr) {
                    // The engine draws in device units on the context's own cairo surface.
                    (void)DESetPortInfo(m_drawEnvironment, WordOf(cr), 1);
                    setLayoutRect(device.left, device.top, device.right, device.bottom);
                    (void)DrawBegin(m_drawEnvironment);
                    (void)DrawTheGraph(m_drawEnvironment, m_graph, 1, 1, 1);
                    (void)DrawEnd(m_drawEnvironment);
                    (void)DESetPortInfo(m_drawEnvironment, 0, 1);
                },
                R2_COPYPEN);
        }
    } else {
        (void)DryRunTheGraph(m_drawEnvironment, m_graph, 1, 1, 1);
    }
    saved.restore();
    return S_OK;
}

// Uses a private environment, which leaves the port and rectangle of the shared one as they are.
// The rectangle goes to the engine as given, without the device conversion drawChart makes. The
// result is 0 only when engine, graph or environment is lacking; 1 does not prove that pixels were
// painted, as a null `dc` also ends in 1.
int16_t DSChartBridge::drawChartClipped(HDC dc, const RECT& rectangle)
{
    if (!engineAvailable() || !m_graph)
        return 0;
    SavedAttributes saved(*this, false, false);
    const ChartWord environment = AllocDrawEnvPtr(0, 0);
    // The engine has not worked on the graph yet, so there is nothing to restore on this return.
    if (!environment)
        return 0;
    const ChartRect rect{rectangle.left, rectangle.top, rectangle.right, rectangle.bottom};
    (void)DESetDestRect(environment, WordOf(&rect));
    (void)DrawBegin(environment);
    (void)RecalcLegend(environment, m_graph);
    (void)DrawEnd(environment);
    gdi::DeviceContext* context = dc ? gdi::FindDC(dc) : nullptr;
    if (m_truncatedPoints > 0 && context) {
        drawTooManyPointsBox(dc, rectangle);
    } else if (context) {
        gdi::Canvas canvas(*context);
        if (canvas.ready()) {
            canvas.paint(
                [&](cairo_t* cr) {
                    (void)DESetPortInfo(environment, WordOf(cr), 3);
                    (void)DrawBegin(environment);
                    (void)DrawTheGraph(environment, m_graph, 1, 1, 1);
                    (void)DrawEnd(environment);
                    (void)DESetPortInfo(environment, 0, 3);
                },
                R2_COPYPEN);
        }
    }
    (void)FreeDrawEnvPtr(environment);
    saved.restore();
    return 1;
}

// Draws another window of the data by moving the key's group range, for example groups 0 to 4 with
// an offset of 5 become 5 to 9, while the rows stay. The data must be pushed after the range is
// set and before drawing, or the chart would show the former groups.
HRESULT DSChartBridge::drawShifted(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t offset)
{
    if (!m_key)
        return drawChart(dc, left, top, right, bottom);
    int32_t firstRow = 0, firstGroup = 0, lastRow = 0, lastGroup = 0;
    (void)m_key->getDataRange(&firstRow, &firstGroup, &lastRow, &lastGroup);
    // When the key refuses the new range, the current one is drawn and there is no range to put
    // back.
    const bool shifted = SUCCEEDED(m_key->setDataRange(firstRow, firstGroup + offset, lastRow, lastGroup + offset));
    (void)pushData();
    (void)drawChart(dc, left, top, right, bottom);
    if (shifted)
        (void)m_key->setDataRange(firstRow, firstGroup, lastRow, lastGroup);
    return S_OK;
}

void DSChartBridge::fixLegendAttribute()
{
    int16_t layout = 0;
    if (!getGraphAttribute(attr::LegendLayout, &layout))
        return;
    const int16_t mode = graphWord(attr::LegendMode);
    // Layout 1 forces mode 1 whatever it was. Layout 2 does so only from mode 0, so a mode of 2
    // survives there; other layouts are left alone.
    if (layout == 1 || (layout == 2 && mode == 0))
        setGraphWord(attr::LegendMode, 1);
}

void DSChartBridge::fixDataAxisTitle(const RECT& rectangle, const CString& dataTitle)
{
    int16_t type[2] = {};
    if (!getGraphAttribute(attr::GraphType, type))
        return;
    const int16_t major = type[0];
    // For the remaining graph types the method ends before it touches the layout rectangle or the
    // engine.
    if (major != 0 && major != 1 && major != 2 && major != 3 && major != 5)
        return;
    setLayoutRect(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
    (void)DrawBegin(m_drawEnvironment);
    (void)FixupAxisTitleLocation(m_drawEnvironment, m_graph, 299, WordOf(dataTitle.GetString()));
    (void)DrawEnd(m_drawEnvironment);
}

// The flag bits select independent steps, run in a fixed order: 4 for the data axis title, 1 for
// the legend, 0x1000 for default placement, 8 for a last placement. A value of 5 fixes title and
// legend and places nothing. Data is pushed for any nonzero value, after the title step and before
// the others.
void DSChartBridge::layoutChart(IChartKey* key, int32_t width, int32_t height, uint32_t flags)
{
    if (!flags || !engineAvailable())
        return;
    (void)setChartKey(key);
    const RECT rectangle{0, 0, width, height};
    IChartStyle* face = nullptr;
    RDChartStyle* style = nullptr;
    if (key && SUCCEEDED(key->getChartStyle(&face)) && face) {
        style = reportStyleOf(face);
        face->Release();
    }
    if ((flags & 4) && style)
        fixDataAxisTitle(rectangle, style->getTitle(RDChartStyle::DataTitleText));
    (void)pushData();
    // A chart without a report style is treated like one whose legend position is not 3.
    if ((flags & 1) && (!style || style->legendPosition != 3))
        fixLegendAttribute();
    // A null context is enough, since placement works on the environment alone and the save and
    // restore of the context are skipped.
    if (flags & 0x1000)
        (void)layoutWithDefaults(nullptr, 0, 0, width, height);
    // Runs after the 0x1000 step when both bits are set. No attributes are saved around it, so
    // what the engine changes here stays in the graph.
    if (flags & 8) {
        setLayoutRect(0, 0, width, height);
        (void)DrawBegin(m_drawEnvironment);
        (void)PlaceDefaultElements(m_drawEnvironment, m_graph, 0x70, 0);
        (void)DrawEnd(m_drawEnvironment);
    }
}

bool DSChartBridge::drawChart()
{
    // This overload paints nothing: it pushes the data and reports whether that gave a nonzero
    // answer.
    return pushData() != 0;
}

void DSChartBridge::paintChart(CSPort& port, const RECT& rectangle)
{
    if (!port.getDC())
        return;
    // The result is still in logical units of the port's context; drawChart does the step to
    // device units.
    const RECT mapped = port.mapRect(rectangle, true);
    (void)drawChart(port.getDC()->GetSafeHdc(), mapped.left, mapped.top, mapped.right, mapped.bottom);
}

void DSChartBridge::fixAxisTitleLocation(CSPort& port, const RECT& rectangle, RDChartStyle& style)
{
    // Needs no device context, unlike paintChart, because the title is placed through the shared
    // environment.
    fixDataAxisTitle(port.mapRect(rectangle, true), style.getTitle(RDChartStyle::DataTitleText));
}
