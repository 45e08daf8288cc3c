/*
 * Serves automation calls on one report section and sends its Format event to the connected sinks.
 * An interface request ends in GetInterfaceHook, which picks one of the parts embedded in the
 * proxy, and the parts work on the proxy through outer(). The XSection getters take the automation
 * lock, check the out pointer, then call reach to fetch section and document afresh, since either
 * can be gone between two calls. For puts, requestEdit asks the sinks and reachForChange tests the
 * section's state; changed options then pass through applySectionOptions, which alters the section
 * before it touches history, views and the modified mark.
 */
#include "automation/sections/RDSectionProxy.h"

#include "automation/areas/AreasAutomation.h"
#include "automation/sections/CMReportObjects.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IArea.h"

#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(RDSectionProxy, CSProxy)

namespace {

// The states in which a section takes puts: design and its own Format event.
constexpr uint32_t sectionPutStates = RDSection::DesignState | RDSection::InstanceState;

// Both ends of the range count: 0xC1 and 0xC6 are in, 0x73 and 0xC7 are not.
bool isSectionBehaviourMember(DISPID member)
{
    return member == 0x72 || member == 0x74 || (member >= 0xC1 && member <= 0xC6) || member == RDSectionProxy::CssClassMember;
}

} // namespace

RDSectionProxy::RDSectionProxy(RDSection* section) : CSProxy(section)
{
    // Both points are declared before the map in the class, so they are built before it and
    // destroyed after it, and the addresses given here stay good for the map's whole life.
    m_connectionMap.add(&m_xEventConnPt);
    m_connectionMap.add(&m_xPropertyNotifyConnPt);
    initConnectionPointContainer();
}

const CSConnectionMap* RDSectionProxy::getConnectionMap() const
{
    return &m_connectionMap;
}

// Each part is its own subobject, so the cast to the exact interface has to come before the
// pointer turns into void*. A plain IDispatch request gets the ISection part, which lets
// late-bound callers reach the same members.
void* RDSectionProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISection || iid == IID_IDispatch)
        return static_cast<ISection*>(&m_xSection);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    if (iid == IID_ICategorizeProperties)
        return static_cast<ICategorizeProperties*>(&m_xCategorizeProperties);
    if (iid == IID_IDSection)
        return static_cast<IDSection*>(&m_xDesignerSection);
    return CSProxy::GetInterfaceHook(iid);
}

// The unchecked cast holds because the constructor accepts nothing but an RDSection as the model
// object.
RDSection* RDSectionProxy::getSection() const
{
    return static_cast<RDSection*>(m_modelObject);
}

// Both outputs are written even on failure, and one of them may then be non-null; use neither
// unless the result is S_OK.
HRESULT RDSectionProxy::reach(RDSection*& section, RDReportDocument*& document) const
{
    section = getSection();
    document = AreaReportDocument(m_document);
    return section && document ? S_OK : E_POINTER;
}

HRESULT RDSectionProxy::reachForChange(RDSection*& section, RDReportDocument*& document) const
{
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    // The mask joins design (1) and instance (4) into 5, so state 2 gives 2 & 5 = 0 and is
    // refused.
    return (section->getState() & sectionPutStates) != 0 ? S_OK : E_ACCESSDENIED;
}

// ---- connection points ----

void RDSectionProxy::XEventConnPt::OnAdvise(BOOL)
{
    const AutomationLock lock;
}

HRESULT RDSectionProxy::XEventConnPt::QuerySinkInterface(IUnknown* sink, IUnknown** sinkInterface)
{
    const HRESULT result = CSConnectionPoint::QuerySinkInterface(sink, sinkInterface);
    if (SUCCEEDED(result))
        return result;
    // A sink that knows only IDispatch is accepted too. Either way the stored pointer can be
    // called as IDispatch, which fireFormat relies on.
    return sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(sinkInterface));
}

bool RDSectionProxy::requestEdit(DISPID member)
{
    // Each sink is held while it answers: one may unadvise itself.
    std::vector<ComPtr<IPropertyNotifySink>> sinks;
    POSITION position = m_xPropertyNotifyConnPt.getStartPosition();
    while (position)
        if (IUnknown* sink = m_xPropertyNotifyConnPt.getNextConnection(position))
            sinks.emplace_back(static_cast<IPropertyNotifySink*>(sink));
    // Anything but S_OK counts as a refusal, S_FALSE and error codes alike, and the sinks after it
    // are not asked.
    for (const ComPtr<IPropertyNotifySink>& sink : sinks)
        if (sink->OnRequestEdit(member) != S_OK)
            return false;
    return true;
}

