/*
 * Drives one formula from text to a filled FormulaCompilation. compile sets up the state from the
 * request, makes this compiler the thread's active one and calls translate, which runs the stages
 * in order and stores their results. compileToType and compileCondition wrap it: they put the
 * expected type into a copy of the request and test the result type afterwards. The stages share
 * the tree in m_root and the first error in m_error, and one that fails stops those after it. init
 * must have succeeded before any compile, since it makes the parser.
 */
#include "formula/compiler/FLFormCompiler.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLCustomFunctionBody.h"
#include "formula/compiler/FLManagerStringSizeSources.h"
#include "formula/compiler/FLTypeChecker.h"
#include "formula/compiler/FLVariableUse.h"
#include "formula/compiler/FormulaResultType.h"
#include "formula/encoder/FLEncoder.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/simplifier/FLSimplifier.h"
#include "formula/strings/FLDeducer.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableSet.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FLCustomFunctionInfo.h"
#include "report/formulas/FormulaServices.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(FLFormCompiler, FLCompiler)

namespace {

constexpr uint32_t BasicSyntax = 1;

// Each thread has its own, so compiles on different threads do not see each other's compiler.
thread_local FLFormCompiler* t_activeCompiler = nullptr;

// This length is what an empty formula reports; with a tree, checkTree replaces it with the
// checker's.
uint32_t lengthOfFieldType(int32_t fieldType)
{
    switch (fieldType) {
    case RDFieldDefinitionInterface::NumberType:
    case RDFieldDefinitionInterface::CurrencyType:
        return 8;
    case RDFieldDefinitionInterface::BooleanType:
        return 2;
    default:
        return MaxStringResultLength;
    }
}

uint32_t wrongResultError(int32_t fieldType)
{
    switch (fieldType) {
    case RDFieldDefinitionInterface::NumberType:
    case RDFieldDefinitionInterface::CurrencyType:
        return CompilerError::ResultMustBeNumber;
    case RDFieldDefinitionInterface::BooleanType:
        return CompilerError::ResultMustBeBoolean;
    default:
        return CompilerError::ResultMustBeString;
    }
}

} // namespace

FLFormCompiler::FLFormCompiler(FLFormulaInterface* environment, FLFormCompiler* enclosing)
    : FLCompiler(environment), m_enclosing(enclosing)
{
}

// Defaulted here and not in the header, because unique_ptr needs the whole FLFormulaParser to
// delete it and the header merely declares that class.
FLFormCompiler::~FLFormCompiler() = default;

bool FLFormCompiler::init()
{
    // With nothrow a shortage of memory gives null, which init reports as false instead of
    // throwing.
    m_parser.reset(new (std::nothrow) FLFormulaParser(m_environment));
    return m_parser && m_parser->init();
}

FLFormCompiler* FLFormCompiler::active()
{
    return t_activeCompiler;
}

bool FLFormCompiler::raise(uint32_t id, const FLParseTreeNode* node, const CString& argument)
{
    // Leaving here keeps the recorded span as well, so a later error cannot move the span of the
    // first. The constant false lets a rule end with "return raise(...)".
    if (id == 0 || m_error != 0)
        return false;
    m_errorStart = node ? node->getStart() : 0;
    m_errorEnd = node ? node->getEnd() : 0;
    // m_error takes the status SetFormulaError gives back, and that is what compile returns to its
    // caller.
    if (argument.IsEmpty())
        m_error = SetFormulaError(id, m_formula, m_errorStart, m_errorEnd);
    else
        m_error = SetFormulaError(id, m_formula, m_errorStart, m_errorEnd, 0, {argument});
    return false;
}

