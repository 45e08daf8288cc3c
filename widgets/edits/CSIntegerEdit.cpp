#include "widgets/edits/CSIntegerEdit.h"

#include "foundation/strings/NumberText.h"
#include "platform/user/InputEvents.h"
#include "widgets/edits/EditCharacters.h"

#include <string>

IMPLEMENT_DYNAMIC(CSIntegerEdit, CEdit)

void CSIntegerEdit::setValue(int value)
{
    const std::string digits = std::to_string(value);
    SetWindowText(std::u16string(digits.begin(), digits.end()).c_str());
}

BOOL CSIntegerEdit::getValue(int& value)
{
    const CString text = GetWindowText();
    value = 0;
    if (text.IsEmpty())
        return FALSE;
    value = StringToInt(text.GetString());
    return TRUE;
}

void CSIntegerEdit::onChar(UINT ch, UINT, UINT)
{
    const auto unit = static_cast<WCHAR>(ch);
    if ((unit == u'-' && m_allowNegative) || (unit >= u'0' && unit <= u'9') || PassesEveryEditFilter(unit))
        Default();
}

BOOL CSIntegerEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_CHAR)
        return CEdit::OnWndMsg(message, wParam, lParam, result);
    onChar(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
    *result = 0;
    return TRUE;
}
