#pragma once
// An edit for decimal numbers: digits, one decimal separator (the user's,
// or "."), one leading minus sign when allowed, and, when the owner limits
// them, no more than a number of decimals. What it stores and exchanges is
// always text with "." as the separator; only what the user sees and types
// uses the user's separator, read from the locale each time.
#include "platform/mfc/controls/CEdit.h"

#include <cstdint>

class CSFloatEdit : public CEdit {
    DECLARE_DYNAMIC(CSFloatEdit)
public:
    CSFloatEdit(BOOL allowNegative, BOOL useUserSeparator);

    // Shows the value with exactly that many decimals.
    void setValue(double value, int decimals);
    // FALSE and 0.0 for an empty field; otherwise TRUE and the text read
    // with the separator in use, up to the first character that does not fit.
    BOOL getValue(double& value);
    // Shows a text in canonical form ("." as the separator).
    void setText(const CString& text);
    // The window text in canonical form.
    void getText(CString& text);
    // The separator the user sees and types.
    WCHAR separatorInUse() const;
    virtual void onChar(UINT ch, UINT repeat, UINT flags);

    // Whether a typed unit may stand in a number, wherever it stands: the
    // minus sign as `allowMinus` says, the digits, the decimal separator
    // (the first unit of the user's, "." when the locale gives none, with
    // `useLocaleSeparator`; else "."), then as CSIntegerEdit::isValidChar.
    static int16_t isValidChar(uint32_t ch, int16_t allowMinus, int16_t useLocaleSeparator);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    int16_t m_allowNegative;
    int16_t m_useUserSeparator;

public:
    // Set by the owner: whether decimals are limited, and to how many.
    int16_t m_limitDecimals = FALSE;
    int16_t m_decimals = 0;
};

// The text with every `from` replaced by `to`.
CString ReplacedSeparator(const CString& text, WCHAR from, WCHAR to);
