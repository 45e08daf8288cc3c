/*
 * Lists the group-name fields of a report, one place per group, taken from the options of each
 * group and not from the field manager. The interface part forwards to shared base class members,
 * and the overrides of countFields and fieldAt supply the groups. The count is that of the groups,
 * so a place within range can still lack a field, and get_Item gives that case an error of its
 * own.
 */
#include "automation/fielddefinitions/CMGroupNameFieldDefinitions.h"

#include "automation/fielddefinitions/RDGroupNameFieldDefinitionProxy.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "typelib/Lumora/IGroupNameFieldDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(CMGroupNameFieldDefinitions, CMFieldDefinitionCollection)

CMGroupNameFieldDefinitions::CMGroupNameFieldDefinitions(CSDoc* document) : CMFieldDefinitionCollection(document)
{
    RDGroupNameFieldDefinitionProxy::install();
}

void* CMGroupNameFieldDefinitions::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IGroupNameFieldDefinitions || iid == IID_IDispatch)
        return static_cast<IGroupNameFieldDefinitions*>(&m_xGroupNameFieldDefinitions);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CMFieldDefinitionCollection::GetInterfaceHook(iid);
}

GUID CMGroupNameFieldDefinitions::getItemIID() const
{
    return IID_IGroupNameFieldDefinition;
}

int32_t CMGroupNameFieldDefinitions::countFields(RDFieldManager&) const
{
    // The field manager argument stays unused because groups belong to the report definition.
    // Without a document or a definition the collection is simply empty.
    const RDReportDocument* document = getReportDocument();
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    return definition ? definition->getNGroups() : 0;
}

RDFieldDefinition* CMGroupNameFieldDefinitions::fieldAt(RDFieldManager&, int32_t index) const
{
    // Each step from the document to the field can come up null, and a null at one step carries
    // through to the result. The index counts from 0 here, while hosts count from 1.
    const RDReportDocument* document = getReportDocument();
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    const RDGroupAreaPair* group = definition ? definition->getGroupAreaPair(index) : nullptr;
    RDFieldDefinitionInterface* field = group ? group->getGroupOptions().getGroupNameField() : nullptr;
    return field ? field->asFieldDefinition() : nullptr;
}

CSCollection* CMGroupNameFieldDefinitions::createClone()
{
    return finishClone(new (std::nothrow) CMGroupNameFieldDefinitions(m_document));
}

HRESULT CMGroupNameFieldDefinitions::XGroupNameFieldDefinitions::get__NewEnum(IUnknown** enumerator)
{
    return outer()->newEnumMember(enumerator);
}

HRESULT CMGroupNameFieldDefinitions::XGroupNameFieldDefinitions::get_Item(LONG index,
    IGroupNameFieldDefinition** field)
{
    // A missing field can come back as DISP_E_BADINDEX just like a bad index, so the range is
    // checked again afterwards. With 3 groups, that result for index 2 becomes E_FAIL, while for
    // index 4 it stays DISP_E_BADINDEX.
    const HRESULT result = outer()->getItemMember(index, reinterpret_cast<void**>(field));
    // Within 1 to Count a missing field is the group's, not the index's.
    if (result != DISP_E_BADINDEX || index < 1 || index > outer()->getCount())
        return result;
    return E_FAIL;
}

HRESULT CMGroupNameFieldDefinitions::XGroupNameFieldDefinitions::get_Count(LONG* count)
{
    return outer()->getCountMember(count);
}

HRESULT CMGroupNameFieldDefinitions::XGroupNameFieldDefinitions::get_Parent(IReport** report)
{
    return outer()->getParentMember(report);
}
