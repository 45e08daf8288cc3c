// The report events the engine raises to the sinks of the report-event
// point, the formatting context they run with, and the notifications the
// viewer interfaces send to the viewer's report-source and export sinks.
#include "report/document/RDReportDocument.h"

#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/IDispatch.h"
#include "platform/kernel/SystemMessages.h"
#include "report/document/FormattingContext.h"
#include "report/document/ReportEventInterfaces.h"

#include <new>
#include <utility>
#include <vector>

namespace {

constexpr int32_t NoDataEvent = 1;
constexpr int32_t BeforeFormatPageEvent = 2;
constexpr int32_t AfterFormatPageEvent = 3;
constexpr int32_t FieldMappingEvent = 0x1E4;
// Travels as the first SourceData argument and tells a sink that the other two arguments are a
// result code and its text.
constexpr int32_t SourceStatusKind = 4;

// A reference on the document for as long as it fires: whatever a sink
// releases, the document outlives the walk over its sinks.
class FiringHold {
public:
    explicit FiringHold(RDReportDocument& document) : m_document(document) { m_document.lock(); }
    ~FiringHold() { m_document.unlock(); }
    FiringHold(const FiringHold&) = delete;
    FiringHold& operator=(const FiringHold&) = delete;

private:
    RDReportDocument& m_document;
};

// The sinks of a point, each with a reference: a sink that unadvises
// itself, or another, during a call changes the point's list, not this one.
template <typename Interface>
std::vector<ComPtr<Interface>> heldSinks(const CSConnectionPoint& point)
{
    // The cast below is no QueryInterface: the caller must name the interface whose pointers the
    // point really stores, or calls go through the wrong method table. Building the list may throw
    // std::bad_alloc, which each caller catches.
    std::vector<ComPtr<Interface>> sinks;
    POSITION position = point.getStartPosition();
    while (position) {
        if (IUnknown* sink = point.getNextConnection(position))
            sinks.emplace_back(static_cast<Interface*>(sink));
    }
    return sinks;
}

// The argument holds only the address of `flag`, so the flag must outlive the Invoke calls. All
// sinks of one event write to the same flag, so a later sink sees and can overwrite what an
// earlier one set.
VARIANT byReferenceFlag(VARIANT_BOOL& flag)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BOOL | VT_BYREF;
    argument.pboolVal = &flag;
    return argument;
}

VARIANT pageNumberArgument(int32_t pageNumber)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = pageNumber;
    return argument;
}

// The context is the document's current one for the scope's life.
class FormattingContextScope {
public:
    FormattingContextScope(RDReportDocument& document, FormattingContext* context) : m_document(document)
    {
        m_document.setFormattingContext(context);
    }
    // Leaving the scope sets no context instead of bringing back an earlier one, so a scope opened
    // inside another would leave the outer one without its context.
    ~FormattingContextScope() { m_document.setFormattingContext(nullptr); }
    FormattingContextScope(const FormattingContextScope&) = delete;
    FormattingContextScope& operator=(const FormattingContextScope&) = delete;

private:
    RDReportDocument& m_document;
};

// The description of the thread's COM error info, which is left in place;
// empty when there is none.
std::u16string currentErrorDescription()
{
    IErrorInfo* info = nullptr;
    // GetErrorInfo answers S_FALSE when the thread has no error info, so the test is for S_OK
    // exactly and not for SUCCEEDED.
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return {};
    BSTR description = nullptr;
    std::u16string text;
    if (SUCCEEDED(info->GetDescription(&description)) && description) {
        try {
            text.assign(description, SysStringLen(description));
        } catch (const std::bad_alloc&) {
            // The system's message stands in for a text without memory.
            text.clear();
        }
    }
    // Also reached with a null description, which SysFreeString ignores.
    SysFreeString(description);
    // Reading took the info from the thread; it is the caller's still.
    (void)SetErrorInfo(0, info);
    // SetErrorInfo took a reference of its own; this gives back the one GetErrorInfo handed out.
    info->Release();
    return text;
}

} // namespace

