/*
 * Turns method calls into LB_ messages to the list box window and gives back its answers. The
 * object holds no list state itself, so each query asks the control anew. Failures come back as
 * the control's negative codes, such as LB_ERR.
 */
#include "platform/mfc/windows/CListBox.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

// Narrowing keeps the sign, so LB_ERR is still -1 for callers testing below zero.
int listBoxAnswer(LRESULT answer)
{
    return static_cast<int>(answer);
}

// Widens with the sign, so that -1 arrives as the all-ones value the messages expect.
WPARAM listBoxIndex(int index)
{
    return static_cast<WPARAM>(static_cast<INT_PTR>(index));
}

} // namespace

int CListBox::GetCount() const
{
    return listBoxAnswer(SendMessage(LB_GETCOUNT));
}

// Returns the new string's index, which in a sorted list box need not be the last.
int CListBox::AddString(LPCWSTR text)
{
    return listBoxAnswer(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

// Index -1 appends; unlike AddString this does not sort.
int CListBox::InsertString(int index, LPCWSTR text)
{
    return listBoxAnswer(SendMessage(LB_INSERTSTRING, listBoxIndex(index), reinterpret_cast<LPARAM>(text)));
}

// The answer is the number of strings left, not an index.
int CListBox::DeleteString(UINT index)
{
    return listBoxAnswer(SendMessage(LB_DELETESTRING, index));
}

void CListBox::ResetContent()
{
    SendMessage(LB_RESETCONTENT);
}

int CListBox::GetText(int index, CString& text) const
{
    int length = GetTextLen(index);
    if (length < 0)
        return LB_ERR;
    // One unit more than the length for the terminator LB_GETTEXT writes. On either failure text
    // is left unchanged.
    std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
    int copied = listBoxAnswer(SendMessage(LB_GETTEXT, listBoxIndex(index), reinterpret_cast<LPARAM>(buffer.data())));
    if (copied < 0)
        return LB_ERR;
    buffer.resize(static_cast<size_t>(copied));
    text = CString(std::move(buffer));
    return copied;
}

int CListBox::GetTextLen(int index) const
{
    return listBoxAnswer(SendMessage(LB_GETTEXTLEN, listBoxIndex(index)));
}

// The search begins after startAfter and wraps round to the top; -1 searches from the first item.
int CListBox::FindStringExact(int startAfter, LPCWSTR text) const
{
    return listBoxAnswer(SendMessage(LB_FINDSTRINGEXACT, listBoxIndex(startAfter), reinterpret_cast<LPARAM>(text)));
}

int CListBox::GetCurSel() const
{
    return listBoxAnswer(SendMessage(LB_GETCURSEL));
}

// Passing -1 clears the selection, and the control then answers LB_ERR although nothing failed.
int CListBox::SetCurSel(int select)
{
    return listBoxAnswer(SendMessage(LB_SETCURSEL, listBoxIndex(select)));
}

int CListBox::GetSel(int index) const
{
    return listBoxAnswer(SendMessage(LB_GETSEL, listBoxIndex(index)));
}

int CListBox::SetSel(int index, BOOL select)
{
    // Here the index goes in the second parameter and the state in the first; index -1 applies to
    // all items of a multiple-selection list.
    return listBoxAnswer(SendMessage(LB_SETSEL, select ? 1 : 0, index));
}

int CListBox::GetSelCount() const
{
    return listBoxAnswer(SendMessage(LB_GETSELCOUNT));
}

// items must have room for maximum entries; the answer is how many were written.
int CListBox::GetSelItems(int maximum, INT* items) const
{
    return listBoxAnswer(SendMessage(LB_GETSELITEMS, listBoxIndex(maximum), reinterpret_cast<LPARAM>(items)));
}

int CListBox::SelItemRange(BOOL select, int first, int last)
{
    // The control takes the range as two 16-bit indexes, as the message packs them.
    if (first < 0 || last < 0 || first > 0xFFFF || last > 0xFFFF)
        return LB_ERR;
    // The first index goes in the low word: items 2 to 5 are sent as 0x00050002.
    return listBoxAnswer(SendMessage(LB_SELITEMRANGE, select ? 1 : 0,
                                     static_cast<LPARAM>(MAKELONG(static_cast<WORD>(first), static_cast<WORD>(last)))));
}

int CListBox::GetTopIndex() const
{
    return listBoxAnswer(SendMessage(LB_GETTOPINDEX));
}

int CListBox::SetTopIndex(int index)
{
    return listBoxAnswer(SendMessage(LB_SETTOPINDEX, listBoxIndex(index)));
}

int CListBox::GetItemHeight(int index) const
{
    return listBoxAnswer(SendMessage(LB_GETITEMHEIGHT, listBoxIndex(index)));
}

int CListBox::GetItemRect(int index, RECT* rect) const
{
    return listBoxAnswer(SendMessage(LB_GETITEMRECT, listBoxIndex(index), reinterpret_cast<LPARAM>(rect)));
}

BOOL CListBox::SetTabStops()
{
    // No stops at all brings back the default spacing.
    return SendMessage(LB_SETTABSTOPS, 0, 0) != FALSE;
}

BOOL CListBox::SetTabStops(const int& eachStop)
{
    // A single stop is repeated across the whole width as the distance between tabs.
    return SetTabStops(1, &eachStop);
}

BOOL CListBox::SetTabStops(int count, const INT* stops)
{
    // A negative count is sent as 0, because as a WPARAM it would become enormous.
    return SendMessage(LB_SETTABSTOPS, static_cast<WPARAM>(std::max(0, count)), reinterpret_cast<LPARAM>(stops))
        != FALSE;
}

UINT CListBox::ItemFromPoint(POINT point, BOOL& outside) const
{
    auto answer = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, static_cast<LPARAM>(MAKELONG(
        static_cast<WORD>(point.x), static_cast<WORD>(point.y)))));
    // The high word tells whether the point lies outside the client area, the low word holds the
    // nearest item: 0x00010007 means item 7 and outside TRUE.
    outside = HIWORD(answer) != 0 ? TRUE : FALSE;
    return LOWORD(answer);
}
