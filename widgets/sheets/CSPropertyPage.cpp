/*
 * Applies the owning sheet's font to the page once per window and has the sheet place the page at
 * each activation that finds a font pointer set.
 */
#include "widgets/sheets/CSPropertyPage.h"

#include "platform/mfc/gdi/CGdiObject.h"
#include "widgets/dialogs/CSDialogFontSettings.h"
#include "widgets/sheets/CSPropertySheet.h"

IMPLEMENT_DYNAMIC(CSPropertyPage, CPropertyPage)

CSPropertyPage::CSPropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId)
    , m_templateId(templateId)
{
}

CSPropertyPage::~CSPropertyPage() = default;

void CSPropertyPage::applyFont()
{
    // The pointer may be set before the sheet has created its font. The flag then stays clear, so
    // a later activation tries again.
    if (!m_font || !m_font->GetSafeHandle() || m_fontApplied)
        return;
    applyDialogFont(this, m_font, TRUE);
    m_fontApplied = TRUE;
}

BOOL CSPropertyPage::OnSetActive()
{
    if (m_font) {
        if (!m_fontApplied)
            applyFont();
        if (auto* sheet = dynamic_cast<CSPropertySheet*>(GetParent()))
            sheet->repositionPage(this);
    }
    return CPropertyPage::OnSetActive();
}

void CSPropertyPage::PostNcDestroy()
{
    m_fontApplied = FALSE;
    CPropertyPage::PostNcDestroy();
}
