/*
 * Tests helper functions around GDI: twips mappings, conversions between twips and screen pixels,
 * Uniscribe text, information contexts, bitmap resources, placeable metafiles and registry values.
 * Screen resolution, resource module and registry key are state outside the functions, so a test
 * sets them up before the call. The table behind twipsOfPixelsX and twipsOfPixelsY is filled once
 * and kept, so an earlier test can influence a later one. Bitmap and metafile input is built byte
 * by byte in memory by smallDib and placeable.
 */
#include "foundation/drawing/GdiHelpers.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/registry/Registry.h"
#include "tests/foundation/drawing/PortTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using porttest::Canvas;
using porttest::DisplayResolution;

// The zoom scales the resolution before any point is converted: 300 dpi at 150 percent are 450
// pixels per inch, so 2880 twips, two inches, become 900.
struct TwipsMappingCase {
    int32_t dpi;
    int32_t zoomPercent;
    POINT twips;
    POINT pixels;
};

class TwipsMappingTest : public ::testing::TestWithParam<TwipsMappingCase> {};

INSTANTIATE_TEST_SUITE_P(Zooms, TwipsMappingTest,
                         ::testing::Values(TwipsMappingCase{96, 100, {1440, 720}, {96, 48}},
                                           TwipsMappingCase{96, 200, {1440, 720}, {192, 96}},
                                           TwipsMappingCase{96, 50, {1440, 720}, {48, 24}},
                                           TwipsMappingCase{300, 150, {1440, 2880}, {450, 900}},
                                           // 96 * 33 / 100 = 31.68 is cut to 31 units per inch.
                                           TwipsMappingCase{96, 33, {1440, 2880}, {31, 62}}));

TEST_P(TwipsMappingTest, OneLogicalUnitIsATwipAtTheZoom)
{
    const TwipsMappingCase& c = GetParam();
    auto dc = porttest::displayIC(c.dpi);
    ASSERT_NE(dc, nullptr);
    setTwipsMapping(dc->m_hDC, c.zoomPercent);
    EXPECT_EQ(GetMapMode(dc->m_hDC), MM_ANISOTROPIC);
    // LPtoDP overwrites the point it is given, so it works on a copy of the constant row.
    POINT point = c.twips;
    LPtoDP(dc->m_hDC, &point, 1);
    EXPECT_EQ(point, c.pixels);
}

TEST(ScreenPixelsTest, TwipsAndPixelsConvertThroughTheDisplay)
{
    DisplayResolution resolution(120);
    EXPECT_EQ(twipsToScreenPixels({1440, 720}), (POINT{120, 60}));
    EXPECT_EQ(twipsToScreenPixels({-1440, 0}), (POINT{-120, 0}));
    // This helper hands out a bare handle, which the caller has to delete.
    HDC dc = createDisplayTwipsIC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
    DeleteDC(dc);
}

// Negative counts become 0 on each axis by itself, so (-1, 4) gives (0, 60). The largest count
// shows that the result outgrows 16 bits: 32767 * 15 = 491505.
struct PixelsToTwipsCase {
    int16_t x;
    int16_t y;
    POINT twips;
};

class ScreenPixelsToTwipsTest : public ::testing::TestWithParam<PixelsToTwipsCase> {};

INSTANTIATE_TEST_SUITE_P(NinetySixDpi, ScreenPixelsToTwipsTest,
                         ::testing::Values(PixelsToTwipsCase{3, 2, {45, 30}}, PixelsToTwipsCase{0, 0, {0, 0}},
                                           PixelsToTwipsCase{-5, -5, {0, 0}}, PixelsToTwipsCase{-1, 4, {0, 60}},
                                           PixelsToTwipsCase{32767, 1, {491505, 15}}));

TEST_P(ScreenPixelsToTwipsTest, ResultsAreNeverNegative)
{
    const PixelsToTwipsCase& c = GetParam();
    DisplayResolution resolution(96);
    EXPECT_EQ(screenPixelsToTwips(c.x, c.y), c.twips);
}

