#include "designer/experts/VSampleStyleWnd.h"

#include "foundation/drawing/SysColorBitmap.h"
#include "platform/controls/StaticBitmap.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VSampleStyleWnd, CStatic)

VSampleStyleWnd::~VSampleStyleWnd()
{
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

void VSampleStyleWnd::showBitmap(UINT id)
{
    HBITMAP shown = id ? LoadBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(id))) : nullptr;
    if (m_hWnd)
        ::SendMessageW(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown));
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_bitmap = shown;
}
