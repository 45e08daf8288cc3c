/*
 * Moves text between a combo box and its companion list box and enables the Add and Remove buttons
 * to match. Button clicks, list keys and list notifications come in through the parts' owner
 * pointers and lead to addText or removeSelected. Text for the edit field that follows from a
 * drop-down choice is posted, so that it is set after the combo box has finished its own
 * notification. The derived classes add a chosen item when the list closes and make Add the
 * default button during focus.
 */
#include "widgets/combos/TAddComboBox.h"

#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Messages.h"

namespace {

// The text an empty deferred setting points to: it outlives any message.
constexpr char16_t addComboEmptyText[] = u"";

// Typing is reported by CBN_EDITCHANGE; these are the messages by which code changes the text or
// the selection, after which WindowProc checks the Add button again.
bool addComboChangesText(UINT message)
{
    switch (message) {
    case WM_SETTEXT:
    case CB_ADDSTRING:
    case CB_DELETESTRING:
    case CB_INSERTSTRING:
    case CB_RESETCONTENT:
    case CB_SELECTSTRING:
    case CB_SETCURSEL:
        return true;
    default:
        return false;
    }
}

// A list box sends no LBN_SELCHANGE when code changes its selection, so the messages themselves
// are watched to keep the Remove button right.
bool addComboChangesList(UINT message)
{
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCURSEL:
    case LB_SELECTSTRING:
        return true;
    default:
        return false;
    }
}

} // namespace

void TAddComboBox::createAddButton(int32_t id)
{
    m_madeAddButton = std::make_unique<TLBCBButton>(m_parent, id);
    setAddButton(m_madeAddButton.get());
}

void TAddComboBox::setAddButton(TLBCBButton* button)
{
    // The button being replaced loses its owner first, so its later clicks no longer reach this
    // combo box.
    if (m_addButton)
        m_addButton->setOwner(nullptr);
    m_addButton = button;
    if (m_addButton)
        m_addButton->setOwner(this);
    // This has no effect until both windows exist; a button that gets its window later asks for
    // its state through onButtonSetup.
    refreshAddButton();
}

void TAddComboBox::createRemoveButton(int32_t id)
{
    m_madeRemoveButton = std::make_unique<TLBCBButton>(m_parent, id);
    setRemoveButton(m_madeRemoveButton.get());
}

void TAddComboBox::setRemoveButton(TLBCBButton* button)
{
    if (m_removeButton)
        m_removeButton->setOwner(nullptr);
    m_removeButton = button;
    if (m_removeButton)
        m_removeButton->setOwner(this);
    refreshRemoveButton();
}

void TAddComboBox::updateAddButton()
{
    if (!m_hWnd || !m_addButton || !m_addButton->m_hWnd)
        return;
    m_addButton->EnableWindow(hasList() && GetWindowTextLengthW(m_hWnd) > 0 ? TRUE : FALSE);
}

void TAddComboBox::updateRemoveButton()
{
    if (!m_hWnd || !m_removeButton || !m_removeButton->m_hWnd)
        return;
    // Without a list window getListCurSel answers LB_ERR, so the button is disabled then too.
    m_removeButton->EnableWindow(getListCurSel() >= 0 ? TRUE : FALSE);
}

void TAddComboBox::addEditText()
{
    if (!hasList() || GetWindowTextLengthW(m_hWnd) <= 0)
        return;
    const CString text = GetWindowText();
    addText(text.GetString());
}

void TAddComboBox::addComboItem(int index)
{
    if (hasList() && index >= 0)
        addText(getComboItemText(index));
}

// Starts at -1 so that the search covers the list from its first item. The position is 0 both for
// a match in the first row and for no match, so callers have to test notFound.
int TAddComboBox::findListPosition(LPCWSTR text, BOOL* notFound)
{
    const int index = findListItemExact(text, -1);
    *notFound = index < 0 ? TRUE : FALSE;
    return index < 0 ? 0 : index;
}

// A text already in the list is selected, not added twice. A new one goes in at index 0 even if
// the list is sorted, because LB_INSERTSTRING does not sort. A null text, which getComboItemText
// gives for an empty item, leaves list and edit field alone.
void TAddComboBox::addText(LPCWSTR text)
{
    if (!text)
        return;
    BOOL notFound = FALSE;
    int position = findListPosition(text, &notFound);
    if (notFound)
        position = insertListItem(text, 0);
    setListCurSel(position);
    setEditText(u"");
}

void TAddComboBox::removeSelected(int16_t moveToEdit)
{
    int index = getListCurSel();
    // Read before the deletion, which can scroll the list.
    const int top = getListTopIndex();
    if (index < 0)
        return;
    // The text has to be taken while the item still exists.
    if (moveToEdit)
        copyListItemToEdit(index);
    deleteListItem(index);
    if (moveToEdit) {
        SetFocus();
        return;
    }
    // Deleting index 4 of 5 items leaves a count of 4, so the selection goes to 3; deleting index
    // 2 keeps 2, now the item that followed. When the only item goes, the index becomes -1, which
    // clears the selection.
    if (index >= getListCount())
        --index;
    setListCurSel(index);
    setListTopIndex(top);
}

BOOL TAddComboBox::isAddButton(HWND window)
{
    return m_addButton && m_addButton->m_hWnd == window ? TRUE : FALSE;
}

BOOL TAddComboBox::isRemoveButton(HWND window)
{
    return m_removeButton && m_removeButton->m_hWnd == window ? TRUE : FALSE;
}

