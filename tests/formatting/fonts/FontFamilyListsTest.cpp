/*
 * Checks how font face names and point sizes are collected, first from hand-fed callbacks and then
 * through a printer's device context. The first tests create a FontEnumerationContext without a
 * device and call addFamily and addStyle themselves, in the place of a running enumeration. The
 * fixture tests mostly open an information context on the default printer, let the class fill a
 * VARIANT and hold the result against the families fc-list reports. They need a default printer,
 * the fc-list program and installed outline fonts. The sizes an enumeration gathers follow LC_ALL,
 * so tests that compare them set it first.
 */
#include "formatting/fonts/FontFamilyLists.h"

#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "foundation/strings/TextComparison.h"
#include "platform/base/Utf.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontFaces.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/gdi/CDC.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ReportedFamily {
    std::u16string face;
    uint8_t charSet;
    uint32_t fontType;
};

// Copies the strings out of a BSTR array and leaves the array itself with the variant. A variant
// of another type fails the test but reads as an empty list, so the caller's own comparison still
// runs.
std::vector<std::u16string> arrayTexts(VARIANT& texts)
{
    std::vector<std::u16string> result;
    EXPECT_EQ(texts.vt, VT_ARRAY | VT_BSTR);
    if (texts.vt != (VT_ARRAY | VT_BSTR))
        return result;
    LONG lower = -1;
    // Stays below a lower bound of 0 if the upper bound cannot be read, and the loop then reads
    // nothing. Three strings have the bounds 0 and 2.
    LONG upper = -1;
    EXPECT_EQ(SafeArrayGetLBound(texts.parray, 1, &lower), S_OK);
    EXPECT_EQ(lower, 0);
    (void)SafeArrayGetUBound(texts.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        BSTR text = nullptr;
        EXPECT_EQ(SafeArrayGetElement(texts.parray, &i, &text), S_OK);
        result.emplace_back(text ? text : u"");
        // SafeArrayGetElement hands out a copy of the string, which has to be freed here.
        // SysFreeString accepts null.
        SysFreeString(text);
    }
    return result;
}

// Feeds each case's families in the order given, because which of two reports of one face comes
// first is part of what is tested. The last case shows that collation is not code unit order: É
// sorts between beta and zeta, and zeta stands before Zeta.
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
        // A return of 1 keeps a GDI enumeration going. It is expected for a family that is dropped
        // too, such as one with character set 77.
        for (const ReportedFamily& family : c.reported)
            EXPECT_EQ(context.addFamily(family.face, 0x22, family.charSet, family.fontType), 1);
        std::vector<std::u16string> faces = context.takeFaceNames();
        EXPECT_EQ(faces, c.faces);
        EXPECT_TRUE(context.takeFaceNames().empty()) << "the list is emptied";
    }
}

// The Japanese list (0x0411) is the plain one with 10.5 put in between 10 and 11, so removing
// index 3 from its 17 entries must give the 16 plain ones again.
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

// The return value steers the enumeration: 1 asks for the next style, 0 ends it once the sizes are
// in. The same context takes a raster style first, which must not keep the later outline style
// from adding its sizes.
TEST(FontFamilyLists, StylesAddSizesUnlessRasterOnly)
{
    ScopedEnvironment language("LC_ALL", "en_US.UTF-8");
    FontEnumerationContext raster(nullptr);
    EXPECT_EQ(raster.addStyle(RASTER_FONTTYPE), 1) << "a raster style lets the enumeration go on";
    EXPECT_TRUE(raster.sizeTexts().empty());
    EXPECT_EQ(raster.addStyle(0), 0) << "an outline style adds the sizes and stops";
    EXPECT_EQ(raster.sizeTexts().size(), 16u);

    // Set before the second context collects its sizes, since the locale decides between 16 and 17
    // entries.
    ScopedEnvironment japanese("LC_ALL", "ja_JP.UTF-8");
    FontEnumerationContext trueType(nullptr);
    // With both flags set the TrueType flag decides, and the style counts as scalable.
    EXPECT_EQ(trueType.addStyle(TRUETYPE_FONTTYPE | RASTER_FONTTYPE), 0);
    ASSERT_EQ(trueType.sizeTexts().size(), 17u);
    EXPECT_EQ(trueType.sizeTexts()[3], u"10.5");
}

// The family names fontconfig gives its outline faces, every name of each,
// as a logical font holds them: at most 31 units.
std::set<std::u16string> fontconfigFamilies()
{
    std::set<std::u16string> names;
    // The format walks through all family names of a font and ends each with a line break. The
    // doubled backslash leaves that escape for fc-list to interpret.
    FILE* pipe = popen("fc-list --format '%{[]family{%{family}\\n}}' :outline=true", "r");
    EXPECT_NE(pipe, nullptr) << "fc-list";
    if (!pipe)
        return names;
    std::string line;
    // Kept as an int so that EOF differs from a byte of value 0xFF.
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        if (!line.empty())
            names.insert(FromUtf8(line).substr(0, LF_FACESIZE - 1));
        line.clear();
    }
    // pclose gives the exit status of the command, so a failing fc-list is not mistaken for a
    // system without fonts.
    EXPECT_EQ(pclose(pipe), 0) << "fc-list";
    return names;
}

