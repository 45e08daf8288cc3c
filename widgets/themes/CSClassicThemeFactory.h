#pragma once
// The classic look of the theme objects: hatched frames and bands, dotted
// outlines and inverted ruler highlights, drawn with GDI and the system
// colours of the moment.
#include "widgets/themes/CSThemeFactory.h"

class CSClassicThemeFactory : public CSThemeFactory {
public:
    CSThemeSelect* createSelect(CDC* dc, COLORREF backColour, COLORREF textColour) override;
    CSThemeRulerHilite* createRulerHilite(HWND wnd) override;
    CSThemeGuideline* createGuideline() override;
};

class CSClassicSelect : public CSThemeSelect {
public:
    // The hatch brush and the dotted pen are made by the first object and
    // kept for the process.
    CSClassicSelect(CDC* dc, COLORREF backColour, COLORREF textColour);

    void fillFrame(const RECT* rect) override;
    // A black (or dotted) one-pixel rectangle just outside `rect`.
    void drawOutline(const RECT* rect, short dotted) override;
    void fillBand(const RECT* outer, const RECT* inner) override;
    // The hatch masked onto the rectangle from (left + 1, top + 1): the text
    // colour (black by default) where the hatch is set, the back colour
    // (0x888888 by default) elsewhere.
    void drawHatchedFrame(const RECT* rect) override;
    // The four strips between `outer` and `inner` filled with the hatch in
    // the window and highlight colours.
    void drawHatchedBand(const RECT* outer, const RECT* inner) override;
    void drawOverlay(const RECT* rect) override;
    void drawButtonOverlay(const RECT* rect) override;
    void drawOverlayAt(const RECT* rect, int index) override;
    void fillHighlight(const RECT* rect) override;

    CDC* m_pDC;
    COLORREF m_backColour;
    COLORREF m_textColour;
};

class CSClassicRulerHilite : public CSThemeRulerHilite {
public:
    explicit CSClassicRulerHilite(HWND wnd) : m_pWnd(wnd) {}

    // In a context of the window, as `moveHighlightIn`.
    void moveHighlight(const RECT* newRect, const RECT* oldRect) override;
    // An XOR highlight that moves without flicker: inverts the part of the
    // old rectangle the new one leaves, then the part of the new one the old
    // one did not cover; the same rectangle twice changes nothing.
    static void moveHighlightIn(HDC dc, const RECT* newRect, const RECT* oldRect);

    HWND m_pWnd;
};

class CSClassicGuideline : public CSThemeGuideline {
public:
    COLORREF getLineColour() override { return 0xC0C0C0; }
    COLORREF getBackColour() override { return 0xFFFFFF; }
};
