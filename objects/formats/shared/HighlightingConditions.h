#pragma once
// The texts by which the border and font-and-colour formats turn a field
// object's highlighting items into condition formulas (in the default
// formula syntax).
#include "platform/mfc/core/CString.h"

#include <cstdint>

class HighlightingItem;
class RDFieldDefinitionInterface;

// The condition text of operator `operatorCode` over `subject` with the
// value literals `first` and `second`: subject + " = " + first and so on
// for 0 to 5, subject + " in " + first + " to " + second for 6 and
// "not(" ... ")" around that for 7. When the subject is a field tested for
// null first (`nullTestedField`, `subject` then being that test and the
// field), operator 7 negates only the range test ("not isNull(F) and not
// (F in L1 to L2)"), so that a null field does not satisfy it. An unknown
// operator leaves the subject alone.
CString BuildHighlightingConditionText(int32_t operatorCode, const CString& subject,
    const RDFieldDefinitionInterface* nullTestedField, const CString& first, const CString& second);

// The condition text of `item` on a field object showing `objectField`: the
// item's subject formula and the formula texts of its values; an item of
// the object's own value compares the object's field (tested for null
// first) when there is one, else CurrentFieldValue.
CString GetHighlightingConditionText(const HighlightingItem& item, RDFieldDefinitionInterface* objectField);

// The formula text of a colour word: "DefaultAttribute" (isDefault 1)
// when bit 25 is set; otherwise isDefault 0 and "NoColor" when bit 26 is
// set, else the colour as an unsigned decimal number.
void ColourFormulaText(uint32_t colour, uint16_t& isDefault, CString& text);