TEST(TwipsOfPixelsTest, SmallCountsComeFromTheTableLargerOnesAreConverted)
{
    {
        // The expected 15 and 75 hold only if the table is filled at 96 dpi. A test that ran
        // earlier and asked for a small count at another resolution would change them.
        DisplayResolution resolution(96);
        EXPECT_EQ(twipsOfPixelsX(0), 0);
        EXPECT_EQ(twipsOfPixelsY(0), 0);
        EXPECT_EQ(twipsOfPixelsX(1), 15);
        EXPECT_EQ(twipsOfPixelsY(1), 15);
        EXPECT_EQ(twipsOfPixelsX(5), 75);
        EXPECT_EQ(twipsOfPixelsX(7), 105);
        EXPECT_EQ(twipsOfPixelsY(7), 105);
    }
    // The table keeps the display it was filled on; counts above five are
    // converted on the display of the moment: 7 * 1440 / 192 = 52.5.
    DisplayResolution finer(192);
    EXPECT_EQ(twipsOfPixelsX(1), 15);
    EXPECT_EQ(twipsOfPixelsY(5), 75);
    EXPECT_EQ(twipsOfPixelsX(7), 53);
    EXPECT_EQ(twipsOfPixelsY(7), 53);
}

TEST(TwipsOfPixelsTest, AnyPixelIsAtLeastATwip)
{
    // Fills the table at the ordinary resolution first. Run alone without this call, the test
    // could leave a table made at 20000 dpi to whatever runs next.
    twipsOfPixelsX(1);
    DisplayResolution veryFine(20000);
    // 6 * 1440 / 20000 = 0.43 twips.
    EXPECT_EQ(twipsOfPixelsX(6), 1);
    EXPECT_EQ(twipsOfPixelsY(6), 1);
}

// Gives its tests a canvas with a 16-unit font selected and a transparent background, so that only
// the glyphs leave ink.
class ScriptStringHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvas.ready());
        font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0,
                           u"Liberation Sans");
        ASSERT_NE(font, nullptr);
        previous = SelectObject(dc(), font);
        SetBkMode(dc(), TRANSPARENT);
    }
    void TearDown() override
    {
        // The old font goes back first, because a GDI font should not be deleted while a context
        // still holds it.
        SelectObject(dc(), previous);
        DeleteObject(font);
    }
    HDC dc() { return canvas.dc().m_hDC; }

    Canvas canvas{300, 60};
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
};

TEST_F(ScriptStringHelpersTest, AStringIsDrawnWithinItsClip)
{
    RECT clip{0, 0, 25, 60};
    ASSERT_TRUE(drawUniscribeString(dc(), 2, 5, u"Clipped string", &clip, ETO_CLIPPED));
    EXPECT_GT(canvas.inkCount({0, 0, 25, 60}), 0);
    EXPECT_EQ(canvas.inkCount({25, 0, 300, 60}), 0);

    // Without clearing, ink from the first string would remain and be counted for the second.
    canvas.clear();
    ASSERT_TRUE(drawUniscribeString(dc(), 2, 5, u"Whole string", nullptr, 0));
    // The same region that had to be empty under the clip must now hold ink, which shows that the
    // clip did the cutting and not a short text.
    EXPECT_GT(canvas.inkCount({25, 0, 300, 60}), 0);

    EXPECT_FALSE(drawUniscribeString(dc(), 2, 5, u"", nullptr, 0));
    EXPECT_FALSE(drawUniscribeString(dc(), 2, 5, nullptr, nullptr, 0));
    EXPECT_FALSE(drawUniscribeString(nullptr, 2, 5, u"text", nullptr, 0));
}

