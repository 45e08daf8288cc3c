#pragma once
// The background the custom function dialogs give the fields they only
// show, and the brush their colour messages answer with: made when the
// dialog is, freed with it.
#include "platform/gdi/GdiTypes.h"
#include "platform/user/Windows.h"

COLORREF CustomFunctionReadOnlyColour();

class ReadOnlyFieldBrush {
public:
    ReadOnlyFieldBrush() = default;
    ReadOnlyFieldBrush(const ReadOnlyFieldBrush&) = delete;
    ReadOnlyFieldBrush& operator=(const ReadOnlyFieldBrush&) = delete;
    ~ReadOnlyFieldBrush();

    void create();
    // Answers a read-only control's WM_CTLCOLOREDIT or WM_CTLCOLORSTATIC
    // (`dc` its wParam): the colour set on the device context and the brush
    // in `result`. False, answering nothing, before create().
    bool answer(WPARAM dc, LRESULT* result) const;

private:
    HBRUSH m_brush = nullptr;
};
