#pragma once
// The picture of the setup dialogs' orientation group: a portrait page
// (bitmap 4352) or a landscape page (4353), each loaded once, shown in the
// picture static 1084, and the radios beside it. It owns the bitmaps; the static only shows them.
#include "platform/gdi/GdiTypes.h"

class OrientationPicture {
public:
    static constexpr int PictureId = 1084;
    static constexpr UINT PortraitBitmapId = 4352;
    static constexpr UINT LandscapeBitmapId = 4353;

    OrientationPicture() = default;
    ~OrientationPicture();
    OrientationPicture(const OrientationPicture&) = delete;
    OrientationPicture& operator=(const OrientationPicture&) = delete;

    // Shows the page of the orientation (DMORIENT_LANDSCAPE, else portrait)
    // in the dialog's picture static.
    void show(HWND dialog, SHORT orientation);

    // Checks the radio of the orientation (1057 landscape, else 1056 portrait) and clears the other.
    static void checkRadio(HWND dialog, SHORT orientation);

private:
    HBITMAP m_portrait = nullptr;
    HBITMAP m_landscape = nullptr;
};
