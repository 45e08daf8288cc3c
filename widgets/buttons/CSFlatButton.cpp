/*
 * Builds a transparent glyph from a bitmap and paints it on a button that changes look under the
 * mouse. setBitmap splits the bitmap into an image and a monochrome mask, which drawImage combines
 * with the background by raster operations. DrawItem paints the face first and the glyph over it.
 * The mouse messages keep m_hot, which drawFace reads to choose between the flat and the raised
 * look, and each change of it invalidates the button. The theme handle is opened at the first
 * themed drawing and dropped when the theme changes.
 */
#include "widgets/buttons/CSFlatButton.h"

#include "foundation/drawing/SysColorBitmap.h"
#include "foundation/strings/CSString.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseTracking.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"

#include <vector>

IMPLEMENT_DYNAMIC(CSFlatButton, CButton)

namespace {

// The string of the report of a bitmap that cannot be had.
constexpr UINT flatButtonCouldNotLoadId = 31950;
constexpr UINT flatButtonSysColorChange = 0x0015;
// DSna: the destination where the source is clear, black where it is set.
constexpr DWORD flatButtonMaskOut = 0x00220326;
// PSDPxax: the pattern where the source is clear... kept where it is set.
constexpr DWORD flatButtonEmboss = 0x00B8074A;
constexpr int flatButtonPushButtonPart = 1;

void flatButtonFill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A one-pixel rectangle: `topLeft` along the left and top, `bottomRight` along the right and bottom.
void flatButton3dRect(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    // The light strips stop one pixel short, so the top-right and bottom-left corners take the
    // second colour. For a rectangle of 10 by 6 at the origin the top strip covers x 0 to 8 and
    // the bottom strip x 0 to 9.
    flatButtonFill(dc, RECT{rect.left, rect.top, rect.left + width - 1, rect.top + 1}, topLeft);
    flatButtonFill(dc, RECT{rect.left, rect.top, rect.left + 1, rect.top + height - 1}, topLeft);
    flatButtonFill(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    flatButtonFill(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
}

void flatButtonShrink(RECT& rect, LONG by)
{
    rect.left += by;
    rect.top += by;
    rect.right -= by;
    rect.bottom -= by;
}

SIZE flatButtonSize(HBITMAP bitmap)
{
    BITMAP facts{};
    // A null handle or a failed query gives a size of 0 by 0, so callers may ask before they check
    // the bitmap.
    if (!bitmap || !GetObjectW(bitmap, sizeof facts, &facts))
        return SIZE{};
    return SIZE{facts.bmWidth, facts.bmHeight};
}

} // namespace

CSFlatButton::CSFlatButton()
    : m_darkColour(GetSysColor(COLOR_BTNSHADOW)),
      m_faceColour(GetSysColor(COLOR_BTNFACE)),
      m_lightColour(GetSysColor(COLOR_BTNHIGHLIGHT))
{
}

CSFlatButton::~CSFlatButton()
{
    deleteBitmaps();
    if (m_theme)
        getUxTheme().closeThemeData(m_theme);
}

void CSFlatButton::deleteBitmaps()
{
    if (m_image)
        DeleteObject(m_image);
    if (m_mask)
        DeleteObject(m_mask);
    // Cleared because setBitmap can return without making new bitmaps; drawImage takes the null
    // handles as the sign to draw the text.
    m_image = nullptr;
    m_mask = nullptr;
}

void CSFlatButton::setBitmap(UINT id)
{
    deleteBitmaps();
    HBITMAP source = LoadBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(id)));
    if (!source) {
        // Told, and the button shows its text in place of the glyph.
        CSString caption;
        (void)caption.loadStringSafe(flatButtonCouldNotLoadId);
        // The id is shown in the "#number" form of a numeric resource name, after the same cut to
        // 16 bits as in the load: id 210 reads "#210".
        CSString number;
        (void)number.formatUnsigned(static_cast<uint16_t>(id), false, 0);
        const std::u16string name = u"#" + number.str();
        MessageBoxW(m_hWnd, name.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const SIZE size = flatButtonSize(source);
    HDC screen = GetDC(nullptr);
    // The first pixel of the first scan line of the bitmap as 24-bit DIB data: its bottom-left pixel.
    COLORREF transparent = m_transparentColour;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    // DIB rows are padded to a multiple of four bytes: a width of 17 needs 51 bytes and gets 52.
    std::vector<BYTE> line(static_cast<size_t>((size.cx * 3 + 3) & ~3));
    // The bytes of a pixel lie in the order blue, green, red. A bitmap of no width would leave the
    // buffer empty, hence the test before it is read; when no line is had, m_transparentColour
    // stands. GetDIBits also wants the bitmap not selected into a context, so this comes before
    // the SelectObject calls.
    if (size.cx > 0 && GetDIBits(screen, source, 0, 1, line.data(), &info, DIB_RGB_COLORS) == 1)
        transparent = RGB(line[2], line[1], line[0]);
    HDC sourceDc = CreateCompatibleDC(screen);
    HDC maskDc = CreateCompatibleDC(screen);
    HDC imageDc = CreateCompatibleDC(screen);
    m_mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    // Made from the screen context: a fresh memory context holds a monochrome bitmap, and a bitmap
    // compatible with that would have no colours.
    m_image = CreateCompatibleBitmap(screen, size.cx, size.cy);
    HGDIOBJ oldSource = SelectObject(sourceDc, source);
    HGDIOBJ oldMask = SelectObject(maskDc, m_mask);
    HGDIOBJ oldImage = SelectObject(imageDc, m_image);
    // Copied to monochrome, the background colour's pixels come out set.
    SetBkColor(sourceDc, transparent);
    BitBlt(maskDc, 0, 0, size.cx, size.cy, sourceDc, 0, 0, SRCCOPY);
    BitBlt(imageDc, 0, 0, size.cx, size.cy, sourceDc, 0, 0, SRCCOPY);
    // Copying monochrome to colour turns set bits into the background colour and clear bits into
    // the text colour. White and black make the mask a plain AND pattern, and the operation below
    // blackens the transparent pixels of the image.
    SetBkColor(imageDc, RGB(255, 255, 255));
    SetTextColor(imageDc, RGB(0, 0, 0));
    BitBlt(imageDc, 0, 0, size.cx, size.cy, maskDc, 0, 0, flatButtonMaskOut);
    // A bitmap can be selected into only one context at a time, and the source cannot be deleted
    // while selected, so all three are taken out first.
    SelectObject(sourceDc, oldSource);
    SelectObject(maskDc, oldMask);
    SelectObject(imageDc, oldImage);
    DeleteDC(sourceDc);
    DeleteDC(maskDc);
    DeleteDC(imageDc);
    ReleaseDC(nullptr, screen);
    DeleteObject(source);
}

void CSFlatButton::drawFace(HDC dc, RECT& rect, UINT state)
{
    const bool selected = (state & ODS_SELECTED) != 0;
    const bool focused = (state & ODS_FOCUS) != 0;
    const bool disabled = (state & ODS_DISABLED) != 0;
    UxThemeTable& themes = getUxTheme();
    const bool themed = themes.isThemed() != FALSE;
    // This look ignores the pressed and disabled states; only the focus rectangle can be added to
    // it.
    if (!m_hot && m_flat) {
        flatButtonFill(dc, rect, m_faceColour);
        flatButtonShrink(rect, themed ? 3 : 1);
        if (focused && m_showFocus)
            DrawFocusRect(dc, &rect);
        return;
    }
    if (themed) {
        if (!m_theme)
            m_theme = themes.openThemeData(m_hWnd, u"Button");
        // Pressed wins over disabled, and disabled over hot. A flat button gets here only while
        // hot, and its raised look is then the normal state 1 rather than the hot one.
        const int themeState = selected ? 3 : disabled ? 4 : (m_hot && !m_flat) ? 2 : 1;
        themes.drawThemeBackground(m_theme, dc, flatButtonPushButtonPart, themeState, &rect, nullptr);
        if (m_showFocus && (focused || selected)) {
            RECT focus = rect;
            flatButtonShrink(focus, 3);
            DrawFocusRect(dc, &focus);
        }
        return;
    }
    // Classic: raised while up, sunken while pressed.
    flatButton3dRect(dc, rect, selected ? m_darkColour : m_lightColour, selected ? m_lightColour : m_darkColour);
    // The edge takes the outermost pixel, the face all inside it, and the focus rectangle lies one
    // pixel further in: on a button 75 wide the face covers x 1 to 73 and the focus rectangle x 2
    // to 72.
    flatButtonShrink(rect, 1);
    flatButtonFill(dc, rect, m_faceColour);
    flatButtonShrink(rect, 1);
    if (m_showFocus && (selected || focused))
        DrawFocusRect(dc, &rect);
}

void CSFlatButton::drawImage(HDC dc, RECT rect, UINT state)
{
    const SIZE size = flatButtonSize(m_image);
    if (!m_image || !m_mask) {
        // No glyph: the window text in its place.
        const CString text = GetWindowText();
        SetTextColor(dc, GetSysColor(state & ODS_DISABLED ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        DrawTextW(dc, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    // The mask is monochrome, so these two colours decide what its bits become in the blits below.
    // Both are put back at the end.
    const COLORREF previousBack = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF previousText = SetTextColor(dc, RGB(0, 0, 0));
    if (state & ODS_SELECTED) {
        rect.left += 1;
        rect.top += 1;
        rect.right += 1;
        rect.bottom += 1;
    }
    // Stretched, the glyph fills the rectangle but for one pixel on each side. Otherwise it is
    // centred at its own size: 16 by 16 in 40 by 30 starts at 12, 7.
    RECT target = m_stretch ? RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}
                            : RECT{rect.left + (rect.right - rect.left - size.cx) / 2,
                                   rect.top + (rect.bottom - rect.top - size.cy) / 2, 0, 0};
    if (!m_stretch) {
        target.right = target.left + size.cx;
        target.bottom = target.top + size.cy;
    }
    HDC source = CreateCompatibleDC(dc);
    auto blit = [&](HBITMAP bitmap, DWORD rop, int dx, int dy) {
        HGDIOBJ previous = SelectObject(source, bitmap);
        StretchBlt(dc, target.left + dx, target.top + dy, target.right - target.left, target.bottom - target.top,
                   source, 0, 0, size.cx, size.cy, rop);
        SelectObject(source, previous);
    };
    if (!(state & ODS_DISABLED)) {
        // ANDing the mask keeps the background where the mask is white and blackens the glyph's
        // shape. ORing the image then fills that shape, and its black transparent pixels change
        // nothing.
        blit(m_mask, SRCAND, 0, 0);
        blit(m_image, SRCPAINT, 0, 0);
    } else {
        // The mask's clear pixels (the glyph) take the brush: highlight and shadow, then the highlight
        // one pixel right and down, then the shadow in place again: an embossed glyph.
        HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
        HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ previousBrush = SelectObject(dc, highlight);
        blit(m_mask, flatButtonEmboss, 0, 0);
        SelectObject(dc, shadow);
        blit(m_mask, flatButtonEmboss, 0, 0);
        SelectObject(dc, highlight);
        blit(m_mask, flatButtonEmboss, 1, 1);
        SelectObject(dc, shadow);
        blit(m_mask, flatButtonEmboss, 0, 0);
        // The brushes must be out of the context before they are deleted.
        SelectObject(dc, previousBrush);
        DeleteObject(highlight);
        DeleteObject(shadow);
    }
    DeleteDC(source);
    SetBkColor(dc, previousBack);
    SetTextColor(dc, previousText);
}

void CSFlatButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item)
        return;
    HDC dc = item->hDC;
    // No hover look on a disabled button: a flat one falls back to its flat face.
    if (item->itemState & ODS_DISABLED)
        m_hot = FALSE;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(item->itemState & ODS_DISABLED ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    HGDIOBJ previousPen = SelectObject(dc, pen);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    // A copy, because drawFace shrinks the rectangle it is given, while the glyph is placed in the
    // whole item.
    RECT rect = item->rcItem;
    drawFace(dc, rect, item->itemState);
    drawImage(dc, item->rcItem, item->itemState);
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousPen);
    DeleteObject(pen);
}

BOOL CSFlatButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_MOUSEMOVE:
        // A TME_LEAVE request ends with the one WM_MOUSELEAVE it yields. Clearing m_hot there
        // makes the next move ask again, and moves in between neither ask nor repaint.
        if (!m_hot) {
            TRACKMOUSEEVENT request;
            request.dwFlags = TME_LEAVE;
            request.hwndTrack = m_hWnd;
            _TrackMouseEvent(&request);
            m_hot = TRUE;
            Invalidate(TRUE);
        }
        break;
    case WM_MOUSELEAVE:
        m_hot = FALSE;
        Invalidate(TRUE);
        *result = 0;
        return TRUE;
    case flatButtonSysColorChange:
        // Colours chosen by the owner outlive a change of the system colours when m_customColours
        // is set.
        if (!m_customColours) {
            m_darkColour = GetSysColor(COLOR_3DDKSHADOW);
            m_faceColour = GetSysColor(COLOR_BTNFACE);
            m_lightColour = GetSysColor(COLOR_BTNHIGHLIGHT);
        }
        break;
    case WM_THEMECHANGED:
        // The handle belongs to the old theme; drawFace opens a new one when it next needs it.
        if (m_theme) {
            getUxTheme().closeThemeData(m_theme);
            m_theme = nullptr;
        }
        break;
    default:
        break;
    }
    return CButton::OnWndMsg(message, wParam, lParam, result);
}
