#pragma once
// The default values of a date, time or date-time parameter: values are
// picked in date and time pickers (the entry 1102 and 1103, the start
// limit 1104 and 1105, the end limit 1106 and 1107; a date-time row shows
// both, kept on one moment), shown as the user's locale writes them, and
// checked against the start and end limits.
#include "designer/database/RVDateTimeLimits.h"
#include "designer/database/RVSetNonBoolDefaultDlg.h"

class RVSetDateTimeDefaultDlg : public RVSetNonBoolDefaultDlg {
    DECLARE_DYNAMIC(RVSetDateTimeDefaultDlg)
public:
    static constexpr int EntryDate = 1102;
    static constexpr int EntryTime = 1103;
    static constexpr int StartDate = 1104;
    static constexpr int StartTime = 1105;
    static constexpr int EndDate = 1106;
    static constexpr int EndTime = 1107;

    RVSetDateTimeDefaultDlg(CWnd* parent, RVDefaultValueRequest& request);

    const RVDateTimeLimits& limits() const { return m_limits; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void initControls() override;
    void lockIfNotEditable() override;
    bool isWithinLimits(const CPromptValueData& value) override;
    void writeBackRequest() override;
    std::unique_ptr<CPromptValueData> entryValue() override;
    bool isValueAllowed(const CPromptValueData& value) override;
    bool validateLimits() override;
    void showTypeControls() override;
    void enableLimitControls(bool on) override;
    void showBrowseValue(const CPromptValueData* value) override;

private:
    RVDateTimeLimits::Moment readRow(int datePicker, int timePicker) const;
    void showRow(int datePicker, int timePicker, RVDateTimeLimits::Moment moment);
    void controlsToLimits();
    void limitsToControls();
    bool isDate() const;
    bool isTime() const;

    RVDateTimeLimits m_limits;
};
