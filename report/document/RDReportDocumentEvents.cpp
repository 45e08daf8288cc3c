// The report document's connection points and the notifications it sends:
// page invalidation to the views, changes and command updates to the
// designer host, messages to the first view.
#include "report/document/RDReportDocument.h"

#include "foundation/automation/AutomationMutex.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"
#include "platform/mfc/documents/CView.h"
#include "report/definition/RDInvalidatePagesControl.h"
#include "report/document/ReportEventInterfaces.h"
#include "report/editing/RDEditHints.h"
#include "typelib/Lumora.h"

GUID RDReportDocument::XEventConnPt::GetIID() const
{
    AutomationLock lock;
    return IID_IReportEvent;
}

HRESULT RDReportDocument::XEventConnPt::QuerySinkInterface(IUnknown* sink, IUnknown** sinkInterface)
{
    AutomationLock lock;
    const HRESULT result = CSConnectionPoint::QuerySinkInterface(sink, sinkInterface);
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

void RDReportDocument::fireChange(CView* sender, int32_t hint, CSChangeData* record)
{
    if (areChangesSuspended())
        return;
    CSDoc::fireChange(sender, hint, record);
    if (m_listenerNotificationsHeld) {
        getTopLevelReportDocument()->followDynamicChange(hint, record);
        return;
    }
    // With view updates suppressed the listeners hear nothing either, but
    // the report still follows the change and its pages still go stale.
    if (!getSuppressViewUpdates()) {
        // One request per notification; what a listener keeps past it is the
        // record's counted reference, never the record.
        IUnknown* unknown = nullptr;
        if (record && RDEditHints::reachesListeners(hint))
            (void)record->queryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
        (void)fireCommandUpdateB(hint, unknown);
        if (unknown)
            unknown->Release();
    }
    // The report's dynamic class information follows new, removed and
    // renamed objects and sections.
    getTopLevelReportDocument()->followDynamicChange(hint, record);
    // The document's own word to its views is no change of the model.
    if (hint == HintAllDataRefreshed || hint == HintBeforeSave || hint == HintInvalidatePages)
        return;
    // While a job prints, its pages are the ones being made: they stay.
    if (getTopLevelReportDocument()->allowsAutomationChanges())
        discardStalePageState();
}

void RDReportDocument::discardStalePageState()
{
    m_preSaveDone = 0;
    // The page states are marked, not deleted: the page objects that hold
    // them find them again, formatted anew from page 1.
    RDReportDocument* topLevel = getTopLevelReportDocument();
    topLevel->invalidateFormatInfos(true, true);
    topLevel->resetUnfixedPrintDateTime();
}

void RDReportDocument::invalidatePages(bool regenerate)
{
    RDInvalidatePagesControl record(InvalidatePagesKind, regenerate ? 1 : 0);
    fireChange(nullptr, HintInvalidatePages, &record);
    fireChangeToSubDocuments(nullptr, HintInvalidatePages, &record);
}

void RDReportDocument::onIntlSettingsChanged()
{
    // Dates, numbers and currency take the new locale's forms when the
    // pages are made again.
    invalidatePages(true);
}

void RDReportDocument::onWindowsSettingsChanged()
{
    invalidatePages(false);
}

HRESULT RDReportDocument::fireCommandUpdateA(int32_t first, IUnknown* second)
{
    return fireCommandUpdate(true, first, second);
}

HRESULT RDReportDocument::fireCommandUpdateB(int32_t first, IUnknown* second)
{
    return fireCommandUpdate(false, first, second);
}

HRESULT RDReportDocument::fireCommandUpdate(bool third, int32_t first, IUnknown* second)
{
    POSITION position = m_xCommandUpdateConnPt.getStartPosition();
    while (position) {
        // The point holds each sink through the interface it asked for.
        auto* sink = static_cast<ICommandUpdateEvent*>(m_xCommandUpdateConnPt.getNextConnection(position));
        if (!sink)
            continue;
        // A sink that unadvises itself during the call must outlive it.
        const ComPtr<ICommandUpdateEvent> held(sink);
        HRESULT answer = E_FAIL;
        try {
            answer = third ? held->OnCommandUpdate(first, second) : held->OnChange(first, second);
        } catch (...) {
            // A host's fault never reaches the change that told it: it
            // fails, and stops the walk as a failure does.
        }
        if (answer != S_OK)
            return answer;
    }
    return S_OK;
}

LRESULT RDReportDocument::sendMessageToFirstView(UINT message, WPARAM wParam, LPARAM lParam)
{
    POSITION position = GetFirstViewPosition();
    CView* view = position ? GetNextView(position) : nullptr;
    if (!view)
        return 0;
    return view->SendMessage(message, wParam, lParam);
}