// Takes the arguments in the order the event declares them and turns them round for Invoke: the
// three of the field mapping event arrive as report fields, database fields, flag and go out as
// flag, database fields, report fields. The copies are shallow, so a by-reference argument still
// points at the caller's variable, and that is the only way an answer comes back, since the
// results of Invoke are dropped.
void RDReportDocument::fireReportEvent(int32_t dispid, std::span<VARIANT> arguments)
{
    FiringHold hold(*this);
    std::vector<VARIANT> reversed;
    std::vector<ComPtr<IDispatch>> sinks;
    try {
        // DISPPARAMS holds the arguments last first.
        reversed.assign(arguments.rbegin(), arguments.rend());
        sinks = heldSinks<IDispatch>(m_xEventConnPt);
    } catch (const std::bad_alloc&) {
        // Without memory for the walk no sink hears the event.
        return;
    }
    for (const ComPtr<IDispatch>& sink : sinks) {
        DISPPARAMS parameters;
        parameters.rgvarg = reversed.data();
        parameters.cArgs = static_cast<UINT>(reversed.size());
        // Fresh for each sink, so the strings freed below are those of this call alone.
        EXCEPINFO exception{};
        UINT argumentError = 0;
        try {
            (void)sink->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, &exception,
                &argumentError);
        } catch (...) {
            // A sink's fault is its own: the event goes on to the others.
        }
        // The caller of Invoke owns the three strings a sink may fill in; they stay null when it
        // raised no exception.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    }
}

void RDReportDocument::fireNoData(uint16_t& cancel)
{
    // Set before any return, so a document without a definition, or an event no sink hears, reads
    // as not cancelled.
    cancel = 0;
    if (!getReportDefinition())
        return;
    VARIANT_BOOL flag = VARIANT_FALSE;
    VARIANT argument = byReferenceFlag(flag);
    fireReportEvent(NoDataEvent, {&argument, 1});
    // Any non-zero flag counts as yes: VARIANT_TRUE is -1 and becomes 1 here.
    cancel = flag != VARIANT_FALSE ? 1 : 0;
}

void RDReportDocument::fireBeforeFormatPage(int32_t pageNumber, FormattingContext* context)
{
    if (!getReportDefinition())
        return;
    // fireReportEvent has a hold of its own, but it ends before the scope's destructor calls the
    // document again. This one is declared ahead of the scope, so it is released after it.
    FiringHold hold(*this);
    FormattingContextScope scope(*this, context);
    VARIANT argument = pageNumberArgument(pageNumber);
    fireReportEvent(BeforeFormatPageEvent, {&argument, 1});
}

void RDReportDocument::fireAfterFormatPage(int32_t pageNumber, FormattingContext* context)
{
    if (!getReportDefinition())
        return;
    // Same order as in fireBeforeFormatPage: the hold must outlast the scope, which still uses the
    // document when it ends.
    FiringHold hold(*this);
    FormattingContextScope scope(*this, context);
    VARIANT argument = pageNumberArgument(pageNumber);
    fireReportEvent(AfterFormatPageEvent, {&argument, 1});
}

void RDReportDocument::fireFieldMappingEvent(VARIANT& reportFields, const VARIANT& databaseFields,
    uint16_t& useDefault)
{
    useDefault = 0;
    if (!getReportDefinition())
        return;
    VARIANT_BOOL flag = VARIANT_FALSE;
    VARIANT arguments[3];
    VariantInit(&arguments[0]);
    // A reference to the whole VARIANT, so a sink can replace the caller's report fields, type and
    // value alike.
    arguments[0].vt = VT_VARIANT | VT_BYREF;
    arguments[0].pvarVal = &reportFields;
    // By value: the sinks get the caller's array, which stays the caller's.
    arguments[1] = databaseFields;
    arguments[2] = byReferenceFlag(flag);
    fireReportEvent(FieldMappingEvent, arguments);
    useDefault = flag != VARIANT_FALSE ? 1 : 0;
}

void RDReportDocument::setFormattingContext(FormattingContext* context)
{
    // The new context is referenced before the old one is released: if both are the same object
    // and the document holds its last reference, the other order would destroy it while it is
    // being set again.
    if (context)
        context->addReference();
    FormattingContext* previous = std::exchange(m_formattingContext, context);
    if (previous)
        previous->releaseReference();
}

