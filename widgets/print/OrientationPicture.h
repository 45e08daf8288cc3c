#pragma once
// The picture of the setup dialogs' orientation group: a portrait page or a
// landscape page, each loaded once, shown in the picture static 1084, and
// the radios beside it. It owns the bitmaps; the static only shows them.
// The pages are the icons 4352 and 4353, kept here as the bitmaps named
// below, since the layer has no icons and bitmap 4353 is another picture.
#include "platform/gdi/GdiTypes.h"

class OrientationPicture {
public:
    static constexpr int PictureId = 1084;
    static constexpr const char16_t* PortraitBitmapName = u"ORIENTATIONPORTRAIT";
    static constexpr const char16_t* LandscapeBitmapName = u"ORIENTATIONLANDSCAPE";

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
