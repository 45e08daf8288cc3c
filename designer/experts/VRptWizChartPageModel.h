#pragma once
// What the report wizard's "Chart" page edits: no chart, or a bar, line or
// pie chart of one summary of the first group, on change of the first
// group or of the first two groups, and its title. The title the page
// composes ("Sum of amount / country") follows the choices until the user
// types over it. Stored into the wizard's chart info: the include flag,
// the choices, a chart style of the chosen graph type and a group chart
// definition.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class GroupWizardInfo;
class RDGroupOptions;
struct ChartWizardInfo;
struct ReportWizardInfo;
struct SummaryWizardInfo;

// How an entry of "On change of" stands in the chart info: the entry's
// item data (the choice), the info's on-change and second-group words,
// and the group whose summaries "Show summary" lists. Read one way when
// the page is stored, the other when it shows the info again.
struct ChartOnChangeChoice {
    int16_t choice;
    int16_t onChangeOfGroup;
    int16_t secondGroup;
    int32_t summaryGroup;

    static const ChartOnChangeChoice* ofChoice(int16_t choice);
    static const ChartOnChangeChoice* ofChart(const ChartWizardInfo& chart);
};

class VRptWizChartPageModel {
public:
    static constexpr int32_t NoChart = 0;
    static constexpr int32_t BarChart = 1;
    static constexpr int32_t LineChart = 2;
    static constexpr int32_t PieChart = 3;
    // "%1s and %2s", "%1s & %2s", "%1s / %2s".
    static constexpr UINT BothGroupsText = 16935;
    static constexpr UINT GroupPairTitle = 17235;
    static constexpr UINT SummaryByGroupTitle = 17236;

    struct Entry {
        CString text;
        int32_t data = 0;
    };
    struct GraphType {
        uint32_t type;
        uint32_t subtype;
    };

    explicit VRptWizChartPageModel(ReportWizardInfo& info);

    // A summary a chart can show: of a numeric field, or a (distinct) count.
    static bool isChartable(const SummaryWizardInfo& summary);
    static bool isChartable(const GroupWizardInfo& group);
    // The graph type and subtype of a chart kind; a pie on change of one group is 31, of two 32.
    static GraphType graphTypeOf(int32_t kind, bool twoGroups);

    // What the chart pages share: the style of the kind (made when the
    // info has none; false, the include flag 0, when it cannot be made),
    // the title with its automatic flag, the texts of the titles.
    static bool storeChartStyle(ReportWizardInfo& info, int32_t kind, bool twoGroups);
    // The kind and title an earlier visit stored into the chart's style.
    static void readStyle(const ChartWizardInfo& chart, int32_t& kind, CString& title, CString& automaticTitle);
    static void storeTitle(ChartWizardInfo& chart, const CString& title, const CString& automaticTitle);
    static CString formatPair(UINT id, const CString& first, const CString& second);
    // "Sum of amount": the summary under its field's short name.
    static CString summaryTitleName(const SummaryWizardInfo& summary);
    // The group field's short name.
    static CString fieldTitle(const RDGroupOptions& group);

    // Coming to front: the lists filled and the title composed.
    void activate();
    int32_t getKind() const { return m_kind; }
    void setKind(int32_t kind);
    bool areChoicesEnabled() const { return m_kind != NoChart; }

    const std::vector<Entry>& onChangeEntries() const { return m_onChange; }
    const std::vector<Entry>& summaryEntries() const { return m_summaries; }
    // The lists' selections: -1 without a chart.
    int32_t getOnChangeSelection() const { return m_kind == NoChart ? -1 : m_onChangePosition; }
    int32_t getSummarySelection() const { return m_kind == NoChart ? -1 : m_summaryPosition; }
    void chooseOnChange(int32_t position);
    void chooseSummary(int32_t position);

    // What the title edit shows: empty without a chart.
    CString getShownTitle() const { return m_kind == NoChart ? CString() : m_title; }
    const CString& getAutomaticTitle() const { return m_automaticTitle; }
    void typeTitle(const CString& text);

    // Next: the include flag follows the kind.
    void next();
    void store();

private:
    void fillOnChange();
    void fillSummaries();
    void composeTitle();
    const ChartOnChangeChoice* chosen() const;

    ReportWizardInfo& m_info;
    int32_t m_kind = NoChart;
    CString m_title;
    CString m_automaticTitle;
    int32_t m_onChangePosition = 0;
    int32_t m_summaryPosition = 0;
    std::vector<Entry> m_onChange;
    std::vector<Entry> m_summaries;
};