// Answers the connected sink that is the same COM object as `sink`, with a reference the caller
// must release; the notify methods adopt it. Null when `sink` is null, is not connected, or there
// is no memory for the list.
IUnknown* RDReportDocument::findSourceSink(IUnknown* sink) const
{
    if (!sink)
        return nullptr;
    // COM promises one fixed pointer per object only for IUnknown, so two interface pointers are
    // compared through it.
    const ComPtr<IUnknown> wanted = ComPtr<IUnknown>::query(sink, IID_IUnknown);
    std::vector<ComPtr<IUnknown>> connections;
    try {
        connections = heldSinks<IUnknown>(m_xLumoraReportSourceEventsCP);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (const ComPtr<IUnknown>& connection : connections) {
        const ComPtr<IUnknown> identity = ComPtr<IUnknown>::query(connection.get(), IID_IUnknown);
        // The test of `identity` keeps two failed queries, both null, from passing for a match.
        if (connection.get() == sink || (identity && identity.get() == wanted.get())) {
            // The list drops its references on return, so the result needs one of its own.
            connection->AddRef();
            return connection.get();
        }
    }
    return nullptr;
}

HRESULT RDReportDocument::notifySourceStart(int32_t value, IUnknown* sink)
{
    FiringHold hold(*this);
    const auto connected = ComPtr<IUnknown>::adopt(findSourceSink(sink));
    // A sink that is not connected is no failure: the caller gets S_OK, just as from a sink that
    // accepted the call.
    if (!connected)
        return S_OK;
    try {
        return static_cast<ILumoraReportSourceEvents*>(connected.get())->SourceBegin(value);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT RDReportDocument::notifySourceEnd(int32_t first, int32_t second, IUnknown* sink)
{
    FiringHold hold(*this);
    const auto connected = ComPtr<IUnknown>::adopt(findSourceSink(sink));
    if (!connected)
        return S_OK;
    try {
        // The cast relies on the source-events point storing ILumoraReportSourceEvents pointers;
        // findSourceSink returns the connection's own pointer, not the IUnknown it compared.
        return static_cast<ILumoraReportSourceEvents*>(connected.get())->SourceEnd(first, second);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT RDReportDocument::notifySourceData(const VARIANT& first, const VARIANT& second, const VARIANT& third,
    IUnknown* sink)
{
    FiringHold hold(*this);
    const auto connected = ComPtr<IUnknown>::adopt(findSourceSink(sink));
    if (!connected)
        return S_OK;
    try {
        return static_cast<ILumoraReportSourceEvents*>(connected.get())->SourceData(first, second, third);
    } catch (...) {
        return E_FAIL;
    }
}

// Sends a result through SourceData as kind, code and text. The text is null for S_OK; for any
// other result, success codes such as S_FALSE included, it is the thread's error description or,
// failing that, the system's message.
HRESULT RDReportDocument::notifySourceStatus(HRESULT result, IUnknown* sink)
{
    VARIANT kind;
    VariantInit(&kind);
    kind.vt = VT_I4;
    kind.lVal = SourceStatusKind;
    VARIANT code;
    VariantInit(&code);
    code.vt = VT_I4;
    code.lVal = result;
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    if (result != S_OK) {
        try {
            std::u16string message = currentErrorDescription();
            if (message.empty())
                message = SystemMessageText(result);
            text.bstrVal = SysAllocStringLen(message.data(), static_cast<UINT>(message.size()));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // An empty message still yields a non-null BSTR, so null here means the allocation failed.
        if (!text.bstrVal)
            return E_OUTOFMEMORY;
    }
    const HRESULT answer = notifySourceData(kind, code, text, sink);
    // Frees the text, which stays this method's through the call.
    VariantClear(&text);
    return answer;
}

HRESULT RDReportDocument::fireExportEvent(int32_t kind)
{
    // Kinds other than the three export outcomes reach no sink and count as success.
    if (kind != ExportCompletedKind && kind != ExportFailedKind && kind != ExportCancelledKind)
        return S_OK;
    FiringHold hold(*this);
    std::vector<ComPtr<ILumoraReportExportEvents>> sinks;
    try {
        sinks = heldSinks<ILumoraReportExportEvents>(m_xLumoraReportExportEventsCP);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Stays S_OK when there are no sinks. Each call overwrites it, so the caller gets the answer
    // of the last sink: E_FAIL followed by S_OK gives S_OK.
    HRESULT answer = S_OK;
    for (const ComPtr<ILumoraReportExportEvents>& sink : sinks) {
        try {
            if (kind == ExportCompletedKind)
                answer = sink->ExportCompleted(0, 0);
            else if (kind == ExportFailedKind)
                answer = sink->ExportFailed();
            else
                answer = sink->ExportCancelled();
        } catch (...) {
            answer = E_FAIL;
        }
    }
    return answer;
}
