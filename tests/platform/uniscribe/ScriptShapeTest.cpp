/*
 * Runs text through itemizing, shaping and placing on device contexts and compares the glyphs and
 * widths with what GDI reports for the same font. itemsOf splits a text into items, and shape
 * turns one item into glyphs and advances, returned together in a Shaped. A script cache links the
 * calls of a test: a call with a context fills it, later calls reuse it, and CacheHolder frees it.
 * Expected glyphs come from nominalGlyphs, which maps characters without shaping, so comparing
 * with it shows whether shaping changed a glyph.
 */
#include "platform/uniscribe/ScriptShape.h"

#include "platform/uniscribe/DigitSubstitution.h"
#include "platform/uniscribe/ScriptCache.h"
#include "platform/uniscribe/ScriptItemize.h"
#include "tests/platform/uniscribe/TextCanvas.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

// Test result first: when shaping fails, glyphs and attributes keep the size they were allocated
// with, and advances and offsets stay empty. On success those four hold one entry per glyph, while
// clusters holds one per character.
struct Shaped {
    HRESULT result = E_FAIL;
    std::vector<WORD> glyphs;
    std::vector<WORD> clusters;
    std::vector<SCRIPT_VISATTR> attributes;
    std::vector<int32_t> advances;
    std::vector<GOFFSET> offsets;
    int32_t width() const { return std::accumulate(advances.begin(), advances.end(), 0); }
};

// Returns one entry more than there are items, because the closing entry that marks the end of the
// text is kept. A text of a single item therefore gives a vector of two, which is what shapeText
// checks.
std::vector<SCRIPT_ITEM> itemsOf(const std::u16string& text, const SCRIPT_CONTROL* control = nullptr,
                                 const SCRIPT_STATE* state = nullptr)
{
    std::vector<SCRIPT_ITEM> items(text.size() + 1);
    int32_t count = 0;
    EXPECT_EQ(ScriptItemize(text.data(), static_cast<int32_t>(text.size()), static_cast<int32_t>(items.size()), control,
                            state, items.data(), &count),
              S_OK);
    items.resize(static_cast<size_t>(count) + 1);
    return items;
}

// The analysis is taken by value because ScriptShape receives a pointer to it that it may write
// through; the caller's item stays as it was. A null context is passed on, and the outcome then
// depends on what the cache already holds.
Shaped shape(HDC dc, SCRIPT_CACHE& cache, const WCHAR* chars, int32_t count, SCRIPT_ANALYSIS analysis)
{
    Shaped shaped;
    // One and a half glyphs per character plus 16, in whole numbers: 5 characters give 7 + 16 =
    // 23. The constant leaves room in short texts.
    int32_t maxGlyphs = count * 3 / 2 + 16;
    shaped.glyphs.resize(static_cast<size_t>(maxGlyphs));
    shaped.clusters.resize(static_cast<size_t>(count));
    shaped.attributes.resize(static_cast<size_t>(maxGlyphs));
    int32_t glyphCount = 0;
    shaped.result = ScriptShape(dc, &cache, chars, count, maxGlyphs, &analysis, shaped.glyphs.data(),
                                shaped.clusters.data(), shaped.attributes.data(), &glyphCount);
    if (FAILED(shaped.result))
        return shaped;
    // Cut to the real number of glyphs so that whole vectors can be compared. Lam and alef get
    // room for 19 glyphs and keep one.
    shaped.glyphs.resize(static_cast<size_t>(glyphCount));
    shaped.attributes.resize(static_cast<size_t>(glyphCount));
    shaped.advances.resize(static_cast<size_t>(glyphCount));
    shaped.offsets.resize(static_cast<size_t>(glyphCount));
    ABC abc{};
    shaped.result = ScriptPlace(dc, &cache, shaped.glyphs.data(), glyphCount, shaped.attributes.data(), &analysis,
                                shaped.advances.data(), shaped.offsets.data(), &abc);
    if (SUCCEEDED(shaped.result)) {
        // The three parts of the ABC width add up to the sum of the advances. abcA and abcC may be
        // negative and abcB is unsigned, so without the cast the sum would be computed unsigned.
        EXPECT_EQ(abc.abcA + static_cast<int32_t>(abc.abcB) + abc.abcC, shaped.width());
    }
    return shaped;
}

// Shapes a text that is one item.
Shaped shapeText(HDC dc, SCRIPT_CACHE& cache, const std::u16string& text)
{
    std::vector<SCRIPT_ITEM> items = itemsOf(text);
    EXPECT_EQ(items.size(), 2u) << "one item expected";
    return shape(dc, cache, text.data(), static_cast<int32_t>(text.size()), items[0].a);
}

