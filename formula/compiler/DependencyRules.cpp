// The walk after the check: the fields, alerts and variables the formula
// refers to, and the evaluation-time restrictions they bring.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLFormCompiler.h"
#include "formula/tree/ParseTreeConstants.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FLFormulaInterface.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Gives null for a field that is not a formula, and also when asFieldDefinition gives null, as
// dynamic_cast passes a null pointer through.
const RDFormulaFieldDefinitionBase* asFormula(const RDFieldDefinitionInterface& field)
{
    return dynamic_cast<const RDFormulaFieldDefinitionBase*>(field.asFieldDefinition());
}

// Null means either that the field is no summary or that it has nothing summarized. collectField
// takes null as an error for a running total but lets it pass for a summary.
RDFieldDefinitionInterface* summarizedFieldOf(RDFieldDefinitionInterface& field)
{
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field.asFieldDefinition());
    return summary ? summary->getSummarizedField() : nullptr;
}

// A variable's scope and its name in lower case: two references are to the
// one variable when their keys are equal, as CString::CompareNoCase tells.
std::u16string referencedVariableKey(uint32_t scope, const CString& name)
{
    CString lowered = name;
    lowered.MakeLower();
    // The scope goes in front as one character, so a local and a shared variable of the same name
    // get different keys, while Total and TOTAL in one scope get the same.
    return std::u16string(1, static_cast<char16_t>(scope)) + lowered.str();
}

} // namespace

// This and the checks below note a need in m_flags and tell whether the evaluation time asked for
// allows it. They raise nothing: the caller picks the error and the node. While the time is
// Unspecified it forbids nothing. Here the flag is set even when the answer is no.
bool FLFormCompiler::needRecords()
{
    m_flags.readsRecords = 1;
    return m_evaluationTime != FLEvaluationTime::BeforeReadingRecords;
}

// Summaries exist only once the records are read, so both earlier times are refused, not just the
// first.
bool FLFormCompiler::needSummaries()
{
    m_flags.usesSummaries = 1;
    return m_evaluationTime != FLEvaluationTime::BeforeReadingRecords
        && m_evaluationTime != FLEvaluationTime::WhileReadingRecords;
}

bool FLFormCompiler::needRunningTotals()
{
    m_flags.usesRunningTotals = 1;
    return m_evaluationTime != FLEvaluationTime::BeforeReadingRecords
        && m_evaluationTime != FLEvaluationTime::WhileReadingRecords;
}

bool FLFormCompiler::needPrinting()
{
    // An alert is checked once its records are printed; it cannot wait
    // for printing itself.
    if (isAlertFormula())
        return false;
    // Set after the test for an alert, so an alert formula that is refused is not marked as
    // printing.
    m_flags.printsRecords = 1;
    return m_evaluationTime != FLEvaluationTime::BeforeReadingRecords
        && m_evaluationTime != FLEvaluationTime::WhileReadingRecords;
}

// Unlike needPrinting, this sets its flag before it turns an alert formula away.
bool FLFormCompiler::needAlerts()
{
    m_flags.usesAlerts = 1;
    return !isAlertFormula() && m_evaluationTime != FLEvaluationTime::BeforeReadingRecords
        && m_evaluationTime != FLEvaluationTime::WhileReadingRecords;
}

bool FLFormCompiler::needTotalPageCount()
{
    m_flags.usesTotalPageCount = 1;
    return m_evaluationTime != FLEvaluationTime::BeforeReadingRecords
        && m_evaluationTime != FLEvaluationTime::WhileReadingRecords;
}

bool FLFormCompiler::needPrintTimeSpecialFields()
{
    m_flags.usesPrintTimeSpecialFields = 1;
    return m_evaluationTime != FLEvaluationTime::BeforeReadingRecords
        && m_evaluationTime != FLEvaluationTime::WhileReadingRecords;
}

// The first call fixes the time; asking for the same one again is fine, and asking for another is
// an error. It has to run before the walk below, since the need checks compare against the time as
// it stands when they are called. BeforeReadingRecords sets no flag, as it needs no records.
bool FLFormCompiler::askEvaluationTime(uint32_t time, const FLParseTreeNode* call)
{
    if (m_evaluationTime != FLEvaluationTime::Unspecified && m_evaluationTime != time)
        return raise(CompilerError::EvaluationTimeConflict, call);
    m_evaluationTime = time;
    if (time == FLEvaluationTime::WhileReadingRecords)
        m_flags.readsRecords = 1;
    if (time == FLEvaluationTime::WhilePrintingRecords)
        m_flags.printsRecords = 1;
    return true;
}

