/*
 * Answers a report viewer's property calls from the report document, its printing supervisor or
 * fixed values. The interface parts forward reference counting to the document through the face,
 * and share hasDefinition, answerFixed and refusePut for their common checks. Except for one put
 * that succeeds at once, a property call takes the automation mutex first and tests the definition
 * under it.
 */
#include "automation/report/CMViewerReportProperties.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/report/CMReportFace.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"

CMViewerReportProperties::CMViewerReportProperties(CMReportFace& face) : m_face(face) {}

// Takes no lock itself: callers hold the automation mutex, so the definition cannot go away under
// that mutex between this test and its use.
bool CMViewerReportProperties::hasDefinition() const
{
    return m_face.getDocument().getReportDefinition() != nullptr;
}

HRESULT CMViewerReportProperties::answerFixed(SHORT* value, SHORT answer) const
{
    const AutomationLock lock;
    // Both checks come before the write, so a refused call leaves the viewer's value as it was.
    if (!hasDefinition() || !value)
        return E_POINTER;
    *value = answer;
    return S_OK;
}

HRESULT CMViewerReportProperties::refusePut() const
{
    const AutomationLock lock;
    // A viewer can tell the two refusals apart: E_POINTER means no report is open, E_NOTIMPL that
    // the property cannot be set.
    if (!hasDefinition())
        return E_POINTER;
    return E_NOTIMPL;
}

// ---- ILumoraReportProperties ----

HRESULT CMViewerReportProperties::XLumoraReportProperties::QueryInterface(REFIID iid, void** object)
{
    return outer()->m_face.queryDocument(iid, object);
}

ULONG CMViewerReportProperties::XLumoraReportProperties::AddRef()
{
    return outer()->m_face.addRefDocument();
}

ULONG CMViewerReportProperties::XLumoraReportProperties::Release()
{
    return outer()->m_face.releaseDocument();
}

HRESULT CMViewerReportProperties::XLumoraReportProperties::GetReportTitle(BSTR* title)
{
    const AutomationLock lock;
    if (!outer()->hasDefinition() || !title)
        return E_POINTER;
    // The summary information belongs to the main report; a subreport has
    // no title of its own.
    CString text;
    const RDReportDocument& document = outer()->m_face.getDocument();
    // The read's result is dropped: with no title to be had, the answer is built from whatever
    // `text` holds, and for a subreport that is an empty string.
    if (document.isTopLevel())
        (void)document.getTitleProperty(text);
    return ReturnBstr(title, text);
}

// ---- the report-source property interface ----

HRESULT CMViewerReportProperties::XLumoraReportSourceProperties::QueryInterface(REFIID iid, void** object)
{
    return outer()->m_face.queryDocument(iid, object);
}

ULONG CMViewerReportProperties::XLumoraReportSourceProperties::AddRef()
{
    return outer()->m_face.addRefDocument();
}

ULONG CMViewerReportProperties::XLumoraReportSourceProperties::Release()
{
    return outer()->m_face.releaseDocument();
}

HRESULT CMViewerReportProperties::XLumoraReportSourceProperties::GetImageOptions(LONG* options)
{
    const AutomationLock lock;
    if (!outer()->hasDefinition() || !options)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT result = outer()->m_face.getDocument().getPrintingSupervisor(&supervisor); FAILED(result))
        return result;
    // Fetched into a local, so a failing supervisor leaves `*options` untouched. The cast keeps
    // the bits: an option word with its top bit set reaches the viewer as a negative LONG.
    uint32_t value = 0;
    if (const HRESULT result = supervisor->getImageOptions(&value); FAILED(result))
        return result;
    *options = static_cast<LONG>(value);
    return S_OK;
}

HRESULT CMViewerReportProperties::XLumoraReportSourceProperties::GetProperty2(SHORT* value)
{
    return outer()->answerFixed(value, VARIANT_FALSE);
}

HRESULT CMViewerReportProperties::XLumoraReportSourceProperties::PutProperty3(LONG)
{
    return outer()->refusePut();
}

HRESULT CMViewerReportProperties::XLumoraReportSourceProperties::PutProperty4(LONG)
{
    return outer()->refusePut();
}

HRESULT CMViewerReportProperties::XLumoraReportSourceProperties::PutProperty5(LONG)
{
    return outer()->refusePut();
}

HRESULT CMViewerReportProperties::XLumoraReportSourceProperties::GetProperty6(SHORT* value)
{
    return outer()->answerFixed(value, VARIANT_TRUE);
}

HRESULT CMViewerReportProperties::XLumoraReportSourceProperties::PutProperty7(LONG)
{
    return S_OK;
}

HRESULT CMViewerReportProperties::XLumoraReportSourceProperties::GetProperty8(SHORT* value)
{
    return outer()->answerFixed(value, VARIANT_TRUE);
}