// Looks the characters up in the font one by one, with no joining, ligatures or reordering, and
// returns the glyphs in logical order. Right-to-left results must be compared from the other end.
std::vector<WORD> nominalGlyphs(HDC dc, const std::u16string& text)
{
    std::vector<WORD> glyphs(text.size());
    EXPECT_NE(GetGlyphIndicesW(dc, text.data(), static_cast<int32_t>(text.size()), glyphs.data(), 0), GDI_ERROR);
    return glyphs;
}

// Frees the cache when the test leaves its scope, also when an ASSERT returns early. The cache may
// still be null at that point, and freeing it is expected to give S_OK then too.
class CacheHolder {
public:
    ~CacheHolder() { EXPECT_EQ(ScriptFreeCache(&cache), S_OK); }
    SCRIPT_CACHE cache = nullptr;
};

TEST(ScriptShapeTest, ArabicLettersTakeTheirJoiningForms)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"DejaVu Sans", 24);
    CacheHolder holder;
    struct Case {
        const char* name;
        std::u16string text;
        // For each character, whether it joins on either side (so its glyph
        // is not the isolated form).
        std::vector<bool> joined;
    };
    const Case cases[] = {
        {"beh beh beh", u"\u0628\u0628\u0628", {true, true, true}},
        {"seen meem", u"\u0633\u0645", {true, true}},
        // Alef joins only to the right: the beh after it stands alone.
        {"beh alef beh", u"\u0628\u0627\u0628", {true, true, false}},
        {"heh", u"\u0647", {false}},
    };
    for (const Case& c : cases) {
        Shaped shaped = shapeText(canvas.dc(), holder.cache, c.text);
        ASSERT_EQ(shaped.result, S_OK) << c.name;
        ASSERT_EQ(shaped.glyphs.size(), c.text.size()) << c.name;
        std::vector<WORD> isolated = nominalGlyphs(canvas.dc(), c.text);
        size_t count = c.text.size();
        for (size_t i = 0; i < count; ++i) {
            // Right to left: glyphs are in visual order, the first character last.
            EXPECT_EQ(shaped.clusters[i], count - 1 - i) << c.name << " character " << i;
            // In beh alef beh the clusters are 2, 1, 0: the first beh is glyph 2 and the lone last
            // beh is glyph 0.
            WORD glyph = shaped.glyphs[count - 1 - i];
            // Glyph 0 stands for a missing character. It would also differ from the isolated form,
            // so without this check a missing letter would pass as joined.
            EXPECT_NE(glyph, 0) << c.name << " character " << i;
            if (c.joined[i]) {
                EXPECT_NE(glyph, isolated[i]) << c.name << " character " << i;
            } else {
                EXPECT_EQ(glyph, isolated[i]) << c.name << " character " << i;
            }
            EXPECT_EQ(shaped.attributes[count - 1 - i].fClusterStart, 1) << c.name << " character " << i;
            EXPECT_GT(shaped.advances[count - 1 - i], 0) << c.name << " character " << i;
        }
    }
    // The three behs are initial, medial and final forms: all different.
    Shaped behs = shapeText(canvas.dc(), holder.cache, u"\u0628\u0628\u0628");
    ASSERT_EQ(behs.glyphs.size(), 3u);
    EXPECT_NE(behs.glyphs[0], behs.glyphs[1]);
    EXPECT_NE(behs.glyphs[1], behs.glyphs[2]);
    EXPECT_NE(behs.glyphs[0], behs.glyphs[2]);
}

// Lam and alef merge into one glyph, so both characters map to glyph 0 and there are fewer glyphs
// than characters.
TEST(ScriptShapeTest, LamAlefIsOneClusterOfTwoCharacters)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"DejaVu Sans", 24);
    CacheHolder holder;
    Shaped shaped = shapeText(canvas.dc(), holder.cache, u"\u0644\u0627");
    ASSERT_EQ(shaped.result, S_OK);
    ASSERT_EQ(shaped.glyphs.size(), 1u);
    EXPECT_EQ(shaped.clusters, (std::vector<WORD>{0, 0}));
}

