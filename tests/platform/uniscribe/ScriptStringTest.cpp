/*
 * Tests the calls that handle a whole string: an analysis is made from a text, flags and a device
 * context, and is then measured, hit-tested, drawn and freed. StringAnalysis wraps that life cycle
 * and turns the queries into plain values. Measurements are compared with GDI's for the same font
 * and with each other: logical widths must add up to the size, and the two edges of a character
 * must lie its width apart. Drawing tests render to a TextCanvas and examine the inked pixels,
 * using the measured size as the frame.
 */
#include "platform/uniscribe/ScriptString.h"

#include "platform/uniscribe/DigitSubstitution.h"
#include "platform/uniscribe/StringDrawing.h"
#include "tests/platform/uniscribe/TextCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr DWORD stringPortFlags = SSA_FALLBACK | SSA_GLYPHS | SSA_LINK;

// An analysis released at the end of the test.
class StringAnalysis {
public:
    // Passes -1 as the character set, which marks the text as UTF-16, and room for one and a half
    // glyphs per character plus one. Without SSA_CLIP or SSA_FIT the required width can stay 0.
    // widths, when given, needs one entry per character of the text.
    StringAnalysis(HDC dc, const std::u16string& text, DWORD flags = stringPortFlags, int32_t requiredWidth = 0,
             SCRIPT_CONTROL* control = nullptr, SCRIPT_STATE* state = nullptr, const int32_t* widths = nullptr,
             SCRIPT_TABDEF* tabs = nullptr)
        : m_count(static_cast<int32_t>(text.size()))
    {
        m_result = ScriptStringAnalyse(dc, text.data(), m_count, m_count * 3 / 2 + 1, -1, flags, requiredWidth, control,
                                       state, widths, tabs, nullptr, &m_analysis);
    }
    // Runs also when an ASSERT leaves the test early; if the analysis failed and the handle is
    // null, there is nothing to free.
    ~StringAnalysis()
    {
        if (m_analysis) {
            EXPECT_EQ(ScriptStringFree(&m_analysis), S_OK);
        }
    }
    StringAnalysis(const StringAnalysis&) = delete;
    StringAnalysis& operator=(const StringAnalysis&) = delete;

    HRESULT result() const { return m_result; }
    SCRIPT_STRING_ANALYSIS get() const { return m_analysis; }
    // Dereferences the returned pointer, so it needs a successful analysis: for a null one
    // ScriptString_pSize returns null. chars has the same need.
    SIZE size() const { return *ScriptString_pSize(m_analysis); }
    int32_t chars() const { return *ScriptString_pcOutChars(m_analysis); }
    std::vector<int32_t> widths() const
    {
        // One entry more than the characters kept, filled with -1. If the call writes beyond its
        // count the last entry changes; it is removed before the widths are returned. After
        // clipping the count can be smaller than the text.
        std::vector<int32_t> widths(static_cast<size_t>(chars()) + 1, -1);
        EXPECT_EQ(ScriptStringGetLogicalWidths(m_analysis, widths.data()), S_OK);
        EXPECT_EQ(widths.back(), -1) << "written past the kept characters";
        widths.pop_back();
        return widths;
    }
    int32_t x(int32_t character, bool trailing) const
    {
        int32_t x = -12345;
        EXPECT_EQ(ScriptStringCPtoX(m_analysis, character, trailing, &x), S_OK);
        return x;
    }
    // Gives the character first, then the side, 0 for its leading half and 1 for its trailing
    // half. The start values of -99 lie outside the results expected here, including the -1 for a
    // hit before the text.
    std::pair<int32_t, int32_t> hit(int32_t x) const
    {
        int32_t character = -99;
        int32_t trailing = -99;
        EXPECT_EQ(ScriptStringXtoCP(m_analysis, x, &character, &trailing), S_OK);
        return {character, trailing};
    }

private:
    int32_t m_count;
    HRESULT m_result = E_FAIL;
    SCRIPT_STRING_ANALYSIS m_analysis = nullptr;
};

int32_t sum(const std::vector<int32_t>& values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}

struct TextCase {
    const char* name;
    const char16_t* face;
    std::u16string text;
    DWORD flags;
};

// Shared by the measuring, clipping, hit-testing and drawing tests. The lam alef text has 4
// characters in 2 clusters, and the combining marks form clusters with their letters, so
// characters and glyphs need not pair up one to one. The fallback entry names a face that lacks
// Arabic, so part of its text must come from another face.
const TextCase texts[] = {
    {"latin", u"Liberation Sans", u"Hello, World", stringPortFlags},
    {"hebrew", u"Liberation Sans", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", stringPortFlags | SSA_RTL},
    {"arabic", u"DejaVu Sans", u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
     stringPortFlags | SSA_RTL},
    {"mixed", u"DejaVu Sans", u"Total \u05E1\u05DA \u0627\u0644\u0643\u0644 123 end", stringPortFlags},
    {"arabic through fallback", u"Liberation Sans", u"Price \u0633\u0639\u0631 42", stringPortFlags},
    {"lam alef cluster", u"DejaVu Sans", u"\u0644\u0627\u0644\u0627", stringPortFlags | SSA_RTL},
    {"combining mark", u"DejaVu Sans", u"e\u0301a\u0308", stringPortFlags},
};

TEST(ScriptStringTest, SizeIsTheSumOfTheLogicalWidths)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    for (const TextCase& c : texts) {
        canvas.selectFont(c.face, 22);
        StringAnalysis analysis(canvas.dc(), c.text, c.flags);
        ASSERT_EQ(analysis.result(), S_OK) << c.name;
        EXPECT_EQ(analysis.chars(), static_cast<int32_t>(c.text.size())) << c.name;
        std::vector<int32_t> widths = analysis.widths();
        EXPECT_EQ(analysis.size().cx, sum(widths)) << c.name;
        EXPECT_GT(analysis.size().cx, 0) << c.name;
        TEXTMETRICW metrics{};
        ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
        // A fallback face may be taller than the selected one, so the height can exceed tmHeight;
        // for Latin text in one face the next test asks for equality.
        EXPECT_GE(analysis.size().cy, metrics.tmHeight) << c.name;
        EXPECT_EQ(ScriptStringValidate(analysis.get()), S_OK) << c.name;
    }
}