uint32_t FLFormCompiler::compile(const FLCompileRequest& formula, FormulaCompilation& compilation)
{
    compilation = FormulaCompilation();
    m_compilation = &compilation;
    m_request = formula;
    m_formula = formula.definition;
    m_formulaName = formula.syntax == BasicSyntax ? (formula.customFunction ? formula.name : CString(u"Formula"))
                                                  : CString();
    m_error = 0;
    m_errorStart = m_errorEnd = 0;
    m_resultFieldType = formula.valueType;
    m_resultLength = formula.valueLength;
    m_flags = FLCompileFlags();
    // These kinds start with their time already set, so a call that asks for another is refused. A
    // record selection starts at 2, for example, and a call in it that asks for 3 raises an error
    // in askEvaluationTime.
    switch (formula.kind) {
    case RDFieldDefinitionInterface::RecordSelection:
    case RDFieldDefinitionInterface::GroupNameFormula:
        m_evaluationTime = FLEvaluationTime::WhileReadingRecords;
        break;
    case RDFieldDefinitionInterface::GroupSelection:
        m_evaluationTime = FLEvaluationTime::WhilePrintingRecords;
        break;
    default:
        m_evaluationTime = FLEvaluationTime::Unspecified;
        break;
    }
    m_assignsNonLocal = m_assignsShared = 0;
    m_referencedFields.clear();
    m_referencedAlerts.clear();
    m_referencedVariables.clear();
    m_referencedVariableKeys.clear();
    m_root.reset();
    m_variableUses.clear();
    m_keptBody.reset();
    // Reads m_formula, so it must follow that assignment, and it must come before translate, which
    // starts to replace the variables.
    holdPreviousVariables();

    // A formula compiled on demand during this compile becomes the active one in turn and hands
    // the thread back at its end. The previous compiler is kept in a single member, so this object
    // must not be entered again before its own compile ends.
    m_previousActive = t_activeCompiler;
    t_activeCompiler = this;
    bool translated = false;
    // The rules grow lists as they go; memory running out there is the
    // same "Memory full." as a node that cannot be made.
    try {
        // Stages must report every other failure by returning false: the steps after the try block
        // put the thread's active compiler back and release the variables.
        translated = translate();
    } catch (const std::bad_alloc&) {
        raise(Status::MemoryFull, nullptr);
    }
    t_activeCompiler = m_previousActive;
    // The compilation belongs to the caller, so the pointer to it must not outlast this call.
    m_compilation = nullptr;
    releaseVariables();
    m_previousVariables.clear();

    if (!translated) {
        // Every failing rule raises; one that did not is a fault of the tree.
        if (m_error == 0)
            raise(CompilerError::BadParseTree, nullptr);
        // storeResults may have filled a part before it failed, for example when makeVariableUses
        // gives an error, so everything is emptied before the error goes in.
        compilation = FormulaCompilation();
        compilation.result = {m_error, m_errorStart, m_errorEnd};
        return m_error;
    }
    return 0;
}

uint32_t FLFormCompiler::compileToType(const FLCompileRequest& formula, int32_t fieldType,
    FormulaCompilation& compilation)
{
    // The expected type goes into a copy, which leaves the caller's request as it was.
    FLCompileRequest typed = formula;
    typed.valueType = fieldType;
    typed.valueLength = lengthOfFieldType(fieldType);
    if (const uint32_t status = compile(typed, compilation))
        return status;
    // An empty formula passes this test, because with no tree its type is still the one set in the
    // request.
    if (compilation.valueType == fieldType)
        return 0;
    // The compile succeeded, so m_error is 0 and raise accepts this error. It concerns the whole
    // formula, so there is no node and the span is 0 to 0.
    raise(wrongResultError(fieldType), nullptr);
    compilation = FormulaCompilation();
    compilation.result = {m_error, 0, 0};
    return m_error;
}

uint32_t FLFormCompiler::compileCondition(const FLCompileRequest& formula, FormulaCompilation& compilation)
{
    FLCompileRequest condition = formula;
    condition.valueType = RDFieldDefinitionInterface::BooleanType;
    condition.valueLength = 2;
    if (const uint32_t status = compile(condition, compilation))
        return status;
    // As in compileToType, an empty condition passes with the boolean type set above.
    if (compilation.valueType == RDFieldDefinitionInterface::BooleanType)
        return 0;
    raise(CompilerError::SelectionNotBoolean, nullptr);
    compilation = FormulaCompilation();
    compilation.result = {m_error, 0, 0};
    return m_error;
}

