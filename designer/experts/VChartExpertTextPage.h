#pragma once
// The chart expert's Text page (template 16737): the six titles with their
// Auto-Text checks, and the fonts of the chart's texts with a sample, over
// VChartExpertTextPageModel. What the automatic titles are made from comes
// from the sheet (its Data page's answers).
#include "designer/experts/VChartExpertTextPageModel.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "designer/experts/VChartExpertStylePage.h"

#include <functional>
#include <vector>

class VChartExpertTextPage : public VChartExpertStylePage {
    DECLARE_DYNAMIC(VChartExpertTextPage)
public:
    static constexpr UINT TemplateId = 16737;
    static constexpr int FirstAutoTextCheck = 17605;
    static constexpr int TitleEdits[VChartExpertTextPageModel::RowCount] = {17406, 17135, 17136, 17137, 17138, 17452};
    static constexpr int SampleText = 17440;
    static constexpr int FontButton = 17393;
    static constexpr int FontList = 17415;

    VChartExpertTextPage();

    void load(RDChartStyle& style) { m_model.load(style); }
    void save() { m_model.save(); }
    VChartExpertTextPageModel& model() { return m_model; }
    // The chart's data as the sheet knows it; without one nothing is chartable.
    void setTitleFactsSource(std::function<ChartTitleFacts()> source) { m_facts = std::move(source); }
    // The automatic titles worked out again and the page saved.
    void updateAutoTexts();

    void initializeStyle(VChartExpertSheet& sheet, RDChartStyle& style) override;
    void reloadFromStyle() override;
    void commitToStyle() override { m_model.save(); }
    void finishTexts() override { updateAutoTexts(); }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    ChartTitleFacts facts() const;
    // What the sheet's Data page answers.
    ChartTitleFacts sheetFacts() const;
    void showRow(int32_t row);
    void showSampleFont();
    int32_t selectedFontEntry() const;
    void chooseFont();

    VChartExpertTextPageModel m_model;
    std::function<ChartTitleFacts()> m_facts;
    // The entry number of each font list item.
    std::vector<int32_t> m_fontEntries;
    CFont m_sampleFont;
    bool m_initialised = false;
    bool m_showing = false;
};
