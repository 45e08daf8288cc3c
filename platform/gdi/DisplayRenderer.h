#pragma once
// The renderer of a real display: windows are drawn exactly as the headless
// renderer draws them (each top-level window into an image of its size, its
// children into the same image), and each finished paint hands the part it
// changed to the display, so that the screen and the PNG of a window agree
// pixel for pixel. Top-level windows made, changed, shown, hidden or
// destroyed become the display's windows with the same properties.
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/DisplayConnection.h"

#include <map>
#include <vector>

class DisplayRenderer : public HeadlessRenderer {
public:
    // `display` outlives the renderer.
    explicit DisplayRenderer(DisplayConnection& display) : m_display(display) {}

    HDC beginPaint(HWND window, const RECT& update) override;
    void endPaint(HWND window, HDC dc) override;
    void windowChanged(HWND window) override;
    void windowDestroyed(HWND window) override;

    // Hands the display the properties of a top-level window when they
    // changed since it was last told (a title set, an owner disabled).
    void sync(HWND topLevel);

private:
    struct Painting {
        HWND top;
        // In the top-level window's coordinates.
        RECT changed;
    };

    void presentImage(HWND top, const RECT& changed);

    DisplayConnection& m_display;
    std::map<HWND, TopLevelProperties> m_told;
    // Paints under way, innermost last.
    std::vector<Painting> m_paintings;
};
