#pragma once
// The Index Legend dialog (16913): each mark an indexed field of the
// diagram carries, in its colour, with what it means.
#include "platform/mfc/windows/CDialog.h"

class VLEIndexLegendDlg : public CDialog {
public:
    static constexpr UINT TemplateId = 16913;
    // The samples of the primary key, unique index and other index marks.
    static constexpr int PrimarySample = 1002;
    static constexpr int UniqueSample = 1003;
    static constexpr int IndexedSample = 1004;

    explicit VLEIndexLegendDlg(CWnd* parent = nullptr);
    ~VLEIndexLegendDlg() override;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    HBRUSH m_brushes[3] = {};
};
