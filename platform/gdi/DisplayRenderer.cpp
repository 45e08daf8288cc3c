/*
 * Wraps the headless renderer's work in calls to a DisplayConnection, so that finished paints and
 * top-level window changes reach the screen. beginPaint pushes the area about to be painted, and
 * endPaint pops it and presents that part of the window's image. sync compares a window's
 * properties with those last sent, kept in m_told, and makes no call when they are equal.
 */
#include "platform/gdi/DisplayRenderer.h"

#include "platform/gdi/ImagePixels.h"
#include "platform/user/TopLevelWindows.h"
#include "platform/user/WindowGeometry.h"


HDC DisplayRenderer::beginPaint(HWND window, const RECT& update)
{
    HDC dc = HeadlessRenderer::beginPaint(window, update);
    if (!dc)
        return nullptr;
    HWND top = GetAncestor(window, GA_ROOT);
    POINT origin{};
    MapWindowPoints(window, top, &origin, 1);
    // The update rectangle is relative to window: for a child at (10, 20) in its top-level window,
    // {0, 0, 5, 5} is kept as {10, 20, 15, 25}.
    m_paintings.push_back(Painting{top, RECT{update.left + origin.x, update.top + origin.y,
                                             update.right + origin.x, update.bottom + origin.y}});
    return dc;
}

void DisplayRenderer::endPaint(HWND window, HDC dc)
{
    HeadlessRenderer::endPaint(window, dc);
    if (m_paintings.empty())
        return;
    const Painting painting = m_paintings.back();
    m_paintings.pop_back();
    sync(painting.top);
    presentImage(painting.top, painting.changed);
}

void DisplayRenderer::presentImage(HWND top, const RECT& changed)
{
    HDC image = imageOf(top);
    if (!image)
        return;
    WithImagePixels(image, [&](const unsigned char* data, int width, int height, int stride) {
        m_display.present(top, DisplayImage{data, width, height, stride}, changed);
    });
}

void DisplayRenderer::sync(HWND top)
{
    if (!IsTopLevelWindow(top))
        return;
    TopLevelProperties properties = TopLevelPropertiesOf(top);
    auto told = m_told.find(top);
    if (told != m_told.end() && told->second == properties)
        return;
    // An owner is made on the display before the window it owns.
    if (properties.owner && !m_told.count(properties.owner))
        sync(properties.owner);
    // Stored before the call, so a nested sync of the same unchanged window returns early.
    m_told[top] = properties;
    m_display.showTopLevel(top, properties);
}

void DisplayRenderer::windowChanged(HWND window)
{
    HeadlessRenderer::windowChanged(window);
    if (IsTopLevelWindow(window)) {
        // The image of a window the display shows is made now, so that all of it is to paint.
        imageOf(window);
        sync(window);
    }
}

void DisplayRenderer::windowDestroyed(HWND window)
{
    // A child or a window never announced has no entry, so the display is not asked to destroy it.
    if (m_told.erase(window))
        m_display.destroyTopLevel(window);
    std::erase_if(m_paintings, [window](const Painting& painting) { return painting.top == window; });
    HeadlessRenderer::windowDestroyed(window);
}