// The texts contain letter groups that fonts often join or kern, such as ffi, fl and AV. Shaping
// must leave them as separate glyphs with plain advances, because GDI's text extents apply neither
// ligatures nor kerning.
TEST(ScriptShapeTest, LatinAdvancesEqualTheContextsTextExtents)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    const char16_t* faces[] = {u"Liberation Sans", u"Liberation Serif", u"DejaVu Sans"};
    const int32_t sizes[] = {11, 16, 27};
    const std::u16string texts[] = {u"Hello, World", u"office fluffy AV To", u"Wavy Type 1234", u"\u00C9t\u00E9"};
    for (const char16_t* face : faces)
        for (int32_t size : sizes) {
            canvas.selectFont(face, size);
            CacheHolder holder;
            for (const std::u16string& text : texts) {
                std::string label = std::to_string(size) + " px, text " + std::to_string(&text - texts);
                Shaped shaped = shapeText(canvas.dc(), holder.cache, text);
                ASSERT_EQ(shaped.result, S_OK) << label;
                ASSERT_EQ(shaped.glyphs.size(), text.size()) << label << ": no ligatures";
                // partial receives the width from the start through each character, so it matches
                // a running sum: advances of 7 and 5 give 7 and 12. The limit of 100000 is far
                // wider than these texts, which keeps the entries from stopping at a character
                // that no longer fits.
                std::vector<INT> partial(text.size());
                INT fit = 0;
                SIZE extent{};
                ASSERT_TRUE(GetTextExtentExPointW(canvas.dc(), text.data(), static_cast<int32_t>(text.size()), 100000,
                                                  &fit, partial.data(), &extent));
                EXPECT_EQ(shaped.width(), extent.cx) << label;
                int32_t running = 0;
                for (size_t i = 0; i < text.size(); ++i) {
                    running += shaped.advances[i];
                    EXPECT_EQ(running, partial[i]) << label << " character " << i;
                }
            }
        }
}

// A caller that gets USP_E_SCRIPT_NOT_IN_FONT can shape the same item again as SCRIPT_UNDEFINED.
// The result is one missing glyph per character, without ligatures: lam and alef inside the word
// stay two of the four zeros.
TEST(ScriptShapeTest, AFontWithoutTheScriptSaysSoAndShapesItUndefined)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 20);
    CacheHolder holder;
    std::u16string arabic = u"\u0633\u0644\u0627\u0645";
    std::vector<SCRIPT_ITEM> items = itemsOf(arabic);
    ASSERT_EQ(items.size(), 2u);
    Shaped shaped = shape(canvas.dc(), holder.cache, arabic.data(), 4, items[0].a);
    EXPECT_EQ(shaped.result, USP_E_SCRIPT_NOT_IN_FONT);
    SCRIPT_ANALYSIS undefined = items[0].a;
    undefined.eScript = SCRIPT_UNDEFINED;
    shaped = shape(canvas.dc(), holder.cache, arabic.data(), 4, undefined);
    ASSERT_EQ(shaped.result, S_OK);
    EXPECT_EQ(shaped.glyphs, (std::vector<WORD>{0, 0, 0, 0}));
    // Hebrew is in the font.
    std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD";
    shaped = shapeText(canvas.dc(), holder.cache, hebrew);
    ASSERT_EQ(shaped.result, S_OK);
    std::vector<WORD> nominal = nominalGlyphs(canvas.dc(), hebrew);
    EXPECT_EQ(shaped.glyphs, (std::vector<WORD>{nominal[3], nominal[2], nominal[1], nominal[0]}));
}