TEST(ScriptStringTest, LatinWidthEqualsTheContextsTextExtent)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    for (int32_t size : {9, 13, 20, 31}) {
        canvas.selectFont(u"Liberation Serif", size);
        std::u16string text = u"The quick brown fox, AV Wa";
        StringAnalysis analysis(canvas.dc(), text);
        ASSERT_EQ(analysis.result(), S_OK);
        SIZE extent{};
        ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), text.data(), static_cast<int32_t>(text.size()), &extent));
        EXPECT_EQ(analysis.size().cx, extent.cx) << size << " px";
        TEXTMETRICW metrics{};
        ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
        EXPECT_EQ(analysis.size().cy, metrics.tmHeight) << size << " px";
    }
}

TEST(ScriptStringTest, ClipCutsTheStringAtTheRequiredWidth)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    for (const TextCase& c : texts) {
        canvas.selectFont(c.face, 22);
        StringAnalysis whole(canvas.dc(), c.text, c.flags);
        ASSERT_EQ(whole.result(), S_OK) << c.name;
        for (int32_t part : {1, 2, 3}) {
            int32_t required = whole.size().cx * part / 4;
            StringAnalysis clipped(canvas.dc(), c.text, c.flags | SSA_CLIP, required);
            ASSERT_EQ(clipped.result(), S_OK) << c.name;
            EXPECT_LE(clipped.size().cx, required) << c.name << " " << part << "/4";
            EXPECT_LT(clipped.chars(), static_cast<int32_t>(c.text.size())) << c.name << " " << part << "/4";
            EXPECT_EQ(clipped.size().cx, sum(clipped.widths())) << c.name << " " << part << "/4";
            // A quarter of the width may be less than the first cluster, and then keeping nothing
            // is right. Two lam alef clusters of 12 make 24, and a quarter allows 6. Three
            // quarters must keep something.
            if (part == 3) {
                EXPECT_GT(clipped.chars(), 0) << c.name << " " << part << "/4";
            }
        }
        StringAnalysis roomy(canvas.dc(), c.text, c.flags | SSA_CLIP, whole.size().cx);
        EXPECT_EQ(roomy.chars(), static_cast<int32_t>(c.text.size())) << c.name;
    }
}

TEST(ScriptStringTest, ClipOfLatinMatchesTheContextsFit)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 17);
    std::u16string text = u"Clipping keeps the characters that fit";
    for (int32_t required : {1, 30, 77, 150, 201}) {
        StringAnalysis clipped(canvas.dc(), text, stringPortFlags | SSA_CLIP, required);
        ASSERT_EQ(clipped.result(), S_OK);
        INT fit = 0;
        SIZE extent{};
        ASSERT_TRUE(GetTextExtentExPointW(canvas.dc(), text.data(), static_cast<int32_t>(text.size()), required, &fit,
                                          nullptr, &extent));
        EXPECT_EQ(clipped.chars(), fit) << required;
    }
}

TEST(ScriptStringTest, CaretPositionsAndHitTestingRoundTrip)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    for (const TextCase& c : texts) {
        canvas.selectFont(c.face, 22);
        StringAnalysis analysis(canvas.dc(), c.text, c.flags);
        ASSERT_EQ(analysis.result(), S_OK) << c.name;
        std::vector<int32_t> widths = analysis.widths();
        for (int32_t i = 0; i < analysis.chars(); ++i) {
            int32_t leading = analysis.x(i, false);
            int32_t trailing = analysis.x(i, true);
            EXPECT_EQ(std::abs(trailing - leading), widths[static_cast<size_t>(i)]) << c.name << " " << i;
            // A mark may have no width at all, and in a width of 1 the left and right test points
            // are the same pixel, so the two halves can't be told apart.
            if (widths[static_cast<size_t>(i)] < 2)
                continue;
            int32_t left = std::min(leading, trailing);
            int32_t right = std::max(leading, trailing);
            bool rightToLeft = leading > trailing;
            // The half nearer the leading edge hits the leading side.
            auto [atLeft, leftTrailing] = analysis.hit(left);
            EXPECT_EQ(atLeft, i) << c.name << " " << i;
            EXPECT_EQ(leftTrailing, rightToLeft ? 1 : 0) << c.name << " " << i;
            // The right edge itself belongs to what follows, hence right - 1. A left-to-right
            // character from 20 to 30 gives leading at 20 and trailing at 29; a right-to-left one
            // has its leading edge at 30 and gives trailing at 20 and leading at 29.
            auto [atRight, rightTrailing] = analysis.hit(right - 1);
            EXPECT_EQ(atRight, i) << c.name << " " << i;
            EXPECT_EQ(rightTrailing, rightToLeft ? 0 : 1) << c.name << " " << i;
        }
        // Every x maps to a character whose chosen edge is the nearer one.
        for (int32_t x = 0; x < analysis.size().cx; ++x) {
            auto [character, trailing] = analysis.hit(x);
            ASSERT_GE(character, 0) << c.name << " x " << x;
            ASSERT_LT(character, analysis.chars()) << c.name << " x " << x;
            int32_t edge = analysis.x(character, trailing != 0);
            int32_t other = analysis.x(character, trailing == 0);
            // The extra 1 lets the middle pixel go to either side.
            EXPECT_LE(std::abs(edge - x), std::abs(other - x) + 1) << c.name << " x " << x;
        }
    }
}

