/*
 * Holds the state behind the running total dialog and turns it into new or edit commands, or back
 * into a dialog request. A model is filled by one of the loadFrom overloads or by its constructor.
 * prepare() then builds the field items and the operation list around the summarized field already
 * set, so loading has to come first. Choices go through the choose methods, which keep operation,
 * second field and N consistent, and isOkEnabled() judges the result. accept() strips what the
 * chosen kinds and operation do not use, so it belongs before writeTo() or the command builders.
 */
#include "designer/experts/VRTotalEditDialogModel.h"

#include "commands/groups/RDEditRunningTotalCommand.h"
#include "commands/groups/RDNewRunningTotalCommand.h"
#include "designer/experts/FieldKindTests.h"
#include "designer/format/FormatFormulaRequest.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RunningTotalDialogRequest.h"
#include "report/sections/RDAreaPair.h"

#include <new>
#include <string>

namespace {

// The codes offered for a field neither numeric nor memo, and without a
// field: maximum, minimum, count, distinct count, the Nth operations and
// mode.
const std::vector<int32_t> runningTotalOtherCodes = {4, 5, 6, 9, 15, 16, 17, 18};
constexpr int32_t runningTotalCountCode = 6;

// A missing field is passed as type -1, which fails this test and the memo test and so ends up
// with the list of other codes.
bool runningTotalIsNumeric(int32_t type)
{
    return type >= 0 && type <= 7;
}

bool runningTotalIsMemo(int32_t type)
{
    return type == 12 || type == 13;
}

// Gives null both for a null interface and for an object that is not an RDFieldDefinition, so a
// request's field may silently become "none chosen".
RDFieldDefinition* runningTotalFieldOf(RDFieldDefinitionInterface* field)
{
    return dynamic_cast<RDFieldDefinition*>(field);
}

} // namespace

// The field manager is null when the definition's manager is of another class; the methods that
// use it test for that. The definition is held by reference and must outlive the model.
VRTotalEditDialogModel::VRTotalEditDialogModel(RDReportDefinition& definition, bool edit, bool fieldFixed,
    RDFieldDefinition* field)
    : summarizedField(field), m_definition(definition),
      m_fieldManager(dynamic_cast<RDFieldManager*>(definition.getFieldManager())), m_edit(edit),
      m_fieldFixed(fieldFixed)
{
}

VRTotalEditDialogModel::~VRTotalEditDialogModel() = default;

void VRTotalEditDialogModel::loadFrom(const RDRunningTotalFieldDefinition& runningTotal)
{
    // Only the pointer is kept: isChanged() and buildEditCommand() read the running total again
    // later, so it must stay alive as long as the model is used.
    m_loaded = &runningTotal;
    name = runningTotal.getName();
    summarizedField = runningTotal.getSummarizedField();
    operation = runningTotal.getOperation();
    secondField = operation >= 10 && operation <= 12 ? runningTotal.getSecondField() : nullptr;
    // The stored parameter counts only for operations that take an N. Operation 15 with parameter
    // 3 loads 3, while operation 17 or 5 loads 0, whatever is stored.
    nValue = operation >= 14 && operation != 17 ? static_cast<int16_t>(runningTotal.getOperationParameter()) : 0;
    // Both conditions are reset to kind 0 before the reference is looked at, so a null reference
    // leaves no values from an earlier load.
    for (auto [ref, condition] : {std::pair(runningTotal.getResetCondition(), &reset),
             std::pair(runningTotal.getEvaluateCondition(), &evaluate)}) {
        *condition = Condition();
        if (!ref)
            continue;
        condition->kind = ref->getConditionKind();
        condition->field = ref->getField();
        condition->group = ref->getAreaPair();
        condition->formula = ref->getFormula();
    }
}

// Leaves m_loaded alone. A model filled only this way counts as changed and builds no edit
// command; its result goes back through writeTo().
void VRTotalEditDialogModel::loadFrom(const RunningTotalDialogRequest& request)
{
    name = request.name;
    summarizedField = runningTotalFieldOf(request.summarizedField);
    operation = request.operation;
    // showsSecondField() reads operation, so operation has to be assigned before this line.
    secondField = showsSecondField() ? runningTotalFieldOf(request.secondField) : nullptr;
    nValue = operation >= 14 && operation != 17 ? static_cast<int16_t>(request.operationParameter) : 0;
    carried = request.percentageFlag;
    for (auto [choice, condition] :
        {std::pair(&request.resetCondition, &reset), std::pair(&request.evaluateCondition, &evaluate)}) {
        condition->kind = choice->kind;
        condition->field = runningTotalFieldOf(choice->field);
        condition->group = choice->group;
        condition->formula = dynamic_cast<RDFormulaFieldDefinition*>(choice->formula);
    }
}

