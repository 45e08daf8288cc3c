/*
 * Formats, draws and hit-tests a map through the bridge that the application object supplies.
 * format() places the object, asks the installed finder for the map instance and has the bridge
 * build it; prepareAndDraw, tooltips and drill-down then work from that stored instance and stop
 * early while it is null. Several bridge calls name no instance, so drawMap comes first to make
 * this map the current one. A click runs through getHyperlinkText, drillDownTarget,
 * drillDownNameAt and regionAt, and chooseDrillDownName turns the region into a group name.
 */
#include "formatting/pictures/PFFormattedMapObject.h"

#include "analysis/map/RDMapObject.h"
#include "analysis/map/RDMapStyle.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/PEApp.h"
#include "foundation/records/CSRecordArchive.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFHyperlinks.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "platform/mfc/app/CWinApp.h"
#include "report/datasources/DSMapInterfaceBase.h"
#include "totals/instances/DSMapInstance.h"
#include "totals/valuegrids/DSGridKey.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <new>

namespace {

// Returned by reference so that the setter can assign through it. The finder starts as null and is
// shared by the maps of the whole process.
PFMapInstanceFinder& mapInstanceFinder()
{
    static PFMapInstanceFinder finder = nullptr;
    return finder;
}

} // namespace

PFMapInstanceFinder SetFormattedMapInstanceFinder(PFMapInstanceFinder finder)
{
    // Copied before the assignment, which writes to the same variable.
    PFMapInstanceFinder previous = mapInstanceFinder();
    mapInstanceFinder() = finder;
    return previous;
}

PFFormattedMapObject::PFFormattedMapObject(RDMapObject* map, PFFormattedSection* section)
    : PFFormattedAnalysisObject(map, section), mapObject(map)
{
}

// Null when there is no application object or it is not a PEApp, since dynamic_cast gives null in
// both cases. Callers take that as "no map", not as an error.
DSMapInterfaceBase* PFFormattedMapObject::mapInterface()
{
    auto* application = dynamic_cast<PEApp*>(AfxGetApp());
    return application ? application->getMapInterface() : nullptr;
}

bool PFFormattedMapObject::isImageObject() const
{
    return mapObject && mapObject->getReportDefinition() && mapInterface();
}

bool PFFormattedMapObject::isVisible() const
{
    // mapAvailable drops to 0 in prepareInstance and nothing here raises it again, so one failed
    // build also hides the map in later calls of format().
    return PFFormattedAnalysisObject::isVisible() && mapAvailable != 0;
}

bool PFFormattedMapObject::prepareInstance(DSMapInterfaceBase& bridge)
{
    if (bridge.drawMap(mapInstance, 0) != Status::Ok) {
        mapAvailable = 0;
        return false;
    }
    // renderPictures is told a size but no instance: it works on the map that drawMap has just
    // made current, so the two calls cannot change places.
    bridge.renderPictures(width, height);
    return true;
}

uint32_t PFFormattedMapObject::format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
    uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders)
{
    // Placing comes first because prepareInstance later hands the object's width and height to the
    // bridge.
    if (uint32_t status = PFFormattedGraphicObject::format(discard, rightEdge, bottomLimit, thisPage, nextPage, context,
            measuringPort, passOn, processingContext, topOfPage, allowPlaceholders))
        return status;
    // Worked out anew on each call. A placeholder returns before an instance is looked up; a later
    // call with allowPlaceholders 0 clears the mark and goes on to the lookup.
    placeholder = allowPlaceholders && canBePlaceholder() ? 1 : 0;
    if (placeholder || !isVisible() || !mapObject)
        return Status::Ok;
    // A map without a section is not stopped here; it goes on, and the finder gets null for the
    // records.
    const PFFormattedSection* section = getFormattedSection();
    if (section && section->getAreaKind() == DetailsAreaKind)
        return Status::Ok;
    PFMapInstanceFinder finder = mapInstanceFinder();
    PFFormattingDataContext* walking = section ? section->getFormattingDataContext() : nullptr;
    DSMapInstance* found = finder ? finder(*mapObject, walking ? walking->getRecordDataContext() : nullptr) : nullptr;
    // An instance without a value grid counts as not found.
    if (!found || !found->hasValueGrid())
        return Status::Ok;
    // Stored before the continuation test, so that the rest of a map on a following page still has
    // an instance to draw and hit-test, without being built a second time.
    mapInstance = found;
    if (continuedFromPreviousPage)
        return Status::Ok;
    if (DSMapInterfaceBase* bridge = mapInterface()) {
        // The bridge belongs to the application and not to this map, so it is given this map's
        // data context before each build.
        bridge->setDataContext(context);
        // A value grid filled again shows other values: both pictures are
        // rendered anew.
        if (found->getAttachedGrid() && found->getAttachedGrid()->needsRefresh())
            found->flags = {1, 1};
        // A failed build hides the map; it is not reported.
        static_cast<void>(prepareInstance(*bridge));
    }
    return Status::Ok;
}