TEST(ScriptStringTest, RightToLeftTextRunsFromTheRight)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 20);
    // a and b are characters 0 and 1, a blank is 2, the Hebrew letters are 3 to 5, a blank is 6,
    // and c and d are 7 and 8. Leading edges fall from 3 to 5 because that word runs the other
    // way.
    std::u16string text = u"ab \u05D0\u05D1\u05D2 cd";
    StringAnalysis analysis(canvas.dc(), text);
    ASSERT_EQ(analysis.result(), S_OK);
    // Latin left to right, the Hebrew word reversed between them.
    EXPECT_EQ(analysis.x(0, false), 0);
    EXPECT_LT(analysis.x(0, false), analysis.x(1, false));
    EXPECT_GT(analysis.x(3, false), analysis.x(4, false));
    EXPECT_GT(analysis.x(4, false), analysis.x(5, false));
    // The leading edge of the first Hebrew letter is the right end of the word, where the next
    // blank begins.
    EXPECT_EQ(analysis.x(3, false), analysis.x(6, false));
    EXPECT_EQ(analysis.x(8, true), analysis.size().cx);
    std::vector<UINT> order(text.size());
    ASSERT_EQ(ScriptStringGetOrder(analysis.get(), order.data()), S_OK);
    // Entry i is the visual place of character i: the first Hebrew letter, character 3, stands at
    // 5.
    EXPECT_EQ(order, (std::vector<UINT>{0, 1, 2, 5, 4, 3, 6, 7, 8}));

    // A right-to-left paragraph: the first character is rightmost.
    std::u16string hebrew = u"\u05D0\u05D1\u05D2";
    StringAnalysis paragraph(canvas.dc(), hebrew, stringPortFlags | SSA_RTL);
    ASSERT_EQ(paragraph.result(), S_OK);
    EXPECT_EQ(paragraph.x(0, false), paragraph.size().cx);
    EXPECT_EQ(paragraph.x(2, true), 0);
    ASSERT_EQ(ScriptStringGetOrder(paragraph.get(), order.data()), S_OK);
    EXPECT_EQ(std::vector<UINT>(order.begin(), order.begin() + 3), (std::vector<UINT>{2, 1, 0}));
}

TEST(ScriptStringTest, HitsOutsideTheString)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 20);
    StringAnalysis latin(canvas.dc(), u"abc");
    StringAnalysis hebrew(canvas.dc(), u"\u05D0\u05D1\u05D2", stringPortFlags | SSA_RTL);
    ASSERT_EQ(latin.result(), S_OK);
    ASSERT_EQ(hebrew.result(), S_OK);
    // Before the text the answer is the trailing side of character -1, after it the leading side
    // of character 3, one past the last. Right-to-left text mirrors this, as its end is on the
    // left. An x equal to the width is already outside.
    EXPECT_EQ(latin.hit(-5), std::make_pair(-1, 1));
    EXPECT_EQ(latin.hit(latin.size().cx + 3), std::make_pair(3, 0));
    EXPECT_EQ(hebrew.hit(-5), std::make_pair(3, 0));
    EXPECT_EQ(hebrew.hit(hebrew.size().cx), std::make_pair(-1, 1));
    int32_t x = 0;
    // Position 3, the character count, is valid and gives the end of the string; 4 and -1 are
    // refused.
    EXPECT_EQ(ScriptStringCPtoX(latin.get(), 4, FALSE, &x), E_INVALIDARG);
    EXPECT_EQ(ScriptStringCPtoX(latin.get(), -1, FALSE, &x), E_INVALIDARG);
    EXPECT_EQ(ScriptStringCPtoX(latin.get(), 3, FALSE, &x), S_OK);
    EXPECT_EQ(x, latin.size().cx);
}

TEST(ScriptStringTest, CallersWidthsReplaceTheFonts)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"DejaVu Sans", 20);
    std::u16string text = u"ab\u0644\u0627c";
    // Lam and alef share one glyph but keep their own widths of 12 and 13, so the glyph has to
    // cover 25. The total is 10 + 11 + 12 + 13 + 14 = 60.
    std::vector<int32_t> wanted = {10, 11, 12, 13, 14};
    StringAnalysis analysis(canvas.dc(), text, stringPortFlags, 0, nullptr, nullptr, wanted.data());
    ASSERT_EQ(analysis.result(), S_OK);
    EXPECT_EQ(analysis.widths(), wanted);
    EXPECT_EQ(analysis.size().cx, 60);
    EXPECT_EQ(analysis.x(4, true), 60);
}

TEST(ScriptStringTest, FitWidensTheStringToTheRequiredWidth)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 20);
    for (std::u16string text : {std::u16string(u"spread over blanks"), std::u16string(u"noblanks")}) {
        StringAnalysis plain(canvas.dc(), text);
        ASSERT_EQ(plain.result(), S_OK);
        // 37 doesn't divide evenly: between the two blanks of the first text it splits into 18 and
        // 19 at best, and the remainder must not be lost. The second text has no blank, so the
        // space must go elsewhere.
        int32_t required = plain.size().cx + 37;
        StringAnalysis fitted(canvas.dc(), text, stringPortFlags | SSA_FIT, required);
        ASSERT_EQ(fitted.result(), S_OK);
        EXPECT_EQ(fitted.size().cx, required);
        EXPECT_EQ(sum(fitted.widths()), required);
    }
}

