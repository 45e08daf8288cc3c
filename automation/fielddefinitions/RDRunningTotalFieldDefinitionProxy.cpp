/*
 * Exposes a running total to automation: what it summarizes, how, and when it evaluates and
 * resets. The nested interface part is a thin layer that forwards to the outer proxy, where one
 * set of helpers serves both conditions and a Which argument picks the evaluate or the reset one.
 * Reads go through readRunningTotal and changes through changeRunningTotal, which tells the views
 * and marks the document modified only if the body answers S_OK. A condition object is created on
 * the first put that needs it, and its kind decides which of the group, field and formula getters
 * will answer.
 */
#include "automation/fielddefinitions/RDRunningTotalFieldDefinitionProxy.h"

#include "automation/fielddefinitions/FieldArgument.h"
#include "automation/fielddefinitions/SummaryArguments.h"
#include "automation/fielddefinitions/SummaryOperationRules.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>

IMPLEMENT_DYNAMIC(RDRunningTotalFieldDefinitionProxy, RDFieldDefinitionProxy)

namespace {

CSProxy* makeRunningTotalProxy(RDRunningTotalFieldDefinition* field)
{
    // Gives null when memory runs out, since the allocation does not throw.
    return new (std::nothrow) RDRunningTotalFieldDefinitionProxy(field);
}

// A missing field is success, and `out` is then not touched, so callers must set it to null
// beforehand, as the getters here do.
HRESULT queryFieldDispatch(RDFieldDefinition* field, IDispatch** out)
{
    return field ? field->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(out)) : S_OK;
}

} // namespace

RDRunningTotalFieldDefinitionProxy::RDRunningTotalFieldDefinitionProxy(RDRunningTotalFieldDefinition* field)
    : RDFieldDefinitionProxy(field)
{
}

void RDRunningTotalFieldDefinitionProxy::install()
{
    // The static's initializer runs a single time, which makes repeated calls harmless.
    static const bool installed = [] {
        (void)RDRunningTotalFieldDefinition::setProxyMaker(&makeRunningTotalProxy);
        return true;
    }();
    (void)installed;
}

void* RDRunningTotalFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    // IDispatch leads to the running total's own dual interface, so scripts see the conditions and
    // the summary members and not just those common to all fields.
    if (iid == IID_IRunningTotalFieldDefinition || iid == IID_IDispatch)
        return static_cast<IRunningTotalFieldDefinition*>(&m_xRunningTotalFieldDefinition);
    if (iid == IID_IDRunningTotalFieldDefinition)
        return static_cast<IDRunningTotalFieldDefinition*>(&m_xDesignerRunningTotalFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDFieldDefinitionProxy::GetInterfaceHook(iid);
}

// Only running totals make this proxy, so the model is always one.
template <class Body> HRESULT RDRunningTotalFieldDefinitionProxy::readRunningTotal(Body body) const
{
    // Wraps the body so that it receives the typed field. Null and orphan handling stays with
    // readMember, and the body's HRESULT is passed on unchanged.
    return readMember([&](RDFieldDefinition& field) { return body(static_cast<RDRunningTotalFieldDefinition&>(field)); });
}

// The common path of every change here. The body checks its input, makes the change and answers
// S_OK only when something should be announced. `hint` tells the views what sort of change it was.
template <class Body> HRESULT RDRunningTotalFieldDefinitionProxy::changeRunningTotal(int32_t hint, Body body) const
{
    return changeMember([&](RDFieldDefinition& field) {
        const HRESULT result = body(static_cast<RDRunningTotalFieldDefinition&>(field));
        // Compared with S_OK and not tested with SUCCEEDED, because S_FALSE is how a body says
        // that nothing changed: it must neither wake the views nor mark the document modified.
        if (result == S_OK) {
            if (RDReportDocument* document = getReportDocument()) {
                document->fireChange(nullptr, hint, nullptr);
                document->setModified(TRUE, FALSE);
            }
        }
        return result;
    });
}

