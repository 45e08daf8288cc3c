/*
 * Keeps one process-wide font choice and turns it into two layout factors by measuring the chosen
 * font and the designer's own on the same display context. Setting a font stores it first and then
 * measures, and a failed measurement leaves both factors at 1.
 */
#include "automation/designer/DialogFontSettings.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiTypes.h"

#include <algorithm>
#include <new>

namespace {

// The average character width and the height of a font on the display, in
// pixels; false when it cannot be measured.
bool measureDialogFont(HDC display, const CString& face, int16_t pointSize, SIZE& units)
{
    LOGFONTW font{};
    // A negative height asks for the character height without internal leading; 9 points at 96
    // dots per inch give -12.
    font.lfHeight = -MulDiv(pointSize, GetDeviceCaps(display, LOGPIXELSY), 72);
    font.lfWeight = 400;
    // At most 31 characters are copied, so the zeroed structure keeps its closing null.
    const size_t length = std::min<size_t>(face.str().size(), 31);
    std::copy_n(face.str().data(), length, font.lfFaceName);
    HFONT made = CreateFontIndirectW(&font);
    if (!made)
        return false;
    HGDIOBJ previous = SelectObject(display, made);
    TEXTMETRICW metrics{};
    // Zero sizes count as failure because the caller divides by them.
    const bool measured = GetTextMetricsW(display, &metrics) && metrics.tmAveCharWidth > 0 && metrics.tmHeight > 0;
    // The font must be out of the context before it is deleted.
    SelectObject(display, previous);
    DeleteObject(made);
    units = SIZE{metrics.tmAveCharWidth, metrics.tmHeight};
    return measured;
}

} // namespace

DialogFontSettings* DialogFontSettings::getInstance()
{
    // Made once; if that allocation fails, later calls return null too.
    static DialogFontSettings* const instance = new (std::nothrow) DialogFontSettings;
    return instance;
}

void DialogFontSettings::setFont(const CString& faceName, int16_t pointSize)
{
    m_faceName = faceName;
    m_pointSize = pointSize;
    m_hasFace = true;
    updateScaleFactors();
}

void DialogFontSettings::updateScaleFactors()
{
    // Resetting first keeps factors of an earlier font from surviving a failure below.
    m_horizontalScale = 1.0;
    m_verticalScale = 1.0;
    HDC display = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
    if (!display)
        return;
    SIZE designer{0, 0};
    SIZE given{0, 0};
    if (m_pointSize > 0 && measureDialogFont(display, CString(u"MS Shell Dlg"), DesignerPointSize, designer)
        && measureDialogFont(display, m_faceName, m_pointSize, given)) {
        // The cast keeps the fraction: widths of 7 against 6 give about 1.17, where integer
        // division would give 1.
        m_horizontalScale = static_cast<double>(given.cx) / designer.cx;
        m_verticalScale = static_cast<double>(given.cy) / designer.cy;
    }
    DeleteDC(display);
}
