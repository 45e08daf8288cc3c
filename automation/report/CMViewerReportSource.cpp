/*
 * Serves a viewer's requests for pages, group trees, page numbers, searches and drill-downs, and
 * answers them through events rather than return values. The interface parts at the end adapt
 * their arguments and call one shared method per request. Most of these go through serveView,
 * which checks the definition and builds the page locator, and then serve, which runs the request
 * against the printing supervisor. The cookie picks the connected sink that gets the start, data,
 * status and end notifications. Errors found before the start are returned; later ones reach the
 * sink as a status while the call itself answers S_OK.
 */
#include "automation/report/CMViewerReportSource.h"

#include "automation/pages/CMPageLocator.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/ViewContextParsing.h"
#include "automation/report/CMReportFace.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/containers/CSDWordArray.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <new>

namespace {

// The SourceData kinds.
constexpr int32_t sourceBytesKind = 1;
// The value is a page number as VT_I4 and the extra value stays empty.
constexpr int32_t sourcePageKind = 2;
// The value is the drilled group's name as a BSTR, the extra value its group path as a list.
constexpr int32_t sourceDrilledViewKind = 3;
// The value is the page number, the extra value the section instance on it, both VT_I4.
constexpr int32_t sourcePlaceKind = 5;
// The value format option the Ex pages are rendered with
// (lmAllowComplexFieldFormatting).
constexpr uint32_t sourceComplexFieldFormatting = 4;

// The variant owns no memory, so it may be copied or dropped without VariantClear.
VARIANT sourceLong(int32_t value)
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_I4;
    made.lVal = value;
    return made;
}

CString sourceText(BSTR text)
{
    // The length comes from the BSTR itself, so text with embedded null characters is kept whole.
    // A null BSTR is a valid empty string by COM convention and becomes an empty CString.
    return text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
}

// A page number from the viewer: one below 0 is none.
uint32_t sourcePageNumber(LONG page)
{
    // Limited before the cast: -1 gives 0, where a bare cast would give 4294967295, and 7 stays 7.
    return static_cast<uint32_t>(std::max<LONG>(page, 0));
}

} // namespace

// Both variants must be initialised here because the destructor clears them even when the request
// failed before filling either.
CMViewerReportSource::SourceResult::SourceResult()
{
    VariantInit(&value);
    VariantInit(&extra);
}

// Frees what the request put in, such as a rendered page or a group name. It runs after the sink
// was notified, so a sink that wants to keep the data has to copy it.
CMViewerReportSource::SourceResult::~SourceResult()
{
    VariantClear(&value);
    VariantClear(&extra);
}

CMViewerReportSource::CMViewerReportSource(CMReportFace& face) : m_face(face) {}

CMViewerReportSource::~CMViewerReportSource() = default;

RDReportDocument& CMViewerReportSource::document() const
{
    return m_face.getDocument();
}

bool CMViewerReportSource::hasDefinition() const
{
    return document().getReportDefinition() != nullptr;
}

// Returns an added reference, which the caller must release; the callers here adopt it into a
// ComPtr. The reference keeps the sink alive if it disconnects while it handles one of the
// notifications. An unknown cookie gives null.
IUnknown* CMViewerReportSource::sinkOfCookie(LONG cookie) const
{
    IUnknown* found = document().getReportSourceEventsConnPt().findConnection(static_cast<DWORD>(cookie));
    if (found)
        found->AddRef();
    return found;
}

