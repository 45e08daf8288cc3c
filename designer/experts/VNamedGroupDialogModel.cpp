/*
 * Turns a named group's condition text into a list of editable alternatives and back. The prepare
 * method parses the text through a scratch formula field and splits it at its "or" operators; the
 * other methods then work on the alternative at m_current. The same scratch field later compiles
 * each edited alternative, so the entry in the caller's list stays unchanged until apply. The
 * definition, field and list are held by plain pointer and must outlive the model.
 */
#include "designer/experts/VNamedGroupDialogModel.h"

#include "designer/experts/FieldConditionText.h"
#include "designer/experts/SelectionFormulaContext.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/selection/SelectionFormulaAnalysis.h"
#include "foundation/strings/CSString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDValueRange.h"


namespace {

namespace Op = FieldRangeOperator;

// A condition formula's use.
constexpr uint32_t namedGroupConditionUseKind = 1;
// The longest text put into a message, which holds at most 511 characters.
constexpr int namedGroupMessageInsert = 150;

// The alternative "F = F" that "&New" writes: every value meets it.
bool namedGroupIsAnyValue(const FLParseTreeNode* node, const RDFieldDefinitionInterface* field)
{
    // Both sides must be field nodes that refer to this very field object; a comparison with a
    // constant or another field is an ordinary condition.
    const FLParseTreeNode* left = node ? node->getFirst() : nullptr;
    const FLParseTreeNode* right = node ? node->getSecond() : nullptr;
    return node && node->getKind() == NK_Equal && left && right && left->getKind() == NK_Field
        && right->getKind() == NK_Field && left->getField() == field && right->getField() == field;
}

} // namespace

VNamedGroupDialogModel::~VNamedGroupDialogModel()
{
    // The scratch formula is taken out of the field manager only when nothing uses or holds it any
    // more.
    if (m_scratch && m_scratch->getUseCount() == 0 && m_scratch->getHoldCount() == 0) {
        if (auto* manager = dynamic_cast<RDFieldManager*>(m_definition ? m_definition->getFieldManager() : nullptr))
            (void)manager->removeFormulaField(m_scratch);
    }
}

bool VNamedGroupDialogModel::prepare(RDReportDefinition* definition, RDFieldDefinition* field,
    RDValueRangeList& list, int32_t index)
{
    if (!definition || !field || index < 0 || index >= list.getCount())
        return false;
    m_definition = definition;
    m_field = field;
    m_list = &list;
    m_index = index;
    const RDValueRange* entry = list.ranges.range(index);
    name = entry->name;
    auto* manager = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    m_scratch = manager ? manager->newUnnamedFormulaField(namedGroupConditionUseKind) : nullptr;
    if (!m_scratch)
        return false;
    // The parser works on a formula field, so the entry's text is first set on the scratch one, in
    // that field's own syntax.
    m_scratch->setFormulaText(entry->condition, m_scratch->getSyntax());
    FLNodePtr tree;
    if (ParseSelectionFormula(m_scratch, tree) || !tree)
        return false;
    FLParseTreeNodeList alternatives;
    // The list holds plain pointers into the tree, which therefore has to live until the loop
    // ends. For "A or B or C" the loop makes three alternatives, hence three tabs.
    collectOrOperands(tree.get(), alternatives);
    for (const FLParseTreeNode* node : alternatives) {
        FieldRange alternative(field, Op::AnyValue);
        // An "F = F" operand keeps the AnyValue operator given here; any other operand is read
        // into the alternative by ConditionFromNode.
        if (!namedGroupIsAnyValue(node, field))
            ConditionFromNode(node, alternative);
        m_alternatives.push_back(alternative);
    }
    // At least one alternative must exist, because m_current becomes 0 below.
    if (m_alternatives.empty())
        m_alternatives.emplace_back(field, Op::AnyValue);
    m_operators = ConditionOperatorItems(field->getValueType(), false);
    m_current = 0;
    return true;
}

