/*
 * Gives a page its sheet's font once per window and has the sheet place it on activation, but only
 * after that font has a handle. Created on its own by template id, the page instead gets the
 * substituted font through a changed copy of its template.
 */
#include "widgets/sheets/CSPropertyPageEx.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/dialogs/CDialogTemplate.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "widgets/dialogs/CSDialogFontSettings.h"
#include "widgets/sheets/CSPropertySheetEx.h"

IMPLEMENT_DYNAMIC(CSPropertyPageEx, CPropertyPage)

CSPropertyPageEx::CSPropertyPageEx() = default;

CSPropertyPageEx::CSPropertyPageEx(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId)
    : CPropertyPage(templateId, captionId, headerTitleId, headerSubTitleId)
{
}

CSPropertyPageEx::~CSPropertyPageEx() = default;

BOOL CSPropertyPageEx::Create(UINT templateId, CWnd* parent)
{
    CDialogTemplate copy;
    // A template that cannot be loaded falls back to the ordinary creation, just as when
    // substitution is off.
    if (!CSDialogFontSettings::substitutionOn() || !copy.Load(MAKEINTRESOURCEW(static_cast<WORD>(templateId))))
        return CDialog::Create(templateId, parent);
    copy.SetFont(GetDialogFontName(), CSDialogFontSettings::pointSize());
    // Detach hands the memory block to this method, which frees it once the window has been made
    // or has failed.
    HGLOBAL block = copy.Detach();
    BOOL made = CreateIndirect(block, parent);
    GlobalFree(block);
    return made;
}

BOOL CSPropertyPageEx::Create(LPCWSTR templateName, CWnd* parent)
{
    return CDialog::Create(templateName, parent);
}

void CSPropertyPageEx::applyFont()
{
    if (!m_font || !m_font->GetSafeHandle() || m_fontApplied)
        return;
    auto* sheet = dynamic_cast<CPropertySheet*>(GetParent());
    applyDialogFont(this, m_font, sheet && sheet->IsWizard() ? TRUE : FALSE);
    // The flag is set before the hook runs, so a subclass that calls applyFont from onFontApplied
    // returns at once instead of recursing.
    m_fontApplied = TRUE;
    onFontApplied();
}

BOOL CSPropertyPageEx::OnSetActive()
{
    if (m_font && m_font->GetSafeHandle()) {
        if (!m_fontApplied)
            applyFont();
        if (auto* sheet = dynamic_cast<CSPropertySheetEx*>(GetParent()))
            sheet->repositionPage(this);
    }
    return CPropertyPage::OnSetActive();
}

void CSPropertyPageEx::onFontApplied() {}

void CSPropertyPageEx::PostNcDestroy()
{
    m_fontApplied = FALSE;
    CPropertyPage::PostNcDestroy();
}
