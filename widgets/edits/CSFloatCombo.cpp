/*
 * Translates list texts between the canonical "." and the separator of the edit part: towards the
 * user when a text is added, back when it is read. The separator is asked from m_edit on every
 * call.
 */
#include "widgets/edits/CSFloatCombo.h"

#include "platform/controls/ComboBoxEdit.h"

IMPLEMENT_DYNAMIC(CSFloatCombo, CComboBox)

BOOL CSFloatCombo::subclassEdit()
{
    // Without an edit child the result is FALSE and nothing is subclassed.
    HWND child = ComboBoxEditOf(m_hWnd);
    return child && m_edit.SubclassWindow(child);
}

int CSFloatCombo::AddString(LPCWSTR canonical)
{
    // With a comma in use, "1.5" is listed as "1,5".
    return CComboBox::AddString(ReplacedSeparator(CString(canonical), u'.', m_edit.separatorInUse()).GetString());
}

int CSFloatCombo::InsertString(int index, LPCWSTR canonical)
{
    return CComboBox::InsertString(index,
                                   ReplacedSeparator(CString(canonical), u'.', m_edit.separatorInUse()).GetString());
}

int CSFloatCombo::GetLBText(int index, CString& canonical) const
{
    CString shown;
    const int copied = CComboBox::GetLBText(index, shown);
    // Runs only when the base call succeeded; on an error the caller's string keeps its old
    // content.
    if (copied >= 0)
        canonical = ReplacedSeparator(shown, m_edit.separatorInUse(), u'.');
    return copied;
}
