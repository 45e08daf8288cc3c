#include "widgets/undo/CSUndoRedoDlg.h"

#include "foundation/strings/CSString.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlPainting.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSUndoRedoDlg, CSDialog)

namespace {

constexpr UINT undoCountText = 4393;
constexpr UINT redoCountText = 4400;
constexpr UINT undoOneText = 4401;
constexpr UINT redoOneText = 4402;
constexpr UINT noneText = 4444;
// The count the list is made wide enough for.
constexpr int16_t undoRedoWidestCount = 99;

LONG undoRedoTextWidth(HDC dc, const CString& text)
{
    SIZE size{0, 0};
    if (!text.IsEmpty())
        GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
    return size.cx;
}

CString undoRedoCountText(UINT id, int16_t count)
{
    CSString text;
    (void)text.formatResource(id, {count});
    return text;
}

// The string's text; empty when the table has none.
CString undoRedoString(UINT id)
{
    CSString text;
    (void)text.loadStringSafe(id);
    return text;
}

} // namespace

CSUndoRedoDlg::CSUndoRedoDlg(const POINT& position, const CSStringArray& names, UINT command, CWnd* parent)
    : CSDialog(TemplateId, parent)
    , m_names(names)
    , m_position(position)
    , m_nCommand(command)
{
}

void CSUndoRedoDlg::DoDataExchange(CDataExchange* exchange)
{
    CSDialog::DoDataExchange(exchange);
    // The controls are attached once, as the dialog's first exchange finds them.
    if (!m_label.GetSafeHwnd())
        m_label.SubclassWindow(exchange->PrepareCtrl(LabelId));
    if (!m_list.GetSafeHwnd())
        m_list.SubclassWindow(exchange->PrepareCtrl(ListId));
}

BOOL CSUndoRedoDlg::OnInitDialog()
{
    CSDialog::OnInitDialog();
    int longest = -1;
    int longestLength = -1;
    for (int32_t i = 0; i < m_names.getSize(); ++i) {
        const CString& name = m_names.getAt(i);
        m_list.AddString(name.GetString());
        if (name.GetLength() > longestLength) {
            longest = i;
            longestLength = name.GetLength();
        }
    }
    // The drop-down opened on the button's press; its release comes next.
    SetCapture(m_list.m_hWnd);
    m_list.m_bSkipButtonUp = 1;
    if (m_nCommand == ID_EDIT_UNDO)
        m_oneLabel = undoRedoString(undoOneText);
    else if (m_nCommand == ID_EDIT_REDO)
        m_oneLabel = undoRedoString(redoOneText);
    sizeToNames(longest);
    updateFeedback();
    return TRUE;
}

void CSUndoRedoDlg::sizeToNames(int longest)
{
    LONG widest = 0;
    if (HDC dc = GetDC(m_list.m_hWnd)) {
        // Measured in the font the list draws its names in.
        auto font = reinterpret_cast<HFONT>(m_list.SendMessage(WM_GETFONT));
        HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
        if (longest >= 0)
            widest = undoRedoTextWidth(dc, m_names.getAt(longest));
        widest = std::max(widest, undoRedoTextWidth(dc, undoRedoCountText(undoCountText, undoRedoWidestCount)));
        widest = std::max(widest, undoRedoTextWidth(dc, undoRedoCountText(redoCountText, undoRedoWidestCount)));
        if (previous)
            SelectObject(dc, previous);
        ReleaseDC(m_list.m_hWnd, dc);
    }
    RECT list;
    RECT label;
    RECT dialog;
    m_list.GetWindowRect(&list);
    m_label.GetWindowRect(&label);
    GetWindowRect(&dialog);
    LONG margin = list.left - dialog.left;
    // The list's own room on either side of its items' text, so that the widest text is not cut.
    list.right = list.left + widest + 2 * ControlTextInset;
    label.right = std::max(label.left, list.right - 1);
    ScreenToClient(&list);
    ScreenToClient(&label);
    m_list.MoveWindow(&list);
    m_label.MoveWindow(&label);
    MoveWindow(m_position.x, m_position.y, list.right - list.left + 2 * margin, dialog.bottom - dialog.top);
}

void CSUndoRedoDlg::updateFeedback()
{
    int count = m_list.GetSelCount();
    m_nSelected = static_cast<int16_t>(std::clamp(count, -1, 32767));
    CString text;
    if (m_nSelected <= 0) {
        if (m_noneLabel.IsEmpty())
            m_noneLabel = undoRedoString(noneText);
        text = m_noneLabel;
    } else if (m_nSelected == 1) {
        text = m_oneLabel;
    } else if (m_nCommand == ID_EDIT_UNDO) {
        text = undoRedoCountText(undoCountText, m_nSelected);
    } else if (m_nCommand == ID_EDIT_REDO) {
        text = undoRedoCountText(redoCountText, m_nSelected);
    }
    m_label.SetWindowText(text.GetString());
}

void CSUndoRedoDlg::finish(int result)
{
    if (GetCapture() == m_list.m_hWnd)
        ReleaseCapture();
    EndDialog(result);
}

void CSUndoRedoDlg::OnOK()
{
    finish(m_list.GetSelCount() > 0 ? IDOK : IDCANCEL);
}

void CSUndoRedoDlg::OnCancel()
{
    finish(IDCANCEL);
}

BOOL CSUndoRedoDlg::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(ListId) && code == LBN_SELCHANGE) {
        updateFeedback();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

BOOL CSUndoRedoDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Another window took the mouse, or the user left the application.
    if (message == WM_CANCELMODE) {
        finish(IDCANCEL);
        *result = 0;
        return TRUE;
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}
