#pragma once
// An edit that refuses a set of characters: typed, they are dropped;
// pasted, each becomes "_".
#include "platform/mfc/controls/CEdit.h"

class CSFilteredEdit : public CEdit {
    DECLARE_DYNAMIC(CSFilteredEdit)
public:
    CSFilteredEdit() = default;

    // The forbidden characters.
    virtual void setFilter(const CString& text) { m_forbidden = text; }
    virtual BOOL isFiltered(WCHAR ch);
    // Replaces every forbidden character by "_".
    virtual void filterText(CString& text);
    // The keyboard filter; a character it lets through goes to the edit.
    virtual void onChar(UINT ch, UINT repeat, UINT flags);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CString m_forbidden;
};
