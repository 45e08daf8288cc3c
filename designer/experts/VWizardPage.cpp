/*
 * Ties a page to the navigation of its sheet. Leaving through Next, Back, Finish or Cancel first
 * reports the page to the sheet's leave observer; by default the first three then store its
 * values. wizardNext and wizardBack answer a page identifier, which goTo turns into a move by the
 * sheet or into the property sheet's own step. On coming to front the page hands its icon, titles
 * and buttons to the sheet.
 */
#include "designer/experts/VWizardPage.h"

#include "designer/experts/VWizardSheet.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Cursors.h"

IMPLEMENT_DYNAMIC(VWizardPage, CSResizePropPage)

VWizardPage::VWizardPage(VWizardSheet& sheet, UINT templateId, UINT titleId, UINT subtitleId, UINT pageId,
    UINT iconId)
    : CSResizePropPage(templateId, 0, titleId, subtitleId), m_sheet(sheet), m_pageId(pageId), m_iconId(iconId)
{
}

VWizardPage::~VWizardPage() = default;

UINT VWizardPage::wizardNext()
{
    store();
    return 0;
}

UINT VWizardPage::wizardBack()
{
    store();
    return 0;
}

DWORD VWizardPage::activeButtons() const
{
    const int count = m_sheet.GetPageCount();
    const int index = m_sheet.GetPageIndex(const_cast<VWizardPage*>(this));
    DWORD buttons = FinishFlag;
    // With three pages the first gets 4 + 2 = 6, the middle one 4 + 1 + 2 = 7 and the last 4 + 1 =
    // 5.
    if (index > 0)
        buttons |= BackFlag;
    if (index < count - 1)
        buttons |= NextFlag;
    return buttons;
}

void VWizardPage::setButtons(DWORD buttons)
{
    m_sheet.SetWizardButtons(buttons);
}

BOOL VWizardPage::OnSetActive()
{
    if (!CSResizePropPage::OnSetActive())
        return FALSE;
    m_sheet.setHeaderIcon(m_iconId);
    // The header and the Back and Next buttons are a wizard's; a sheet of tabs has neither.
    if (m_sheet.IsWizard()) {
        m_sheet.m_pageHeader.setTexts(nullptr, m_strHeaderTitle, m_strHeaderSubTitle);
        setButtons(activeButtons());
    }
    return TRUE;
}

LRESULT VWizardPage::goTo(UINT pageId)
{
    if (pageId == 0)
        return 0;
    (void)m_sheet.activateWizardPage(pageId);
    // An identifier that no page has ends here too: the activation fails and the current page
    // stays in front.
    return -1;
}

LRESULT VWizardPage::OnWizardBack()
{
    m_sheet.notifyPageLeft(*this);
    return goTo(wizardBack());
}

LRESULT VWizardPage::OnWizardNext()
{
    m_sheet.notifyPageLeft(*this);
    return goTo(wizardNext());
}

BOOL VWizardPage::OnWizardFinish()
{
    m_sheet.notifyPageLeft(*this);
    // Stored before the page is deactivated, so that finishHook, which runs last, finds the values
    // in place.
    store();
    (void)OnKillActive();
    m_sheet.finishHook();
    return TRUE;
}

BOOL VWizardPage::OnQueryCancel()
{
    m_sheet.notifyPageLeft(*this);
    if (m_dragging) {
        endDrag();
        return FALSE;
    }
    return TRUE;
}

HCURSOR VWizardPage::dragCursor(bool fromSourceTree, bool overDropTree)
{
    const char16_t* name = fromSourceTree == overDropTree ? (overDropTree ? u"DragDropCursor" : u"DragRemoveCursor")
                                                          : u"MoveCursor";
    return LoadCursorW(AfxGetResourceHandle(), name);
}