TEST_F(ScriptStringHelpersTest, TabsStopWhereTheStopsSay)
{
    const std::u16string text = u"a\tb";
    auto length = static_cast<int32_t>(text.size());
    const int32_t near[] = {100};
    const int32_t far[] = {200};
    SIZE atNear = measureUniscribeStringWithTabs(dc(), text.c_str(), length, 1, near);
    SIZE atFar = measureUniscribeStringWithTabs(dc(), text.c_str(), length, 1, far);
    // The letter after the tab begins at the stop, so moving the stop by 100 moves the end of the
    // text by exactly 100. Everything else in the two widths is equal and cancels out.
    EXPECT_EQ(atFar.cx - atNear.cx, 100);
    EXPECT_GT(atNear.cx, 100);
    EXPECT_GT(atNear.cy, 10);

    // Drawing gives the measured width and puts the 'b' after the stop.
    EXPECT_EQ(drawUniscribeStringWithTabs(dc(), 0, 5, text.c_str(), length, 1, near, 0), atNear.cx);
    // Between the end of the first letter and the stop at 100 nothing may be drawn.
    EXPECT_EQ(canvas.inkCount({20, 0, 100, 60}), 0);
    EXPECT_GT(canvas.inkCount({100, 0, atNear.cx + 2, 60}), 0);

    // Without stops the tabs fall every eight average character widths.
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc(), &metrics));
    SIZE byDefault = measureUniscribeStringWithTabs(dc(), text.c_str(), length, 0, nullptr);
    EXPECT_GT(byDefault.cx, 8 * metrics.tmAveCharWidth);

    // A length of 0 gives an empty size and a width of 0, even though the text pointer is valid.
    EXPECT_EQ(measureUniscribeStringWithTabs(dc(), text.c_str(), 0, 1, near), (SIZE{0, 0}));
    EXPECT_EQ(drawUniscribeStringWithTabs(dc(), 0, 0, text.c_str(), 0, 1, near, 0), 0);
}