void VRTotalEditDialogModel::writeTo(RunningTotalDialogRequest& request) const
{
    request.name = name;
    request.summarizedField = summarizedField;
    request.operation = operation;
    request.secondField = secondField;
    request.operationParameter = nValue;
    request.percentageFlag = carried;
    for (auto [condition, choice] :
        {std::pair(&reset, &request.resetCondition), std::pair(&evaluate, &request.evaluateCondition)}) {
        choice->kind = condition->kind;
        choice->field = condition->field;
        choice->group = condition->group;
        choice->formula = condition->formula;
    }
}

// Leaves out running totals, constants and formulas at group level.
bool VRTotalEditDialogModel::isOffered(const RDFieldDefinition& field)
{
    if (field.isFormulaField() && IsGroupLevelField(field))
        return false;
    return !field.isRunningTotalField() && !IsConstantField(field);
}

bool VRTotalEditDialogModel::passesRowTest(FieldRow row, const RDFieldDefinition& field)
{
    switch (row) {
    case SummarizedRow:
        return field.isGroupable();
    // The second field has to be numeric, value types 0 to 7, on top of the record level or
    // summary test that the reset and evaluate rows also use.
    case SecondRow:
        return field.getValueType() >= 0 && field.getValueType() < 8
            && (IsRecordLevelField(field) || field.isSummaryField());
    default:
        return IsRecordLevelField(field) || field.isSummaryField();
    }
}

uint32_t VRTotalEditDialogModel::prepare()
{
    // The old items go before the tables are collected anew, because database items stand on those
    // tables.
    m_fieldItems.deleteAll();
    uint32_t status = m_fieldManager ? m_tables.collect(*m_fieldManager) : Status::NotSupported;
    if (!status) {
        RDFieldItemLists lists(*m_fieldManager, &m_tables);
        status = lists.fillReportFieldItemList(m_fieldItems, FieldCollectOptions());
        if (!status)
            status = lists.fillDatabaseFieldTree(m_fieldItems, true, true, 0);
    }
    if (status) {
        m_fieldItems.deleteAll();
    } else {
        // Runs from the end so that removing an item does not shift the ones still to be visited.
        // removeAt() only takes the item out of the list; the delete frees it.
        for (int32_t i = m_fieldItems.getSize() - 1; i >= 0; --i) {
            auto* item = dynamic_cast<VFieldListItem*>(m_fieldItems.getAt(i));
            RDFieldDefinition* field = item && item->isFieldLike() ? item->getFieldDefinition(false) : nullptr;
            if (field && !isOffered(*field)) {
                m_fieldItems.removeAt(i);
                delete item;
            }
        }
    }
    // fillOperations() overwrites operation with the default for the field's type. An edit gets
    // its loaded code back if the list offers it, otherwise the default stays. This runs even when
    // the field lists failed, so the name and operations are usable then too.
    const int32_t loaded = operation;
    fillOperations();
    if (m_edit && indexOf(loaded) >= 0)
        operation = loaded;
    if (!m_edit) {
        name = defaultName();
        chooseOperation(operationIndex(), false);
    }
    return status;
}

// Tries numbers from 0 upwards: with RTotal0 and RTotal2 taken, the result is RTotal1. Without a
// field manager it is RTotal0.
CString VRTotalEditDialogModel::defaultName() const
{
    for (int32_t number = 0;; ++number) {
        const CString candidate = CString::FromUtf8("RTotal" + std::to_string(number));
        bool used = false;
        for (int32_t i = 0; m_fieldManager && i < m_fieldManager->getNRunningTotalFields() && !used; ++i) {
            const RDRunningTotalFieldDefinition* total = m_fieldManager->getRunningTotalField(i);
            used = total && total->getName() == candidate;
        }
        if (!used)
            return candidate;
    }
}

// Rebuilds codes and names in step, so that one index serves both, and sets the default operation.
// In the numeric list the codes start at 0 without gaps, so index and code are equal; in the other
// lists they differ, for example index 3 is code 9.
void VRTotalEditDialogModel::fillOperations()
{
    m_operationCodes.clear();
    const int32_t type = summarizedField ? summarizedField->getValueType() : -1;
    if (runningTotalIsNumeric(type)) {
        for (int32_t code = 0; code < VSummaryDialogModel::OperationEntryCount; ++code)
            m_operationCodes.push_back(code);
        operation = VSummaryDialogModel::SumOperation;
    } else if (runningTotalIsMemo(type)) {
        m_operationCodes.push_back(runningTotalCountCode);
        operation = runningTotalCountCode;
    } else {
        m_operationCodes = runningTotalOtherCodes;
        // Without a field the operation becomes 0, a code this list does not contain.
        // operationIndex() is then -1 and chooseOperation() does nothing with it.
        operation = summarizedField ? VSummaryDialogModel::MaximumOperation : 0;
    }
    m_operationNames.clear();
    for (int32_t code : m_operationCodes) {
        CString text;
        text.LoadString(FirstOperationName + static_cast<UINT>(code));
        m_operationNames.push_back(text);
    }
}

