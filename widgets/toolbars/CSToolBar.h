#pragma once
// The designer's toolbar: a toolbar control drawing drop-down arrows, on
// whose buttons child controls (combo boxes) sit with the bar's background
// around them, and whose buttons can become drop-down buttons.
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/mfc/windows/CWnd.h"

#include <cstdint>

class CDC;

class CSToolBar : public CWnd {
    DECLARE_DYNAMIC(CSToolBar)
public:
    // The bar style it is created with: child, visible, gripper, aligned at
    // the top with a bottom border, fly-by help, tool tips and dynamic size.
    static constexpr DWORD BarStyle = 0x50402834;

    CSToolBar() = default;

    // Makes the toolbar control (flat) as a child of the parent with the id,
    // without CCS_ADJUSTABLE and with TBSTYLE_EX_DRAWDDARROWS; FALSE when it cannot be made.
    BOOL create(CWnd* parent, UINT id);
    // Replaces the buttons: one a command id, 0 for a separator. The
    // buttons take the images in order, the first button image 0.
    BOOL setButtons(const UINT* ids, int count);
    // Adds the images of the bitmap resource (16 x 15 each, its greys in the
    // system's button colours); FALSE when it does not load.
    BOOL loadBitmap(UINT id);
    // Shows the text right of the image of the button with the command id
    // (the control takes TBSTYLE_LIST); the button grows to it.
    void setButtonText(UINT id, LPCWSTR text);
    // Adds TBSTYLE_DROPDOWN to the style of the button with the command id.
    void setDropDown(UINT id);
    // The button's command id, style and rectangle (client coordinates); FALSE for no such button.
    BOOL getButton(int index, UINT& id, BYTE& style, RECT& rect) const;
    // The button at the index becomes the command id with the style and, when above 0, the width.
    void setButtonInfo(int index, UINT id, BYTE style, int width);

    // Fills, for every child window and every button it lies on, the part
    // of their intersection inside the clip box with the background brush.
    virtual void fillButtonBackgrounds(CDC* dc);
    // The brush of the toolbar control's own window class.
    virtual CBrush* getBackgroundBrush();

    DWORD m_dwStyle = BarStyle;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // A notification of a control sitting on the bar goes on to the bar's parent.
    BOOL OnCmdMsg(UINT id, int code) override;
};
