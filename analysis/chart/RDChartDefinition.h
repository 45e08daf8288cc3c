#pragma once
// What a chart shows and how it looks: an analysis definition whose value
// grid names the data, holding the chart style by counted reference. It may
// be shared by several chart objects. Records: the empty 296, the analysis
// definition's 284 ... 285, the style's 289 (with the graph stream) and the
// empty 297.
//
// RDDetailChartDefinition, RDCrossTabChartDefinition and
// RDOlapGridChartDefinition exist only to read files of archive version
// 0x500, where the class of the stored object told the kind of chart;
// everything read or made now is a plain RDChartDefinition.
#include "analysis/object/RDAnalysisObjectDefinition.h"

#include <cstdint>

class HighlightingItemList;
class RDChartStyle;
class RDFieldDefinition;

class RDChartDefinition : public RDAnalysisObjectDefinition {
    DECLARE_SERIAL(RDChartDefinition)
public:
    static constexpr uint16_t OpeningTag = 296;
    static constexpr uint16_t ClosingTag = 297;
    static constexpr uint16_t LegacyVersion = 0x500;
    // Strings of the automatic titles.
    static constexpr uint32_t TitleCombinedString = 17235;   // "%1s & %2s"
    static constexpr uint32_t TitleOverString = 17236;       // "%1s / %2s"
    static constexpr uint32_t GrandTotalsString = 16779;     // "Showing GrandTotals"
    static constexpr uint32_t SubTotalsString = 16780;       // "Showing SubTotals"
    static constexpr uint32_t RecordsString = 16785;         // "records"
    static constexpr uint32_t OlapChartString = 17543;       // "OLAP chart"
    static constexpr uint32_t BubbleSizeString = 17544;      // "Bubble size based on "
    static constexpr uint32_t ForGroupString = 17545;        // "For "
    static constexpr uint32_t StockChartString = 17546;
    static constexpr uint32_t BubbleChartString = 17547;
    static constexpr uint32_t ScatterChartString = 17548;

    // The value grid is taken without the highlighting check (there is no
    // style yet), then the style is held.
    RDChartDefinition(RDReportDefinition* reportDefinition, RDValueGridDefinitionBase* valueGrid,
        RDChartStyle* style);
    RDChartDefinition();
    // Releases the style; the base destroys the value grid.
    ~RDChartDefinition() override;

    RDChartStyle* getStyle() const { return m_style; }
    // Releases the held style and holds the new one (none allowed).
    void setStyle(RDChartStyle* style);

    // Records 296, 284 ... 285, 289, 297.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads the rest once record 296 has been found.
    [[nodiscard]] virtual uint32_t loadChartRecords(CSRecordArchive& archive, uint32_t recordLength);
    // The base's, then the style checks its highlighting against the grid.
    void setValueGridDefinition(RDValueGridDefinitionBase* grid) override;
    // The snapshot form: the value grid's legacy form, then the style's.
    [[nodiscard]] uint32_t loadLegacyValueGrid(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeLegacyValueGrid(CSArchive& archive) override;
    CSObArray* getHighlightingItems() const override;
    bool hasHighlightingItems() const override;
    // Whether the chart's colours must follow a change of its data: it has
    // colour highlighting.
    bool needsColourUpdate() const { return hasHighlightingItems(); }
    // The colour highlighting checked against the chart's data: every item
    // goes when one no longer fits it or the chart's kind allows none.
    void checkHighlighting();
    // Copies of the list's items replace the style's; none or an empty list
    // drops them all.
    void replaceHighlightingItems(const HighlightingItemList* items);
    bool isChartDefinition() const override { return true; }
    // A single pie of the detail kind whose file left "For all records"
    // open, with one group and several summaries of which one is
    // summarized, becomes "For all records" (dropping the group when
    // `dropGroup`).
    void adjustForStyle(bool dropGroup) override;
    // The version-0x500 form (reading only).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    // ---- automatic titles (ChartDefaultTitles.cpp) ----
    // Each title whose by-default flag is set is derived again, in the
    // order title, subtitle, footnote, groups, data, series; none arguments
    // stand for the definition's own style and value grid. Nothing changes
    // when the value grid is not complete.
    uint32_t updateDefaultTitles(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid);
    uint32_t updateTitle(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid);
    uint32_t updateSubTitle(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid);
    uint32_t updateFootnote(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid);
    uint32_t updateGroupsTitle(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid);
    uint32_t updateDataTitle(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid);
    uint32_t updateSeriesTitle(RDChartStyle* style, RDValueGridDefinitionBase* valueGrid);

protected:
    // The version-0x500 base form; the kind of grid follows the class.
    [[nodiscard]] uint32_t loadLegacyBase(CSArchive& archive);
    // The grid the base form makes for this class.
    [[nodiscard]] virtual uint32_t makeLegacyGrid(RDReportDefinition* report, bool secondGrouping,
        RDFieldDefinition* summary, RDValueGridDefinitionBase*& grid);

private:
    RDChartStyle* m_style = nullptr;
};

class RDDetailChartDefinition : public RDChartDefinition {
    DECLARE_SERIAL(RDDetailChartDefinition)
public:
    RDDetailChartDefinition() = default;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

protected:
    [[nodiscard]] uint32_t makeLegacyGrid(RDReportDefinition* report, bool secondGrouping, RDFieldDefinition* summary,
        RDValueGridDefinitionBase*& grid) override;
};

class RDCrossTabChartDefinition : public RDChartDefinition {
    DECLARE_SERIAL(RDCrossTabChartDefinition)
public:
    RDCrossTabChartDefinition() = default;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

protected:
    [[nodiscard]] uint32_t makeLegacyGrid(RDReportDefinition* report, bool secondGrouping, RDFieldDefinition* summary,
        RDValueGridDefinitionBase*& grid) override;
};

class RDOlapGridChartDefinition : public RDChartDefinition {
    DECLARE_SERIAL(RDOlapGridChartDefinition)
public:
    RDOlapGridChartDefinition() = default;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

protected:
    [[nodiscard]] uint32_t makeLegacyGrid(RDReportDefinition* report, bool secondGrouping, RDFieldDefinition* summary,
        RDValueGridDefinitionBase*& grid) override;
};
