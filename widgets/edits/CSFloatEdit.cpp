/*
 * Keeps typed text in the shape of a decimal number and converts between the shown separator and
 * the canonical ".". A typed character passes two stages: isValidChar judges it by itself, then
 * onChar judges its place in the current text. Only a character that passes both reaches the edit
 * through Default.
 */
#include "widgets/edits/CSFloatEdit.h"

#include "foundation/strings/NumberText.h"
#include "platform/user/InputEvents.h"
#include "widgets/edits/CSIntegerEdit.h"
#include "widgets/edits/EditCharacters.h"

#include <string>

IMPLEMENT_DYNAMIC(CSFloatEdit, CEdit)

CString ReplacedSeparator(const CString& text, WCHAR from, WCHAR to)
{
    std::u16string units(text.GetString(), static_cast<size_t>(text.GetLength()));
    for (char16_t& unit : units)
        if (unit == from)
            unit = to;
    return CString(units.c_str(), static_cast<int>(units.size()));
}

CSFloatEdit::CSFloatEdit(BOOL allowNegative, BOOL useUserSeparator)
    : m_allowNegative(allowNegative ? 1 : 0), m_useUserSeparator(useUserSeparator ? 1 : 0)
{
}

WCHAR CSFloatEdit::separatorInUse() const
{
    return m_useUserSeparator ? UserDecimalChar() : u'.';
}

void CSFloatEdit::setValue(double value, int decimals)
{
    // A negative count of decimals is taken as 0; when formatting yields no text, the field keeps
    // what it shows.
    if (std::unique_ptr<char16_t[]> text = FormatDouble(value, decimals < 0 ? 0 : decimals, true, separatorInUse()))
        SetWindowText(text.get());
}

BOOL CSFloatEdit::getValue(double& value)
{
    const CString text = GetWindowText();
    // Set before the empty test so that the caller gets 0.0 along with FALSE.
    value = 0.0;
    if (text.IsEmpty())
        return FALSE;
    value = StringToDouble(text.GetString(), separatorInUse());
    return TRUE;
}

void CSFloatEdit::setText(const CString& text)
{
    SetWindowText(ReplacedSeparator(text, u'.', separatorInUse()).GetString());
}

void CSFloatEdit::getText(CString& text)
{
    text = ReplacedSeparator(GetWindowText(), separatorInUse(), u'.');
}

int16_t CSFloatEdit::isValidChar(uint32_t ch, int16_t allowMinus, int16_t useLocaleSeparator)
{
    const auto unit = static_cast<WCHAR>(ch);
    if (unit == u'-')
        return allowMinus ? 1 : 0;
    if (unit >= u'0' && unit <= u'9')
        return 1;
    if (unit == (useLocaleSeparator ? UserDecimalChar() : u'.'))
        return 1;
    // Minus, digits and separator are settled by now, so this call in effect admits just the
    // control characters.
    return CSIntegerEdit::isValidChar(ch, 0);
}

void CSFloatEdit::onChar(UINT ch, UINT, UINT)
{
    const auto unit = static_cast<WCHAR>(ch);
    // Control characters skip the place rules below; otherwise Backspace would be refused at a
    // full count of decimals.
    if (PassesEveryEditFilter(unit)) {
        Default();
        return;
    }
    if (!isValidChar(ch, m_allowNegative, m_useUserSeparator))
        return;
    const WCHAR separator = separatorInUse();
    const bool minus = unit == u'-';
    const CString shown = GetWindowText();
    std::u16string text(shown.GetString(), static_cast<size_t>(shown.GetLength()));
    int start = 0;
    int end = 0;
    GetSel(start, end);
    const bool selected = end > start;
    // The text as the character would find it: the selection taken away.
    if (selected)
        text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    // Typing replaces the selection, so the caret counts as standing at its start. With "-5"
    // wholly selected the remaining text is empty, and a digit or a new minus is accepted.
    const size_t caret = static_cast<size_t>(start);
    // Nothing is typed in front of a minus sign, and a minus only in front.
    if (caret == 0 && text.find(u'-') != std::u16string::npos)
        return;
    if (minus && caret != 0)
        return;
    // Searched after the selection is removed: with ".5" selected in "1.5", a new separator is
    // accepted because the old one is about to go.
    const size_t point = text.find(separator);
    if (unit == separator && point != std::u16string::npos)
        return;
    // Blocks a further decimal once the limit is reached. With a limit of 2 and "1.25", the point
    // is at 1 and 4 - 1 - 1 = 2 decimals follow, so typing at caret 4 is refused; at caret 1 the
    // digit joins the whole part and is accepted.
    if (m_limitDecimals && point != std::u16string::npos && !selected && caret > point &&
        static_cast<int>(text.size() - point - 1) == m_decimals)
        return;
    Default();
}

BOOL CSFloatEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_CHAR)
        return CEdit::OnWndMsg(message, wParam, lParam, result);
    onChar(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
    *result = 0;
    return TRUE;
}