uint32_t PFFormattedMapObject::drawContent(CSPort& port, const RECT& rectangle)
{
    DSMapInterfaceBase* bridge = mapInterface();
    if (!bridge)
        return Status::Ok;
    bridge->drawMapAndLegend(port, rectangle, mapInstance);
    return Status::Ok;
}

uint32_t PFFormattedMapObject::prepareAndDraw(CSPort& port, const RECT& rectangle, uint16_t throughImage)
{
    if (!mapInstance)
        return Status::Ok;
    DSMapInterfaceBase* bridge = mapInterface();
    if (!bridge)
        return Status::Ok;
    // The bridge may have turned to another map since format(), so this one is made current again
    // before drawing. A continued part skips that, as it does in format().
    if (!continuedFromPreviousPage && !prepareInstance(*bridge))
        return Status::Ok;
    return throughImage ? drawThroughImage(port, rectangle) : drawContent(port, rectangle);
}

// Moves the section-relative bounds by the section's origin. With bounds.left 100, origin.x 500,
// width 4000 and secondValue 0.25, the area runs from 600 to 4600, or to 3600 when narrowed.
// Without an instance the full width stays.
RECT PFFormattedMapObject::hitArea(bool narrowed) const
{
    const POINT origin = getSectionOrigin();
    const RECT bounds = getBounds();
    RECT area{bounds.left + origin.x, bounds.top + origin.y, bounds.right + origin.x, bounds.bottom + origin.y};
    if (narrowed && mapInstance)
        area.right = area.left + static_cast<int32_t>((1.0 - mapInstance->secondValue) * (area.right - area.left));
    return area;
}

uint32_t PFFormattedMapObject::getTooltipAt(CSPort&, POINT point, CString& text, uint16_t& changed)
{
    // Cleared first, so that an early Ok means no tooltip.
    text.Empty();
    changed = 0;
    if (!mapInstance)
        return Status::Ok;
    const RECT area = hitArea(true);
    if (point.x < area.left || point.x >= area.right || point.y < area.top || point.y >= area.bottom)
        return Status::Ok;
    DSMapInterfaceBase* bridge = mapInterface();
    if (!bridge || bridge->drawMap(mapInstance, 0) != Status::Ok)
        return Status::Ok;
    // The bridge gets an object at 0,0 and a point relative to it: page x 750 in an area starting
    // at 600 becomes 150.
    const RECT object{0, 0, area.right - area.left, area.bottom - area.top};
    if (!bridge->getTooltipText(point.x - area.left, point.y - area.top, object, text))
        return Status::Ok;
    // Moving the point within one region gives the same text again, with changed left at 0.
    if (text != tooltipText) {
        changed = 1;
        tooltipText = text;
    }
    return Status::Ok;
}

// The lists run in parallel and the shorter one ends the loop. With regions {A, A} and groups {A,
// B}, a click on A gives B when A is a group label and no drill-down when it is not. With the
// single pair A and B, it gives A for a label and B otherwise.
bool PFFormattedMapObject::chooseDrillDownName(const CString& region, bool isGroupLabel,
    const std::vector<CString>& regionNames, const std::vector<CString>& groupNames, CString& name)
{
    size_t counted = 0;
    bool sameName = false;
    CString noted;
    bool hasNoted = false;
    for (size_t n = 0; n < regionNames.size() && n < groupNames.size(); ++n) {
        if (regionNames[n] != region)
            continue;
        ++counted;
        if (groupNames[n] != region) {
            noted = groupNames[n];
            hasNoted = true;
        } else {
            sameName = true;
        }
    }
    // Set before the tests, so name may hold the region even when the result is false; callers
    // must look at the result.
    name = region;
    if (counted == 0)
        return true;
    if (isGroupLabel) {
        if (!sameName)
            return true;
        if (counted == 1)
            return false;
        // One of the two entries is the region's own name, so the noted one is the other group.
        // With three or more entries the region's name stands.
        if (counted == 2 && hasNoted)
            name = noted;
        return true;
    }
    // Several groups share the region and no label decides between them.
    if (counted > 1)
        return false;
    name = hasNoted ? noted : CString();
    return true;
}