// Runs one request and wraps it in the sink's notifications: start, then data or a failure status,
// then end. Its own return is S_OK even when the request failed, because the viewer learns the
// outcome from the events. With `supervisorFirst` the supervisor is fetched before the start, so a
// failure there sends status and end without a start; otherwise the start goes out first and the
// same failure falls between start and end.
template <class Request>
HRESULT CMViewerReportSource::serve(LONG cookie, bool supervisorFirst, Request&& request)
{
    RDReportDocument& report = document();
    const auto sink = ComPtr<IUnknown>::adopt(sinkOfCookie(cookie));
    CMPrintingSupervisor* supervisor = nullptr;
    HRESULT result = S_OK;
    if (supervisorFirst) {
        result = report.getPrintingSupervisor(&supervisor);
        if (FAILED(result)) {
            (void)report.notifySourceStatus(result, sink.get());
            (void)report.notifySourceEnd(0, 0, sink.get());
            return S_OK;
        }
    }
    (void)report.notifySourceStart(0, sink.get());
    // Still null unless `supervisorFirst` already fetched it.
    if (!supervisor)
        result = report.getPrintingSupervisor(&supervisor);
    if (SUCCEEDED(result)) {
        try {
            // Lives inside the try block, so its variants are cleared before the status and end
            // are sent, also when an exception unwinds it.
            SourceResult data;
            result = request(*supervisor, data);
            if (SUCCEEDED(result)) {
                const VARIANT kind = sourceLong(data.kind);
                // The sink's answer becomes the result: a sink that fails the data event is sent a
                // status with its own error before the end.
                result = report.notifySourceData(kind, data.value, data.extra, sink.get());
            }
        } catch (const std::bad_alloc&) {
            // Turned into a result here so that the exception does not cross the COM boundary and
            // the sink still gets its status and end.
            result = E_OUTOFMEMORY;
        }
    }
    if (FAILED(result))
        (void)report.notifySourceStatus(result, sink.get());
    (void)report.notifySourceEnd(0, 0, sink.get());
    return S_OK;
}

// Adds to serve what a request on a view needs: a definition and a locator made from the context
// strings. Both are checked before serve is entered, so a missing report or a bad context is the
// call's return value and the sink hears nothing.
template <class Request>
HRESULT CMViewerReportSource::serveView(LONG cookie, BSTR viewContext, BSTR subreportContext, bool supervisorFirst,
    Request&& request)
{
    if (!hasDefinition())
        return E_POINTER;
    CMPageLocator locator;
    if (const HRESULT located = MakeViewerLocator(viewContext, subreportContext, locator); FAILED(located))
        return located;
    // Capturing by reference is enough because serve runs the request before it returns, while
    // `locator` is still on this frame.
    return serve(cookie, supervisorFirst, [&](CMPrintingSupervisor& supervisor, SourceResult& data) {
        return request(supervisor, locator, data);
    });
}

// Renders one page into the data value. `extended` does two things: it fetches the supervisor
// before the start notification, and it sets the value format option before rendering, which must
// come first to affect this page. The other requests pass false for the order.
HRESULT CMViewerReportSource::getPage(REFIID iid, bool extended, LONG cookie, BSTR viewContext,
    BSTR subreportContext, BSTR formula, LONG pageNumber)
{
    const AutomationLock lock;
    return serveView(cookie, viewContext, subreportContext, extended,
        [&](CMPrintingSupervisor& supervisor, const CMPageLocator& locator, SourceResult& data) {
            // The viewer shows fields formatted as the report formats them; the
            // option stays for later requests of the report.
            if (extended)
                (void)supervisor.setValueFormatOptions(sourceComplexFieldFormatting);
            // The kind can be set before the outcome is known, since serve looks at the data only
            // when the request succeeded.
            data.kind = sourceBytesKind;
            return supervisor.renderPageEPF(&locator, sourceText(formula), sourcePageNumber(pageNumber), &data.value,
                iid);
        });
}

HRESULT CMViewerReportSource::getTotaller(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext,
    BSTR formula, LONG startFrom, int16_t levelsPastRoot)
{
    const AutomationLock lock;
    return serveView(cookie, viewContext, subreportContext, false,
        [&](CMPrintingSupervisor& supervisor, const CMPageLocator& locator, SourceResult& data) {
            // The whole tree of the view from its root; the viewer's maximum
            // node count is not applied.
            VARIANT noLimit;
            // An empty variant stands for no limit on the node count.
            VariantInit(&noLimit);
            data.kind = sourceBytesKind;
            return supervisor.renderTotallerETF(&locator, sourceText(formula), {}, startFrom, levelsPastRoot, noLimit,
                &data.value, iid);
        });
}

