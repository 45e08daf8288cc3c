/*
 * Checks the font side of the GDI layer: how a LOGFONTW becomes a selected font, and what the
 * context then reports about its size, widths, names and FreeType face. The tests share a fixture
 * that keeps the context, the current font and the object it displaced; a test describes a font
 * with logFont, hands it to use, then measures through metrics, extent or face. A measurement
 * belongs to the font selected at that moment and to the context's mapping mode. The expectations
 * need the Liberation and DejaVu families installed and a 96 dpi display, which SetUp fixes before
 * making the context.
 */
#include "platform/base/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontFaces.h"
#include "platform/gdi/Fonts.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The sign of height chooses its meaning: negative asks for an em of that many units, positive for
// a whole cell, which also holds the internal leading.
LOGFONTW logFont(LONG height, const char16_t* face, LONG weight = FW_NORMAL, BYTE italic = 0)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfCharSet = DEFAULT_CHARSET;
    // Stops one short of LF_FACESIZE, so the zeroed last element stays as terminator and a longer
    // name is cut. An empty face leaves the name empty.
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        font.lfFaceName[i] = face[i];
    return font;
}

// A display information context with one font selected.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDisplayGeometry(1920, 1080, 96);
        dc = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override
    {
        // The font has to leave the context before it is deleted, because GDI does not allow
        // deleting an object that is still selected.
        if (previous)
            SelectObject(dc, previous);
        if (font)
            DeleteObject(font);
        DeleteDC(dc);
    }
    // Replaces the fixture's font. The old font is deselected and deleted first, so previous again
    // receives the context's initial font and not one that use has already deleted.
    void use(const LOGFONTW& description)
    {
        if (previous)
            SelectObject(dc, previous);
        if (font)
            DeleteObject(font);
        font = CreateFontIndirectW(&description);
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_NE(font, nullptr);
        previous = SelectObject(dc, font);
    }
    TEXTMETRICW metrics()
    {
        TEXTMETRICW tm{};
        EXPECT_TRUE(GetTextMetricsW(dc, &tm));
        return tm;
    }
    // The length comes from the string object, so no terminator is measured.
    SIZE extent(const std::u16string& text)
    {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int32_t>(text.size()), &size));
        return size;
    }
    std::u16string face()
    {
        WCHAR name[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, name);
        return name;
    }
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
};

TEST_F(FontTest, CharacterHeightsGiveTheEmAndCellHeightsTheCell)
{
    // Each size is asked for twice, first as an em height and then as a cell height.
    for (LONG size : {8, 11, 13, 16, 20, 27, 36, 72}) {
        use(logFont(-size, u"Liberation Sans"));
        TEXTMETRICW byEm = metrics();
        EXPECT_EQ(byEm.tmAscent + byEm.tmDescent, byEm.tmHeight) << size;
        // Cell height less internal leading is the em, so a request of -16 must give exactly 16
        // here while tmHeight itself may be larger.
        EXPECT_EQ(byEm.tmHeight - byEm.tmInternalLeading, size) << size;
        EXPECT_GT(byEm.tmAveCharWidth, 0) << size;
        EXPECT_GE(byEm.tmMaxCharWidth, byEm.tmAveCharWidth) << size;
        EXPECT_GT(byEm.tmAscent, byEm.tmDescent) << size;
        EXPECT_EQ(byEm.tmWeight, FW_NORMAL) << size;
        EXPECT_TRUE(byEm.tmPitchAndFamily & TMPF_TRUETYPE) << size;
        EXPECT_TRUE(byEm.tmPitchAndFamily & TMPF_FIXED_PITCH) << size; // set: not fixed pitch
        EXPECT_EQ(byEm.tmPitchAndFamily & 0xF0, FF_SWISS) << size;
        EXPECT_EQ(byEm.tmCharSet, ANSI_CHARSET) << size;

        // With a positive height the leading has to fit inside the requested size. The em shrinks
        // to make room, so the average width may not exceed that of the em request.
        use(logFont(size, u"Liberation Sans"));
        TEXTMETRICW byCell = metrics();
        EXPECT_EQ(byCell.tmHeight, size) << size;
        EXPECT_EQ(byCell.tmAscent + byCell.tmDescent, size) << size;
        EXPECT_LE(byCell.tmAveCharWidth, byEm.tmAveCharWidth) << size;
    }
}

