#pragma once
// The preview of a wizard's style page: an owner-drawn button that owns
// the one bitmap it shows and draws it stretched over its whole face.
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/controls/CButton.h"

#include <cstdint>

class VSampleStyleWnd : public CButton {
    DECLARE_DYNAMIC(VSampleStyleWnd)
public:
    VSampleStyleWnd() = default;
    ~VSampleStyleWnd() override;
    VSampleStyleWnd(const VSampleStyleWnd&) = delete;
    VSampleStyleWnd& operator=(const VSampleStyleWnd&) = delete;

    // Bitmap `bitmapId` of the resources, its size taken from its header;
    // 0, or a bitmap the resources lack, shows none. The one held before goes.
    void setSampleBitmap(UINT bitmapId);
    bool showsBitmap() const { return m_bitmap != nullptr; }
    int32_t getBitmapWidth() const { return m_width; }
    int32_t getBitmapHeight() const { return m_height; }

    // The whole bitmap stretched into the item's rectangle; nothing when it
    // cannot be selected into a memory device context.
    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    HBITMAP m_bitmap = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
