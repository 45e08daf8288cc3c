#pragma once
// What the selection dialogs and the subreport links need of a selection
// formula's tree: its terms split at "and" and "or", a few constant forms
// folded, whether an operand is a constant a condition on a field of some
// value type may use, the values of a list or the ends of a range, and
// whether a field may be the subject of a condition. Nothing given is
// owned; only simplifySelectionTree frees the nodes it takes out.
#include "formula/tree/FLParseTreeNode.h"

#include <cstdint>

class CSDWordArray;

// The operands of a chain of "and" nodes, left to right: a node of
// another kind is itself the one operand; none appends nothing.
void collectAndOperands(FLParseTreeNode* node, FLParseTreeNodeList& operands);
// The same for "or".
void collectOrOperands(FLParseTreeNode* node, FLParseTreeNodeList& operands);

// How a parameter operand may be used: a single value (0), any parameter
// (1), or one that takes several values or ranges (2).
namespace SelectionOperandMode {
constexpr int32_t SingleValue = 0;
constexpr int32_t AnyParameter = 1;
constexpr int32_t MultipleValues = 2;
} // namespace SelectionOperandMode

// Whether `node` is a constant that a condition on a field of the internal
// `valueType` may use in `mode`. `operand` is the node itself, or for a
// call the call's name node.
bool isConstantOperandFor(FLParseTreeNode* node, int32_t valueType, int32_t mode, FLParseTreeNode*& operand);
// Appends the elements of a list (or the one value) that fit `valueType`;
// false at the first that does not, the ones before it staying appended.
// None is an empty list: true.
bool collectListValues(FLParseTreeNode* node, int32_t valueType, FLParseTreeNodeList& values);
// Appends both ends of a range when both fit `valueType`; else nothing
// and false.
bool collectRangeEnds(FLParseTreeNode* range, int32_t valueType, FLParseTreeNodeList& ends);

// Rewrites the tree in `slot` bottom-up: a double "not" goes, a sign on a
// number literal is taken into it, calls of the date and time conversions
// with constant arguments become constants, and a summary call is
// compiled where it stands (a reference to its summary field, made when
// the report has none yet; a call the compiler refuses stays). `context`
// is the formula that owns the tree, in whose report summaries are made.
void simplifySelectionTree(FLNodePtr& slot, RDFieldDefinitionInterface* context);

// Whether a field may be the subject of a selection condition: a database,
// formula, summary or SQL-expression field known while records are read
// and holding no memo or blob; unless `recordLevelOnly`, a group summary
// also may.
bool isSelectableField(RDFieldDefinitionInterface* field, bool recordLevelOnly);

// Appends `count` values, in order.
void appendValues(const uint32_t* values, CSDWordArray& list, uint16_t count);
