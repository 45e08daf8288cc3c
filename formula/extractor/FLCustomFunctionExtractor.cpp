/*
 * Works out whether a formula can become a custom function and writes the texts for the change.
 * prepare parses the formula, turns summary calls into summary fields where the compiler can,
 * gathers the refused functions and the variables, and maps the referenced fields to default
 * argument names. The status check, the name checks and the two text builders read what it leaves
 * in the tree, the mappings and the name lists, so it has to run first. The builders check no
 * names themselves; the caller validates before using them.
 */
#include "formula/extractor/FLCustomFunctionExtractor.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/compiler/FLTovrinCompiler.h"
#include "formula/names/FormulaNameTables.h"
#include "formula/names/FormulaReservedWords.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/renamers/FormulaTextSplice.h"
#include "formula/renamers/ParseTreeWalk.h"
#include "formula/types/FLValueType.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaInterface.h"

#include <functional>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(FLCustomFunctionExtractor, CSObject)

namespace {

constexpr uint32_t BasicSyntax = 1;

namespace ExtractStatus {
constexpr uint32_t RepeatedArgument = 25883;
constexpr uint32_t ForbiddenFunctions = 25885;
constexpr uint32_t NotCompiled = 25886;
constexpr uint32_t GlobalVariables = 25887;
constexpr uint32_t SharedVariables = 25888;
constexpr uint32_t EmptyArgument = 25893;
constexpr uint32_t InvalidArgument = 25894;
constexpr uint32_t ArgumentIsFunctionName = 25895;
constexpr uint32_t NoCode = 25896;
constexpr uint32_t ReservedWord = 18103;
constexpr uint32_t VariableName = 18104;
} // namespace ExtractStatus

struct TypeWords {
    const char16_t* declarator;
    const char16_t* basicWord;
};

// By base value type 1 to 7.
constexpr TypeWords kTypeWords[] = {
    {u"numberVar ", u"Number"},
    {u"currencyVar ", u"Currency"},
    {u"booleanVar ", u"Boolean"},
    {u"dateVar ", u"Date"},
    {u"timeVar ", u"Time"},
    {u"dateTimeVar ", u"DateTime"},
    {u"stringVar ", u"String"},
};

// The type codes run without gaps from Number to String, so subtracting Number gives the row:
// Number is row 0, String row 6. A base type outside that run gets the number words.
const TypeWords& wordsOf(FLValueType type)
{
    const FLValueType base = BaseValueType(type);
    return base >= FLType::Number && base <= FLType::String ? kTypeWords[base - FLType::Number] : kTypeWords[0];
}

// The argument's declaration in the function's parameter list.
CString declareArgument(const FLFieldMapping& mapping, uint32_t syntax)
{
    // A range of strings gives `v1 As String Range` in Basic syntax and `stringVar range v1` in
    // the default one.
    const FLValueType type = GetFieldFormulaValueType(*mapping.getField()->asFieldDefinition());
    const TypeWords& words = wordsOf(type);
    const bool range = IsRangeValueType(type);
    const bool array = IsArrayValueType(type);
    if (syntax == BasicSyntax) {
        CString text = mapping.getArgumentName();
        if (array)
            text += u" () ";
        text += CString(u" As ") + words.basicWord;
        if (range)
            text += u" Range";
        return text;
    }
    CString text(words.declarator);
    if (range)
        text += u"range ";
    if (array)
        text += u"array ";
    return text + mapping.getArgumentName();
}

bool joinsWord(const CString& text, int32_t at)
{
    return at >= 0 && at < text.GetLength() && IsFormulaNamePart(text.GetAt(at));
}

} // namespace

FLCustomFunctionExtractor::FLCustomFunctionExtractor(FLFormulaInterface* environment,
    RDFormulaFieldDefinition* formula)
    : m_environment(environment), m_formula(formula)
{
    // Only the formula is held; the environment stays a bare pointer and must outlive the
    // extractor.
    m_formula->addHold();
}

