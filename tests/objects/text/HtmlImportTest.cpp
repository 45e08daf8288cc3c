/*
 * Feeds short pieces of markup to ImportHtmlText and checks the paragraphs, runs, fonts, colours
 * and alignment it leaves in a text definition. The fixture holds one definition per test, and its
 * import() empties that before reading, so the cases of a table don't see each other's text. Tests
 * that need appending, or the wide-text overload, call ImportHtmlText directly. Expected sizes and
 * faces are worked out from the base font, Liberation Sans at 240 twips.
 */
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/TextImport.h"
#include "platform/gdi/GdiTypes.h"
#include "tests/objects/text/TextTestSupport.h"

#include <string>

using namespace texttest;

namespace {

class HtmlImportTest : public TextTest {
protected:
    void SetUp() override
    {
        // The base class is set up first; the base font is made only once that is done.
        TextTest::SetUp();
        m_base = font(u"Liberation Sans", 240);
    }
    // Gives back the use taken where m_html is initialised. This body runs before the base class
    // is destroyed, so the text goes while the fixture's report still exists.
    ~HtmlImportTest() override { m_html->release(); }

    uint32_t import(const std::string& html)
    {
        // Importing appends, so what an earlier case left must go first. Paragraph 0 is deleted
        // until the count is zero, as the rest move down.
        while (m_html->getParagraphCount() > 0)
            m_html->deleteParagraph(0);
        // The status is handed back unchecked, so each test decides whether a failure ends it.
        return ImportHtmlText(std::string_view(html), *m_html, m_report.definition, m_base);
    }
    // One inner list per paragraph with one string per run: a change of font inside a paragraph
    // shows as two strings, as in {u"one ", u"two"}.
    std::vector<std::vector<std::u16string>> paragraphs()
    {
        std::vector<std::vector<std::u16string>> result;
        for (int32_t p = 0; p < m_html->getParagraphCount(); ++p)
            result.push_back(texts(*m_html->getParagraph(p)));
        return result;
    }
    // Neither index is checked, so the paragraph and the run must exist.
    RDParagraphElement& run(int32_t p, int32_t e) { return *m_html->getParagraph(p)->getElement(e); }
    LogicalFont& runFont(int32_t p, int32_t e)
    {
        LogicalFont* result = run(p, e).getFontColour().getFont();
        // An ASSERT can't be used in a function that returns a value. A missing font is recorded
        // as a failure and the base font stands in, so the caller still has a valid reference.
        EXPECT_NE(result, nullptr);
        return result ? *result : *m_base;
    }

