#pragma once
// Maps on a formatted page. When formatted the map finds the map instance
// of the printing it stands in, has the application's map bridge build it
// and size it, draws it through the bridge, and answers tooltips and
// drill-down names by the region under a point. A map the bridge cannot
// build is hidden for the rest of its life.
//
// Record 79 (two-byte length), written only while the map bridge exists
// and the page holds the map as an image object: the common picture part,
// the image index, the tooltip and the hyperlink text.
#include "formatting/pictures/PFFormattedChartObject.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "platform/mfc/core/CString.h"

#include <vector>

class DSMapInstance;
class DSMapInterfaceBase;
class RDMapObject;

// How a formatted map finds the map instance (with its value grid) of the
// printing the page's record context is at; none when there is none. The
// data engine installs it; without one every map stays empty. The
// instance is held uncounted: the finder keeps it alive for the page.
using PFMapInstanceFinder = DSMapInstance* (*)(RDMapObject& map, DSDataContext* records);
// Returns the previous finder.
PFMapInstanceFinder SetFormattedMapInstanceFinder(PFMapInstanceFinder finder);

class PFFormattedMapObject : public PFFormattedAnalysisObject {
public:
    static constexpr uint16_t MapRecord = 79;
    static constexpr uint16_t MapImageOption = 5;
    static constexpr uint32_t DetailsAreaKind = 4;

    PFFormattedMapObject(RDMapObject* map, PFFormattedSection* section);

    // The base answer, and not after a failed build.
    bool isVisible() const override;
    // Places the map, then, when visible and outside the details area,
    // finds its instance and has the bridge build and size it.
    [[nodiscard]] uint32_t format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t passOn,
        void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders) override;
    uint16_t getImageOptionKey() const override { return MapImageOption; }
    // Only while its report and the map bridge exist: without a bridge the
    // page holds no image of it and writes no record 79.
    bool isImageObject() const override;
    // The bridge draws the instance's map and legend into the rectangle.
    [[nodiscard]] uint32_t drawContent(CSPort& port, const RECT& rectangle) override;
    [[nodiscard]] uint32_t prepareAndDraw(CSPort& port, const RECT& rectangle, uint16_t throughImage) override;
    [[nodiscard]] uint32_t getTooltipAt(CSPort& port, POINT point, CString& text, uint16_t& changed) override;
    // The name of the region under the page point, inside the map's part
    // of the object; false outside every region.
    bool regionAt(POINT point, CString& region);
    // The group a click at the page point drills to, of the value grid's
    // group labels; false when none.
    bool drillDownNameAt(POINT point, const std::vector<CString>& groupLabels, CString& name);
    // The group a click at the page point opens: the name the region gives
    // (by the value grid's group labels) found in the group-value list the
    // section's data source gives for the grid's level at the section's
    // record; `found` false when none. The source's failure is the status.
    [[nodiscard]] uint32_t drillDownTarget(POINT point, PFGroupValueEntry& target, bool& found);
    // The hot spot of the group a click at (x, y) opens: no text, the
    // drill-down kind, the group level as the flag, the drill-down name as
    // the second text and the group path as the third; 14597 when no group
    // is opened there.
    [[nodiscard]] uint32_t getHyperlinkText(uint32_t page, uint32_t x, uint32_t y, PFHyperlinkInfo& info) override;
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    PFFormattedReportObjectBase* clone() const override;

    // The name a click on `region` drills to, by the instance's two lists
    // of region names and the group names they stand for; false for no
    // drill-down.
    static bool chooseDrillDownName(const CString& region, bool isGroupLabel, const std::vector<CString>& regionNames,
        const std::vector<CString>& groupNames, CString& name);
    // The map's rectangle on the page, its width narrowed by the panel's
    // share when `narrowed`.
    RECT hitArea(bool narrowed) const;

    DSMapInstance* getMapInstance() const { return mapInstance; }
    RDMapObject* getMapObject() const { return mapObject; }
    bool isMapAvailable() const { return mapAvailable != 0; }

private:
    static DSMapInterfaceBase* mapInterface();
    // The instance made the bridge's current map, built when it has none;
    // false (and hidden) when the build fails.
    bool prepareInstance(DSMapInterfaceBase& bridge);

    DSMapInstance* mapInstance = nullptr;
    RDMapObject* mapObject = nullptr;
    uint16_t mapAvailable = 1;
};
