/*
 * Lays out a property page's controls for size changes of its sheet, including changes that arrive
 * before the page has a window. setPendingSizeChange stores the change and applies it at once if
 * it can; OnSetActive applies what is still stored. Before that, the first activation grows a
 * small page to the sheet's largest template, so that both steps count from the same base.
 * PostNcDestroy resets this state for the next window.
 */
#include "widgets/resize/CSResizePropPage.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/dialogs/CDialogTemplate.h"
#include "platform/user/Painting.h"
#include "widgets/resize/CSResizeDialog.h"
#include "widgets/resize/CSResizePropSheet.h"

IMPLEMENT_DYNCREATE(CSResizePropPage, CSPropertyPageEx)

CSResizePropPage::CSResizePropPage() = default;

CSResizePropPage::CSResizePropPage(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubtitleId)
    : CSPropertyPageEx(templateId, captionId, headerTitleId, headerSubtitleId)
    , m_templateId(templateId)
{
}

CSResizePropPage::~CSResizePropPage() = default;

// Null under any other kind of parent; OnSetActive then skips the growth and the wizard placement
// but still lays out the controls.
CSResizePropSheet* CSResizePropPage::resizeSheet() const
{
    CWnd* parent = GetParent();
    return parent && parent->IsKindOf(RUNTIME_CLASS(CSResizePropSheet)) ? static_cast<CSResizePropSheet*>(parent)
                                                                         : nullptr;
}

BOOL CSResizePropPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_layoutRecorded = FALSE;
    // Controls can be registered by id only after this, because the layout looks them up in its
    // owner's window.
    m_layout.setOwner(this);
    GetWindowPlacement(&m_placement);
    return TRUE;
}

BOOL CSResizePropPage::getTemplateSize(SIZE& size) const
{
    LPCWSTR name = !m_templateName.IsEmpty() ? m_templateName.GetString()
        : m_templateId ? MAKEINTRESOURCEW(static_cast<WORD>(m_templateId)) : nullptr;
    if (!name)
        return FALSE;
    // The template is measured, not the window, so a size already given to the page does not
    // count. FALSE here means no growth at first activation.
    CDialogTemplate measured;
    return measured.Load(name) && measured.GetSizeInPixels(&size);
}

BOOL CSResizePropPage::OnSetActive()
{
    if (m_firstActivation) {
        CSResizePropSheet* sheet = resizeSheet();
        SIZE own;
        if (sheet && !m_fontApplied && getTemplateSize(own)) {
            // A smaller page grows to the largest template, and that becomes its base.
            const SIZE largest = sheet->getLargestPageTemplate();
            // Each direction grows on its own and never shrinks: a page of 200 x 150 with a
            // largest template of 260 x 140 gets dx 60 and dy 0.
            int dx = own.cx < largest.cx ? largest.cx - own.cx : 0;
            int dy = own.cy < largest.cy ? largest.cy - own.cy : 0;
            m_placement.rcNormalPosition.right += dx;
            m_placement.rcNormalPosition.bottom += dy;
            m_layout.moveControls(dx, dy, TRUE);
        }
        m_firstActivation = FALSE;
    }
    BOOL result = CSPropertyPageEx::OnSetActive();
    if (m_pendingDx || m_pendingDy) {
        CSResizePropSheet* sheet = resizeSheet();
        if (sheet && sheet->IsWizard()) {
            WINDOWPLACEMENT placement;
            GetWindowPlacement(&placement);
            RECT sheetRect;
            ::GetWindowRect(sheet->m_hWnd, &sheetRect);
            RECT& normal = placement.rcNormalPosition;
            normal.right = normal.left + (sheetRect.right - sheetRect.left);
            // The height is built from the recorded placement, not the present one, so repeated
            // activations do not add up: a recorded 200 with 40 pending gives 240 each time. The
            // width is that of the whole sheet window.
            normal.bottom = normal.top + (m_placement.rcNormalPosition.bottom - m_placement.rcNormalPosition.top) +
                m_pendingDy;
            SetWindowPlacement(&placement);
        }
        // If setPendingSizeChange has already laid out this change from the same base, the
        // rectangles come out equal and no control is moved again.
        m_layout.moveControls(m_pendingDx, m_pendingDy, FALSE);
        m_pendingDx = 0;
        m_pendingDy = 0;
    }
    return result;
}

void CSResizePropPage::PostNcDestroy()
{
    // A page window made again (the sheet run again) starts from its template:
    // no records, no change left over, and the growth to the largest page due again.
    m_layout.clear();
    m_pendingDx = 0;
    m_pendingDy = 0;
    m_firstActivation = TRUE;
    CSPropertyPageEx::PostNcDestroy();
}

// Only the first call for a window records. A later one could find controls already moved for a
// size change, take those places as the base, and so count the change twice.
void CSResizePropPage::onFontApplied()
{
    if (m_layoutRecorded)
        return;
    m_layout.recordLayout();
    GetWindowPlacement(&m_placement);
    m_layoutRecorded = TRUE;
}

// The new change replaces the stored one: 30 followed by 50 leaves 50 pending. Without a window,
// only the values are kept, for OnSetActive.
void CSResizePropPage::setPendingSizeChange(int dx, int dy, BOOL rebase)
{
    m_pendingDx = dx;
    m_pendingDy = dy;
    if (m_hWnd && IsWindow(m_hWnd))
        m_layout.moveControls(dx, dy, rebase);
}

// The record ends with the page's window, so controls must be registered again for each new one.
CSCtrlItemState* CSResizePropPage::addControl(UINT controlId, double widthFactor, double heightFactor,
                                              double moveXFactor, double moveYFactor, BOOL excludeFromErase)
{
    return m_layout.addControl(controlId, widthFactor, heightFactor, moveXFactor, moveYFactor, excludeFromErase);
}

CSCtrlItemState* CSResizePropPage::addControl(CWnd* window, double widthFactor, double heightFactor,
                                              double moveXFactor, double moveYFactor, BOOL excludeFromErase,
                                              const RECT* baseRect)
{
    return m_layout.addControl(window, widthFactor, heightFactor, moveXFactor, moveYFactor, excludeFromErase,
                               baseRect);
}

BOOL CSResizePropPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_ERASEBKGND) {
        // The base class does not get this message, as its own erase could paint over the controls
        // left out here.
        resizewindows::eraseExcluding(m_hWnd, reinterpret_cast<HDC>(wParam), &m_layout);
        *result = TRUE;
        return TRUE;
    }
    return CSPropertyPageEx::OnWndMsg(message, wParam, lParam, result);
}
