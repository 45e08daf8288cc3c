#pragma once
// Lengths the designer's dialogs keep in twips and show in the user's
// measurement unit: inches (unit 2, 1440 twips each) or centimetres (any
// other unit, 567 twips each), with two decimals and the user's decimal
// separator. The exchange routines move such a length between a member and
// an edit of a dialog; a text that is no number, or a value outside its
// range, is told in a message box ("Enter a number.", "Enter a number
// between %1 and %2.") and fails the exchange on that edit.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CDataExchange;

// The unit of the process-wide default field-format settings; 2 (inches)
// when there are none.
int32_t GetMeasurementUnit();
// 1440 for inches (unit 2), 567 for any other unit.
int32_t TwipsPerMeasurementUnit(int32_t unit);

// The length in the unit with two decimals and the user's separator.
CString TwipsToUnitText(int32_t twips, int32_t unit);
// The text read as a number in the unit (blanks around it allowed, the
// user's separator), converted to twips rounded to the nearest twip; false
// for a text that is no number.
bool UnitTextToTwips(const CString& text, int32_t unit, int32_t& twips);

// Loading shows `twips` in the edit; saving reads it back ("Enter a
// number." and failure for a text that is none).
void ExchangeTwips(CDataExchange* exchange, int id, int32_t& twips);
// When saving, a value outside minimum..maximum fails with "Enter a number
// between %1 and %2.", both limits in the unit rounded to two decimals.
void ValidateTwipsRange(CDataExchange* exchange, int32_t value, int32_t minimum, int32_t maximum);
// When loading, the label reads "in" for inches and "cm" otherwise.
void ShowMeasureUnitLabel(CDataExchange* exchange, int id);