uint32_t FLFormCompiler::compileThrough(FormulaCompileEntry entry, const FLCompileRequest& formula,
    int32_t fieldType, FormulaCompilation& compilation)
{
    switch (entry) {
    case FormulaCompileEntry::ExpectedType:
        return compileToType(formula, fieldType, compilation);
    case FormulaCompileEntry::Condition:
        return compileCondition(formula, compilation);
    case FormulaCompileEntry::FreeStanding:
        break;
    }
    // fieldType plays no part here: the type in the request stays as the caller set it, and the
    // result may be of another.
    return compile(formula, compilation);
}

bool FLFormCompiler::translate()
{
    if (!m_parser)
        return raise(Status::MemoryFull, nullptr);
    // The parser only reads the definition it is given.
    auto* definition = const_cast<RDFieldDefinitionInterface*>(m_formula);
    if (const uint32_t status = m_parser->parseText(m_request.text, m_request.syntax, definition, m_root))
        return takeStageError(status);
    // A failure here has gone through raise or takeStageError, so false is enough and compile
    // reads the error from m_error.
    if (!checkTree() || !collectDependencies(m_root.get()))
        return false;
    // The order matters: buildExpertInfo still sees the tree as it was checked, while the code and
    // the string length are made from the simplified one. The first false ends the chain.
    if (!buildExpertInfo() || !simplifyTree() || !encodeTree() || !deduceStringLength() || !describeCustomFunction())
        return false;
    return storeResults();
}

bool FLFormCompiler::checkTree()
{
    // Without a tree the requested type and length stay as the result's.
    if (!m_root)
        return true;
    FLTypeChecker checker(*this, m_root);
    if (!checker.checkTree())
        return false;
    // The type found takes the place of the requested one, which is how compileToType and
    // compileCondition can tell a wrong result afterwards.
    m_resultFieldType = checker.getResultType().fieldType;
    m_resultLength = checker.getResultType().length;
    return true;
}

bool FLFormCompiler::simplifyTree()
{
    if (!m_root)
        return true;
    FLEncoder encoder(getEnvironment());
    FLSimplifier simplifier(getEnvironment(), &encoder);
    FLSimplifyFlags flags;
    // A formula recompiling for a parameter's new options keeps reading
    // the parameter. No definition carries a read-before-printing flag, so
    // the environment is asked without it.
    const auto* definition =
        dynamic_cast<const RDFormulaFieldDefinitionBase*>(m_formula ? m_formula->asFieldDefinition() : nullptr);
    flags.noParameterFolding = definition && definition->recompilingForParameters != 0;
    auto* formula = const_cast<RDFieldDefinitionInterface*>(m_formula);
    // Folding may replace nodes, the root included, so a node pointer taken before this call must
    // not be used after it.
    if (const uint32_t status = simplifier.simplify(formula, flags, m_root))
        return takeStageError(status);
    return true;
}

bool FLFormCompiler::takeStageError(uint32_t status)
{
    // The stage recorded the error with its span already.
    m_error = status;
    // When the current error is not a formula error, the span stays as it was: 0 and 0 from the
    // start of compile, unless raise has set one.
    if (const FLFormulaErrorInfo* record = AsFormulaErrorInfo(GetCurrentError().get())) {
        m_errorStart = record->getStart();
        m_errorEnd = record->getEnd();
    }
    return false;
}

bool FLFormCompiler::encodeTree()
{
    // Cleared first, because m_code may still hold an earlier block; storeResults copies it only
    // when this flag is set again after a successful encode.
    m_hasCode = false;
    // An environment without engines has no variables and cannot run a
    // formula: its compiles only check.
    if (!m_root || !getEnvironment() || !getEnvironment()->getEngines())
        return true;
    FLEncoder encoder(getEnvironment());
    if (const uint32_t status = encoder.encode(const_cast<RDFieldDefinitionInterface*>(m_formula), m_root.get(),
            m_code))
        return takeStageError(status);
    m_hasCode = true;
    return true;
}