TEST_F(FontTest, MetricsGrowWithTheSizeAndStayTheSameWhenAskedAgain)
{
    // Zeroed so that the first size is compared with 0 and needs no special case.
    TEXTMETRICW last{};
    for (LONG size : {10, 20, 40, 80}) {
        use(logFont(-size, u"Liberation Sans"));
        TEXTMETRICW first = metrics();
        TEXTMETRICW again = metrics();
        // A comparison of bytes covers every field at once.
        EXPECT_EQ(std::memcmp(&first, &again, sizeof first), 0);
        EXPECT_GT(first.tmHeight, last.tmHeight);
        EXPECT_GT(first.tmAveCharWidth, last.tmAveCharWidth);
        last = first;
    }
    // Twice the size measures twice as wide, give or take the rounding of
    // each character.
    use(logFont(-20, u"Liberation Sans"));
    // The numbers are copied out before the next use, since the small font is gone after that.
    SIZE small = extent(u"Quarterly revenue by region");
    use(logFont(-40, u"Liberation Sans"));
    SIZE large = extent(u"Quarterly revenue by region");
    // The string has 27 characters, so the tolerance allows one pixel for each. A width of 5.4
    // rounds to 5 and doubles to 10, while 10.8 at twice the size rounds to 11.
    EXPECT_NEAR(large.cx, 2 * small.cx, 27);
}

TEST_F(FontTest, ExtentsAreTheSumOfTheCharacterWidths)
{
    use(logFont(-15, u"Liberation Serif"));
    std::u16string text = u"Invoice No. 4711, total: 1,234.50";
    std::vector<INT> widths;
    for (char16_t c : text) {
        INT width = 0;
        // First and last character are the same, so exactly one width is written.
        ASSERT_TRUE(GetCharWidth32W(dc, c, c, &width));
        widths.push_back(width);
    }
    SIZE size = extent(text);
    // Holds only if the context adds no kerning and rounds per character, not once for the whole
    // string.
    EXPECT_EQ(size.cx, std::accumulate(widths.begin(), widths.end(), 0));
    EXPECT_EQ(size.cy, metrics().tmHeight);

    std::vector<INT> partial(text.size());
    // Starts at -1, so a call that left it untouched would fail the check for a positive count
    // below.
    INT fit = -1;
    SIZE total{};
    // Half the width makes the limit fall inside the text, with characters on both sides of it.
    INT limit = size.cx / 2;
    ASSERT_TRUE(GetTextExtentExPointW(dc, text.data(), static_cast<int32_t>(text.size()), limit, &fit, partial.data(),
                                      &total));
    // The total describes the whole string even though the limit admits only part of it.
    EXPECT_EQ(total, size);
    EXPECT_EQ(partial.back(), size.cx);
    // These two bounds must be ASSERTs, because fit - 1 and fit are used as indexes right after.
    ASSERT_GT(fit, 0);
    ASSERT_LT(fit, static_cast<INT>(text.size()));
    // fit is a count: the entry at fit - 1 ends the last character within the limit, and the entry
    // at fit ends the first one beyond it.
    EXPECT_LE(partial[static_cast<size_t>(fit) - 1], limit);
    EXPECT_GT(partial[static_cast<size_t>(fit)], limit);
    // The entries are running sums, so neighbours differ by one character's width. The first has
    // no predecessor and the loop starts at 1.
    for (size_t i = 1; i < partial.size(); ++i)
        EXPECT_EQ(partial[i] - partial[i - 1], widths[i]);

    for (char16_t c : {u'W', u'f', u'1', u'.'}) {
        ABC abc{};
        INT width = 0;
        ASSERT_TRUE(GetCharABCWidthsW(dc, c, c, &abc));
        GetCharWidth32W(dc, c, c, &width);
        // abcA and abcC are signed and negative where a glyph overhangs its cell; abcB is unsigned
        // and is cast to keep the sum signed. For instance -1 + 8 - 1 gives an advance of 6.
        EXPECT_EQ(abc.abcA + static_cast<INT>(abc.abcB) + abc.abcC, width) << static_cast<char>(c);
        EXPECT_GT(abc.abcB, 0u);
    }
}

