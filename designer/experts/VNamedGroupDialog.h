#pragma once
// The Define Named Group dialog (template 16643): the name of one named
// group of a specified order and its condition on the group's field, one
// tab per alternative (joined by "or") and "<New>" to add one; the current
// alternative is edited in the condition panel.
#include "designer/experts/ConditionPanel.h"
#include "designer/experts/VNamedGroupDialogModel.h"
#include "widgets/resize/CSResizeDialog.h"

#include <memory>

class CWnd;
class RDFieldDefinition;
class RDReportDefinition;
class RDValueRangeList;

class VNamedGroupDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(VNamedGroupDialog)
public:
    static constexpr UINT TemplateId = 16643;
    static constexpr int NameEdit = 4480;
    static constexpr int TabControl = 4450;
    static constexpr int TabPlace = 4451;
    static constexpr int PanelPlace = 4452;

    // The model is prepared.
    VNamedGroupDialog(VNamedGroupDialogModel& model, CWnd* owner);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void makeTabs();
    void rebuildTabs();
    void loadCurrentAlternative();
    // Reads the panel and checks the current alternative, saying why not.
    bool checkCurrentAlternative();

    VNamedGroupDialogModel& m_model;
    std::unique_ptr<ConditionPanel> m_panel;
    HWND m_tabs = nullptr;
    bool m_rebuilding = false;
};

// Opens the dialog on entry `index` of `list` for the group's field; true
// when it ended with OK and the entry was updated. False at once for an
// index outside the list, and without showing anything when the entry's
// condition cannot be read.
bool EditNamedGroup(CWnd* owner, RDReportDefinition* definition, RDFieldDefinition* field, RDValueRangeList& list,
    int32_t index);
