#pragma once
// The picture of a conditional-formula button: whether the option has a
// formula, one made by the formula expert, or differs over a selection.
class CSImageButton;
class RDFormulaFieldDefinition;

// "FFMIXEDFORMULA" when mixed, "FFNEWFORMULA" without a formula or with an
// empty text, "FFEDITFORMULAEXPERT" for a formula the formula expert made,
// else "FFEDITFORMULA".
const char16_t* FormulaButtonBitmapName(const RDFormulaFieldDefinition* formula, bool mixed);
// Loads that picture into the button; false when it cannot.
bool SetFormulaButtonBitmap(const RDFormulaFieldDefinition* formula, CSImageButton& button, bool mixed);
