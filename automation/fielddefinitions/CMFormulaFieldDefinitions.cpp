/*
 * Answers automation calls on a report's formulas by turning them into work on the document's
 * field manager. The interface part holds no state of its own: its methods pass to the outer
 * collection, where shared base class members do the plain reading and the overrides supply what
 * is particular to formulas. Add, Delete and GetItemByName take the automation lock first, then
 * reach the field manager, and only then run their body under withoutExceptions. A successful
 * change ends in finishFieldChange, which is given the hint for the document's views.
 */
#include "automation/fielddefinitions/CMFormulaFieldDefinitions.h"

#include "automation/fielddefinitions/RDFormulaFieldDefinitionProxy.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IFormulaFieldDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(CMFormulaFieldDefinitions, CMFieldDefinitionCollection)

namespace {

HRESULT invalidFormulaName(REFIID iid)
{
    // The error is reported under the interface id passed in: the item's for a duplicate name in
    // Add or a miss in GetItemByName, the collection's for a miss in Delete.
    return SetAutomationErrorFromStringId(iid, CMFormulaFieldDefinitions::InvalidNameStatus);
}

// A report formula by plain name; condition formulas are not reached.
RDFieldDefinition* reportFormulaNamed(RDFieldManager& fields, const CString& name)
{
    RDFormulaFieldDefinition* formula = fields.findFormulaFieldByName(name);
    // The manager's lookup can return a formula of another use kind. Turning that hit into null
    // makes Delete answer with an invalid name, so a condition formula cannot be deleted through
    // this collection.
    return formula && formula->getUseKind() == RDFieldDefinition::ReportFormula ? formula : nullptr;
}

} // namespace

CMFormulaFieldDefinitions::CMFormulaFieldDefinitions(CSDoc* document) : CMFieldDefinitionCollection(document)
{
    // Done in the constructor, so it has run before an item of this collection is asked for an
    // interface through queryProxyInterface.
    RDFormulaFieldDefinitionProxy::install();
}

void* CMFormulaFieldDefinitions::GetInterfaceHook(REFIID iid)
{
    // IDispatch has to lead to the same dual part as the typed interface, so that late-bound hosts
    // reach the same members. Ids not handled here go on to the base class.
    if (iid == IID_IFormulaFieldDefinitions || iid == IID_IDispatch)
        return static_cast<IFormulaFieldDefinitions*>(&m_xFormulaFieldDefinitions);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CMFieldDefinitionCollection::GetInterfaceHook(iid);
}

GUID CMFormulaFieldDefinitions::getItemIID() const
{
    return IID_IFormulaFieldDefinition;
}

int32_t CMFormulaFieldDefinitions::countFields(RDFieldManager& fields) const
{
    // The two flags must be the same as in fieldAt; otherwise the count and the index would range
    // over different sets of formulas.
    return fields.getNFormulaFields(true, false);
}

RDFieldDefinition* CMFormulaFieldDefinitions::fieldAt(RDFieldManager& fields, int32_t index) const
{
    return fields.getFormulaField(index, true, false);
}

CSCollection* CMFormulaFieldDefinitions::createClone()
{
    return finishClone(new (std::nothrow) CMFormulaFieldDefinitions(m_document));
}

HRESULT CMFormulaFieldDefinitions::XFormulaFieldDefinitions::get__NewEnum(IUnknown** enumerator)
{
    return outer()->newEnumMember(enumerator);
}

HRESULT CMFormulaFieldDefinitions::XFormulaFieldDefinitions::get_Item(LONG index, IFormulaFieldDefinition** field)
{
    return outer()->getItemMember(index, reinterpret_cast<void**>(field));
}

HRESULT CMFormulaFieldDefinitions::XFormulaFieldDefinitions::get_Count(LONG* count)
{
    return outer()->getCountMember(count);
}

HRESULT CMFormulaFieldDefinitions::XFormulaFieldDefinitions::get_Parent(IReport** report)
{
    return outer()->getParentMember(report);
}

