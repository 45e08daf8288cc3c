/*
 * Compares the widths GDI reports for Arabic, Hebrew and mixed text with those of the script
 * shaping layer. A helper owns a memory context with a selected font and measures a string as a
 * whole, as running partial extents, letter by letter, and as shaped. The tests relate these
 * figures to each other instead of to fixed pixel counts, so they do not hang on exact font
 * metrics.
 */
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/uniscribe/ScriptString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A memory context with a font of the installed faces selected into it.
class ExtentContext {
public:
    ExtentContext(const char16_t* face, int32_t height)
    {
        m_dc = CreateCompatibleDC(nullptr);
        // A negative height asks for the size of the characters themselves, without the internal
        // leading a positive cell height includes.
        m_font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face);
        m_oldFont = SelectObject(m_dc, m_font);
    }
    ~ExtentContext()
    {
        // The font has to leave the context before it is deleted, so the one found at construction
        // is selected back first.
        SelectObject(m_dc, m_oldFont);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }
    // A copy would delete the same font and context a second time.
    ExtentContext(const ExtentContext&) = delete;
    ExtentContext& operator=(const ExtentContext&) = delete;

    HDC dc() const { return m_dc; }

    int32_t extent(const std::u16string& text) const
    {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(m_dc, text.data(), static_cast<int32_t>(text.size()), &size));
        return size.cx;
    }

    // The partial extents, with the total appended.
    std::vector<INT> partialExtents(const std::u16string& text) const
    {
        // Starts at -1, which no real extent has, so an entry the call failed to write does not
        // pass for a width.
        std::vector<INT> extents(text.size(), -1);
        INT fit = -1;
        SIZE size{};
        // The limit of 1 << 30 is wider than these texts, so every character must fit and the fit
        // count must equal the length.
        EXPECT_TRUE(GetTextExtentExPointW(m_dc, text.data(), static_cast<int32_t>(text.size()), 1 << 30, &fit,
                                          extents.data(), &size));
        EXPECT_EQ(fit, static_cast<INT>(text.size()));
        // A word of four characters thus gives five entries, and its last two must agree.
        extents.push_back(size.cx);
        return extents;
    }

    // The sum of the letters' widths each measured alone.
    int32_t isolatedSum(const std::u16string& text) const
    {
        int32_t sum = 0;
        for (char16_t unit : text) {
            INT width = 0;
            // The range runs from the character to itself, so each one is measured without
            // neighbours and cannot join or form a ligature.
            EXPECT_TRUE(GetCharWidth32W(m_dc, unit, unit, &width));
            sum += width;
        }
        return sum;
    }

    // The width of the text as the script layer shapes and places it.
    int32_t shapedWidth(const std::u16string& text) const
    {
        SCRIPT_STRING_ANALYSIS analysis = nullptr;
        int32_t count = static_cast<int32_t>(text.size());
        // The glyph buffer leaves room for more glyphs than characters: four characters give 4 * 3
        // / 2 + 16 = 22. The -1 says that the text is Unicode, and the fallback and link flags let
        // other fonts supply glyphs the selected face lacks.
        HRESULT result = ScriptStringAnalyse(m_dc, text.data(), count, count * 3 / 2 + 16, -1,
                                             SSA_FALLBACK | SSA_GLYPHS | SSA_LINK, 0, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, &analysis);
        EXPECT_EQ(result, S_OK);
        // EXPECT_EQ does not leave the function, so a failed analysis is caught here before it is
        // used. The -1 cannot equal a real width, so the caller's comparison fails too.
        if (result != S_OK)
            return -1;
        // The size belongs to the analysis, so the width is copied out before the analysis is
        // freed.
        int32_t width = ScriptString_pSize(analysis)->cx;
        EXPECT_EQ(ScriptStringFree(&analysis), S_OK);
        return width;
    }

private:
    HDC m_dc = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
};

struct ComplexCase {
    const char* name;
    const char16_t* face;
    std::u16string text;
};

