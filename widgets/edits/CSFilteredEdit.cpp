/*
 * Filters an edit's input on two paths: a typed character is judged before the edit sees it, while
 * pasted text is let in first and then corrected. Both paths ask the virtual isFiltered, so an
 * override changes them together.
 */
#include "widgets/edits/CSFilteredEdit.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/InputEvents.h"
#include "widgets/edits/EditCharacters.h"

#include <string>

IMPLEMENT_DYNAMIC(CSFilteredEdit, CEdit)

BOOL CSFilteredEdit::isFiltered(WCHAR ch)
{
    // The view carries the length and copies nothing; with an empty set the search finds nothing
    // and every character is allowed.
    const std::u16string_view forbidden(m_forbidden.GetString(), static_cast<size_t>(m_forbidden.GetLength()));
    return forbidden.find(ch) != std::u16string_view::npos;
}

void CSFilteredEdit::filterText(CString& text)
{
    // Works on a copy and replaces one unit by one, so the length stays: with ":" forbidden, "a:b"
    // becomes "a_b".
    std::u16string filtered(text.GetString(), static_cast<size_t>(text.GetLength()));
    for (char16_t& ch : filtered)
        if (isFiltered(ch))
            ch = u'_';
    text = CString(filtered.c_str(), static_cast<int>(filtered.size()));
}

void CSFilteredEdit::onChar(UINT ch, UINT, UINT)
{
    const auto unit = static_cast<WCHAR>(ch);
    // Default passes the current message on to the edit; without that call the character is
    // dropped. Control characters are let through first, so Backspace works whatever the set
    // holds.
    if (PassesEveryEditFilter(unit) || !isFiltered(unit))
        Default();
}

BOOL CSFilteredEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_CHAR:
        onChar(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        *result = 0;
        return TRUE;
    case WM_PASTE: {
        // The edit has to insert the clipboard text before it can be read back; the filter then
        // runs over the whole field, not just the pasted part.
        Default();
        CString text = GetWindowText();
        filterText(text);
        SetWindowText(text.GetString());
        *result = 0;
        return TRUE;
    }
    default:
        return CEdit::OnWndMsg(message, wParam, lParam, result);
    }
}
