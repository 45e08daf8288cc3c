// Logical fonts to OLE fonts and back.
#include "platform/com/OleFont.h"
#include "tests/foundation/fonts/FontTestSupport.h"

using namespace fonttest;

namespace {

struct OleFontReading {
    std::u16string name;
    // The raw 64-bit value of the currency type, in ten-thousandths of a point: 10 points read as
    // 100000.
    int64_t size = 0;
    SHORT weight = 0;
    SHORT charset = 0;
    BOOL italic = FALSE;
    BOOL underline = FALSE;
    BOOL strikethrough = FALSE;
};

// Collects the properties through the interface's own getters; a failing getter is reported, and
// reading goes on with the next one.
OleFontReading read(IFont& font)
{
    OleFontReading reading;
    BSTR name = nullptr;
    EXPECT_EQ(font.get_Name(&name), S_OK);
    // The length comes from the string itself. The caller owns the returned BSTR, so it is copied
    // and then freed.
    reading.name.assign(name, SysStringLen(name));
    SysFreeString(name);
    CY size{};
    EXPECT_EQ(font.get_Size(&size), S_OK);
    reading.size = size.int64;
    EXPECT_EQ(font.get_Weight(&reading.weight), S_OK);
    EXPECT_EQ(font.get_Charset(&reading.charset), S_OK);
    EXPECT_EQ(font.get_Italic(&reading.italic), S_OK);
    EXPECT_EQ(font.get_Underline(&reading.underline), S_OK);
    EXPECT_EQ(font.get_Strikethrough(&reading.strikethrough), S_OK);
    return reading;
}

TEST_F(FontManagerTest, OleFontsCarryTheScreenFaceAndPointSizes)
{
    struct Case {
        const char16_t* face;
        int32_t size;
        uint16_t italic, underline, strikeOut, weight;
        const char16_t* screenFace;
        int64_t currency;   // ten-thousandths of a point
        int32_t sizeBack;   // whole points, rounded to even, in twips
    };
    // Twenty twips make a point, so 210 twips are 10.5 points, or 105000. On the way back halves
    // go to the even number: 10.5 becomes 10 points, 200 twips, and 11.5 becomes 12, 240 twips.
    // Seven twips are 0.35 points and come back as 0.
    const Case cases[] = {
        {u"Liberation Sans", 200, 0, 0, 0, 400, u"Liberation Sans", 100000, 200},
        {u"Liberation Serif", 210, 1, 0, 1, 700, u"Liberation Serif", 105000, 200},
        {u"Liberation Serif", 230, 0, 1, 0, 400, u"Liberation Serif", 115000, 240},
        {u"Liberation Mono", 7, 0, 0, 0, 100, u"Liberation Mono", 3500, 0},
        {u"Lumora Missing Face", 240, 0, 0, 0, 400, nullptr, 120000, 240},
    };
    DisplayPrinter printer;
    FontManager manager(&printer);
    for (const Case& c : cases) {
        LogicalFont* font = manager.getFont(c.face, 0, 0, c.size, c.italic, c.underline, c.strikeOut, c.weight);
        ASSERT_NE(font, nullptr) << c.size;
        IFont* ole = font->createOleFont();
        ASSERT_NE(ole, nullptr) << c.size;
        const OleFontReading reading = read(*ole);
        // The screen's choice for a missing face is the same the printer made.
        const std::u16string screenFace = c.screenFace ? c.screenFace : font->getActualFaceName().str();
        EXPECT_EQ(reading.name, screenFace) << c.size;
        EXPECT_NE(reading.name, u"Lumora Missing Face");
        EXPECT_EQ(reading.size, c.currency) << c.size;
        EXPECT_EQ(reading.weight, c.weight) << c.size;
        EXPECT_EQ(reading.charset, DEFAULT_CHARSET) << c.size;
        EXPECT_EQ(reading.italic, c.italic) << c.size;
        EXPECT_EQ(reading.underline, c.underline) << c.size;
        EXPECT_EQ(reading.strikethrough, c.strikeOut) << c.size;

        LogicalFont* back = manager.getFontFromOleFont(ole);
        ASSERT_NE(back, nullptr) << c.size;
        EXPECT_EQ(back->getFace()->getName(), CString(screenFace));
        // An OLE font has no pitch or family, so the face found on the way back has 0 for both.
        EXPECT_EQ(back->getFace()->getPitchAndFamily(), 0u);
        EXPECT_TRUE(back->matches(c.sizeBack, c.italic, c.underline, c.strikeOut, c.weight)) << c.size;
        // createOleFont hands its caller a reference to release. The font found from it belongs to
        // the manager and is not released here.
        ole->Release();
    }
}

TEST_F(FontManagerTest, AnOleFontWhoseSizeIsNoPointCountGivesNoFont)
{
    Printer noDevice;
    FontManager manager(&noDevice);
    EXPECT_EQ(manager.getFontFromOleFont(nullptr), nullptr);
    // 40000 points in ten-thousandths, a count too large for a signed 16-bit number. OLE itself
    // accepts it, so the refusal comes from the manager.
    FONTDESC description{sizeof(FONTDESC), const_cast<LPOLESTR>(u"Liberation Sans"), CY{40000LL * 10000}, 400, 1,
                         FALSE, FALSE, FALSE};
    IFont* huge = nullptr;
    ASSERT_EQ(OleCreateFontIndirect(&description, IID_IFont, reinterpret_cast<void**>(&huge)), S_OK);
    EXPECT_EQ(manager.getFontFromOleFont(huge), nullptr);
    // Both refusals come before any face is made.
    EXPECT_EQ(manager.getFaces().getSize(), 0);
    huge->Release();
}

} // namespace
