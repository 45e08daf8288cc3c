#pragma once
// Charts on a formatted page. The analysis base (shared with maps) draws
// into the object's rectangle less its insets and answers tooltips; the
// chart finds the chart data of the printing it stands in when formatted,
// hands it to the document's chart bridge when drawn, and is never split.
// A chart in a details section has no chart data and draws nothing.
//
// Record 63 (two-byte length), written only for a chart the page holds
// as an image object: the common picture part, the image index, the
// tooltip and the hyperlink text.
#include "formatting/pictures/PFFormattedPictureObject.h"
#include "platform/mfc/core/CString.h"

class DSChartInterface;
class DSDataContext;
class DSGridValueBase;
class FormulaDataSource;
class RDChartObject;
struct IChartKey;
struct PFGroupValueEntry;

// How a formatted chart finds the chart data (a chart key with its value
// grid) of the printing the record context stands on (none: the section
// walks no records); none when there is none. The analysis layer's chart
// host answers it; without a finder every chart stays empty. The key is
// held uncounted: the finder keeps it alive for the formatted page.
using PFChartKeyFinder = IChartKey* (*)(RDChartObject& chart, DSDataContext* records);
// Returns the previous finder.
PFChartKeyFinder SetFormattedChartKeyFinder(PFChartKeyFinder finder);

class PFFormattedAnalysisObject : public PFFormattedGraphicObject {
public:
    PFFormattedAnalysisObject(RDGraphicObject* object, PFFormattedSection* section);
    bool canSupplyOwnBitmap() const override { return false; }
    bool canDrawIntoMetafile() const override { return true; }
    bool isAnalysisObject() const override { return true; }
    // Never when the report object's format carries a hyperlink (a text or
    // a formula giving it); otherwise by the kind of its value grid: a
    // detail (0), cross-tab (2) or OLAP (3) grid does not drill down, a
    // group grid (1) and the kinds after OLAP do.
    bool canDrillDown() const override;
    // The level and path of the group a click at the page point (x, y)
    // opens, as the object's hyperlink names it; both empty when none.
    [[nodiscard]] uint32_t getDrillDownInfo(uint32_t x, uint32_t y, uint32_t& groupLevel, CString& groupPath,
        int32_t) override;
    // When visible: prepareAndDraw over the object's rectangle less its insets.
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin, uint16_t throughImage,
        uint16_t contentOnly) override;
    // The text under the page point and whether it differs from the last
    // answer; the base answers none.
    [[nodiscard]] virtual uint32_t getTooltipAt(CSPort& port, POINT point, CString& text, uint16_t& changed);
    [[nodiscard]] virtual uint32_t prepareAndDraw(CSPort& port, const RECT& rectangle, uint16_t throughImage) = 0;
    const CString& getLastTooltip() const { return tooltipText; }

protected:
    CString tooltipText;
};

class PFFormattedChartObject : public PFFormattedAnalysisObject {
public:
    static constexpr uint16_t ChartRecord = 63;
    static constexpr uint16_t ChartImageOption = 4;
    static constexpr uint32_t DetailsAreaKind = 4;

    PFFormattedChartObject(RDChartObject* chart, PFFormattedSection* section);

    // Places the chart, then, when visible and outside the details area,
    // finds its chart data; timed as chart formatting.
    [[nodiscard]] uint32_t format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t passOn,
        void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders) override;
    // Never split: fits only when it must, cut at the limit.
    [[nodiscard]] uint32_t fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort) override;
    uint16_t getImageOptionKey() const override { return ChartImageOption; }
    // The chart engine paints on the device's own surface, which a
    // metafile being recorded has not: pages keep a bitmap of the chart.
    bool canDrawIntoMetafile() const override { return false; }
    // The bridge draws the chart data into the rectangle; 14596 without a bridge.
    [[nodiscard]] uint32_t drawContent(CSPort& port, const RECT& rectangle) override;
    [[nodiscard]] uint32_t prepareAndDraw(CSPort& port, const RECT& rectangle, uint16_t throughImage) override;
    [[nodiscard]] uint32_t getTooltipAt(CSPort& port, POINT point, CString& text, uint16_t& changed) override;
    // The grid cell a click on the page hits, its row the group and its
    // column the series (NoChartValue when the chart has one condition);
    // false when none drills down.
    bool drillDownAt(CSPort& port, POINT point, int32_t& group, int32_t& series);
    // The group a click at the page point opens, hit tested through the
    // chart bridge on `port` within the chart's rectangle on the page and
    // found by the section's data source; named by the grid's label of the
    // hit group, or of the hit series when that is empty. `found` false
    // when the click opens nothing (outside a report or group area, on no
    // data element); 14596 without a chart bridge.
    [[nodiscard]] uint32_t drillDownTarget(CSPort& port, POINT point, PFGroupValueEntry& target, bool& found);
    // The hot spot of the group a click at (x, y) opens: no text, the
    // drill-down kind, the group level as the flag, the group's label as
    // the second text and its path as the third, the centre not set;
    // 14597 when no group is opened there.
    [[nodiscard]] uint32_t getHyperlinkText(CSPort& port, int32_t x, int32_t y, PFHyperlinkInfo& info);
    // The same on the port the chart was formatted on.
    [[nodiscard]] uint32_t getHyperlinkText(uint32_t page, uint32_t x, uint32_t y, PFHyperlinkInfo& info) override;
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    PFFormattedReportObjectBase* clone() const override;

    IChartKey* getChartKey() const { return chartKey; }
    RDChartObject* getChartObject() const { return chartObject; }

private:
    DSChartInterface* bridge() const;
    // The chart's rectangle on the page: its bounds moved by the section's place.
    RECT pageRectangle() const;

    // The grid behind the chart data (held by the chart data); none.
    DSGridValueBase* valueGrid() const;

    IChartKey* chartKey = nullptr;
    RDChartObject* chartObject = nullptr;
    // The port the page was laid out on, which its owner keeps for the
    // page's life: clicks on the page are hit tested on it.
    CSPort* hitPort = nullptr;
};