HRESULT CMViewerReportSource::getLastPageNumber(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext,
    BSTR formula)
{
    const AutomationLock lock;
    return serveView(cookie, viewContext, subreportContext, false,
        [&](CMPrintingSupervisor& supervisor, const CMPageLocator& locator, SourceResult& data) {
            uint32_t last = 0;
            const HRESULT result = supervisor.getLastPageNumber(&locator, sourceText(formula), &last, iid);
            data.kind = sourcePageKind;
            // Stored even when the supervisor failed; serve then drops it. The assignment
            // overwrites an empty variant, so there is nothing to free first. A last page of 12
            // reaches the sink as VT_I4 12.
            data.value = sourceLong(static_cast<int32_t>(last));
            return result;
        });
}

HRESULT CMViewerReportSource::findGroup(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext,
    BSTR formula, BSTR groupPath)
{
    const AutomationLock lock;
    // Tested here as well as in serveView, so that a call without a report is E_POINTER even when
    // the group path is malformed too.
    if (!hasDefinition())
        return E_POINTER;
    std::vector<uint32_t> path;
    // Parsed ahead of serveView: a malformed path is returned to the caller directly, with no
    // start or end sent. The parsed path is captured by reference and outlives the request.
    if (const HRESULT parsed = ParseGroupPathString(groupPath, path); FAILED(parsed))
        return parsed;
    return serveView(cookie, viewContext, subreportContext, false,
        [&](CMPrintingSupervisor& supervisor, const CMPageLocator& locator, SourceResult& data) {
            uint32_t page = 0;
            const HRESULT result = supervisor.getPageNumberForGroup(&locator, sourceText(formula), path, &page, iid);
            data.kind = sourcePageKind;
            data.value = sourceLong(static_cast<int32_t>(page));
            return result;
        });
}

HRESULT CMViewerReportSource::findText(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext,
    BSTR formula, LONG fromPage, LONG fromInstance, BSTR text, LONG mode)
{
    const AutomationLock lock;
    return serveView(cookie, viewContext, subreportContext, false,
        [&](CMPrintingSupervisor& supervisor, const CMPageLocator& locator, SourceResult& data) {
            // In and out: the search gets the viewer's page here and the supervisor may replace it
            // with the page it reports. A negative `fromPage` goes in as 0.
            uint32_t page = sourcePageNumber(fromPage);
            const HRESULT result = supervisor.searchForText(&locator, sourceText(formula), sourceText(text), mode,
                fromInstance, &page, iid);
            data.kind = sourcePageKind;
            data.value = sourceLong(static_cast<int32_t>(page));
            return result;
        });
}

// Turns a point on a page into the view it drills to. The supervisor fills `target`, whose group
// name and group path become the value and the extra value. Both graph and map drilling of the Ex
// interfaces come here.
HRESULT CMViewerReportSource::drill(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula,
    LONG pageNumber, LONG x, LONG y)
{
    const AutomationLock lock;
    return serveView(cookie, viewContext, subreportContext, false,
        [&](CMPrintingSupervisor& supervisor, const CMPageLocator& locator, SourceResult& data) {
            CMPageLocator target;
            const HRESULT result = supervisor.drillDown(&locator, sourceText(formula), sourcePageNumber(pageNumber), x,
                y, &target, iid);
            // Left early because `target` is converted only for a drill that succeeded.
            if (FAILED(result))
                return result;
            data.kind = sourceDrilledViewKind;
            // The type is set before the allocation. Should that fail, the destructor clears a
            // BSTR variant holding null, which VariantClear accepts.
            data.value.vt = VT_BSTR;
            data.value.bstrVal = SysAllocStringLen(target.groupName.GetString(), target.groupName.GetLength());
            if (!data.value.bstrVal)
                return E_OUTOFMEMORY;
            // The path is copied into the array type that LongListToVariant takes. A failed add
            // ends the request with E_OUTOFMEMORY, so a shortened path is not sent.
            CSDWordArray levels;
            for (const uint32_t level : target.groupPath)
                if (!levels.add(level))
                    return E_OUTOFMEMORY;
            return LongListToVariant(levels, data.extra);
        });
}

