#pragma once
// The standard controls: the procedures of the system's Button, Edit,
// Static, ListBox and ComboBox classes. They learn input only from window
// messages and draw only on the context BeginPaint hands out.
#include "platform/controls/ControlMessages.h"

#include <string>

// Gives the system's control classes these procedures; windows made from
// then on are these controls. Calling it again changes nothing. Also
// installs what dialogs draw with (InstallDialogDrawing).
void InstallStandardControls();
// Gives the dialog manager the drawing layer's fonts (for templates) and
// background filling (for WM_CTLCOLORDLG brushes).
void InstallDialogDrawing();

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Gives the system's class of a combo box's list ("ComboLBox") the list box's procedure.
void RegisterComboListClass();

// The control's text, as WM_GETTEXT gives it.
std::u16string ControlText(HWND control);
// The text of a combo box's item; empty for an index it has not.
std::u16string ComboItemText(HWND combo, int index);

// Tells the control's parent with WM_COMMAND (the id and the code in wParam, the control in lParam).
void NotifyControlParent(HWND control, WORD code);
