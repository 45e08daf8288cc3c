#pragma once
// The Data page of the analysis experts (template 16736): where the chart
// sits (once per report or per group, header or footer) and how its data is
// gathered (the layouts Advanced 0, Group 1, Cross-Tab 2 and OLAP 3). Each
// layout is a child dialog inside the page; exactly the active one is
// visible and builds the definition when the sheet finishes. The page also
// answers the sheet's and the other pages' questions about the data.
#include "platform/mfc/core/CString.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/sheets/CSPropertyPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class RDAreaPair;
class RDChartStyle;
class RDReportDefinition;
class RDReportObject;
class RDValueGridDefinitionBase;
class VAnalysisExpertDataCrosstabOptions;
class VAnalysisExpertDataDetailOptions;
class VAnalysisExpertDataGroupOptions;
class VAnalysisExpertDataOptionsBase;
class VAnalysisExpertSheet;

class VAnalysisExpertDataPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VAnalysisExpertDataPage)
public:
    static constexpr UINT TemplateId = 16736;
    static constexpr int PlacementCombo = 17424;
    static constexpr int HeaderRadio = 17388;
    static constexpr int FooterRadio = 17389;
    static constexpr int OptionsFrame = 17417;
    static constexpr int AdvancedButton = 17455;
    static constexpr int GroupButton = 17454;
    static constexpr int CrossTabButton = 17456;
    static constexpr int OlapButton = 17457;
    // "Once per report" and "For each %1s".
    static constexpr UINT OncePerReportString = 16933;
    static constexpr UINT ForEachString = 16934;
    // A report made as an OLAP report charts its grid.
    static constexpr int32_t OlapReportKind = 16;

    // One entry of the placement combo: its text and placement level.
    struct Placement {
        CString text;
        uint16_t level = 0;
    };

    explicit VAnalysisExpertDataPage(VAnalysisExpertSheet& sheet);
    ~VAnalysisExpertDataPage() override;

    void initialize(RDReportObject* object, RDValueGridDefinitionBase* definition, RDReportDefinition* report);
    void setStyle(RDChartStyle* style) { m_style = style; }
    // The active layout's new definition (the caller's), the placement
    // level, and whether the chart goes into the header.
    [[nodiscard]] uint32_t getResult(RDValueGridDefinitionBase*& out, uint16_t& placementLevel, int16_t& inHeader);
    bool isComplete() const;

    virtual void refreshLayouts();
    virtual void updateLayoutAvailability();
    virtual void createOptionDialogs() = 0;
    virtual bool isGroupLevelUsable(int32_t level) const;

    // The data's shape, for the validation and the titles.
    int32_t getOnChangeCount() const;
    int32_t getValueCount() const;
    int32_t getDetailMode() const;
    uint16_t getPlacementLevel() const { return m_placementLevel; }
    CString getOnChangeName(int32_t k) const;
    CString getValueName(int32_t k) const;
    CString getValuesDescription() const;
    void removeValue(int32_t k);
    // The current choice as a definition for the colour expert: built (the
    // caller's, `built` set) or the chart's own; none for grid layouts.
    [[nodiscard]] uint32_t buildPreviewDefinition(RDValueGridDefinitionBase*& out, bool& built);
    bool isColourFormattable() const;

    // What the user does: a layout button, a placement, header or footer.
    void selectLayout(int32_t index);
    void selectPlacement(uint16_t level);
    void setInFooter(bool footer);

    // The placement entries the current layout offers.
    std::vector<Placement> placementEntries() const;
    // Whether the area the chart would go into is read-only.
    bool isChosenAreaReadOnly() const;
    // Whether a layout's button is enabled.
    bool isLayoutEnabled(int32_t index) const;

    int32_t getLayout() const { return m_layout; }
    bool isInFooter() const { return m_inFooter != 0; }
    const std::vector<CString>& getGroupNames() const { return m_groupNames; }
    VAnalysisExpertSheet* getSheet() const { return &m_sheet; }
    RDChartStyle* getStyle() const { return m_style; }
    RDReportDefinition* getReportDefinition() const { return m_reportDefinition; }
    VAnalysisExpertDataGroupOptions* getGroupOptions() const { return m_groupOptions.get(); }
    VAnalysisExpertDataDetailOptions* getDetailOptions() const { return m_detailOptions.get(); }
    VAnalysisExpertDataCrosstabOptions* getCrossTabOptions() const { return m_crossTabOptions.get(); }
    VAnalysisExpertDataOptionsBase* getOlapOptions() const { return m_olapOptions.get(); }
    bool isGroupLayoutAvailable() const { return m_groupLayoutAvailable != 0; }
    bool isCrossTabLayoutAvailable() const { return m_crossTabLayoutAvailable != 0; }
    bool isOlapLayoutAvailable() const { return m_olapLayoutAvailable != 0; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    VAnalysisExpertDataOptionsBase* activeOptions() const;
    VAnalysisExpertDataOptionsBase* optionsOf(int32_t layout) const;
    RDAreaPair* pairAt(uint16_t level) const;
    bool isAreaReadOnly(uint16_t level, bool footer) const;
    bool isPairReadOnlyInBoth(uint16_t level) const;
    void showOptionDialogs();
    void fillPlacementCombo();
    void showLayoutButtons();
    void reevaluateFinish();

    VAnalysisExpertSheet& m_sheet;
    std::array<CSImageButton, 4> m_layoutButtons;
    int32_t m_selectedLayoutButton = -1;
    int32_t m_inFooter = 0;
    std::unique_ptr<VAnalysisExpertDataGroupOptions> m_groupOptions;
    std::unique_ptr<VAnalysisExpertDataDetailOptions> m_detailOptions;
    std::unique_ptr<VAnalysisExpertDataCrosstabOptions> m_crossTabOptions;
    std::unique_ptr<VAnalysisExpertDataOptionsBase> m_olapOptions;
    RDReportDefinition* m_reportDefinition = nullptr;
    int32_t m_layout = 0;
    uint16_t m_placementLevel = 0;
    std::vector<CString> m_groupNames;
    int16_t m_groupLayoutAvailable = 0;
    int16_t m_crossTabLayoutAvailable = 0;
    int16_t m_olapLayoutAvailable = 0;
    int16_t m_initialised = 0;
    RDChartStyle* m_style = nullptr;
};