RDRTotalConditionRef* RDRunningTotalFieldDefinitionProxy::conditionOf(const RDRunningTotalFieldDefinition& field,
    Which which)
{
    // Either may be null, which means that no condition was ever made. Callers must be ready for
    // that.
    return which == Which::Evaluate ? field.getEvaluateCondition() : field.getResetCondition();
}

// Answers the existing condition or makes one of kind NoCondition and attaches it, so the setters
// can work on an object in both cases. Null only when memory runs out.
RDRTotalConditionRef* RDRunningTotalFieldDefinitionProxy::ensureCondition(RDRunningTotalFieldDefinition& field,
    Which which)
{
    if (RDRTotalConditionRef* condition = conditionOf(field, which))
        return condition;
    // The cast gives the third null the type of a group pair, which settles the constructor's
    // parameter types for the compiler.
    auto* made = new (std::nothrow)
        RDRTotalConditionRef(RDRTotalConditionRef::NoCondition, nullptr, static_cast<RDGroupAreaPair*>(nullptr), nullptr);
    if (!made)
        return nullptr;
    if (which == Which::Evaluate)
        field.setEvaluateCondition(made);
    else
        field.setResetCondition(made);
    return made;
}

// Serves the primary and the secondary summarized field, since both accept the same arguments.
HRESULT RDRunningTotalFieldDefinitionProxy::setField(VARIANT value, bool secondary) const
{
    return changeRunningTotal(HintRunningTotalChanged, [&](RDRunningTotalFieldDefinition& runningTotal) {
        // Lives until the end of the lambda, so a hold taken by a lookup by name lasts until the
        // running total has been given the field.
        const FieldArgument field(getReportDocument(), value);
        // Refused are an argument that names no field, a summary field, and any change while the
        // running total is a percentage summary.
        if (!field || field.get()->isSummaryField() || runningTotal.isPercentageSummary())
            return E_INVALIDARG;
        // The secondary field ends here: the value type is refreshed only for the primary one.
        if (secondary) {
            runningTotal.setSecondSummarizedField(field.get());
            return S_OK;
        }
        runningTotal.setSummarizedField(field.get());
        // Must come after the new field is set, as the refresh works from the running total's
        // current state. A nonzero status is a failure.
        if (const uint32_t status = runningTotal.refreshValueType())
            return SetAutomationErrorFromStatus(IID_IRunningTotalFieldDefinition, status);
        return S_OK;
    });
}

