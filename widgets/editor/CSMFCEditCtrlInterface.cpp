/*
 * Passes the calls of the editor interface on to one plain edit window, so text, selection and
 * undo live in that window and no copy is kept here. Calls that move the caret go through setSel,
 * which also scrolls it into view. setLanguage and the search calls answer with fixed values and
 * leave the window alone.
 */
#include "widgets/editor/CSMFCEditCtrlInterface.h"

#include "platform/controls/ControlMessages.h"

CSMFCEditCtrlInterface::~CSMFCEditCtrlInterface()
{
    if (m_edit.m_hWnd)
        m_edit.DestroyWindow();
}

BOOL CSMFCEditCtrlInterface::create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return m_edit.Create(style | CSMFCEditCtrlStyle, rect, parent, id);
}

BOOL CSMFCEditCtrlInterface::setLanguage(LPCWSTR, LPCWSTR, LPCWSTR)
{
    return TRUE;
}

void CSMFCEditCtrlInterface::getSel(int* start, int* end)
{
    int from = 0;
    int to = 0;
    m_edit.GetSel(from, to);
    if (start)
        *start = from;
    if (end)
        *end = to;
}

void CSMFCEditCtrlInterface::setSel(int start, int end)
{
    // A start of -1 is widened with its sign, as EM_SETSEL takes -1 to mean that the selection is
    // dropped. EM_SETSEL does not scroll by itself, hence the second message.
    m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(start)), end);
    m_edit.SendMessage(EM_SCROLLCARET);
}

void CSMFCEditCtrlInterface::replaceSel(LPCWSTR text, BOOL canUndo)
{
    m_edit.ReplaceSel(text, canUndo);
}

void CSMFCEditCtrlInterface::getText(CString& text)
{
    text = m_edit.GetWindowText();
}

void CSMFCEditCtrlInterface::setText(LPCWSTR text)
{
    m_edit.SetWindowText(text);
}

int CSMFCEditCtrlInterface::moveToStart()
{
    setSel(0, 0);
    return 0;
}

int CSMFCEditCtrlInterface::moveToEnd()
{
    // EM_LINELENGTH wants a character offset, not a line number, so the start of the last line is
    // looked up first. With "ab\r\ncd" the last line is 1, it starts at 4 and has 2 characters:
    // the caret goes to 6.
    const auto lastLine = static_cast<WPARAM>(m_edit.SendMessage(EM_GETLINECOUNT) - 1);
    const auto lineStart = static_cast<int>(m_edit.SendMessage(EM_LINEINDEX, lastLine));
    const auto end = lineStart + static_cast<int>(m_edit.SendMessage(EM_LINELENGTH, static_cast<WPARAM>(lineStart)));
    setSel(end, end);
    return 0;
}

BOOL CSMFCEditCtrlInterface::isModified()
{
    return m_edit.GetModify();
}

void CSMFCEditCtrlInterface::setModified(BOOL modified)
{
    m_edit.SetModify(modified);
}

short CSMFCEditCtrlInterface::findNext(CString, short, short)
{
    return 0;
}

short CSMFCEditCtrlInterface::markAll(CString, short)
{
    return 0;
}

BOOL CSMFCEditCtrlInterface::replace(CString, CString, short, short)
{
    return 0;
}

short CSMFCEditCtrlInterface::replaceAll(CString, CString, short)
{
    return 0;
}

void CSMFCEditCtrlInterface::setCaretPos(int line, int column)
{
    const auto lineStart = static_cast<int>(m_edit.SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line)));
    const int caret = lineStart + column;
    setSel(caret, caret);
}

CWnd* CSMFCEditCtrlInterface::getWnd()
{
    return &m_edit;
}