// The Hebrew case has seven code units but only four letters; the other three are points that take
// no room of their own.
const ComplexCase complexCases[] = {
    {"arabic word", u"DejaVu Sans", u"\u0645\u062D\u0645\u062F"},
    {"arabic words", u"DejaVu Sans", u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
    {"lam alef ligature", u"DejaVu Sans", u"\u0633\u0644\u0627\u0645"},
    {"arabic through a fallback face", u"Liberation Sans", u"\u0633\u0639\u0631 \u0643\u0628\u064A\u0631"},
    {"hebrew with points", u"Liberation Sans", u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD"},
};

TEST(ComplexTextExtentTest, ComplexTextMeasuresAsTheScriptLayerShapesIt)
{
    for (const ComplexCase& c : complexCases)
        for (int32_t height : {13, 22}) {
            ExtentContext context(c.face, height);
            std::string label = std::string(c.name) + ", " + std::to_string(height) + " px";
            EXPECT_EQ(context.extent(c.text), context.shapedWidth(c.text)) << label;
            std::vector<INT> extents = context.partialExtents(c.text);
            // The loop runs on into the appended total, so the last character's extent is compared
            // with it as well.
            for (size_t i = 1; i < extents.size(); ++i)
                EXPECT_LE(extents[i - 1], extents[i]) << label << ", character " << i;
            EXPECT_EQ(extents[c.text.size() - 1], extents.back()) << label << ": the last extent is the total";
            EXPECT_GT(extents.front(), 0) << label;
        }
}

TEST(ComplexTextExtentTest, JoinedArabicIsNarrowerThanItsIsolatedLetters)
{
    ExtentContext context(u"DejaVu Sans", 22);
    std::u16string word = u"\u0645\u062D\u0645\u062F";
    // Equal widths would mean that the four letters were measured in their isolated forms and not
    // joined.
    EXPECT_LT(context.extent(word), context.isolatedSum(word));
}

TEST(ComplexTextExtentTest, MarksAndLigatureTailsAddNoWidth)
{
    ExtentContext context(u"Liberation Sans", 22);
    // Points over Hebrew letters measure nothing: the word is as wide as its letters.
    std::u16string pointed = u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD";
    // The second string is the first without its points, which stand at indexes 1, 2 and 5.
    EXPECT_EQ(context.extent(pointed), context.extent(u"\u05E9\u05DC\u05D5\u05DD"));
    std::vector<INT> extents = context.partialExtents(pointed);
    // A mark repeats the extent of the letter it belongs to: indexes 1 and 2 that of the letter at
    // 0, index 5 that of the letter at 4.
    EXPECT_EQ(extents[1], extents[0]) << "qamats";
    EXPECT_EQ(extents[2], extents[0]) << "shin dot";
    EXPECT_EQ(extents[5], extents[4]) << "holam";

    // Lam and alef make one glyph: its advance is on the lam, the alef adds nothing.
    ExtentContext arabic(u"DejaVu Sans", 22);
    std::vector<INT> lamAlef = arabic.partialExtents(u"\u0644\u0627");
    EXPECT_GT(lamAlef[0], 0);
    EXPECT_EQ(lamAlef[1], lamAlef[0]);
}

TEST(ComplexTextExtentTest, CharacterExtraComesOncePerCluster)
{
    ExtentContext context(u"DejaVu Sans", 22);
    std::u16string lamAlef = u"\u0644\u0627";
    int32_t plain = context.extent(lamAlef);
    // The extra stays set in the context, so the plain width is measured before it and the value
    // goes back to 0 afterwards.
    SetTextCharacterExtra(context.dc(), 3);
    // Two characters form one cluster here, so the width grows by 3 and not by 6.
    EXPECT_EQ(context.extent(lamAlef), plain + 3);
    SetTextCharacterExtra(context.dc(), 0);
}

TEST(ComplexTextExtentTest, MixedTextMeasuresRunByRunAndLatinAsBefore)
{
    ExtentContext context(u"Liberation Sans", 22);
    std::u16string latin = u"Price ";
    std::u16string arabic = u"\u0633\u0639\u0631";
    std::u16string digits = u" 42";
    // The pieces are cut where the script changes, with the spaces left on the Latin and digit
    // side. Their widths add up only if no shaping crosses these borders.
    EXPECT_EQ(context.extent(latin + arabic + digits),
              context.extent(latin) + context.extent(arabic) + context.extent(digits));
    // Latin keeps the plain widths of its glyphs, without kerning.
    std::u16string kerned = u"AVATAR To";
    // Pairs such as AV and To are ones kerning would pull together, which would make the whole
    // narrower than the sum of its letters.
    EXPECT_EQ(context.extent(kerned), context.isolatedSum(kerned));
}

} // namespace
