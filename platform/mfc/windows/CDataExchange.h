#pragma once
// Data exchange between a dialog's members and its controls: DDX_ routines
// move a value one way or the other (UpdateData), DDV_ routines check a
// value being saved. A value that does not fit is told in a message box,
// the control gets the focus and the exchange fails.
#include "platform/mfc/core/CString.h"
#include "platform/mfc/windows/CWnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control with the id, remembered for Fail; throws CUserException
    // when the dialog has none.
    HWND PrepareCtrl(int id);
    // Gives the last prepared control the focus and ends the exchange.
    [[noreturn]] void Fail();

private:
    HWND m_hLastControl = nullptr;
};

void DDX_Text(CDataExchange* exchange, int id, CString& value);
// An integer; text that is none is refused with "Please enter an integer.".
void DDX_Text(CDataExchange* exchange, int id, int& value);
// A check box's state (BST_UNCHECKED, BST_CHECKED or 2).
void DDX_Check(CDataExchange* exchange, int id, int& value);
// The index of the checked button of the group starting at the control, -1 for none.
void DDX_Radio(CDataExchange* exchange, int id, int& value);
// A list box's or combo box's selected index.
void DDX_LBIndex(CDataExchange* exchange, int id, int& index);
void DDX_CBIndex(CDataExchange* exchange, int id, int& index);

void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count);
void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum);
