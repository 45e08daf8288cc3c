// The style preview holds the bitmap it is given, knows its size from its
// header, and draws the whole of it stretched over the item's rectangle.
#include "designer/experts/VSampleStyleWnd.h"

#include "designer/experts/VRptWizCrossTabStylePageModel.h"
#include "foundation/drawing/SysColorBitmap.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Painting.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF Untouched = 0x00FF00FF;

class VSampleStyleWndTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
    }
    void TearDown() override { AfxSetResourceHandle(m_previousResources); }

    // A picture of `width` x `height` on the untouched colour, and its context.
    struct Picture {
        Picture(int width, int height)
        {
            HDC screen = GetDC(nullptr);
            dc = CreateCompatibleDC(screen);
            bitmap = CreateCompatibleBitmap(screen, width, height);
            ReleaseDC(nullptr, screen);
            previous = SelectObject(dc, bitmap);
            const RECT all{0, 0, width, height};
            HBRUSH brush = CreateSolidBrush(Untouched);
            FillRect(dc, &all, brush);
            DeleteObject(brush);
        }
        ~Picture()
        {
            SelectObject(dc, previous);
            DeleteObject(bitmap);
            DeleteDC(dc);
        }
        Picture(const Picture&) = delete;
        Picture& operator=(const Picture&) = delete;
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previous = nullptr;
    };

    static void draw(VSampleStyleWnd& preview, HDC dc, const RECT& rect)
    {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.hDC = dc;
        item.rcItem = rect;
        preview.DrawItem(&item);
    }

private:
    HINSTANCE m_previousResources = nullptr;
};

TEST_F(VSampleStyleWndTest, TheBitmapIsDrawnWholeStretchedOverTheItem)
{
    const UINT id = VRptWizCrossTabStylePageModel::FirstPreviewId + 1;
    VSampleStyleWnd preview;
    preview.setSampleBitmap(id);
    ASSERT_TRUE(preview.showsBitmap());
    // The same bitmap read by itself: its size and its pixels to compare with.
    HBITMAP source = LoadBitmapResource(ModuleInstanceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(id)));
    ASSERT_NE(source, nullptr);
    BITMAP header{};
    ASSERT_NE(GetObjectW(source, sizeof header, &header), 0);
    EXPECT_EQ(preview.getBitmapWidth(), header.bmWidth);
    EXPECT_EQ(preview.getBitmapHeight(), header.bmHeight);
    const int width = header.bmWidth;
    const int height = header.bmHeight;
    HDC sourceDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(sourceDc, source);

    // Twice the size, placed 4 pixels in: each source pixel covers two by two.
    Picture picture(2 * width + 8, 2 * height + 8);
    draw(preview, picture.dc, RECT{4, 4, 4 + 2 * width, 4 + 2 * height});
    for (const POINT at : {POINT{0, 0}, POINT{width - 1, height - 1}, POINT{width / 2, height / 3}}) {
        SCOPED_TRACE(at.x * 1000 + at.y);
        const COLORREF expected = GetPixel(sourceDc, at.x, at.y);
        EXPECT_EQ(GetPixel(picture.dc, 4 + 2 * at.x, 4 + 2 * at.y), expected);
        EXPECT_EQ(GetPixel(picture.dc, 5 + 2 * at.x, 5 + 2 * at.y), expected);
    }
    // Outside the item nothing is drawn.
    EXPECT_EQ(GetPixel(picture.dc, 2, 2), Untouched);
    EXPECT_EQ(GetPixel(picture.dc, 2 * width + 6, 2 * height + 6), Untouched);
    SelectObject(sourceDc, old);
    DeleteDC(sourceDc);
    DeleteObject(source);
}

TEST_F(VSampleStyleWndTest, NoBitmapDrawsNothing)
{
    VSampleStyleWnd preview;
    preview.setSampleBitmap(VRptWizCrossTabStylePageModel::FirstPreviewId + 1);
    ASSERT_TRUE(preview.showsBitmap());
    // 0, and an id the resources lack, drop the bitmap held.
    for (const UINT id : {0u, 1u}) {
        SCOPED_TRACE(id);
        preview.setSampleBitmap(id);
        EXPECT_FALSE(preview.showsBitmap());
        EXPECT_EQ(preview.getBitmapWidth(), 0);
        Picture picture(20, 20);
        draw(preview, picture.dc, RECT{0, 0, 20, 20});
        EXPECT_EQ(GetPixel(picture.dc, 10, 10), Untouched);
    }
}

} // namespace
