#include "platform/controls/StandardControls.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/PopupMenuControl.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/ToolbarControl.h"
#include "platform/controls/ToolTipControl.h"
#include "platform/controls/TreeView.h"

void InstallStandardControls()
{
    InstallSystemClassProcedure(u"Button", ButtonProcedure);
    InstallSystemClassProcedure(u"Edit", EditProcedure);
    InstallSystemClassProcedure(u"Static", StaticProcedure);
    InstallSystemClassProcedure(u"ListBox", ListBoxProcedure);
    InstallSystemClassProcedure(u"ComboBox", ComboBoxProcedure);
    InstallDialogDrawing();
    RegisterTabControlClass();
    InstallPopupMenuProcedure();
    RegisterToolTipClass();
    RegisterComboListClass();
    RegisterTreeViewClass();
    RegisterToolbarClass();
    RegisterDateTimePickerClass();
}

std::u16string ControlText(HWND control)
{
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::u16string ComboItemText(HWND combo, int index)
{
    const auto length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
    if (length < 0)
        return {};
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void NotifyControlParent(HWND control, WORD code)
{
    if (HWND parent = GetParent(control))
        SendMessageW(parent, WM_COMMAND, MAKELONG(static_cast<WORD>(GetDlgCtrlID(control)), code),
                     reinterpret_cast<LPARAM>(control));
}