// Returns false at the first node that is refused, leaving what was collected so far in the
// members. A null root is simply skipped.
bool FLFormCompiler::collectDependencies(FLParseTreeNode* root)
{
    // Depth first, the first child before the second, without recursion.
    std::vector<FLParseTreeNode*> pending{root};
    while (!pending.empty()) {
        FLParseTreeNode* node = pending.back();
        pending.pop_back();
        // Missing children are pushed without a test and dropped here. A constant refers to
        // nothing, so its subtree is not entered.
        if (!node || IsConstantNode(node))
            continue;
        if (!collectNode(*node))
            return false;
        // The node itself has been collected by now; this decides which children follow it.
        switch (node->getKind()) {
        case NK_Field:
        case NK_FunctionName:
        case NK_Variable:
        case NK_AlertRef:
        case NK_Identifier:
            continue;
        case NK_EvaluateAfter:
        case NK_IsNull:
        case NK_PreviousValue:
        case NK_NextValue:
        case NK_PreviousIsNull:
        case NK_NextIsNull:
            // The function name is no dependency; its argument is.
            pending.push_back(node->getSecond());
            continue;
        default:
            break;
        }
        // For the kinds that own no children, the child links must not be followed.
        if (!NodeKindOwnsChildren(node->getKind()))
            continue;
        // The stack gives back the last one pushed, so the second child goes in first. For a + b,
        // a is collected before b, and m_referencedFields keeps that order.
        pending.push_back(node->getSecond());
        pending.push_back(node->getFirst());
    }
    return true;
}

bool FLFormCompiler::collectNode(FLParseTreeNode& node)
{
    switch (node.getKind()) {
    case NK_Field:
        return node.getField() ? collectField(node, *node.getField()) : raise(CompilerError::BadParseTree, &node);
    case NK_FunctionName:
        // A built-in function is no dependency; a custom function is listed like a field, once
        // however often it is called.
        if (node.getFunctionId() == FLCustomFunctionId && node.getCustomFunction()) {
            RDFieldDefinitionInterface* function = node.getCustomFunction();
            if (std::find(m_referencedFields.begin(), m_referencedFields.end(), function) == m_referencedFields.end())
                m_referencedFields.push_back(function);
        }
        return true;
    case NK_Variable:
        return collectVariable(node);
    case NK_PreviousValue:
    case NK_NextValue:
    case NK_PreviousIsNull:
    case NK_NextIsNull:
        m_flags.usesPreviousOrNext = 1;
        // The test for a group selection comes first, so needPrinting is not called there and
        // printsRecords stays as it was.
        if (m_request.kind == RDFieldDefinitionInterface::GroupSelection || !needPrinting())
            return raise(CompilerError::FunctionEvaluatedLater, &node);
        return true;
    case NK_AlertRef:
        // The need is checked even if the node carries no alert; the null test below just keeps a
        // null pointer out of the list.
        if (!needAlerts())
            return raise(CompilerError::FunctionEvaluatedLater, &node);
        if (node.getAlert()
            && std::find(m_referencedAlerts.begin(), m_referencedAlerts.end(), node.getAlert())
                == m_referencedAlerts.end())
            m_referencedAlerts.push_back(node.getAlert());
        return true;
    default:
        return true;
    }
}

