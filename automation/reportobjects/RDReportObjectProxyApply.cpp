// The two shared steps through which a copy of an object's border options
// or object format, changed by a put, becomes the object's.
#include "automation/reportobjects/RDReportObjectProxy.h"

#include "foundation/automation/AutomationResults.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/pictures/RDGraphicObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDSection.h"

namespace {

// The flag the bounds record carries for an object of the border step.
constexpr uint16_t borderBoundsFlag = 1;

} // namespace

// The order is fixed: reach the object, test its section, set the border, clean the undo stack,
// correct position and section height, then announce. A failure in either of the first two steps
// returns before the object is touched.
HRESULT RDReportObjectProxy::applyAdornment(REFIID iid, const RDAdornmentType& border)
{
    RDReportObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = reachObject(object, document); FAILED(reached))
        return reached;
    if (const HRESULT open = testSection(*object); FAILED(open))
        return open;
    // Taken before setAdornmentType, because the outer rectangle depends on the border. The bounds
    // record needs the area the object covered under its old border.
    const RECT oldOuter = object->getOuterBounds();
    // The cast gives null for an object that is not a graphic, so blocked stays false for it. The
    // answer is read before the border is set and is carried in the bounds record further down.
    const auto* graphic = dynamic_cast<const RDGraphicObject*>(object);
    const bool blocked = graphic && graphic->isChangeBlocked();
    if (const uint32_t status = object->setAdornmentType(border); status != 0)
        return SetAutomationErrorFromStatus(iid, status);
    if (const HRESULT cleaned = document->cleanUndoStack(iid); FAILED(cleaned))
        return cleaned;
    RDSection* section = object->getSection();
    // The overhang is measured with the new border around the object's current content rectangle.
    // Only the left and top edges are checked here; the bottom edge is handled by growing the
    // section below.
    const RECT outer = border.getOuterBounds(object->getBounds());
    if (outer.left < 0 || outer.top < 0) {
        // The border sticks out of the section: the object moves in by the
        // overhang, keeping its size.
        RECT bounds = object->getBounds();
        // Each axis moves by its own overhang. With an outer left of -30 and an outer top of 10,
        // right is 30 and down is 0, so both horizontal edges shift by 30 and the vertical ones
        // stay.
        const int32_t right = outer.left < 0 ? -outer.left : 0;
        const int32_t down = outer.top < 0 ? -outer.top : 0;
        bounds.left += right;
        bounds.right += right;
        bounds.top += down;
        bounds.bottom += down;
        RDReportDefinition* definition = object->getReportDefinition();
        // Without a definition the move is skipped with status 0, and the remaining steps still
        // run.
        const uint32_t status = definition ? definition->changeObjectBounds(object, bounds, 0) : 0;
        if (status != 0)
            return SetAutomationErrorFromStatus(iid, status);
    }
    // Computed afresh from the object's bounds, because the move above may have pushed the object
    // down. An outer rectangle read before the move would give too small a bottom.
    const int32_t outerBottom = border.getOuterBounds(object->getBounds()).bottom;
    if (section && !object->isDrawingObject() && outerBottom > section->getHeight()) {
        // The record is built before setHeight so that it holds the height from before the change.
        // With a height of 500 and an outer bottom of 520, it carries 500 and the section becomes
        // 520 high.
        RDChangeSectionHeightData heightRecord(section, section->getHeight());
        section->setHeight(outerBottom);
        document->fireChange(nullptr, RDEditHints::SectionHeight, &heightRecord);
    }
    RDChangeObjectBoundsData record(object, section, oldOuter, blocked ? 1 : 0, borderBoundsFlag);
    document->fireChange(nullptr, RDEditHints::ObjectBounds, &record);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

// Follows the same path as applyAdornment up to the set, but needs no geometry: a format change
// neither moves the object nor grows the section here. The rest is left to announceObjectFormat.
HRESULT RDReportObjectProxy::applyObjectFormat(REFIID iid, const RDReportObjectFormat& format)
{
    RDReportObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = reachObject(object, document); FAILED(reached))
        return reached;
    if (const HRESULT open = testSection(*object); FAILED(open))
        return open;
    if (const uint32_t status = object->setObjectFormat(format); status != 0)
        return SetAutomationErrorFromStatus(iid, status);
    return announceObjectFormat(iid, *object, *document);
}

// Expects the new format to be already in the object, since the record is filled from what the
// object holds now. It takes the object and document by reference, so the caller must have reached
// both.
HRESULT RDReportObjectProxy::announceObjectFormat(REFIID iid, RDReportObject& object, RDReportDocument& document)
{
    if (const HRESULT cleaned = document.cleanUndoStack(iid); FAILED(cleaned))
        return cleaned;
    // In instance mode the undo stack is still cleaned, but no change is fired and the document is
    // not marked as modified.
    if (object.isInInstanceMode())
        return S_OK;
    const RDReportObjectFormatInterface* format = object.getObjectFormat();
    // The flag is 1 only if the object has a format and that format can grow; an object without a
    // format gives 0.
    RDChangeObjectFormatData record(&object, format && format->canGrow() ? 1 : 0);
    document.fireChange(nullptr, RDEditHints::ObjectFormat, &record);
    document.setModified(TRUE, FALSE);
    return S_OK;
}