TEST(ScriptStringTest, TabsExpandToTheStops)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 16);
    std::u16string text = u"a\tb\tc\td";
    struct Case {
        const char* name;
        std::vector<int32_t> stops;
        int32_t scale;
        int32_t origin;
        std::vector<int32_t> expected; // x of b, c and d
    };
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
    int32_t eight = metrics.tmAveCharWidth * 8;
    // The scale counts in quarters: a stop of 100 at scale 2 gives 100 * 2 / 4 = 50. The origin
    // moves the stops left: 50 - 20 = 30, then 80 and 130. After the last listed stop the last gap
    // repeats, so 40 and 90 lead to 140, and a single stop repeats itself. Without stops the
    // distance is 8 average characters.
    const Case cases[] = {
        {"every 50", {50}, 4, 0, {50, 100, 150}},
        {"listed then repeated", {40, 90}, 4, 0, {40, 90, 140}},
        {"scaled by half", {100}, 2, 0, {50, 100, 150}},
        {"with origin", {50}, 4, 20, {30, 80, 130}},
        {"default", {}, 4, 0, {eight, 2 * eight, 3 * eight}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> stops = c.stops;
        SCRIPT_TABDEF tabs;
        tabs.cTabStops = static_cast<int32_t>(stops.size());
        tabs.pTabStops = stops.empty() ? nullptr : stops.data();
        tabs.iScale = c.scale;
        tabs.iTabOrigin = c.origin;
        StringAnalysis analysis(canvas.dc(), text, stringPortFlags | SSA_TAB, 0, nullptr, nullptr, nullptr, &tabs);
        ASSERT_EQ(analysis.result(), S_OK) << c.name;
        EXPECT_EQ(analysis.x(2, false), c.expected[0]) << c.name;
        EXPECT_EQ(analysis.x(4, false), c.expected[1]) << c.name;
        EXPECT_EQ(analysis.x(6, false), c.expected[2]) << c.name;
    }
}

// Extreme, zero, negative and falling stops push the tab arithmetic to its limits. No positions
// are fixed here; the widths must stay at 0 or above and add up to the size, so a tab can't move
// text backwards.
TEST(ScriptStringTest, AbsurdTabDefinitionsStayFinite)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 16);
    std::u16string text = u"a\tb\tc";
    struct Case {
        std::vector<int32_t> stops;
        int32_t scale;
        int32_t origin;
    };
    const Case cases[] = {
        {{INT32_MIN}, 4, 0},       {{INT32_MAX, INT32_MIN}, 400, INT32_MIN}, {{0}, 0, 0}, {{30, 20, 10}, -4, -100},
        {{5, 5, 5}, 4, INT32_MAX},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> stops = c.stops;
        SCRIPT_TABDEF tabs;
        tabs.cTabStops = static_cast<int32_t>(stops.size());
        tabs.pTabStops = stops.data();
        tabs.iScale = c.scale;
        tabs.iTabOrigin = c.origin;
        StringAnalysis analysis(canvas.dc(), text, stringPortFlags | SSA_TAB, 0, nullptr, nullptr, nullptr, &tabs);
        ASSERT_EQ(analysis.result(), S_OK);
        std::vector<int32_t> widths = analysis.widths();
        for (int32_t width : widths)
            EXPECT_GE(width, 0);
        EXPECT_EQ(analysis.size().cx, sum(widths));
    }
}

TEST(ScriptStringTest, LongStringsAreLaidOutWhole)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"DejaVu Sans", 12);
    // One left-to-right item of more glyphs than 16-bit indices reach.
    std::u16string text;
    // A round adds 8 UTF-16 units, so the loop ends at exactly 80000, well beyond 65535.
    while (text.size() < 80000)
        text += u"word e\u0301 ";
    StringAnalysis analysis(canvas.dc(), text);
    ASSERT_EQ(analysis.result(), S_OK);
    ASSERT_EQ(analysis.chars(), static_cast<int32_t>(text.size()));
    std::vector<int32_t> widths = analysis.widths();
    EXPECT_EQ(analysis.size().cx, sum(widths));
    EXPECT_EQ(analysis.x(0, false), 0);
    EXPECT_EQ(analysis.x(analysis.chars() - 1, true), analysis.size().cx);
    std::vector<UINT> order(text.size());
    ASSERT_EQ(ScriptStringGetOrder(analysis.get(), order.data()), S_OK);
    // Indices cut to 16 bits would wrap to small numbers, and the maximum would stay at 65535 or
    // less. The upper limit keeps the places within the text.
    UINT highest = *std::max_element(order.begin(), order.end());
    EXPECT_GT(highest, 65535u);
    EXPECT_LT(highest, static_cast<UINT>(text.size()));
}

TEST(ScriptStringTest, PasswordAndHotKeys)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 20);
    auto width = [&](const std::u16string& text, DWORD flags) {
        StringAnalysis analysis(canvas.dc(), text, flags);
        EXPECT_EQ(analysis.result(), S_OK);
        return analysis.size().cx;
    };
    // Comparing with the same text written out avoids fixed pixel widths. The password flag lays
    // out one asterisk per character, six for this word.
    EXPECT_EQ(width(u"secret", stringPortFlags | SSA_PASSWORD), width(u"******", stringPortFlags));
    EXPECT_NE(width(u"secret", stringPortFlags), width(u"******", stringPortFlags));
    EXPECT_EQ(width(u"&File", stringPortFlags | SSA_HIDEHOTKEY), width(u"File", stringPortFlags));
    EXPECT_EQ(width(u"&File", stringPortFlags | SSA_HOTKEY), width(u"File", stringPortFlags));
    // A doubled ampersand stands for one visible ampersand and marks no key.
    EXPECT_EQ(width(u"Fish && Chips", stringPortFlags | SSA_HOTKEY), width(u"Fish & Chips", stringPortFlags));
    EXPECT_EQ(width(u"&File", stringPortFlags), width(u"&File", stringPortFlags | SSA_DZWG));
    // Shows that an ampersand has a width of its own when no hot key flag is set, so the
    // equalities above mean that it was removed.
    EXPECT_GT(width(u"&File", stringPortFlags), width(u"File", stringPortFlags));
}

