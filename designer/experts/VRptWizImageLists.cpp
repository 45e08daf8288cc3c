/*
 * Loads the shared pictures and wraps a page's combo boxes so that each row is drawn with one. A
 * page calls attach first; fill and list then find a control by its id and do nothing or return
 * null for an unknown one.
 */
#include "designer/experts/VRptWizImageLists.h"

#include "foundation/drawing/SysColorBitmap.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/mfc/windows/CWnd.h"

bool VRptWizImageLists::load(CImageList& images)
{
    // A list already made is kept, so repeated calls don't add the pictures twice.
    if (images.GetSafeHandle())
        return true;
    if (!images.Create(16, 16, ILC_MASK, 2, 2))
        return false;
    // The order sets the image numbers: the group picture must be added before the summary one.
    for (UINT id : {GroupBitmap, SummaryBitmap}) {
        CBitmap bitmap;
        HBITMAP loaded = LoadBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(id)));
        // The pictures are on white.
        if (loaded && bitmap.Attach(loaded))
            (void)images.Add(&bitmap, RGB(255, 255, 255));
    }
    return true;
}

void VRptWizImageLists::attach(CWnd& page, std::initializer_list<std::pair<int, int>> lists)
{
    (void)load(m_images);
    for (const auto& [id, image] : lists) {
        auto control = std::make_unique<ImageDropDownList>();
        // A control that cannot be attached is left out, and the others still work.
        if (!control->attach(id, &page))
            continue;
        // The controls share the m_images handle, so this object must outlive their use of it.
        control->setImageList(m_images.GetSafeHandle());
        m_lists.push_back(Attached{id, image, std::move(control)});
    }
}

ImageDropDownList* VRptWizImageLists::list(int id)
{
    for (Attached& each : m_lists) {
        if (each.id == id)
            return each.control.get();
    }
    return nullptr;
}

void VRptWizImageLists::fill(int id, const std::vector<CString>& texts)
{
    for (Attached& each : m_lists) {
        if (each.id != id)
            continue;
        // Emptying first makes a repeated fill replace the rows.
        each.control->resetContent();
        for (const CString& text : texts)
            (void)each.control->addItem(text, each.image);
    }
}