TEST(CreateICTest, TheContextIsAttachedToAnEmptyObject)
{
    DisplayResolution resolution(96);
    CDC dc;
    ASSERT_TRUE(createIC(dc, u"DISPLAY", nullptr, nullptr, nullptr));
    EXPECT_NE(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    HDC first = dc.GetSafeHdc();
    // An object that already holds a context is refused and keeps its handle; replacing it would
    // lose the first context without deleting it.
    EXPECT_FALSE(createIC(dc, u"DISPLAY", nullptr, nullptr, nullptr));
    EXPECT_EQ(dc.GetSafeHdc(), first);

    CDC unknown;
    EXPECT_FALSE(createIC(unknown, u"WINSPOOL", u"No Such Printer Anywhere", nullptr, nullptr));
    EXPECT_EQ(unknown.GetSafeHdc(), nullptr);
}

// A 2 x 2 bitmap resource of 24 bits, red over blue.
std::vector<BYTE> smallDib()
{
    // Two 24-bit pixels take 6 bytes, padded to 8 because rows end on a 4-byte boundary. Two rows
    // make 16 bytes after the header.
    std::vector<BYTE> bytes(sizeof(BITMAPINFOHEADER) + 2 * 8);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 2;
    // A positive height means that rows are stored from the bottom up. Within a pixel the order is
    // blue, green, red.
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::memcpy(bytes.data(), &header, sizeof header);
    BYTE* rows = bytes.data() + sizeof header;
    // Bottom row first: blue, then the red top row; rows padded to 8 bytes.
    const BYTE bottom[] = {255, 0, 0, 255, 0, 0, 0, 0};
    const BYTE top[] = {0, 0, 255, 0, 0, 255, 0, 0};
    std::memcpy(rows, bottom, 8);
    std::memcpy(rows + 8, top, 8);
    return bytes;
}

TEST(LoadBitmapTest, BitmapsComeFromTheCurrentResourceModule)
{
    HMODULE module = RegisterModuleImage(u"/gdi-helpers-test-image", nullptr);
    std::vector<BYTE> dib = smallDib();
    ASSERT_TRUE(RegisterBinaryResource(module, RT_BITMAP, MAKEINTRESOURCEW(101), dib.data(),
                                       static_cast<DWORD>(dib.size())));
    // Twelve bytes end inside the 40-byte header, so this resource cannot describe a bitmap.
    ASSERT_TRUE(RegisterBinaryResource(module, RT_BITMAP, u"damaged", dib.data(), 12));
    HINSTANCE previous = AfxGetResourceHandle();
    // loadBitmap looks in the module set here, which is shared state; the previous handle is put
    // back before the image's resources are unregistered.
    AfxSetResourceHandle(module);

    CBitmap bitmap;
    EXPECT_TRUE(loadBitmap(bitmap, MAKEINTRESOURCEW(101)));
    BITMAP info{};
    ASSERT_GT(bitmap.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    // The object already owns a bitmap, so the second load is refused, like createIC on a context
    // in use.
    EXPECT_FALSE(loadBitmap(bitmap, MAKEINTRESOURCEW(101)));

    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap* old = memory.SelectObject(&bitmap);
    // Top left must be red and bottom right blue; swapped rows or swapped colour bytes would both
    // show here.
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(1, 1), RGB(0, 0, 255));
    // The bitmap leaves the context before either is destroyed.
    memory.SelectObject(old);

    CBitmap missing;
    EXPECT_FALSE(loadBitmap(missing, MAKEINTRESOURCEW(102)));
    EXPECT_FALSE(loadBitmap(missing, u"DAMAGED"));
    EXPECT_EQ(missing.GetSafeHandle(), nullptr);

    AfxSetResourceHandle(previous);
    UnregisterBinaryResources(module);
}

// Writes the low byte first, as metafiles store numbers: 0x041B becomes 1B 04. putDword builds on
// it with the low word first.
void putWord(std::vector<BYTE>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<BYTE>(value & 0xFF));
    bytes.push_back(static_cast<BYTE>(value >> 8));
}

void putDword(std::vector<BYTE>& bytes, uint32_t value)
{
    putWord(bytes, static_cast<uint16_t>(value & 0xFFFF));
    putWord(bytes, static_cast<uint16_t>(value >> 16));
}

// A placeable header over a 16-bit metafile holding one rectangle.
std::vector<BYTE> placeable(uint32_t signature, int16_t right, int16_t bottom, uint16_t unitsPerInch)
{
    std::vector<BYTE> bytes;
    putDword(bytes, signature);
    putWord(bytes, 0);
    for (int16_t value : {int16_t{0}, int16_t{0}, right, bottom})
        putWord(bytes, static_cast<uint16_t>(value));
    putWord(bytes, unitsPerInch);
    putDword(bytes, 0);
    // This word, the header's checksum, stays 0 and does not match the words before it. The
    // metafiles below are accepted nevertheless, so the helper does not insist on it. The
    // placeable header ends here after 22 bytes.
    putWord(bytes, 0);
    // The metafile header: type, header words, version, size in words,
    // objects, largest record, unused.
    putWord(bytes, 1);
    putWord(bytes, 9);
    putWord(bytes, 0x300);
    // Sizes count 16-bit words: 9 for this header, 7 for the rectangle record and 3 for the end
    // record, 19 in all.
    putDword(bytes, 9 + 7 + 3);
    putWord(bytes, 0);
    putDword(bytes, 7);
    putWord(bytes, 0);
    // Rectangle(0, 0, right, bottom): size, function, bottom, right, top, left.
    putDword(bytes, 7);
    putWord(bytes, 0x041B);
    // Record arguments are stored in the reverse of the call's order, so bottom comes first and
    // left last.
    for (int16_t value : {bottom, right, int16_t{0}, int16_t{0}})
        putWord(bytes, static_cast<uint16_t>(value));
    // End of file.
    putDword(bytes, 3);
    putWord(bytes, 0);
    return bytes;
}

