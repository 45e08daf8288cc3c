/*
 * Turns a property sheet or wizard into a window that the user can resize. Initialisation enlarges
 * the frame for the grip, anchors the frame's controls in m_layout and takes m_initialRect as the
 * zero point. After that a WM_SIZE moves the controls and passes the pages the total change since
 * that point, while the active page's window grows only by the latest step. m_initialised holds
 * back sizing, tracking limits and saving until the rectangles are filled in. A kept rectangle
 * comes back in two steps: the position during initialisation, the size through a posted WM_SIZE.
 */
#include "widgets/resize/CSResizePropSheet.h"

#include "platform/mfc/app/CWinApp.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowState.h"
#include "widgets/resize/CSResizeDialog.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSResizePropSheet, CSPropertySheetEx)

namespace {

constexpr const char16_t* resizeSheetDefaultSection = u"ResizableDialogs";
// The room for the grip, in dialog units, added to the right and the bottom.
constexpr RECT resizeSheetGripRoom{0, 0, 6, 5};
// A wizard may not be made less than this much taller than it was made.
constexpr int resizeSheetWizardExtraHeight = 50;
// The buttons of the frame, which keep to the bottom right: OK, Cancel, Help, Apply, Next, Back, Finish.
constexpr UINT resizeSheetButtons[] = {1, 2, 9, 12321, 12324, 12323, 12325};
constexpr UINT resizeSheetTopDivider = 12327;
constexpr UINT resizeSheetBottomDivider = 12326;

int resizeSheetWidth(const RECT& rect)
{
    return rect.right - rect.left;
}

int resizeSheetHeight(const RECT& rect)
{
    return rect.bottom - rect.top;
}

} // namespace

CSResizePropSheet::CSResizePropSheet(UINT captionId, CWnd* parent, UINT selectPage, HBITMAP watermark,
                                     HPALETTE palette, HBITMAP header, BOOL keepRect, LPCWSTR profileSection,
                                     LPCWSTR profileEntry, BOOL hasFinish)
    : CSPropertySheetEx(captionId, parent, selectPage, watermark, palette, header)
    , m_largestPageTemplate{0, 0}
    , m_keepRect(keepRect ? TRUE : FALSE)
    , m_profileSection(profileSection)
    , m_profileEntry(profileEntry)
{
    // The flags go into m_psh here because the sheet's window is created from that structure
    // later.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    if (hasFinish)
        m_psh.dwFlags |= PSH_WIZARDHASFINISH;
}

CSResizePropSheet::~CSResizePropSheet() = default;

// Runs from WM_CREATE and again from OnInitDialog, which clears m_frameStyled first. The styles
// are ORed in, so the repeat leaves the same frame.
void CSResizePropSheet::OnCreate()
{
    if (m_frameStyled)
        return;
    m_frameStyled = true;
    if (m_widthMayGrow || m_heightMayGrow)
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, ::GetWindowLongW(m_hWnd, GWL_STYLE) | WS_SYSMENU | WS_THICKFRAME);
}

