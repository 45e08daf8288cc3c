#pragma once
// The group tree of a totaller stream as an HTML page: nested lists, each
// group's name with its record count, the groups on the way to the open
// group marked open, and, with drill-down links, each group a link to its
// view and a link to the groups a limit left out.
#include "data/totals/DSTotallerStream.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string>
#include <vector>

// The labels a page shows, from the string table.
namespace TotallerHtmlText {
constexpr uint32_t Title = 31700;
constexpr uint32_t More = 31704;
} // namespace TotallerHtmlText

struct TotallerHtmlRequest {
    // The group whose tree the stream holds, as the caller asked for it:
    // with links, the page links up to the group holding it.
    std::vector<uint32_t> rootGroupPath;
    std::vector<uint32_t> openGroupPath;
    bool drillDownLinks = false;
    CString baseURL;
};

// The whole page; names and texts escaped.
std::string TotallerStreamToHtml(const DSTotallerStreamContent& content, const TotallerHtmlRequest& request);
