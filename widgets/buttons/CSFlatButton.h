#pragma once
// An owner-drawn button showing a bitmap on a transparent background: the
// bitmap's first pixel (the bottom-left one of a bottom-up bitmap) names
// the colour that is left out everywhere. The button looks flat until the
// mouse is over it, then raised; pressed it is sunken and the glyph moves
// one pixel; disabled, the glyph is embossed. Its owner may set the public
// fields before the first drawing. A bitmap that does not load is
// reported through the host's message box, and the button then draws its
// window text in place of the glyph.
#include "platform/mfc/controls/CButton.h"
#include "widgets/themes/UxThemeTable.h"

class CSFlatButton : public CButton {
    DECLARE_DYNAMIC(CSFlatButton)
public:
    CSFlatButton();
    ~CSFlatButton() override;

    // Deletes the old image and mask and builds them from bitmap resource
    // `id` of the resource module.
    void setBitmap(UINT id);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    BOOL m_stretch = FALSE;
    BOOL m_showFocus = FALSE;
    BOOL m_flat = TRUE;
    BOOL m_hot = FALSE;
    BOOL m_customColours = FALSE;
    COLORREF m_darkColour;
    COLORREF m_faceColour;
    COLORREF m_lightColour;
    COLORREF m_transparentColour = 0xFFFFFF;
    // The image with its transparent pixels black, and the mask set where it is transparent.
    HBITMAP m_image = nullptr;
    HBITMAP m_mask = nullptr;
    HTHEME m_theme = nullptr;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void deleteBitmaps();
    void drawFace(HDC dc, RECT& rect, UINT state);
    void drawImage(HDC dc, RECT rect, UINT state);
};
