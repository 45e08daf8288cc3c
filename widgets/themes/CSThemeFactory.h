#pragma once
// The objects widgets draw selection frames and bands, ruler highlights and
// colour guidelines with, made by the process-wide theme factory. There are
// no desktop visual styles, so the factory is always the classic one. The
// made objects belong to the caller, who deletes them after one drawing.
#include "platform/gdi/GdiTypes.h"

class CDC;

class CSThemeSelect {
public:
    CSThemeSelect() = default;
    CSThemeSelect(const CSThemeSelect&) = delete;
    CSThemeSelect& operator=(const CSThemeSelect&) = delete;
    virtual ~CSThemeSelect() = default;

    virtual void fillFrame(const RECT* rect) = 0;
    virtual void drawOutline(const RECT* rect, short dotted) = 0;
    virtual void fillBand(const RECT* outer, const RECT* inner) = 0;
    virtual void drawHatchedFrame(const RECT* rect) = 0;
    virtual void drawHatchedBand(const RECT* outer, const RECT* inner) = 0;
    virtual void drawOverlay(const RECT* rect) = 0;
    virtual void drawButtonOverlay(const RECT* rect) = 0;
    virtual void drawOverlayAt(const RECT* rect, int index) = 0;
    virtual void fillHighlight(const RECT* rect) = 0;
};

class CSThemeRulerHilite {
public:
    CSThemeRulerHilite() = default;
    CSThemeRulerHilite(const CSThemeRulerHilite&) = delete;
    CSThemeRulerHilite& operator=(const CSThemeRulerHilite&) = delete;
    virtual ~CSThemeRulerHilite() = default;

    // Moves the highlight from `oldRect` to `newRect`.
    virtual void moveHighlight(const RECT* newRect, const RECT* oldRect) = 0;
};

class CSThemeGuideline {
public:
    CSThemeGuideline() = default;
    CSThemeGuideline(const CSThemeGuideline&) = delete;
    CSThemeGuideline& operator=(const CSThemeGuideline&) = delete;
    virtual ~CSThemeGuideline() = default;

    virtual COLORREF getLineColour() = 0;
    virtual COLORREF getBackColour() = 0;
};

class CSThemeFactory {
public:
    // The colour of a select object that takes its default.
    static constexpr COLORREF DefaultColour = 0xFFFFFFFF;

    CSThemeFactory() = default;
    CSThemeFactory(const CSThemeFactory&) = delete;
    CSThemeFactory& operator=(const CSThemeFactory&) = delete;

    // `dc` must outlive the object.
    virtual CSThemeSelect* createSelect(CDC* dc, COLORREF backColour, COLORREF textColour) = 0;
    // The window must outlive the object.
    virtual CSThemeRulerHilite* createRulerHilite(HWND wnd) = 0;
    virtual CSThemeGuideline* createGuideline() = 0;
    virtual ~CSThemeFactory() = default;
};

// The process-wide factory, made on first request and kept until the
// process ends.
CSThemeFactory& getThemeFactory();