TEST_F(FontTest, CharacterExtraAndJustificationWidenTheText)
{
    use(logFont(-16, u"Liberation Sans"));
    std::u16string text = u"a b c";
    SIZE plain = extent(text);
    SetTextCharacterExtra(dc, 2);
    // The extra is added for all five characters, spaces and the last one included: 5 * 2 = 10
    // more.
    EXPECT_EQ(extent(text).cx, plain.cx + 2 * static_cast<LONG>(text.size()));
    SetTextCharacterExtra(dc, 0);
    // Seven units over two breaks do not divide evenly, so this also shows that the remainder is
    // not lost: the two spaces together must gain exactly 7.
    SetTextJustification(dc, 7, 2);
    EXPECT_EQ(extent(text).cx, plain.cx + 7);
    // With both settings back at zero the extent must equal the plain one, height included.
    SetTextJustification(dc, 0, 0);
    EXPECT_EQ(extent(text), plain);
}

TEST_F(FontTest, FixedPitchAndBoldFacesReportThemselves)
{
    use(logFont(-16, u"Liberation Mono"));
    TEXTMETRICW mono = metrics();
    EXPECT_FALSE(mono.tmPitchAndFamily & TMPF_FIXED_PITCH);
    EXPECT_EQ(mono.tmPitchAndFamily & 0xF0, FF_MODERN);
    // Four narrow and four wide letters measure alike, which confirms by measurement what the
    // pitch bit claims.
    EXPECT_EQ(extent(u"iiii").cx, extent(u"WWWW").cx);
    use(logFont(-16, u"Liberation Sans", FW_BOLD));
    EXPECT_EQ(metrics().tmWeight, FW_BOLD);
    // The face name stays the family name; the weight is reported in tmWeight and not appended to
    // the name.
    EXPECT_EQ(face(), u"Liberation Sans");
    use(logFont(-16, u"Liberation Serif", FW_NORMAL, 1));
    EXPECT_NE(metrics().tmItalic, 0);
    EXPECT_EQ(metrics().tmPitchAndFamily & 0xF0, FF_ROMAN);
}

TEST_F(FontTest, MetricsFollowTheMappingMode)
{
    // Measured in pixels first, before the mapping mode changes the unit of what follows.
    use(logFont(-16, u"Liberation Sans"));
    TEXTMETRICW pixels = metrics();
    SIZE pixelExtent = extent(u"Totals");
    // The same font in twips: 240 twips are 16 pixels at 96 dpi.
    SetMapMode(dc, MM_TWIPS);
    // The height is in logical units and so has to be -240 under this mode. One pixel is 1440 / 96
    // = 15 twips, and 240 / 15 = 16.
    use(logFont(-240, u"Liberation Sans"));
    TEXTMETRICW twips = metrics();
    // The y axis points upwards in this mode, yet heights and ascents are still reported as
    // positive.
    EXPECT_EQ(twips.tmHeight, pixels.tmHeight * 15);
    EXPECT_EQ(twips.tmAscent, pixels.tmAscent * 15);
    EXPECT_EQ(extent(u"Totals").cx, pixelExtent.cx * 15);
}

// One requested name, and whether it must count as having been replaced by another.
struct SubstitutionCase {
    const char16_t* requested;
    bool substituted;
};

TEST_F(FontTest, AMissingFaceIsSubstitutedAndTheSubstitutionReported)
{
    const SubstitutionCase cases[] = {
        {u"Liberation Sans", false},
        {u"liberation sans", false}, // face names match without regard to case
        {u"NoSuchFaceAnywhere", true},
        {u"", false},
    };
    // A name that differs only in case is no substitution, and neither is an empty name, since
    // nothing was asked for. In all four cases the actual name is filled in and agrees with
    // GetTextFaceW.
    for (const SubstitutionCase& c : cases) {
        LOGFONTW description = logFont(-12, c.requested);
        use(description);
        std::u16string requested, actual;
        EXPECT_EQ(GetFontSubstitution(font, requested, actual), c.substituted) << ToUtf8(c.requested);
        // The requested name comes back as it was written, so the lower-case spelling stays
        // lower-case.
        EXPECT_EQ(requested, c.requested);
        EXPECT_FALSE(actual.empty());
        EXPECT_EQ(face(), actual);
        // The substitute is a real face with real metrics.
        EXPECT_GT(metrics().tmHeight, 12);
    }
    // Fresh strings, so the actual name is empty unless the refused call wrote to it.
    std::u16string requested, actual;
    EXPECT_FALSE(GetFontSubstitution(nullptr, requested, actual));
    EXPECT_TRUE(actual.empty());
}

