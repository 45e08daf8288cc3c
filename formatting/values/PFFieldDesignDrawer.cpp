/*
 * Draws a field in design view, as its name or as a sample value, through the same formatted value
 * that real data goes through. The installed drawer holds no state, so each call builds its own
 * formatted value and text surface. Formatting comes first, then font selection, then drawing, and
 * a failure in the first two steps returns before the device context's colour or background mode
 * is touched.
 */
#include "formatting/values/PFFieldDesignDrawer.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldDesignDrawing.h"
#include "fields/objects/RDFieldObject.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "formatting/values/PortTextSurface.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"


namespace {

class FieldDesignDrawer : public RDFieldDesignDrawer {
public:
    uint32_t drawDesignText(CSPort& port, const RECT& rect, const RDFieldObject& object, const CString* name,
        uint32_t alignment, uint32_t colour) override
    {
        CDC* dc = port.getDC();
        const RDFieldDefinition* field = object.getField();
        if (!dc || !field)
            return ReportError(Status::NotSupported);
        // The local defaults must outlive the references bound below, which use them when the
        // object has no format of the expected class.
        const RDFieldFormat defaults;
        const auto* ownFormat = dynamic_cast<const RDFieldFormat*>(object.getFieldFormat());
        const RDFieldFormat& fieldFormat = ownFormat ? *ownFormat : defaults;
        const RDReportObjectFormatInstance defaultObjectFormat;
        const auto* ownObjectFormat = dynamic_cast<const RDReportObjectFormatInstance*>(object.getObjectFormat());
        const RDReportObjectFormatInstance& objectFormat = ownObjectFormat ? *ownObjectFormat : defaultObjectFormat;
        const auto* fontColour = dynamic_cast<const RDFontColour*>(object.getFontColour());

        PFFormattedFieldValue value;
        uint32_t status = 0;
        const int32_t valueType = field->getValueType();
        if (name)
            status = value.formatString(*name, objectFormat, fieldFormat, alignment);
        else
            status = value.formatSampleText(valueType, field->getValueLength(), objectFormat, fieldFormat);
        if (status)
            return status;
        // The field's own font is used only when the object carries no font colour.
        PortTextSurface surface(port, fontColour ? fontColour->getFont() : object.getFieldFont());
        if (!surface.selectFont())
            return ReportError(Status::NoSystemResources);
        // 0xFFFFFFFF means that the caller gives no colour; the font colour's is taken then, or 0,
        // black.
        const COLORREF shown = colour != 0xFFFFFFFF ? colour : (fontColour ? fontColour->getColour() : 0);
        const COLORREF previousColour = dc->SetTextColor(shown);
        const int previousMode = dc->SetBkMode(TRANSPARENT);
        const int32_t box[4] = {rect.left, rect.top, rect.right, rect.bottom};
        int32_t drawn[4] = {};
        value.draw(surface, box, drawn);
        // The device context belongs to the port, so its mode and colour are put back for whatever
        // is drawn next.
        dc->SetBkMode(previousMode);
        dc->SetTextColor(previousColour);
        return Status::Ok;
    }
};

} // namespace

RDFieldDesignDrawer* InstallFieldDesignDrawer()
{
    // A function-local static lives until the process ends, so the registered pointer stays valid
    // and installing again registers the same drawer.
    static FieldDesignDrawer drawer;
    SetFieldDesignDrawer(&drawer);
    return &drawer;
}