// The order of the calls is the test: with no context an empty cache gives E_PENDING, a call with
// a context fills it, and after that the same call works without one.
TEST(ScriptShapeTest, AFilledCacheServesCallsWithoutContext)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"DejaVu Sans", 18);
    CacheHolder holder;
    std::u16string text = u"Cache";
    std::vector<SCRIPT_ITEM> items = itemsOf(text);
    Shaped pending = shape(nullptr, holder.cache, text.data(), 5, items[0].a);
    EXPECT_EQ(pending.result, E_PENDING);
    EXPECT_EQ(holder.cache, nullptr);
    Shaped withContext = shape(canvas.dc(), holder.cache, text.data(), 5, items[0].a);
    ASSERT_EQ(withContext.result, S_OK);
    ASSERT_NE(holder.cache, nullptr);
    // Another font in the context resizes the shared face; the cache keeps its own size.
    TextCanvas other(8, 8);
    other.selectFont(u"DejaVu Sans", 40);
    CacheHolder otherHolder;
    ASSERT_EQ(shape(other.dc(), otherHolder.cache, text.data(), 5, items[0].a).result, S_OK);
    // The glyphs are the same at both sizes, but the advances would come out at size 40 if the
    // cache took its size from the face it shares with the other context.
    Shaped withoutContext = shape(nullptr, holder.cache, text.data(), 5, items[0].a);
    ASSERT_EQ(withoutContext.result, S_OK);
    EXPECT_EQ(withoutContext.glyphs, withContext.glyphs);
    EXPECT_EQ(withoutContext.advances, withContext.advances);
    LONG height = 0;
    ASSERT_EQ(ScriptCacheGetHeight(nullptr, &holder.cache, &height), S_OK);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
    EXPECT_EQ(height, metrics.tmHeight);
    // A cache follows the font selected into the context it is used with.
    canvas.selectFont(u"Liberation Serif", 18);
    // The cache was filled for DejaVu Sans, and glyph numbers differ between fonts. Stale entries
    // would show up as glyphs that are not Liberation Serif's nominal ones.
    Shaped serif = shape(canvas.dc(), holder.cache, text.data(), 5, items[0].a);
    ASSERT_EQ(serif.result, S_OK);
    EXPECT_EQ(serif.glyphs, nominalGlyphs(canvas.dc(), text));
}

TEST(ScriptShapeTest, PlacingOtherGlyphsTakesTheFontsWidths)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"Liberation Sans", 30);
    CacheHolder holder;
    ASSERT_EQ(shapeText(canvas.dc(), holder.cache, u"xyz").result, S_OK);
    std::u16string text = u"AVWa";
    std::vector<WORD> glyphs = nominalGlyphs(canvas.dc(), text);
    std::vector<int32_t> advances(glyphs.size());
    SCRIPT_ANALYSIS analysis;
    ASSERT_EQ(ScriptPlace(canvas.dc(), &holder.cache, glyphs.data(), 4, nullptr, &analysis, advances.data(), nullptr,
                          nullptr),
              S_OK);
    for (size_t i = 0; i < text.size(); ++i) {
        INT width = 0;
        ASSERT_TRUE(GetCharWidth32W(canvas.dc(), text[i], text[i], &width));
        EXPECT_EQ(advances[i], width) << "character " << i;
    }
}

// The digits are chosen during itemizing: the record becomes control and state, itemsOf passes
// them on, and the item's analysis carries the choice into shaping. The text itself stays 2026
// throughout.
TEST(ScriptShapeTest, SubstitutedDigitsShowTheNationalDigits)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"DejaVu Sans", 20);
    CacheHolder holder;
    SCRIPT_DIGITSUBSTITUTE record;
    ASSERT_EQ(ScriptRecordDigitSubstitution(0x0401, &record), S_OK);
    // Overwrites the locale's own choice, so the outcome doesn't depend on what the record holds
    // for it.
    record.DigitSubstitute = SCRIPT_DIGITSUBSTITUTE_NATIONAL;
    SCRIPT_CONTROL control;
    SCRIPT_STATE state;
    ASSERT_EQ(ScriptApplyDigitSubstitution(&record, &control, &state), S_OK);
    std::u16string text = u"2026";
    std::vector<SCRIPT_ITEM> items = itemsOf(text, &control, &state);
    ASSERT_EQ(items.size(), 2u);
    Shaped shaped = shape(canvas.dc(), holder.cache, text.data(), 4, items[0].a);
    ASSERT_EQ(shaped.result, S_OK);
    EXPECT_EQ(shaped.glyphs, nominalGlyphs(canvas.dc(), u"\u0662\u0660\u0662\u0666"));
    EXPECT_NE(shaped.glyphs, nominalGlyphs(canvas.dc(), text));
}

TEST(ScriptShapeTest, FontProperties)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    struct Case {
        const char16_t* face;
        bool kashida;
    };
    for (Case c : {Case{u"DejaVu Sans", true}, Case{u"Liberation Sans", false}}) {
        canvas.selectFont(c.face, 20);
        CacheHolder holder;
        SCRIPT_FONTPROPERTIES properties;
        properties.cBytes = sizeof(SCRIPT_FONTPROPERTIES);
        ASSERT_EQ(ScriptGetFontProperties(canvas.dc(), &holder.cache, &properties), S_OK);
        EXPECT_EQ(properties.wgBlank, nominalGlyphs(canvas.dc(), u" ")[0]);
        EXPECT_EQ(properties.wgDefault, 0);
        if (c.kashida) {
            EXPECT_EQ(properties.wgKashida, nominalGlyphs(canvas.dc(), u"\u0640")[0]);
            EXPECT_GT(properties.iKashidaWidth, 0);
        } else {
            EXPECT_EQ(properties.wgKashida, 0xFFFF);
            EXPECT_EQ(properties.iKashidaWidth, 0);
        }
        properties.cBytes = 4;
        EXPECT_EQ(ScriptGetFontProperties(canvas.dc(), &holder.cache, &properties), E_INVALIDARG);
    }
}

