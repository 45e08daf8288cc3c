/*
 * Shows a dialog with two kinds of menu and records what is chosen from them. The drop-down button
 * reports through WM_NOTIFY, while the Commands button opens a popup owned by a separate hidden
 * frame whose menu manager supplies images and shortcuts. Both routes add a line to m_chosen, and
 * a chosen command ends the dialog. RunMenuSampleDialog then copies the lines into its outcome.
 */
#include "tools/lumora/design/MenuSampleDialog.h"

#include "platform/controls/Notifications.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "tools/lumora/host/TerminalText.h"
#include "widgets/buttons/CSDropDownButton.h"
#include "widgets/buttons/CSFlatButton.h"
#include "widgets/menus/CCoolMenuManager.h"

namespace {

constexpr UINT menuSampleDropDownId = 1201;
constexpr UINT menuSampleUpId = 1202;
constexpr UINT menuSampleDownId = 1203;
constexpr UINT menuSampleCommandsId = 1204;
constexpr UINT menuSampleReportPartMenu = 16927;
// The workshop's image strip and the commands of its images.
constexpr UINT menuSampleStrip = 16916;
// One entry for each image, in strip order. The 0 holds the second place, so that 45540 stays with
// the third image and 45541 with the fourth. The count 4 passed to addImageStrip must follow this
// array.
constexpr UINT menuSampleStripCommands[] = {43101, 0, 45540, 45541};
constexpr LPCWSTR menuSampleFrameClass = u"LumoraMenuSampleFrame";

LRESULT menuSampleFrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// The item's text without its & marks and what follows its tab.
std::string menuSampleItemText(HMENU menu, UINT id)
{
    // One character more than the longest text leaves room for the closing null. The zero fill
    // makes an id the menu lacks come out as an empty text.
    char16_t text[MenuTemplateMaxText + 1] = {};
    GetMenuStringW(menu, id, text, static_cast<int>(MenuTemplateMaxText + 1), MF_BYCOMMAND);
    std::u16string shown;
    // An & is kept only when another & follows it, so "&Open\tCtrl+O" gives "Open" and "A && B"
    // gives "A & B". Reading at[1] stays inside the text because the closing null is still ahead.
    for (const char16_t* at = text; *at && *at != u'\t'; ++at)
        if (*at != u'&' || at[1] == u'&')
            shown.push_back(*at);
    return TerminalSafe(CString(shown).ToUtf8());
}

// The workshop's frame: a hidden window whose accelerators the manager names.
class MenuSampleFrame {
public:
    MenuSampleFrame()
    {
        WNDCLASSEXW frameClass;
        frameClass.lpfnWndProc = menuSampleFrameProcedure;
        frameClass.lpszClassName = menuSampleFrameClass;
        RegisterClassExW(&frameClass);
        // The class must be registered before this call. The window is created without WS_VISIBLE
        // and is never shown; it exists to own the popup and carry the accelerators.
        frame.SubclassWindow(CreateWindowExW(0, menuSampleFrameClass, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                             nullptr, nullptr));
        // In order: Ctrl+T, Ctrl+R, F12 (0x7B), Ctrl+Shift+R and Alt+Enter (0x0D). Command 45540
        // has two shortcuts. The count in the next call must match the number of entries.
        const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'T', 43101},
                                 {FVIRTKEY | FCONTROL, 'R', 45540},
                                 {FVIRTKEY, 0x7B, 45540},
                                 {FVIRTKEY | FCONTROL | FSHIFT, 'R', 45541},
                                 {FVIRTKEY | FALT, 0x0D, 32107}};
        accelerators = CreateAcceleratorTableW(entries, 5);
        frame.m_hAccelTable = accelerators;
        manager.attachFrame(&frame);
        manager.addImageStrip(menuSampleStrip, nullptr, 16, 15, menuSampleStripCommands, 4);
    }
    ~MenuSampleFrame()
    {
        // The window goes first: it uses the accelerator table, and a window class can't be
        // unregistered while a window of it exists.
        frame.DestroyWindow();
        DestroyAcceleratorTable(accelerators);
        UnregisterClassW(menuSampleFrameClass, nullptr);
    }
    // A copy would destroy the same window and accelerator table a second time.
    MenuSampleFrame(const MenuSampleFrame&) = delete;
    MenuSampleFrame& operator=(const MenuSampleFrame&) = delete;

    CFrameWnd frame;
    CCoolMenuManager manager;
    HACCEL accelerators = nullptr;
};

