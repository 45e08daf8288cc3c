#pragma once
// What an export with progress shows: the status line, the current and total
// record counts and the percentage done, a busy state while the format
// library works, and Cancel, which asks the job's router to stop. A headless
// model of the dialog's controls; a host window or the command line shows it.
#include "export/supervisor/RFExportSupervisor.h"
#include "platform/mfc/core/CString.h"

#include <map>

class RFReportRouter;

class RXExpProgDlg : public ExportProgressView {
public:
    // The dialog's controls.
    static constexpr int32_t CancelButton = 2;
    static constexpr int32_t CurrentCount = 17008;
    static constexpr int32_t TotalCount = 17009;
    static constexpr int32_t Percentage = 17176;
    static constexpr int32_t StatusLine = 17220;
    static constexpr uint32_t TemplateId = 16496;

    enum class Cursor { arrow, appStarting };

    explicit RXExpProgDlg(RFReportRouter* router);

    // The texts arrive formatted by the caller.
    void setTotalRecordCount(const CString& count) { setControlText(TotalCount, count); }
    void setCurrentRecordCount(const CString& count) { setControlText(CurrentCount, count); }
    void setPercentage(const CString& percent) { setControlText(Percentage, percent); }
    void setStatusText(const CString& text) { setControlText(StatusLine, text); }

    // The supervisor's calls: a string id for the status line, the counts
    // as "%ld" and the percentage as "%d".
    void showStatus(uint32_t stringId) override;
    void setTotal(uint32_t total) override;
    void setCurrent(uint32_t current) override;
    void setPercent(uint32_t percent) override;

    // Between the two the mouse is held by Cancel and the cursor is busy.
    void beginBusy() override;
    void endBusy() override;
    bool isBusy() const { return m_busy; }
    Cursor OnSetCursor() const { return m_cursor; }

    // The router's cancel request; the dialog stays until the job ends.
    void OnCancel();

    // The control's text, empty for one never written.
    CString controlText(int32_t id) const;

protected:
    // Called after a control's text changed.
    virtual void controlChanged(int32_t id);

private:
    void setControlText(int32_t id, const CString& text);

    RFReportRouter* m_router;
    Cursor m_cursor = Cursor::arrow;
    bool m_busy = false;
    std::map<int32_t, CString> m_texts;
};
