#include "automation/sections/CMSubreportLinks.h"

#include "automation/sections/CMSubreportLink.h"
#include "automation/sections/RDSubreportObjectProxy.h"
#include "automation/sections/SubreportLinkParameters.h"
#include "automation/shared/FieldDefinitionArguments.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/ISubreportObject.h"

#include <new>

IMPLEMENT_DYNAMIC(CMSubreportLinks, CSCollection)

namespace {

// A field an argument named, held until this goes.
class SubreportLinkArgument {
public:
    SubreportLinkArgument() = default;
    SubreportLinkArgument(const SubreportLinkArgument&) = delete;
    SubreportLinkArgument& operator=(const SubreportLinkArgument&) = delete;
    ~SubreportLinkArgument()
    {
        if (m_held)
            m_field->releaseHold();
    }
    // Whether `value` names a field of `document`.
    bool read(RDReportDocument* document, const VARIANT& value)
    {
        if (!document || !VariantToFieldDefinition(document, value, m_field, m_held) || !m_field)
            return false;
        return m_field->getDocument() == document;
    }
    RDFieldDefinition* get() const { return m_field; }

private:
    RDFieldDefinition* m_field = nullptr;
    bool m_held = false;
};

} // namespace

CMSubreportLinks::CMSubreportLinks(RDReportDocument* document, ISubreportObject* parent)
    : CSCollection(document), m_parent(parent)
{
    m_parent->AddRef();
}

CMSubreportLinks::~CMSubreportLinks()
{
    m_parent->Release();
}

RDReportDocument* CMSubreportLinks::getReportDocument() const
{
    return static_cast<RDReportDocument*>(m_document);
}

void* CMSubreportLinks::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISubreportLinks || iid == IID_IDispatch)
        return static_cast<ISubreportLinks*>(&m_xSubreportLinks);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

