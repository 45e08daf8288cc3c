#pragma once
// The "Document Properties" sheet of a report: its Summary page edits the
// summary information's texts and the save-preview-picture switch, its
// Statistics page shows the save history. The values are read when the
// sheet opens and written back only on OK; Cancel changes nothing.
//
//     CSDocPropertiesDialog sheet(document, parent, 1);
//     if (sheet.DoModal() == IDOK) ... the summary holds the edits ...
#include "widgets/docprops/CSStatPage.h"
#include "widgets/docprops/CSSummPage.h"
#include "widgets/sheets/CSPropertySheet.h"

class CSDoc;

class CSDocPropertiesDialog : public CSPropertySheet {
    DECLARE_DYNAMIC(CSDocPropertiesDialog)
public:
    static constexpr UINT CaptionId = 4359;

    // `editable` 0 shows every summary field read-only.
    CSDocPropertiesDialog(CSDoc* document, CWnd* parent, int16_t editable);

    // Fills both pages, runs the sheet and on IDOK writes the summary back:
    // IDOK or IDCANCEL.
    INT_PTR DoModal() override;

    CSDoc* m_document;
    int16_t m_editable;
    CSSummPage m_summaryPage;
    CSStatPage m_statPage;
};