TEST(ScriptStringTest, MissingGlyphsAreReportedWithoutFallback)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 20);
    std::u16string text = u"Price \u0633\u0639\u0631";
    // Without SSA_FALLBACK the Arabic letters stay missing in this font. The analysis itself still
    // succeeds; ScriptStringValidate is what reports it, with S_FALSE.
    StringAnalysis without(canvas.dc(), text, SSA_GLYPHS);
    ASSERT_EQ(without.result(), S_OK);
    EXPECT_EQ(ScriptStringValidate(without.get()), S_FALSE);
    StringAnalysis with(canvas.dc(), text, SSA_GLYPHS | SSA_FALLBACK);
    ASSERT_EQ(with.result(), S_OK);
    EXPECT_EQ(ScriptStringValidate(with.get()), S_OK);
    // Half a surrogate pair is not a character that a font can map, so fallback doesn't help. The
    // hex escape takes as many hex digits as follow and ends here because z isn't one; a letter
    // such as b would be swallowed.
    std::u16string broken = u"a\xD800z";
    StringAnalysis lone(canvas.dc(), broken, stringPortFlags);
    ASSERT_EQ(lone.result(), S_OK);
    EXPECT_EQ(ScriptStringValidate(lone.get()), S_FALSE);
    EXPECT_EQ(ScriptString_pLogAttr(lone.get())[1].fInvalid, 1);
}

TEST(ScriptStringTest, LogicalAttributes)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"DejaVu Sans", 20);
    std::u16string text = u"one e\u0301x two";
    StringAnalysis analysis(canvas.dc(), text);
    ASSERT_EQ(analysis.result(), S_OK);
    const SCRIPT_LOGATTR* attributes = ScriptString_pLogAttr(analysis.get());
    ASSERT_NE(attributes, nullptr);
    struct Expected {
        int32_t at;
        int softBreak, whiteSpace, charStop, wordStop;
    };
    // Character 4 is e and 5 its combining mark: the caret may not stop between them, so 5 has no
    // fCharStop. The words start at 0, 4 and 8; a line may break before 4 and 8, after the blanks
    // at 3 and 7, but not at 0.
    const Expected table[] = {
        {0, 0, 0, 1, 1}, {1, 0, 0, 1, 0}, {3, 0, 1, 1, 0}, {4, 1, 0, 1, 1},
        {5, 0, 0, 0, 0}, {6, 0, 0, 1, 0}, {7, 0, 1, 1, 0}, {8, 1, 0, 1, 1},
    };
    for (const Expected& e : table) {
        const SCRIPT_LOGATTR& a = attributes[e.at];
        EXPECT_EQ(a.fSoftBreak, e.softBreak) << e.at;
        EXPECT_EQ(a.fWhiteSpace, e.whiteSpace) << e.at;
        EXPECT_EQ(a.fCharStop, e.charStop) << e.at;
        EXPECT_EQ(a.fWordStop, e.wordStop) << e.at;
        EXPECT_EQ(a.fInvalid, 0) << e.at;
    }
}

TEST(ScriptStringTest, RefusesBadArguments)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"DejaVu Sans", 20);
    std::u16string text = u"abc";
    // Starts as a non-null marker, so the check after the first call proves that a refused call
    // writes null.
    SCRIPT_STRING_ANALYSIS analysis = reinterpret_cast<SCRIPT_STRING_ANALYSIS>(&text);
    EXPECT_EQ(ScriptStringAnalyse(nullptr, text.data(), 3, 8, -1, stringPortFlags, 0, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, &analysis),
              E_INVALIDARG);
    EXPECT_EQ(analysis, nullptr);
    EXPECT_EQ(ScriptStringAnalyse(canvas.dc(), text.data(), 0, 8, -1, stringPortFlags, 0, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, &analysis),
              E_INVALIDARG);
    EXPECT_EQ(ScriptStringAnalyse(canvas.dc(), nullptr, 3, 8, -1, stringPortFlags, 0, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, &analysis),
              E_INVALIDARG);
    EXPECT_EQ(ScriptStringAnalyse(canvas.dc(), text.data(), 3, 8, -1, stringPortFlags, 0, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(ScriptStringAnalyse(canvas.dc(), "abc", 3, 8, 99, stringPortFlags, 0, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, &analysis),
              E_INVALIDARG);
    EXPECT_EQ(ScriptStringOut(nullptr, 0, 0, 0, nullptr, 0, 0, FALSE), E_INVALIDARG);
    EXPECT_EQ(ScriptStringFree(nullptr), E_INVALIDARG);
    EXPECT_EQ(ScriptString_pSize(nullptr), nullptr);
    EXPECT_EQ(ScriptString_pcOutChars(nullptr), nullptr);
    EXPECT_EQ(ScriptString_pLogAttr(nullptr), nullptr);
    EXPECT_EQ(ScriptStringValidate(nullptr), E_INVALIDARG);
    int32_t x = 0;
    EXPECT_EQ(ScriptStringXtoCP(nullptr, 0, &x, &x), E_INVALIDARG);
}

TEST(ScriptStringTest, EightBitTextIsReadInItsCharacterSet)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"DejaVu Sans", 20);
    // Eight-bit text needs the raw calls, as StringAnalysis takes UTF-16. With GREEK_CHARSET the
    // bytes E1, E2 and E3 become U+03B1 to U+03B3, so both strings must have the same width.
    const char greek[] = "\xE1\xE2\xE3"; // alpha beta gamma in the Greek code page
    SCRIPT_STRING_ANALYSIS bytes = nullptr;
    ASSERT_EQ(ScriptStringAnalyse(canvas.dc(), greek, 3, 8, GREEK_CHARSET, stringPortFlags, 0, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, &bytes),
              S_OK);
    StringAnalysis wide(canvas.dc(), u"\u03B1\u03B2\u03B3");
    ASSERT_EQ(wide.result(), S_OK);
    EXPECT_EQ(ScriptString_pSize(bytes)->cx, wide.size().cx);
    EXPECT_EQ(*ScriptString_pcOutChars(bytes), 3);
    EXPECT_EQ(ScriptStringFree(&bytes), S_OK);
    // Freeing also clears the caller's handle, so a later null check sees it as gone.
    EXPECT_EQ(bytes, nullptr);
}

