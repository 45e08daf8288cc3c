// What the designer draws inside a subreport: its name in the caption's
// font and colour, placed by the object's horizontal alignment.
#include "report/objects/RDSubreportObject.h"

#include "foundation/drawing/CSPort.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/objects/RDFontColourInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"

namespace {

constexpr int32_t RightAlignment = 3;
constexpr int32_t JustifiedAlignment = 4;

} // namespace

void RDSubreportObject::drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) const
{
    CDC* dc = port.getDC();
    // A null device context, a missing caption font or a failed font selection ends the call here,
    // before the colour and mode are changed, so this exit has nothing to restore.
    if (!dc || !m_captionFontColour || port.selectFont(m_captionFontColour->getFont(), 0) != 1)
        return;
    // A caller's colour wins; NoColour falls back to the caption's own.
    const COLORREF previousColour = dc->SetTextColor(colour == NoColour ? m_captionFontColour->getColour() : colour);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    RECT bounds = getBounds();
    bounds = RECT{bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
    const RDReportObjectFormatInterface* format = getObjectFormat();
    const int32_t alignment = format ? format->getHorizontalAlignment() : 0;
    UINT textAlign = TA_CENTER;
    // Centre is the default for an alignment not matched below. Edges 100 and 301 give 401 / 2 =
    // 200, the half dropped.
    int32_t x = (bounds.left + bounds.right) / 2;
    // Justified text is anchored at the left edge, like left-aligned text.
    if (alignment == RDReportObjectFormatInterface::LeftAlignment || alignment == JustifiedAlignment) {
        textAlign = TA_LEFT;
        x = bounds.left;
    } else if (alignment == RightAlignment) {
        textAlign = TA_RIGHT;
        x = bounds.right;
    }
    const CString name = getSubreportName();
    static_cast<void>(port.drawText(x, bounds.top, 0, nullptr, name, static_cast<uint32_t>(name.GetLength()), nullptr,
        textAlign | TA_TOP, nullptr));
    // The context belongs to the port, so later drawing must find its background mode and text
    // colour as they were.
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previousColour);
}
