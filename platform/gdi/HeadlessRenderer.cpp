/*
 * Paints windows into memory bitmaps, one for each top-level window, found by its handle in
 * m_images. The painting calls reach the bitmap through imageOf, which makes it on first use and
 * again when the window's size has changed. A child window has no image of its own: beginPaint
 * shifts and clips the top-level window's context for it, and endPaint must follow to undo that.
 */
#include "platform/gdi/HeadlessRenderer.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Regions.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

HeadlessRenderer::~HeadlessRenderer()
{
    for (auto& [window, image] : m_images)
        release(image);
}

// GetParent gives the owner for a popup, so the WS_CHILD test is needed to stop there: an owned
// dialog keeps an image of its own.
HWND HeadlessRenderer::topLevelOf(HWND window)
{
    while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) && GetParent(window))
        window = GetParent(window);
    return window;
}

void HeadlessRenderer::release(Image& image)
{
    if (!image.dc)
        return;
    // A bitmap cannot be deleted while it is selected, so the context first gets its previous one
    // back. Clearing the record at the end makes a second release do nothing.
    SelectObject(image.dc, image.previous);
    DeleteObject(image.bitmap);
    DeleteDC(image.dc);
    image = Image{};
}

HDC HeadlessRenderer::imageOf(HWND window)
{
    HWND top = topLevelOf(window);
    RECT rect;
    if (!top || !GetWindowRect(top, &rect))
        return nullptr;
    // An empty window still gets one pixel, so that it has a context to paint on.
    SIZE size{std::max<LONG>(rect.right - rect.left, 1), std::max<LONG>(rect.bottom - rect.top, 1)};
    Image& image = m_images[top];
    if (image.dc && image.size == size)
        return image.dc;
    release(image);
    // The bitmap is made to match the screen context, since a new memory context starts with a
    // monochrome bitmap and would pass that format on.
    HDC screen = GetDC(nullptr);
    image.bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    ReleaseDC(nullptr, screen);
    image.dc = CreateCompatibleDC(nullptr);
    image.previous = SelectObject(image.dc, image.bitmap);
    image.size = size;
    // A new image holds nothing yet: all of the window is to paint.
    InvalidateRect(top, nullptr, TRUE);
    return image.dc;
}

HDC HeadlessRenderer::beginPaint(HWND window, const RECT& update)
{
    HDC dc = imageOf(window);
    if (!dc)
        return nullptr;
    POINT origin;
    MapWindowPoints(window, topLevelOf(window), &origin, 1);
    SaveDC(dc);
    // The origin moves before the clip is set, as update is in the window's own coordinates. For a
    // child at (10, 20), an update of (0, 0, 5, 5) clips the image to (10, 20, 15, 25).
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    IntersectClipRect(dc, update.left, update.top, update.right, update.bottom);
    return dc;
}

void HeadlessRenderer::endPaint(HWND, HDC dc)
{
    RestoreDC(dc, -1);
}

void HeadlessRenderer::eraseBackground(HWND, HDC dc, const RECT& update)
{
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
    FillRect(dc, &update, face);
    DeleteObject(face);
}

void HeadlessRenderer::windowChanged(HWND window)
{
    // Only an image that already exists is refitted; a window not painted so far gets none here.
    if (topLevelOf(window) == window && m_images.count(window))
        imageOf(window);
}

void HeadlessRenderer::windowDestroyed(HWND window)
{
    auto found = m_images.find(window);
    if (found == m_images.end())
        return;
    release(found->second);
    m_images.erase(found);
}

bool HeadlessRenderer::paintToPng(HWND window, const char* path)
{
    HWND top = topLevelOf(window);
    // This comes before the redraw because a newly made image invalidates the whole window, which
    // RedrawWindow then paints.
    HDC dc = imageOf(top);
    if (!dc)
        return false;
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return WriteDCToPng(dc, path);
}
