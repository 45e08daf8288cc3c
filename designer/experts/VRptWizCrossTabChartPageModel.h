#pragma once
// What the cross-tab wizard's "Chart" page edits: no chart, or a bar, line
// or pie chart of one numeric summarized field of the cross-tab, on change
// of its first row or first column and maybe subdivided by a second group,
// with its title. The chart mode and its subdivision flag:
//   mode 0: on change of the first row, subdivided by the second row;
//   mode 1: on change of the first column, subdivided by the second column;
//   mode 2: on change of the first row, subdivided by the first column;
//   mode 3: on change of the first column, subdivided by the first row.
// Stored into the wizard's chart info as a cross-tab chart.
#include "designer/experts/VRptWizChartPageModel.h"

#include <cstdint>
#include <vector>

class VRptWizCrossTabChartPageModel {
public:
    using Entry = VRptWizChartPageModel::Entry;
    // "None".
    static constexpr UINT NoSubdivisionText = 16937;

    explicit VRptWizCrossTabChartPageModel(ReportWizardInfo& info);

    // Coming to front: the lists filled and the title composed.
    void activate();
    int32_t getKind() const { return m_kind; }
    void setKind(int32_t kind);
    int32_t getMode() const { return m_mode; }
    int16_t getSubdivided() const { return m_subdivided; }

    const std::vector<Entry>& onChangeEntries() const { return m_onChange; }
    const std::vector<Entry>& subdivisionEntries() const { return m_subdivisions; }
    const std::vector<Entry>& summaryEntries() const { return m_summaries; }
    // The lists' selections: -1 without a chart.
    int32_t getOnChangeSelection() const;
    int32_t getSubdivisionSelection() const;
    int32_t getSummarySelection() const { return m_kind == VRptWizChartPageModel::NoChart ? -1 : m_summaryPosition; }
    void chooseOnChange(int32_t position);
    void chooseSubdivision(int32_t position);
    void chooseSummary(int32_t position);

    CString getShownTitle() const { return m_kind == VRptWizChartPageModel::NoChart ? CString() : m_title; }
    void typeTitle(const CString& text);

    void next();
    void store();

private:
    bool hasRows() const;
    bool hasColumns() const;
    CString groupName(bool row, size_t index) const;
    CString groupTitle(bool row, size_t index) const;
    void fillOnChange();
    void fillSubdivisions();
    void fillSummaries();
    void composeTitle();

    ReportWizardInfo& m_info;
    int32_t m_kind = VRptWizChartPageModel::NoChart;
    int32_t m_mode = 1;
    int16_t m_subdivided = 0;
    CString m_title;
    CString m_automaticTitle;
    int32_t m_summaryPosition = 0;
    std::vector<Entry> m_onChange;
    std::vector<Entry> m_subdivisions;
    std::vector<Entry> m_summaries;
};