FLCustomFunctionExtractor::~FLCustomFunctionExtractor()
{
    m_formula->releaseHold();
}

bool FLCustomFunctionExtractor::IsAllowedInCustomFunctions(uint32_t id)
{
    // Refuses by id: 25 (Rnd) is refused while 24 and 26 pass, the block 102 to 116 ends just
    // before 117 (CDate), and 345 passes between the refused 344 and 346.
    return !(id <= 12 || id == 25 || (id >= 102 && id <= 116) || (id >= 321 && id <= 344) || id == 346 || id == 347);
}

uint32_t FLCustomFunctionExtractor::getSyntax() const
{
    return m_formula->getSyntax();
}

bool FLCustomFunctionExtractor::prepare()
{
    if (!m_parser) {
        m_parser.reset(new (std::nothrow) FLFormulaParser(m_environment));
        // A parser that fails to initialise is dropped, so m_parser is either null or ready and a
        // later prepare tries again.
        if (!m_parser || !m_parser->init()) {
            m_parser.reset();
            return false;
        }
    }
    // A new run discards the old results, argument names edited by the user included. The function
    // name is kept.
    m_tree.reset();
    m_mappings.deleteAll();
    m_forbiddenFunctions.clear();
    m_variables.clear();
    m_empty = false;
    if (m_formula->getFormulaText().IsEmpty()) {
        m_empty = true;
        return true;
    }
    if (m_parser->parse(m_formula, m_tree) != 0)
        return false;
    // A text of comments alone has no tree and no code.
    if (!m_tree) {
        m_empty = true;
        return true;
    }
    try {
        // Goes before collectNames, so that a call that became a summary field is no longer looked
        // at as a call there.
        resolveSummaryCalls();
        collectNames();
    } catch (const std::bad_alloc&) {
        (void)ReportError(Status::MemoryFull);
        return false;
    }
    // The caller asks getStatus for the reasons.
    if (getStatus() != 0) {
        // getStatus leaves its refusal as the current error, but the analysis itself succeeded, so
        // the error is cleared. No mappings are made in this case.
        ClearCurrentError();
        return true;
    }
    for (int32_t i = 0; i < m_formula->getNReferencedFields(); ++i) {
        RDFieldDefinitionInterface* field = m_formula->getReferencedField(i);
        if (!field || field->isCustomFunctionField())
            continue;
        // Numbered by the mappings made so far, not by i: when a custom function field sits
        // between two other fields, those two are still v1 and v2.
        CString name(u"v");
        name += CString::FromUtf8(std::to_string(m_mappings.getSize() + 1));
        auto* mapping = new (std::nothrow) FLFieldMapping(field, name);
        // The array owns the mapping only once add succeeds; until then it is deleted here, which
        // also releases its hold on the field.
        if (!mapping || !m_mappings.add(mapping)) {
            delete mapping;
            (void)ReportError(Status::MemoryFull);
            return false;
        }
    }
    return true;
}

void FLCustomFunctionExtractor::addUnique(std::vector<CString>& names, const CString& name)
{
    for (const CString& known : names) {
        if (FormulaNamesEqual(known.GetString(), name.GetString()))
            return;
    }
    names.push_back(name);
}

void FLCustomFunctionExtractor::resolveSummaryCalls()
{
    FLFormulaCompiler compiler(m_environment);
    // A call the compiler refuses stays a call; its error is not the
    // extraction's.
    auto resolve = [&](FLNodePtr& slot) {
        if (IsSummaryCall(slot.get()) && compiler.makeSummaryField(*m_formula, slot) != 0)
            ClearCurrentError();
    };
    // The walk below replaces children through their parent. The root has none, so it is resolved
    // on its own first.
    resolve(m_tree);
    std::function<bool(FLParseTreeNode&)> visit = [&](FLParseTreeNode& node) {
        if (IsSummaryCall(node.getFirst())) {
            // The compiler works on an owning pointer, so the child is taken out and must be set
            // again even when the call was refused, or the parent would lose it.
            FLNodePtr first = node.takeFirst();
            resolve(first);
            node.setFirst(std::move(first));
        }
        if (IsSummaryCall(node.getSecond())) {
            FLNodePtr second = node.takeSecond();
            resolve(second);
            node.setSecond(std::move(second));
        }
        return true;
    };
    // prepare catches this and reports it as memory full.
    if (WalkParseTree(m_tree.get(), visit) != 0)
        throw std::bad_alloc();
}

