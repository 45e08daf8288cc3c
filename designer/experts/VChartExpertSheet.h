#pragma once
// The chart expert: the modal sheet that makes a chart or changes one. It
// edits the chart's data definition (through its Data page) and its style
// (through the Type, Axes, Options and Text pages), keeps the page set in
// line with the style (Axes and Options only without automatic options,
// Axes only for types with axes), blocks OK until the data is complete and
// checks at OK that the data fits the chart type.
#include "designer/experts/ChartExpertTables.h"
#include "designer/experts/VAnalysisExpertSheet.h"
#include "designer/experts/VChartExpertPages.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <memory>

class CWnd;
class RDChartStyle;
class RDReportDefinition;
class RDReportObject;
class RDValueGridDefinitionBase;
class VChartExpertDataPage;

class VChartExpertSheet : public VAnalysisExpertSheet {
    DECLARE_DYNAMIC(VChartExpertSheet)
public:
    // "Chart Expert".
    static constexpr UINT CaptionId = 17426;
    // The private message that stores the open pages and turns to the first.
    static constexpr UINT StoreAndRestartMessage = 0x61A;
    static constexpr int32_t NumberFormatCount = ChartExpertTables::NumberFormatSampleCount;
    // The index that stands for an engine code without a sample ("Custom").
    static constexpr int32_t CustomNumberFormat = ChartExpertTables::CustomNumberFormatIndex;

    explicit VChartExpertSheet(CWnd* parent = nullptr);
    ~VChartExpertSheet() override;

    void initialize(RDReportObject* object, RDValueGridDefinitionBase* definition, RDChartStyle& style,
        RDReportDefinition* reportDefinition);
    // The new definition (the caller's), the placement level (0 once per
    // report, n the n-th group) and whether the chart goes into the header;
    // 14596 when a new chart's Data page was never shown.
    [[nodiscard]] uint32_t getResult(RDValueGridDefinitionBase*& out, uint16_t& placementLevel, int16_t& inHeader);

    VChartExpertDataPage* getDataPage() const { return m_dataPage.get(); }
    VChartExpertStylePage* getTypePage() const { return m_pages.type.get(); }
    VChartExpertStylePage* getAxesPage() const { return m_pages.axes.get(); }
    VChartExpertStylePage* getOptionsPage() const { return m_pages.options.get(); }
    VChartExpertStylePage* getTextPage() const { return m_pages.text.get(); }
    RDChartStyle* getStyle() const { return m_style; }

    void updatePageSet();
    void reloadPages();
    void commitPages();
    // 1 when the data fits the type (or the user accepts or fixes it).
    bool validateDataForType(bool showDialog);
    bool canFormatColours();
    // Appends the twelve number-format samples to the combo.
    void fillNumberFormatCombo(HWND combo) const;
    const CString& getNumberFormatSample(int32_t index) const { return m_numberFormatSamples[index]; }
    // The samples' engine codes and back, as the shared chart tables give them.
    static uint32_t numberFormatCode(int32_t index);
    static int32_t numberFormatIndex(uint32_t code);
    // Whether a type has the Axes page: not pie, doughnut, Gantt or funnel.
    static bool hasAxesPage(uint32_t graphType);

    bool isAxesPagePresent() const { return m_axesPagePresent != 0; }
    bool isOptionsPagePresent() const { return m_optionsPagePresent != 0; }
    bool isStyleChanged() const { return m_styleChanged != 0; }
    bool wasAutoOptionsAtCommit() const { return m_autoOptionsAtCommit != 0; }
    uint32_t getInitialGraphType() const { return m_initialGraphType; }
    // Every page shown disabled, for a chart that may be looked at only.
    void setPagesDisabled(bool disabled) { m_pagesDisabled = disabled ? 1 : 0; }
    bool arePagesDisabled() const { return m_pagesDisabled != 0; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The validation dialog run with its three numbers: IDCANCEL, or IDOK
    // with the choice (0 continue, 1 return, 2 automatic).
    virtual INT_PTR runValidation(int16_t onChange, int16_t values, int16_t eitherOr, int32_t& choice);

private:
    bool hasPage(CPropertyPage* page) const;
    void storeOpenPages();
    void loadNumberFormatSamples();

    CWnd* m_parentWindow;
    ChartExpertStylePages m_pages;
    std::unique_ptr<VChartExpertDataPage> m_dataPage;
    std::array<CString, NumberFormatCount> m_numberFormatSamples;
    RDChartStyle* m_style = nullptr;
    uint32_t m_initialGraphType = 0;
    uint32_t m_initialGraphSubtype = 0;
    uint32_t m_initialColourMode = 0;
    int16_t m_axesPagePresent = 1;
    int16_t m_optionsPagePresent = 1;
    int16_t m_styleChanged = 0;
    int16_t m_autoOptionsAtCommit = 0;
    int16_t m_pagesDisabled = 0;
};