int TAddComboBox::onButtonNotify(HWND button, WORD code)
{
    if (!m_listBox || code != BN_CLICKED)
        return 0;
    if (isAddButton(button))
        onAddClicked();
    else if (isRemoveButton(button))
        onRemoveClicked();
    // Zero lets the button carry on with its own click handling.
    return 0;
}

void TAddComboBox::onButtonSetup(HWND button)
{
    if (isAddButton(button))
        refreshAddButton();
    else if (isRemoveButton(button))
        refreshRemoveButton();
}

void TAddComboBox::postEditText(LPCWSTR text)
{
    // A copy: the combo item text is fetched again before the message comes.
    const std::u16string& posted = m_postedTexts.emplace_back(text ? text : addComboEmptyText);
    // List nodes do not move, so this pointer stays valid while other texts are added or removed,
    // even for short strings stored inside the string object.
    PostMessage(WM_DEFERRED_SETTEXT, 0, reinterpret_cast<LPARAM>(posted.c_str()));
}

void TAddComboBox::setupControl()
{
    TLBComboBox::setupControl();
    refreshAddButton();
    refreshRemoveButton();
}

void TAddComboBox::onListAttached()
{
    refreshAddButton();
    refreshRemoveButton();
}

void TAddComboBox::onListMessage(const TListMessage& message)
{
    // The Delete key follows the TAddRemoveToEdit flag, whereas a double click in onListNotify
    // moves the text to the edit field whatever that flag says.
    if (message.message == WM_KEYDOWN && message.wParam == static_cast<WPARAM>(VK_DELETE) &&
        (m_flags & TAddRemoveOnDeleteKey))
        removeSelected((m_flags & TAddRemoveToEdit) ? 1 : 0);
    if (addComboChangesList(message.message))
        updateRemoveButton();
}

int TAddComboBox::onListNotify(WORD code)
{
    TLBComboBox::onListNotify(code);
    if (code == LBN_SELCHANGE)
        updateRemoveButton();
    else if (code == LBN_DBLCLK && (m_flags & TAddRemoveOnDoubleClick))
        removeSelected(1);
    return 0;
}

// At CBN_SELCHANGE the combo box has not yet updated its edit field, so a text set here directly
// could be overwritten.
void TAddComboBox::onComboSelChange()
{
    const int selected = GetCurSel();
    if (selected < 0)
        return;
    postEditText(getComboItemText(selected));
}

LRESULT TAddComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DEFERRED_SETTEXT) {
        // Each pass through the queue takes one off the count: a wParam of 2 is posted again as 1,
        // then as 0, and the text is set on the third arrival.
        if (wParam > 0) {
            PostMessage(WM_DEFERRED_SETTEXT, wParam - 1, lParam);
            return 0;
        }
        const auto text = reinterpret_cast<LPCWSTR>(lParam);
        setEditText(text);
        // Compared by address, so of two equal texts only the one just used goes. It has to stay
        // until setEditText has read it.
        m_postedTexts.remove_if([text](const std::u16string& posted) { return posted.c_str() == text; });
        return 0;
    }
    const LRESULT result = TLBComboBox::WindowProc(message, wParam, lParam);
    // Checked after the base class has handled the message, when the text length is the new one.
    if (addComboChangesText(message))
        updateAddButton();
    return result;
}

BOOL TAddComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == CBN_EDITCHANGE)
        updateAddButton();
    return TLBComboBox::OnChildNotify(message, wParam, lParam, result);
}

BOOL TAutoAddComboBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_LBUTTONUP)
        return TAddComboBox::OnWndMsg(message, wParam, lParam, result);
    *result = Default();
    // Clears the old selection as the list opens; otherwise closing it without a choice would add
    // the earlier item again at CBN_CLOSEUP.
    if (SendMessage(CB_GETDROPPEDSTATE))
        SetCurSel(-1);
    return TRUE;
}

BOOL TAutoAddComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == CBN_CLOSEUP && hasList()) {
        const int selected = GetCurSel();
        if (selected >= 0) {
            addComboItem(selected);
            if (!(m_flags & TAddKeepTextOnCloseUp)) {
                // Posted so that it comes after any item text already posted by onComboSelChange,
                // which would otherwise fill the field again.
                postEditText(nullptr);
                SetCurSel(-1);
            }
        }
    }
    return TAddComboBox::OnChildNotify(message, wParam, lParam, result);
}

void TExtAutoAddComboBox::onComboSetFocus()
{
    HWND dialog = m_parent ? m_parent->m_hWnd : ::GetParent(m_hWnd);
    const auto answer = static_cast<DWORD>(::SendMessageW(dialog, DM_GETDEFID, 0, 0));
    m_savedDefaultId = LOWORD(answer);
    // The high word tells whether the low word holds a default button's id; without one,
    // onComboKillFocus has nothing to restore.
    m_hadDefault = answer != 0 && HIWORD(answer) == DC_HASDEFID ? TRUE : FALSE;
    if (m_addButton && m_addButton->m_hWnd)
        ::SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(m_addButton->GetDlgCtrlID()), 0);
}

void TExtAutoAddComboBox::onComboKillFocus()
{
    if (m_hadDefault)
        ::SendMessageW(m_parent ? m_parent->m_hWnd : ::GetParent(m_hWnd), DM_SETDEFID, m_savedDefaultId, 0);
}

BOOL TExtAutoAddComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        const WORD code = HIWORD(static_cast<DWORD>(wParam));
        if (code == CBN_SETFOCUS)
            onComboSetFocus();
        else if (code == CBN_KILLFOCUS)
            onComboKillFocus();
    }
    return TAutoAddComboBox::OnChildNotify(message, wParam, lParam, result);
}
