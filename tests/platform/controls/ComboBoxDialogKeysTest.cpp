// Enter and Escape in a dialog whose combo box has its list dropped: they
// close the list, choosing or keeping the item, and leave the dialog open;
// with the list closed they press OK and Cancel again.
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/DialogTemplateLayout.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int comboKeysCombo = 100;

// What the dialog heard: the buttons pressed and the combo box's endings.
struct ComboKeysSeen {
    std::vector<int> commands;
    std::vector<int> endings;
    LRESULT selection = CB_ERR;
};
ComboKeysSeen comboKeysSeen;

INT_PTR comboKeysProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        HWND combo = GetDlgItem(dialog, comboKeysCombo);
        for (const char16_t* text : {u"Red", u"Green", u"Blue"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
        SetFocus(combo);
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(static_cast<DWORD>(wParam));
    const int code = HIWORD(static_cast<DWORD>(wParam));
    if (id == comboKeysCombo && (code == CBN_SELENDOK || code == CBN_SELENDCANCEL))
        comboKeysSeen.endings.push_back(code);
    if (id == IDOK || id == IDCANCEL) {
        comboKeysSeen.commands.push_back(id);
        comboKeysSeen.selection = SendDlgItemMessageW(dialog, comboKeysCombo, CB_GETCURSEL, 0, 0);
        EndDialog(dialog, id);
        return TRUE;
    }
    return FALSE;
}

DialogItem comboKeysItem(DialogName windowClass, DWORD style, RECT rect, DWORD id, std::u16string title)
{
    DialogItem item;
    item.style = style | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    item.x = static_cast<SHORT>(rect.left);
    item.y = static_cast<SHORT>(rect.top);
    item.cx = static_cast<SHORT>(rect.right - rect.left);
    item.cy = static_cast<SHORT>(rect.bottom - rect.top);
    item.id = id;
    item.windowClass = windowClass;
    item.title = DialogName::fromText(std::move(title));
    return item;
}

std::vector<BYTE> comboKeysTemplate(DWORD comboStyle)
{
    DialogTemplateDescription description;
    description.extended = true;
    description.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    description.cx = 200;
    description.cy = 100;
    description.title = u"Combo keys";
    description.font.pointSize = 8;
    description.font.face = u"Lumora Combo Keys Test Face";
    const DialogName button = DialogName::fromOrdinal(0x0080);
    description.items = {
        comboKeysItem(DialogName::fromOrdinal(0x0085), comboStyle | WS_VSCROLL, {7, 7, 107, 70}, comboKeysCombo,
                      u""),
        comboKeysItem(button, BS_DEFPUSHBUTTON, {90, 80, 140, 94}, IDOK, u"OK"),
        comboKeysItem(button, 0, {143, 80, 193, 94}, IDCANCEL, u"Cancel"),
    };
    std::vector<BYTE> bytes;
    EXPECT_TRUE(WriteDialogTemplate(description, bytes));
    return bytes;
}

TEST(ComboBoxDialogKeysTest, EnterAndEscapeCloseADroppedListAndOnlyThenEndTheDialog)
{
    InstallStandardControls();
    PinDialogFontBaseUnits(u"Lumora Combo Keys Test Face", 8, DialogBaseUnits{8, 16});
    struct Case {
        DWORD style;
        std::vector<int> keys;
        std::vector<int> commands;
        std::vector<int> endings;
        LRESULT selection;
    };
    const Case cases[] = {
        // Escape closes the list keeping Red; the next Escape cancels.
        {CBS_DROPDOWNLIST, {VK_F4, VK_ESCAPE, VK_ESCAPE}, {IDCANCEL}, {CBN_SELENDCANCEL}, 0},
        // Enter chooses Green and closes the list; the next Enter presses OK.
        {CBS_DROPDOWNLIST, {VK_F4, VK_DOWN, VK_RETURN, VK_RETURN}, {IDOK}, {CBN_SELENDOK}, 1},
        // The same from the edit field of a drop-down combo box.
        {CBS_DROPDOWN, {VK_F4, VK_ESCAPE, VK_ESCAPE}, {IDCANCEL}, {CBN_SELENDCANCEL}, 0},
        {CBS_DROPDOWN, {VK_F4, VK_DOWN, VK_RETURN, VK_RETURN}, {IDOK}, {CBN_SELENDOK}, 1},
        // A closed list leaves Enter and Escape to the dialog.
        {CBS_DROPDOWNLIST, {VK_ESCAPE}, {IDCANCEL}, {}, 0},
        {CBS_DROPDOWNLIST, {VK_RETURN}, {IDOK}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", " << c.keys.size() << " keys");
        comboKeysSeen = ComboKeysSeen{};
        InputDriver driver;
        for (int key : c.keys)
            driver.key(key);
        EventSource* previous = SetEventSource(&driver);
        const std::vector<BYTE> bytes = comboKeysTemplate(c.style);
        const INT_PTR result =
            DialogBoxIndirectParamW(nullptr, bytes.data(), bytes.size(), nullptr, comboKeysProcedure, 0);
        SetEventSource(previous);
        EXPECT_EQ(result, c.commands.back());
        EXPECT_EQ(comboKeysSeen.commands, c.commands);
        EXPECT_EQ(comboKeysSeen.endings, c.endings);
        EXPECT_EQ(comboKeysSeen.selection, c.selection);
    }
}

} // namespace
