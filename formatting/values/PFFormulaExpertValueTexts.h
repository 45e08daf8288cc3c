#pragma once
// The formula expert's value texts as the formatting layer gives them: the
// display text of a value is the text a field of its type shows with the
// default format of that type (dates, times and date-times by the date
// texts, numbers, currency amounts and booleans by the formula's plain
// formatter, as ToText without a picture writes them). Formula source and
// the reading of texts stay the built-in ones (FormulaExpertValueTexts.h):
// they are written in the language's own literal forms, which do not follow
// the user's formats.
#include "formula/expert/FormulaExpertValueTexts.h"

class PFFormulaExpertValueTexts : public FormulaExpertValueTexts {
public:
    bool formatAsFormulaText(const FormulaExpertScalar& value, uint32_t form, CString& text) override;
    // Types 4, 6 to 10 and 15 by their default formats (a whole number by
    // the default format of whole numbers); strings as they are. False,
    // with the text empty, when the default formats cannot be had or the
    // value cannot be formatted.
    bool formatDisplayText(const FormulaExpertScalar& value, CString& text) override;
    bool parseValueText(int32_t fieldType, const CString& text, FormulaExpertScalar& value) override;
};

// Installs the process-wide texts for the formula expert.
void InstallFormattingFormulaExpertValueTexts();
