#pragma once
// A list box whose items wider than the list show their whole text in a
// tip laid exactly over the item (an in-place tip), through a CSToolTipCtrl
// made on first use and destroyed with the list.
#include "platform/mfc/windows/CListBox.h"
#include "widgets/tips/CSToolTipCtrl.h"

#include <memory>

class CSListBox : public CListBox {
    DECLARE_DYNAMIC(CSListBox)
public:
    CSListBox() = default;

    // The item whose rectangle holds the point (client coordinates); -1
    // outside the client area or on no item.
    virtual int itemFromPoint(int x, int y);
    // The item's rectangle widened to its whole text (unless owner-drawn); LB_GETITEMRECT's answer.
    virtual int getItemTextRect(int index, RECT* rect);

    INT_PTR OnToolHitTest(POINT point, TOOLINFOW* info) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CSToolTipCtrl& tipControl() { return m_tipControl; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The width of the text in the list's font, measured on a context of the list.
    int textWidth(const CString& text) const;
    // The text the item's tip shows: the item's own.
    virtual CString getTipText(int index);
    // How far right of the tip rectangle's left edge the item's text starts.
    virtual int getTipTextOffset() const { return 0; }

private:
    // The screen rectangle of the item's tip; false when its text fits.
    bool tipRect(int index, RECT* rect);
    // TTN_NEEDTEXTW and TTN_NEEDTEXTA: places the tip over the item and hands out its text.
    BOOL answerTipText(NMHDR* header);

    CSToolTipCtrl m_tipControl;
    std::unique_ptr<char16_t[]> m_tipText;
};