bool PFFormattedMapObject::regionAt(POINT point, CString& region)
{
    region.Empty();
    if (!mapInstance)
        return false;
    const RDMapStyle* style = mapObject ? mapObject->getStyle() : nullptr;
    // Narrowed only when the style shows the panel; without a style the full width counts.
    const RECT area = hitArea(style && style->panelShown != 0);
    if (point.x < area.left || point.x >= area.right || point.y < area.top || point.y >= area.bottom)
        return false;
    DSMapInterfaceBase* bridge = mapInterface();
    if (!bridge || bridge->drawMap(mapInstance, 0) != Status::Ok)
        return false;
    const RECT object{0, 0, area.right - area.left, area.bottom - area.top};
    return bridge->hitTestRegion(point.x - area.left, point.y - area.top, object, region);
}

bool PFFormattedMapObject::drillDownNameAt(POINT point, const std::vector<CString>& groupLabels, CString& name)
{
    name.Empty();
    CString region;
    if (!regionAt(point, region))
        return false;
    bool isGroupLabel = false;
    for (const CString& label : groupLabels)
        isGroupLabel = isGroupLabel || label == region;
    // mapInstance cannot be null here, as regionAt would have returned false.
    return chooseDrillDownName(region, isGroupLabel, mapInstance->lists[0], mapInstance->lists[1], name);
}

uint32_t PFFormattedMapObject::drillDownTarget(POINT point, PFGroupValueEntry& target, bool& found)
{
    found = false;
    target = PFGroupValueEntry();
    const DSMapValueGrid* grid = mapInstance ? mapInstance->getAttachedGrid() : nullptr;
    const PFFormattedSection* section = getFormattedSection();
    if (!grid || !section)
        return Status::Ok;
    std::vector<CString> labels;
    CString name;
    try {
        for (int32_t row = 0; row < grid->getNumberOfRows(); ++row)
            labels.push_back(grid->getRowLabel(row));
    } catch (const std::bad_alloc&) {
        // Copying the row labels may run out of memory; the exception becomes a status here.
        return ReportError(Status::MemoryFull);
    }
    if (!drillDownNameAt(point, labels, name))
        return Status::Ok;
    const PFSectionDataBinding& binding = section->getDataBinding();
    if (!binding.records)
        return Status::Ok;
    // A grid without a key is looked up at level 0.
    const uint16_t level = grid->getKey() ? grid->getKey()->getLevel() : 0;
    std::vector<PFGroupValueEntry> list;
    if (const uint32_t status = binding.records->getGroupValueList(level, binding.currentRecord, list))
        return status;
    if (const PFGroupValueEntry* entry = FindGroupValueEntry(list, name, true)) {
        // Copied out, because the entry points into the local list.
        target = *entry;
        found = true;
    }
    return Status::Ok;
}

uint32_t PFFormattedMapObject::getHyperlinkText(uint32_t, uint32_t x, uint32_t y, PFHyperlinkInfo& info)
{
    info.clear();
    PFGroupValueEntry target;
    bool found = false;
    if (const uint32_t status
        = drillDownTarget(POINT{static_cast<int32_t>(x), static_cast<int32_t>(y)}, target, found))
        return status;
    // Tells the caller that no group opens at this point; nothing is reported as an error.
    if (!found)
        return Status::UserCancelled;
    info.kind = PFHyperlinkKind::Drilldown;
    info.flag = target.groupLevel;
    info.secondText = target.text;
    info.thirdText = target.groupPath;
    return Status::Ok;
}

uint32_t PFFormattedMapObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    if (imageIndex == UnregisteredImage || !mapInterface())
        return Status::Ok;
    // The record carries the image index; -1 leaves out the closing instance byte.
    return writePictureRecord(archive, MapRecord, xOffset, yOffset, true, -1);
}

PFFormattedReportObjectBase* PFFormattedMapObject::clone() const
{
    // The copy shares the uncounted instance pointer and keeps mapAvailable. Null when memory runs
    // out.
    return new (std::nothrow) PFFormattedMapObject(*this);
}
