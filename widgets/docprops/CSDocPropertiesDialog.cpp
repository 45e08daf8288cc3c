/*
 * Copies a document's summary into the two page members, runs the modal sheet over them, and
 * stores the Summary page's fields again when it ends with IDOK.
 */
#include "widgets/docprops/CSDocPropertiesDialog.h"

#include "foundation/document/CSDoc.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "platform/user/MessageBox.h"

IMPLEMENT_DYNAMIC(CSDocPropertiesDialog, CSPropertySheet)

CSDocPropertiesDialog::CSDocPropertiesDialog(CSDoc* document, CWnd* parent, int16_t editable)
    : CSPropertySheet(CaptionId, parent), m_document(document), m_editable(editable)
{
    AddPage(&m_summaryPage);
    AddPage(&m_statPage);
}

INT_PTR CSDocPropertiesDialog::DoModal()
{
    // Set before the sheet runs, because the Summary page tests this flag while initialising its
    // controls.
    m_summaryPage.m_readOnly = m_editable;
    CSSummaryInfo* summary = m_document ? m_document->getSummaryInfo() : nullptr;
    if (summary) {
        m_summaryPage.readFrom(*summary, *m_document);
        m_statPage.readFrom(*summary);
    }
    const INT_PTR result = CSPropertySheet::DoModal();
    if (result != IDOK)
        return result;
    if (summary)
        (void)m_summaryPage.writeTo(*summary, *m_document);
    return IDOK;
}