HRESULT CMFormulaFieldDefinitions::XFormulaFieldDefinitions::Add(BSTR name, BSTR text,
    IFormulaFieldDefinition** field)
{
    const AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = outer()->reachFieldsForChange(fields); FAILED(result))
        return result;
    // Building the strings can throw, and no C++ exception may cross a COM call, so the
    // conversions stand inside the lambda. A null BSTR counts as an empty string, which addFormula
    // then refuses with E_INVALIDARG.
    return withoutExceptions([&] {
        return outer()->addFormula(*fields, CString(name ? name : u""), CString(text ? text : u""), field);
    });
}

HRESULT CMFormulaFieldDefinitions::addFormula(RDFieldManager& fields, const CString& name, const CString& text,
    IFormulaFieldDefinition** field)
{
    if (name.IsEmpty() || text.IsEmpty())
        return E_INVALIDARG;
    // No two formulas share a formula name, whatever each is for.
    if (fields.findFormulaFieldByName(name))
        return invalidFormulaName(IID_IFormulaFieldDefinition);
    RDFormulaFieldDefinition* added = nullptr;
    // A status other than 0 is a failure; `added` is used only after a 0.
    if (const uint32_t status = fields.createFormulaField(name, added, RDFieldDefinition::ReportFormula))
        return SetAutomationErrorFromStatus(IID_IFormulaFieldDefinitions, status);
    // The text is stored together with the document's current syntax before compile runs, since
    // the same text can mean something else in another syntax.
    added->setFormulaText(text, getReportDocument()->getFormulaSyntax());
    (void)added->compile(); // a compile error stays with the formula; Check tells it
    // The host's pointer is filled in only after this step, so a failure up to here leaves it null
    // as Add set it.
    if (const HRESULT result = finishFieldChange(IID_IFormulaFieldDefinitions, HintFormulaAdded); FAILED(result))
        return result;
    return added->queryProxyInterface(IID_IFormulaFieldDefinition, reinterpret_cast<void**>(field));
}

HRESULT CMFormulaFieldDefinitions::XFormulaFieldDefinitions::Delete(VARIANT index)
{
    const AutomationLock lock;
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = outer()->reachFieldsForChange(fields); FAILED(result))
        return result;
    return withoutExceptions([&] { return outer()->deleteFormula(*fields, index); });
}

HRESULT CMFormulaFieldDefinitions::deleteFormula(RDFieldManager& fields, const VARIANT& index)
{
    RDFieldDefinition* found = nullptr;
    const HRESULT picked = pickField(fields, index, &reportFormulaNamed, found);
    if (FAILED(picked))
        return picked;
    // pickField can succeed and still find nothing, as when a name has no match. That case becomes
    // the invalid name error, while a failing result such as DISP_E_BADINDEX goes back unchanged.
    if (!found)
        return invalidFormulaName(IID_IFormulaFieldDefinitions);
    // Refused before anything is touched, so a formula still in use stays in the report and no
    // hint is sent.
    if (found->getUseCount() != 0)
        return SetAutomationErrorFromStringId(IID_IFormulaFieldDefinitions, FieldInUseStatus);
    (void)fields.removeFormulaField(found);
    return finishFieldChange(IID_IFormulaFieldDefinitions, HintFormulaDeleted);
}

HRESULT CMFormulaFieldDefinitions::XFormulaFieldDefinitions::GetItemByName(BSTR name,
    IFormulaFieldDefinition** field)
{
    const AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    // A lookup changes nothing, so it goes through reachFields and not through
    // reachFieldsForChange as Add and Delete do.
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = outer()->reachFields(fields); FAILED(result))
        return result;
    return withoutExceptions([&] {
        RDFieldDefinition* found = outer()->findByPlainName(*fields, CString(name ? name : u""));
        return found ? found->queryProxyInterface(IID_IFormulaFieldDefinition, reinterpret_cast<void**>(field))
                     : invalidFormulaName(IID_IFormulaFieldDefinition);
    });
}