TEST_F(FontTest, EscapementRotatesTheFaceButNotTheMeasurements)
{
    use(logFont(-20, u"Liberation Sans"));
    SIZE upright = extent(u"Region");
    const GdiFontFace* plain = GetGdiFontFace(dc);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->escapementDegrees, 0);
    // Angles are tenths of a degree: 900 is 90.0 and 450 is 45.0.
    for (LONG tenths : {900, 2700, 450}) {
        LOGFONTW rotated = logFont(-20, u"Liberation Sans");
        rotated.lfEscapement = tenths;
        // Escapement turns the line and orientation the characters; GDI's compatible graphics mode
        // expects both to be equal.
        rotated.lfOrientation = tenths;
        use(rotated);
        // Fetched again after use, because the earlier pointer belonged to a font now deleted. The
        // local name hides the fixture's face method within the loop.
        const GdiFontFace* face = GetGdiFontFace(dc);
        ASSERT_NE(face, nullptr);
        EXPECT_DOUBLE_EQ(face->escapementDegrees, tenths / 10.0);
        EXPECT_DOUBLE_EQ(face->pixelSize, 20.0);
        EXPECT_EQ(extent(u"Region"), upright) << tenths;
    }
}

TEST_F(FontTest, TheExportedFaceIsTheFreeTypeFaceAtTheRealisedSize)
{
    use(logFont(-24, u"Liberation Sans"));
    // From here on face is this pointer and not the fixture's method.
    const GdiFontFace* face = GetGdiFontFace(dc);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->face, nullptr);
    EXPECT_EQ(face->face->size->metrics.y_ppem, 24);
    EXPECT_EQ(face->familyName, u"Liberation Sans");
    EXPECT_FALSE(face->filePath.empty());
    EXPECT_DOUBLE_EQ(face->ascent, metrics().tmAscent);
    // Advances of the face agree with the context's measurements.
    FT_UInt glyph = FT_Get_Char_Index(face->face, 'M');
    // Loaded without hinting so that the advance is the scaled design width, not one fitted to the
    // pixel grid.
    ASSERT_EQ(FT_Load_Glyph(face->face, glyph, FT_LOAD_NO_HINTING), 0);
    INT width = 0;
    GetCharWidth32W(dc, u'M', u'M', &width);
    // linearHoriAdvance is 16.16 fixed point; adding 0x8000 before the shift rounds to the nearest
    // pixel, so 19.6 becomes 20.
    EXPECT_EQ(width, (face->face->glyph->linearHoriAdvance + 0x8000) >> 16);
    // Arabic letters, which the face lacks (the set-up installs DejaVu for
    // them), come from a fallback face of the same size.
    const char16_t arabic[] = u"\u0627\u0644";
    // Glyph index 0 is FreeType's answer for a character the face does not have. Without this
    // check the fallback test could pass on a face that needs no fallback.
    ASSERT_EQ(FT_Get_Char_Index(face->face, 0x0627), 0u);
    const GdiFontFace* fallback = GetGdiFallbackFace(dc, arabic, 2);
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(FT_Get_Char_Index(fallback->face, 0x0627), 0u);
    EXPECT_DOUBLE_EQ(fallback->pixelSize, face->pixelSize);
    EXPECT_NE(fallback->familyName, face->familyName);
    // Null here means that the selected face can draw the text by itself.
    EXPECT_EQ(GetGdiFallbackFace(dc, u"plain", 5), nullptr);
}

