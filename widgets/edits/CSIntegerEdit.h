#pragma once
// An edit for whole numbers: digits and, when allowed, a minus sign.
#include "platform/mfc/controls/CEdit.h"

#include <cstdint>

class CSIntegerEdit : public CEdit {
    DECLARE_DYNAMIC(CSIntegerEdit)
public:
    explicit CSIntegerEdit(BOOL allowNegative = FALSE) : m_allowNegative(allowNegative ? 1 : 0) {}

    // Shows the number in decimal.
    void setValue(int value);
    // FALSE and 0 for an empty field; otherwise TRUE and the text read as a
    // base-10 number up to the first character that is not part of it.
    BOOL getValue(int& value);
    virtual void onChar(UINT ch, UINT repeat, UINT flags);

    // Whether a typed unit may stand in a whole number: the minus sign as
    // `allowMinus` says, the digits, and the control characters every
    // filtering edit lets through; no letter, space, plus sign or
    // punctuation.
    static int16_t isValidChar(uint32_t ch, int16_t allowMinus);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    int16_t m_allowNegative;
};
