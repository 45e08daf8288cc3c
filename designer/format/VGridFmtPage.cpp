/*
 * Keeps one style index that the list rows, the preview picture and the applying of a style share.
 * A pick in the list changes the index and reloads the bitmap, which the next WM_PAINT stretches
 * into the rectangle measured in OnInitDialog. Whenever the window is shown, the page notes
 * whether it stands on the custom entry, and applyStyle later uses that note to decide whether to
 * ask first. commitStyle runs applyStyle and hands the resulting index to the host unless the page
 * is detached.
 */
#include "designer/format/VGridFmtPage.h"

#include "analysis/grid/BuiltInGridStyles.h"
#include "analysis/grid/RDGridStyleBuilder.h"
#include "foundation/drawing/SysColorBitmap.h"
#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(VGridFmtPage, VWizardPageDialog)

VGridFmtPage::VGridFmtPage(CWnd* host) : VWizardPageDialog(TemplateId, host), m_host(host) {}

VGridFmtPage::~VGridFmtPage()
{
    if (m_preview)
        DeleteObject(m_preview);
}

void VGridFmtPage::setReportDefinition(RDReportDefinition* definition)
{
    if (definition)
        m_fontManager = definition->getFontManager();
}

uint32_t VGridFmtPage::applyStyle()
{
    // The flag is set only in shown(), so a page whose window was never shown goes straight to the
    // builder.
    if (m_customisedOnEntry && m_styleIndex != CustomStyle) {
        CString text;
        text.LoadString(ReplaceCustomQuestionId);
        CString caption;
        getCaption(caption);
        const int answer = MessageBoxW(m_hWnd, text.GetString(), caption.GetString(),
            MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
        if (answer != IDYES) {
            // A No counts as success with nothing applied; commitStyle then reads the index set
            // here and stores 18, not the style that was picked.
            m_styleIndex = CustomStyle;
            if (m_styleList.m_hWnd)
                m_styleList.SetCurSel(static_cast<int>(CustomStyle));
            return 0;
        }
    }
    // The page itself is the set of style operations through which the builder works on the grid.
    RDGridStyleBuilder builder(*this, m_fontManager);
    return builder.applyStyle(m_styleIndex);
}

uint32_t VGridFmtPage::commitStyle()
{
    const uint32_t status = applyStyle();
    if (!m_detached)
        storeHostStyleIndex(m_styleIndex);
    return status;
}

BOOL VGridFmtPage::OnInitDialog()
{
    const BOOL result = VWizardPageDialog::OnInitDialog();
    m_styleList.SubclassDlgItem(StyleListId, this);
    m_styleList.ResetContent();
    // The bound is inclusive, giving rows 0 to 18 with the custom entry last. A row's position
    // serves as its style index everywhere in this class, so the rows must stay in this order.
    for (uint32_t index = 0; index <= CustomStyle; ++index) {
        CString name;
        name.LoadString(BuiltInGridStyles::FirstNameId + index);
        m_styleList.AddString(name.GetString());
    }
    if (HWND frame = GetDlgItem(PreviewFrameId)) {
        ::GetWindowRect(frame, &m_previewRect);
        // GetWindowRect answers in screen coordinates, while painting and invalidating need client
        // ones.
        ScreenToClient(&m_previewRect);
    }
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the preview has to be brought up by the explicit
    // call that follows.
    m_styleList.SetCurSel(static_cast<int>(m_styleIndex));
    showPreview();
    return result;
}

void VGridFmtPage::showPreview()
{
    if (m_preview) {
        DeleteObject(m_preview);
        m_preview = nullptr;
    }
    // The frame and its text show for "Custom" only; another style shows
    // its picture in their place.
    const bool custom = m_styleIndex == CustomStyle;
    for (int id : {PreviewFrameId, CustomTextId}) {
        if (HWND control = GetDlgItem(id))
            ::ShowWindow(control, custom ? SW_SHOW : SW_HIDE);
    }
    if (!custom) {
        // Picture ids run parallel to the style indexes: style 3 loads bitmap 16847.
        m_preview = LoadBitmapResource(AfxGetResourceHandle(),
            MAKEINTRESOURCEW(static_cast<WORD>(FirstPreviewBitmapId + m_styleIndex)));
        if (!m_preview)
            return;
        BITMAP bitmap{};
        GetObjectW(m_preview, sizeof bitmap, &bitmap);
        m_previewSize = SIZE{bitmap.bmWidth, bitmap.bmHeight};
    }
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, &m_previewRect, TRUE);
}

void VGridFmtPage::paintPreview()
{
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint run even without a picture, because they validate the window;
    // otherwise WM_PAINT would keep coming.
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc && m_preview) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = source ? SelectObject(source, m_preview) : nullptr;
        if (old) {
            StretchBlt(dc, m_previewRect.left, m_previewRect.top, m_previewRect.right - m_previewRect.left,
                m_previewRect.bottom - m_previewRect.top, source, 0, 0, m_previewSize.cx, m_previewSize.cy, SRCCOPY);
            // The bitmap must leave the memory DC before that is deleted, since showPreview and
            // the destructor delete the bitmap and GDI refuses this while it is selected.
            SelectObject(source, old);
        }
        if (source)
            DeleteDC(source);
    }
    EndPaint(m_hWnd, &paint);
}

void VGridFmtPage::shown()
{
    m_styleList.SetFocus();
    m_customisedOnEntry = m_styleIndex == CustomStyle ? 1 : 0;
    if (m_customisedOnEntry) {
        m_styleList.SetCurSel(static_cast<int>(CustomStyle));
        showPreview();
    }
}

void VGridFmtPage::OnCancel()
{
    // The host gets the cancel as if its own button had been pressed; the page does not close
    // itself.
    if (!m_detached && m_host && m_host->m_hWnd)
        ::SendMessageW(m_host->m_hWnd, WM_COMMAND, IDCANCEL, 0);
}

BOOL VGridFmtPage::OnCmdMsg(UINT id, int code)
{
    if (id == StyleListId && code == LBN_SELCHANGE) {
        const int selected = m_styleList.GetCurSel();
        // GetCurSel gives LB_ERR (-1) when no row is selected; the index then stays as it was.
        if (selected >= 0) {
            m_styleIndex = static_cast<uint32_t>(selected);
            showPreview();
        }
        return TRUE;
    }
    return VWizardPageDialog::OnCmdMsg(id, code);
}

BOOL VGridFmtPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_PAINT) {
        paintPreview();
        *result = 0;
        return TRUE;
    }
    const BOOL handled = VWizardPageDialog::OnWndMsg(message, wParam, lParam, result);
    if (message == WM_SHOWWINDOW && wParam)
        shown();
    return handled;
}
