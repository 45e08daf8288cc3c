#pragma once
// What the Date and Time page of the custom date and time style edits,
// apart from its window: the order of date and time and the separator
// between them. A mixed order is -1, a mixed separator an empty text; an
// empty separator of the format is shown as "None".
#include "designer/format/ConditionFormulaButton.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDDateTimeFieldFormat;

class DateTimeFieldFormatValues {
public:
    static constexpr int32_t NotSet = -1;

    using Formula = ConditionFormulaButton;
    static constexpr int FormulaCount = 2;
    static const Formula Formulas[FormulaCount];

    void rememberInitialText(const RDDateTimeFieldFormat& dateTime);
    void load(const RDDateTimeFieldFormat& dateTime);
    void store(RDDateTimeFieldFormat& dateTime) const;

    int32_t order = NotSet;
    CString separator;
    CString initialSeparator;
};
