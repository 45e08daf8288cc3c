#pragma once
// The variables that the nodes of a checked tree name, as the encoder and
// the string-size deducer both find them.
#include <cstdint>

class FLFormulaInterface;
class FLFormulaVariable;
class FLParseTreeNode;
class RDFieldDefinitionInterface;

// The declared-variable node (NK_Variable) that `node` stands for: itself,
// the variable under a value node, or an assignment target under the
// second parts of sequences the parser put around it; none otherwise.
const FLParseTreeNode* DeclaredVariableNode(const FLParseTreeNode* node);

// The variable of the declared-variable node `node` stands for, found by
// the variable manager of `environment` by its name and scope, and for a
// local one by `formula` that owns it; none when there is no environment,
// no manager, no such node or no such variable.
FLFormulaVariable* FindTreeVariable(FLFormulaInterface* environment, const RDFieldDefinitionInterface* formula,
                                    const FLParseTreeNode* node);
