#pragma once
// The formula expert's value texts as the formatting layer gives them: the
// display text of a value is the text a field of its type shows with the
// default format of that type, as a field of that type shows it. Texts are
// read as the value text parsing reads them (ValueTextParsing.h): the
// default number symbols, boolean texts and date forms and the literal
// forms. Formula source stays the built-in one (FormulaExpertValueTexts.h):
// it is written in the language's own literal forms.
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
