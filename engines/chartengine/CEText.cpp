/*
 * Measures, cuts and places chart texts. TextLength is the one measure the rest builds on: it asks
 * the host's installed functions, or falls back to an estimate by character count. FittedText
 * shortens against that measure, and PlaceText sizes a node's box by it, using the face TextFace
 * reads from the object's font record.
 */
#include "engines/chartengine/CEText.h"

#include <atomic>

namespace chartengine {

namespace {

std::atomic<const ChartTextFunctions*> textFunctions{nullptr};

} // namespace

void SetChartTextFunctions(const ChartTextFunctions* functions)
{
    textFunctions = functions;
}

const ChartTextFunctions* InstalledChartTextFunctions()
{
    return textFunctions;
}

std::u16string TextFace(const CEGraph& graph, int16_t object)
{
    const auto record = graph.getAttribute({attr::Font, object, NoIndex, NoIndex});
    std::u16string face;
    // A missing or short record gives an empty face; a name that fills all 32 units needs no
    // closing zero.
    for (size_t i = 0; record && record->size() >= FontRecordSize && i < 32; ++i) {
        const auto unit = static_cast<char16_t>(ReadWord(record->data(), FontFaceOffset + 2 * i));
        if (!unit)
            break;
        face.push_back(unit);
    }
    return face;
}

double TextLength(const std::u16string& text, double fontSize, const std::u16string& face)
{
    // The pointer is read once, so the check and the call use the same table even if another is
    // installed meanwhile.
    const ChartTextFunctions* functions = textFunctions;
    if (functions && functions->width)
        return functions->width(face.c_str(), fontSize, text.data(), static_cast<uint32_t>(text.size())) + 2;
    size_t characters = 0;
    for (char16_t unit : text) {
        // The second unit of a surrogate pair is no character of its own.
        if (unit < 0xDC00 || unit > 0xDFFF)
            ++characters;
    }
    return EstimatedTextWidth(characters, fontSize) + 2;
}

std::u16string FittedText(const std::u16string& text, double fontSize, double room, const std::u16string& face)
{
    if (TextLength(text, fontSize, face) <= room)
        return text;
    std::u16string cut = text;
    while (!cut.empty()) {
        cut.pop_back();
        // Removing a low surrogate leaves its high half at the end, which must go too, or half a
        // character would stand before the ellipsis.
        if (!cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF)
            cut.pop_back();
        if (!cut.empty() && TextLength(cut + u"\u2026", fontSize, face) <= room)
            return cut + u"\u2026";
    }
    return std::u16string();
}

DetailNode& PlaceText(const CEGraph& graph, GraphLayout& layout, int16_t object, int16_t series, int16_t group,
    std::u16string text, double fontSize, bool vertical, TextAnchor anchor, double x, double y)
{
    std::u16string face = TextFace(graph, object);
    const double along = TextLength(text, fontSize, face);
    const double thickness = fontSize * TextBoxPerFont;
    const double width = vertical ? thickness : along;
    const double height = vertical ? along : thickness;
    double left = x - width / 2;
    double top = y - height / 2;
    // An anchor moves the box along one axis and leaves it centred on the other. A vertical text
    // of size 12 is 20 wide, so anchored Right at x = 100 it spans 80 to 100.
    switch (anchor) {
    case TextAnchor::Top: top = y; break;
    case TextAnchor::Bottom: top = y - height; break;
    case TextAnchor::Left: left = x; break;
    case TextAnchor::Right: left = x - width; break;
    case TextAnchor::Centre: break;
    }
    DetailNode node;
    node.object = object;
    node.series = series;
    node.group = group;
    node.text = std::move(text);
    node.face = std::move(face);
    node.vertical = vertical;
    node.left = left;
    node.top = top;
    node.right = left + width;
    node.bottom = top + height;
    node.probeX = (node.left + node.right) / 2;
    node.probeY = (node.top + node.bottom) / 2;
    layout.nodes.push_back(std::move(node));
    // The reference holds only until the next node is added, since the vector may then move its
    // elements.
    return layout.nodes.back();
}

} // namespace chartengine
