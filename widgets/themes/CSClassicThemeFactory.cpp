/*
 * Draws selection frames, bands, outlines and ruler highlights straight onto a device context with
 * GDI. The factory creates the drawing objects; the select object draws into the CDC it was given,
 * the ruler object into a context it fetches from its window for each move. One hatch brush and
 * one dotted pen are shared by all select objects and must not be deleted by them. Drawing code
 * that changes the context's settings puts the old ones back before it returns.
 */
#include "widgets/themes/CSClassicThemeFactory.h"

#include "platform/gdi/Gdi.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/SystemColors.h"

namespace {

// The diagonal hatch: row r of the 8 x 8 monochrome pattern is the word
// 0x1111 shifted left by r modulo 4.
HBRUSH classicHatchBrush()
{
    static const HBRUSH brush = [] {
        uint8_t rows[16];
        for (int row = 0; row < 8; ++row) {
            // Rows 0 to 3 are 0x1111, 0x2222, 0x4444 and 0x8888, then they repeat: one pixel in
            // four is set, one place further on each row. CreateBitmap wants rows padded to 16
            // bits, hence two bytes a row for 8 pixels.
            const uint16_t word = static_cast<uint16_t>(0x1111u << (row % 4));
            rows[row * 2] = static_cast<uint8_t>(word & 0xFF);
            rows[row * 2 + 1] = static_cast<uint8_t>(word >> 8);
        }
        HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH made = CreatePatternBrush(pattern);
        // The brush keeps its own copy of the pattern.
        DeleteObject(pattern);
        return made;
    }();
    return brush;
}

HPEN classicDottedPen()
{
    static const HPEN pen = CreatePen(PS_DOT, 0, 0);
    return pen;
}

bool classicRectEmpty(const RECT* rect)
{
    // A null rectangle counts as empty, so callers can pass null for "no highlight".
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

bool classicRectsEqual(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// Inverts what of `rect` lies outside `other` (all of it when `other` is empty).
void classicInvertOutside(HDC dc, const RECT* rect, const RECT* other)
{
    HRGN region = CreateRectRgnIndirect(rect);
    if (!classicRectEmpty(other)) {
        HRGN cover = CreateRectRgnIndirect(other);
        // The region keeps only what `other` does not cover; the overlap is left out and so not
        // inverted.
        CombineRgn(region, region, cover, RGN_DIFF);
        DeleteObject(cover);
    }
    InvertRgn(dc, region);
    DeleteObject(region);
}

} // namespace

CSThemeSelect* CSClassicThemeFactory::createSelect(CDC* dc, COLORREF backColour, COLORREF textColour)
{
    return new CSClassicSelect(dc, backColour, textColour);
}

CSThemeRulerHilite* CSClassicThemeFactory::createRulerHilite(HWND wnd)
{
    return new CSClassicRulerHilite(wnd);
}

CSThemeGuideline* CSClassicThemeFactory::createGuideline()
{
    return new CSClassicGuideline;
}

CSClassicSelect::CSClassicSelect(CDC* dc, COLORREF backColour, COLORREF textColour)
    : m_pDC(dc), m_backColour(backColour), m_textColour(textColour)
{
    (void)classicHatchBrush();
    (void)classicDottedPen();
}

void CSClassicSelect::fillFrame(const RECT* rect)
{
    drawHatchedFrame(rect);
}

void CSClassicSelect::drawOutline(const RECT* rect, short dotted)
{
    if (!rect)
        return;
    const HDC dc = m_pDC->GetSafeHdc();
    // The previous objects are kept and selected back below, so the shared pen does not stay
    // selected in the caller's context.
    HGDIOBJ pen = SelectObject(dc, dotted ? classicDottedPen() : GetStockObject(BLACK_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    const int rop = SetROP2(dc, R2_COPYPEN);
    // Rectangle leaves out the right and bottom coordinates. For 10 to 20 it gets 9 to 21 and
    // draws its lines at 9 and 20, so the pixels 10 to 19 inside stay untouched.
    Rectangle(dc, rect->left - 1, rect->top - 1, rect->right + 1, rect->bottom + 1);
    SetROP2(dc, rop);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
}

void CSClassicSelect::fillBand(const RECT* outer, const RECT* inner)
{
    drawHatchedBand(outer, inner);
}

void CSClassicSelect::drawHatchedFrame(const RECT* rect)
{
    if (!rect)
        return;
    const HDC dc = m_pDC->GetSafeHdc();
    // DefaultColour is a marker, not a colour to draw with; it is replaced here at each drawing.
    const COLORREF text = SetTextColor(dc, m_textColour == CSThemeFactory::DefaultColour ? 0 : m_textColour);
    const COLORREF back = SetBkColor(dc, m_backColour == CSThemeFactory::DefaultColour ? 0x888888 : m_backColour);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    POINT origin{};
    // A fixed brush origin makes the hatch of separate drawings line up; the old origin is kept
    // for the restore.
    SetBrushOrgEx(dc, 0, 0, &origin);
    HGDIOBJ brush = SelectObject(dc, classicHatchBrush());
    const int mode = SetBkMode(dc, TRANSPARENT);
    // Each screen pixel is ANDed with the inverse of the brush: black brush pixels leave the
    // screen as it is, 0x888888 turns white into 0x777777.
    const int rop = SetROP2(dc, R2_MASKNOTPEN);
    // With the null pen Rectangle fills one pixel less at the right and bottom. A rectangle from
    // 10 to 20 is filled from 11 to 18, which leaves a one-pixel margin on every side.
    Rectangle(dc, rect->left + 1, rect->top + 1, rect->right, rect->bottom);
    SetROP2(dc, rop);
    SetBkMode(dc, mode);
    SelectObject(dc, brush);
    SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
    SelectObject(dc, pen);
    SetBkColor(dc, back);
    SetTextColor(dc, text);
}

void CSClassicSelect::drawHatchedBand(const RECT* outer, const RECT* inner)
{
    if (!outer || !inner)
        return;
    const HDC dc = m_pDC->GetSafeHdc();
    // The band takes system colours at each call and ignores the colours given to the constructor.
    const COLORREF text = SetTextColor(dc, GetSysColor(COLOR_WINDOW));
    const COLORREF back = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    POINT origin{};
    SetBrushOrgEx(dc, 0, 0, &origin);
    HGDIOBJ brush = SelectObject(dc, classicHatchBrush());
    const int mode = SetBkMode(dc, OPAQUE);
    // Top and bottom strips run the full width, left and right ones only the height of `inner`, so
    // no pixel is filled twice. For 0 to 100 around 10 to 90 they are two of 100 x 10 and two of
    // 10 x 80. `inner` must lie within `outer`, or widths and heights turn negative.
    const RECT strips[] = {
        {outer->left, outer->top, outer->right, inner->top},
        {outer->left, inner->bottom, outer->right, outer->bottom},
        {outer->left, inner->top, inner->left, inner->bottom},
        {inner->right, inner->top, outer->right, inner->bottom},
    };
    for (const RECT& strip : strips)
        PatBlt(dc, strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top, PATCOPY);
    SetBkMode(dc, mode);
    SelectObject(dc, brush);
    SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
    SetBkColor(dc, back);
    SetTextColor(dc, text);
}

// The classic look has no overlays, so these draw nothing and the index below is ignored.
void CSClassicSelect::drawOverlay(const RECT*) {}

void CSClassicSelect::drawButtonOverlay(const RECT*) {}

void CSClassicSelect::drawOverlayAt(const RECT* rect, int)
{
    drawOverlay(rect);
}

void CSClassicSelect::fillHighlight(const RECT* rect)
{
    if (!rect)
        return;
    // The brush is made anew for each call, so a changed system colour shows at the next drawing.
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    FillRect(m_pDC->GetSafeHdc(), rect, brush);
    DeleteObject(brush);
}

void CSClassicRulerHilite::moveHighlight(const RECT* newRect, const RECT* oldRect)
{
    const HDC dc = GetDC(m_pWnd);
    if (!dc)
        return;
    moveHighlightIn(dc, newRect, oldRect);
    ReleaseDC(m_pWnd, dc);
}

void CSClassicRulerHilite::moveHighlightIn(HDC dc, const RECT* newRect, const RECT* oldRect)
{
    // Inverting twice restores the screen, so the old part is erased the same way the new one is
    // drawn. Moving from 0-10 to 5-15 inverts 0-5 and 10-15 and leaves 5-10 lit. An empty old
    // rectangle shows the highlight, an empty new one removes it.
    if (!classicRectEmpty(oldRect) && !classicRectsEqual(oldRect, newRect))
        classicInvertOutside(dc, oldRect, newRect);
    if (!classicRectEmpty(newRect) && !classicRectsEqual(newRect, oldRect))
        classicInvertOutside(dc, newRect, oldRect);
}
