#include "formatting/fonts/FontFamilyLists.h"

#include "foundation/strings/TextComparison.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct ReportedFamily {
    std::u16string face;
    uint8_t charSet;
    uint32_t fontType;
};

std::vector<std::u16string> arrayTexts(VARIANT& texts)
{
    std::vector<std::u16string> result;
    EXPECT_EQ(texts.vt, VT_ARRAY | VT_BSTR);
    if (texts.vt != (VT_ARRAY | VT_BSTR))
        return result;
    LONG lower = -1;
    LONG upper = -1;
    EXPECT_EQ(SafeArrayGetLBound(texts.parray, 1, &lower), S_OK);
    EXPECT_EQ(lower, 0);
    (void)SafeArrayGetUBound(texts.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        BSTR text = nullptr;
        EXPECT_EQ(SafeArrayGetElement(texts.parray, &i, &text), S_OK);
        result.emplace_back(text ? text : u"");
        SysFreeString(text);
    }
    return result;
}

TEST(FontFamilyLists, OneEntryAFacePreferringOutlinesAndCollated)
{
    struct Case {
        const char* name;
        std::vector<ReportedFamily> reported;
        std::vector<std::u16string> faces;
        std::vector<uint32_t> types;
    };
    const std::vector<Case> cases = {
        {"raster then TrueType keeps the TrueType entry",
         {{u"Courier", 0, RASTER_FONTTYPE}, {u"Courier", 0, TRUETYPE_FONTTYPE}}, {u"Courier"}, {TRUETYPE_FONTTYPE}},
        {"TrueType then raster keeps the TrueType entry",
         {{u"Courier", 0, TRUETYPE_FONTTYPE}, {u"Courier", 0, RASTER_FONTTYPE}}, {u"Courier"}, {TRUETYPE_FONTTYPE}},
        {"an outline face replaces a raster one",
         {{u"Mono", 0, RASTER_FONTTYPE}, {u"Mono", 0, 0}}, {u"Mono"}, {0}},
        {"an outline face never replaces a TrueType one",
         {{u"Mono", 0, TRUETYPE_FONTTYPE}, {u"Mono", 0, 0}}, {u"Mono"}, {TRUETYPE_FONTTYPE}},
        {"a second raster face keeps the first",
         {{u"Bits", 0, RASTER_FONTTYPE | 0x100}, {u"Bits", 0, RASTER_FONTTYPE}}, {u"Bits"}, {RASTER_FONTTYPE | 0x100}},
        {"character set 77 is left out",
         {{u"Chicago", 77, TRUETYPE_FONTTYPE}, {u"Arial", 0, TRUETYPE_FONTTYPE}}, {u"Arial"}, {TRUETYPE_FONTTYPE}},
        {"names differing in case are two faces in collation order",
         {{u"zeta", 0, 0}, {u"Alpha", 0, 0}, {u"Zeta", 0, 0}, {u"\u00c9cole", 0, 0}, {u"beta", 0, 0}},
         {u"Alpha", u"beta", u"\u00c9cole", u"zeta", u"Zeta"}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontEnumerationContext context(nullptr);
        for (const ReportedFamily& family : c.reported)
            EXPECT_EQ(context.addFamily(family.face, 0x22, family.charSet, family.fontType), 1);
        std::vector<std::u16string> faces = context.takeFaceNames();
        EXPECT_EQ(faces, c.faces);
        EXPECT_TRUE(context.takeFaceNames().empty()) << "the list is emptied";
    }
}

TEST(FontFamilyLists, StandardSizesAndTheJapaneseHalfSize)
{
    const std::vector<std::u16string> plain{u"8",  u"9",  u"10", u"11", u"12", u"14", u"16", u"18",
                                            u"20", u"22", u"24", u"26", u"28", u"36", u"48", u"72"};
    EXPECT_EQ(FontEnumerationContext::standardSizes(0x0409), plain);
    EXPECT_EQ(FontEnumerationContext::standardSizes(0x0407), plain);
    std::vector<std::u16string> japanese = FontEnumerationContext::standardSizes(0x0411);
    ASSERT_EQ(japanese.size(), 17u);
    EXPECT_EQ(japanese[3], u"10.5");
    japanese.erase(japanese.begin() + 3);
    EXPECT_EQ(japanese, plain);
}

TEST(FontFamilyLists, StylesAddSizesUnlessRasterOnly)
{
    ScopedEnvironment language("LC_ALL", "en_US.UTF-8");
    FontEnumerationContext raster(nullptr);
    EXPECT_EQ(raster.addStyle(RASTER_FONTTYPE), 1) << "a raster style lets the enumeration go on";
    EXPECT_TRUE(raster.sizeTexts().empty());
    EXPECT_EQ(raster.addStyle(0), 0) << "an outline style adds the sizes and stops";
    EXPECT_EQ(raster.sizeTexts().size(), 16u);

    ScopedEnvironment japanese("LC_ALL", "ja_JP.UTF-8");
    FontEnumerationContext trueType(nullptr);
    EXPECT_EQ(trueType.addStyle(TRUETYPE_FONTTYPE | RASTER_FONTTYPE), 0);
    ASSERT_EQ(trueType.sizeTexts().size(), 17u);
    EXPECT_EQ(trueType.sizeTexts()[3], u"10.5");
}

class PrinterFontLists : public ::testing::Test {
protected:
    void SetUp() override { m_dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr); }
    void TearDown() override
    {
        VariantClear(&m_texts);
        DeleteDC(m_dc);
    }
    HDC m_dc = nullptr;
    VARIANT m_texts{};
};

