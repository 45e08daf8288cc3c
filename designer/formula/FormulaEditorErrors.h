#pragma once
// How the formula-language editors show a compile failure: the failing
// range of the edited definition's text selected, its message (with those
// of the custom functions it called) in a box over the editor.
#include "foundation/errors/CSErrorInfo.h"

class RDFieldDefinitionInterface;
class VExpressionEditorBase;

// The chain is released; the focus returns to the code editor.
void ShowFormulaEditorError(VExpressionEditorBase& editor, CSErrorInfoRef chain,
    const RDFieldDefinitionInterface* formula);