TEST(ScriptStringTest, DrawnPixelsStayInsideTheMeasuredExtent)
{
    const int32_t x = 30;
    const int32_t y = 20;
    for (const TextCase& c : texts) {
        TextCanvas canvas(420, 80);
        ASSERT_TRUE(canvas.ready());
        canvas.selectFont(c.face, 26);
        SetTextAlign(canvas.dc(), TA_TOP | TA_LEFT);
        StringAnalysis analysis(canvas.dc(), c.text, c.flags);
        ASSERT_EQ(analysis.result(), S_OK) << c.name;
        ASSERT_EQ(ScriptStringOut(analysis.get(), x, y, 0, nullptr, 0, 0, FALSE), S_OK) << c.name;
        std::string name = std::string("string-") + c.name;
        std::replace(name.begin(), name.end(), ' ', '-');
        canvas.save(name);
        RECT ink = canvas.inkBox();
        SIZE size = analysis.size();
        // The containment check would also pass for a drawing that lost part of its text, so the
        // ink must span more than half the width.
        EXPECT_GT(ink.right - ink.left, size.cx / 2) << c.name;
        // Glyphs may overhang their advance and their cell by a pixel or two.
        RECT extent{x - 2, y - 2, x + size.cx + 2, y + size.cy + 2};
        EXPECT_TRUE(contains(extent, ink)) << c.name << ": ink " << ink.left << "," << ink.top << "-" << ink.right
                                           << "," << ink.bottom << " extent " << size.cx << "x" << size.cy;
    }
}

TEST(ScriptStringTest, AlignmentPlacesTheWholeString)
{
    for (UINT align : {TA_LEFT, TA_CENTER, TA_RIGHT}) {
        TextCanvas canvas(400, 60);
        ASSERT_TRUE(canvas.ready());
        canvas.selectFont(u"Liberation Sans", 24);
        SetTextAlign(canvas.dc(), TA_BASELINE | align);
        // Two faces: the Arabic word comes from a fallback face.
        StringAnalysis analysis(canvas.dc(), u"Sum \u0633\u0639\u0631 all");
        ASSERT_EQ(analysis.result(), S_OK);
        ASSERT_EQ(ScriptStringOut(analysis.get(), 200, 40, 0, nullptr, 0, 0, FALSE), S_OK);
        RECT ink = canvas.inkBox();
        // The reference point 200 is the left end, the middle or the right end of the whole
        // string: a width of 80 starts at 200, 160 or 120. Aligning the runs one by one at that
        // same point would put them on top of each other.
        int32_t left = align == TA_LEFT    ? 200
                       : align == TA_RIGHT ? 200 - analysis.size().cx
                                           : 200 - analysis.size().cx / 2;
        TEXTMETRICW metrics{};
        ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
        EXPECT_TRUE(contains(
            RECT{left - 2, 40 - analysis.size().cy, left + analysis.size().cx + 2, 40 + analysis.size().cy}, ink))
            << align;
        // The ink must also come close to both ends; 3 pixels allow for the side bearings of the
        // outer letters.
        EXPECT_LE(ink.left, left + 3) << align;
        EXPECT_GE(ink.right, left + analysis.size().cx - 3) << align;
    }
}

TEST(ScriptStringTest, SubstitutedDigitsDrawAsNationalDigits)
{
    SCRIPT_DIGITSUBSTITUTE record;
    ASSERT_EQ(ScriptRecordDigitSubstitution(0x0401, &record), S_OK);
    record.DigitSubstitute = SCRIPT_DIGITSUBSTITUTE_NATIONAL;
    // Font and position are the same for the three drawings, so that the canvases can be compared
    // pixel by pixel. An ASSERT inside leaves the lambda, not the test.
    auto draw = [&](TextCanvas& canvas, const std::u16string& text, bool substitute) {
        canvas.selectFont(u"DejaVu Sans", 24);
        SetTextAlign(canvas.dc(), TA_TOP | TA_LEFT);
        SCRIPT_CONTROL control;
        SCRIPT_STATE state;
        if (substitute) {
            EXPECT_EQ(ScriptApplyDigitSubstitution(&record, &control, &state), S_OK);
        }
        StringAnalysis analysis(canvas.dc(), text, stringPortFlags, 0, &control, &state);
        ASSERT_EQ(analysis.result(), S_OK);
        EXPECT_EQ(ScriptStringOut(analysis.get(), 10, 10, 0, nullptr, 0, 0, FALSE), S_OK);
    };
    TextCanvas substituted(160, 50);
    TextCanvas national(160, 50);
    TextCanvas plain(160, 50);
    ASSERT_TRUE(substituted.ready() && national.ready() && plain.ready());
    draw(substituted, u"1984", true);
    draw(national, u"\u0661\u0669\u0668\u0664", false);
    draw(plain, u"1984", false);
    substituted.save("digits-substituted");
    EXPECT_TRUE(substituted.samePixels(national));
    EXPECT_FALSE(substituted.samePixels(plain));
}

