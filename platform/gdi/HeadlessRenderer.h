#pragma once
// The renderer of a process without a screen: each top-level window is
// painted into an image of its size kept in a memory context, which can be
// written to a PNG file.
#include "platform/gdi/GdiTypes.h"
#include "platform/user/WindowRenderer.h"

#include <map>

class HeadlessRenderer : public WindowRenderer {
public:
    HeadlessRenderer() = default;
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;
    ~HeadlessRenderer() override;

    HDC beginPaint(HWND window, const RECT& update) override;
    void endPaint(HWND window, HDC dc) override;
    void eraseBackground(HWND window, HDC dc, const RECT& update) override;
    void windowChanged(HWND window) override;
    void windowDestroyed(HWND window) override;

    // Paints what is due of the window's top-level window and its children
    // and writes that window's image to the PNG file; false when the window
    // is none or the file cannot be written.
    bool paintToPng(HWND window, const char* path);
    // The memory context holding the image of the window's top-level window
    // (made when there is none yet); null for a handle that is no window.
    HDC imageOf(HWND window);

private:
    struct Image {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previous = nullptr;
        SIZE size;
    };

    static HWND topLevelOf(HWND window);
    void release(Image& image);

    std::map<HWND, Image> m_images;
};