// Answers S_FALSE when the type is valid but nothing was changed, which keeps changeRunningTotal
// quiet. The public put turns that into S_OK.
HRESULT RDRunningTotalFieldDefinitionProxy::putSummaryType(LMSummaryType type) const
{
    return changeRunningTotal(HintRunningTotalChanged, [&](RDRunningTotalFieldDefinition& runningTotal) {
        // Unsigned, so one comparison rejects negative values too: -1 becomes 4294967295 and fails
        // the upper bound below.
        const auto operation = static_cast<uint32_t>(type);
        if (operation > static_cast<uint32_t>(PercentageSummaryType))
            return SetAutomationErrorFromStringId(IID_IRunningTotalFieldDefinition, InvalidSummaryTypeStatus);
        // Percentage is a known type, so it passes the range check, but a running total cannot be
        // turned into one. It gets the conversion error and not the invalid-type error.
        if (operation == static_cast<uint32_t>(PercentageSummaryType))
            return SetAutomationErrorFromStringId(IID_IRunningTotalFieldDefinition, CannotConvertSummaryTypeStatus);
        RDFieldDefinition* summarized = runningTotal.getSummarizedField();
        // Without a summarized field there is nothing to test the operation against, so the type
        // is left as it is.
        if (!summarized)
            return S_FALSE;
        // Checked before the comparison with the current operation, so an operation that does not
        // fit the field is an error even when it is already set.
        if (!summaryOperationFitsField(static_cast<int32_t>(operation), *summarized))
            return SetAutomationErrorFromStringId(IID_IRunningTotalFieldDefinition, CannotConvertSummaryTypeStatus);
        // Setting the same type again is not a change and must not mark the document modified.
        if (static_cast<int32_t>(operation) == runningTotal.getOperation())
            return S_FALSE;
        runningTotal.setSummaryOperation(static_cast<int32_t>(operation), true);
        return S_OK;
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::getConditionKind(Which which, LMRunningTotalCondition* kind) const
{
    // A missing pointer is refused before the lookup, then the output is preset to 0, so a failed
    // lookup leaves a defined value.
    if (!kind)
        return E_POINTER;
    *kind = static_cast<LMRunningTotalCondition>(0);
    return readRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        // A condition that was never made reads as 0. Unlike the group, field and formula getters,
        // this one accepts every kind, so hosts can ask it first to learn which of them will
        // answer.
        const RDRTotalConditionRef* condition = conditionOf(runningTotal, which);
        *kind = static_cast<LMRunningTotalCondition>(condition ? condition->getConditionKind() : 0);
        return S_OK;
    });
}

// Sets the condition's kind back and keeps the object, which the next put finds again through
// ensureCondition. With no condition there is nothing to reset, yet the call still answers S_OK
// and so announces a change.
HRESULT RDRunningTotalFieldDefinitionProxy::clearCondition(Which which) const
{
    return changeRunningTotal(HintRunningTotalChanged, [&](RDRunningTotalFieldDefinition& runningTotal) {
        if (RDRTotalConditionRef* condition = conditionOf(runningTotal, which))
            (void)condition->setConditionKind(RDRTotalConditionRef::NoCondition);
        return S_OK;
    });
}

// Turns the group pair stored in the condition back into the number hosts use, by searching the
// report's groups. The number is not stored, so it follows the group when groups are added or
// reordered.
HRESULT RDRunningTotalFieldDefinitionProxy::getGroupNumber(Which which, SHORT* number) const
{
    if (!number)
        return E_POINTER;
    *number = 0;
    return readRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        const RDRTotalConditionRef* condition = conditionOf(runningTotal, which);
        // The group number has meaning only for an on-change-of-group condition. Other kinds, and
        // no condition at all, give the mismatch error instead of 0.
        if (!condition || condition->getConditionKind() != RDRTotalConditionRef::OnChangeOfGroup)
            return SetAutomationErrorFromStringId(IID_IRunningTotalFieldDefinition, ConditionMismatchStatus);
        const RDReportDocument* document = getReportDocument();
        const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
        // The kind is right but there is no pair to look for, or no report to search.
        if (!condition->getAreaPair() || !definition)
            return DISP_E_PARAMNOTFOUND;
        for (int32_t index = 0; index < definition->getNGroups(); ++index) {
            // Pairs are compared by address. A match at index 2 is answered as 3, since hosts
            // count from 1.
            if (definition->getGroupAreaPair(index) == condition->getAreaPair()) {
                *number = static_cast<SHORT>(index + 1);
                return S_OK;
            }
        }
        // The condition points to a pair that is not among the report's groups.
        return DISP_E_PARAMNOTFOUND;
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::putGroupNumber(Which which, SHORT number) const
{
    return changeRunningTotal(HintRunningTotalChanged, [&](RDRunningTotalFieldDefinition& runningTotal) {
        const RDReportDocument* document = getReportDocument();
        const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
        // With three groups the numbers 1 to 3 pass, while 0 and 4 are refused. The check precedes
        // the subtraction below, so the index is always from 0 to 2 in that case.
        if (!definition || number < 1 || number > definition->getNGroups())
            return E_INVALIDARG;
        RDGroupAreaPair* group = definition->getGroupAreaPair(number - 1);
        RDRTotalConditionRef* condition = ensureCondition(runningTotal, which);
        // Tells the two failures apart: a number without a group is a bad argument, a condition
        // that could not be made is lack of memory.
        if (!group || !condition)
            return group ? E_OUTOFMEMORY : E_INVALIDARG;
        (void)condition->setConditionKind(RDRTotalConditionRef::NoCondition);
        (void)condition->setConditionKind(RDRTotalConditionRef::OnChangeOfGroup);
        // The group comes last, when the kind already is OnChangeOfGroup, the kind getGroupNumber
        // demands before it looks at the pair.
        condition->setGroupAreaPair(group);
        return S_OK;
    });
}

// Answers the automation object of the field whose change triggers the condition.
HRESULT RDRunningTotalFieldDefinitionProxy::getConditionField(Which which, IDispatch** field) const
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    return readRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        const RDRTotalConditionRef* condition = conditionOf(runningTotal, which);
        // Asking for the field of a condition of another kind is an error and not an empty answer.
        if (!condition || condition->getConditionKind() != RDRTotalConditionRef::OnChangeOfField)
            return SetAutomationErrorFromStringId(IID_IRunningTotalFieldDefinition, ConditionMismatchStatus);
        // A condition of this kind without a field gives S_OK and null.
        return queryFieldDispatch(condition->getField(), field);
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::setConditionField(Which which, VARIANT value) const
{
    return changeRunningTotal(HintRunningTotalChanged, [&](RDRunningTotalFieldDefinition& runningTotal) {
        // Keeps a hold from a lookup by name until the condition has been given the field at the
        // end of the lambda.
        const FieldArgument field(getReportDocument(), value);
        if (!field)
            return E_INVALIDARG;
        // Made only after the argument has proved good, so a bad argument leaves the running total
        // without a new condition.
        RDRTotalConditionRef* condition = ensureCondition(runningTotal, which);
        if (!condition)
            return E_OUTOFMEMORY;
        (void)condition->setConditionKind(RDRTotalConditionRef::NoCondition);
        (void)condition->setConditionKind(RDRTotalConditionRef::OnChangeOfField);
        (void)condition->setField(field.get());
        return S_OK;
    });
}

// Reads the text of an on-formula condition and, like the text getters of formulas, leaves the
// formula's syntax in the document for the host to ask.
HRESULT RDRunningTotalFieldDefinitionProxy::getConditionFormula(Which which, BSTR* text) const
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    return readRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        const RDRTotalConditionRef* condition = conditionOf(runningTotal, which);
        if (!condition || condition->getConditionKind() != RDRTotalConditionRef::OnFormula)
            return SetAutomationErrorFromStringId(IID_IRunningTotalFieldDefinition, ConditionMismatchStatus);
        const RDFormulaFieldDefinition* formula = condition->getFormula();
        // The kind says formula but none is attached, which is reported differently from a
        // condition of the wrong kind.
        if (!formula)
            return DISP_E_PARAMNOTFOUND;
        const HRESULT result = ReturnBstr(text, formula->getFormulaText());
        // The syntax is recorded only after the text was copied, so a failed read does not change
        // the document's last syntax.
        if (RDReportDocument* document = getReportDocument(); SUCCEEDED(result) && document)
            document->setLastFormulaSyntax(formula->getSyntax());
        return result;
    });
}