CSCollection* CMSubreportLinks::createClone()
{
    auto* clone = new (std::nothrow) CMSubreportLinks(getReportDocument(), m_parent);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMSubreportLinks::getCount()
{
    const RDSubreportObject* object = SubreportObjectOfInterface(m_parent);
    return object ? object->getLinkCount() : 0;
}

IDispatch* CMSubreportLinks::getItemDispatch(int32_t position)
{
    ISubreportLink* link = nullptr;
    return SUCCEEDED(createLink(position, &link)) ? link : nullptr;
}

HRESULT CMSubreportLinks::createLink(LONG index, ISubreportLink** link)
{
    *link = nullptr;
    const RDSubreportObject* object = SubreportObjectOfInterface(m_parent);
    if (!object)
        return E_POINTER;
    if (index < 1 || index > object->getLinkCount())
        return DISP_E_BADINDEX;
    auto* made = new (std::nothrow) CMSubreportLink(getReportDocument(), m_parent, static_cast<int16_t>(index));
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *link = made->getSubreportLink();
    return S_OK;
}

HRESULT CMSubreportLinks::reachForChange(RDSubreportObject*& object) const
{
    object = SubreportObjectOfInterface(m_parent);
    if (!object)
        return E_POINTER;
    const RDSection* section = object->getSection();
    return section && (section->getState() & RDSection::DesignState) ? S_OK : E_ACCESSDENIED;
}

template <typename Match>
HRESULT CMSubreportLinks::handOutMatchingLink(const RDSubreportObject& object, Match matches, ISubreportLink** link)
{
    for (int32_t index = 0; index < object.getLinkCount(); ++index)
        if (matches(*object.getLinkObject()->getLinks().item(index)))
            return createLink(index + 1, link);
    return S_OK;
}

HRESULT CMSubreportLinks::XSubreportLinks::get_Count(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    const RDSubreportObject* object = SubreportObjectOfInterface(outer()->m_parent);
    if (!object)
        return E_POINTER;
    *count = object->getLinkCount();
    return S_OK;
}

HRESULT CMSubreportLinks::XSubreportLinks::get_Item(LONG index, ISubreportLink** link)
{
    const AutomationLock lock;
    if (!link)
        return E_POINTER;
    return outer()->createLink(index, link);
}

HRESULT CMSubreportLinks::XSubreportLinks::get__NewEnum(IUnknown** enumerator)
{
    const AutomationLock lock;
    if (!enumerator)
        return E_POINTER;
    *enumerator = nullptr;
    if (!SubreportObjectOfInterface(outer()->m_parent))
        return E_POINTER;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMSubreportLinks::XSubreportLinks::get_Parent(ISubreportObject** subreport)
{
    const AutomationLock lock;
    if (!subreport)
        return E_POINTER;
    *subreport = nullptr;
    if (!SubreportObjectOfInterface(outer()->m_parent))
        return E_POINTER;
    outer()->m_parent->AddRef();
    *subreport = outer()->m_parent;
    return S_OK;
}

HRESULT CMSubreportLinks::XSubreportLinks::Add(VARIANT MainReportField, VARIANT SubreportField, ISubreportLink** link)
{
    const AutomationLock lock;
    if (!link)
        return E_POINTER;
    *link = nullptr;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reachForChange(object); FAILED(result))
        return result;
    return outer()->addLink(*object, MainReportField, SubreportField, link);
}

HRESULT CMSubreportLinks::addLink(RDSubreportObject& object, const VARIANT& mainArgument,
    const VARIANT& subreportArgument, ISubreportLink** link)
{
    auto* mainDocument = dynamic_cast<RDReportDocument*>(object.getDocument());
    RDReportDocument* subreportDocument = object.getSubreportDocument();
    RDReportDefinition* mainDefinition = mainDocument ? mainDocument->getReportDefinition() : nullptr;
    RDReportDefinition* subreport = subreportDocument ? subreportDocument->getReportDefinition() : nullptr;
    if (!mainDefinition || !subreport)
        return E_POINTER;
    SubreportLinkArgument mainField;
    if (!mainField.read(mainDocument, mainArgument))
        return E_INVALIDARG;
    SubreportLinkArgument subreportField;
    if (!subreportField.read(subreportDocument, subreportArgument))
        return E_INVALIDARG;

    // A field already linked keeps its link: the caller is shown that one.
    RDFieldDefinitionInterface* linkedMain = mainField.get();
    if (const HRESULT result = handOutMatchingLink(
            object, [linkedMain](const RDPromptingVarLinkItem& item) { return item.getMainField() == linkedMain; },
            link);
        FAILED(result) || *link)
        return FAILED(result) ? result : S_FALSE;

    RDFieldDefinitionInterface* parameter = nullptr;
    RDFieldDefinitionInterface* compared = nullptr;
    if (subreportField.get()->isParameterField()) {
        // Straight to an existing parameter: no parameter made, the
        // selection left alone.
        parameter = subreportField.get();
        if (const HRESULT result = handOutMatchingLink(
                object, [parameter](const RDPromptingVarLinkItem& item) { return item.getParameterField() == parameter; },
                link);
            FAILED(result) || *link)
            return FAILED(result) ? result : S_FALSE;
    } else {
        RDPromptingVarFieldDefinition* made = nullptr;
        if (!CreateLinkParameter(*mainField.get(), *subreport, made))
            return E_OUTOFMEMORY;
        if (!AddLinkSelectionClause(*subreport, *subreportField.get(), *made)) {
            (void)subreport->getFieldManager()->deleteField(made);
            return E_OUTOFMEMORY;
        }
        parameter = made;
        compared = subreportField.get();
    }
    if (const uint32_t status = mainDefinition->setSubreportLink(parameter, mainField.get(), compared, &object))
        return SetAutomationErrorFromStatus(IID_ISubreportLinks, status);
    return handOutMatchingLink(
        object, [parameter](const RDPromptingVarLinkItem& item) { return item.getParameterField() == parameter; },
        link);
}

HRESULT CMSubreportLinks::XSubreportLinks::Delete(LONG index)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reachForChange(object); FAILED(result))
        return result;
    if (index < 1 || index > object->getLinkCount())
        return DISP_E_BADINDEX;
    if (const uint32_t status = object->removeLink(index - 1))
        return SetAutomationErrorFromStatus(IID_ISubreportLinks, status);
    if (CSDoc* document = object->getDocument())
        document->setModified(TRUE, FALSE);
    return S_OK;
}
