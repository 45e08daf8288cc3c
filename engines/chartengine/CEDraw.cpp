/*
 * Paints a laid-out graph through the cairo function table. LayoutGraph decides where things go
 * and CEGraph supplies colours and the title; the code here only walks the layout's nodes, in
 * several passes so that later ones cover earlier ones: frame, risers and texts, then series
 * lines, then markers, then data labels. DrawGraph works on a context given by the caller, while
 * DrawGraphToPng makes its own image surface, lays the graph out to fit it and calls DrawGraph.
 */
#include "engines/chartengine/CEDraw.h"

#include "engines/chartengine/CECairo.h"
#include "engines/chartengine/CEText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace chartengine {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Red is in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128/255 (about
// 0.5) and blue 1.
void setColour(const CECairo& cc, cairo_t* cr, uint32_t colour)
{
    cc.cairo_set_source_rgb(
        cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

// cairo's text takes UTF-8; a lone surrogate is written as U+FFFD.
std::string utf8(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        // A high half followed by a low half makes one code point, and ++i consumes the second
        // half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;
        // One to four bytes by size of the code point; U+20AC, for example, takes three: E2 82 AC.
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// A text centred in its box (from its left edge when not `centred`),
// across it or, vertical, reading upwards; the font is 0.6 of the box's
// thickness. The host's shaped text draws it where installed.
void drawText(const CECairo& cc, cairo_t* cr, const DetailNode& box, const std::u16string& text,
    const std::u16string& face, bool centred = true)
{
    if (text.empty())
        return;
    // Thickness is measured across the reading direction and along in it, so a vertical text swaps
    // the box's sides. A horizontal box 20 high gets a font of 12; below a thickness of 10 the
    // minimum of 6 holds.
    const double thickness = box.vertical ? box.right - box.left : box.bottom - box.top;
    const double fontSize = std::max(6.0, thickness * 0.6);
    const double along = box.vertical ? box.bottom - box.top : box.right - box.left;
    // The clip, the moved origin and the rotation last until the matching restore, so both ways
    // out below must call it.
    cc.cairo_save(cr);
    cc.cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cc.cairo_clip(cr);
    cc.cairo_set_source_rgb(cr, 0, 0, 0);
    // With the origin at the box's centre, the quarter turn keeps the text in its box, and both
    // orientations share the same offsets from here on.
    cc.cairo_translate(cr, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    if (box.vertical)
        cc.cairo_rotate(cr, -Pi / 2);
    const ChartTextFunctions* shaped = InstalledChartTextFunctions();
    const auto units = static_cast<uint32_t>(text.size());
    // A draw that returns false falls through to cairo's own text below, which uses the context's
    // current font instead of the face.
    if (shaped && shaped->width && shaped->draw) {
        const double width = shaped->width(face.c_str(), fontSize, text.data(), units);
        if (shaped->draw(cr, face.c_str(), fontSize, text.data(), units, centred ? -width / 2 : -along / 2 + 1,
                thickness * 0.25)) {
            cc.cairo_restore(cr);
            return;
        }
    }
    cc.cairo_set_font_size(cr, fontSize);
    const std::string line = utf8(text);
    cairo_text_extents_t extents;
    cc.cairo_text_extents(cr, line.c_str(), &extents);
    // The baseline lies a quarter of the thickness past the centre, which puts the letters roughly
    // in the middle.
    cc.cairo_move_to(cr, centred ? -extents.width / 2 : -along / 2, thickness * 0.25);
    cc.cairo_show_text(cr, line.c_str());
    cc.cairo_restore(cr);
}

void drawLegend(const CECairo& cc, cairo_t* cr, const CEGraph& graph, const GraphLayout& layout,
    const DetailNode& box)
{
    cc.cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cc.cairo_set_line_width(cr, 1.0);
    // The half-pixel inset centres the one-pixel line on a row of pixels instead of between two.
    cc.cairo_rectangle(cr, box.left + 0.5, box.top + 0.5, box.right - box.left - 1, box.bottom - box.top - 1);
    cc.cairo_stroke(cr);
    // Entries stand for groups in a pie or when colouring is by group, and for series otherwise;
    // this decides which argument of elementColour the index fills.
    const bool byGroup = graph.majorType() == 4 || graph.graphWord(attr::ColourBy) == 2;
    for (const LegendEntry& entry : layout.legendEntries) {
        // An entry with a negative index has no swatch, only its name.
        if (entry.index >= 0) {
            setColour(cc, cr,
                byGroup ? graph.elementColour(objects::Riser, 0, entry.index)
                        : graph.elementColour(objects::Riser, entry.index, 0));
            cc.cairo_rectangle(cr, entry.swatchLeft, entry.swatchTop, entry.swatchSize, entry.swatchSize);
            cc.cairo_fill(cr);
        }
        DetailNode name;
        name.left = entry.nameLeft;
        name.top = entry.nameTop;
        name.right = entry.nameRight;
        name.bottom = entry.nameBottom;
        if (name.right > name.left)
            drawText(cc, cr, name, entry.name, entry.face, false);
    }
}

// Tick marks left of the plot (and right of it for a second axis) at the
// value axis's ticks, and the gridlines across it when the axis asks.
void drawTicks(const CECairo& cc, cairo_t* cr, const CEGraph& graph, const GraphLayout& layout)
{
    const auto axis = graph.getAttribute({attr::DataAxis, GraphLevelObject, NoIndex, NoIndex});
    // The word read takes bytes 6 and 7, hence the size check of 8 before it.
    const bool grid = axis && axis->size() >= 8 && ReadWord(axis->data(), 6) != 0;
    // The second axis is recognised by its first label having been laid out.
    const bool second = layout.find(objects::Y2Label, NoIndex, 0) != nullptr;
    cc.cairo_set_line_width(cr, 1.0);
    for (double tick : layout.ticks) {
        // A tick at 41.3 is drawn at 41.5, so that its line fills exactly one pixel row.
        const double y = std::round(layout.valueY(tick)) + 0.5;
        // Stroked on its own before the marks, since a stroke uses a single colour for the whole
        // path.
        if (grid) {
            cc.cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
            cc.cairo_move_to(cr, layout.plotLeft, y);
            cc.cairo_line_to(cr, layout.plotRight, y);
            cc.cairo_stroke(cr);
        }
        cc.cairo_set_source_rgb(cr, 0, 0, 0);
        cc.cairo_move_to(cr, layout.plotLeft - AxisTickLength, y);
        cc.cairo_line_to(cr, layout.plotLeft, y);
        if (second) {
            cc.cairo_move_to(cr, layout.plotRight, y);
            cc.cairo_line_to(cr, layout.plotRight + AxisTickLength, y);
        }
        cc.cairo_stroke(cr);
    }
}

} // namespace

void DrawGraph(cairo_t* cr, const CEGraph& graph, const GraphLayout& layout)
{
    const CECairo* cairo = EngineCairo();
    if (!cairo || !cr)
        return;
    const CECairo& cc = *cairo;
    cc.cairo_save(cr);
    const bool pie = graph.majorType() == 4;
    // Stays -1 when no node belongs to a series, and the line pass below then does not run.
    int32_t lastSeries = -1;
    for (const DetailNode& node : layout.nodes)
        lastSeries = std::max<int32_t>(lastSeries, node.series);
    for (const DetailNode& node : layout.nodes) {
        switch (node.object) {
        // The white fill covers whatever was painted in its box before, so nodes meant to show
        // inside it must come later in the layout.
        case objects::Frame:
            cc.cairo_set_source_rgb(cr, 1, 1, 1);
            cc.cairo_rectangle(cr, node.left, node.top, node.right - node.left, node.bottom - node.top);
            cc.cairo_fill(cr);
            if (!pie) {
                drawTicks(cc, cr, graph, layout);
                cc.cairo_set_source_rgb(cr, 0, 0, 0);
                cc.cairo_set_line_width(cr, 1.0);
                // The axis lines run half a pixel outside the plot, down the left side and along
                // the bottom, as one path.
                cc.cairo_move_to(cr, layout.plotLeft - 0.5, layout.plotTop);
                cc.cairo_line_to(cr, layout.plotLeft - 0.5, layout.plotBottom + 0.5);
                cc.cairo_line_to(cr, layout.plotRight, layout.plotBottom + 0.5);
                cc.cairo_stroke(cr);
            }
            break;
        case objects::Title:
            drawText(cc, cr, node, graph.title(TitleKind::Title), TextFace(graph, objects::Title));
            break;
        case objects::GroupsTitle:
        case objects::Y1Title:
        case objects::Y2Title:
        case objects::GroupLabel:
        case objects::Y1Label:
        case objects::Y2Label:
            drawText(cc, cr, node, node.text, node.face);
            break;
        case objects::Legend:
            drawLegend(cc, cr, graph, layout, node);
            break;
        case objects::Riser:
            setColour(cc, cr, graph.elementColour(node.object, node.series, node.group));
            if (node.shape == NodeShape::Slice) {
                // Slice angles count from twelve o'clock, while cairo's zero points right, hence
                // the quarter turn taken off. Starting at the centre makes the closed arc a wedge.
                cc.cairo_move_to(cr, node.centreX, node.centreY);
                cc.cairo_arc(
                    cr, node.centreX, node.centreY, node.radius, node.startAngle - Pi / 2, node.endAngle - Pi / 2);
                cc.cairo_close_path(cr);
            } else {
                cc.cairo_rectangle(cr, node.left, node.top, node.right - node.left, node.bottom - node.top);
            }
            cc.cairo_fill(cr);
            break;
        // Markers and data labels also end up here; the passes below draw them.
        default:
            break;
        }
    }
    // Lines first, markers over them.
    for (int32_t series = 0; series <= lastSeries; ++series) {
        bool started = false;
        // Points are joined in the order the layout lists them, so that order determines the
        // line's course.
        for (const DetailNode& node : layout.nodes) {
            if (node.object != objects::Marker || node.series != series)
                continue;
            if (!started) {
                cc.cairo_move_to(cr, node.probeX, node.probeY);
                started = true;
            } else {
                cc.cairo_line_to(cr, node.probeX, node.probeY);
            }
        }
        if (started) {
            // The line belongs to the series as a whole, so its colour is asked for without a
            // group.
            setColour(cc, cr, graph.elementColour(objects::Marker, series, NoIndex));
            cc.cairo_set_line_width(cr, 2.0);
            cc.cairo_stroke(cr);
        }
    }
    for (const DetailNode& node : layout.nodes) {
        if (node.object != objects::Marker)
            continue;
        setColour(cc, cr, graph.elementColour(node.object, node.series, node.group));
        cc.cairo_rectangle(cr, node.left, node.top, node.right - node.left, node.bottom - node.top);
        cc.cairo_fill(cr);
    }
    // Data labels over everything else.
    for (const DetailNode& node : layout.nodes) {
        if (node.object == objects::DataText)
            drawText(cc, cr, node, node.text, node.face);
    }
    cc.cairo_restore(cr);
}

bool DrawGraphToPng(const CEGraph& graph, int32_t width, int32_t height, const std::string& path)
{
    // At four bytes a pixel, the largest size allowed already takes 256 MB.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return false;
    const CECairo* cairo = EngineCairo();
    if (!cairo)
        return false;
    const CECairo& cc = *cairo;
    cairo_surface_t* surface = cc.cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo reports a failed creation through the status and not by a null pointer; the error
    // surface is still destroyed.
    if (cc.cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cc.cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cc.cairo_create(surface);
    // Without antialiasing shapes get hard edges, each pixel wholly painted or not at all.
    cc.cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, width, height});
    DrawGraph(cr, graph, layout);
    // The surface holds its own reference, so it outlives the context and can still be written.
    cc.cairo_destroy(cr);
    const bool written = cc.cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cc.cairo_surface_destroy(surface);
    return written;
}

} // namespace chartengine
