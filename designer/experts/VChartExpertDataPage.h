#pragma once
// The chart expert's Data page: the chart variants of the four layouts and
// the chart type's restrictions (an XY scatter, bubble, stock or Gantt
// chart has only the Advanced layout; a numeric-axis chart has no OLAP).
#include "designer/experts/VAnalysisExpertDataPage.h"

class VChartExpertSheet;

class VChartExpertDataPage : public VAnalysisExpertDataPage {
    DECLARE_DYNAMIC(VChartExpertDataPage)
public:
    explicit VChartExpertDataPage(VChartExpertSheet& sheet);

    void createOptionDialogs() override;
    void updateLayoutAvailability() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

private:
    VChartExpertSheet& m_chartSheet;
    bool m_shown = false;
};
