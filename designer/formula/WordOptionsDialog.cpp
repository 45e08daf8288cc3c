/*
 * Shows completion candidates in a list box and tracks which one is selected. OnInitDialog fills
 * and sizes the list first, then places the window, then selects the first entry, since placement
 * depends on the final size. Afterwards the editor drives the popup by posted messages: OnWndMsg
 * turns keys into selection moves, while OnCmdMsg handles the mouse. Both end in m_selected, which
 * mirrors the list's current row, and OnOK tells the editor that the word is taken.
 */
#include "designer/formula/WordOptionsDialog.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Messages.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(WordOptionsDialog, CSDialog)

WordOptionsDialog::WordOptionsDialog(POINT position, const std::vector<CString>& candidates, CWnd* editor)
    : CSDialog(TemplateId, editor), m_candidates(candidates), m_position(position), m_editor(editor)
{
}

// Pure arithmetic on an index, with no window involved. With 8 entries and 3 selected, Page Down
// gives 13, clamped to 7; with nothing selected (-1), Down gives 0 and so does Up.
int WordOptionsDialog::MoveSelection(int selected, int count, int key)
{
    // Returning here also keeps the clamp below valid, whose upper bound would otherwise be -1,
    // under its lower one.
    if (count <= 0)
        return -1;
    int step = 0;
    switch (key) {
    case VK_UP:
        step = -1;
        break;
    case VK_DOWN:
        step = 1;
        break;
    case VK_PRIOR:
        step = -10;
        break;
    case VK_NEXT:
        step = 10;
        break;
    default:
        return selected;
    }
    return std::clamp(selected + step, 0, count - 1);
}

// For a popup 200 wide at x 1900 on a screen 1920 wide, the right edge of 2100 passes 1910, so x
// becomes 1710.
POINT WordOptionsDialog::KeepOnScreen(POINT position, SIZE size, SIZE screen)
{
    if (position.x + size.cx > screen.cx - 10)
        position.x = screen.cx - 10 - size.cx;
    if (position.y + size.cy > screen.cy - 20)
        position.y = screen.cy - 20 - size.cy;
    // A popup larger than the screen would get a negative position above; its top left corner
    // stays visible instead.
    return POINT{std::max(position.x, LONG{0}), std::max(position.y, LONG{0})};
}

BOOL WordOptionsDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    (void)m_list.SubclassDlgItem(WordList, this);
    fill();
    RECT frame{};
    ::GetWindowRect(m_hWnd, &frame);
    const POINT place = KeepOnScreen(m_position, SIZE{frame.right - frame.left, frame.bottom - frame.top},
        SIZE{GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)});
    ::MoveWindow(m_hWnd, place.x, place.y, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    // An empty list gets -1, which LB_SETCURSEL takes as no selection.
    select(m_candidates.empty() ? -1 : 0);
    // FALSE tells the dialog manager not to set the default focus, so the editor keeps it.
    return FALSE;
}

void WordOptionsDialog::fill()
{
    ::SendMessageW(m_list.m_hWnd, LB_RESETCONTENT, 0, 0);
    size_t longest = 0;
    for (size_t i = 0; i < m_candidates.size(); ++i) {
        ::SendMessageW(m_list.m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_candidates[i].GetString()));
        // Of equal lengths the later one is measured.
        if (m_candidates[i].GetLength() >= m_candidates[longest].GetLength())
            longest = i;
    }
    RECT list{};
    ::GetWindowRect(m_list.m_hWnd, &list);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&list), 2);
    // Length is counted in characters, not pixels, and at most 40 of them are measured, so one
    // very long word cannot stretch the popup without limit.
    const int width = m_candidates.empty() ? 0 : m_list.textWidth(m_candidates[longest].Left(40)) + 20;
    ::MoveWindow(m_list.m_hWnd, list.left, list.top, width, list.bottom - list.top, TRUE);
    RECT frame{};
    ::GetWindowRect(m_hWnd, &frame);
    ::MoveWindow(m_hWnd, frame.left, frame.top, list.left + width + 2 * list.left, frame.bottom - frame.top, TRUE);
}

void WordOptionsDialog::refill(const std::vector<CString>& candidates)
{
    m_candidates = candidates;
    // Before the window exists only the candidates are kept; OnInitDialog fills the list from them
    // later.
    if (m_hWnd)
        fill();
}

void WordOptionsDialog::selectFirstStarting(const CString& prefix)
{
    int found = -1;
    for (size_t i = 0; i < m_candidates.size() && found < 0; ++i) {
        if (m_candidates[i].Left(prefix.GetLength()).CompareNoCase(prefix) == 0)
            found = static_cast<int>(i);
    }
    select(found);
}

void WordOptionsDialog::select(int index)
{
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the index has to be stored here as well.
    m_selected = index;
    ::SendMessageW(m_list.m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void WordOptionsDialog::OnOK()
{
    // Posted rather than sent, so the editor handles it after this call has returned.
    if (m_editor)
        ::PostMessageW(m_editor->m_hWnd, AcceptWordMessage, 0, 0);
    CSDialog::OnOK();
}

BOOL WordOptionsDialog::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(WordList)) {
        switch (code) {
        case LBN_SELCHANGE:
            m_selected = static_cast<int>(::SendMessageW(m_list.m_hWnd, LB_GETCURSEL, 0, 0));
            return TRUE;
        case LBN_DBLCLK:
            OnOK();
            return TRUE;
        case LBN_SETFOCUS:
            // The popup never keeps the focus: the editor takes it back.
            if (m_editor)
                ::PostMessageW(m_editor->m_hWnd, WM_SETFOCUS, 0, 0);
            return TRUE;
        default:
            break;
        }
    }
    return CSDialog::OnCmdMsg(id, code);
}

BOOL WordOptionsDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == MoveSelectionMessage) {
        select(MoveSelection(m_selected, static_cast<int>(m_candidates.size()), static_cast<int>(wParam)));
        *result = 0;
        return TRUE;
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}
