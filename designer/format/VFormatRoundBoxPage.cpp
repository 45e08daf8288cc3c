/*
 * Edits a box's corner rounding and paints the preview directly on the page. m_values is the
 * shared state: an init call loads it, DoDataExchange moves it to and from the edit, and OnCmdMsg
 * updates it on the edit's change notices so that paintPreview follows the typing. The preview's
 * colours and width arrive separately through setPreviewLook, which OnSetActive calls with the box
 * page's values.
 */
#include "designer/format/VFormatRoundBoxPage.h"

#include "objects/formats/objectformats/RDAdornmentType.h"
#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <cstdlib>
#include <string>

IMPLEMENT_DYNAMIC(VFormatRoundBoxPage, CSPropertyPage)

int VFormatRoundBoxPage::initFromBox(RDBoxObject& box)
{
    m_values.loadFromBox(box);
    return 1;
}

int VFormatRoundBoxPage::initFromBoxes(const std::vector<RDReportObject*>&, const RDAdornmentType& border)
{
    m_values.loadFromBoxes(border);
    return 1;
}

void VFormatRoundBoxPage::setPreviewLook(uint32_t lineColour, uint32_t fillColour, int32_t lineWidthPixels)
{
    m_lineColour = lineColour;
    m_fillColour = fillColour;
    m_lineWidth = lineWidthPixels > 0 ? lineWidthPixels : 1;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, &m_previewRect, TRUE);
}

BOOL VFormatRoundBoxPage::OnInitDialog()
{
    const BOOL result = CSPropertyPage::OnInitDialog();
    if (HWND frame = GetDlgItem(PreviewFrameId)) {
        ::GetWindowRect(frame, &m_previewRect);
        // GetWindowRect gives screen coordinates, while painting and InvalidateRect need the
        // page's client coordinates.
        ScreenToClient(&m_previewRect);
        ::ShowWindow(frame, SW_HIDE);
    }
    return result;
}

void VFormatRoundBoxPage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    if (!exchange->m_bSaveAndValidate) {
        CString text;
        if (m_values.isSet())
            text = CString::FromUtf8(std::to_string(m_values.percent()));
        DDX_Text(exchange, RoundingEditId, text);
        return;
    }
    // The edit is read as a string first, because an empty one means no rounding and the integer
    // exchange would reject it.
    CString text;
    DDX_Text(exchange, RoundingEditId, text);
    text.TrimLeft();
    text.TrimRight();
    if (text.IsEmpty()) {
        m_values.clear();
        return;
    }
    int percent = 0;
    DDX_Text(exchange, RoundingEditId, percent);
    DDV_MinMaxInt(exchange, percent, 0, RoundBoxValues::GreatestPercent);
    (void)m_values.setPercent(percent);
}

BOOL VFormatRoundBoxPage::OnSetActive()
{
    const BOOL result = CSPropertyPage::OnSetActive();
    // Read at each activation, so that changes made on the box page in between show in the
    // preview.
    if (m_boxValues) {
        const LineBoxFormatValues& box = *m_boxValues;
        uint32_t fill = 0xFFFFFFFF;
        // A fill without a chosen colour is previewed in the window colour; any state other than
        // Set leaves the box hollow.
        if (box.fill == LineBoxFormatValues::Set)
            fill = box.fillColour == LineBoxFormatValues::ColourNotSet ? GetSysColor(COLOR_WINDOW) : box.fillColour;
        const int32_t twips = box.lineWidth == LineBoxFormatValues::WidthNotSet ? 0 : box.lineWidth;
        const uint32_t line = box.lineColour == LineBoxFormatValues::ColourNotSet ? 0 : box.lineColour;
        // Twips become pixels at 96 to the inch, rounded down: 30 twips give 2 pixels, while 10
        // give 0, which setPreviewLook raises to 1.
        setPreviewLook(line, fill, twips * 96 / 1440);
    }
    return result;
}

BOOL VFormatRoundBoxPage::OnCmdMsg(UINT id, int code)
{
    if (id == RoundingEditId && code == EN_CHANGE) {
        if (m_skipChange) {
            m_skipChange = false;
            return TRUE;
        }
        CString text;
        if (HWND edit = GetDlgItem(RoundingEditId)) {
            // One more unit makes room for the terminating null, and the resize then cuts the
            // buffer to the length really copied.
            std::u16string typed(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, u'\0');
            typed.resize(static_cast<size_t>(GetWindowTextW(edit, typed.data(), static_cast<int>(typed.size()))));
            text = CString(typed.c_str());
        }
        text.TrimLeft();
        text.TrimRight();
        // Text that does not start with a number converts to 0. A percentage that setPercent
        // refuses returns below without repainting the preview.
        const int percent = text.IsEmpty() ? -1 : std::atoi(text.ToUtf8().c_str());
        if (text.IsEmpty())
            m_values.clear();
        else if (!m_values.setPercent(percent))
            return TRUE;
        ::InvalidateRect(m_hWnd, &m_previewRect, TRUE);
        return TRUE;
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}

BOOL VFormatRoundBoxPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_PAINT) {
        paintPreview();
        *result = 0;
        return TRUE;
    }
    return CSPropertyPage::OnWndMsg(message, wParam, lParam, result);
}

void VFormatRoundBoxPage::paintPreview()
{
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint stay paired even without a CDC, since they validate the update
    // region and WM_PAINT would otherwise keep coming.
    HDC hdc = BeginPaint(m_hWnd, &paint);
    if (CDC* dc = hdc ? CDC::FromHandle(hdc) : nullptr) {
        CPen pen(PS_SOLID, m_lineWidth, static_cast<COLORREF>(m_lineColour & 0xFFFFFF));
        CBrush fill(static_cast<COLORREF>(m_fillColour & 0xFFFFFF));
        CGdiObject* oldPen = dc->SelectObject(&pen);
        CGdiObject* oldBrush = m_fillColour == 0xFFFFFFFF ? dc->SelectStockObject(HOLLOW_BRUSH) : dc->SelectObject(&fill);
        const int corner = m_values.previewPixels();
        const RECT& r = m_previewRect;
        if (corner > 0)
            dc->RoundRect(r.left, r.top, r.right, r.bottom, corner, corner);
        else
            dc->Rectangle(r.left, r.top, r.right, r.bottom);
        // The old objects go back before pen and fill are destroyed, as GDI does not delete an
        // object still selected into a device context.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    EndPaint(m_hWnd, &paint);
}