// The successful call in the middle fills glyphs and attributes for the placing calls after it, so
// the order must stay.
TEST(ScriptShapeTest, RefusesBadArguments)
{
    TextCanvas canvas(8, 8);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"DejaVu Sans", 20);
    CacheHolder holder;
    std::u16string text = u"abc";
    SCRIPT_ANALYSIS analysis;
    WORD glyphs[8];
    WORD clusters[8];
    SCRIPT_VISATTR attributes[8];
    int32_t count = 0;
    EXPECT_EQ(ScriptShape(canvas.dc(), &holder.cache, nullptr, 3, 8, &analysis, glyphs, clusters, attributes, &count),
              E_INVALIDARG);
    EXPECT_EQ(
        ScriptShape(canvas.dc(), &holder.cache, text.data(), 0, 8, &analysis, glyphs, clusters, attributes, &count),
        E_INVALIDARG);
    EXPECT_EQ(ScriptShape(canvas.dc(), nullptr, text.data(), 3, 8, &analysis, glyphs, clusters, attributes, &count),
              E_INVALIDARG);
    // Room for 2 glyphs is too little for 3 letters and gives E_OUTOFMEMORY; room for exactly 3 is
    // enough, as the next call shows.
    EXPECT_EQ(
        ScriptShape(canvas.dc(), &holder.cache, text.data(), 3, 2, &analysis, glyphs, clusters, attributes, &count),
        E_OUTOFMEMORY);
    EXPECT_EQ(
        ScriptShape(canvas.dc(), &holder.cache, text.data(), 3, 3, &analysis, glyphs, clusters, attributes, &count),
        S_OK);
    int32_t advances[8];
    EXPECT_EQ(ScriptPlace(canvas.dc(), &holder.cache, glyphs, 0, attributes, &analysis, advances, nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(ScriptPlace(canvas.dc(), &holder.cache, glyphs, 3, attributes, &analysis, nullptr, nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(ScriptTextOut(nullptr, &holder.cache, 0, 0, 0, nullptr, &analysis, nullptr, 0, glyphs, 3, advances,
                            nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(ScriptFreeCache(nullptr), E_INVALIDARG);
    LONG height = 0;
    SCRIPT_CACHE empty = nullptr;
    // An empty cache without a context is E_PENDING, not an invalid argument: the call can be
    // repeated with a context.
    EXPECT_EQ(ScriptCacheGetHeight(nullptr, &empty, &height), E_PENDING);
    EXPECT_EQ(ScriptCacheGetHeight(canvas.dc(), &holder.cache, nullptr), E_INVALIDARG);
}

TEST(ScriptShapeTest, TextOutDrawsThePlacedGlyphs)
{
    TextCanvas canvas(200, 60);
    ASSERT_TRUE(canvas.ready());
    canvas.selectFont(u"DejaVu Sans", 24);
    CacheHolder holder;
    std::u16string text = u"\u0633\u0644\u0627\u0645";
    std::vector<SCRIPT_ITEM> items = itemsOf(text);
    Shaped shaped = shape(canvas.dc(), holder.cache, text.data(), 4, items[0].a);
    ASSERT_EQ(shaped.result, S_OK);
    SetTextAlign(canvas.dc(), TA_TOP | TA_LEFT);
    ASSERT_EQ(ScriptTextOut(canvas.dc(), &holder.cache, 20, 10, 0, nullptr, &items[0].a, nullptr, 0,
                            shaped.glyphs.data(), static_cast<int32_t>(shaped.glyphs.size()), shaped.advances.data(),
                            nullptr, shaped.offsets.data()),
              S_OK);
    RECT ink = canvas.inkBox();
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
    // The box check alone would pass for a drawing far too narrow, hence the lower limit on the
    // ink. Text at x 20 may overhang by 2 pixels at either end, while top and bottom get no such
    // margin.
    EXPECT_GT(ink.right - ink.left, shaped.width() / 2);
    EXPECT_TRUE(contains(RECT{18, 10, 20 + shaped.width() + 2, 10 + metrics.tmHeight}, ink));
}

} // namespace
