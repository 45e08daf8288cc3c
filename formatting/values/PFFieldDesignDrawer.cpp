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
#include "objects/text/FieldSampleText.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"

#include <cstring>

namespace {

// A sample of each integer, number and currency type, in the layout the
// formatted value reads (numbers and currencies as hundredths).
bool sampleNumber(int32_t valueType, uint64_t& storage)
{
    switch (valueType) {
    case 0: storage = static_cast<uint64_t>(static_cast<int8_t>(55)); return true;
    case 1: storage = 55; return true;
    case 2:
    case 3: storage = 5555; return true;
    case 4:
    case 5: storage = 55555; return true;
    case 6:
    case 7: {
        const double hundredths = 555556.0;
        static_assert(sizeof(hundredths) == sizeof(storage));
        std::memcpy(&storage, &hundredths, sizeof(storage));
        return true;
    }
    default: return false;
    }
}

class FieldDesignDrawer : public RDFieldDesignDrawer {
public:
    uint32_t drawDesignText(CSPort& port, const RECT& rect, const RDFieldObject& object, const CString* name,
        uint32_t alignment, uint32_t colour) override
    {
        CDC* dc = port.getDC();
        const RDFieldDefinition* field = object.getField();
        if (!dc || !field)
            return ReportError(Status::NotSupported);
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
        uint64_t number = 0;
        if (name) {
            status = value.formatString(*name, objectFormat, fieldFormat, alignment);
        } else if (sampleNumber(valueType, number)) {
            status = value.format(valueType, static_cast<uint32_t>(objectFormat.getHorAlignment()), 0, &number,
                fieldFormat, 1);
        } else {
            const uint32_t sampleAlignment = objectFormat.getHorAlignment() != 0
                ? static_cast<uint32_t>(objectFormat.getHorAlignment())
                : 1;
            status = value.formatString(FieldSampleText(valueType, field->getValueLength()), objectFormat, fieldFormat,
                sampleAlignment);
        }
        if (status)
            return status;
        PortTextSurface surface(port, fontColour ? fontColour->getFont() : object.getFieldFont());
        if (!surface.selectFont())
            return ReportError(Status::NoSystemResources);
        const COLORREF shown = colour != 0xFFFFFFFF ? colour : (fontColour ? fontColour->getColour() : 0);
        const COLORREF previousColour = dc->SetTextColor(shown);
        const int previousMode = dc->SetBkMode(TRANSPARENT);
        const int32_t box[4] = {rect.left, rect.top, rect.right, rect.bottom};
        int32_t drawn[4] = {};
        value.draw(surface, box, drawn);
        dc->SetBkMode(previousMode);
        dc->SetTextColor(previousColour);
        return Status::Ok;
    }
};

} // namespace

RDFieldDesignDrawer* InstallFieldDesignDrawer()
{
    static FieldDesignDrawer drawer;
    SetFieldDesignDrawer(&drawer);
    return &drawer;
}