HRESULT CMViewerReportSource::search(REFIID iid, LONG cookie, BSTR viewContext, BSTR subreportContext,
    BSTR formula, LONG pageNumber, LONG sectionInstance, BSTR searchFormula)
{
    const AutomationLock lock;
    return serveView(cookie, viewContext, subreportContext, false,
        [&](CMPrintingSupervisor& supervisor, const CMPageLocator& locator, SourceResult& data) {
            uint32_t page = sourcePageNumber(pageNumber);
            // Limited to the 16 bits the supervisor takes: -5 becomes 0 and 70000 becomes 65535,
            // where a bare cast would wrap 70000 to 4464.
            auto instance = static_cast<uint16_t>(std::clamp<LONG>(sectionInstance, 0, UINT16_MAX));
            const HRESULT result = supervisor.searchForFormula(&locator, sourceText(formula), sourceText(searchFormula),
                &page, &instance, iid);
            data.kind = sourcePlaceKind;
            data.value = sourceLong(static_cast<int32_t>(page));
            // The 16-bit instance widens to a VT_I4 without loss. Page and instance are read after
            // the search because it takes both by address and may change them.
            data.extra = sourceLong(instance);
            return result;
        });
}

// Has its own sequence instead of using serve: it sends no data event, and its status goes out on
// success too, which serve does not do. Once the definition is there the call returns S_OK, and a
// failed supervisor or a failed read shows only in the status.
HRESULT CMViewerReportSource::refresh(LONG cookie)
{
    const AutomationLock lock;
    if (!hasDefinition())
        return E_POINTER;
    RDReportDocument& report = document();
    const auto sink = ComPtr<IUnknown>::adopt(sinkOfCookie(cookie));
    (void)report.notifySourceStart(0, sink.get());
    CMPrintingSupervisor* supervisor = nullptr;
    HRESULT result = report.getPrintingSupervisor(&supervisor);
    if (SUCCEEDED(result))
        result = supervisor->readRecords(IID_ILumoraReportSource, 1);
    // Sent on success too: kind 4 with 0 tells the viewer that the refresh
    // is over.
    (void)report.notifySourceStatus(result, sink.get());
    (void)report.notifySourceEnd(0, 0, sink.get());
    return S_OK;
}

// Takes no cookie, so a missing supervisor is reported by the return value, not by an event.
HRESULT CMViewerReportSource::cancel()
{
    const AutomationLock lock;
    if (!hasDefinition())
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT result = document().getPrintingSupervisor(&supervisor); FAILED(result))
        return result;
    supervisor->cancelPrinting();
    return S_OK;
}

HRESULT CMViewerReportSource::refuseExport()
{
    const AutomationLock lock;
    // As for the property puts, a missing report is E_POINTER and an open one E_NOTIMPL. No
    // notification is sent, so a viewer must read the return value here.
    if (!hasDefinition())
        return E_POINTER;
    return E_NOTIMPL;
}

// Works without a definition check, unlike the other requests, and sends no notification.
HRESULT CMViewerReportSource::update()
{
    const AutomationLock lock;
    document().discardFormatInfos(false);
    return S_OK;
}

// ---- ILumoraReportSource ----

HRESULT CMViewerReportSource::XLumoraReportSource::QueryInterface(REFIID iid, void** object)
{
    return outer()->m_face.queryDocument(iid, object);
}

// Counted on the document, so a viewer that holds any of these interfaces keeps the document and
// the part itself alive.
ULONG CMViewerReportSource::XLumoraReportSource::AddRef()
{
    return outer()->m_face.addRefDocument();
}

ULONG CMViewerReportSource::XLumoraReportSource::Release()
{
    return outer()->m_face.releaseDocument();
}

// This interface has no subreport context, hence the null here and in its other view requests. The
// false chooses the plain order, with the start sent first and the format option left alone. The
// trailing LONG is not read.
HRESULT CMViewerReportSource::XLumoraReportSource::GetPage(LONG cookie, BSTR viewContext, BSTR formula,
    LONG pageNumber, LONG)
{
    return outer()->getPage(IID_ILumoraReportSource, false, cookie, viewContext, nullptr, formula, pageNumber);
}

