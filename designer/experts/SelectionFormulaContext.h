#pragma once
// A selection formula seen as per-field conditions. The formula's text is
// the only truth: which fields have conditions, what condition a field has
// and how the formula reads when one field's condition changes are all
// worked out from its parse tree on demand. A formula's top-level terms
// are the operands of its outermost chain of "and"; a field's terms are
// those that mention it. A rewrite keeps every other term's text as it
// stands and puts the field's condition at the end.
#include "data/ranges/FieldRange.h"
#include "formula/tree/FLParseTreeNode.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDFieldDefinitionInterface;

// What one operation on a selection formula works with.
struct SelectionFormulaContext {
    // The record or group selection formula; not held.
    RDFieldDefinitionInterface* formula = nullptr;
    // Its parse tree, simplified; dropped by a rewrite.
    FLNodePtr tree;
    bool recordSelection = true;
    // The unchanged text of the current field's terms, joined by " and\r\n".
    CString rawText;
    // Where failures are shown; without `showErrors` they stay the thread's
    // current error for the caller.
    HWND owner = nullptr;
    bool showErrors = true;
};

// The formula's text parsed with the formula's environment; 0, or the
// parser's error (14594 when no parser could be made), the tree then none.
[[nodiscard]] uint32_t ParseSelectionFormula(RDFieldDefinitionInterface* formula, FLNodePtr& tree);
// The formula's text and syntax set and compiled: 0 or the compiler's error.
[[nodiscard]] uint32_t SetFormulaTextAndCompile(RDFieldDefinitionInterface* formula, const CString& text,
    uint32_t syntax);

// The formula's top-level terms split by whether they mention `field`;
// `onlyField` tells whether the field's terms mention nothing but the
// field, constants and parameters.
void SplitConjunctsByField(FLParseTreeNode* tree, RDFieldDefinitionInterface* field, FLParseTreeNodeList& fieldTerms,
    FLParseTreeNodeList& otherTerms, bool& onlyField);
// One term read as a condition on the condition's field (code 25 when only
// formula text expresses it).
void ConditionFromNode(const FLParseTreeNode* node, FieldRange& condition);
// The intersection of the field's terms, made showable: an "is between"
// with an open or excluded end, and the union codes 11, 12, 19, 20, 23 and
// 24, become code 25.
void ConditionFromConjuncts(const FLParseTreeNodeList& fieldTerms, FieldRange& condition);
// The terms' texts, in order, joined by " and\r\n"; a term that would read
// otherwise beside "and" keeps its parentheses.
CString JoinTermTexts(const FLParseTreeNodeList& terms, const CString& formulaText);

// Whether a field may have a condition in this formula: a database,
// formula, summary or SQL-expression field, record-level for a record
// selection.
bool IsSelectableFieldFor(const SelectionFormulaContext& context, RDFieldDefinitionInterface* field);
// Appends the field (taking a use of it) when it is selectable and, unless
// `force`, its condition is not "is any value"; true when added.
bool AddFieldTabIfSelectable(SelectionFormulaContext& context, RDFieldDefinitionInterface* field, bool force,
    std::vector<RDFieldDefinitionInterface*>& fields);
// The field's condition (its field set), the context's raw text and the
// only flag.
void ConditionForField(SelectionFormulaContext& context, RDFieldDefinitionInterface* field, FieldRange& condition,
    bool& onlyField);
// Rewrites the formula with `condition` for its field: the other terms'
// texts, then the condition, stored in the first syntax. False, with the
// formula's text and syntax as they were, when the condition alone or the
// new formula does not compile.
bool ApplyFieldCondition(SelectionFormulaContext& context, FieldRange& condition);