void RDSectionProxy::fireFormat(IDispatch* formattingInfo)
{
    // The list is complete before the first Invoke, so a handler that connects or disconnects
    // sinks cannot upset the walk. A sink connected by a handler first hears the next event.
    std::vector<ComPtr<IDispatch>> sinks;
    try {
        POSITION position = m_xEventConnPt.getStartPosition();
        while (position)
            if (IUnknown* sink = m_xEventConnPt.getNextConnection(position))
                sinks.emplace_back(static_cast<IDispatch*>(sink));
    } catch (const std::bad_alloc&) {
        // Without memory for the walk no sink hears the event.
        return;
    }
    for (const ComPtr<IDispatch>& sink : sinks) {
        VARIANT argument;
        VariantInit(&argument);
        // The argument borrows `formattingInfo` without adding a reference and is not cleared
        // afterwards, so the caller must hold the object until fireFormat returns. It is rebuilt
        // for each sink, so one sink cannot alter what the next receives.
        argument.vt = VT_DISPATCH;
        argument.pdispVal = formattingInfo;
        DISPPARAMS parameters;
        parameters.rgvarg = &argument;
        parameters.cArgs = 1;
        EXCEPINFO exception{};
        UINT argumentError = 0;
        try {
            (void)sink->Invoke(FormatMember, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, &exception,
                &argumentError);
        } catch (...) {
            // A sink's fault is its own: the event goes on to the others.
        }
        // Strings a sink puts in EXCEPINFO belong to the invoker. The structure starts zeroed, so
        // unfilled ones are null, which SysFreeString accepts; standing after the catch, this also
        // runs when the sink threw.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    }
}

// Only reach is used here, so the section's state is not tested: a put has to pass reachForChange
// first.
HRESULT RDSectionProxy::applySectionOptions(const RDSectionOptions& options, uint16_t flag)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    // Zero means the section took the options; any other status becomes ISection error information
    // and nothing further happens.
    if (const uint32_t status = section->setSectionOptions(options))
        return SetAutomationErrorFromStatus(IID_ISection, status);
    // Inside the Format event only the instance being formatted changed.
    if (section->isInInstanceMode())
        return S_OK;
    // On failure the section keeps the new options, but the views are not told and the modified
    // mark is not set.
    if (HRESULT cleaned = document->cleanUndoStack(IID_ISection); FAILED(cleaned))
        return cleaned;
    // The record lives on this stack frame, so listeners may use it only while fireChange runs.
    RDRemoveSectionData record(section, flag);
    document->fireChange(nullptr, HintSectionOptions, &record);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

// ---- what the section is ----

HRESULT RDSectionProxy::XSection::get_Parent(IArea** area)
{
    const AutomationLock lock;
    if (!area)
        return E_POINTER;
    *area = nullptr;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    RDArea* owner = section->getArea();
    if (!owner)
        return E_POINTER;
    // Runs on each request that finds an area, so it has to bear repeated calls.
    InstallAreaAutomation();
    return owner->queryProxyInterface(IID_IArea, reinterpret_cast<void**>(area));
}

// E_POINTER stands for a null `width` as well as for an orphan, and `*width` is written only on
// success. get_Height and get_MinimumHeight follow the same pattern.
HRESULT RDSectionProxy::XSection::get_Width(LONG* width)
{
    const AutomationLock lock;
    if (!width)
        return E_POINTER;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    *width = section->getWidth();
    return S_OK;
}

HRESULT RDSectionProxy::XSection::get_Height(LONG* height)
{
    const AutomationLock lock;
    if (!height)
        return E_POINTER;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    *height = section->getHeight();
    return S_OK;
}

HRESULT RDSectionProxy::XSection::get_MinimumHeight(LONG* height)
{
    const AutomationLock lock;
    if (!height)
        return E_POINTER;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    *height = section->getMinimumHeight(true);
    return S_OK;
}

HRESULT RDSectionProxy::XSection::get_Number(SHORT* number)
{
    const AutomationLock lock;
    if (!number)
        return E_POINTER;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    // The first section answers 0, while section references by position count from 1, so add one
    // before using this number there. A section without a report definition answers -1.
    RDReportDefinition* definition = section->getReportDefinition();
    *number = static_cast<SHORT>(definition ? definition->getSectionIndex(section) : -1);
    return S_OK;
}

HRESULT RDSectionProxy::XSection::get_CssClass(BSTR* name)
{
    const AutomationLock lock;
    if (!name)
        return E_POINTER;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    return ReturnBstr(name, section->getSectionOptions().cssClass);
}

HRESULT RDSectionProxy::XSection::get_ReportObjects(IReportObjects** objects)
{
    const AutomationLock lock;
    if (!objects)
        return E_POINTER;
    *objects = nullptr;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    auto* made = new (std::nothrow) CMReportObjects(document, this);
    if (!made)
        return E_OUTOFMEMORY;
    // This reference passes to the caller along with the interface pointer, so it is not released
    // here.
    made->addRefAndLock();
    *objects = made->getReportObjects();
    return S_OK;
}

// ---- property categories ----

HRESULT RDSectionProxy::XCategorizeProperties::QueryInterface(REFIID iid, void** object)
{
    // All three IUnknown methods go to the outer object: the part has no count of its own, and COM
    // identity requires the same IUnknown from every interface of an object.
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDSectionProxy::XCategorizeProperties::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDSectionProxy::XCategorizeProperties::Release()
{
    return outer()->ExternalRelease();
}

// Takes no lock and never looks at the section, so it also answers for an orphan. For example,
// 0x69 maps to position, 0x70 to appearance, 0xC3 to behaviour, and NameMember (-800) falls
// through to miscellaneous.
HRESULT RDSectionProxy::XCategorizeProperties::MapPropertyToCategory(DISPID member, PROPCAT* category)
{
    if (!category)
        return E_POINTER;
    if (member == HeightMember)
        *category = PROPCAT_Position;
    else if (member == BackColorMember)
        *category = PROPCAT_Appearance;
    else if (isSectionBehaviourMember(member))
        *category = PROPCAT_Behavior;
    else
        *category = PROPCAT_Misc;
    return S_OK;
}

HRESULT RDSectionProxy::XCategorizeProperties::GetCategoryName(PROPCAT, LCID, BSTR* name)
{
    // A null `name` is tolerated and still gives S_OK, unlike the null out pointers of the
    // getters.
    if (name)
        *name = nullptr;
    return S_OK;
}