HRESULT CMViewerReportSource::XLumoraReportSource::GetTotaller(LONG cookie, BSTR viewContext, BSTR formula, LONG,
    LONG startFrom, LONG levelsPastRoot, VARIANT)
{
    // The shared method takes 16 bits, as the Ex interfaces declare, so a LONG is limited first:
    // 100000 becomes 32767 instead of wrapping to -31072.
    return outer()->getTotaller(IID_ILumoraReportSource, cookie, viewContext, nullptr, formula, startFrom,
        static_cast<int16_t>(std::clamp<LONG>(levelsPastRoot, INT16_MIN, INT16_MAX)));
}

HRESULT CMViewerReportSource::XLumoraReportSource::GetLastPageNumber(LONG cookie, BSTR viewContext, BSTR formula,
    LONG)
{
    return outer()->getLastPageNumber(IID_ILumoraReportSource, cookie, viewContext, nullptr, formula);
}

HRESULT CMViewerReportSource::XLumoraReportSource::FindGroup(LONG cookie, BSTR viewContext, BSTR formula,
    BSTR groupPath, LONG)
{
    return outer()->findGroup(IID_ILumoraReportSource, cookie, viewContext, nullptr, formula, groupPath);
}

HRESULT CMViewerReportSource::XLumoraReportSource::FindText(LONG cookie, BSTR viewContext, BSTR formula,
    LONG fromPage, LONG fromInstance, BSTR text, LONG mode, LONG)
{
    return outer()->findText(IID_ILumoraReportSource, cookie, viewContext, nullptr, formula, fromPage, fromInstance,
        text, mode);
}

HRESULT CMViewerReportSource::XLumoraReportSource::DrillGraph(LONG cookie, BSTR viewContext, BSTR formula,
    LONG pageNumber, LONG x, LONG y, LONG)
{
    return outer()->drill(IID_ILumoraReportSource, cookie, viewContext, nullptr, formula, pageNumber, x, y);
}

HRESULT CMViewerReportSource::XLumoraReportSource::Refresh(LONG cookie)
{
    return outer()->refresh(cookie);
}

// The cookie is ignored: cancelling acts on the document's supervisor, not on one viewer's
// request.
HRESULT CMViewerReportSource::XLumoraReportSource::Cancel(LONG)
{
    return outer()->cancel();
}

// ---- ILumoraReportSourceEx and ILumoraReportSourceEx2 ----

template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::QueryInterface(REFIID iid, void** object)
{
    // The base class depends on the template arguments, so outer() is found only through `this->`.
    return this->outer()->m_face.queryDocument(iid, object);
}

template <class Interface, const IID& Iid> ULONG CMViewerReportSource::XSourceExPart<Interface, Iid>::AddRef()
{
    return this->outer()->m_face.addRefDocument();
}

template <class Interface, const IID& Iid> ULONG CMViewerReportSource::XSourceExPart<Interface, Iid>::Release()
{
    return this->outer()->m_face.releaseDocument();
}

// One body for both Ex interfaces. `Iid` tells the shared method which interface the call came
// through, and the unnamed VARIANT arguments are not read.
template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::GetPage(LONG lCookie, BSTR bstrViewContext,
    BSTR bstrSubreportContext, BSTR bstrFormula, VARIANT, LONG lPageNumber, VARIANT)
{
    // Created before the shared method takes the automation mutex and destroyed after it is
    // released, so the scope also covers the time spent waiting for the mutex.
    const WaitCursorScope wait;
    return this->outer()->getPage(Iid, true, lCookie, bstrViewContext, bstrSubreportContext, bstrFormula,
        lPageNumber);
}

template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::GetTotaller(LONG lCookie, BSTR bstrViewContext,
    BSTR bstrSubreportContext, BSTR bstrFormula, VARIANT, LONG lStartFrom, SHORT nLevelsPastRoot, VARIANT)
{
    const WaitCursorScope wait;
    // `nLevelsPastRoot` is already a SHORT, so it needs none of the limiting that the older
    // interface does.
    return this->outer()->getTotaller(Iid, lCookie, bstrViewContext, bstrSubreportContext, bstrFormula, lStartFrom,
        nLevelsPastRoot);
}

