/*
 * Reduces a node to the declared variable it stands for and looks that up through the
 * environment's manager, where a missing link gives null.
 */
#include "formula/encoder/TreeVariables.h"

#include "formula/tree/FLParseTreeNode.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "report/formulas/FLFormulaInterface.h"

const FLParseTreeNode* DeclaredVariableNode(const FLParseTreeNode* node)
{
    // For (s; (t; v)) the walk ends at v; a sequence with no second part ends it at null.
    while (node && node->getKind() == NK_Sequence)
        node = node->getSecond();
    if (node && node->getKind() == NK_VariableValue)
        node = node->getFirst();
    return node && node->getKind() == NK_Variable ? node : nullptr;
}

FLFormulaVariable* FindTreeVariable(FLFormulaInterface* environment, const RDFieldDefinitionInterface* formula,
                                    const FLParseTreeNode* node)
{
    const FLParseTreeNode* declared = DeclaredVariableNode(node);
    FLFormulaVariableManager* manager = environment ? environment->getVariableManager() : nullptr;
    if (!declared || !manager)
        return nullptr;
    return manager->findVariable(declared->getText(), declared->getScope(), formula);
}
