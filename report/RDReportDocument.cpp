/*
 * Ties a report definition to its document: owns the definition, offers four connection points for
 * event sinks, and passes notifications on. Both constructors register the connection points and
 * make the document the owner of its archive state. Page invalidation goes to the document's own
 * observers and to its sub-documents, while command updates go to the connected sinks one after
 * another.
 */
#include "report/RDReportDocument.h"

#include "foundation/CreatableObjects.h"
#include "platform/com/IDispatch.h"
#include "platform/mfc/CView.h"
#include "report/RDInvalidatePagesControl.h"
#include "report/RDReportDefinition.h"
#include "report/ReportEventInterfaces.h"
#include "typelib/Lumora.h"

IMPLEMENT_DYNCREATE(RDReportDocument, CSDoc)
IMPLEMENT_OLECREATE(RDReportDocument, u"LumoraDesignRunTime.Report.10", CreatableClsid::Report)

RDReportDocument::RDReportDocument()
{
    // The automation of the report answers through the document's dispatch.
    EnableAutomation();
    initConnectionMap();
    // The readers of the report's records reach the document from their archive.
    getArchiveState().owner = this;
}

// Unlike the default constructor, this one does not call EnableAutomation; the connection points
// and the archive owner are set up the same way.
RDReportDocument::RDReportDocument(RDReportDocument* parent, uint32_t number) : CSDoc(parent, number)
{
    initConnectionMap();
    getArchiveState().owner = this;
}

RDReportDocument::~RDReportDocument()
{
    delete m_reportDefinition;
}

// Takes ownership and deletes the previous definition, so pointers to that one become invalid. The
// early return matters: setting the same pointer again would otherwise delete the object and keep
// its address.
void RDReportDocument::setReportDefinition(RDReportDefinition* definition)
{
    if (definition == m_reportDefinition)
        return;
    delete m_reportDefinition;
    m_reportDefinition = definition;
}

void RDReportDocument::setWriterVersion(uint16_t major, uint16_t minor, uint8_t third)
{
    m_writerMajorVersion = major;
    m_writerMinorVersion = minor;
    m_writerThirdVersion = third;
}

void RDReportDocument::initConnectionMap()
{
    // The map stores addresses of members, so the points live exactly as long as the document.
    m_connectionMap.add(&m_xEventConnPt);
    m_connectionMap.add(&m_xCommandUpdateConnPt);
    m_connectionMap.add(&m_xLumoraReportSourceEventsCP);
    m_connectionMap.add(&m_xLumoraReportExportEventsCP);
    initConnectionPoints(&m_connectionMap);
}

GUID RDReportDocument::XEventConnPt::GetIID() const
{
    return IID_IReportEvent;
}

HRESULT RDReportDocument::XEventConnPt::QuerySinkInterface(IUnknown* sink, IUnknown** sinkInterface)
{
    const HRESULT result = CSConnectionPoint::QuerySinkInterface(sink, sinkInterface);
    // A sink without the event interface itself can still connect if it offers IDispatch.
    if (SUCCEEDED(result))
        return result;
    return sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(sinkInterface));
}

GUID RDReportDocument::XLumoraReportSourceEventsCP::GetIID() const
{
    return IID_ILumoraReportSourceEvents;
}

GUID RDReportDocument::XLumoraReportExportEventsCP::GetIID() const
{
    return IID_ILumoraReportExportEvents;
}

GUID RDReportDocument::XCommandUpdateConnPt::GetIID() const
{
    return IID_ICommandUpdateEvent;
}

void RDReportDocument::invalidatePages(bool regenerate)
{
    // One record on the stack serves both calls, so receivers may use it only during the
    // notification and must not keep its address.
    RDInvalidatePagesControl record(InvalidatePagesKind, regenerate ? 1 : 0);
    fireChange(nullptr, HintInvalidatePages, &record);
    fireChangeToSubDocuments(nullptr, HintInvalidatePages, &record);
}

HRESULT RDReportDocument::fireCommandUpdateA(int32_t first, IUnknown* second)
{
    return fireCommandUpdate(true, first, second);
}

HRESULT RDReportDocument::fireCommandUpdateB(int32_t first, IUnknown* second)
{
    return fireCommandUpdate(false, first, second);
}

// `third` selects the method: true calls OnCommandUpdate, false calls OnChange. The first answer
// other than S_OK, S_FALSE included, ends the round and is returned, so later sinks are not
// called. Without sinks the result is S_OK.
HRESULT RDReportDocument::fireCommandUpdate(bool third, int32_t first, IUnknown* second)
{
    POSITION position = m_xCommandUpdateConnPt.getStartPosition();
    while (position) {
        // The point holds each sink through the interface it asked for.
        auto* sink = static_cast<ICommandUpdateEvent*>(m_xCommandUpdateConnPt.getNextConnection(position));
        // getNextConnection has already moved the position on, so skipping an empty entry cannot
        // loop forever.
        if (!sink)
            continue;
        // A sink that unadvises itself during the call must outlive it.
        sink->AddRef();
        const HRESULT answer = third ? sink->OnCommandUpdate(first, second) : sink->OnChange(first, second);
        sink->Release();
        if (answer != S_OK)
            return answer;
    }
    return S_OK;
}

LRESULT RDReportDocument::sendMessageToFirstView(UINT message, WPARAM wParam, LPARAM lParam)
{
    POSITION position = GetFirstViewPosition();
    CView* view = position ? GetNextView(position) : nullptr;
    // Without a view the result is 0, which a caller cannot tell from a view that answered 0.
    if (!view)
        return 0;
    return view->SendMessage(message, wParam, lParam);
}