BOOL CSResizePropSheet::OnInitDialog()
{
    // A sheet object run again starts from its new frame.
    m_layout.clear();
    // While this is FALSE, onSize ignores the size messages that the SetWindowPos calls below
    // bring about. Without it they would be measured against rectangles not yet set.
    m_initialised = FALSE;
    m_frameStyled = false;
    OnCreate();
    // The posted WM_SIZE at the end of the restore shows the window again, so it does not appear
    // at its default size first.
    if (m_keepRect)
        ::ShowWindow(m_hWnd, SW_HIDE);
    // The framework's own initialisation comes before the measuring, so whatever it does to the
    // frame is counted in m_initialRect.
    CSPropertySheetEx::OnInitDialog();
    m_layout.setOwner(this);
    RECT rect;
    ::GetWindowRect(m_hWnd, &rect);
    // MapDialogRect turns dialog units into pixels of the sheet's font: with base units of 8 by
    // 16, the room of 6 x 5 becomes 12 x 10 pixels.
    RECT room = resizeSheetGripRoom;
    ::MapDialogRect(m_hWnd, &room);
    rect.right += room.right;
    rect.bottom += room.bottom;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, resizeSheetWidth(rect), resizeSheetHeight(rect),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // This rectangle includes the grip's room. The controls are anchored against it, so a change
    // of (0, 0) means the sheet as it stands now.
    m_initialRect = rect;
    m_minimumWidth = resizeSheetWidth(rect);
    // A wizard that is 300 pixels high here gets a minimum of 350, so it opens lower than this
    // figure.
    m_minimumHeight = resizeSheetHeight(rect) + (IsWizard() ? resizeSheetWizardExtraHeight : 0);
    // The factors are width, height, horizontal move and vertical move. With 0, 0, 1, 1 a control
    // keeps its size and takes the whole change as movement: a sheet 30 wider and 20 taller
    // carries it 30 right and 20 down.
    if (resizewindows::createGrip(*this, m_gripBitmap, m_grip, m_widthMayGrow || m_heightMayGrow))
        m_layout.addControl(CSResizeGripId, 0, 0, 1, 1, TRUE);
    for (UINT button : resizeSheetButtons)
        m_layout.addControl(button, 0, 0, 1, 1, TRUE);
    if (IsWizard()) {
        m_layout.addControl(resizeSheetTopDivider, 1, 0, 0, 0, TRUE);
        m_layout.addControl(resizeSheetBottomDivider, 1, 0, 0, 1, TRUE);
        if (m_pageHeader.m_hWnd)
            m_layout.addControl(&m_pageHeader, 1, 0, 0, 0, FALSE);
    } else if (CWnd* tabs = GetTabControl()) {
        m_layout.addControl(tabs, 1, 1, 0, 0, TRUE);
    }
    // onSize copies this into m_previousRect before it measures again, so it must be valid before
    // m_initialised is set.
    m_currentRect = m_initialRect;
    if (m_keepRect) {
        // The names are settled once here, because the read below, the posted restore and the
        // write in WM_DESTROY must all use the same pair.
        if (m_profileSection.IsEmpty())
            m_profileSection = resizeSheetDefaultSection;
        if (m_profileEntry.IsEmpty())
            m_profileEntry = GetWindowText();
        if (m_profileEntry.IsEmpty())
            m_profileEntry = m_strCaption;
        ::PostMessageW(m_hWnd, WM_SIZE, CSResizeRestoreSizeType, 0);
        RECT saved;
        // Only the position is applied now. With nothing saved the sheet stays where it is, and
        // the posted message still shows it.
        if (CSResizeDialog::readProfileRect(m_profileSection, m_profileEntry, saved))
            ::SetWindowPos(m_hWnd, nullptr, saved.left, saved.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    m_initialised = TRUE;
    return TRUE;
}

// A null page is ignored. The change is handed over only once the sheet is initialised, as before
// that there is no rectangle to compare with.
void CSResizePropSheet::addPage(CSResizePropPage* page, BOOL trackSize)
{
    if (!page)
        return;
    SIZE size;
    if (trackSize && page->getTemplateSize(size)) {
        // Width and height are tracked apart: templates of 200 x 300 and 250 x 180 give 250 x 300,
        // a size that neither page has.
        m_largestPageTemplate.cx = std::max(m_largestPageTemplate.cx, size.cx);
        m_largestPageTemplate.cy = std::max(m_largestPageTemplate.cy, size.cy);
    }
    AddPage(page);
    if (m_initialised) {
        RECT rect;
        ::GetWindowRect(m_hWnd, &rect);
        const int dx = resizeSheetWidth(rect) - resizeSheetWidth(m_initialRect);
        const int dy = resizeSheetHeight(rect) - resizeSheetHeight(m_initialRect);
        if (dx || dy)
            page->setPendingSizeChange(dx, dy, FALSE);
    }
}

void CSResizePropSheet::resizePages(int dx, int dy, BOOL rebase)
{
    for (int index = 0; index < GetPageCount(); ++index) {
        CPropertyPage* page = GetPage(index);
        // The sheet may also hold ordinary pages. They are passed over, and the class check is
        // what makes the cast valid.
        if (page && page->IsKindOf(RUNTIME_CLASS(CSResizePropPage)))
            static_cast<CSResizePropPage*>(page)->setPendingSizeChange(dx, dy, rebase);
    }
}

CSCtrlItemState* CSResizePropSheet::addControl(UINT controlId, double widthFactor, double heightFactor,
                                               double moveXFactor, double moveYFactor, BOOL excludeFromErase)
{
    return m_layout.addControl(controlId, widthFactor, heightFactor, moveXFactor, moveYFactor, excludeFromErase);
}

CSCtrlItemState* CSResizePropSheet::addControl(CWnd* window, double widthFactor, double heightFactor,
                                               double moveXFactor, double moveYFactor, BOOL excludeFromErase,
                                               const RECT* baseRect)
{
    return m_layout.addControl(window, widthFactor, heightFactor, moveXFactor, moveYFactor, excludeFromErase,
                               baseRect);
}

// Adds the last step, not the total, because the page's placement already contains the earlier
// steps. For sheet widths of 400, 430 and 450 the page gains 30 and then 20, while the layout is
// given 30 and then 50.
void CSResizePropSheet::growActivePage()
{
    CPropertyPage* page = GetActivePage();
    if (!page || !page->m_hWnd || !IsWindow(page->m_hWnd))
        return;
    WINDOWPLACEMENT placement;
    if (!page->GetWindowPlacement(&placement))
        return;
    placement.rcNormalPosition.right += resizeSheetWidth(m_currentRect) - resizeSheetWidth(m_previousRect);
    placement.rcNormalPosition.bottom += resizeSheetHeight(m_currentRect) - resizeSheetHeight(m_previousRect);
    page->SetWindowPlacement(&placement);
}

void CSResizePropSheet::onSize()
{
    if (!m_initialised)
        return;
    m_previousRect = m_currentRect;
    ::GetWindowRect(m_hWnd, &m_currentRect);
    growActivePage();
    const int dx = resizeSheetWidth(m_currentRect) - resizeSheetWidth(m_initialRect);
    const int dy = resizeSheetHeight(m_currentRect) - resizeSheetHeight(m_initialRect);
    m_layout.moveControls(dx, dy, FALSE);
    resizePages(dx, dy, FALSE);
}

BOOL CSResizePropSheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_CREATE:
        *result = Default();
        if (*result != -1)
            OnCreate();
        return TRUE;
    case WM_SIZE:
        // The private size type posted by OnInitDialog, not a real size change. The SetWindowPos
        // here raises an ordinary WM_SIZE, which takes the path below and lays out controls and
        // pages.
        if (wParam == CSResizeRestoreSizeType) {
            RECT saved;
            if (CSResizeDialog::readProfileRect(m_profileSection, m_profileEntry, saved))
                ::SetWindowPos(m_hWnd, nullptr, saved.left, saved.top, resizeSheetWidth(saved),
                               resizeSheetHeight(saved),
                               SWP_NOZORDER | SWP_NOACTIVATE | (m_widthMayGrow || m_heightMayGrow ? 0 : SWP_NOSIZE));
            ::ShowWindow(m_hWnd, SW_SHOW);
            *result = 0;
            return TRUE;
        }
        *result = Default();
        onSize();
        return TRUE;
    case WM_GETMINMAXINFO:
        *result = Default();
        // Before initialisation the minimum sizes are not yet worked out, so the system's own
        // limits stand.
        if (m_initialised && lParam)
            resizewindows::boundTracking(*reinterpret_cast<MINMAXINFO*>(lParam), m_minimumWidth, m_minimumHeight,
                                         m_widthMayGrow, m_heightMayGrow);
        return TRUE;
    case WM_ERASEBKGND:
        resizewindows::eraseExcluding(m_hWnd, reinterpret_cast<HDC>(wParam), &m_layout);
        *result = TRUE;
        return TRUE;
    case WM_DESTROY:
        // The window still has its rectangle during WM_DESTROY. It is written only when its place
        // or size differs from m_initialRect.
        if (m_keepRect && m_initialised) {
            RECT rect;
            ::GetWindowRect(m_hWnd, &rect);
            if (rect != m_initialRect)
                CSResizeDialog::writeProfileRect(m_profileSection, m_profileEntry, rect);
        }
        return CSPropertySheetEx::OnWndMsg(message, wParam, lParam, result);
    case WM_COMMANDHELP: {
        // As the framework's sheet passes it on: to the page in front, nothing without one.
        CPropertyPage* page = GetActivePage();
        *result = page && page->m_hWnd ? ::SendMessageW(page->m_hWnd, WM_COMMANDHELP, wParam, lParam) : 0;
        return TRUE;
    }
    default:
        return CSPropertySheetEx::OnWndMsg(message, wParam, lParam, result);
    }
}