// The lists of the default printer, as a report without a printer of its
// own offers them.
class PrinterFontLists : public ::testing::Test {
protected:
    // Without a default printer the device context stays without a handle, and the tests that need
    // one stop at their own check of dc().
    void SetUp() override
    {
        m_printer = createDefaultPrinter(1);
        if (m_printer)
            (void)m_printer->createIC(m_dc);
    }
    void TearDown() override { VariantClear(&m_texts); }
    HDC dc() const { return m_dc.GetSafeHdc(); }
    // Declared before m_dc, so the device context is destroyed while the printer object still
    // exists.
    std::unique_ptr<Printer> m_printer;
    CDC m_dc;
    // Zeroed, which is VT_EMPTY, so TearDown can clear it even when a test has stored nothing.
    VARIANT m_texts{};
};

TEST_F(PrinterFontLists, FacesAreFontconfigsFamiliesEachOnceInCollationOrder)
{
    ASSERT_NE(dc(), nullptr);
    const std::set<std::u16string> installed = fontconfigFamilies();
    ASSERT_FALSE(installed.empty());
    FontEnumerationContext context(dc());
    ASSERT_EQ(context.enumerateFontFamilies(m_texts), 1);
    const std::vector<std::u16string> faces = arrayTexts(m_texts);
    EXPECT_EQ(std::set<std::u16string>(faces.begin(), faces.end()), installed);
    // The comparison of sets above hides duplicates; equal sizes rule them out.
    EXPECT_EQ(faces.size(), installed.size()) << "each face once";
    for (size_t i = 1; i < faces.size(); ++i)
        EXPECT_LE(CompareStrings(faces[i - 1].c_str(), faces[i].c_str()), 0) << i;
}

TEST_F(PrinterFontLists, EveryListedFacePrintsAsItself)
{
    ASSERT_NE(dc(), nullptr);
    FontEnumerationContext context(dc());
    ASSERT_EQ(context.enumerateFontFamilies(m_texts), 1);
    for (const std::u16string& face : arrayTexts(m_texts)) {
        SCOPED_TRACE(ToUtf8(face));
        // A negative height asks GDI for the character height, without internal leading.
        HFONT font = CreateFontW(-200, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
        ASSERT_NE(font, nullptr);
        std::u16string requested;
        std::u16string actual;
        EXPECT_FALSE(GetFontSubstitution(font, requested, actual)) << ToUtf8(actual);
        EXPECT_EQ(requested, face);
        DeleteObject(font);
    }
}

TEST_F(PrinterFontLists, SizesOfEachFaceOfNoFaceAndOfAMissingFace)
{
    ASSERT_NE(dc(), nullptr);
    ScopedEnvironment language("LC_ALL", "en_US.UTF-8");
    const std::vector<std::u16string> standard = FontEnumerationContext::standardSizes(0x0409);
    // Every installed face is an outline face: each has the standard sizes.
    std::vector<std::pair<std::u16string, bool>> cases{{u"", true}, {u"No Face Installed By That Name", false}};
    for (const std::u16string& face : fontconfigFamilies())
        cases.emplace_back(face, true);
    for (const auto& [face, listed] : cases) {
        SCOPED_TRACE(ToUtf8(face));
        FontEnumerationContext context(dc());
        // A marker value that must survive a failed enumeration. A successful one replaces it with
        // the array.
        m_texts.vt = VT_I4;
        m_texts.lVal = 7;
        ASSERT_EQ(context.enumerateFontSizes(face, m_texts), listed ? 1 : 0);
        EXPECT_GT(context.pixelsPerInch(), 0);
        if (listed) {
            EXPECT_EQ(arrayTexts(m_texts), standard);
        } else {
            EXPECT_EQ(m_texts.vt, VT_I4);
            EXPECT_EQ(m_texts.lVal, 7);
        }
        // Frees this face's array before the next round writes its marker over the variant.
        VariantClear(&m_texts);
    }
}

// With a null device context a named face and the list of families both find nothing, return 0 and
// leave the marker 7 in place. The empty face name still succeeds on the same variant.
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
    // No face asks nothing of the device: the sizes come without one.
    ScopedEnvironment language("LC_ALL", "en_US.UTF-8");
    FontEnumerationContext noFace(nullptr);
    ASSERT_EQ(noFace.enumerateFontSizes(u"", m_texts), 1);
    EXPECT_EQ(arrayTexts(m_texts), FontEnumerationContext::standardSizes(0x0409));
}

} // namespace
