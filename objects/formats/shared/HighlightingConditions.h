#pragma once
// The texts by which the border and font-and-colour formats turn a field
// object's highlighting items into condition formulas (in the default
// formula syntax).
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinitionInterface;
class RDHighlightingItem;
struct RDHighlightingValue;

// One value an item compares with: a number or a text.
struct HighlightingValue {
    enum class Kind : uint8_t { Number, Text };
    Kind kind = Kind::Number;
    double number = 0;
    CString text;

    // The value as a formula literal: a number in its shortest decimal
    // form, a text in double quotes with each quote inside doubled, so that
    // any text (quotes of either kind included) reads back as itself, and
    // each line break (CR LF, CR, LF) spliced in between quoted pieces as
    // +chr(13)+chr(10)+, +chr(13)+ or +chr(10)+.
    CString formulaLiteralText() const;
};

// One highlighting condition: a compared field (or, without one, the
// expression text), an operator and one or two values.
struct HighlightingItem {
    // 0 =, 1 <>, 2 <, 3 <=, 4 >, 5 >=, 6 between, 7 not between.
    int32_t operatorCode = 0;
    RDFieldDefinitionInterface* field = nullptr;
    CString expression;
    HighlightingValue firstValue;
    HighlightingValue secondValue;
};

// A field object's constant as the texts compare it: a text as it is, a
// number or currency amount as the plain number (a whole number truncated),
// a boolean as 1 or 0, a time or date as its integer.
HighlightingValue MakeHighlightingValue(const RDHighlightingValue& value);
// The condition of a field object's item, the object showing
// `objectField`: the compared field, else the object's own; for a grid
// group's value GridRowColumnValue of its alias, quoted as a text value.
HighlightingItem MakeHighlightingCondition(const RDHighlightingItem& item, RDFieldDefinitionInterface* objectField);

// The condition text of `item`: the compared expression (for a field
// "not isNull({" + its formula name + "}) and {" + its formula name + "}"),
// then the operator with its values; "not(...)" around the whole for
// operator 7, except that for a field only the range test is negated
// ("not isNull(F) and not (F in L1 to L2)"), so that a null field does not
// satisfy it.
// An unknown operator leaves the expression alone.
void GetHighlightingConditionText(const HighlightingItem& item, CString& text);

// The formula text of a colour word: "DefaultAttribute" (isDefault 1)
// when bit 25 is set; otherwise isDefault 0 and "NoColor" when bit 26 is
// set, else the colour as an unsigned decimal number.
void ColourFormulaText(uint32_t colour, uint16_t& isDefault, CString& text);
