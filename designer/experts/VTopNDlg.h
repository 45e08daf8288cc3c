#pragma once
// The Group Sort Expert (template 16682): one tab per group, the kind of
// sort and cut, N or the percentage, the summary it is based on, the sort
// keys of "All" with their direction, the others bucket and ties. Every
// control change goes to the model, and the controls then show it again;
// changing the tab or OK first saves the group shown, and a refusal keeps
// the user where he was. The report groups' variant and the cross-tab's
// differ only in their model and captions.
#include "designer/experts/VTopNDlgModel.h"
#include "widgets/resize/CSResizeDialog.h"

class CrossTabDescription;

class VTopNDlg : public CSResizeDialog {
    DECLARE_DYNAMIC(VTopNDlg)
public:
    static constexpr UINT TemplateId = 16682;
    static constexpr int StepText = 21610;
    static constexpr int TabPlace = 1700;
    static constexpr int KindLabel = 1042;
    static constexpr int KindList = 1710;
    static constexpr int NLabel = 1723;
    static constexpr int NEdit = 1719;
    static constexpr int PercentageLabel = 1729;
    static constexpr int PercentageEdit = 1728;
    static constexpr int BasedOnLabel = 1701;
    static constexpr int BasedOnList = 1713;
    static constexpr int SortList = 1714;
    static constexpr int RemoveButton = 1715;
    static constexpr int DirectionFrame = 1716;
    static constexpr int AscendingRadio = 1717;
    static constexpr int DescendingRadio = 1718;
    static constexpr int OthersBox = 1720;
    static constexpr int OthersEdit = 1724;
    static constexpr int TiesBox = 21613;
    // The designer's request to save the group shown: 1 saved, 0 refused.
    // OK and a change of tab send it too.
    static constexpr UINT SaveGroupMessage = 0x061A;
    // The tab control, made over the placeholder.
    static constexpr int TabControl = 1799;

    BOOL OnInitDialog() override;
    void OnOK() override;

    VTopNDlgModel& model() { return m_model; }

protected:
    VTopNDlg(VTopNDlgModel& model, int32_t initialGroup, CWnd* parent);

    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void makeTabs();
    void showGroup();
    void showControls();
    void readValues();
    // Saves the group shown; a refusal is shown and its edit takes the focus.
    bool saveGroup();
    // The save through the dialog's own message, as a host asks for it, so
    // OK, a change of tab and the host's request go one way.
    bool askToSaveGroup();
    void showControl(int id, bool shown);

    VTopNDlgModel& m_model;
    int32_t m_initialGroup;
    HWND m_tabs = nullptr;
    bool m_showing = false;
};

// The report groups' variant over the caller's list (one record per group
// with summaries), opened on `initialGroup`.
class VTopNOptionsDlg : public VTopNDlg {
    DECLARE_DYNAMIC(VTopNOptionsDlg)
public:
    VTopNOptionsDlg(CWnd* parent, int32_t initialGroup, GroupWizardInfoList& groups);

private:
    VTopNOptionsModel m_groupsModel;
};

// The cross-tab's variant over the row groupings of `description`, edited
// in place.
class VCTTopNOptionsDlg : public VTopNDlg {
    DECLARE_DYNAMIC(VCTTopNOptionsDlg)
public:
    static constexpr UINT CaptionText = 21612;
    static constexpr UINT StepTextId = 21611;

    VCTTopNOptionsDlg(CWnd* parent, CrossTabDescription& description);
    BOOL OnInitDialog() override;

private:
    VCTTopNOptionsModel m_rowsModel;
};
