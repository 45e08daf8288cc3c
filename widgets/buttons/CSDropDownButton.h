#pragma once
// An image button with a drop-down arrow at its right: a click on the main
// part is an ordinary click, a click on the arrow (or the Down key) opens
// the first pop-up of its menu under the button. Both reach the parent as
// one WM_NOTIFY (code CSDropDownButtonNotifyCode): kind 0 with value -1
// for the main part (besides the button's BN_CLICKED), kind 1 with the
// command id for a menu choice. Closing the menu without a choice sends
// nothing.
#include "platform/controls/Notifications.h"
#include "platform/mfc/windows/CMenu.h"
#include "widgets/buttons/CSImageButton.h"

#include <cstdint>

constexpr UINT CSDropDownButtonNotifyCode = 1147;
// What the notification's kind says.
constexpr uint16_t CSDropDownButtonMainPart = 0;
constexpr uint16_t CSDropDownButtonMenuCommand = 1;

struct CSDropDownNotification {
    NMHDR header;
    uint16_t kind = 0;
    int32_t value = 0;
};

class CSDropDownButton : public CSImageButton {
    DECLARE_DYNAMIC(CSDropDownButton)
public:
    // Loads menu `menuId` of the resource module; the arrow comes from the
    // bitmap resource of that name when the dialog subclasses the button.
    CSDropDownButton(UINT menuId, const CString& arrowBitmapName);
    ~CSDropDownButton() override;

    // Takes the command out of the menu's first pop-up, for choices that do not apply.
    void removeMenuItem(UINT id);

    // The image button's answer; FALSE when the arrow bitmap is missing or
    // cannot be loaded, which is reported through the host's message box,
    // and the button is then an image button without an arrow (drawing its
    // image, or its caption without one), all of it the main part.
    BOOL subclassDlgItem(UINT id, CWnd* parent) override;
    void recalcLayout() override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // The Down key on the focused button opens the menu.
    BOOL PreTranslateMessage(MSG* msg) override;

    const RECT& getArrowRect() const { return m_arrowRect; }
    HMENU getMenu() const { return m_menu; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void openMenu();
    void notify(uint16_t kind, int32_t value);

    UINT m_menuId;
    CMenu m_menu;
    CString m_arrowBitmapName;
    HBITMAP m_arrowBitmap = nullptr;
    RECT m_arrowRect;
    BOOL m_pressedOnButton = FALSE;
};