// Each put creates a new formula and attaches it to the condition. The text of a formula from an
// earlier put is not edited in place.
HRESULT RDRunningTotalFieldDefinitionProxy::putConditionFormula(Which which, BSTR text) const
{
    return changeRunningTotal(HintRunningTotalChanged, [&](RDRunningTotalFieldDefinition& runningTotal) {
        RDReportDocument* document = getReportDocument();
        RDFieldManager* fields = runningTotal.getFieldManager();
        RDRTotalConditionRef* condition = ensureCondition(runningTotal, which);
        // The condition is tested first in choosing the code: null means lack of memory, otherwise
        // the field manager or the document is missing.
        if (!condition || !fields || !document)
            return condition ? E_POINTER : E_OUTOFMEMORY;
        (void)condition->setConditionKind(RDRTotalConditionRef::NoCondition);
        (void)condition->setConditionKind(RDRTotalConditionRef::OnFormula);
        // The formula is created without a name of its own and marked as a running-total
        // condition.
        RDFormulaFieldDefinition* formula = nullptr;
        // Both a nonzero status and a null formula with status 0 count as failure, so the lines
        // below can use the pointer.
        if (fields->createFormulaField(CString(), formula, RDFieldDefinition::RunningTotalCondition) || !formula)
            return E_POINTER;
        // Attached before it gets its text, so the formula already belongs to a condition when the
        // text arrives.
        condition->setFormula(formula);
        // Null text is taken as empty. The syntax is the one the document is set to now, and
        // compile errors are not reported here.
        formula->setFormulaText(CString(text ? text : u""), document->getFormulaSyntax());
        return S_OK;
    });
}

