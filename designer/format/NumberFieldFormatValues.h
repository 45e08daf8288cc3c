#pragma once
// What the Number page of the custom number style edits, apart from its
// window: every option of a number (or currency) sub-format one by one,
// and the common format's use-system-defaults. A value that differs over
// a selection is mixed: 2 for the check boxes, -1 for the lists, an empty
// text. The page writes every change straight into the sub-formats.
#include "designer/format/ConditionFormulaButton.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDCommonFieldFormat;
class RDNumericFieldFormat;
class VDefaultFieldFormatSettings;

class NumberFieldFormatValues {
public:
    static constexpr int32_t MixedCheck = 2;
    static constexpr int32_t NotSet = -1;
    // "<Default Format>", the zero value text that stands for the token.
    static constexpr UINT DefaultFormatTextId = 22777;

    using Formula = ConditionFormulaButton;
    static constexpr int FormulaCount = 10;
    static const Formula Formulas[FormulaCount];

    void load(const RDCommonFieldFormat& common, const RDNumericFieldFormat& number);
    // The values into the formats: a mixed value clears its bit; the
    // symbols follow the separator rules; the thousand symbol counts only
    // while its edit is enabled.
    void store(RDCommonFieldFormat& common, RDNumericFieldFormat& number) const;

    // The thousand symbol's edit is enabled while separators are not off.
    bool thousandSymbolEnabled() const { return thousandsSeparators == 1; }

    // The rules of the controls before the values are stored.
    void valueEdited() { useSystemDefault = 0; }
    void negativesChosen()
    {
        useSystemDefault = 0;
        accounting = 0;
    }
    // Use Accounting Format turned on: negatives, currency symbol, fixed
    // type, position (bit 10) and "-" for zero; with settings the default
    // currency format decides negatives, symbol and position.
    void accountingTurnedOn(RDNumericFieldFormat& number, const VDefaultFieldFormatSettings* settings);
    // A zero value chosen or typed, after the values were stored: the text
    // with bit 15, "<Default Format>" as the option group's token; a typed
    // empty text clears the bit.
    void zeroValueChosen(RDNumericFieldFormat& number, const CString& text, bool typed);

    int32_t useSystemDefault = MixedCheck;
    int32_t accounting = MixedCheck;
    int32_t suppressIfZero = MixedCheck;
    int32_t decimals = NotSet;
    int32_t rounding = NotSet;
    int32_t negatives = NotSet;
    int32_t reverseSign = MixedCheck;
    int32_t clipping = MixedCheck;
    int32_t thousandsSeparators = MixedCheck;
    int32_t leadingZero = MixedCheck;
    CString decimalSymbol;
    CString thousandSymbol;
    CString zeroValue;
    CString loadedDecimalSymbol;
    CString loadedThousandSymbol;
};

// The option group's default-format token and the text shown for it.
CString NumberDefaultFormatToken();
CString NumberDefaultFormatText();
