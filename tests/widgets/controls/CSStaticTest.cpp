/*
 * Checks how a static control supplies its own colours and font when it is about to be painted.
 * The request reaches the control as a reflected message; the control sets text colour, background
 * colour and font in the device context it is handed and answers with a brush. The fixture sends
 * such requests with a memory context, so the tests can read the results back from it without
 * painting.
 */
#include "widgets/controls/CSStatic.h"

#include "foundation/drawing/GdiHelpers.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/SystemColors.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to CWnd, so a request that reaches the sample through it needs no code in the
// parent.
class CSStaticTestParent : public CWnd {};

class CSStaticTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        HWND window = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_TRUE(parent.SubclassWindow(window));
        ASSERT_TRUE(sample.Create(u"AaBbYyZz", WS_VISIBLE, RECT{10, 10, 210, 60}, &parent, 300));
        dc = CreateCompatibleDC(nullptr);
    }
    // Destroying the parent takes the sample's window with it. No message loop runs here to clear
    // the temporary CWnd objects, so that is done by hand.
    void TearDown() override
    {
        DeleteDC(dc);
        parent.DestroyWindow();
        CWnd::DeleteTempMap();
    }
    // In the reflected message lParam holds the kind of control, not the window handle that
    // WM_CTLCOLORSTATIC carries.
    HBRUSH reflect(UINT colourType = CTLCOLOR_STATIC)
    {
        return reinterpret_cast<HBRUSH>(sample.SendMessage(WM_REFLECT_CTLCOLOR, reinterpret_cast<WPARAM>(dc),
                                                           colourType));
    }
    CSStaticTestParent parent;
    CSStatic sample;
    HDC dc = nullptr;
};

TEST_F(CSStaticTest, TheSampleDrawsInItsColoursOnTheFaceColour)
{
    EXPECT_EQ(sample.getBackgroundColour(), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(sample.getTextColour(), 0u);
    sample.setTextColour(RGB(200, 10, 20));
    HBRUSH brush = reflect();
    ASSERT_NE(brush, nullptr);
    LOGBRUSH logBrush{};
    ASSERT_TRUE(GetObjectW(brush, sizeof logBrush, &logBrush));
    EXPECT_EQ(logBrush.lbColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetTextColor(dc), RGB(200, 10, 20));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(reflect(CTLCOLOR_EDIT), brush); // whatever the kind of request
}

TEST_F(CSStaticTest, ThePlainParentHandsTheColourRequestToTheSample)
{
    sample.setTextColour(RGB(0, 120, 40));
    // What the static sends its parent when it paints.
    auto brush = reinterpret_cast<HBRUSH>(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                              reinterpret_cast<LPARAM>(sample.GetSafeHwnd())));
    EXPECT_EQ(brush, reflect());
    EXPECT_EQ(GetTextColor(dc), RGB(0, 120, 40));
}

TEST_F(CSStaticTest, TheFontIsGivenInTwipsAndShownInScreenPixels)
{
    LOGFONTW twips{};
    twips.lfHeight = 240; // 12 points
    twips.lfWeight = 700;
    std::u16string face = u"Liberation Serif";
    // No terminator is copied; the zeroed structure supplies it.
    std::copy(face.begin(), face.end(), twips.lfFaceName);
    sample.setFont(twips);
    LOGFONTW made{};
    ASSERT_TRUE(sample.getFont().GetLogFont(&made));
    // A negative height asks for the character height without internal leading. At 96 dots per
    // inch, 240 twips would be 240 * 96 / 1440 = 16 pixels, so -16.
    EXPECT_EQ(made.lfHeight, -twipsToScreenPixels(POINT{0, 240}).y);
    EXPECT_LT(made.lfHeight, 0);
    EXPECT_EQ(made.lfWeight, 700);
    EXPECT_EQ(std::u16string(made.lfFaceName), face);
    reflect();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), sample.getFont().GetSafeHandle());

    // Kept as a bare handle to ask about later: GetObjectType answers 0 once the font behind it is
    // deleted.
    HGDIOBJ before = sample.getFont().GetSafeHandle();
    twips.lfHeight = 480;
    sample.setFont(twips); // the previous font goes first
    EXPECT_NE(sample.getFont().GetSafeHandle(), nullptr);
    EXPECT_EQ(GetObjectType(before), 0u);
}

TEST_F(CSStaticTest, WithoutAFontTheContextKeepsItsOwn)
{
    // A font that could not be made leaves the object empty: selecting it changes nothing.
    HGDIOBJ own = GetCurrentObject(dc, OBJ_FONT);
    ASSERT_EQ(sample.getFont().GetSafeHandle(), nullptr);
    reflect();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), own);
}

} // namespace