void VNamedGroupDialogModel::setCurrent(int32_t index)
{
    if (index >= 0 && index < getAlternativeCount())
        m_current = index;
}

CString VNamedGroupDialogModel::tabText(int32_t index) const
{
    const CString formulaName = m_field ? m_field->getFormulaName() : CString();
    return index == 0 ? formulaName : CString(u"OR ") + formulaName;
}

int32_t VNamedGroupDialogModel::newAlternative()
{
    m_alternatives.emplace_back(m_field, Op::AnyValue);
    // Appending to two alternatives makes three, so the new one is current at index 2.
    m_current = getAlternativeCount() - 1;
    return m_current;
}

void VNamedGroupDialogModel::setCurrentCondition(const FieldRange& condition)
{
    if (m_current < 0)
        return;
    FieldRange& alternative = m_alternatives[static_cast<size_t>(m_current)];
    alternative = condition;
    // The field is set again after the copy, so the alternative stays on the group's field
    // whatever field the given condition carries.
    alternative.setField(m_field);
}

CString VNamedGroupDialogModel::alternativeText(const FieldRange& alternative) const
{
    CString text;
    // Starting from an empty text gives this alternative alone; conditionText passes its growing
    // text instead, to have the alternatives joined.
    WriteFieldCondition(text, alternative, CString(), false, true);
    return text;
}

VNamedGroupDialogModel::Check VNamedGroupDialogModel::checkCurrent(CString& message, uint32_t& error)
{
    message.Empty();
    error = 0;
    CString trimmed = name;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    if (trimmed.IsEmpty()) {
        message.LoadString(EmptyNameMessage);
        return Check::Refused;
    }
    // The trimmed name is kept, so " East " is compared and later written as "East".
    name = trimmed;
    const CString text = m_current >= 0 ? alternativeText(m_alternatives[static_cast<size_t>(m_current)]) : CString();
    if (m_scratch) {
        // Compiling on the scratch field finds errors in the text without touching the list entry.
        error = SetFormulaTextAndCompile(m_scratch, text, m_scratch->getSyntax());
        if (error)
            return Check::FormulaError;
    }
    for (int32_t i = 0; m_list && i < m_list->getCount(); ++i) {
        // The edited entry is skipped, or an unchanged name would clash with itself.
        if (i == m_index)
            continue;
        const RDValueRange* other = m_list->ranges.range(i);
        CSString formatted;
        if (other->name == name) {
            (void)formatted.formatResource(NameUsedMessage, {name.Left(namedGroupMessageInsert)});
            message = formatted;
            return Check::Refused;
        }
        // The current alternative's text alone is compared, and with the other group's whole
        // condition: "A" clashes with a group that is just "A", not with one that is "A or B".
        if (other->condition == text) {
            (void)formatted.formatResource(ConditionUsedMessage,
                {text.Left(namedGroupMessageInsert), other->name.Left(namedGroupMessageInsert)});
            message = formatted;
            return Check::Refused;
        }
    }
    return Check::Passed;
}

CString VNamedGroupDialogModel::conditionText() const
{
    CString text;
    for (const FieldRange& alternative : m_alternatives) {
        // Joined by "or", an alternative that every value meets makes the others irrelevant, so
        // its text replaces whatever was gathered before it.
        if (alternative.getOperator() == Op::AnyValue)
            return alternativeText(alternative);
        WriteFieldCondition(text, alternative, CString(), false, true);
    }
    return text;
}

void VNamedGroupDialogModel::apply()
{
    // The list belongs to the caller and may have changed since prepare, so the index is checked
    // again.
    if (!m_list || m_index < 0 || m_index >= m_list->getCount())
        return;
    RDValueRange* entry = m_list->ranges.range(m_index);
    entry->name = name;
    const CString text = conditionText();
    // An empty text leaves the entry's earlier condition in place, while the name is updated all
    // the same.
    if (!text.IsEmpty())
        entry->condition = text;
}
