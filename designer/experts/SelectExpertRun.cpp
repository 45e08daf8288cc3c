/*
 * Puts the select expert's in-place edits of the record and group selection formulas between a
 * kept state and a final outcome. start() settles the syntax of both, keeps their texts and parses
 * them into the contexts the dialog works on. cancel() puts the kept state back, while commit()
 * does the same and then replays each difference as a command. Both rest on the formula pointers
 * that start() stores, and a report lacking one of the formulas has that slot skipped throughout.
 */
#include "designer/experts/SelectExpertRun.h"

#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

namespace {

constexpr uint32_t FirstSyntax = 0;
constexpr uint32_t BasicSyntax = 1;

// A missing formula is not blank Basic, so start() never tries to switch one.
bool isBlankBasic(const RDFieldDefinitionInterface* formula)
{
    if (!formula || formula->getSyntax() != BasicSyntax)
        return false;
    CString text = formula->getFormulaText();
    return text.TrimLeft().IsEmpty();
}

bool isFirstSyntaxOrBlankBasic(const RDFieldDefinitionInterface* formula)
{
    return !formula || formula->getSyntax() == FirstSyntax || isBlankBasic(formula);
}

} // namespace

uint32_t SelectExpertRun::start()
{
    RDReportDefinition* definition = m_document.getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    RDFieldDefinitionInterface* record = definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    RDFieldDefinitionInterface* group = definition->getSelectionFormula(RDFieldDefinitionInterface::GroupSelection);
    // Each is switched only when the other is, or already is, in the first
    // syntax, so that the two never end in different syntaxes.
    const bool switchRecord = isBlankBasic(record) && isFirstSyntaxOrBlankBasic(group);
    // With a blank Basic record and a group holding Basic text, neither is switched; with both
    // blank, switchRecord is already true and both go over.
    const bool switchGroup = isBlankBasic(group) && (!record || record->getSyntax() == FirstSyntax || switchRecord);
    if (switchRecord)
        record->setFormulaText(record->getFormulaText(), FirstSyntax);
    if (switchGroup)
        group->setFormulaText(group->getFormulaText(), FirstSyntax);
    uint32_t first = Status::Ok;
    RDFieldDefinitionInterface* formulas[2] = {record, group};
    for (int which : {RecordFormula, GroupFormula}) {
        SelectionFormulaContext& context = m_contexts[which];
        context.formula = formulas[which];
        context.recordSelection = which == RecordFormula;
        if (!context.formula)
            continue;
        // Kept after the switch above, so a cancel gives back the switched syntax.
        m_keptTexts[which] = context.formula->getFormulaText();
        m_keptSyntaxes[which] = context.formula->getSyntax();
        // A parse failure does not end the loop: the second formula still gets its kept text and
        // its own tree.
        if (const uint32_t status = ParseSelectionFormula(context.formula, context.tree); status && !first)
            first = status;
    }
    return first;
}

uint32_t SelectExpertRun::cancel()
{
    uint32_t first = Status::Ok;
    for (int which : {RecordFormula, GroupFormula}) {
        RDFieldDefinitionInterface* formula = m_contexts[which].formula;
        if (!formula)
            continue;
        // A failure on the record formula is remembered, but the group formula is still put back.
        if (const uint32_t status = SetFormulaTextAndCompile(formula, m_keptTexts[which], m_keptSyntaxes[which]);
            status && !first)
            first = status;
    }
    return first;
}

uint32_t SelectExpertRun::commit(int& commands)
{
    commands = 0;
    for (int which : {RecordFormula, GroupFormula}) {
        RDFieldDefinitionInterface* formula = m_contexts[which].formula;
        if (!formula)
            continue;
        // The edited text has to be read before the next step overwrites it with the kept one.
        const CString text = formula->getFormulaText();
        const uint32_t syntax = formula->getSyntax();
        // The command is made while the formula holds its old text. That old text may itself fail
        // to compile, which is no failure of the commit, so the error is cleared.
        if (SetFormulaTextAndCompile(formula, m_keptTexts[which], m_keptSyntaxes[which]) != 0)
            ClearCurrentError();
        if (text == m_keptTexts[which] && syntax == m_keptSyntaxes[which])
            continue;
        auto* command = new (std::nothrow) RDChangeFormulaTextCommand(&m_document, formula, text, syntax);
        if (!command)
            return ReportError(Status::MemoryFull);
        // Commands already run stay run: if the group's fails after the record's succeeded,
        // `commands` is 1.
        if (const uint32_t status = m_document.executeCommand(command))
            return status;
        ++commands;
    }
    return Status::Ok;
}

void SelectExpertRun::keepCurrentText(int which)
{
    if (const RDFieldDefinitionInterface* formula = m_contexts[which].formula) {
        m_keptTexts[which] = formula->getFormulaText();
        m_keptSyntaxes[which] = formula->getSyntax();
    }
}
