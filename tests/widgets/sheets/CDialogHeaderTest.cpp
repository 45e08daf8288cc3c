/*
 * Creates the header band in a 320 by 200 dialog window and checks its size, fonts and painted
 * pixels. The fixture puts a headless renderer in place before the window is made, and the tests
 * read the image it keeps for the owner, where the header is drawn at the top. Pixels are worth
 * reading only after the window has been updated and the texts set. Text is found as ink, meaning
 * a pixel that differs from the window colour, so the tests depend on areas and not on exact glyph
 * shapes.
 */
#include "widgets/sheets/CDialogHeader.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class CDialogHeaderTestOwner : public CWnd {};

class CDialogHeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previous = SetWindowRenderer(&renderer);
        HWND window = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr,
                                      nullptr, nullptr);
        // Ties the window just made to the owner object, so that the header can be created on it
        // and TearDown can destroy it through the owner.
        ASSERT_TRUE(owner.SubclassWindow(window));
    }
    // The window goes first, while its renderer is still installed. The previous renderer must be
    // back before the fixture and its renderer member are gone.
    void TearDown() override
    {
        owner.DestroyWindow();
        SetWindowRenderer(previous);
        CWnd::DeleteTempMap();
    }
    HeadlessRenderer renderer;
    WindowRenderer* previous = nullptr;
    CDialogHeaderTestOwner owner;
};

TEST_F(CDialogHeaderTest, TheHeaderStartsWithTheGivenSizesAndFace)
{
    CDialogHeader header;
    EXPECT_EQ(header.getHeight(), 60);
    EXPECT_EQ(header.getFaceName(), CString(u"Tahoma"));
    header.create(nullptr); // no sheet: nothing made
    EXPECT_EQ(header.m_hWnd, nullptr);
    header.setTexts(nullptr, u"Title", u"Subtitle"); // kept for when the window exists
    EXPECT_EQ(header.getTitle(), CString(u"Title"));
}

TEST_F(CDialogHeaderTest, ItPaintsTheWindowColourAboveAnEdgeAndItsTexts)
{
    CDialogHeader header;
    // Height and font are set before create, and the window must come up with them: 50 high and
    // with a title font of -16. A negative font height means the character height without internal
    // leading.
    header.setHeight(50);
    header.setFont(u"Liberation Sans", -16, -12);
    header.create(&owner);
    ASSERT_NE(header.m_hWnd, nullptr);
    RECT place;
    GetWindowRect(header.m_hWnd, &place);
    EXPECT_EQ(place.right - place.left, 320);
    EXPECT_EQ(place.bottom - place.top, 50);
    LOGFONTW title{};
    header.getTitleFont().GetLogFont(&title);
    EXPECT_EQ(title.lfHeight, -16);
    EXPECT_EQ(std::u16string(title.lfFaceName), u"Liberation Sans");
    UpdateWindow(owner.m_hWnd);
    header.setTexts(nullptr, u"Choose the source", u"The rows of the report come from it."); // repaints at once
    HDC image = renderer.imageOf(owner.m_hWnd);
    EXPECT_EQ(GetPixel(image, 300, 5), GetSysColor(COLOR_WINDOW));
    // Row 49 is the last of the 50 rows.
    EXPECT_EQ(GetPixel(image, 300, 49), GetSysColor(COLOR_3DFACE)); // the edge strip is not filled
    // The right and bottom limits are not part of the area searched. The header's own background
    // does not count as ink.
    auto inked = [&](int left, int top, int right, int bottom) {
        for (int x = left; x < right; ++x)
            for (int y = top; y < bottom; ++y)
                if (GetPixel(image, x, y) != GetSysColor(COLOR_WINDOW))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(10, 5, 120, 21));  // the title from the left margin
    EXPECT_TRUE(inked(20, 22, 140, 34)); // the subtitle, indented
    EXPECT_FALSE(inked(2, 5, 9, 40));    // nothing left of the margin
}

TEST_F(CDialogHeaderTest, ALongSubtitleWrapsWithinTheHeaderEvenInsideAWord)
{
    CDialogHeader header;
    header.setHeight(60);
    header.setFont(u"Liberation Sans", -16, -12);
    header.create(&owner);
    ASSERT_NE(header.m_hWnd, nullptr);
    UpdateWindow(owner.m_hWnd);
    // The path has no space to break at, so wrapping between words alone could not keep it inside
    // the 320 pixels.
    header.setTexts(nullptr, u"Source", u"/srv/reports/data/northwind/orders/by-country/summary/all-years.sqlite");
    HDC image = renderer.imageOf(owner.m_hWnd);
    // The subtitle's band: below the title, above the edge strip.
    std::vector<int> inkedRows;
    int rightmost = -1;
    // Rows 22 to 57 leave out the title above and the last two of the 60 rows. Rows are visited
    // from top to bottom, so comparing with the last entry is enough to keep each row once, and
    // front and back are the top and bottom of the ink. Ink across 20 rows or more is too tall for
    // one line of the 12-high font.
    for (int y = 22; y < 58; ++y)
        for (int x = 0; x < 320; ++x)
            if (GetPixel(image, x, y) != GetSysColor(COLOR_WINDOW)) {
                if (inkedRows.empty() || inkedRows.back() != y)
                    inkedRows.push_back(y);
                rightmost = std::max(rightmost, x);
            }
    // The checks below read the first and last entries, which an empty list does not have.
    ASSERT_FALSE(inkedRows.empty());
    // Two lines of text: the ink of the second begins well below the first's top.
    EXPECT_GE(inkedRows.back() - inkedRows.front(), 20);
    EXPECT_LT(rightmost, 320 - 2) << "nothing drawn past the header's right side";
}

} // namespace