// Lists the field, applies the rules common to all kinds, then those of its own kind. The list
// holds a field once, but the checks run again at each reference, so an error is raised on the
// node where it occurs.
bool FLFormCompiler::collectField(FLParseTreeNode& node, RDFieldDefinitionInterface& field)
{
    // Must come before checkAlertConstancy, which builds its set from this list and so counts the
    // field itself.
    if (std::find(m_referencedFields.begin(), m_referencedFields.end(), &field) == m_referencedFields.end())
        m_referencedFields.push_back(&field);
    if (field.isWhileReadingRecords() && !needRecords())
        return raise(CompilerError::FieldEvaluatedLater, &node);
    if (field.isMemoField())
        noteMemoField();
    if (isAlertFormula() && !checkAlertConstancy(node, field))
        return false;
    if (field.isFormulaBasedField())
        return propagateFormula(node, field);
    if (field.isSpecialVarField()) {
        // Stays true for a special field that is tied neither to reading nor to printing.
        bool allowed = true;
        if (!field.isWhileReadingRecords()) {
            if (field.isWhilePrintingRecords())
                allowed = needPrinting() && needPrintTimeSpecialFields();
        } else {
            allowed = needRecords();
        }
        // Comes on top of the check above, and is skipped if that has already failed.
        if (allowed && field.getSpecialVarKind() == RDFieldDefinitionInterface::TotalPageCountSpecialKind)
            allowed = needTotalPageCount();
        return allowed || raise(CompilerError::FunctionEvaluatedLater, &node);
    }
    if (field.isSummaryField()) {
        if (!needSummaries())
            return raise(CompilerError::FunctionEvaluatedLater, &node);
        return propagateSummarized(node, summarizedFieldOf(field));
    }
    if (field.isRunningTotalField()) {
        if (m_request.kind == RDFieldDefinitionInterface::GroupSelection)
            return raise(CompilerError::FieldEvaluatedLater, &node);
        // The running total already depends on this formula, so using it here would close a
        // circle.
        if (isUsedBy(field))
            return raise(CompilerError::RunningTotalUsesFormula, &node);
        RDFieldDefinitionInterface* summarized = summarizedFieldOf(field);
        if (!summarized)
            return raise(CompilerError::SummaryNotCreated, &node);
        if (!needRunningTotals())
            return raise(CompilerError::FieldEvaluatedLater, &node);
        return propagateSummarized(node, summarized);
    }
    if (field.isGroupNameField()) {
        // m_formula is tested first because a field with no group formula would otherwise equal a
        // null m_formula and be reported as a self-reference.
        if (m_formula && field.getGroupFormula() == m_formula)
            return raise(CompilerError::SelfReference, &node);
        return needPrinting() || raise(CompilerError::FunctionEvaluatedLater, &node);
    }
    if (field.isParameterField())
        m_flags.usesParameters = 1;
    return true;
}

// Compares by address, so it tells whether this very formula object is among those the field uses.
// With no formula at hand the answer is no.
bool FLFormCompiler::isUsedBy(const RDFieldDefinitionInterface& field) const
{
    if (!m_formula)
        return false;
    std::vector<RDFieldDefinitionInterface*> used;
    field.getUsedFormulas(used);
    return std::find(used.begin(), used.end(), m_formula) != used.end();
}

// Passes on what the summarized field brings with it. No summarized field means nothing to pass
// on.
bool FLFormCompiler::propagateSummarized(const FLParseTreeNode& node, RDFieldDefinitionInterface* summarized)
{
    if (!summarized)
        return true;
    // The flag is set directly, without needRecords. Both callers have already passed
    // needSummaries or needRunningTotals, which refuse BeforeReadingRecords, so that check could
    // not fail here.
    if (summarized->isWhileReadingRecords())
        m_flags.readsRecords = 1;
    if (summarized->isMemoField())
        noteMemoField();
    return !summarized->isFormulaBasedField() || propagateFormula(node, *summarized);
}

