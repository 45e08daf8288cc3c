/*
 * Passes calls to a combo box as messages and narrows the answers to the return types, so the
 * items and the selection live in the control alone. GetLBText takes two messages, one for the
 * length and one for the text. The object must be attached to a window before use.
 */
#include "platform/mfc/controls/CComboBox.h"

#include "platform/controls/ControlMessages.h"

#include <vector>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

// Widens with the sign kept, so -1 arrives as -1 (all bits set): as a search start it means from
// the first item, as a selection it clears the current one.
WPARAM comboIndex(int index)
{
    return static_cast<WPARAM>(static_cast<INT_PTR>(index));
}

} // namespace

int CComboBox::GetCount() const
{
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}

int CComboBox::AddString(LPCWSTR text)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::InsertString(int index, LPCWSTR text)
{
    return static_cast<int>(SendMessage(CB_INSERTSTRING, comboIndex(index), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(CB_DELETESTRING, index));
}

void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::GetLBText(int index, CString& text) const
{
    const int length = GetLBTextLen(index);
    if (length < 0)
        return CB_ERR;
    // One unit more for the closing null: a text of 5 units needs a buffer of 6.
    std::vector<WCHAR> buffer(static_cast<size_t>(length) + 1, u'\0');
    const auto copied = static_cast<int>(SendMessage(CB_GETLBTEXT, comboIndex(index),
                                                     reinterpret_cast<LPARAM>(buffer.data())));
    if (copied < 0)
        return CB_ERR;
    text = CString(buffer.data());
    return copied;
}

int CComboBox::GetLBTextLen(int index) const
{
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, comboIndex(index)));
}

int CComboBox::FindString(int startAfter, LPCWSTR text) const
{
    return static_cast<int>(SendMessage(CB_FINDSTRING, comboIndex(startAfter), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::FindStringExact(int startAfter, LPCWSTR text) const
{
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, comboIndex(startAfter),
                                        reinterpret_cast<LPARAM>(text)));
}

int CComboBox::SelectString(int startAfter, LPCWSTR text)
{
    return static_cast<int>(SendMessage(CB_SELECTSTRING, comboIndex(startAfter), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::GetCurSel() const
{
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int select)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, comboIndex(select)));
}

DWORD CComboBox::GetEditSel() const
{
    // No pointers are passed for the two ends, so the answer is the packed result.
    return static_cast<DWORD>(SendMessage(CB_GETEDITSEL));
}

BOOL CComboBox::SetEditSel(int start, int end)
{
    // Packs both ends into one LPARAM, 16 bits each: 2 and 5 give 0x00050002, while 0 and -1 give
    // 0xFFFF0000, which selects everything.
    return SendMessage(CB_SETEDITSEL, 0, MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end))) != 0;
}

BOOL CComboBox::LimitText(int limit)
{
    return SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(limit)) != 0;
}