// A custom function is left out because its string size depends on the arguments of each call; it
// keeps its tree for that purpose instead. For it, and for results of other types, the length from
// checkTree stands.
bool FLFormCompiler::deduceStringLength()
{
    // Variables are sized through the environment's variable manager: a
    // checking compile keeps the longest length.
    if (!m_root || m_request.customFunction || m_root->getValueType() != FLType::String || !getEnvironment()
        || !getEnvironment()->getEngines())
        return true;
    FLFormulaVariableSet variables;
    // A false from addVariable is not yet a failure: if the set already contains the variable, the
    // loop goes on. Only a variable that is still absent counts as memory running out.
    for (const FLReferencedVariable& referenced : m_referencedVariables)
        if (referenced.variable && !variables.addVariable(referenced.variable)
            && !variables.containsVariable(referenced.variable))
            return raise(Status::MemoryFull, nullptr);
    FLManagerStringSizeSources sources;
    FLDeducer deducer(&sources);
    if (const uint32_t status = deducer.deduce(getEnvironment(), const_cast<RDFieldDefinitionInterface*>(m_formula),
            &variables, m_root.get(), nullptr))
        return takeStageError(status);
    // The size is read from the root after the deduction, and one above MaxStringResultLength is
    // cut to that limit.
    m_resultLength = std::min(m_root->getValueSize(), MaxStringResultLength);
    return true;
}

bool FLFormCompiler::storeResults()
{
    FormulaCompilation& out = *m_compilation;
    out.result = {};
    // An empty formula has nothing whose flags could be copied.
    if (m_root) {
        out.usesRecordData = m_flags.readsRecords;
        out.usesSummaries = m_flags.usesSummaries;
        out.usesRunningTotals = m_flags.usesRunningTotals;
        out.usesPrintTimeData = m_flags.printsRecords;
        out.compilerFlagA = m_flags.usesParameters;
        out.compilerFlagB = m_flags.usesPreviousOrNext;
        out.compilerFlagC = m_flags.usesCurrentDateTime;
        out.stringComparison = m_flags.comparesStrings;
        out.compilerFlagE = m_flags.usesDefaultAttribute;
        out.compilerFlagF = m_flags.usesCurrentFieldValue;
        out.usesTotalPageCount = m_flags.usesTotalPageCount;
        out.summarizesMemoField = m_flags.usesMemoFields;
        out.refersToPrintTimeField = m_flags.usesPrintTimeSpecialFields;
        // Variables of any other scope set neither flag.
        for (const FLReferencedVariable& variable : m_referencedVariables) {
            if (variable.scope == FLScope::Shared)
                out.referencesSharedVariable = 1;
            else if (variable.scope == FLScope::Global)
                out.referencesGlobalVariable = 1;
        }
    }
    // A group name must count as reading something. A constant text has both flags at 0 and gets
    // usesRecordData = 1, while one that already needs print-time data is left alone.
    if (m_request.kind == RDFieldDefinitionInterface::GroupNameFormula && !out.usesRecordData
        && !out.usesPrintTimeData)
        out.usesRecordData = 1;
    // Set outside the test for a tree, so it holds for an empty alert formula too.
    if (isAlertFormula())
        out.usesPrintTimeData = 1;
    if (m_request.kind == RDFieldDefinitionInterface::ReportFormula && !m_request.customFunction) {
        out.compilerFlagJ = m_flags.usesAlerts;
        out.alerts = m_referencedAlerts;
    }
    out.sharedOrGlobalVariableAssigned = m_assignsNonLocal;
    out.sharedVariableAssigned = m_assignsShared;
    out.valueType = m_resultFieldType;
    out.valueLength = m_resultLength;
    out.fields = m_referencedFields;
    // The set gives each index once and in ascending order, however often the formula calls the
    // function.
    out.userFunctionIds.assign(m_userFunctionsInUse.begin(), m_userFunctionsInUse.end());
    out.usesUserFunctions = m_userFunctionsInUse.empty() ? 0 : 1;
    out.customFunctionInfo = m_customFunctionInfo;
    out.hasCodeBuffer = m_hasCode;
    if (m_hasCode)
        WriteCodeBlock(m_code, out.code);
    out.fieldHolds.clear();
    for (RDFieldDefinitionInterface* field : m_referencedFields)
        out.fieldHolds.emplace_back(field);
    // The uses must be made before the copy below, and while the variable pointers still stand,
    // since compile clears them once translate is over.
    if (!makeVariableUses())
        return false;
    out.variables.assign(m_variableUses.begin(), m_variableUses.end());
    out.variableNames.clear();
    for (const FLReferencedVariable& referenced : m_referencedVariables)
        out.variableNames.push_back(referenced.name);
    // Runs after makeVariableUses, because the kept body holds those uses along with the tree.
    return keepCustomFunctionBody();
}

