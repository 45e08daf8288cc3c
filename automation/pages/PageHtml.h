#pragma once
// One encapsulated page as an HTML page: its texts, lines, boxes and
// section backgrounds placed as on the page (twips to CSS pixels at 96 dots
// per inch), in the page style a host asks for: plain, with a toolbar at the
// top, the bottom or both, or for a frame. The toolbar shows the page
// number with links to the pages before and after, and, as the toolbar
// style asks, a refresh button and a search box, all under the host's base
// URL. Pictures are left to the host: their frames show as empty boxes.
#include "engines/exportlibs/pdf/EpfPage.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string>
#include <vector>

// The labels of the toolbar, from the string table.
namespace PageHtmlText {
constexpr uint32_t Page = 31701;
constexpr uint32_t Refresh = 31702;
constexpr uint32_t Search = 31703;
constexpr uint32_t Previous = 31705;
constexpr uint32_t Next = 31706;
} // namespace PageHtmlText

// LMHTMLPageStyle and the LMHTMLToolbarStyle flags.
namespace PageHtmlStyle {
constexpr int32_t Plain = 0;
constexpr int32_t Toolbar = 1;
constexpr int32_t Frame = 2;
constexpr int32_t ToolbarAtTop = 3;
constexpr int32_t ToolbarAtBottom = 4;
constexpr int32_t RefreshButton = 1;
constexpr int32_t SearchBox = 2;
} // namespace PageHtmlStyle

struct PageHtmlRequest {
    // The page's view; with drill-down links the page number links to it.
    std::vector<uint32_t> groupPath;
    int32_t pageStyle = PageHtmlStyle::Plain;
    int32_t toolbarStyle = PageHtmlStyle::RefreshButton;
    bool drillDownLinks = false;
    CString baseURL;
};

// The whole page; every text escaped.
std::string EncapsulatedPageToHtml(const lmxfpdf::EpfPage& page, const PageHtmlRequest& request);
