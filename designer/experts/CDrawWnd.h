#pragma once
// An owner-drawn button that shows a picture: the bitmap (the caller's,
// never freed here) centred in its client rectangle on the window colour,
// drawn as it is or disabled-looking.
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/controls/CButton.h"

class CDrawWnd : public CButton {
    DECLARE_DYNAMIC(CDrawWnd)
public:
    // Nothing to draw yet.
    CDrawWnd() = default;

    // The picture and its state; redrawn at once when the button has a window.
    void setBitmap(HBITMAP bitmap, bool disabled);
    HBITMAP getBitmap() const { return m_bitmap; }
    bool isDisabledLook() const { return m_disabled; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    HBITMAP m_bitmap = nullptr;
    bool m_disabled = false;
};
