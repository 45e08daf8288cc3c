#pragma once
// The chart expert's Options page (template 16739): colour, data points,
// markers, the size list of the chart type, pie slice detachment and the
// legend, over VChartExpertOptionsPageModel. Its Format button opens the
// chart colour dialog on the style.
#include "designer/experts/VChartExpertOptionsPageModel.h"
#include "designer/experts/VChartExpertStylePage.h"

#include <functional>
#include <memory>

class RDValueGridDefinitionBase;

class VChartExpertOptionsPage : public VChartExpertStylePage {
    DECLARE_DYNAMIC(VChartExpertOptionsPage)
public:
    static constexpr UINT TemplateId = 16739;
    static constexpr int ColourRadio = 17420;
    static constexpr int BlackAndWhiteRadio = 17421;
    static constexpr int FormatButton = 16779;
    static constexpr int ShowLabelCheck = 1005;
    static constexpr int ShowValueCheck = 1006;
    static constexpr int NumberFormatLabel = 17470;
    static constexpr int NumberFormatList = 17425;
    static constexpr int TransparentCheck = 17698;
    static constexpr int MarkerSizeList = 17443;
    static constexpr int MarkerShapeList = 17433;
    static constexpr int FirstSizeLabel = 17466;
    static constexpr int FirstSizeList = 17432;
    static constexpr int DetachCheck = 17434;
    static constexpr int SmallestRadio = 17441;
    static constexpr int LargestRadio = 17442;
    static constexpr int SecondSizeLabel = 17467;
    static constexpr int SecondSizeList = 17444;
    static constexpr int LegendCheck = 17273;
    static constexpr int PlacementLabel = 17471;
    static constexpr int PlacementList = 17426;
    static constexpr int LayoutLabel = 17660;
    static constexpr int LayoutList = 17659;
    static constexpr uint32_t PieSizeLabelString = 17455;
    static constexpr uint32_t BarSizeLabelString = 17456;
    static constexpr uint32_t ViewingAngleLabelString = 17457;

    VChartExpertOptionsPage();

    void load(RDChartStyle& style) { m_model.load(style); }
    void save() { m_model.save(); }
    VChartExpertOptionsPageModel& model() { return m_model; }
    // What the colour Format button formats with (the chart's value grid),
    // and whether it may: the sheet's rule; without one, always.
    void setPreviewDefinition(const RDValueGridDefinitionBase* definition) { m_preview = definition; }
    void setCanFormatColours(std::function<bool()> rule) { m_canFormatColours = std::move(rule); }

    void initializeStyle(VChartExpertSheet& sheet, RDChartStyle& style) override;
    void reloadFromStyle() override;
    void commitToStyle() override { m_model.save(); }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showForType();
    void refreshFormatButton();
    void formatColours();
    // The Data page's current choice as a value grid; one built for it is
    // handed over in `owned`. None outside a sheet or when it fails.
    RDValueGridDefinitionBase* dataPagePreview(std::unique_ptr<RDValueGridDefinitionBase>& owned);
    void alignHighlightingWithData();
    void refreshDataPoints();
    void enableLegend();

    VChartExpertOptionsPageModel m_model;
    const RDValueGridDefinitionBase* m_preview = nullptr;
    std::function<bool()> m_canFormatColours;
    bool m_initialised = false;
};
