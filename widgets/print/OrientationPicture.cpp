/*
 * Loads the two orientation bitmaps on demand, puts the fitting one into a dialog's static and
 * sets the radios. A handle is cached in its member when first shown and deleted with the object,
 * so the object must outlive the dialog that shows it.
 */
#include "widgets/print/OrientationPicture.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/StaticBitmap.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/AfxSysColorBitmap.h"
#include "platform/spooler/DevMode.h"
#include "platform/user/Dialogs.h"

namespace {

HBITMAP orientationBitmap(LPCWSTR name)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, name, RT_BITMAP);
    return found ? AfxLoadSysColorBitmap(module, found) : nullptr;
}

} // namespace

OrientationPicture::~OrientationPicture()
{
    if (m_portrait)
        DeleteObject(m_portrait);
    if (m_landscape)
        DeleteObject(m_landscape);
}

void OrientationPicture::show(HWND dialog, SHORT orientation)
{
    const bool landscape = orientation == DMORIENT_LANDSCAPE;
    // The reference lets the load below fill the right member; a failed load leaves it null, so
    // the next show tries again.
    HBITMAP& bitmap = landscape ? m_landscape : m_portrait;
    if (!bitmap)
        bitmap = orientationBitmap(landscape ? LandscapeBitmapName : PortraitBitmapName);
    SendDlgItemMessageW(dialog, PictureId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

void OrientationPicture::checkRadio(HWND dialog, SHORT orientation)
{
    constexpr int portraitId = 1056;
    constexpr int landscapeId = 1057;
    // Values other than DMORIENT_LANDSCAPE count as portrait, as in show, so radios and picture
    // agree.
    const bool landscape = orientation == DMORIENT_LANDSCAPE;
    SendDlgItemMessageW(dialog, portraitId, BM_SETCHECK, landscape ? BST_UNCHECKED : BST_CHECKED, 0);
    SendDlgItemMessageW(dialog, landscapeId, BM_SETCHECK, landscape ? BST_CHECKED : BST_UNCHECKED, 0);
}
