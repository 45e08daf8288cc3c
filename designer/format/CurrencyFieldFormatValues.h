#pragma once
// What the Currency Symbol page of the custom number style edits, apart
// from its window: whether a currency symbol is shown, fixed or floating,
// one per page, where it stands and its text, in the number sub-format the
// number format page edits too. A value that differs over a selection is
// mixed: 2 for the check boxes, -1 for the position, an empty symbol.
//
// The positions offered depend on the negative type: with no negative
// sign only leading or trailing, with a minus sign three places, with
// brackets (or a mixed type) all four.
#include "designer/format/ConditionFormulaButton.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDCommonFieldFormat;
class RDNumericFieldFormat;
class VDefaultFieldFormatSettings;

class CurrencyFieldFormatValues {
public:
    static constexpr int32_t MixedCheck = 2;
    static constexpr int32_t NotSet = -1;

    using Formula = ConditionFormulaButton;
    static constexpr int FormulaCount = 4;
    static const Formula Formulas[FormulaCount];

    // The list entries for a negative type, and list index and position
    // both ways (-1: none).
    static int32_t positionCount(int32_t negativeType);
    static int32_t positionOfIndex(int32_t index, int32_t negativeType);
    static int32_t indexOfPosition(int32_t position, int32_t negativeType);
    // The symbol type from the controls (-1: not set), and back.
    static int32_t symbolTypeOf(int32_t check, int32_t radio);
    static void controlsOfSymbolType(int32_t type, int32_t& check, int32_t& radio);

    void load(const RDCommonFieldFormat& common, const RDNumericFieldFormat& number);
    // The values into the formats; which controls are enabled decides what
    // counts (a disabled control's option is cleared).
    void store(RDCommonFieldFormat& common, RDNumericFieldFormat& number) const;

    // The enables of the controls, and for a number field turning the
    // symbol on without one, the default currency symbol, type and place
    // (bits 13, 8, 10); true when the formats changed and were reloaded.
    bool updateEnables(RDCommonFieldFormat& common, RDNumericFieldFormat& number, int32_t valueType,
        bool groupNameField, const VDefaultFieldFormatSettings* settings);
    // The list texts: -123 (123 with no negative sign) for each position.
    std::vector<CString> positionTexts() const;

    // The handlers' rules before the values are stored.
    void symbolTyped(const CString& text);
    // Fixed or floating chosen; false when the radio did not change.
    bool radioChosen(int32_t radio, RDNumericFieldFormat& number);
    void positionChosen(RDNumericFieldFormat& number);
    void enableClicked(int32_t check, int32_t valueType, RDNumericFieldFormat& number);

    int32_t useSystemDefault = MixedCheck;
    int32_t enableCheck = MixedCheck;
    int32_t radio = NotSet;
    int32_t onePerPage = MixedCheck;
    int32_t positionIndex = NotSet;
    int32_t negativeType = NotSet;
    int32_t position = NotSet;
    CString symbol;
    CString loadedSymbol;
    // The symbol as the position list shows it: at most three characters.
    CString shownSymbol;

    bool fixedEnabled = false;
    bool floatingEnabled = false;
    bool symbolControlsEnabled = false;

private:
    void leaveAccounting(RDNumericFieldFormat& number);
};
