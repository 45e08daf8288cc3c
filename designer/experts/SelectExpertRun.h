#pragma once
// One run of the select expert on a report's two selection formulas: what
// comes before the dialog and what its OK or Cancel leaves. Before, a
// blank Basic-syntax formula is switched to the first syntax (the expert
// writes that one only), both formulas are parsed and their texts and
// syntaxes kept. While the dialog runs it changes the formulas in place
// (SelectionFormulaContext.h). Cancel sets both back; OK sets both back and
// makes one undoable text command per formula that changed, so that the
// change is part of the document's history.
#include "designer/experts/SelectionFormulaContext.h"

#include <cstdint>

class RDReportDocument;

class SelectExpertRun {
public:
    static constexpr int RecordFormula = 0;
    static constexpr int GroupFormula = 1;

    explicit SelectExpertRun(RDReportDocument& document) : m_document(document) {}

    // Takes the formulas, switches blank Basic ones, parses both and keeps
    // their texts; 0, or the first parse failure (that formula's tree then
    // none, its text still editable).
    [[nodiscard]] uint32_t start();
    // The record (0) or group (1) selection's context, its tree parsed.
    SelectionFormulaContext& context(int which) { return m_contexts[which]; }
    // The formula's text and syntax as it is now become the kept ones: a
    // change the formula workshop made as its own command stays.
    void keepCurrentText(int which);
    // Both formulas back to their kept texts and syntaxes.
    [[nodiscard]] uint32_t cancel();
    // Each changed formula set back and changed again by a text command run
    // through the document's history; `commands` counts them.
    [[nodiscard]] uint32_t commit(int& commands);

private:
    RDReportDocument& m_document;
    SelectionFormulaContext m_contexts[2];
    CString m_keptTexts[2];
    uint32_t m_keptSyntaxes[2] = {0, 0};
};