// Takes over the needs recorded on a formula that is referred to, without walking its tree. Once
// one need is refused the later ones are not asked, so their flags stay unset: with
// BeforeReadingRecords, a formula that uses records and summaries fails at needRecords, and
// needSummaries is not called.
bool FLFormCompiler::propagateFormula(const FLParseTreeNode& node, RDFieldDefinitionInterface& field)
{
    const RDFormulaFieldDefinitionBase* formula = asFormula(field);
    if (!formula)
        return true;
    bool allowed = true;
    if (formula->usesRecordData)
        allowed = allowed && needRecords();
    if (formula->usesSummaries)
        allowed = allowed && needSummaries();
    if (formula->usesPrintTimeData)
        allowed = allowed && needPrinting();
    if (formula->usesRunningTotals)
        allowed = allowed && needRunningTotals();
    if (formula->usesTotalPageCount)
        allowed = allowed && needTotalPageCount();
    const auto* formulaField = dynamic_cast<const RDFormulaFieldDefinition*>(formula);
    if (formulaField && formulaField->compilerFlagJ && m_request.kind == RDFieldDefinitionInterface::ReportFormula
        && !m_request.customFunction)
        allowed = allowed && needAlerts();
    const uint32_t kind = m_request.kind;
    const bool printTimeForbidden = kind == RDFieldDefinitionInterface::GroupSelection
        || kind == RDFieldDefinitionInterface::GroupNameFormula || isAlertFormula();
    // This refusal holds whatever evaluation time was asked for, even one that would allow
    // printing.
    if (printTimeForbidden && formula->isWhilePrintingRecords())
        allowed = false;
    if (formula->refersToPrintTimeField)
        allowed = allowed && needPrintTimeSpecialFields();
    // Done before the result is returned, so the memo field is noted even if the formula is
    // refused.
    if (formula->getSummarizesMemoField())
        noteMemoField();
    return allowed || raise(CompilerError::FormulaEvaluatedLater, &node);
}

// Asks the environment whether the field keeps one value over the alert's group, then whether it
// does so for the other formulas. Without an environment neither can be asked, and the field
// passes.
bool FLFormCompiler::checkAlertConstancy(const FLParseTreeNode& node, RDFieldDefinitionInterface& field)
{
    if (!m_environment)
        return true;
    const bool readTime = field.isWhileReadingRecords();
    // Holds the fields met so far in the walk, not those still to come, so the answer for a field
    // can depend on where it stands in the formula.
    RDFieldDefinitionSet used;
    for (RDFieldDefinitionInterface* referenced : m_referencedFields)
        (void)used.add(referenced);
    if (!m_environment->isConstantOverAlertGroup(&field, used))
        return raise(readTime ? CompilerError::NotConstantOverAlertGroup
                              : CompilerError::PreviousNotConstantOverAlertGroup,
            &node);
    auto* formula = const_cast<RDFieldDefinitionInterface*>(m_formula);
    if (formula && !m_environment->isConstantForOtherFormulas(&field, formula))
        return raise(readTime ? CompilerError::OtherFormulaGroupNotConstant
                              : CompilerError::OtherFormulaFieldNotConstant,
            &node);
    return true;
}

// Checks the scope at each reference, but finds or creates the variable at the first one only.
bool FLFormCompiler::collectVariable(FLParseTreeNode& node)
{
    const uint32_t scope = node.getScope();
    // needPrinting is false for an alert formula, so a shared variable there gets this error; the
    // next test catches the other scopes that are not local.
    if (scope == FLScope::Shared && !needPrinting())
        return raise(CompilerError::SharedVariableNotPrinting, &node);
    if (isAlertFormula() && scope != FLScope::Local)
        return raise(CompilerError::AlertNeedsLocalVariables, &node);
    std::u16string key = referencedVariableKey(scope, node.getText());
    if (m_referencedVariableKeys.contains(key))
        return true;
    // The pointer stays null when there is no environment or no variable manager; the reference is
    // still listed.
    FLReferencedVariable referenced{node.getText(), scope, node.getValueType(), nullptr};
    if (FLFormulaVariableManager* manager = m_environment ? m_environment->getVariableManager() : nullptr) {
        // A local variable belongs to its formula; the others to the report.
        const RDFieldDefinitionInterface* owner = scope == FLScope::Local ? m_formula : nullptr;
        FLFormulaVariable* variable = manager->findVariable(referenced.name, scope, owner);
        if (variable && variable->getValueType() != referenced.type) {
            // Another compiled formula relies on the old type; this
            // formula's own last compile does not count.
            if (variable->getUseCount() > usesBefore(variable))
                return raise(CompilerError::VariableRedeclared, &node);
            variable->setValueType(referenced.type);
        }
        if (!variable)
            variable = manager->createVariable(referenced.name, referenced.type, scope, owner);
        if (!variable)
            return raise(CompilerError::VariableNotCreated, &node);
        referenced.variable = variable;
    }
    // Reached only when nothing was refused, so a variable that failed leaves neither an entry nor
    // a key. The key is moved from here, so it can't be used afterwards.
    m_referencedVariables.push_back(referenced);
    m_referencedVariableKeys.insert(std::move(key));
    return true;
}
