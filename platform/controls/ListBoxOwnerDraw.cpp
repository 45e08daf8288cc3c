#include "platform/controls/ListBoxOwnerDraw.h"

#include "platform/controls/ListMessages.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

bool IsOwnerDrawnList(HWND list)
{
    return (static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE)) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

int MeasureOwnerDrawnItem(HWND list, int defaultHeight)
{
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(list));
    measure.itemHeight = static_cast<UINT>(defaultHeight);
    if (HWND parent = GetParent(list))
        SendMessageW(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    return measure.itemHeight > 0 ? static_cast<int>(measure.itemHeight) : defaultHeight;
}

void PaintOwnerDrawnList(HWND list, const std::vector<OwnerDrawnRow>& rows, int height, int focused)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(list, &paint);
    if (dc) {
        RECT client;
        GetClientRect(list, &client);
        HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FillRect(dc, &client, background);
        DeleteObject(background);
        HWND parent = GetParent(list);
        const bool hasFocus = GetFocus() == list;
        for (size_t i = 0; i < rows.size() && parent; ++i) {
            const int top = static_cast<int>(i) * height;
            if (top >= client.bottom)
                break;
            DRAWITEMSTRUCT item;
            item.CtlType = ODT_LISTBOX;
            item.CtlID = static_cast<UINT>(GetDlgCtrlID(list));
            item.itemID = static_cast<UINT>(rows[i].index);
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = (rows[i].selected ? ODS_SELECTED : 0) |
                (hasFocus && rows[i].index == focused ? ODS_FOCUS : 0) | (IsWindowEnabled(list) ? 0 : ODS_DISABLED);
            item.hwndItem = list;
            item.hDC = dc;
            item.rcItem = RECT{0, top, client.right, top + height};
            item.itemData = rows[i].data;
            SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        }
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
        FrameRect(dc, &client, frame);
        DeleteObject(frame);
    }
    EndPaint(list, &paint);
}
