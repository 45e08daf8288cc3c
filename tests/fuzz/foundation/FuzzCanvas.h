/*
 * Sets up an offscreen drawing target on construction and releases it on destruction, so a caller
 * keeps one in scope while it draws through dc() or hdc().
 */
#pragma once
// A 16 x 16 bitmap of 32-bit pixels selected into a memory context: what
// the fuzz targets draw what they read into.
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/gdi/CDC.h"

class FuzzCanvas {
public:
    static constexpr int32_t Size = 16;

    FuzzCanvas()
    {
        BITMAPINFO target{};
        target.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        target.bmiHeader.biWidth = Size;
        // A negative height makes the rows run top-down, so the first row in memory is the top
        // one.
        target.bmiHeader.biHeight = -Size;
        target.bmiHeader.biPlanes = 1;
        target.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_surface = CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_dc.CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc.GetSafeHdc(), m_surface);
    }
    ~FuzzCanvas()
    {
        // The bitmap has to leave the context first, since GDI does not delete one that is still
        // selected.
        SelectObject(m_dc.GetSafeHdc(), m_old);
        DeleteObject(m_surface);
    }
    FuzzCanvas(const FuzzCanvas&) = delete;
    FuzzCanvas& operator=(const FuzzCanvas&) = delete;

    CDC& dc() { return m_dc; }
    HDC hdc() { return m_dc.GetSafeHdc(); }

private:
    HBITMAP m_surface = nullptr;
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
};
