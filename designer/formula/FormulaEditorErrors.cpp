/*
 * Turns a chain of compile errors into a selection in the editor and one message box, then returns
 * the focus to the code.
 */
#include "designer/formula/FormulaEditorErrors.h"

#include "designer/formula/ExpressionEditorBase.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "platform/user/MessageBox.h"

namespace {

constexpr uint32_t formulaEditorErrorCaption = 26505;

} // namespace

void ShowFormulaEditorError(VExpressionEditorBase& editor, CSErrorInfoRef chain,
    const RDFieldDefinitionInterface* formula)
{
    // The record of this definition, else the chain's first, which is what
    // the command line's check reports.
    CSErrorInfoRef record = FindFormulaErrorInfo(chain, formula);
    const FLFormulaErrorInfo* formulaError = AsFormulaErrorInfo(record.get());
    if (!formulaError)
        formulaError = AsFormulaErrorInfo(chain.get());
    // The fallback record may belong to another formula, whose offsets would not fit the text in
    // this editor.
    if (formulaError && formulaError->getFormula() == formula)
        editor.selectErrorRange(static_cast<int32_t>(formulaError->getStart()),
            static_cast<int32_t>(formulaError->getEnd()));
    CString message;
    if (formulaError)
        message = formulaError->getMessage();
    else if (chain)
        message = chain->getMessage();
    // The local reference is given up before the chain is released. formulaError may point into
    // this record, so it must not be used from here on.
    record = nullptr;
    CString named;
    GetFormulaErrorMessageAndRelease(chain, named, formula);
    // A message composed from the chain replaces the plain one; an empty result keeps it.
    if (!named.IsEmpty())
        message = named;
    CString caption;
    (void)caption.LoadString(formulaEditorErrorCaption);
    (void)MessageBoxW(editor.m_hWnd, message.GetString(), caption.GetString(), MB_OK | MB_ICONEXCLAMATION);
    editor.focusCodeEditor();
}
