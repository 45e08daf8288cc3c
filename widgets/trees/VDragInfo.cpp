#include "widgets/trees/VDragInfo.h"

#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/Cursors.h"
#include "platform/user/MouseCapture.h"

#include <array>

void VDragInfo::beginCapture()
{
    savedCapture = GetCapture();
    savedCursor = GetCursor();
    if (window)
        SetCapture(window->m_hWnd);
    capturing = TRUE;
}

void VDragInfo::endCapture()
{
    if (!capturing)
        return;
    SetCursor(savedCursor);
    ReleaseCapture();
    if (savedCapture && IsWindow(savedCapture))
        SetCapture(savedCapture);
    capturing = FALSE;
}

HCURSOR VDragInfo::cursorFor(LRESULT kind)
{
    static constexpr std::array<const char16_t*, 4> names = {u"DragDropCursor", u"MoveCursor", u"DragRemoveCursor",
                                                             u"DragSwapCursor"};
    const bool known = kind >= DragDrop && kind <= Swap;
    const size_t slot = known ? static_cast<size_t>(kind) + 1 : 0;
    if (!cursors[slot])
        cursors[slot] = LoadCursorW(AfxGetResourceHandle(), known ? reinterpret_cast<uintptr_t>(names[slot - 1])
                                                                  : NoDropCursorId);
    return cursors[slot];
}
