/*
 * Picks a button's picture from the state of its formula and loads it, the first matching case
 * deciding.
 */
#include "designer/format/FormulaButtonBitmap.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "widgets/buttons/CSImageButton.h"

const char16_t* FormulaButtonBitmapName(const RDFormulaFieldDefinition* formula, bool mixed)
{
    if (mixed)
        return u"FFMIXEDFORMULA";
    // Mixed was answered before this, so with mixed set the formula is not looked at and may be
    // null.
    if (!formula || formula->getFormulaText().IsEmpty())
        return u"FFNEWFORMULA";
    // The expert leaves its model of the formula attached to the compiled form.
    if (formula->getCompilerAttachment())
        return u"FFEDITFORMULAEXPERT";
    return u"FFEDITFORMULA";
}

bool SetFormulaButtonBitmap(const RDFormulaFieldDefinition* formula, CSImageButton& button, bool mixed)
{
    return button.loadBitmap(FormulaButtonBitmapName(formula, mixed)) != FALSE;
}