TEST_F(PrinterFontLists, FacesOfTheDeviceAreUniqueAndCollated)
{
    ASSERT_NE(m_dc, nullptr);
    FontEnumerationContext context(m_dc);
    ASSERT_EQ(context.enumerateFontFamilies(m_texts), 1);
    const std::vector<std::u16string> faces = arrayTexts(m_texts);
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(std::set<std::u16string>(faces.begin(), faces.end()).size(), faces.size());
    for (size_t i = 1; i < faces.size(); ++i)
        EXPECT_LE(CompareStrings(faces[i - 1].c_str(), faces[i].c_str()), 0) << i;
    EXPECT_NE(std::find(faces.begin(), faces.end(), u"Liberation Sans"), faces.end());
}

TEST_F(PrinterFontLists, SizesOfAFaceAndOfNoFace)
{
    ASSERT_NE(m_dc, nullptr);
    ScopedEnvironment language("LC_ALL", "en_US.UTF-8");
    const std::vector<std::u16string> standard = FontEnumerationContext::standardSizes(0x0409);
    for (const char16_t* face : {u"", u"Liberation Serif"}) {
        SCOPED_TRACE(std::string(face, face + std::char_traits<char16_t>::length(face)));
        FontEnumerationContext context(m_dc);
        ASSERT_EQ(context.enumerateFontSizes(face, m_texts), 1);
        EXPECT_EQ(arrayTexts(m_texts), standard);
        EXPECT_GT(context.pixelsPerInch(), 0);
        VariantClear(&m_texts);
    }
}

TEST_F(PrinterFontLists, NothingFoundLeavesTheVariantUntouched)
{
    FontEnumerationContext families(nullptr);
    m_texts.vt = VT_I4;
    m_texts.lVal = 7;
    EXPECT_EQ(families.enumerateFontFamilies(m_texts), 0);
    FontEnumerationContext sizes(nullptr);
    EXPECT_EQ(sizes.enumerateFontSizes(u"Liberation Sans", m_texts), 0);
    EXPECT_EQ(m_texts.vt, VT_I4);
    EXPECT_EQ(m_texts.lVal, 7);
}

} // namespace
