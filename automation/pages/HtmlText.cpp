#include "automation/pages/HtmlText.h"

std::string HtmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out += c;
        }
    }
    return out;
}

std::string HtmlEscaped(const CString& text)
{
    return HtmlEscaped(text.ToUtf8());
}

std::string JoinGroupPath(const std::vector<uint32_t>& path)
{
    std::string text;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i)
            text += '-';
        text += std::to_string(path[i]);
    }
    return text;
}

std::string HtmlLink(const CString& baseURL, std::string_view query)
{
    const std::string base = baseURL.ToUtf8();
    std::string link = base;
    link += base.find('?') == std::string::npos ? '?' : '&';
    link += query;
    return HtmlEscaped(link);
}

std::string HtmlLabel(uint32_t id)
{
    CString text;
    (void)text.LoadString(id);
    return HtmlEscaped(text);
}

std::string HtmlPageStart(std::string_view titleHtml, std::string_view style)
{
    std::string out = "<!DOCTYPE html>\n"
                      "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<title>";
    out += titleHtml;
    out += "</title>\n<style type=\"text/css\">\n";
    out += style;
    out += "</style>\n</head>\n<body>\n";
    return out;
}

std::string HtmlPageEnd()
{
    return "</body>\n</html>\n";
}