void FLCustomFunctionExtractor::collectNames()
{
    const CString& text = m_formula->getFormulaText();
    std::function<bool(FLParseTreeNode&)> visit = [&](FLParseTreeNode& node) {
        // A summary call the compiler left a call: only its arguments.
        if (IsSummaryCall(&node)) {
            if (WalkParseTree(node.getSecond(), visit) != 0)
                throw std::bad_alloc();
            // False keeps the outer walk out of this node: its arguments have just been walked,
            // and the summary function's own name is not to be listed.
            return false;
        }
        // The name is cut from the formula's text to keep its spelling there. The end offset is
        // exclusive: a name from 3 to 10 is 7 characters long.
        if (node.getKind() == NK_FunctionName && !IsAllowedInCustomFunctions(node.getFunctionId()))
            addUnique(m_forbiddenFunctions, text.Mid(static_cast<int32_t>(node.getStart()),
                static_cast<int32_t>(node.getEnd() - node.getStart())));
        if (node.getKind() == NK_Variable)
            addUnique(m_variables, node.getText());
        return true;
    };
    if (WalkParseTree(m_tree.get(), visit) != 0)
        throw std::bad_alloc();
}

bool FLCustomFunctionExtractor::isFormulaVariable(const CString& name) const
{
    for (const CString& variable : m_variables) {
        if (FormulaNamesEqual(variable.GetString(), name.GetString()))
            return true;
    }
    return false;
}

uint32_t FLCustomFunctionExtractor::getStatus() const
{
    if (m_empty)
        return ReportError(ExtractStatus::NoCode);
    if (!m_formula->isCompiled())
        return ReportError(ExtractStatus::NotCompiled);
    // Each problem found wraps the one before: global variables together with a forbidden function
    // give 25885 with 25887 as its cause.
    uint32_t status = 0;
    if (m_formula->referencesGlobalVariable)
        status = ReportError(ExtractStatus::GlobalVariables);
    if (m_formula->referencesSharedVariable)
        status = ReportError(ExtractStatus::SharedVariables, status);
    if (!m_forbiddenFunctions.empty())
        status = ReportError(ExtractStatus::ForbiddenFunctions, status);
    return status;
}

// Looks at one name alone; clashes between arguments are left to findRepeatedArgumentName.
uint32_t FLCustomFunctionExtractor::validateArgumentName(int32_t index) const
{
    if (index < 0 || index >= m_mappings.getSize())
        return ReportError(Status::NotSupported);
    const CString& name = m_mappings.mapping(index)->getArgumentName();
    // Tested before the function's name, so that an empty argument is reported as empty even while
    // no function name is set.
    if (name.IsEmpty())
        return ReportError(ExtractStatus::EmptyArgument);
    if (FormulaNamesEqual(name.GetString(), m_functionName.GetString()))
        return ReportError(ExtractStatus::ArgumentIsFunctionName);
    if (!IsValidFormulaName(name))
        return ReportError(ExtractStatus::InvalidArgument);
    if (IsReservedWord(name))
        return ReportError(ExtractStatus::ReservedWord, 0, name);
    if (isFormulaVariable(name))
        return ReportError(ExtractStatus::VariableName, 0, name);
    return 0;
}

