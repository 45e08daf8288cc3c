#pragma once
// The preview of the cross-tab wizard's grid style page: a static picture
// control that owns the one bitmap it shows.
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/controls/CStatic.h"

class VSampleStyleWnd : public CStatic {
    DECLARE_DYNAMIC(VSampleStyleWnd)
public:
    VSampleStyleWnd() = default;
    ~VSampleStyleWnd() override;
    VSampleStyleWnd(const VSampleStyleWnd&) = delete;
    VSampleStyleWnd& operator=(const VSampleStyleWnd&) = delete;

    // Shows bitmap `id` of the resources; 0 shows none. The one shown before goes.
    void showBitmap(UINT id);
    bool showsBitmap() const { return m_bitmap != nullptr; }

private:
    HBITMAP m_bitmap = nullptr;
};
