/*
 * Lets digits, control characters and, if allowed, the minus sign reach the edit, and converts the
 * field to and from an int. The static isValidChar also serves CSFloatEdit as its last test, so a
 * change to it affects both edits.
 */
#include "widgets/edits/CSIntegerEdit.h"

#include "foundation/strings/NumberText.h"
#include "platform/user/InputEvents.h"
#include "widgets/edits/EditCharacters.h"

#include <string>

IMPLEMENT_DYNAMIC(CSIntegerEdit, CEdit)

void CSIntegerEdit::setValue(int value)
{
    const std::string digits = std::to_string(value);
    // The decimal text holds only digits and a minus sign, so widening it unit by unit is exact.
    SetWindowText(std::u16string(digits.begin(), digits.end()).c_str());
}

BOOL CSIntegerEdit::getValue(int& value)
{
    const CString text = GetWindowText();
    // Cleared first, so an empty field gives 0 together with FALSE.
    value = 0;
    if (text.IsEmpty())
        return FALSE;
    value = StringToInt(text.GetString());
    return TRUE;
}

int16_t CSIntegerEdit::isValidChar(uint32_t ch, int16_t allowMinus)
{
    const auto unit = static_cast<WCHAR>(ch);
    if (unit == u'-')
        return allowMinus ? 1 : 0;
    if (unit >= u'0' && unit <= u'9')
        return 1;
    return PassesEveryEditFilter(unit) ? 1 : 0;
}

void CSIntegerEdit::onChar(UINT ch, UINT, UINT)
{
    // A refused character gets no Default call and so never reaches the edit.
    if (isValidChar(ch, m_allowNegative))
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