template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::GetLastPageNumber(LONG lCookie, BSTR bstrViewContext,
    BSTR bstrSubreportContext, BSTR bstrFormula, VARIANT, VARIANT)
{
    const WaitCursorScope wait;
    return this->outer()->getLastPageNumber(Iid, lCookie, bstrViewContext, bstrSubreportContext, bstrFormula);
}

template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::FindGroup(LONG lCookie, BSTR bstrViewContext,
    BSTR bstrSubreportContext, BSTR bstrFormula, VARIANT, BSTR bstrGroupPath, VARIANT)
{
    const WaitCursorScope wait;
    return this->outer()->findGroup(Iid, lCookie, bstrViewContext, bstrSubreportContext, bstrFormula,
        bstrGroupPath);
}

template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::FindText(LONG lCookie, BSTR bstrViewContext,
    BSTR bstrSubreportContext, BSTR bstrFormula, VARIANT, LONG lFromPage, LONG lFromInstance, BSTR bstrText,
    LMSearchDirection nMode, VARIANT)
{
    const WaitCursorScope wait;
    // The direction is an enumeration here and a LONG in the older interface; it converts
    // implicitly and reaches the supervisor with the same value.
    return this->outer()->findText(Iid, lCookie, bstrViewContext, bstrSubreportContext, bstrFormula, lFromPage,
        lFromInstance, bstrText, nMode);
}

template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::DrillGraph(LONG lCookie, BSTR bstrViewContext,
    BSTR bstrSubreportContext, BSTR bstrFormula, VARIANT, LONG lPageNumber, LONG xOffset, LONG yOffset, BSTR,
    VARIANT, VARIANT)
{
    const WaitCursorScope wait;
    return this->outer()->drill(Iid, lCookie, bstrViewContext, bstrSubreportContext, bstrFormula, lPageNumber,
        xOffset, yOffset);
}

// Identical to DrillGraph: the supervisor is given the page and the point, with nothing to say
// whether a graph or a map was clicked.
template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::DrillMap(LONG lCookie, BSTR bstrViewContext,
    BSTR bstrSubreportContext, BSTR bstrFormula, VARIANT, LONG lPageNumber, LONG xOffset, LONG yOffset, BSTR,
    VARIANT, VARIANT)
{
    const WaitCursorScope wait;
    return this->outer()->drill(Iid, lCookie, bstrViewContext, bstrSubreportContext, bstrFormula, lPageNumber,
        xOffset, yOffset);
}

template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::Search(LONG lCookie, BSTR bstrViewContext,
    BSTR bstrSubreportContext, BSTR bstrFormula, VARIANT, LONG lPageN, LONG lSectionInstN, BSTR bstrSearchFormula,
    BSTR, VARIANT)
{
    const WaitCursorScope wait;
    return this->outer()->search(Iid, lCookie, bstrViewContext, bstrSubreportContext, bstrFormula, lPageN,
        lSectionInstN, bstrSearchFormula);
}

// No wait cursor here or in GetExportFormats, since the call is refused at once.
template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::Export(LONG, BSTR, BSTR, BSTR, VARIANT, VARIANT,
    VARIANT)
{
    return this->outer()->refuseExport();
}

template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::GetExportFormats(LONG)
{
    return this->outer()->refuseExport();
}

template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::Refresh(LONG lCookie, VARIANT)
{
    const WaitCursorScope wait;
    return this->outer()->refresh(lCookie);
}

template <class Interface, const IID& Iid>
HRESULT CMViewerReportSource::XSourceExPart<Interface, Iid>::Cancel(LONG)
{
    return this->outer()->cancel();
}

// Added for the Ex2 interface alone, so it sits outside the shared template. Its argument is not
// read.
HRESULT CMViewerReportSource::XLumoraReportSourceEx2::Update(LONG)
{
    return outer()->update();
}

// The template's members are defined in this source file, so both instances must be named after
// those definitions for their code to be emitted. Another interface built on the template needs
// its own line here, or its members are left undefined at link time.
template struct CMViewerReportSource::XSourceExPart<ILumoraReportSourceEx, IID_ILumoraReportSourceEx>;
template struct CMViewerReportSource::XSourceExPart<ILumoraReportSourceEx2, IID_ILumoraReportSourceEx2>;
