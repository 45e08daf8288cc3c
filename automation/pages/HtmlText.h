#pragma once
// The pieces every HTML page of the page engine is made of: text escaped
// for HTML, group paths as link text, and the links into a host's pages.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// `text` (UTF-8) with &, <, >, " and ' written as character references,
// and control characters other than tab and line breaks left out, so that
// it is safe in element content and in quoted attribute values.
std::string HtmlEscaped(std::string_view text);
std::string HtmlEscaped(const CString& text);

// The numbers of a group path as decimal text joined by "-" ("" for the
// empty path): 3, 0, 12 gives "3-0-12".
std::string JoinGroupPath(const std::vector<uint32_t>& path);

// A host's link: `baseURL` followed by "?" (or "&" when it already holds a
// query) and `query`, escaped for an attribute value. Only texts made here
// go into `query`.
std::string HtmlLink(const CString& baseURL, std::string_view query);

// The string table's text `id`, escaped; empty when there is none.
std::string HtmlLabel(uint32_t id);

// The start of an HTML page with the title `titleHtml` (already escaped)
// and the style sheet `style`, up to the opening body tag; and its end.
std::string HtmlPageStart(std::string_view titleHtml, std::string_view style);
std::string HtmlPageEnd();