TEST(PlaceableMetafileTest, TheBoundingBoxGivesThePictureItsSize)
{
    // The frame follows from the box divided by units per inch. In the last row 1000 * 1440 / 2540
    // = 566.9 is cut to 566 twips, and 566 * 2540 / 1440 = 998.4 ends as 998 instead of 1000.
    struct Case {
        int16_t right;
        int16_t bottom;
        uint16_t unitsPerInch;
        LONG frameWidth;  // 0.01 mm
        LONG frameHeight;
    } cases[] = {
        {1440, 720, 1440, 2540, 1270},  // an inch by half an inch
        {576, 1152, 576, 2540, 5079},   // 576 units per inch
        {1000, 1000, 2540, 998, 998},   // 0.01 mm units: 566 twips, cut
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = placeable(0x9AC6CDD7, c.right, c.bottom, c.unitsPerInch);
        HENHMETAFILE metafile = createEnhMetafileFromPlaceable(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_NE(metafile, nullptr) << c.right;
        ENHMETAHEADER header{};
        ASSERT_GT(GetEnhMetaFileHeader(metafile, sizeof header, &header), 0u);
        EXPECT_EQ(header.rclFrame.right - header.rclFrame.left, c.frameWidth) << c.right;
        EXPECT_EQ(header.rclFrame.bottom - header.rclFrame.top, c.frameHeight) << c.right;
        // The returned metafile belongs to the caller.
        DeleteEnhMetaFile(metafile);
    }
}

TEST(PlaceableMetafileTest, DataThatIsNotAPlaceableMetafileGivesNothing)
{
    std::vector<BYTE> good = placeable(0x9AC6CDD7, 1440, 1440, 1440);
    // The first 22 bytes are the placeable header alone, with no metafile behind it.
    std::vector<BYTE> headerOnly(good.begin(), good.begin() + 22);
    std::vector<BYTE> otherSignature = placeable(0x9AC6CDD8, 1440, 1440, 1440);
    // Units per inch is a divisor in the size, so 0 has to be turned away.
    std::vector<BYTE> noUnits = placeable(0x9AC6CDD7, 1440, 1440, 0);
    for (const std::vector<BYTE>* bytes : {&headerOnly, &otherSignature, &noUnits})
        EXPECT_EQ(createEnhMetafileFromPlaceable(bytes->data(), static_cast<uint32_t>(bytes->size())), nullptr);
    EXPECT_EQ(createEnhMetafileFromPlaceable(nullptr, 100), nullptr);
}

TEST(RegistryDwordTest, OnlyAFourByteDwordIsRead)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Lumora Tests\\GdiHelpers", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Stored low byte first, these bytes read as 0x12345678. The binary value has the same four
    // bytes, so only its type can make the read fail.
    const BYTE number[] = {0x78, 0x56, 0x34, 0x12};
    const char16_t text[] = u"1234";
    ASSERT_EQ(RegSetValueExW(key, u"Number", 0, REG_DWORD, number, 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Binary", 0, REG_BINARY, number, 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);

    struct Case {
        const char16_t* name;
        bool found;
        DWORD value;
    } cases[] = {{u"Number", true, 0x12345678}, {u"Binary", false, 7}, {u"Text", false, 7}, {u"Missing", false, 7}};
    for (const Case& c : cases) {
        // The preset 7 must survive a failed read, which lets a caller put a default in the
        // variable before asking.
        DWORD value = 7;
        EXPECT_EQ(readRegistryDword(key, c.name, value), c.found);
        EXPECT_EQ(value, c.value);
    }
    RegCloseKey(key);
    // The key lives in the user's registry and would outlast the test, so it is removed once its
    // handle is closed.
    RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Lumora Tests\\GdiHelpers");
}

} // namespace
