/*
 * Replaces the resource handle, window renderer and event source for one dialog run, and captures
 * the dialog's final look. Window notices reach EndCapture, which forwards them to the headless
 * renderer and tracks the current top-level window in m_shown; when that window is hidden or
 * destroyed, keep() repaints it and copies the image to m_kept. The m_keeping flag stops this
 * repaint from being taken for a new showing.
 */
#include "tools/lumora/design/HeadlessDesignSession.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <algorithm>
#include <sstream>

HeadlessDesignSession::HeadlessDesignSession()
{
    InstallStandardControls();
    // The module's own templates: a language library holds strings only.
    m_previousResources = AfxGetResourceHandle();
    AfxSetResourceHandle(ModuleInstanceHandle());
    m_previousRenderer = SetWindowRenderer(&m_capture);
    m_previousSource = SetEventSource(&m_driver);
}

HeadlessDesignSession::~HeadlessDesignSession()
{
    // The replaced settings go back in reverse order. With the former renderer restored first, no
    // later window notice can reach keep() and fill m_kept again after release().
    SetEventSource(m_previousSource);
    SetWindowRenderer(m_previousRenderer);
    AfxSetResourceHandle(m_previousResources);
    release();
}

bool HeadlessDesignSession::readScript(const std::string& text, std::string& problem)
{
    std::istringstream script(text);
    return m_driver.readScript(script, problem);
}

void HeadlessDesignSession::release()
{
    // The device context stands for the whole kept image, so a second call does nothing.
    if (!m_kept.dc)
        return;
    // GDI does not delete a bitmap that is still selected into a device context, so the former
    // object is selected back first.
    SelectObject(m_kept.dc, m_kept.previous);
    DeleteObject(m_kept.bitmap);
    DeleteDC(m_kept.dc);
    m_kept = KeptImage{};
}

void HeadlessDesignSession::keep(HWND window)
{
    RECT rect;
    // The repaint below calls back into EndCapture, and the flag keeps that from starting another
    // capture.
    if (m_keeping || !GetWindowRect(window, &rect))
        return;
    m_keeping = true;
    // Painted as if still shown, so that what the last input changed is in it too.
    auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(style | WS_VISIBLE));
    HDC image = m_renderer.imageOf(window);
    if (image) {
        InvalidateRect(window, nullptr, TRUE);
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    // The saved style is written back whether or not there was an image, so the window's
    // visibility ends as it began.
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    m_keeping = false;
    if (!image)
        return;
    // The earlier look is dropped only now that a new image exists; a failed capture leaves it in
    // place.
    release();
    // An empty extent is raised to 1: a window 300 wide and 0 high is kept as 300 by 1.
    LONG width = std::max<LONG>(rect.right - rect.left, 1);
    LONG height = std::max<LONG>(rect.bottom - rect.top, 1);
    HDC screen = GetDC(nullptr);
    // The bitmap is made from the screen's context because a new memory context holds a monochrome
    // bitmap, and one made from it would be monochrome too.
    m_kept.bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    m_kept.dc = CreateCompatibleDC(nullptr);
    m_kept.previous = SelectObject(m_kept.dc, m_kept.bitmap);
    BitBlt(m_kept.dc, 0, 0, width, height, image, 0, 0, SRCCOPY);
}

bool HeadlessDesignSession::writeEndImage(const std::string& path) const
{
    return m_kept.dc && WriteDCToPng(m_kept.dc, path.c_str());
}

bool HeadlessDesignSession::writeWindowImage(HWND window, const std::string& path)
{
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return false;
    // Unlike keep(), this neither forces the window visible nor touches the kept image, so it can
    // be used while the dialog is still running.
    HDC image = m_renderer.imageOf(window);
    if (!image)
        return false;
    InvalidateRect(window, nullptr, TRUE);
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const LONG width = std::max<LONG>(rect.right - rect.left, 1);
    const LONG height = std::max<LONG>(rect.bottom - rect.top, 1);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HDC copy = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, width, height, image, 0, 0, SRCCOPY);
    const bool written = WriteDCToPng(copy, path.c_str());
    SelectObject(copy, previous);
    DeleteObject(bitmap);
    DeleteDC(copy);
    return written;
}

HDC HeadlessDesignSession::EndCapture::beginPaint(HWND window, const RECT& update)
{
    // A dialog painted again after a pop-up over it went (a picker's grid) is what shows once more.
    if (!m_session.m_shown && !m_session.m_keeping) {
        // The window being painted may be a child control, while m_shown holds top-level windows,
        // so its root is looked up.
        HWND root = GetAncestor(window, GA_ROOT);
        if (root && IsWindowVisible(root))
            m_session.m_shown = root;
    }
    return m_session.m_renderer.beginPaint(window, update);
}

void HeadlessDesignSession::EndCapture::windowChanged(HWND window)
{
    // The renderer is told first here, so it knows the window's new state before keep() asks it
    // for an image.
    m_session.m_renderer.windowChanged(window);
    if (m_session.m_keeping || (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        return;
    if (IsWindowVisible(window)) {
        // The window shown last wins: a pop-up replaces its dialog here, and hiding the pop-up
        // clears m_shown, which lets beginPaint() pick the dialog up again.
        m_session.m_shown = window;
    } else if (window == m_session.m_shown) {
        m_session.keep(window);
        m_session.m_shown = nullptr;
    }
}

void HeadlessDesignSession::EndCapture::windowDestroyed(HWND window)
{
    if (window == m_session.m_shown && !m_session.m_keeping) {
        // The order is the reverse of windowChanged(): the look is taken before the renderer hears
        // of the destruction, while it can still give the window's image.
        m_session.keep(window);
        m_session.m_shown = nullptr;
    }
    m_session.m_renderer.windowDestroyed(window);
}
