/*
 * Tests painting a tree of windows into an off-screen image and writing it as PNG. The fixture
 * installs its renderer, then builds a red top-level window with a blue panel and, inside that, a
 * green button; paintToPng makes the windows paint and imageOf hands out the resulting context for
 * pixel checks. Image coordinates count from the top-level window's corner. The renderer must be
 * in place before the first window is made and stay until the last is destroyed.
 */
#include "platform/gdi/HeadlessRenderer.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Windows of this class fill their client area with the colour kept in their user data.
LRESULT headlessRendererTestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    // The user data is read at each paint, so changing it takes effect at the next one.
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(window, GWLP_USERDATA)));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
}

class HeadlessRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = SetWindowRenderer(&renderer);
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = headlessRendererTestProcedure;
        windowClass.lpszClassName = u"LumoraHeadlessRendererWindow";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        // The rectangles are edges, not sizes. The top window is 100 x 60, the panel 50 x 40 at
        // (10, 10), and the button 10 x 10 at (5, 5) within the panel, thus at (15, 15) in the
        // image.
        top = make(nullptr, WS_POPUP | WS_VISIBLE, {300, 200, 400, 260}, RGB(255, 0, 0));
        panel = make(top, WS_CHILD | WS_VISIBLE, {10, 10, 60, 50}, RGB(0, 0, 255));
        button = make(panel, WS_CHILD | WS_VISIBLE, {5, 5, 15, 15}, RGB(0, 255, 0));
    }
    void TearDown() override
    {
        // Destroying the top window takes its children along; the class can be unregistered only
        // when no window uses it.
        DestroyWindow(top);
        EXPECT_TRUE(UnregisterClassW(u"LumoraHeadlessRendererWindow", nullptr));
        SetWindowRenderer(previous);
    }
    static HWND make(HWND parent, DWORD style, RECT rect, COLORREF colour)
    {
        HWND window = CreateWindowExW(0, u"LumoraHeadlessRendererWindow", u"", style, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
        // The colour is stored after creation, so a paint during CreateWindowExW would not see it
        // yet.
        SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
        return window;
    }
    HeadlessRenderer renderer;
    WindowRenderer* previous = nullptr;
    HWND top = nullptr;
    HWND panel = nullptr;
    HWND button = nullptr;
};

TEST_F(HeadlessRendererTest, ChildrenArePaintedInPlaceOverTheirParents)
{
    std::filesystem::path png = std::filesystem::temp_directory_path() / "lumora-headless-renderer.png";
    // Asking for the innermost window still paints the whole top-level window around it.
    ASSERT_TRUE(renderer.paintToPng(button, png.string().c_str()));
    HDC image = renderer.imageOf(button);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(renderer.imageOf(panel), image); // one image for the top-level window
    struct Case {
        int x;
        int y;
        COLORREF expected;
    };
    // The points sit on both sides of the edges: the panel covers x 10 to 59 and y 10 to 49, so
    // (59, 49) is blue and (60, 50) red again.
    const Case cases[] = {{0, 0, RGB(255, 0, 0)},  {99, 59, RGB(255, 0, 0)}, {10, 10, RGB(0, 0, 255)},
                          {59, 49, RGB(0, 0, 255)}, {15, 15, RGB(0, 255, 0)}, {24, 24, RGB(0, 255, 0)},
                          {25, 25, RGB(0, 0, 255)}, {60, 50, RGB(255, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(GetPixel(image, c.x, c.y), c.expected);
    }
    std::ifstream written(png, std::ios::binary);
    char signature[8] = {};
    written.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(png);
}

TEST_F(HeadlessRendererTest, AMovedChildLeavesItsParentsBackgroundBehindAndASizedWindowGetsANewImage)
{
    ASSERT_TRUE(renderer.paintToPng(top, "/dev/null"));
    // The new colour tells a fresh background from the old one: (12, 12) lay in the panel before
    // the move and must now show the parent's current colour.
    SetWindowLongPtrW(top, GWLP_USERDATA, static_cast<LONG_PTR>(RGB(9, 9, 9)));
    ASSERT_TRUE(MoveWindow(panel, 40, 5, 50, 40, TRUE));
    ASSERT_TRUE(renderer.paintToPng(top, "/dev/null"));
    HDC image = renderer.imageOf(top);
    EXPECT_EQ(GetPixel(image, 12, 12), RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(image, 41, 6), RGB(0, 0, 255));

    // Larger than the former 100 x 60, so (149, 79) exists only in an image of the new size.
    ASSERT_TRUE(SetWindowPos(top, nullptr, 0, 0, 150, 80, SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_TRUE(renderer.paintToPng(top, "/dev/null"));
    // Asked for again, because the context from before the resize may no longer be the window's
    // image.
    image = renderer.imageOf(top);
    EXPECT_EQ(GetPixel(image, 149, 79), RGB(9, 9, 9));
    EXPECT_FALSE(renderer.paintToPng(reinterpret_cast<HWND>(0x42), "/dev/null"));
}

TEST_F(HeadlessRendererTest, TheDefaultBackgroundIsTheFaceColour)
{
    // Starts at x = 70, clear of the panel that ends at 60, so the pixel at (75, 15) belongs to
    // this window alone.
    HWND plain = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 70, 10, 20, 20, top, nullptr, nullptr,
                                 nullptr);
    ASSERT_TRUE(renderer.paintToPng(plain, "/dev/null"));
    EXPECT_EQ(GetPixel(renderer.imageOf(plain), 75, 15), GetSysColor(COLOR_3DFACE));
}

} // namespace
