#include "automation/pages/TotallerHtml.h"

#include "automation/pages/CMPageLocator.h"
#include "automation/pages/HtmlText.h"

namespace {

constexpr char TotallerTreeStyle[] = "ul.lumora-groups { list-style: none; padding-left: 1.5em; margin: 0; }\n"
                             "li.open > span.name { font-weight: bold; }\n"
                             "span.records { color: #606060; }\n";

// The open path begins with `path`.
bool totallerIsOnOpenPath(const std::vector<uint32_t>& path, const std::vector<uint32_t>& open)
{
    if (path.size() > open.size())
        return false;
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] != open[i])
            return false;
    return true;
}

void writeTotallerNode(const DSTotallerStreamNode& node, const TotallerHtmlRequest& request, std::string& out)
{
    const std::vector<uint32_t> path = ListOfGroupPath(node.path);
    const bool open = !path.empty() && totallerIsOnOpenPath(path, request.openGroupPath);
    out += open ? "<li class=\"open\">" : "<li>";
    const std::string name = HtmlEscaped(node.name);
    out += "<span class=\"name\">";
    if (request.drillDownLinks && !path.empty()) {
        out += "<a href=\"" + HtmlLink(request.baseURL, "group=" + JoinGroupPath(path)) + "\" target=\"_parent\">";
        out += name;
        out += "</a>";
    } else {
        out += name;
    }
    out += "</span> <span class=\"records\">(" + std::to_string(node.recordCount) + ")</span>";
}

// The link to the children of `node` a limit or the starting child left
// out.
void writeTotallerMore(const DSTotallerStreamNode& node, const TotallerHtmlRequest& request, std::string& out)
{
    const uint32_t next = node.firstChildWritten + node.childrenWritten;
    if (!request.drillDownLinks || node.childrenWritten == 0 || next >= node.childCount)
        return;
    out += "<li class=\"more\"><a href=\"";
    out += HtmlLink(request.baseURL, "group=" + JoinGroupPath(ListOfGroupPath(node.path)) + "&start=" + std::to_string(next + 1));
    out += "\" target=\"_parent\">" + HtmlLabel(TotallerHtmlText::More) + "</a></li>";
}

} // namespace

std::string TotallerStreamToHtml(const DSTotallerStreamContent& content, const TotallerHtmlRequest& request)
{
    std::string out = HtmlPageStart(HtmlLabel(TotallerHtmlText::Title), TotallerTreeStyle);
    out += "<div class=\"lumora-group-tree\">\n";
    // A tree below a group links up to the group that holds it.
    if (request.drillDownLinks && !request.rootGroupPath.empty()) {
        const std::vector<uint32_t> up(request.rootGroupPath.begin(), request.rootGroupPath.end() - 1);
        out += "<p class=\"up\"><a href=\"" + HtmlLink(request.baseURL, "group=" + JoinGroupPath(up))
            + "\" target=\"_parent\">" + HtmlLabel(TotallerHtmlText::Title) + "</a></p>\n";
    }
    out += "<ul class=\"lumora-groups\">\n";
    // The nodes come depth first; a stack of the nodes whose lists are open.
    std::vector<size_t> open;
    for (size_t i = 0; i < content.nodes.size(); ++i) {
        const DSTotallerStreamNode& node = content.nodes[i];
        while (!open.empty() && content.nodes[open.back()].depth >= node.depth) {
            const DSTotallerStreamNode& closing = content.nodes[open.back()];
            if (closing.childrenWritten) {
                writeTotallerMore(closing, request, out);
                out += "</ul>";
            }
            out += "</li>\n";
            open.pop_back();
        }
        writeTotallerNode(node, request, out);
        if (node.childrenWritten)
            out += "\n<ul class=\"lumora-groups\">\n";
        open.push_back(i);
    }
    while (!open.empty()) {
        const DSTotallerStreamNode& closing = content.nodes[open.back()];
        if (closing.childrenWritten) {
            writeTotallerMore(closing, request, out);
            out += "</ul>";
        }
        out += "</li>\n";
        open.pop_back();
    }
    out += "</ul>\n</div>\n";
    out += HtmlPageEnd();
    return out;
}
