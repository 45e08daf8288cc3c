// An encapsulated page as HTML, from a page built here: texts escaped and
// placed in CSS pixels, the toolbar where each page style puts it with the
// buttons its toolbar style asks for, the links under the host's base URL,
// and the drill-down link to the page's view.
#include "automation/pages/PageHtml.h"

#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <string>

namespace page_html_test {

// The geometry is chosen to come out as round CSS numbers. The tests' expected styles show 15 page
// units to a pixel, so a line at x 1500, top 300 and width 3000 lands at 100px, 20px and 200px.
lmxfpdf::EpfPage pageWithText(const std::string& text, uint32_t number, bool last)
{
    lmxfpdf::EpfPage page;
    page.pageNumber = number;
    page.lastPage = last;
    page.printableWidth = 14400;
    page.printableHeight = 14400;
    // The size is in twentieths of a point, so 200 reads as 10pt. The colour keeps red in its low
    // byte, so 0x000080 must come out as #800000 and not as a dark blue.
    page.fonts.push_back(lmxfpdf::EpfFont{"Liberation Sans", 200, 2, 700, 0x000080});
    lmxfpdf::EpfTextLine line;
    line.x = 1500;
    line.width = 3000;
    line.top = 300;
    line.alignment = lmxfpdf::EpfAlign::Right;
    line.segments.push_back(lmxfpdf::EpfTextSegment{0, text});
    page.texts.push_back(line);
    return page;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t count(const std::string& text, const std::string& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

class PageHtmlTest : public ::testing::Test {
protected:
    TestModule module;
};

TEST_F(PageHtmlTest, TextIsEscapedAndPlacedInPixelsWithItsFont)
{
    const std::string html = EncapsulatedPageToHtml(pageWithText("Fish & <Chips> \"x\"", 1, true), PageHtmlRequest());
    EXPECT_NE(html.find("Fish &amp; &lt;Chips&gt; &quot;x&quot;"), std::string::npos) << html;
    EXPECT_EQ(html.find("<Chips>"), std::string::npos);
    EXPECT_NE(html.find("left:100px;top:20px;width:200px;text-align:right;"), std::string::npos) << html;
    EXPECT_NE(html.find("font-size:10pt;font-weight:700;color:#800000;font-style:italic;"), std::string::npos) << html;
    // With a start position of 0, rfind can match at the very beginning only, which makes this a
    // "starts with" check.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    // The closing quote ties the search to a class attribute, so a style rule that merely names
    // the class would not count.
    EXPECT_EQ(html.find("lumora-toolbar\""), std::string::npos) << "a plain page has no toolbar";
}

TEST_F(PageHtmlTest, EachPageStylePutsTheToolbarWhereItSaysWithTheButtonsAskedFor)
{
    // The refresh and search numbers are totals over the whole document. Toolbar style 1 gives
    // refresh, 2 gives search and 3 both, per toolbar: style 1 with a toolbar above and below the
    // page makes 2 refresh buttons.
    struct Case {
        int32_t pageStyle;
        int32_t toolbarStyle;
        size_t toolbars;
        bool before;
        bool after;
        size_t refresh;
        size_t search;
    };
    const Case cases[] = {
        {PageHtmlStyle::Plain, 3, 0, false, false, 0, 0},
        {PageHtmlStyle::Frame, 3, 0, false, false, 0, 0},
        {PageHtmlStyle::Toolbar, 1, 2, true, true, 2, 0},
        {PageHtmlStyle::ToolbarAtTop, 2, 1, true, false, 0, 1},
        {PageHtmlStyle::ToolbarAtBottom, 3, 1, false, true, 1, 1},
    };
    for (const Case& c : cases) {
        PageHtmlRequest request;
        request.pageStyle = c.pageStyle;
        request.toolbarStyle = c.toolbarStyle;
        const std::string html = EncapsulatedPageToHtml(pageWithText("body", 2, false), request);
        const size_t page = html.find("class=\"lumora-page\"");
        const size_t firstBar = html.find("class=\"lumora-toolbar\"");
        // With a single toolbar this is the same position as firstBar, so it can lie on one side
        // of the page only.
        const size_t lastBar = html.rfind("class=\"lumora-toolbar\"");
        EXPECT_EQ(count(html, "class=\"lumora-toolbar\""), c.toolbars) << c.pageStyle;
        EXPECT_EQ(firstBar != std::string::npos && firstBar < page, c.before) << c.pageStyle;
        // npos is the largest size_t, so without the first test a page with no toolbar would pass
        // as having one after it.
        EXPECT_EQ(lastBar != std::string::npos && lastBar > page, c.after) << c.pageStyle;
        EXPECT_EQ(count(html, "class=\"refresh\""), c.refresh) << c.pageStyle;
        EXPECT_EQ(count(html, "class=\"search\""), c.search) << c.pageStyle;
    }
}

TEST_F(PageHtmlTest, ToolbarLinksGoUnderTheBaseUrlAndTheDrillDownLinkNamesTheView)
{
    PageHtmlRequest request;
    request.pageStyle = PageHtmlStyle::ToolbarAtTop;
    // The URL already has a query, so the page number must be joined with "&". Its quotes would
    // end the attribute early if they were not escaped.
    request.baseURL = CString(u"report.view?id=7&s=\"a\"");
    request.groupPath = {3, 0, 12};
    request.drillDownLinks = true;
    const std::string middle = EncapsulatedPageToHtml(pageWithText("x", 2, false), request);
    // Page 2 is not the last, so both neighbours are linked, 1 here and 3 below. The drill-down
    // link instead carries page 2 itself.
    EXPECT_NE(middle.find("href=\"report.view?id=7&amp;s=&quot;a&quot;&amp;page=1\""), std::string::npos) << middle;
    EXPECT_NE(middle.find("href=\"report.view?id=7&amp;s=&quot;a&quot;&amp;page=3\""), std::string::npos);
    EXPECT_NE(middle.find("&amp;group=3-0-12&amp;page=2\""), std::string::npos) << middle;
    EXPECT_NE(middle.find("action=\"report.view?id=7&amp;s=&quot;a&quot;\""), std::string::npos);

    request.drillDownLinks = false;
    request.baseURL = CString(u"view");
    // Page 1 is also the last page here, so neither neighbour exists and no link may name page 0
    // or 2.
    const std::string first = EncapsulatedPageToHtml(pageWithText("x", 1, true), request);
    EXPECT_EQ(first.find("page=0"), std::string::npos) << "no page before the first";
    EXPECT_EQ(first.find("page=2"), std::string::npos) << "no page after the last";
    EXPECT_EQ(first.find("group="), std::string::npos);
    EXPECT_NE(first.find("<span class=\"page-number\">"), std::string::npos);
}

} // namespace page_html_test