// With m_root empty, the tree may still be in m_keptBody, where a custom function with a string
// result keeps it. The pointer is not the caller's to delete and does not survive the next compile
// on this object.
const FLParseTreeNode* FLFormCompiler::getCheckedTree() const
{
    if (m_root)
        return m_root.get();
    return m_keptBody ? m_keptBody->tree.get() : nullptr;
}

// Without a definition, or with one of another class, the casts give null and the list ends up
// empty.
void FLFormCompiler::holdPreviousVariables()
{
    const RDFieldDefinition* definition = m_formula ? m_formula->asFieldDefinition() : nullptr;
    const auto* previous = dynamic_cast<const RDFormulaFieldDefinitionBase*>(definition);
    m_previousVariables = previous ? previous->getReferencedVariables() : FormulaVariableUses();
    // A custom function's description keeps uses of its own.
    const auto* function = dynamic_cast<const RDCustomFunctionFieldDefinition*>(definition);
    const FLCustomFunctionInfo* info = function ? function->getCompiledFunctionInfo() : nullptr;
    // Appending can bring in a use that the formula's own list already has; usesBefore allows for
    // that.
    if (const FLCustomFunctionBody* body = info ? info->getReturnDeclaration().get() : nullptr)
        m_previousVariables.insert(m_previousVariables.end(), body->variables.begin(), body->variables.end());
}

// Counts different use objects, not list entries. If the formula's list and the kept body share
// one use of a variable and the body has a second, the list has three entries but the answer is 2.
uint16_t FLFormCompiler::usesBefore(const FLFormulaVariable* variable) const
{
    std::vector<const FormulaVariableUse*> seen;
    for (const auto& use : m_previousVariables) {
        if (use && use->getVariable() == variable && std::find(seen.begin(), seen.end(), use.get()) == seen.end())
            seen.push_back(use.get());
    }
    return static_cast<uint16_t>(seen.size());
}

bool FLFormCompiler::makeVariableUses()
{
    std::vector<FLFormulaVariable*> variables;
    for (const FLReferencedVariable& referenced : m_referencedVariables)
        variables.push_back(referenced.variable);
    if (const uint32_t status = MakeVariableUses(variables, m_variableUses))
        return raise(status, nullptr);
    return true;
}

void FLFormCompiler::releaseVariables()
{
    // One use taken and given back: a variable that no formula uses and no
    // state holds is dropped by its manager now.
    for (FLReferencedVariable& referenced : m_referencedVariables) {
        if (FLFormulaVariable* variable = referenced.variable) {
            // Cleared before the release, which may drop the variable. Name, scope and type stay
            // in the list for getReferencedVariables.
            referenced.variable = nullptr;
            // The pair makes the count pass through its end: an unused variable goes from 0 to 1
            // and back to 0, which lets it be dropped, while one with 2 uses goes to 3 and back to
            // 2 and stays.
            variable->addUse();
            variable->releaseUse();
        }
    }
}

bool FLFormCompiler::isAlertFormula() const
{
    return m_request.kind == RDFieldDefinitionInterface::AlertCondition
        || m_request.kind == RDFieldDefinitionInterface::AlertMessage;
}

// Finds a cycle of formulas. If A refers to B and B to A, B's compiler is asked about A and finds
// it one step out, in the compiler that encloses it.
bool FLFormCompiler::isInCompileChain(const RDFieldDefinitionInterface* formula) const
{
    for (const FLFormCompiler* compiler = this; compiler; compiler = compiler->m_enclosing) {
        // The null test matters because a bare text has no definition: two absent formulas must
        // not count as the same one.
        if (formula && compiler->m_formula == formula)
            return true;
    }
    return false;
}
