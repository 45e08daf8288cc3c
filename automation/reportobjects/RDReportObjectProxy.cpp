/*
 * Implements the parts of the automation object that all report-object kinds build on: its making,
 * the interface lookup, the way to the model object and its document, and the polling of property
 * sinks. QueryReportObjectInterface installs the proxy maker before it asks the object for an
 * interface, so that an object without a proxy can get one. Both sink calls share one loop and
 * differ only in the method passed to it.
 */
#include "automation/reportobjects/RDReportObjectProxy.h"

#include "automation/reportobjects/RDReportObjectPropertyNotifier.h"
#include "foundation/automation/AutomationResults.h"
#include "platform/com/ComPtr.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(RDReportObjectProxy, CSProxy)

namespace {

// A failed allocation gives null here rather than an exception.
CSProxy* makeReportObjectProxy(RDReportObject* object)
{
    return new (std::nothrow) RDReportObjectProxy(object);
}

using ProxyNotifyCall = HRESULT (IPropertyNotifySink::*)(DISPID);

// Each sink is held while it answers: one may unadvise itself.
bool proxyTellSinks(const CSConnectionPoint& point, ProxyNotifyCall call, DISPID dispid)
{
    std::vector<ComPtr<IPropertyNotifySink>> sinks;
    // The references are gathered before any sink is called, so a sink that changes the
    // connections while answering cannot disturb the position walk.
    try {
        POSITION position = point.getStartPosition();
        while (position)
            if (IUnknown* sink = point.getNextConnection(position))
                sinks.emplace_back(static_cast<IPropertyNotifySink*>(sink));
    } catch (const std::bad_alloc&) {
        // Without memory for the walk no sink is asked: nothing vetoes.
        return true;
    }
    // Compared with S_OK and not tested with FAILED, because a sink refuses an edit with S_FALSE,
    // which is a success code. With answers S_OK, S_FALSE, S_OK the third sink is never called.
    // Without sinks the result is true.
    for (const ComPtr<IPropertyNotifySink>& sink : sinks)
        if ((sink.get()->*call)(dispid) != S_OK)
            return false;
    return true;
}

} // namespace

RDReportObjectProxy::RDReportObjectProxy(RDReportObject* object) : CSProxy(object)
{
    m_connectionMap.add(&m_xPropertyNofityConnPt);
    initConnectionPointContainer();
}

void RDReportObjectProxy::install()
{
    // The initialiser of a local static runs once, even when first calls come from several
    // threads.
    static const bool installed = [] {
        (void)RDReportObject::setProxyMaker(&makeReportObjectProxy);
        InstallReportObjectPropertyNotifier();
        return true;
    }();
    (void)installed;
}

// Each cast selects the interface base before the conversion to void*, since the caller reads the
// pointer as exactly that interface. IID_IDispatch leads to the IReportObject part here, so a kind
// with its own dual interface has to answer that IID before calling this.
void* RDReportObjectProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IReportObject || iid == IID_IDispatch)
        return static_cast<IReportObject*>(&m_xReportObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    if (iid == IID_ICategorizeProperties)
        return static_cast<ICategorizeProperties*>(&m_xCategorizeProperties);
    if (iid == IID_IDReportObject)
        return static_cast<IDReportObject*>(&m_xDesignerReportObject);
    return CSProxy::GetInterfaceHook(iid);
}

RDReportObject* RDReportObjectProxy::getReportObject() const
{
    // The downcast holds because the constructor takes only an RDReportObject; a cleared pointer
    // stays null.
    return static_cast<RDReportObject*>(m_modelObject);
}

HRESULT RDReportObjectProxy::reachObject(RDReportObject*& object) const
{
    object = getReportObject();
    return object ? S_OK : E_POINTER;
}

HRESULT RDReportObjectProxy::reachObject(RDReportObject*& object, RDReportDocument*& document) const
{
    // Set first, so the caller never reads an unset document after a failure. A document that is
    // missing or of another class also gives E_POINTER, with `object` already filled in.
    document = nullptr;
    if (const HRESULT reached = reachObject(object); FAILED(reached))
        return reached;
    document = dynamic_cast<RDReportDocument*>(getDocument());
    return document ? S_OK : E_POINTER;
}

bool RDReportObjectProxy::requestEdit(DISPID dispid)
{
    return proxyTellSinks(m_xPropertyNofityConnPt, &IPropertyNotifySink::OnRequestEdit, dispid);
}

bool RDReportObjectProxy::fireOnChanged(DISPID dispid)
{
    return proxyTellSinks(m_xPropertyNofityConnPt, &IPropertyNotifySink::OnChanged, dispid);
}

HRESULT RDReportObjectProxy::testSection(const RDReportObject& object, uint32_t accepted)
{
    const RDSection* section = object.getSection();
    // One matching bit is enough: with the default mask 0x5 a state of 0x4 passes and 0x2 is
    // refused. An object in no section is refused too.
    return section && (section->getState() & accepted) != 0 ? S_OK : E_ACCESSDENIED;
}

LMObjectKind RDReportObjectProxy::kindOf(const RDReportObject& object)
{
    // A BLOB field and a cross-tab's own fields answer the broader queries
    // too: the order decides.
    if (object.isFieldObject())
        return lmFieldObject;
    if (object.isTextObject())
        return lmTextObject;
    if (object.isSubreportObject())
        return lmSubreportObject;
    if (object.isBlobFieldObject())
        return lmBlobFieldObject;
    if (object.isCrossTabObject())
        return lmCrossTabObject;
    if (object.isOleObject())
        return lmOleObject;
    if (object.isChartObject())
        return lmGraphObject;
    if (object.isLineObject())
        return lmLineObject;
    if (object.isBoxObject())
        return lmBoxObject;
    if (object.isMapObject())
        return lmMapObject;
    if (object.isOlapGridObject())
        return lmOlapGridObject;
    return static_cast<LMObjectKind>(0);
}

HRESULT QueryReportObjectInterface(RDReportObject& object, REFIID iid, void** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    RDReportObjectProxy::install();
    return object.queryProxyInterface(iid, result);
}

HRESULT RDReportObjectProxy::failWithString(REFIID iid, uint32_t stringId) const
{
    // The name comes from the top-level document, which need not be the one holding the object.
    // Without a document the placeholder is filled with an empty string.
    const auto* document = dynamic_cast<const RDReportDocument*>(getDocument());
    const RDReportDocument* main = document ? document->getTopLevelReportDocument() : nullptr;
    const CString file = !main ? CString() : main->GetPathName().IsEmpty() ? main->GetTitle() : main->GetPathName();
    return SetAutomationErrorFromStringId(iid, stringId, {file});
}