TEST(ScriptStringTest, SelectionIsHighlightedOnlyWhereItsCharactersAre)
{
    TextCanvas canvas(300, 60);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 24);
    SetTextAlign(canvas.dc(), TA_TOP | TA_LEFT);
    // The first word takes 0 to 5, the blank is 6 and the Hebrew letters are 7 to 9. On screen the
    // order is 5, 6, 9, 8, 7, so selecting 5 to 8 lights two separate parts with letter 9 between
    // them. The end passed below, 9, is exclusive.
    std::u16string text = u"select \u05D0\u05D1\u05D2 me";
    StringAnalysis analysis(canvas.dc(), text);
    ASSERT_EQ(analysis.result(), S_OK);
    // Characters 5 to 8 cross into the Hebrew word, which runs right to left.
    ASSERT_EQ(ScriptStringOut(analysis.get(), 10, 10, 0, nullptr, 5, 9, FALSE), S_OK);
    canvas.save("string-selection");
    // A COLORREF keeps red in the lowest byte, while the canvas reports pixels with red in the
    // highest of three; the colour is put together again in that order.
    uint32_t highlight = (uint32_t{GetRValue(usp::highlightColor)} << 16) |
                         (uint32_t{GetGValue(usp::highlightColor)} << 8) | GetBValue(usp::highlightColor);
    RECT lit = canvas.inkBox(highlight);
    ASSERT_LT(lit.left, lit.right);
    int32_t left = 10 + std::min(analysis.x(5, false), analysis.x(8, true));
    int32_t right = 10 + std::max(analysis.x(5, true), analysis.x(8, false));
    // The outer edges come from different characters: the left from 5, the right from 7, whose
    // leading edge is the right end of the Hebrew word.
    for (int32_t c = 5; c <= 8; ++c) {
        left = std::min(left, 10 + std::min(analysis.x(c, false), analysis.x(c, true)));
        right = std::max(right, 10 + std::max(analysis.x(c, false), analysis.x(c, true)));
    }
    EXPECT_EQ(lit.left, left);
    EXPECT_EQ(lit.right, right);
    EXPECT_EQ(lit.top, 10);
    EXPECT_NEAR(lit.bottom, 10 + analysis.size().cy, 1);
    // The last Hebrew letter shows between the two selected parts and is not lit.
    int32_t middle = 10 + (analysis.x(9, false) + analysis.x(9, true)) / 2;
    EXPECT_NE(canvas.pixel(middle, 10), highlight);
    EXPECT_EQ(canvas.pixel(10 + (analysis.x(8, false) + analysis.x(8, true)) / 2, 10), highlight);
}

TEST(ScriptStringTest, RotatedTextRunsAlongTheRotatedBaseline)
{
    struct Case {
        int32_t escapement;
        const char* name;
    };
    // Escapement counts tenths of a degree counterclockwise: 900 runs up the page, 2700 down.
    for (Case c : {Case{900, "string-rotated-900"}, Case{2700, "string-rotated-2700"}}) {
        TextCanvas canvas(300, 420);
        ASSERT_TRUE(canvas.ready());
        canvas.selectFont(u"Liberation Sans", 24, c.escapement);
        SetTextAlign(canvas.dc(), TA_TOP | TA_LEFT);
        // Two faces, so the runs are placed along the baseline one by one.
        StringAnalysis analysis(canvas.dc(), u"Rotated \u0633\u0639\u0631 text");
        ASSERT_EQ(analysis.result(), S_OK);
        ASSERT_EQ(ScriptStringOut(analysis.get(), 150, 210, 0, nullptr, 0, 0, FALSE), S_OK);
        canvas.save(c.name);
        RECT ink = canvas.inkBox();
        SIZE size = analysis.size();
        EXPECT_GT(ink.bottom - ink.top, size.cx * 3 / 4) << c.escapement;
        EXPECT_LT(ink.right - ink.left, size.cy + 4) << c.escapement;
        // Up the page with the cell to the right of the reference point, or
        // down it with the cell to the left.
        RECT cell = c.escapement == 900 ? RECT{150 - 2, 210 - size.cx - 2, 150 + size.cy + 2, 212}
                                        : RECT{150 - size.cy - 2, 208, 152, 210 + size.cx + 2};
        // At 900 a string 120 long and 27 high must stay within x 148 to 179 and y 88 to 212; at
        // 2700 within x 121 to 152 and y 208 to 332.
        EXPECT_TRUE(contains(cell, ink)) << c.escapement << ": " << ink.left << "," << ink.top << "-" << ink.right
                                         << "," << ink.bottom;
    }
}

TEST(ScriptStringTest, OpaqueAndClippedOutput)
{
    // The text starts at x 10, left of the rectangle, and runs past its right side at 90, so
    // missing clipping shows on both sides.
    const RECT clip{40, 12, 90, 44};
    const COLORREF background = RGB(255, 255, 0);
    struct Case {
        UINT options;
        bool filled;  // the clip rectangle is filled with the background
        bool clipped; // no ink outside it
    };
    for (Case c : {Case{0, false, false}, Case{ETO_CLIPPED, false, true}, Case{ETO_OPAQUE, true, false},
                   Case{ETO_OPAQUE | ETO_CLIPPED, true, true}}) {
        TextCanvas canvas(200, 60);
        ASSERT_TRUE(canvas.ready());
        canvas.selectFont(u"Liberation Sans", 24);
        SetTextAlign(canvas.dc(), TA_TOP | TA_LEFT);
        SetBkColor(canvas.dc(), background);
        StringAnalysis analysis(canvas.dc(), u"Clipped \u0633\u0639\u0631 output");
        ASSERT_EQ(analysis.result(), S_OK);
        ASSERT_EQ(ScriptStringOut(analysis.get(), 10, 14, c.options, &clip, 0, 0, FALSE), S_OK);
        // Canvas pixels read as red, green, blue, so RGB(255, 255, 0) is 0xFFFF00. The right and
        // bottom edges are exclusive: the last filled pixel is (89, 43), and (90, 44) stays white.
        EXPECT_EQ(canvas.pixel(clip.left, clip.top), c.filled ? 0xFFFF00u : 0xFFFFFFu) << c.options;
        EXPECT_EQ(canvas.pixel(clip.right - 1, clip.bottom - 1), c.filled ? 0xFFFF00u : 0xFFFFFFu) << c.options;
        EXPECT_EQ(canvas.pixel(clip.right, clip.bottom), 0xFFFFFFu) << c.options;
        RECT ink = canvas.inkBox();
        if (c.clipped) {
            EXPECT_TRUE(contains(clip, ink)) << c.options;
        } else {
            EXPECT_LT(ink.left, clip.left) << c.options;
            EXPECT_GT(ink.right, clip.right) << c.options;
        }
    }
}