uint32_t FLCustomFunctionExtractor::findRepeatedArgumentName(int32_t& index) const
{
    // The names v1, Total, total give index 2, the later of the pair. `index` is not written when
    // no name repeats.
    for (int32_t i = 1; i < m_mappings.getSize(); ++i) {
        const CString& name = m_mappings.mapping(i)->getArgumentName();
        for (int32_t earlier = 0; earlier < i; ++earlier) {
            if (FormulaNamesEqual(m_mappings.mapping(earlier)->getArgumentName().GetString(), name.GetString())) {
                index = i;
                return ReportError(ExtractStatus::RepeatedArgument, 0, name);
            }
        }
    }
    return 0;
}

uint32_t FLCustomFunctionExtractor::validateFunctionName() const
{
    if (!m_environment)
        return ReportError(Status::NotSupported);
    if (uint32_t status = m_environment->validateCustomFunctionName(m_functionName))
        return status;
    if (isFormulaVariable(m_functionName))
        return ReportError(ExtractStatus::VariableName, 0, m_functionName);
    return 0;
}

uint32_t FLCustomFunctionExtractor::buildFunctionText(CString& text) const
{
    const uint32_t syntax = getSyntax();
    const bool basic = syntax == BasicSyntax;
    CString output(u"Function ");
    if (basic)
        output += m_functionName;
    output += u" (";
    for (int32_t i = 0; i < m_mappings.getSize(); ++i) {
        if (i > 0)
            output += u", ";
        output += declareArgument(*m_mappings.mapping(i), syntax);
    }
    output += u")\r\n";

    const CString& body = m_formula->getFormulaText();
    // The offsets all refer to the unchanged body, so the replacements are gathered during the
    // walk and spliced in together afterwards.
    std::vector<FLTextReplacement> replacements;
    auto replace = [&](const FLParseTreeNode& node, const CString& name) {
        CString replacement;
        // A name set right against other word characters would merge with them: v1 followed
        // directly by `and` would read v1and. A space keeps them apart.
        if (joinsWord(body, static_cast<int32_t>(node.getStart()) - 1))
            replacement += u' ';
        replacement += name;
        if (joinsWord(body, static_cast<int32_t>(node.getEnd())))
            replacement += u' ';
        replacements.push_back({node.getStart(), node.getEnd(), replacement});
    };
    // The Basic tree ends in the implicit result variable, written nowhere.
    FLParseTreeNode* start = basic && m_tree ? m_tree->getFirst() : m_tree.get();
    const uint32_t status = WalkParseTree(start, [&](FLParseTreeNode& node) {
        if (node.getKind() == NK_Field) {
            // A field without a mapping, such as a custom function field, keeps its text.
            if (const FLFieldMapping* mapping = m_mappings.findField(node.getField()))
                replace(node, mapping->getArgumentName());
        } else if (basic && node.getKind() == NK_Variable && node.getStart() < node.getEnd() &&
                   FormulaNamesEqual(node.getText().GetString(), u"formula")) {
            // A Basic function returns its value through its own name, so `formula = 1` has to
            // become an assignment to that name.
            replace(node, m_functionName);
        }
        return true;
    });
    // `text` is assigned only at the end, so a failed walk leaves the caller's string as it was.
    if (status != 0)
        return status;
    output += SpliceFormulaText(body, std::move(replacements));
    if (basic)
        output += u"\r\nEnd Function\r\n";
    text = output;
    return 0;
}

uint32_t FLCustomFunctionExtractor::buildCallText(CString& text) const
{
    CString output;
    if (getSyntax() == BasicSyntax)
        output += u"formula = ";
    output += m_functionName + u" (";
    // Same array and order as the parameter list in buildFunctionText, since arguments match
    // parameters by position; the mappings must not change in number or order between the two
    // calls.
    for (int32_t i = 0; i < m_mappings.getSize(); ++i) {
        if (i > 0)
            output += u", ";
        output += m_mappings.mapping(i)->getField()->getFormulaForm();
    }
    output += u")";
    text = output;
    return 0;
}
