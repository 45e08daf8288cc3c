/*
 * Ties a combo box to a separate list box and gives derived classes hooks for what happens in
 * either. List operations pass through sendToList or a hasList test, so without a list window they
 * do nothing and answer with a failure value or zero. The list box and buttons hold a pointer back
 * to the combo box and report set-up, messages and notifications through it. setListBox makes and
 * breaks that link for the list.
 */
#include "widgets/combos/TLBComboBox.h"

#include "platform/controls/ListMessages.h"
#include "platform/user/WindowState.h"
#include "widgets/combos/TAddComboBox.h"

#include <algorithm>

void TLBCBListBox::setupControl()
{
    // The list window exists by now, so the owner can work out button states that it could not
    // when setListBox ran.
    if (m_owner)
        m_owner->onListAttached();
}

int TLBCBListBox::findStringExact(LPCWSTR text, int start)
{
    if (!m_caseSensitive)
        return TListBox::findStringExact(text, start);
    const int count = GetCount();
    if (!text || count <= 0)
        return -1;
    const std::u16string_view wanted(text);
    for (int step = 1; step <= count; ++step) {
        // Wraps round the list: with 3 items, a start of 1 visits 2, 0, 1 and a start of -1 visits
        // 0, 1, 2. Adding count before the second remainder keeps the index from going negative
        // for a start below -1.
        const int index = ((start + step) % count + count) % count;
        CString item;
        if (GetText(index, item) != LB_ERR && std::u16string_view(item.GetString()) == wanted)
            return index;
    }
    return -1;
}

LRESULT TLBCBListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = TListBox::WindowProc(message, wParam, lParam);
    // The owner hears of a message after the list has handled it, so its queries see the new
    // contents. It gets a pointer to the answer and can change what is returned.
    if (m_owner)
        m_owner->onListMessage(TListMessage{message, wParam, lParam, &result});
    return result;
}

BOOL TLBCBListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Only the low 16 bits of the owner's answer count, so 0x10000 would pass as zero and the
    // notification would go on to the base class. The button's handler does the same.
    if (message == WM_COMMAND && m_owner &&
        static_cast<WORD>(m_owner->onListNotify(HIWORD(static_cast<DWORD>(wParam)))) != 0)
        return TRUE;
    return TListBox::OnChildNotify(message, wParam, lParam, result);
}

void TLBCBButton::setupControl()
{
    if (m_owner)
        m_owner->onButtonSetup(m_hWnd);
}

BOOL TLBCBButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && m_owner &&
        static_cast<WORD>(m_owner->onButtonNotify(m_hWnd, HIWORD(static_cast<DWORD>(wParam)))) != 0)
        return TRUE;
    return TButton::OnChildNotify(message, wParam, lParam, result);
}

bool TLBComboBox::hasList() const
{
    return m_listBox && m_listBox->m_hWnd;
}

LRESULT TLBComboBox::sendToList(UINT message, WPARAM wParam, LPARAM lParam)
{
    return hasList() ? m_listBox->SendMessage(message, wParam, lParam) : LB_ERR;
}

void TLBComboBox::createListBox(int32_t id)
{
    m_madeListBox = std::make_unique<TLBCBListBox>(m_parent, id);
    setListBox(m_madeListBox.get());
}

void TLBComboBox::setListBox(TLBCBListBox* listBox)
{
    // The old list is released before the new one is linked, so that it stops reporting here.
    if (m_listBox)
        m_listBox->setOwner(nullptr);
    m_listBox = listBox;
    if (m_listBox)
        m_listBox->setOwner(this);
    // Runs for a null list as well, which lets a derived class bring its buttons up to date after
    // the list is detached.
    onListAttached();
}

void TLBComboBox::fetchItemText(int index)
{
    // Frees the text handed out by the previous call, so a caller that needs it longer has to copy
    // it. An empty item and a failed length query both leave null.
    m_comboItemText.reset();
    const int length = index >= 0 ? static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))) : -1;
    if (length <= 0)
        return;
    // The length leaves out the terminating zero, hence the extra character. The array starts
    // zeroed, so it is terminated even if the fetch writes nothing.
    m_comboItemText = std::make_unique<char16_t[]>(static_cast<size_t>(length) + 1);
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(m_comboItemText.get()));
}

void TLBComboBox::fetchListItemText(int index)
{
    // List texts have a buffer of their own, so fetching one does not invalidate a combo item text
    // still in use.
    m_listItemText.reset();
    const int length = getListItemTextLength(index);
    if (length <= 0)
        return;
    m_listItemText = std::make_unique<char16_t[]>(static_cast<size_t>(length) + 1);
    getListItemTextInto(m_listItemText.get(), index);
}

