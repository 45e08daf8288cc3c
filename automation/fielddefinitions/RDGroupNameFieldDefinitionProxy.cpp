/*
 * Exposes a group's name field to automation and lets a host read or replace the condition formula
 * attached to it. Calls enter through the nested interface part, which forwards to the outer proxy
 * and works on the live field inside readMember or changeMember. A put ends in
 * putConditionFormula, which creates the formula if there is none, sets its text and then discards
 * what the document had formatted. The document's two syntax settings are shared state: puts read
 * one, gets update the other.
 */
#include "automation/fielddefinitions/RDGroupNameFieldDefinitionProxy.h"

#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"

#include <new>

IMPLEMENT_DYNAMIC(RDGroupNameFieldDefinitionProxy, RDFieldDefinitionProxy)

namespace {

CSProxy* makeGroupNameFieldProxy(RDGroupNameFieldDefinition* field)
{
    // Null on lack of memory, since the allocation does not throw.
    return new (std::nothrow) RDGroupNameFieldDefinitionProxy(field);
}

// One use of the group-name field held while its condition formula
// changes, so that the change does not find it unused and drop it.
class GroupNameUse {
public:
    // Adds the use at once and gives it back at the end of the scope, so the count is balanced on
    // every way out.
    explicit GroupNameUse(RDFieldDefinition& field) : m_field(field) { m_field.addUse(); }
    ~GroupNameUse() { m_field.releaseUse(); }
    // A copy would give back a use it never added.
    GroupNameUse(const GroupNameUse&) = delete;
    GroupNameUse& operator=(const GroupNameUse&) = delete;

private:
    RDFieldDefinition& m_field;
};

} // namespace

RDGroupNameFieldDefinitionProxy::RDGroupNameFieldDefinitionProxy(RDGroupNameFieldDefinition* field)
    : RDFieldDefinitionProxy(field)
{
}

void RDGroupNameFieldDefinitionProxy::install()
{
    // Runs once however often install is called, as the static's initializer does not run again.
    static const bool installed = [] {
        (void)RDGroupNameFieldDefinition::setProxyMaker(&makeGroupNameFieldProxy);
        return true;
    }();
    (void)installed;
}

RDGroupNameFieldDefinition* RDGroupNameFieldDefinitionProxy::getGroupNameField() const
{
    // The cast holds because the constructor takes nothing but a group-name field.
    return static_cast<RDGroupNameFieldDefinition*>(getFieldDefinition());
}

void* RDGroupNameFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    // Late-bound callers asking for IDispatch get this interface, and so the group members as well
    // as the common ones.
    if (iid == IID_IGroupNameFieldDefinition || iid == IID_IDispatch)
        return static_cast<IGroupNameFieldDefinition*>(&m_xGroupNameFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDFieldDefinitionProxy::GetInterfaceHook(iid);
}

HRESULT RDGroupNameFieldDefinitionProxy::putConditionFormula(RDGroupNameFieldDefinition& field,
    const CString& text) const
{
    RDReportDocument* document = getReportDocument();
    RDFieldManager* fields = field.getFieldManager();
    // Both are needed before anything is changed: the manager makes the formula, the document
    // supplies the syntax and is told of the change.
    if (!document || !fields)
        return E_POINTER;
    RDFormulaFieldDefinition* formula = field.getConditionFormula();
    // An existing formula is kept and only gets new text. A second put therefore creates nothing
    // and goes straight to the block below.
    if (!formula) {
        // A nonzero status is a failure and leaves the field without a condition formula.
        if (const uint32_t status
            = fields->createFormulaField(ConditionFormulaName, formula, RDFieldDefinition::GroupNameFormula))
            return SetAutomationErrorFromStatus(IID_IGroupNameFieldDefinition, status);
        // Attaching the new formula and setting its text are guarded separately: this use ends
        // with the if block, the next one covers the text change.
        const GroupNameUse use(field);
        field.setConditionFormula(formula);
    }
    {
        const GroupNameUse use(field);
        // The syntax is the one the document is set to at this moment, whatever syntax the old
        // text was in.
        formula->setFormulaText(text, document->getFormulaSyntax());
    }
    // What was formatted with the old name is out of date.
    document->discardFormatInfos(false);
    // These steps follow the text change, so that whatever is formatted from here on works with
    // the new name.
    document->resetUnfixedPrintDateTime();
    document->setModified(TRUE, FALSE);
    return S_OK;
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::get_Kind(LMFieldKind* kind)
{
    if (!kind)
        return E_POINTER;
    // The kind is a constant, so the field is never asked for and there is no path to E_POINTER
    // but a null argument. The lock is taken here because the call does not go through readMember.
    const AutomationLock lock;
    *kind = lmGroupNameField;
    return S_OK;
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::get_ValueType(LMFieldValueType* type)
{
    return outer()->getValueType(type);
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::get_NumberOfBytes(SHORT* bytes)
{
    return outer()->getNumberOfBytes(bytes);
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::get_Name(BSTR* name)
{
    return outer()->getName(name);
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::get_Value(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IGroupNameFieldDefinition, CurrentRecord);
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::get_GroupNameFieldName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    // This is the formula name, not the plain getName that formulas answer in their own name
    // member.
    return outer()->readMember([&](RDFieldDefinition& field) { return ReturnBstr(name, field.getFormulaName()); });
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::get_Parent(IReport** report)
{
    return outer()->getParent(report);
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::get_PreviousValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IGroupNameFieldDefinition, PreviousRecord);
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::get_NextValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IGroupNameFieldDefinition, NextRecord);
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::get_GroupNumber(SHORT* number)
{
    if (!number)
        return E_POINTER;
    *number = 0;
    // The model counts groups from 0 and hosts count from 1, so the first group, stored as 0, is
    // answered as 1. The lambda ignores its argument and fetches the typed field, which is there
    // because readMember has just found it.
    return outer()->readMember([&](RDFieldDefinition&) {
        *number = static_cast<SHORT>(outer()->getGroupNameField()->getGroupNumber() + 1);
        return S_OK;
    });
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::get_GroupNameConditionFormula(BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    return outer()->readMember([&](RDFieldDefinition&) {
        const RDFormulaFieldDefinition* formula = outer()->getGroupNameField()->getConditionFormula();
        // No formula is a normal state: the host gets empty text and success, and the document's
        // last syntax keeps its value.
        if (!formula)
            return ReturnBstr(text, CString());
        if (RDReportDocument* document = outer()->getReportDocument())
            document->setLastFormulaSyntax(formula->getSyntax());
        return ReturnBstr(text, formula->getFormulaText());
    });
}

HRESULT RDGroupNameFieldDefinitionProxy::XGroupNameFieldDefinition::put_GroupNameConditionFormula(BSTR text)
{
    return outer()->changeMember([&](RDFieldDefinition&) {
        // Null text is taken as empty. The formula then stays attached with empty text and is not
        // removed.
        return outer()->putConditionFormula(*outer()->getGroupNameField(), CString(text ? text : u""));
    });
}
