#pragma once
// The framework's tab control: a window object over the layer's tab
// control (TabControl.h), made by Create or attached to a control of a
// dialog with SubclassDlgItem.
#include "platform/controls/TabControl.h"
#include "platform/mfc/windows/CWnd.h"

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() = default;

    // Makes the control as a child of the parent; FALSE when it cannot be made.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    LONG InsertItem(int index, LPCWSTR text, LPARAM param = 0);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL GetItem(int index, TCITEMW* item) const;
    BOOL SetItem(int index, TCITEMW* item);
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetCurFocus() const;
    BOOL GetItemRect(int index, RECT* rect) const;
    int GetRowCount() const;
    // larger FALSE: from the window rectangle to the display area; TRUE: the other way round.
    void AdjustRect(BOOL larger, RECT* rect);
    SIZE SetItemSize(SIZE size);
    int HitTest(TCHITTESTINFO* info) const;

protected:
    // The window creation message: the default creation, -1 when it failed.
    virtual int OnCreate(CREATESTRUCTW* create);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