TEST_F(FontTest, EnumerationListsInstalledFamiliesOnce)
{
    // Filled by the callback: all reported names, and separately those flagged as TrueType.
    struct Collected {
        std::vector<std::u16string> names;
        std::vector<std::u16string> trueTypeNames;
    } collected;
    // An empty face name with DEFAULT_CHARSET asks for all families, not the styles of one.
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    // The lambda captures nothing, so that it converts to a plain function pointer; the lists
    // reach it through the LPARAM. A non-zero result continues the enumeration.
    auto collect = [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data) -> int32_t {
        auto* into = reinterpret_cast<Collected*>(data);
        into->names.push_back(font->lfFaceName);
        if (type & TRUETYPE_FONTTYPE)
            into->trueTypeNames.push_back(font->lfFaceName);
        return 1;
    };
    EnumFontFamiliesExW(dc, &all, collect, reinterpret_cast<LPARAM>(&collected), 0);
    auto count = [](const std::vector<std::u16string>& names, const std::u16string& name) {
        return std::count(names.begin(), names.end(), name);
    };
    // The machine may hold Type 1 families too; these three are outline
    // fonts wherever the set-up installed them.
    for (const std::u16string name : {u"Liberation Sans", u"Liberation Mono", u"DejaVu Sans"}) {
        // Exactly one entry: a family listed again for its bold or italic style would count
        // higher.
        EXPECT_EQ(count(collected.names, name), 1);
        EXPECT_EQ(count(collected.trueTypeNames, name), 1);
    }

    Collected styles;
    // Given a name, the enumeration reports the styles of that family, and they all carry the
    // family name.
    EnumFontFamiliesW(dc, u"Liberation Serif", collect, reinterpret_cast<LPARAM>(&styles));
    EXPECT_GE(styles.names.size(), 4u); // regular, bold, italic, bold italic
    for (const auto& name : styles.names)
        EXPECT_EQ(name, u"Liberation Serif");

    int calls = 0;
    auto stopAtFirst = [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM data) -> int32_t {
        ++*reinterpret_cast<int*>(data);
        return 0;
    };
    // The enumeration returns the callback's last result, so 0 shows that it stopped early, and
    // the counter shows that it did so after one call.
    EXPECT_EQ(EnumFontFamiliesExW(dc, &all, stopAtFirst, reinterpret_cast<LPARAM>(&calls), 0), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(FontTest, OutlineMetricsCarryTheFaceNames)
{
    use(logFont(-32, u"Liberation Sans", FW_BOLD));
    UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    // The block holds the strings behind the structure, so it must be larger than the structure
    // alone.
    ASSERT_GT(size, sizeof(OUTLINETEXTMETRICW));
    std::vector<uint8_t> block(size);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(block.data());
    ASSERT_EQ(GetOutlineTextMetricsW(dc, size, otm), size);
    EXPECT_EQ(otm->otmEMSquare, 2048u);
    EXPECT_EQ(otm->otmTextMetrics.tmWeight, FW_BOLD);
    // The otmp fields hold byte offsets from the start of the block, not usable pointers, so the
    // block's address is added.
    auto name = [&](uintptr_t offset) { return std::u16string(reinterpret_cast<const char16_t*>(block.data() + offset)); };
    EXPECT_EQ(name(otm->otmpFamilyName), u"Liberation Sans");
    EXPECT_EQ(name(otm->otmpStyleName), u"Bold");
    EXPECT_EQ(name(otm->otmpFullName), u"Liberation Sans Bold");
    EXPECT_GT(otm->otmsUnderscoreSize, 0);
    // Negative because the underline lies below the baseline.
    EXPECT_LT(otm->otmsUnderscorePosition, 0);
    // One byte too few makes the call fail with 0 instead of writing a shortened block.
    EXPECT_EQ(GetOutlineTextMetricsW(dc, size - 1, otm), 0u);
}

TEST_F(FontTest, FontFilesAddedByTheProgramCountTheirFaces)
{
    use(logFont(-12, u"Liberation Mono"));
    const GdiFontFace* exported = GetGdiFontFace(dc);
    ASSERT_NE(exported, nullptr);
    // Taking the path from a face already in use gives a file that exists wherever the machine
    // keeps its fonts.
    std::u16string path = FromUtf8(exported->filePath);
    EXPECT_EQ(AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr), 1);
    EXPECT_EQ(AddFontResourceExW(u"/no/such/font.ttf", FR_PRIVATE, nullptr), 0);
    EXPECT_EQ(AddFontResourceExW(nullptr, FR_PRIVATE, nullptr), 0);
    // Faces handed out before stay valid.
    EXPECT_EQ(exported->familyName, u"Liberation Mono");
    EXPECT_EQ(face(), u"Liberation Mono");
}

TEST_F(FontTest, StockFontsAreRealFaces)
{
    for (int stock : {SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, DEVICE_DEFAULT_FONT}) {
        // Stock fonts are selected directly and not through use, so the fixture does not record
        // them and TearDown does not delete them.
        SelectObject(dc, GetStockObject(stock));
        TEXTMETRICW tm = metrics();
        EXPECT_GT(tm.tmHeight, 0) << stock;
        EXPECT_GT(tm.tmAveCharWidth, 0) << stock;
        EXPECT_FALSE(face().empty()) << stock;
    }
    LOGFONTW gui{};
    ASSERT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui), static_cast<int32_t>(sizeof gui));
    // Negative, so the default dialog font has an em of 11 pixels.
    EXPECT_EQ(gui.lfHeight, -11);
    EXPECT_FALSE(DeleteObject(nullptr));
}

} // namespace
