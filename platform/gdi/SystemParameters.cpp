/*
 * Fills one structure of window metrics from fixed numbers, the system's menu height and a font
 * derived from the dialog font. One font is built per call and copied to each role, the caption's
 * alone being made bold. The request is checked in full before the first write, so a refused call
 * leaves the structure untouched.
 */
#include "platform/gdi/SystemParameters.h"

#include "platform/user/SystemMetrics.h"

#include <algorithm>

namespace {

constexpr DWORD systemParametersErrorInvalidParameterValue = 87;

LOGFONTW systemParametersSystemFont()
{
    LOGFONTW font{};
    // For 8 points (768 + 36) / 72 gives 11, so lfHeight is -11, negative for an em height.
    const SystemDialogFont dialogFont = GetSystemDialogFont();
    // The point size at 96 pixels an inch, rounded, as a character height.
    font.lfHeight = -((dialogFont.pointSize * 96 + 36) / 72);
    font.lfWeight = 400;
    font.lfCharSet = 1;
    const size_t length = std::min<size_t>(dialogFont.face.size(), LF_FACESIZE - 1);
    std::copy_n(dialogFont.face.data(), length, font.lfFaceName);
    return font;
}

} // namespace

BOOL SystemParametersInfoW(UINT action, UINT size, void* value, UINT)
{
    auto* metrics = static_cast<NONCLIENTMETRICSW*>(value);
    // The pointer is tested before cbSize is read through it, so this order has to stay.
    if (action != SPI_GETNONCLIENTMETRICS || !metrics || size != sizeof(NONCLIENTMETRICSW) ||
        metrics->cbSize != sizeof(NONCLIENTMETRICSW)) {
        SetLastError(systemParametersErrorInvalidParameterValue);
        return FALSE;
    }
    const LOGFONTW font = systemParametersSystemFont();
    metrics->iBorderWidth = 1;
    metrics->iScrollWidth = 17;
    metrics->iScrollHeight = 17;
    metrics->iCaptionWidth = 18;
    metrics->iCaptionHeight = 18;
    metrics->lfCaptionFont = font;
    metrics->lfCaptionFont.lfWeight = 700;
    metrics->iSmCaptionWidth = 12;
    metrics->iSmCaptionHeight = 15;
    metrics->lfSmCaptionFont = font;
    metrics->iMenuWidth = 18;
    metrics->iMenuHeight = GetSystemMetrics(SM_CYMENU);
    metrics->lfMenuFont = font;
    metrics->lfStatusFont = font;
    metrics->lfMessageFont = font;
    metrics->iPaddedBorderWidth = 0;
    return TRUE;
}
