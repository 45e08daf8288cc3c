#pragma once
// The system colour dialog, asked through the host's colour chooser. The
// colour it starts with is cut to its red, green and blue bytes, so that
// designer colour words with flag bits start on the same colour.
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/ColourDialogs.h"

class CWnd;

class CSColourDialog {
public:
    explicit CSColourDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    // IDOK with the chosen colour in GetColor, or IDCANCEL.
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLORW m_cc;

private:
    COLORREF m_customColours[16] = {};
};
