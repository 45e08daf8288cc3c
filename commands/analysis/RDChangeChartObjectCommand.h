#pragma once
// "Format Chart": a chart takes a new value-grid definition and a new chart
// style, moving to the area the definition belongs to. Both styles are kept
// as images: the first perform installs the style it was given; every undo
// installs the old style made anew from its image (the definition releases
// the new one) and every later perform the new one made anew.
#include "commands/analysis/RDChangeAnalysisObjectCommand.h"
#include "foundation/files/CSMemFile.h"

class RDChartObject;
class RDChartStyle;

class RDChangeChartObjectCommand : public RDChangeAnalysisObjectCommand {
    DECLARE_DYNAMIC(RDChangeChartObjectCommand)
public:
    static constexpr int32_t NameId = 17700;
    // The layout requests the first perform leaves in the new style: the
    // drawing steps alone, or with the default elements placed again when
    // the orientation flips.
    static constexpr uint32_t KeepElementsLayout = 6;
    static constexpr uint32_t PlaceElementsLayout = 14;

    // `newStyle` must be held by nobody else but may be shared with the
    // chart definition after the first perform.
    RDChangeChartObjectCommand(RDReportDocument* document, RDChartObject* chart,
        RDValueGridDefinitionBase* newDefinition, RDChartStyle* newStyle, RDSection* targetSection);
    ~RDChangeChartObjectCommand() override;

    // The old style's image, the new style applied to its graph, its layout
    // request and its image, then the base's setup. 14596 without a chart
    // interface.
    [[nodiscard]] uint32_t setup() override;
    // The base's perform, then the new style and definition installed and
    // the chart laid out with the style's request (cleared after).
    [[nodiscard]] uint32_t perform() override;
    // The base's undo, then the old style and definition installed.
    [[nodiscard]] uint32_t undo() override;

    // The new style as set up, until the first undo (then none).
    RDChartStyle* getNewStyle() const { return m_newStyle; }

private:
    RDChartObject* getChart() const;
    [[nodiscard]] static uint32_t storeStyle(RDChartStyle& style, CSMemFile& image);
    // A new style of the chart's report read from `image`; the caller owns it.
    [[nodiscard]] uint32_t loadStyle(CSMemFile& image, RDChartStyle*& style);
    // The installed definition's data and the report told (steps after the
    // styles and definitions are in place).
    void finishChange(RDChartObject& chart);

    RDChartStyle* m_newStyle;
    CSMemFile m_oldStyleImage{1024};
    CSMemFile m_newStyleImage{1024};
};
