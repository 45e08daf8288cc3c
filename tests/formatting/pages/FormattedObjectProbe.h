#pragma once
// A formatted object for the tests of objects, sections and pages: it
// paints its bounds in one colour, searches a text of its own, copies
// itself unless told not to, and can be made to repeat on horizontal pages.
#include "formatting/pages/PFFormattedReportObject.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/objects/RDReportObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pagestest {

class ObjectProbe : public PFFormattedReportObjectBase {
public:
    ObjectProbe(RDReportObject* object, PFFormattedSection* section, RECT bounds)
        : PFFormattedReportObjectBase(object, section)
    {
        x = bounds.left;
        y = bounds.top;
        width = bounds.right - bounds.left;
        height = bounds.bottom - bounds.top;
        auto* shown = new RDReportObjectFormatInstance;
        shown->setKeepObjectTogether(0);
        setObjectFormat(shown);
        computeContentRect();
    }
    ObjectProbe(const ObjectProbe&) = default;

    uint32_t draw(CSPort& port, const RECT*, int32_t xOrigin, int32_t yOrigin, uint16_t, uint16_t) override
    {
        drawnAt.push_back(POINT{xOrigin + x, yOrigin + y});
        if (CDC* dc = port.getDC()) {
            const RECT area = port.mapRect(RECT{xOrigin + x, yOrigin + y, xOrigin + x + width, yOrigin + y + height},
                true);
            dc->FillSolidRect(&area, fill);
        }
        // A draw may move the object; the section puts it back.
        y += 7;
        return drawStatus;
    }
    // A record of its own (tag 90) holding its x.
    uint32_t writeToArchive(CSRecordArchive& archive, int32_t, int32_t) override
    {
        if (const uint32_t status = archive.beginRecord(ProbeRecord, 0x550, 1))
            return status;
        if (const uint32_t status = archive.writePackedLong(x))
            return status;
        return archive.endRecord();
    }
    bool isFieldObject() const override { return field; }
    // The first match of the probe's text at or after `found`.
    bool findText(const CString& request, uint32_t& found, uint16_t, int32_t, int32_t) override
    {
        ++searches;
        const std::u16string& haystack = text.str();
        const size_t at = haystack.find(request.str(), found);
        if (at == std::u16string::npos)
            return false;
        found = static_cast<uint32_t>(at);
        return true;
    }
    PFFormattedReportObjectBase* clone() const override { return clonable ? new ObjectProbe(*this) : nullptr; }
    bool repeatsOnHorizontalPages() const override { return repeats; }
    bool isGridObject() const override { return grid; }
    void setHorizontalPageNumber(uint32_t number, uint32_t count, uint32_t) override
    {
        horizontalPage = number;
        horizontalCount = count;
    }

    COLORREF fill = RGB(0, 0, 255);
    uint32_t drawStatus = 0;
    std::vector<POINT> drawnAt;
    CString text;
    int32_t searches = 0;
    bool clonable = true;
    bool repeats = false;
    bool grid = false;
    bool field = false;
    static constexpr uint16_t ProbeRecord = 90;
    uint32_t horizontalPage = 0;
    uint32_t horizontalCount = 0;
};

// A report object that says it is a line or a box.
class DrawingObjectDouble : public RDReportObject {
public:
    bool isLineObject() const override { return true; }
};

} // namespace pagestest
