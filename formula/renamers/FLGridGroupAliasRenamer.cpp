/*
 * Rewrites the alias argument in grid formulas, leaving the loop, the parsing and the splicing to
 * the base class.
 */
#include "formula/renamers/FLGridGroupAliasRenamer.h"

#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

constexpr uint32_t GridRowColumnValueId = 323;

} // namespace

// The old alias stays unquoted because it is compared with a constant's text; the new one is
// quoted because it is written into the formula.
FLGridGroupAliasRenamer::FLGridGroupAliasRenamer(const CString& newAlias, const CString& oldAlias,
    FLFormulaInterface* environment)
    : FLRenamer(oldAlias, quoteString(newAlias), environment)
{
}

void FLGridGroupAliasRenamer::renameOne()
{
    RDFieldDefinitionInterface* formula = getCurrentFormula();
    if (!formula->isFormulaField() || !formula->isCompiled())
        return;
    FLNodePtr tree = parseCurrent();
    if (!tree)
        return;
    spliceFound(tree, [&](const FLParseTreeNode& node, std::vector<FLTextReplacement>& ranges) {
        // The same id at both ends narrows the range test to one function.
        if (const FLParseTreeNode* alias = nameArgument(node, GridRowColumnValueId, GridRowColumnValueId))
            ranges.push_back(replacing(*alias));
    });
}
