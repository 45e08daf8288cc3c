// What the designer draws of every object on its own: the border, the
// corner marks that show where an object without border lines ends, and
// the object's name in place of its content when the view asks for names.
#include "report/objects/RDReportObject.h"

#include "foundation/drawing/CSPort.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/strings/CSString.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"

namespace {

// The font new text objects start with, in which names are shown.
LogicalFont* nameFont(RDReportDefinition* definition)
{
    FontManager* fonts = definition ? definition->getFontManager() : nullptr;
    return fonts ? fonts->getFont(CString(u"Arial"), 0x20, 2, 200, 0, 0, 0, 400) : nullptr;
}

} // namespace

void RDReportObject::draw(CSPort& port, int32_t dx, int32_t dy, bool selected) const
{
    const RDDesignerOptions options = GetDesignerOptions();
    // A hidden object shows in the suppressed colours; a visibility that
    // a formula decides counts as shown.
    const RDReportObjectFormatInterface* format = getObjectFormat();
    const bool suppressed = selected || (format && !format->isObjectVisible());
    const RECT bounds = getBounds();
    const RECT moved{bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
    if (m_border) {
        if (suppressed)
            m_border->drawDesignBorder(moved, port, options.suppressedFieldTextColour, options.suppressedFieldBackColour);
        else
            m_border->drawDesignBorder(moved, port, OwnColours, OwnColours);
    }
    if (!isLineObject())
        drawCornerMarks(port, dx, dy, suppressed ? options.suppressedFieldTextColour : 0);
    auto* self = const_cast<RDReportObject*>(this);
    if (!options.showObjectsNames) {
        self->drawDesignContent(port, dx, dy, suppressed ? options.suppressedFieldTextColour : OwnColours);
        return;
    }
    CDC* dc = port.getDC();
    if (!dc || port.selectFont(nameFont(getReportDefinition()), 0) != 1)
        return;
    const COLORREF previousColour = dc->SetTextColor(suppressed ? options.suppressedFieldTextColour : 0);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const CString name = self->getName();
    static_cast<void>(port.drawText((moved.left + moved.right) / 2, moved.top, 0, nullptr, name,
        static_cast<uint32_t>(name.GetLength()), nullptr, TA_CENTER | TA_TOP, nullptr));
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previousColour);
}

void RDReportObject::drawCornerMarks(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) const
{
    CDC* dc = port.getDC();
    if (!dc)
        return;
    RECT outer = getOuterBounds();
    RECT moved{outer.left + dx, outer.top + dy, outer.right + dx, outer.bottom + dy};
    RECT device = port.mapRect(moved, true);
    auto open = [this](RDAdornmentTypeInterface::Side side) {
        return !m_border || m_border->getLineStyle(side) == RDAdornmentTypeInterface::NoLine;
    };
    bool leftOpen = open(RDAdornmentTypeInterface::Left);
    bool rightOpen = open(RDAdornmentTypeInterface::Right);
    bool topOpen = open(RDAdornmentTypeInterface::Top);
    bool bottomOpen = open(RDAdornmentTypeInterface::Bottom);
    // Each corner pixel with two more along each side, pointing inwards.
    auto mark = [&](int32_t x, int32_t y, int32_t stepX, int32_t stepY) {
        dc->SetPixel(x, y, colour);
        dc->SetPixel(x + stepX, y, colour);
        dc->SetPixel(x + 2 * stepX, y, colour);
        dc->SetPixel(x, y + stepY, colour);
        dc->SetPixel(x, y + 2 * stepY, colour);
    };
    int32_t lastX = device.right - 1;
    int32_t lastY = device.bottom - 1;
    if (leftOpen && topOpen)
        mark(device.left, device.top, 1, 1);
    if (rightOpen && topOpen)
        mark(lastX, device.top, -1, 1);
    if (leftOpen && bottomOpen)
        mark(device.left, lastY, 1, -1);
    if (rightOpen && bottomOpen)
        mark(lastX, lastY, -1, -1);
}