int32_t VRTotalEditDialogModel::codeAt(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_operationCodes.size()))
        return -1;
    return m_operationCodes[static_cast<size_t>(index)];
}

int32_t VRTotalEditDialogModel::indexOf(int32_t code) const
{
    for (size_t i = 0; i < m_operationCodes.size(); ++i) {
        if (m_operationCodes[i] == code)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::vector<CString> VRTotalEditDialogModel::groupNames() const
{
    std::vector<CString> names;
    for (int32_t i = 0; i < m_definition.getNGroups(); ++i) {
        const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(i);
        // A missing pair still adds an empty name, which keeps each position equal to the group
        // index that chooseGroup() expects.
        names.push_back(pair ? pair->getName() : CString());
    }
    return names;
}

bool VRTotalEditDialogModel::chooseField(FieldRow row, RDFieldDefinition* field)
{
    if (!field || !passesRowTest(row, *field))
        return false;
    switch (row) {
    case SummarizedRow:
        summarizedField = field;
        fillOperations();
        // Passing true clears the second field and N even in an edit, since they belonged to the
        // previous field's operation.
        chooseOperation(operationIndex(), true);
        break;
    case SecondRow:
        secondField = field;
        break;
    case ResetRow:
        reset.field = field;
        break;
    case EvaluateRow:
        evaluate.field = field;
        break;
    }
    return true;
}

void VRTotalEditDialogModel::chooseOperation(int32_t index, bool byUser)
{
    const int32_t code = codeAt(index);
    // An index outside the list, such as the -1 of an operation it lacks, leaves everything as it
    // was.
    if (code < 0)
        return;
    operation = code;
    if (byUser || !m_edit) {
        secondField = nullptr;
        // The 14 is a list index, not a code. Only the numeric list can be that long, and there
        // the two are equal, so operation 14 starts with N at 50 and the others with 1.
        nValue = static_cast<int16_t>(index == 14 ? 50 : 1);
    }
}

UINT VRTotalEditDialogModel::extraLabel() const
{
    if (showsSecondField())
        return WithLabelText;
    if (operation == VSummaryDialogModel::PercentileOperation)
        return PLabelText;
    return showsNEdit() ? NLabelText : 0;
}

bool VRTotalEditDialogModel::showsSecondField() const
{
    return operation >= 10 && operation <= 12;
}

bool VRTotalEditDialogModel::showsNEdit() const
{
    return operation >= 14 && operation <= 18 && operation != 17;
}

// Percentile accepts 0 to 100, the other operations with an N 1 to 100, so 0 passes for the first
// only. Operations without an N box always pass.
bool VRTotalEditDialogModel::isNValid() const
{
    if (!showsNEdit())
        return true;
    const int16_t low = operation == VSummaryDialogModel::PercentileOperation ? 0 : 1;
    return nValue >= low && nValue <= 100;
}

void VRTotalEditDialogModel::chooseKind(Condition& condition, uint32_t kind)
{
    condition.kind = kind;
    // A group chosen earlier is kept when the user switches kinds and comes back. In a report
    // without groups the group stays null, and conditionComplete() then keeps OK disabled.
    if (kind == RDRTotalConditionRef::OnChangeOfGroup && !condition.group)
        chooseGroup(condition, 0);
}

void VRTotalEditDialogModel::chooseGroup(Condition& condition, int32_t index)
{
    if (index >= 0 && index < m_definition.getNGroups())
        condition.group = m_definition.getGroupAreaPair(index);
}

bool VRTotalEditDialogModel::conditionComplete(const Condition& condition)
{
    switch (condition.kind) {
    case RDRTotalConditionRef::OnChangeOfField:
        return condition.field != nullptr;
    case RDRTotalConditionRef::OnChangeOfGroup:
        return condition.group != nullptr;
    case RDRTotalConditionRef::OnFormula:
        return condition.formula != nullptr;
    // Kind 0 needs no field, group or formula, so it is complete by itself.
    default:
        return true;
    }
}

bool VRTotalEditDialogModel::isOkEnabled() const
{
    return !name.IsEmpty() && summarizedField && conditionComplete(reset) && conditionComplete(evaluate)
        && (!showsSecondField() || secondField);
}

// Keeps only the part that the kind reads: kind 2 keeps the group and drops field and formula.
// Kind 0 drops all three.
void VRTotalEditDialogModel::clearUnused(Condition& condition)
{
    if (condition.kind != RDRTotalConditionRef::OnChangeOfField)
        condition.field = nullptr;
    if (condition.kind != RDRTotalConditionRef::OnChangeOfGroup)
        condition.group = nullptr;
    if (condition.kind != RDRTotalConditionRef::OnFormula)
        condition.formula = nullptr;
}

bool VRTotalEditDialogModel::accept()
{
    // The name is tested before anything is cleared, so a refusal leaves conditions, second field
    // and N untouched. The emptied name makes isOkEnabled() false until another is entered. An
    // edit skips this test.
    if (!m_edit && m_fieldManager && m_fieldManager->findRunningTotalField(name)) {
        name.Empty();
        return false;
    }
    clearUnused(reset);
    clearUnused(evaluate);
    if (!showsSecondField())
        secondField = nullptr;
    if (!showsNEdit())
        nValue = 0;
    return true;
}

// Returns an activated reference, or null when memory runs out.
RDRTotalConditionRef* VRTotalEditDialogModel::makeCondition(const Condition& condition) const
{
    auto* ref = new (std::nothrow) RDRTotalConditionRef(condition.kind, condition.field, condition.group,
        condition.formula);
    if (ref)
        ref->activate();
    return ref;
}

RDNewRunningTotalCommand* VRTotalEditDialogModel::buildNewCommand() const
{
    // The command takes the evaluate condition before the reset condition, the reverse of the
    // order in which this class declares them.
    return new (std::nothrow) RDNewRunningTotalCommand(m_definition.getDocument(), name, summarizedField, operation,
        secondField, nValue, makeCondition(evaluate), makeCondition(reset), 0);
}

bool VRTotalEditDialogModel::isChanged() const
{
    if (!m_loaded)
        return true;
    // A second model loads the same running total, so both sides go through the same normalizing
    // of second field and N. The name takes no part in the comparison.
    VRTotalEditDialogModel initial(m_definition, true, m_fieldFixed, nullptr);
    initial.loadFrom(*m_loaded);
    const auto sameCondition = [](const Condition& a, const Condition& b) {
        // Parts the kind does not use are compared as well. A field left over after switching back
        // to kind 0 counts as a change until accept() has cleared it.
        return a.kind == b.kind && a.field == b.field && a.group == b.group && a.formula == b.formula;
    };
    return summarizedField != initial.summarizedField || operation != initial.operation
        || secondField != initial.secondField || nValue != initial.nValue || !sameCondition(reset, initial.reset)
        || !sameCondition(evaluate, initial.evaluate);
}

RDEditRunningTotalCommand* VRTotalEditDialogModel::buildEditCommand() const
{
    if (!m_loaded || !isChanged())
        return nullptr;
    return new (std::nothrow) RDEditRunningTotalCommand(m_definition.getDocument(), name, summarizedField,
        operation, nValue, m_loaded->getPercentageFlag(), makeCondition(evaluate), makeCondition(reset),
        secondField);
}

bool VRTotalEditDialogModel::editConditionFormula(Condition& condition, CWnd* owner)
{
    if (!m_fieldManager)
        return false;
    RDFormulaFieldDefinition* formula = condition.formula;
    const bool made = !formula;
    if (made)
        formula = m_fieldManager->newUnnamedFormulaField(ConditionFormulaUseKind);
    if (!formula)
        return false;
    // Holds a use on the formula while the workshop runs. It is released before the outcome is
    // handled, so a new formula removed after Cancel no longer carries it.
    formula->addUse();
    FormatFormulaRequest request;
    request.formula = formula;
    request.fieldManager = m_fieldManager;
    request.owner = owner;
    // The workshop may return a different formula in the request, which is why the condition takes
    // request.formula and not the local pointer. After Cancel an existing formula stays in the
    // condition. The method returns true in both cases.
    const bool accepted = RunFormulaWorkshop(request) && request.formula;
    formula->releaseUse();
    if (accepted) {
        condition.formula = request.formula;
        // The use the workshop handed over; the condition takes its own.
        request.formula->releaseUse();
    } else if (made) {
        (void)m_fieldManager->removeFormulaField(formula);
    }
    return true;
}

bool VRTotalEditDialogModel::formulaHasVariables(const Condition& condition)
{
    return condition.formula && condition.formula->getNReferencedVariables() > 0;
}

// The condition lets go of the formula in either case. One still in use keeps its definition and
// syntax and loses only its text, so its other users do not point at a removed field.
void VRTotalEditDialogModel::discardFormula(Condition& condition)
{
    if (!condition.formula)
        return;
    if (condition.formula->getUseCount() > 0)
        condition.formula->setFormulaText(CString(), condition.formula->getSyntax());
    else if (m_fieldManager)
        (void)m_fieldManager->removeFormulaField(condition.formula);
    condition.formula = nullptr;
}
