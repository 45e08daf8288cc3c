/*
 * Finds the places to rename in two ways. Calls are recognised by the function object their node
 * is bound to, so the spelling of the call does not matter. Inside the function's own Basic text
 * the places are found by name, through a text search after the opening word and through the
 * variable nodes. The base class orders the formulas, runs renameOne on each and splices the
 * collected ranges.
 */
#include "formula/renamers/FLCustomFunctionRenamer.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/names/FormulaNameTables.h"

namespace {

constexpr uint32_t BasicSyntax = 1;
// The word that opens a function definition, after which a Basic-syntax
// function writes its name.
constexpr int32_t FunctionWordLength = 8;

bool refersTo(const RDFieldDefinitionInterface& formula, const RDFieldDefinitionInterface* field)
{
    for (int32_t i = 0; i < formula.getNReferencedFields(); ++i) {
        if (formula.getReferencedField(i) == field)
            return true;
    }
    return false;
}

// The first place from `from` where `name` is written, without regard to
// case; -1 when there is none.
int32_t findName(const CString& text, const CString& name, int32_t from)
{
    const int32_t length = name.GetLength();
    // An empty name never enters the loop. The last start tried still leaves room for the whole
    // name: with a text of 20 units and a name of 4 that is 16.
    for (int32_t at = from; length > 0 && at + length <= text.GetLength(); ++at) {
        if (FormulaNamesEqual(text.Mid(at, length).GetString(), name.GetString()))
            return at;
    }
    return -1;
}

} // namespace

FLCustomFunctionRenamer::FLCustomFunctionRenamer(const CString& newName, RDCustomFunctionFieldDefinition* function,
    FLFormulaInterface* environment)
    : FLRenamer(function->getName(), newName, environment), m_function(function)
{
    // The hold keeps the pointer valid for the comparisons in renameOne; the destructor gives it
    // back.
    m_function->addHold();
}

FLCustomFunctionRenamer::~FLCustomFunctionRenamer()
{
    m_function->releaseHold();
}

void FLCustomFunctionRenamer::rename()
{
    if (m_function->isCompiled())
        FLRenamer::rename();
}

void FLCustomFunctionRenamer::renameOne()
{
    RDFieldDefinitionInterface* formula = getCurrentFormula();
    const RDFieldDefinitionInterface* function = m_function;
    const bool ownText = formula == function;
    // The function's own text is judged by its syntax alone, since it need not refer to itself.
    // Any other formula must list the function among its referenced fields, which spares parsing
    // those that cannot contain a call.
    if (!formula->isCompiled() || (ownText ? formula->getSyntax() != BasicSyntax : !refersTo(*formula, function)))
        return;
    FLNodePtr tree = parseCurrent();
    if (!tree)
        return;
    const CString& text = formula->getFormulaText();
    spliceFound(tree, [&](const FLParseTreeNode& node, std::vector<FLTextReplacement>& ranges) {
        switch (node.getKind()) {
        case NK_FunctionName:
            if (node.getFunctionId() == FLCustomFunctionId && node.getCustomFunction() == function)
                ranges.push_back(replacing(node));
            break;
        case NK_FunctionDef:
            if (ownText) {
                // The search starts behind the opening word, so that an old name such as "on" is
                // not found inside "Function" itself. For "Function Tax (x)" with the node at 0 it
                // starts at 8, finds the name at 9 and replaces [9, 12).
                const int32_t at = findName(text, getOldName(), static_cast<int32_t>(node.getStart()) + FunctionWordLength);
                if (at >= 0)
                    ranges.push_back({static_cast<uint32_t>(at),
                        static_cast<uint32_t>(at + getOldName().GetLength()), getReplacement()});
            }
            break;
        case NK_Variable:
            // The result variable bears the function's name; the one the
            // parser adds after the last statement is written nowhere.
            if (ownText && node.getStart() < node.getEnd() &&
                FormulaNamesEqual(node.getText().GetString(), getOldName().GetString()))
                ranges.push_back(replacing(node));
            break;
        default:
            break;
        }
    });
}
