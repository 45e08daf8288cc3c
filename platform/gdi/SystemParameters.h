#pragma once
// The system's parameters the designer asks for: the metrics and fonts of
// the non-client parts (captions, menus, status and message boxes). There
// is no screen, so they are pinned: every font is the system's dialog
// face (GetSystemDialogFont) at its point size on a 96-dpi display, the
// menu's items SM_CYMENU high.
#include "platform/gdi/GdiTypes.h"

constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;

struct NONCLIENTMETRICSW {
    UINT cbSize = sizeof(NONCLIENTMETRICSW);
    int iBorderWidth = 0;
    int iScrollWidth = 0;
    int iScrollHeight = 0;
    int iCaptionWidth = 0;
    int iCaptionHeight = 0;
    LOGFONTW lfCaptionFont{};
    int iSmCaptionWidth = 0;
    int iSmCaptionHeight = 0;
    LOGFONTW lfSmCaptionFont{};
    int iMenuWidth = 0;
    int iMenuHeight = 0;
    LOGFONTW lfMenuFont{};
    LOGFONTW lfStatusFont{};
    LOGFONTW lfMessageFont{};
    int iPaddedBorderWidth = 0;
};

// SPI_GETNONCLIENTMETRICS fills the NONCLIENTMETRICSW `value` points to
// (its cbSize and `size` must be the structure's size). FALSE for any
// other action, a null pointer or a wrong size (ERROR_INVALID_PARAMETER).
BOOL SystemParametersInfoW(UINT action, UINT size, void* value, UINT update);