LPCWSTR TLBComboBox::getComboItemText(int index)
{
    fetchItemText(index);
    return m_comboItemText.get();
}

LPCWSTR TLBComboBox::getListItemText(int index)
{
    fetchListItemText(index);
    return m_listItemText.get();
}

void TLBComboBox::showWithList(int command)
{
    ShowWindow(command);
    showList(command);
}

int TLBComboBox::addListItem(LPCWSTR text)
{
    return static_cast<int>(sendToList(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

void TLBComboBox::clearList()
{
    sendToList(LB_RESETCONTENT);
}

int TLBComboBox::deleteListItem(int index)
{
    return static_cast<int>(sendToList(LB_DELETESTRING, static_cast<WPARAM>(index)));
}

int TLBComboBox::findListItemExact(LPCWSTR text, int start)
{
    // Goes through the list object, not a plain message, so that m_caseSensitive is respected.
    return hasList() ? m_listBox->findStringExact(text, start) : LB_ERR;
}

int TLBComboBox::findListItem(LPCWSTR text, int start)
{
    // Matches the start of an item and ignores case, whatever m_caseSensitive says.
    return static_cast<int>(sendToList(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
}

int TLBComboBox::getListCount()
{
    return static_cast<int>(sendToList(LB_GETCOUNT));
}

int TLBComboBox::getListSelectedCount()
{
    if (!hasList())
        return 0;
    const auto count = static_cast<int>(sendToList(LB_GETSELCOUNT));
    // A single-selection list answers LB_GETSELCOUNT with LB_ERR; its count is then 1 or 0 by
    // whether an item is selected.
    return count == LB_ERR ? (getListCurSel() >= 0 ? 1 : 0) : count;
}

int TLBComboBox::getListCurSel()
{
    return static_cast<int>(sendToList(LB_GETCURSEL));
}

int TLBComboBox::getListSelectedItems(INT* items, int count)
{
    return static_cast<int>(sendToList(LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(items)));
}

int TLBComboBox::getListCurSelText(LPWSTR buffer, int size)
{
    const int selected = getListCurSel();
    // The size includes the terminating zero: a text of 9 characters is refused with a size of 9
    // and copied with 10.
    if (!hasList() || selected < 0 || getListItemTextLength(selected) >= size)
        return -1;
    return getListItemTextInto(buffer, selected);
}

int TLBComboBox::getListItemTextInto(LPWSTR buffer, int index)
{
    return static_cast<int>(sendToList(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

int TLBComboBox::getListItemTextLength(int index)
{
    return static_cast<int>(sendToList(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
}

int TLBComboBox::insertListItem(LPCWSTR text, int index)
{
    return static_cast<int>(sendToList(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

int TLBComboBox::setListCurSel(int index)
{
    return static_cast<int>(sendToList(LB_SETCURSEL, static_cast<WPARAM>(index)));
}

int TLBComboBox::selectListItem(LPCWSTR text, int start)
{
    return static_cast<int>(sendToList(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
}

void TLBComboBox::showList(int command)
{
    if (hasList())
        m_listBox->ShowWindow(command);
}

int TLBComboBox::getListTopIndex()
{
    return static_cast<int>(sendToList(LB_GETTOPINDEX));
}

int TLBComboBox::setListTopIndex(int index)
{
    return static_cast<int>(sendToList(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
}

int TLBComboBox::onListNotify(WORD code)
{
    if (m_listBox && code == LBN_SELCHANGE)
        onListSelChange();
    return 0;
}

void TLBComboBox::setEditText(LPCWSTR text)
{
    SetWindowText(text ? text : u"");
    // The low word is the start and the high word the end; 0xFFFF is read as -1, meaning the end
    // of the text.
    SendMessage(CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKELONG(0, 0xFFFF)));
}

void TLBComboBox::copyListItemToEdit(int index)
{
    setEditText(getListItemText(index));
}

BOOL TLBComboBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_SETTEXT)
        return TComboBox::OnWndMsg(message, wParam, lParam, result);
    *result = Default();
    // The selection is set to cover the new text, so typing replaces it: "abcd" gives 0 to 4, and
    // a null text gives 0 to 0.
    const int length = lParam ? static_cast<int>(std::u16string_view(reinterpret_cast<LPCWSTR>(lParam)).size()) : 0;
    SendMessage(CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKELONG(0, static_cast<WORD>(length))));
    return TRUE;
}

BOOL TLBComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The hook runs before the base class sees the notification and cannot stop it, as it returns
    // nothing.
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == CBN_SELCHANGE)
        onComboSelChange();
    return TComboBox::OnChildNotify(message, wParam, lParam, result);
}
