// The IReport summary information: seven texts of the summary property set
// that the main report's file keeps, read and written through any of its
// reports. Texts are stored wide, so that every character survives
// whatever code page the set names.
#include "automation/report/CMReportFace.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "report/document/RDReportDocument.h"

// Serves the seven getters. The status of the read is dropped, so a report without summary
// information still answers through ReturnBstr, with the empty text that value starts as.
HRESULT CMReportFace::getSummaryText(uint32_t identifier, BSTR* text)
{
    const AutomationLock lock;
    if (!definition() || !text)
        return E_POINTER;
    *text = nullptr;
    CString value;
    // A subreport's face also ends up at the top-level document, so a main report and its
    // subreports show the same texts.
    if (const CSSummaryInfo* summary = m_document.getTopLevelReportDocument()->getSummaryInfo())
        (void)summary->getText(identifier, value);
    return ReturnBstr(text, value);
}

// No comparison with the old text: every put marks the report changed.
HRESULT CMReportFace::putSummaryText(uint32_t identifier, bool guarded, BSTR text)
{
    // Serves the seven setters; the lock covers the check, the store and the notification as one
    // step.
    const AutomationLock lock;
    if (!definition())
        return E_POINTER;
    // Title, author and comments pass guarded as true and are refused while editing is not
    // allowed. Subject, template, keywords and application name pass false and skip this test.
    if (guarded && !isEditAllowed())
        return E_ACCESSDENIED;
    CSSummaryInfo* summary = m_document.getTopLevelReportDocument()->getSummaryInfo();
    // A missing summary set and a failed store give the caller the same code, and in both cases no
    // change is announced.
    if (!summary || !summary->setWideText(identifier, CString(text)))
        return E_OUTOFMEMORY;
    // This runs after the text is stored, and its result becomes the result of the put.
    return cleanThenNotify(HintReportSettingsChanged);
}

HRESULT CMReportFace::XReport::get_ReportTitle(BSTR* text)
{
    // The accessors take no lock and test nothing themselves; the shared helper does both, so a
    // new text needs just its identifier and, for the setter, the guarded flag.
    return outer()->getSummaryText(SummaryProperty::Title, text);
}

HRESULT CMReportFace::XReport::put_ReportTitle(BSTR text)
{
    return outer()->putSummaryText(SummaryProperty::Title, true, text);
}

HRESULT CMReportFace::XReport::get_ReportSubject(BSTR* text)
{
    return outer()->getSummaryText(SummaryProperty::Subject, text);
}

HRESULT CMReportFace::XReport::put_ReportSubject(BSTR text)
{
    return outer()->putSummaryText(SummaryProperty::Subject, false, text);
}

HRESULT CMReportFace::XReport::get_ReportAuthor(BSTR* text)
{
    return outer()->getSummaryText(SummaryProperty::Author, text);
}

HRESULT CMReportFace::XReport::put_ReportAuthor(BSTR text)
{
    return outer()->putSummaryText(SummaryProperty::Author, true, text);
}

HRESULT CMReportFace::XReport::get_ReportComments(BSTR* text)
{
    return outer()->getSummaryText(SummaryProperty::Comments, text);
}

HRESULT CMReportFace::XReport::put_ReportComments(BSTR text)
{
    return outer()->putSummaryText(SummaryProperty::Comments, true, text);
}

HRESULT CMReportFace::XReport::get_ReportTemplate(BSTR* text)
{
    return outer()->getSummaryText(SummaryProperty::Template, text);
}

HRESULT CMReportFace::XReport::put_ReportTemplate(BSTR text)
{
    return outer()->putSummaryText(SummaryProperty::Template, false, text);
}

HRESULT CMReportFace::XReport::get_KeywordsInReport(BSTR* text)
{
    return outer()->getSummaryText(SummaryProperty::Keywords, text);
}

HRESULT CMReportFace::XReport::put_KeywordsInReport(BSTR text)
{
    return outer()->putSummaryText(SummaryProperty::Keywords, false, text);
}

HRESULT CMReportFace::XReport::get_ApplicationName(BSTR* text)
{
    return outer()->getSummaryText(SummaryProperty::AppName, text);
}

HRESULT CMReportFace::XReport::put_ApplicationName(BSTR text)
{
    return outer()->putSummaryText(SummaryProperty::AppName, false, text);
}
