#pragma once
// The framework's list box: a window object over a ListBox control, each
// member one of the control's messages. Indexes count from 0; LB_ERR (-1)
// answers a request the control refuses. The selection members of several
// selections (GetSel, SetSel, GetSelCount, GetSelItems, SelItemRange)
// serve a list made with LBS_MULTIPLESEL or LBS_EXTENDEDSEL and answer
// LB_ERR on a list of one selection, as the control does.
#include "platform/mfc/windows/CWnd.h"

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;

    int GetCount() const;
    // The index of the new item (in sorted place with LBS_SORT).
    int AddString(LPCWSTR text);
    int InsertString(int index, LPCWSTR text);
    // The count of items left.
    int DeleteString(UINT index);
    void ResetContent();
    // The item's text; LB_ERR (and `text` left) for no such item.
    int GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    int FindStringExact(int startAfter, LPCWSTR text) const;

    // One selection: the selected item (LB_ERR for none), or the caret item of several.
    int GetCurSel() const;
    int SetCurSel(int select);
    // Several selections: whether the item is selected; selects or deselects it (-1: every item).
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    // Up to `maximum` selected indexes into `items`; their count.
    int GetSelItems(int maximum, INT* items) const;
    // Selects or deselects the items from first to last; LB_ERR when either is no item.
    int SelItemRange(BOOL select, int first, int last);

    int GetTopIndex() const;
    int SetTopIndex(int index);
    int GetItemHeight(int index) const;
    int GetItemRect(int index, RECT* rect) const;
    // The tab stops of a list with LBS_USETABSTOPS, in dialog units: the
    // default one every 32, one every `eachStop`, or `count` of them.
    BOOL SetTabStops();
    BOOL SetTabStops(const int& eachStop);
    BOOL SetTabStops(int count, const INT* stops);
    // The item nearest to the point (client coordinates); `outside` is
    // TRUE when the point lies outside the client area.
    UINT ItemFromPoint(POINT point, BOOL& outside) const;
};