    LogicalFont* m_base = nullptr;
    // Runs when the fixture is constructed, which gtest does anew for each test. The use taken
    // here is the one the destructor releases.
    RDTextDefinition* m_html = [] {
        auto* definition = new RDTextDefinition;
        definition->addUse();
        return definition;
    }();
};

using Paragraphs = std::vector<std::vector<std::u16string>>;

TEST_F(HtmlImportTest, BlocksBreakParagraphs)
{
    struct Case {
        const char* name;
        std::string html;
        Paragraphs paragraphs;
    };
    // A block or br only ends the paragraph in progress; a new one starts when text arrives. So
    // "<div></div><p></p>x<p></p><br><br>y" gives just "x" and "y". Table rows break but cells
    // don't, which joins "a" and "b" into "ab".
    const Case cases[] = {
        {"text outside blocks is one paragraph", "<html><body>one <b>two</b></body></html>", {{u"one ", u"two"}}},
        {"a text, a p and a text give three", "<body>one<p>two</p>three</body>", {{u"one"}, {u"two"}, {u"three"}}},
        {"no html or body tags", "plain", {{u"plain"}}},
        {"a br ends the paragraph", "one<br>two", {{u"one"}, {u"two"}}},
        {"empty blocks give no paragraph", "<div></div><p></p>x<p></p><br><br>y", {{u"x"}, {u"y"}}},
        {"cells of a row share a paragraph", "<table><tr><td>a</td><td>b</td></tr><tr><th>c</th></tr></table>",
            {{u"ab"}, {u"c"}}},
        {"list items break", "<ul><li>a</li><li>b</li></ul>", {{u"a"}, {u"b"}}},
        {"script text is dropped", "a<script>var x = 1;</script>b", {{u"ab"}}},
        {"object text is dropped", "a<object>inner</object>b", {{u"ab"}}},
        {"comments are dropped", "a<!-- note -->b", {{u"ab"}}},
        {"character references resolve", "a&amp;b&lt;&#233;", {{u"a&b<\u00e9"}}},
        {"line ends in the markup are spaces", "<pre>a\nb</pre>", {{u"a b"}}},
        {"breaks given as references are spaces", "a&#13;b&#10;c&#xb;d&#xc;e&#x2029;f", {{u"a b c d e f"}}},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT, so one failing case doesn't hide those after it.
        EXPECT_EQ(import(c.html), Status::Ok) << c.name;
        EXPECT_EQ(paragraphs(), c.paragraphs) << c.name;
    }
}

// Calls ImportHtmlText itself because import() would delete the first paragraph before reading the
// second.
TEST_F(HtmlImportTest, ParagraphsAreAppendedAndNothingIsEmptied)
{
    ASSERT_EQ(ImportHtmlText(std::string_view("<p>one</p>"), *m_html, m_report.definition, m_base), Status::Ok);
    ASSERT_EQ(ImportHtmlText(std::string_view("<p>two</p>"), *m_html, m_report.definition, m_base), Status::Ok);
    EXPECT_EQ(paragraphs(), (Paragraphs{{u"one"}, {u"two"}}));
}

TEST_F(HtmlImportTest, FontSizes)
{
    struct Case {
        const char* name;
        std::string html;
        int32_t size;
    };
    // Integer arithmetic on the base of 240: size 1 is 1204 / 8 = 150, size 2 is 1203 / 6 = 200
    // and size 4 is 2164 / 8 = 270. In the "small stops" case, -4 takes 80 and gives 160, the
    // first small takes 40 and gives 120, and the second finds less than 140 and changes nothing.
    // CSS numbers count as points whatever their unit: 10.5 * 20 = 210.
    const Case cases[] = {
        {"size +2 adds 40 twips", "<font size=\"+2\">x</font>", 280},
        {"size -1 takes 20", "<font size=\"-1\">x</font>", 220},
        {"size 1", "<font size=\"1\">x</font>", (5 * 240 + 4) / 8},
        {"size 2", "<font size=\"2\">x</font>", (5 * 240 + 3) / 6},
        {"size 4", "<font size=\"4\">x</font>", (9 * 240 + 4) / 8},
        {"size 7 is three times the base", "<font size=\"7\">x</font>", 720},
        {"size 9 changes nothing", "<font size=\"9\">x</font>", 240},
        {"h1 is HTML size 6", "<h1>x</h1>", 480},
        {"h6 is HTML size 1", "<h6>x</h6>", (5 * 240 + 4) / 8},
        {"big", "<big>x</big>", 280},
        {"small", "<small>x</small>", 200},
        {"small stops at 140", "<font size=\"-4\"><small><small>x</small></small></font>", 120},
        {"css points", "<span style=\"font-size:12pt\">x</span>", 240},
        {"css units are not read", "<span style=\"font-size: 10.5px\">x</span>", 210},
        {"an unreadable css size is 0", "<span style=\"font-size:large\">x</span>", 0},
        {"the size ends with its element", "<big>a</big>x", 240},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(import(c.html), Status::Ok) << c.name;
        // The last run is the one checked, so that in "<big>a</big>x" it is the text after the
        // closed element that must be back at 240.
        const RDParagraph* last = m_html->getLastParagraph();
        ASSERT_NE(last, nullptr) << c.name;
        LogicalFont* lastFont = last->getElement(last->getElementCount() - 1)->getFontColour().getFont();
        ASSERT_NE(lastFont, nullptr) << c.name;
        // A size of 0 is made as the smallest font.
        EXPECT_EQ(lastFont->getSize(), std::max(c.size, 1)) << c.name;
    }
}

TEST_F(HtmlImportTest, Colours)
{
    struct Case {
        const char* name;
        std::string html;
        COLORREF colour;
    };
    // The digits are read as one hexadecimal number, with blue in its lowest byte: "#FFF" is
    // 0x000FFF, so red 00, green 0F, blue FF, and "#12zz" stops at 0x12, which is all blue. An
    // unknown name leaves the colour of the enclosing element, hence red for "DarkGrey".
    const Case cases[] = {
        {"#FFF is not expanded", "<font color=\"#FFF\">x</font>", RGB(0x00, 0x0F, 0xFF)},
        {"six digits", "<font color=\"#102030\">x</font>", RGB(0x10, 0x20, 0x30)},
        {"digits as far as they go", "<font color=\"#12zz\">x</font>", RGB(0, 0, 0x12)},
        {"a name in any case", "<font color=\"dOdGeRbLuE\">x</font>", RGB(0x1e, 0x90, 0xff)},
        {"the first name", "<font color=\"AliceBlue\">x</font>", RGB(0xf0, 0xf8, 0xff)},
        {"the last name", "<font color=\"yellowgreen\">x</font>", RGB(0x9a, 0xcd, 0x32)},
        {"LightGrey is known", "<font color=\"LightGrey\">x</font>", RGB(0xd3, 0xd3, 0xd3)},
        {"DarkGrey is not", "<font color=\"red\"><font color=\"DarkGrey\">x</font></font>", RGB(0xff, 0, 0)},
        {"css colour", "<span style=\"color:#0000FF\">x</span>", RGB(0, 0, 0xff)},
        {"the colour ends with its element", "<font color=\"red\">a</font>x", 0},
        {"attributes of other elements do nothing", "<a style=\"color:red\" href=\"x\">x</a>", 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(import(c.html), Status::Ok) << c.name;
        const RDParagraph* last = m_html->getLastParagraph();
        ASSERT_NE(last, nullptr) << c.name;
        // Taken from the last run for the sake of "<font color=\"red\">a</font>x", where the first
        // run is still red and only the second shows that the colour ended.
        EXPECT_EQ(last->getElement(last->getElementCount() - 1)->getFontColour().getColour(), c.colour) << c.name;
    }
}

TEST_F(HtmlImportTest, FontStylesAndFaces)
{
    struct Case {
        const char* name;
        std::string html;
        std::u16string face;
        uint16_t weight;
        bool italic;
        bool underline;
        bool strikeOut;
    };
    // 400 is the weight of the base font, so a case expecting 400 also shows that a rejected
    // value, such as 950, leaves the weight alone. After a doubled semicolon the rest of the style
    // is ignored, so its bold never applies.
    const Case cases[] = {
        {"b", "<b>x</b>", u"Liberation Sans", 700, false, false, false},
        {"i u s", "<i><u><s>x</s></u></i>", u"Liberation Sans", 400, true, true, true},
        {"strike", "<strike>x</strike>", u"Liberation Sans", 400, false, false, true},
        {"a face before its comma", "<font face=\"Liberation Serif, serif\">x</font>", u"Liberation Serif", 400, false,
            false, false},
        {"a quoted css family", "<span style='font-family:\"DejaVu Sans\",x'>x</span>", u"DejaVu Sans", 400, false,
            false, false},
        {"css weight and style", "<span style=\"font-weight:bold;font-style:italic\">x</span>", u"Liberation Sans", 700,
            true, false, false},
        {"a numeric weight", "<span style=\"font-weight:600\">x</span>", u"Liberation Sans", 600, false, false, false},
        {"bolder", "<span style=\"font-weight:bolder\">x</span>", u"Liberation Sans", 900, false, false, false},
        {"a weight out of range", "<span style=\"font-weight:950\">x</span>", u"Liberation Sans", 400, false, false,
            false},
        {"normal clears italic", "<i><span style=\"font-style:normal\">x</span></i>", u"Liberation Sans", 400, false,
            false, false},
        // A space after ";" becomes part of the next name, which is then unknown.
        {"a space after the semicolon", "<span style=\"font-weight:bold; font-style:italic\">x</span>",
            u"Liberation Sans", 700, false, false, false},
        {"a doubled semicolon ends the style", "<span style=\"color:red;;font-weight:bold\">x</span>",
            u"Liberation Sans", 400, false, false, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(import(c.html), Status::Ok) << c.name;
        // The first run is enough here, as each case holds a single "x".
        LogicalFont& f = runFont(0, 0);
        EXPECT_EQ(text(f.getFace()->getName()), c.face) << c.name;
        EXPECT_EQ(f.getWeight(), c.weight) << c.name;
        EXPECT_EQ(f.getItalic() != 0, c.italic) << c.name;
        EXPECT_EQ(f.getUnderline() != 0, c.underline) << c.name;
        EXPECT_EQ(f.getStrikeOut() != 0, c.strikeOut) << c.name;
    }
}

// A paragraph takes its settings when its first text arrives, not when its block opens. In the
// last div that text is "a" inside the left-aligned span, so the paragraph is left-aligned
// although the div is centred and "b" follows.
TEST_F(HtmlImportTest, AlignmentAndReadingOrderAreThoseAtTheFirstText)
{
    ASSERT_EQ(import("<center>c</center><p align=\"RIGHT\">r</p><div align=\"justify\" dir=\"rtl\">j</div>"
                     "<p align=\"middle\">l</p><div align=\"center\"><span align=\"left\">a</span>b</div>"),
        Status::Ok);
    // Must stop the test on a mismatch, as the loop below reads five paragraphs by index.
    ASSERT_EQ(m_html->getParagraphCount(), 5);
    // 1 is left, 2 centre, 3 right and 4 justified. "middle" is not taken as an alignment, so the
    // fourth paragraph stays at 1.
    const int32_t alignments[] = {2, 3, 4, 1, 1};
    const int32_t orders[] = {0, 0, 1, 0, 0};
    for (int32_t p = 0; p < 5; ++p) {
        EXPECT_EQ(m_html->getParagraph(p)->getHorAlignment(), alignments[p]) << p;
        EXPECT_EQ(m_html->getParagraph(p)->getReadingOrder(), orders[p]) << p;
        EXPECT_EQ(m_html->getParagraph(p)->getTabStopCount(), 0) << p;
        EXPECT_EQ(m_html->getParagraph(p)->getLeftIndent(), 0) << p;
    }
}

// Five thousand open spans must neither fail the import nor disturb the text before them. Whether
// "deep" arrives is not checked, only that it doesn't join the run of "a".
TEST_F(HtmlImportTest, DeepNestingIsBounded)
{
    std::string html = "a";
    for (int i = 0; i < 5000; ++i)
        html += "<span>";
    html += "deep";
    EXPECT_EQ(import(html), Status::Ok);
    ASSERT_GE(m_html->getParagraphCount(), 1);
    EXPECT_EQ(text(run(0, 0).getText()), u"a");
}

// Uses the overload that takes a CString. The two characters need two and three bytes in UTF-8, so
// a byte taken for a character would show in the result.
TEST_F(HtmlImportTest, AWideTextGoesAsUtf8)
{
    ASSERT_EQ(ImportHtmlText(CString(u"<p>\u00e9\u4e2d</p>"), *m_html, m_report.definition, m_base), Status::Ok);
    EXPECT_EQ(paragraphs(), Paragraphs{{u"\u00e9\u4e2d"}});
}

} // namespace