TEST(ScriptStringTest, HotKeyIsUnderlined)
{
    TextCanvas canvas(200, 60);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 24);
    SetTextAlign(canvas.dc(), TA_BASELINE | TA_LEFT);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
    struct Case {
        DWORD flags;
        bool text;
        bool underline;
    };
    for (Case c :
         {Case{SSA_HOTKEY, true, true}, Case{SSA_HIDEHOTKEY, true, false}, Case{SSA_HOTKEYONLY, false, true}}) {
        canvas.clear();
        // Positions count the ampersand: it is character 5 and the underlined a is 6.
        StringAnalysis analysis(canvas.dc(), u"Save &as", stringPortFlags | c.flags);
        ASSERT_EQ(analysis.result(), S_OK);
        ASSERT_EQ(ScriptStringOut(analysis.get(), 10, 40, 0, nullptr, 0, 0, FALSE), S_OK);
        // Below the baseline nothing but the underline of the 'a' after '&'.
        int32_t left = 10 + analysis.x(6, false);
        int32_t right = 10 + analysis.x(6, true);
        bool underlined = true;
        // Row 41 lies just below the baseline at 40. The outermost columns are left out, so the
        // line may start or end a pixel short.
        for (int32_t x = left + 1; x < right - 1; ++x)
            underlined = underlined && canvas.pixel(x, 41) == 0;
        EXPECT_EQ(underlined, c.underline) << c.flags;
        EXPECT_EQ(canvas.pixel(left - 3, 41), 0xFFFFFFu) << c.flags;
        RECT aboveBaseline = canvas.inkBox();
        // Ink above half the ascent can come from letters but not from the underline.
        bool anyText = aboveBaseline.top < 40 - metrics.tmAscent / 2;
        EXPECT_EQ(anyText, c.text) << c.flags;
    }
}

TEST(ScriptStringTest, UpdatingTheCurrentPosition)
{
    TextCanvas canvas(300, 60);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 20);
    for (std::u16string text : {std::u16string(u"one face"), std::u16string(u"two \u0633\u0639\u0631 faces")}) {
        SetTextAlign(canvas.dc(), TA_TOP | TA_LEFT | TA_UPDATECP);
        // With TA_UPDATECP the current position replaces the point passed to ScriptStringOut. The
        // 200, 200 passed below lies under the canvas of height 60, so using it would leave no
        // ink.
        MoveToEx(canvas.dc(), 15, 10, nullptr);
        StringAnalysis analysis(canvas.dc(), text);
        ASSERT_EQ(analysis.result(), S_OK);
        ASSERT_EQ(ScriptStringOut(analysis.get(), 200, 200, 0, nullptr, 0, 0, FALSE), S_OK);
        POINT position{};
        ASSERT_TRUE(GetCurrentPositionEx(canvas.dc(), &position));
        EXPECT_EQ(position.x, 15 + analysis.size().cx);
        EXPECT_EQ(position.y, 10);
        // The alignment must come back as it was set, and the position must have moved by the
        // whole string even if it is drawn in several runs.
        EXPECT_EQ(GetTextAlign(canvas.dc()), TA_TOP | TA_LEFT | TA_UPDATECP);
        RECT ink = canvas.inkBox();
        EXPECT_GE(ink.left, 13);
        EXPECT_LT(ink.bottom, 40);
        canvas.clear();
    }
}

TEST(ScriptStringTest, TwipsMappingMeasuresAndDrawsInTwips)
{
    TextCanvas canvas(300, 60);
    ASSERT_TRUE(canvas.ready());
    // Extents are ignored in the fixed mapping modes, so the mode is set first. 1440 units span 96
    // pixels, 15 to a pixel: the font of 300 is 20 pixels high and the point (150, 150) is pixel
    // (10, 10).
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc(), 1440, 1440, nullptr);
    SetViewportExtEx(canvas.dc(), 96, 96, nullptr);
    canvas.selectFont(u"Liberation Sans", 300); // 20 pixels
    SetTextAlign(canvas.dc(), TA_TOP | TA_LEFT);
    std::u16string text = u"Twips mapping";
    StringAnalysis analysis(canvas.dc(), text);
    ASSERT_EQ(analysis.result(), S_OK);
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), text.data(), static_cast<int32_t>(text.size()), &extent));
    // Sizes and widths are in logical units, twips here, while the canvas is read in pixels; the
    // ink is therefore compared after scaling by 96 / 1440.
    EXPECT_EQ(analysis.size().cx, extent.cx);
    EXPECT_EQ(sum(analysis.widths()), extent.cx);
    ASSERT_EQ(ScriptStringOut(analysis.get(), 150, 150, 0, nullptr, 0, 0, FALSE), S_OK);
    RECT ink = canvas.inkBox();
    // 150 twips are 10 pixels.
    int32_t widthPixels = MulDiv(analysis.size().cx, 96, 1440);
    EXPECT_TRUE(contains(RECT{8, 8, 10 + widthPixels + 2, 10 + MulDiv(analysis.size().cy, 96, 1440) + 2}, ink))
        << ink.left << "," << ink.top << "-" << ink.right << "," << ink.bottom;
    EXPECT_GT(ink.right - ink.left, widthPixels * 3 / 4);
}

} // namespace
