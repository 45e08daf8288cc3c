#pragma once
// The base of the analysis experts' sheets: whether the expert makes a new
// object and whether its Data page has been shown yet. A new object's OK
// stays disabled until the Data page has been seen once.
#include "widgets/sheets/CSPropertySheet.h"

#include <cstdint>

class VAnalysisExpertSheet : public CSPropertySheet {
    DECLARE_DYNAMIC(VAnalysisExpertSheet)
public:
    explicit VAnalysisExpertSheet(UINT captionId, CWnd* parent = nullptr);

    void setNewChart(bool isNew) { m_newChart = isNew ? 1 : 0; }
    bool isNewChart() const { return m_newChart != 0; }
    void setVisitedDataPage() { m_visitedDataPage = 1; }
    bool hasVisitedDataPage() const { return m_visitedDataPage != 0; }

    // OK (control 1) follows `flag`, but stays disabled for a new object
    // while the Data page has not been shown.
    void enableFinish(bool flag);
    // Whether OK is enabled; true before the window exists.
    bool isFinishEnabled() const;

protected:
    int16_t m_visitedDataPage = 0;
    int16_t m_newChart = 1;
};