// ---- IRunningTotalFieldDefinition ----

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_Kind(LMFieldKind* kind)
{
    // The members from here on do little themselves: they check and clear outputs where needed and
    // pick the helper, the condition and the hint.
    return outer()->answerKind(lmRunningTotalField, kind);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_ValueType(LMFieldValueType* type)
{
    return outer()->getValueType(type);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_NumberOfBytes(SHORT* bytes)
{
    return outer()->getNumberOfBytes(bytes);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_Name(BSTR* name)
{
    return outer()->getName(name);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_Value(VARIANT* value)
{
    // The interface ID names the source for error info, so errors are reported under this
    // interface and not under the base one.
    return outer()->getFieldValue(value, IID_IRunningTotalFieldDefinition, CurrentRecord);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_Parent(IReport** report)
{
    return outer()->getParent(report);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_PreviousValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IRunningTotalFieldDefinition, PreviousRecord);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_NextValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IRunningTotalFieldDefinition, NextRecord);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_RunningTotalFieldName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    // The field's plain name, fetched directly, where get_Name leaves the answer to the base
    // proxy.
    return outer()->readRunningTotal(
        [&](RDRunningTotalFieldDefinition& runningTotal) { return ReturnBstr(name, runningTotal.getName()); });
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_SummarizedField(IDispatch** field)
{
    // The output has to be cleared here, because queryFieldDispatch leaves it alone when there is
    // no field.
    if (!field)
        return E_POINTER;
    *field = nullptr;
    return outer()->readRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        return queryFieldDispatch(runningTotal.getSummarizedField(), field);
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::SetSummarizedField(VARIANT field)
{
    // False picks the primary field, whose change also refreshes the value type.
    // SetSecondarySummarizedField passes true.
    return outer()->setField(field, false);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_SecondarySummarizedField(
    IDispatch** field)
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    return outer()->readRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        return queryFieldDispatch(runningTotal.getSecondField(), field);
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::SetSecondarySummarizedField(VARIANT field)
{
    return outer()->setField(field, true);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_SummaryOperationParameter(
    LONG* parameter)
{
    if (!parameter)
        return E_POINTER;
    *parameter = 0;
    // Cut to the low 16 bits and read as unsigned, so the answer lies between 0 and 65535: a
    // stored 5 gives 5, a stored -1 would give 65535.
    return outer()->readRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        *parameter = static_cast<uint16_t>(runningTotal.getOperationParameter());
        return S_OK;
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::put_SummaryOperationParameter(
    LONG parameter)
{
    return outer()->changeRunningTotal(HintRunningTotalChanged, [&](RDRunningTotalFieldDefinition& runningTotal) {
        // Checked inside the change, so a refused parameter answers before anything is set and no
        // hint goes out.
        if (!IsSummaryOperationParameter(parameter))
            return E_INVALIDARG;
        runningTotal.setOperationParameter(parameter);
        return S_OK;
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_SummaryType(LMSummaryType* type)
{
    if (!type)
        return E_POINTER;
    *type = static_cast<LMSummaryType>(0);
    return outer()->readRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        *type = static_cast<LMSummaryType>(runningTotal.getOperation());
        return S_OK;
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::put_SummaryType(LMSummaryType type)
{
    const HRESULT result = outer()->putSummaryType(type);
    // S_FALSE serves only between putSummaryType and changeRunningTotal. Hosts see plain success
    // when the type was already set or there was no field to summarize.
    return result == S_FALSE ? S_OK : result;
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_EvaluateCondition(
    LMRunningTotalCondition* condition)
{
    // The evaluate members and the reset members below come in pairs that differ only in the Which
    // they pass, so a change in a helper affects both conditions.
    return outer()->getConditionKind(Which::Evaluate, condition);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::SetNoEvaluateCondition()
{
    // Leaves the reset condition as it is, since the two are separate objects.
    return outer()->clearCondition(Which::Evaluate);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_ResetCondition(
    LMRunningTotalCondition* condition)
{
    return outer()->getConditionKind(Which::Reset, condition);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::SetNoResetCondition()
{
    return outer()->clearCondition(Which::Reset);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_EvaluateGroupNumber(SHORT* number)
{
    return outer()->getGroupNumber(Which::Evaluate, number);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::put_EvaluateGroupNumber(SHORT number)
{
    // Takes the number as hosts count, from 1. The helper checks the range and subtracts.
    return outer()->putGroupNumber(Which::Evaluate, number);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_ResetGroupNumber(SHORT* number)
{
    return outer()->getGroupNumber(Which::Reset, number);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::put_ResetGroupNumber(SHORT number)
{
    return outer()->putGroupNumber(Which::Reset, number);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_EvaluateConditionField(
    IDispatch** field)
{
    return outer()->getConditionField(Which::Evaluate, field);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::SetEvaluateConditionField(VARIANT field)
{
    // The argument is passed on unresolved, and the helper turns it into a field while it runs
    // inside the change.
    return outer()->setConditionField(Which::Evaluate, field);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_ResetConditionField(IDispatch** field)
{
    return outer()->getConditionField(Which::Reset, field);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::SetResetConditionField(VARIANT field)
{
    return outer()->setConditionField(Which::Reset, field);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_EvaluateConditionFormula(BSTR* text)
{
    return outer()->getConditionFormula(Which::Evaluate, text);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::put_EvaluateConditionFormula(BSTR text)
{
    // Also switches the condition to the on-formula kind, so no separate call is needed to choose
    // it.
    return outer()->putConditionFormula(Which::Evaluate, text);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_ResetConditionFormula(BSTR* text)
{
    return outer()->getConditionFormula(Which::Reset, text);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::put_ResetConditionFormula(BSTR text)
{
    return outer()->putConditionFormula(Which::Reset, text);
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::get_HierarchicalSummaryType(
    LMHierarchicalSummaryType* type)
{
    if (!type)
        return E_POINTER;
    *type = static_cast<LMHierarchicalSummaryType>(0);
    return outer()->readRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        *type = static_cast<LMHierarchicalSummaryType>(runningTotal.getHierarchicalSummaryType());
        return S_OK;
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::XRunningTotalFieldDefinition::put_HierarchicalSummaryType(
    LMHierarchicalSummaryType type)
{
    // Sends the summary-settings hint, where the other changes of a running total send
    // HintRunningTotalChanged.
    return outer()->changeRunningTotal(HintSummarySettingsChanged, [&](RDRunningTotalFieldDefinition& runningTotal) {
        // A value outside the known types is refused before it is stored, and as the answer is not
        // S_OK the views hear nothing.
        if (!IsHierarchicalSummaryType(static_cast<int32_t>(type)))
            return E_INVALIDARG;
        runningTotal.setHierarchicalSummaryType(static_cast<uint32_t>(type));
        return S_OK;
    });
}
