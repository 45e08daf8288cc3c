#include "automation/fielddefinitions/CMRunningTotalFieldDefinitions.h"

#include "automation/fielddefinitions/RDRunningTotalFieldDefinitionProxy.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "typelib/Lumora/IRunningTotalFieldDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(CMRunningTotalFieldDefinitions, CMFieldDefinitionCollection)

namespace {

constexpr uint32_t MemoryFullStatus = 14594;

HRESULT invalidRunningTotalName()
{
    return SetAutomationErrorFromStringId(IID_IRunningTotalFieldDefinition,
        CMRunningTotalFieldDefinitions::InvalidNameStatus);
}

HRESULT runningTotalInterface(RDRunningTotalFieldDefinition& field, IRunningTotalFieldDefinition** out)
{
    return field.queryProxyInterface(IID_IRunningTotalFieldDefinition, reinterpret_cast<void**>(out));
}

RDRTotalConditionRef* newEmptyCondition()
{
    return new (std::nothrow)
        RDRTotalConditionRef(RDRTotalConditionRef::NoCondition, nullptr, static_cast<RDGroupAreaPair*>(nullptr), nullptr);
}

} // namespace

CMRunningTotalFieldDefinitions::CMRunningTotalFieldDefinitions(CSDoc* document) : CMFieldDefinitionCollection(document)
{
    RDRunningTotalFieldDefinitionProxy::install();
}

void* CMRunningTotalFieldDefinitions::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IRunningTotalFieldDefinitions || iid == IID_IDispatch)
        return static_cast<IRunningTotalFieldDefinitions*>(&m_xRunningTotalFieldDefinitions);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CMFieldDefinitionCollection::GetInterfaceHook(iid);
}

GUID CMRunningTotalFieldDefinitions::getItemIID() const
{
    return IID_IRunningTotalFieldDefinition;
}

CSCollection* CMRunningTotalFieldDefinitions::createClone()
{
    return finishClone(new (std::nothrow) CMRunningTotalFieldDefinitions(m_document));
}

int32_t CMRunningTotalFieldDefinitions::countFields(RDFieldManager& fields) const
{
    return fields.getNRunningTotalFields();
}

RDFieldDefinition* CMRunningTotalFieldDefinitions::fieldAt(RDFieldManager& fields, int32_t index) const
{
    return fields.getRunningTotalField(index);
}

RDRunningTotalFieldDefinition* CMRunningTotalFieldDefinitions::findByName(const RDFieldManager& fields,
    const CString& name)
{
    for (int32_t index = 0; index < fields.getNRunningTotalFields(); ++index) {
        RDRunningTotalFieldDefinition* field = fields.getRunningTotalField(index);
        if (field && field->getName().CompareNoCase(name) == 0)
            return field;
    }
    return nullptr;
}

HRESULT CMRunningTotalFieldDefinitions::addField(BSTR name, IRunningTotalFieldDefinition** field)
{
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = reachFieldsForChange(fields); FAILED(result))
        return result;
    const CString wanted(name ? name : u"");
    if (wanted.IsEmpty())
        return E_INVALIDARG;
    if (findByName(*fields, wanted))
        return invalidRunningTotalName();
    RDRTotalConditionRef* evaluate = newEmptyCondition();
    RDRTotalConditionRef* reset = newEmptyCondition();
    if (!evaluate || !reset) {
        delete evaluate;
        delete reset;
        return SetAutomationErrorFromStatus(IID_IRunningTotalFieldDefinitions, MemoryFullStatus);
    }
    // Held here while the field manager tries: whatever the outcome, the
    // release leaves each with the running total's references or deletes it.
    evaluate->addReference();
    reset->addReference();
    RDRunningTotalFieldDefinition* added = nullptr;
    const uint32_t status = fields->createRunningTotalField(nullptr, 0, nullptr, 0, wanted, evaluate, reset, 0, added);
    evaluate->releaseReference();
    reset->releaseReference();
    if (status || !added)
        return SetAutomationErrorFromStatus(IID_IRunningTotalFieldDefinitions, status ? status : MemoryFullStatus);
    if (const HRESULT result = finishFieldChange(IID_IRunningTotalFieldDefinitions, HintRunningTotalAdded);
        FAILED(result))
        return result;
    return runningTotalInterface(*added, field);
}

HRESULT CMRunningTotalFieldDefinitions::deleteField(const VARIANT& index)
{
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = reachFieldsForChange(fields); FAILED(result))
        return result;
    RDRunningTotalFieldDefinition* found = nullptr;
    if (IsVariantIntegerLike(index)) {
        const LONG position = VariantToLong(index);
        if (position < 1 || position > fields->getNRunningTotalFields())
            return DISP_E_BADINDEX;
        found = fields->getRunningTotalField(position - 1);
    } else if (IsVariantStringLike(index)) {
        found = findByName(*fields, VariantToCString(index));
    }
    if (!found)
        return invalidRunningTotalName();
    if (found->getUseCount() > 0)
        return SetAutomationErrorFromStringId(IID_IRunningTotalFieldDefinition, FieldInUseStatus);
    if (!fields->removeRunningTotalField(found))
        return invalidRunningTotalName();
    return finishFieldChange(IID_IRunningTotalFieldDefinitions, HintRunningTotalDeleted);
}

HRESULT CMRunningTotalFieldDefinitions::findField(BSTR name, IRunningTotalFieldDefinition** field) const
{
    RDFieldManager* fields = nullptr;
    if (const HRESULT result = reachFields(fields); FAILED(result))
        return result;
    RDRunningTotalFieldDefinition* found = findByName(*fields, CString(name ? name : u""));
    return found ? runningTotalInterface(*found, field) : invalidRunningTotalName();
}

HRESULT CMRunningTotalFieldDefinitions::XRunningTotalFieldDefinitions::get__NewEnum(IUnknown** enumerator)
{
    return outer()->newEnumMember(enumerator);
}

HRESULT CMRunningTotalFieldDefinitions::XRunningTotalFieldDefinitions::get_Item(LONG index,
    IRunningTotalFieldDefinition** field)
{
    return outer()->getItemMember(index, reinterpret_cast<void**>(field));
}

HRESULT CMRunningTotalFieldDefinitions::XRunningTotalFieldDefinitions::get_Count(LONG* count)
{
    return outer()->getCountMember(count);
}

HRESULT CMRunningTotalFieldDefinitions::XRunningTotalFieldDefinitions::get_Parent(IReport** report)
{
    return outer()->getParentMember(report);
}

HRESULT CMRunningTotalFieldDefinitions::XRunningTotalFieldDefinitions::Add(BSTR runningTotalName,
    IRunningTotalFieldDefinition** field)
{
    const AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    return outer()->addField(runningTotalName, field);
}

HRESULT CMRunningTotalFieldDefinitions::XRunningTotalFieldDefinitions::Delete(VARIANT index)
{
    const AutomationLock lock;
    return outer()->deleteField(index);
}

HRESULT CMRunningTotalFieldDefinitions::XRunningTotalFieldDefinitions::GetItemByName(BSTR name,
    IRunningTotalFieldDefinition** field)
{
    const AutomationLock lock;
    if (!field)
        return E_POINTER;
    *field = nullptr;
    return outer()->findField(name, field);
}
