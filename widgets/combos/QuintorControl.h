#pragma once
// The window-class layer: dialog controls a dialog declares as members,
// constructs with its own pointer and a control id, and connects to the
// items of its template in its initialisation (attachToDialog), or that are
// set up when their window is created at run time.
#include "platform/mfc/controls/CButton.h"
#include "widgets/combos/CSComboBox.h"
#include "widgets/lists/CSHSLBox.h"

#include <cstdint>

class QuintorControl {
public:
    QuintorControl(CWnd* parent, int32_t controlId) : m_controlId(controlId), m_parent(parent) {}
    virtual ~QuintorControl() = default;
    // Subclasses the parent's item with the control id and runs the control's
    // set-up; FALSE when the item cannot be subclassed.
    virtual BOOL attachToDialog() = 0;

    int32_t m_controlId;
    CWnd* m_parent;
};

class TButton : public CButton, public QuintorControl {
public:
    TButton(CWnd* parent, int32_t controlId) : QuintorControl(parent, controlId) {}
    BOOL attachToDialog() override;
    virtual void setupControl() {}
    // A click; non-zero ends its handling.
    virtual int onClicked() { return 0; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class TListBox : public CSHSLBox, public QuintorControl {
public:
    TListBox(CWnd* parent, int32_t controlId) : QuintorControl(parent, controlId) {}
    BOOL attachToDialog() override;
    virtual void setupControl() {}
    // LB_FINDSTRINGEXACT after `start`.
    virtual int findStringExact(LPCWSTR text, int start);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class TComboBox : public CSCustomWidthComboBox, public QuintorControl {
public:
    // `textLimit` counts the terminating zero.
    TComboBox(CWnd* parent, int32_t controlId, uint16_t textLimit)
        : QuintorControl(parent, controlId), m_textLimit(textLimit)
    {
    }
    BOOL attachToDialog() override;
    // CB_FINDSTRINGEXACT on the combo box's own list: the index or CB_ERR.
    virtual int findItemExact(LPCWSTR text, int start);
    // Limits the edit text to the limit less one, or sets no limit below 1.
    virtual void setupControl();

    int32_t m_textLimit;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
