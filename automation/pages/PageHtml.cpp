#include "automation/pages/PageHtml.h"

#include "automation/pages/HtmlText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char PageHtmlStyleSheet[] = "div.lumora-page { position: relative; background: #ffffff; }\n"
                                  "div.lumora-page div { position: absolute; white-space: pre; overflow: hidden; }\n"
                                  "div.lumora-toolbar { padding: 4px; }\n";

// Twips as CSS pixels at 96 dots per inch, 15 twips each.
std::string pageHtmlPx(int64_t twips)
{
    return std::to_string(twips / 15) + "px";
}

// 0x00BBGGRR as a CSS colour.
std::string pageHtmlColour(uint32_t colour)
{
    char text[8];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

std::string pageHtmlBox(const lmxfpdf::EpfRectangle& frame)
{
    return "left:" + pageHtmlPx(frame.x) + ";top:" + pageHtmlPx(frame.y) + ";width:" + pageHtmlPx(frame.width) + ";height:" + pageHtmlPx(frame.height)
        + ";";
}

std::string pageHtmlFont(const lmxfpdf::EpfPage& page, uint16_t index)
{
    if (index >= page.fonts.size())
        return std::string();
    const lmxfpdf::EpfFont& font = page.fonts[index];
    std::string style = "font-family:'" + HtmlEscaped(font.face) + "';font-size:" + std::to_string(font.size / 20)
        + "pt;font-weight:" + std::to_string(font.weight) + ";color:" + pageHtmlColour(font.colour) + ";";
    if (font.effects & 2)
        style += "font-style:italic;";
    if (font.effects & 4)
        style += "text-decoration:underline;";
    else if (font.effects & 8)
        style += "text-decoration:line-through;";
    return style;
}

void writePageHtmlText(const lmxfpdf::EpfPage& page, const lmxfpdf::EpfTextLine& line, std::string& out)
{
    if (line.segments.empty())
        return;
    const uint16_t font = line.segments.front().font;
    const int32_t height = font < page.fonts.size() ? page.fonts[font].size : 0;
    const int64_t top = line.baselineKnown ? int64_t{line.baseline} - height
                                           : int64_t{line.top} + int64_t{line.line} * height;
    std::string align = "left";
    if (line.alignment == lmxfpdf::EpfAlign::Centred)
        align = "center";
    else if (line.alignment == lmxfpdf::EpfAlign::Right)
        align = "right";
    else if (line.alignment == lmxfpdf::EpfAlign::Justified)
        align = "justify";
    out += "<div class=\"text\" style=\"left:" + pageHtmlPx(line.x) + ";top:" + pageHtmlPx(top) + ";width:" + pageHtmlPx(line.width)
        + ";text-align:" + align + ";\">";
    for (const lmxfpdf::EpfTextSegment& segment : line.segments)
        out += "<span style=\"" + pageHtmlFont(page, segment.font) + "\">" + HtmlEscaped(segment.text) + "</span>";
    out += "</div>\n";
}

void writePageHtmlContent(const lmxfpdf::EpfPage& page, const lmxfpdf::EpfPage& content, std::string& out)
{
    for (const lmxfpdf::EpfFill& fill : content.fills)
        out += "<div class=\"fill\" style=\"" + pageHtmlBox(fill.frame) + "background:" + pageHtmlColour(fill.colour) + ";\"></div>\n";
    for (const lmxfpdf::EpfLine& line : content.lines) {
        const lmxfpdf::EpfRectangle frame{std::min(line.x1, line.x2), std::min(line.y1, line.y2),
            std::max(line.x1, line.x2) - std::min(line.x1, line.x2), std::max(line.y1, line.y2) - std::min(line.y1, line.y2)};
        const uint32_t colour = line.border < page.borders.size() ? page.borders[line.border].borderColour : 0;
        out += "<div class=\"line\" style=\"" + pageHtmlBox(frame) + "border-top:1px solid " + pageHtmlColour(colour)
            + ";border-left:1px solid " + pageHtmlColour(colour) + ";\"></div>\n";
    }
    for (const lmxfpdf::EpfBox& frame : content.boxes) {
        const uint32_t colour = frame.border < page.borders.size() ? page.borders[frame.border].borderColour : 0;
        out += "<div class=\"box\" style=\"" + pageHtmlBox(frame.frame) + "border:1px solid " + pageHtmlColour(colour)
            + ";\"></div>\n";
    }
    for (const lmxfpdf::EpfPicture& picture : content.pictures)
        out += "<div class=\"picture\" style=\"" + pageHtmlBox(picture.frame) + "\"></div>\n";
    for (const lmxfpdf::EpfTextLine& line : content.texts)
        writePageHtmlText(page, line, out);
    for (const lmxfpdf::EpfSubPage& sub : content.subPages)
        writePageHtmlContent(page, sub.content, out);
}

void writePageHtmlToolbar(const lmxfpdf::EpfPage& page, const PageHtmlRequest& request, std::string& out)
{
    const std::string number = std::to_string(page.pageNumber);
    out += "<div class=\"lumora-toolbar\">\n";
    if (page.pageNumber > 1)
        out += "<a href=\"" + HtmlLink(request.baseURL, "page=" + std::to_string(page.pageNumber - 1)) + "\">"
            + HtmlLabel(PageHtmlText::Previous) + "</a>\n";
    const std::string pageLabel = HtmlLabel(PageHtmlText::Page) + " " + number;
    if (request.drillDownLinks)
        out += "<a href=\"" + HtmlLink(request.baseURL, "group=" + JoinGroupPath(request.groupPath) + "&page=" + number)
            + "\">" + pageLabel + "</a>\n";
    else
        out += "<span class=\"page-number\">" + pageLabel + "</span>\n";
    if (!page.lastPage)
        out += "<a href=\"" + HtmlLink(request.baseURL, "page=" + std::to_string(page.pageNumber + 1)) + "\">"
            + HtmlLabel(PageHtmlText::Next) + "</a>\n";
    const std::string action = HtmlEscaped(request.baseURL);
    if (request.toolbarStyle & PageHtmlStyle::RefreshButton)
        out += "<form class=\"refresh\" action=\"" + action + "\" method=\"get\"><div><input type=\"hidden\" "
            "name=\"page\" value=\"" + number + "\"><input type=\"submit\" name=\"refresh\" value=\""
            + HtmlLabel(PageHtmlText::Refresh) + "\"></div></form>\n";
    if (request.toolbarStyle & PageHtmlStyle::SearchBox)
        out += "<form class=\"search\" action=\"" + action + "\" method=\"get\"><div><input type=\"text\" "
            "name=\"search\"><input type=\"submit\" value=\"" + HtmlLabel(PageHtmlText::Search)
            + "\"></div></form>\n";
    out += "</div>\n";
}

} // namespace

std::string EncapsulatedPageToHtml(const lmxfpdf::EpfPage& page, const PageHtmlRequest& request)
{
    const bool top = request.pageStyle == PageHtmlStyle::Toolbar || request.pageStyle == PageHtmlStyle::ToolbarAtTop;
    const bool bottom
        = request.pageStyle == PageHtmlStyle::Toolbar || request.pageStyle == PageHtmlStyle::ToolbarAtBottom;
    std::string out = HtmlPageStart(HtmlLabel(PageHtmlText::Page) + " " + std::to_string(page.pageNumber),
        PageHtmlStyleSheet);
    if (top)
        writePageHtmlToolbar(page, request, out);
    out += "<div class=\"lumora-page\" style=\"width:" + pageHtmlPx(page.pageWidth()) + ";height:" + pageHtmlPx(page.pageHeight())
        + ";\">\n";
    writePageHtmlContent(page, page, out);
    out += "</div>\n";
    if (bottom)
        writePageHtmlToolbar(page, request, out);
    out += HtmlPageEnd();
    return out;
}