class MenuSampleDialog : public CDialog {
public:
    MenuSampleDialog() : CDialog(u"MenuSample") {}
    ~MenuSampleDialog() override
    {
        // The menu is never attached to a window, so Windows doesn't free it with the dialog. It
        // is null if OnInitDialog never ran.
        if (m_workshopMenu)
            DestroyMenu(m_workshopMenu);
    }
    std::vector<std::string> m_chosen;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_dropDown.subclassDlgItem(menuSampleDropDownId, this);
        m_up.SubclassDlgItem(menuSampleUpId, this);
        m_up.setBitmap(19111);
        m_down.SubclassDlgItem(menuSampleDownId, this);
        m_down.setBitmap(19112);
        // Loaded once and kept, so showing the same dialog object again doesn't load a second
        // menu.
        if (!m_workshopMenu)
            m_workshopMenu = LoadMenuW(AfxGetResourceHandle(), u"MenuSample");
        return TRUE;
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_NOTIFY) {
            // Other controls send WM_NOTIFY with structures of their own. Only the common header
            // may be read until its code shows that this is the drop-down's notice.
            const auto* notice = reinterpret_cast<const CSDropDownNotification*>(lParam);
            if (notice->header.code == CSDropDownButtonNotifyCode) {
                // A click on the main part is recorded but leaves the dialog open, so several such
                // lines can come before the command that ends it.
                if (notice->kind == CSDropDownButtonMainPart) {
                    m_chosen.push_back("drop-down: main part");
                } else {
                    // The notice carries just the command id; the text is looked up in the first
                    // popup of the button's menu.
                    HMENU popup = GetSubMenu(m_dropDown.getMenu(), 0);
                    m_chosen.push_back("drop-down " + std::to_string(menuSampleReportPartMenu) + ": " +
                                       std::to_string(notice->value) + " " +
                                       menuSampleItemText(popup, static_cast<UINT>(notice->value)));
                    EndDialog(IDOK);
                }
                *result = 0;
                return TRUE;
            }
        }
        // WM_COMMAND packs the control id in the low word and the notification code in the high
        // word. Returning TRUE keeps the handled message from the base class.
        if (message == WM_COMMAND && LOWORD(static_cast<DWORD>(wParam)) == menuSampleCommandsId &&
            HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED) {
            openWorkshopMenu();
            *result = 0;
            return TRUE;
        }
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
private:
    void openWorkshopMenu()
    {
        HMENU popup = GetSubMenu(m_workshopMenu, 0);
        RECT place;
        ::GetWindowRect(GetDlgItem(menuSampleCommandsId), &place);
        // TPM_RETURNCMD makes the call return the chosen command instead of posting WM_COMMAND,
        // and 0 when the menu is dismissed. The hidden frame is the owner, so the messages for
        // measuring and drawing items go to it and not to the dialog. The popup opens at the
        // button's lower left corner.
        const UINT command = static_cast<UINT>(
            TrackPopupMenuEx(popup, TPM_RETURNCMD, place.left, place.bottom, m_workshop.frame.m_hWnd, nullptr));
        if (!command)
            return;
        m_chosen.push_back("menu MenuSample: " + std::to_string(command) + " " + menuSampleItemText(popup, command));
        EndDialog(IDOK);
    }

    CSDropDownButton m_dropDown{menuSampleReportPartMenu, u"DROPDOWNARROW"};
    CSFlatButton m_up;
    CSFlatButton m_down;
    MenuSampleFrame m_workshop;
    HMENU m_workshopMenu = nullptr;
};

} // namespace

MenuSampleOutcome RunMenuSampleDialog()
{
    MenuSampleDialog dialog;
    MenuSampleOutcome outcome;
    outcome.result = dialog.DoModal();
    // Copied while the dialog object still exists; its lines are destroyed with it on return.
    outcome.chosen = dialog.m_chosen;
    return outcome;
}
