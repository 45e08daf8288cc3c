/*
 * Runs a modal editor for grid line settings in which m_values holds the state and the controls
 * mirror it. A click, list choice or picked colour goes to m_values first, and showValues then
 * rewrites the controls and invalidates the preview. A change of line goes through refreshForLine,
 * which selects it in m_values before showing it. Painting and hit testing both derive their zoom
 * from m_previewRect, which OnInitDialog sets; until then it is empty and no click can land in it.
 */
#include "designer/format/VGridLinesFormatDialog.h"

#include "foundation/drawing/CSPort.h"
#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Painting.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(VGridLinesFormatDialog, CSDialog)

namespace {

constexpr COLORREF gridLinesPreviewBackground = 0xFFFFFF;
constexpr int gridLinesDoubleStyle = 2;
constexpr int gridLinesNoneStyle = 0;
// The miniature grid's extent in twips, its margins included.
constexpr int32_t gridLinesSampleWidth = 5400;
constexpr int32_t gridLinesSampleHeight = 3600;

// The zoom (numerator, denominator) at which the miniature grid fits
// `preview` (pixels) on `dc`.
std::pair<uint16_t, uint16_t> gridLinesZoom(CDC* dc, const RECT& preview)
{
    // Unmapping without a zoom measures the preview in plain twips, the unit of the sample extent.
    // The floor of 1 below keeps an empty preview from giving a zero numerator.
    const CSPort plain(dc);
    const RECT twips = plain.unmapRect(preview, false);
    const int32_t width = std::max<int32_t>(twips.right - twips.left, 1);
    const int32_t height = std::max<int32_t>(twips.bottom - twips.top, 1);
    // The tighter side sets the zoom, found by cross-multiplying in 64 bits. A preview of 2700 by
    // 2400 twips compares 2700 * 3600 = 9720000 with 2400 * 5400 = 12960000, so the width decides:
    // the zoom is 2700/5400, one half, and the sample's height of 3600 takes 1800 of the 2400.
    const bool byWidth = static_cast<int64_t>(width) * gridLinesSampleHeight
        <= static_cast<int64_t>(height) * gridLinesSampleWidth;
    // Both zoom terms are 16 bits wide; without the cap a side of 65536 would wrap to 0.
    const int32_t num = std::min<int32_t>(byWidth ? width : height, 0xFFFF);
    return {static_cast<uint16_t>(num), static_cast<uint16_t>(byWidth ? gridLinesSampleWidth : gridLinesSampleHeight)};
}

CString gridLinesString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

VGridLinesFormatDialog::VGridLinesFormatDialog(const RDGridObjectFormattingOptions& options, uint16_t showGridLines,
    CWnd* parent, bool grandTotalLinesOffered)
    : CSDialog(TemplateId, parent), m_values(options, showGridLines, grandTotalLinesOffered)
{
}

bool VGridLinesFormatDialog::isChecked(int id) const
{
    return SendDlgItemMessageW(m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void VGridLinesFormatDialog::setChecked(int id, bool checked)
{
    // BM_SETCHECK sends no BN_CLICKED, so showValues can set the boxes without coming back into
    // OnCmdMsg.
    SendDlgItemMessageW(m_hWnd, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void VGridLinesFormatDialog::enable(int id, bool enabled)
{
    if (HWND control = GetDlgItem(id))
        ::EnableWindow(control, enabled ? TRUE : FALSE);
}

void VGridLinesFormatDialog::show(int id, bool shown)
{
    if (HWND control = GetDlgItem(id))
        ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

BOOL VGridLinesFormatDialog::OnInitDialog()
{
    const BOOL result = CSDialog::OnInitDialog();
    m_lineList.SubclassDlgItem(LineListId, this);
    m_styleList.SubclassDlgItem(StyleListId, this);
    m_widthList.SubclassDlgItem(WidthListId, this);
    m_colourPicker.SubclassDlgItem(ColourPickerId, this);
    for (UINT id = FirstStyleNameId; id < FirstStyleNameId + 5; ++id)
        m_styleList.AddString(gridLinesString(id).GetString());
    // Double and None are not offered for grid lines.
    m_styleList.DeleteString(gridLinesDoubleStyle);
    // The higher index goes first: removing 0 before it would have shifted Double to 1. Of the
    // five names added, 1, 3 and 4 remain, now at 0, 1 and 2.
    m_styleList.DeleteString(gridLinesNoneStyle);
    for (UINT id = FirstWidthNameId; id < FirstWidthNameId + GridLinesFormatValues::WidthCount; ++id)
        m_widthList.AddString(gridLinesString(id).GetString());
    m_widthList.SetCurSel(0);
    // A row's position is the line number that refreshForLine passes to selectLine, so the names
    // must go in by the order of LineNameIds: row 6 shows string 24320.
    for (UINT id : LineNameIds)
        m_lineList.AddString(gridLinesString(id).GetString());
    m_lineList.SetCurSel(0);
    setChecked(ShowGridLinesId, m_values.showGridLines());
    if (HWND preview = GetDlgItem(PreviewId)) {
        ::GetWindowRect(preview, &m_previewRect);
        // GetWindowRect gives screen coordinates, while painting, invalidating and click tests use
        // client ones.
        ScreenToClient(&m_previewRect);
        // The dialog paints the preview where the frame was.
        ::ShowWindow(preview, SW_HIDE);
    }
    refreshForLine();
    // A stored style the list lacks becomes single.
    m_values.chooseStyle(m_values.styleIndex());
    showValues();
    return result;
}

void VGridLinesFormatDialog::updateEnables()
{
    const bool offered = m_values.grandTotalLinesOffered();
    enable(ShortFrameId, m_values.lineOptionsEnabled());
    enable(TallFrameId, m_values.lineOptionsEnabled());
    enable(DrawId, m_values.lineOptionsEnabled());
    enable(GrandTotalOnlyId, m_values.grandTotalOnlyEnabled());
    for (int id : {StyleListId, StyleLabelId, ColourPickerId, ColourLabelId})
        enable(id, m_values.styleAndColourEnabled());
    enable(WidthListId, m_values.widthEnabled());
    enable(WidthLabelId, m_values.widthEnabled());
    // The tall frame and the grand-total box come as a pair; otherwise the short frame takes their
    // place, so only one frame is shown at a time.
    show(GrandTotalOnlyId, offered);
    show(TallFrameId, offered);
    show(ShortFrameId, !offered);
}

void VGridLinesFormatDialog::showValues()
{
    setChecked(ShowGridLinesId, m_values.showGridLines());
    setChecked(DrawId, m_values.drawChecked());
    setChecked(GrandTotalOnlyId, m_values.grandTotalOnlyChecked());
    m_styleList.SetCurSel(m_values.styleIndex());
    m_widthList.SetCurSel(m_values.widthIndex());
    m_colourPicker.setColour(m_values.colour());
    updateEnables();
    // The rectangle is empty as long as OnInitDialog has found no preview control, and then there
    // is nothing to repaint.
    if (!IsRectEmpty(&m_previewRect))
        ::InvalidateRect(m_hWnd, &m_previewRect, TRUE);
}

void VGridLinesFormatDialog::refreshForLine()
{
    m_values.selectLine(m_lineList.GetCurSel());
    showValues();
}

BOOL VGridLinesFormatDialog::OnCmdMsg(UINT id, int code)
{
    if (id == LineListId && code == LBN_SELCHANGE) {
        refreshForLine();
        return TRUE;
    }
    if (code == BN_CLICKED && (id == ShowGridLinesId || id == DrawId || id == GrandTotalOnlyId)) {
        const bool checked = isChecked(static_cast<int>(id));
        if (id == ShowGridLinesId)
            m_values.clickShowGridLines(checked);
        else if (id == DrawId)
            m_values.clickDraw(checked);
        else
            m_values.clickGrandTotalOnly(checked);
        showValues();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && (id == StyleListId || id == WidthListId)) {
        if (id == StyleListId)
            m_values.chooseStyle(m_styleList.GetCurSel());
        else
            m_values.chooseWidth(m_widthList.GetCurSel());
        showValues();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

BOOL VGridLinesFormatDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_COLOUR_CHANGED:
        m_values.chooseColour(static_cast<uint32_t>(wParam));
        showValues();
        *result = 0;
        return TRUE;
    // The casts through int16_t keep the sign: a low word of 0xFFFF is -1, not 65535. The break
    // lets the base class handle the click as well.
    case WM_LBUTTONDOWN:
        clickAt(POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))});
        break;
    case WM_PAINT:
        paintPreview();
        *result = 0;
        return TRUE;
    default:
        break;
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}

void VGridLinesFormatDialog::paintPreview()
{
    PAINTSTRUCT paint{};
    HDC hdc = BeginPaint(m_hWnd, &paint);
    if (CDC* dc = hdc ? CDC::FromHandle(hdc) : nullptr) {
        dc->FillSolidRect(&m_previewRect, gridLinesPreviewBackground);
        const auto [num, den] = gridLinesZoom(dc, m_previewRect);
        CSPort port(dc, num, den);
        const RECT sample = port.unmapRect(m_previewRect, false);
        m_values.options().drawSample(port, sample, m_values.selectedLine(), m_values.grandTotalOnly());
    }
    EndPaint(m_hWnd, &paint);
}

void VGridLinesFormatDialog::clickAt(POINT point)
{
    if (!PtInRect(&m_previewRect, point))
        return;
    HDC hdc = GetDC(m_hWnd);
    int32_t line = -1;
    if (CDC* dc = hdc ? CDC::FromHandle(hdc) : nullptr) {
        // Zoom and sample rectangle are worked out as in paintPreview; if the two differed, a
        // click could pick a line other than the one drawn under it.
        const auto [num, den] = gridLinesZoom(dc, m_previewRect);
        CSPort port(dc, num, den);
        const RECT sample = port.unmapRect(m_previewRect, false);
        // unmapRect takes rectangles, so the point travels as one with equal corners.
        const RECT at = port.unmapRect(RECT{point.x, point.y, point.x, point.y}, false);
        line = m_values.options().hitTestSample(port, sample, POINT{at.left, at.top});
    }
    if (hdc)
        ReleaseDC(m_hWnd, hdc);
    if (line < 0 || line == m_values.selectedLine())
        return;
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the refresh has to be called here.
    m_lineList.SetCurSel(line);
    refreshForLine();
}
