#pragma once
// The groups page (template 19203), a child window of the group expert:
// the offered fields and the "Group By" tree (each group under the one it
// is nested in), ">" (or a double click on a field) grouping on the
// selected field, "<" (or a double click on a group) dropping the selected
// group; a field dragged onto the groups groups on it, a group dragged
// within them moves, one dragged off them is dropped; the arrows moving it, "Options..."
// opening the Change Group Options sheet on its options and flags, "Browse
// Data..." listing the selected field's values and "Find Field..."
// selecting the next field whose name holds a text. In the report wizard
// the page edits the wizard's groups: each shown with its direction's
// letter, a field grouped on once, ">>" and "<<" grouping on every field
// and dropping every group, and the direction list sorting the selected
// group in place of "Options...".
#include "designer/experts/ExpertFieldList.h"
#include "designer/experts/ExpertFieldTree.h"
#include "designer/experts/VRptWizGroupTree.h"
#include "designer/experts/VRptWizGroupsPageModel.h"
#include "designer/experts/WizardFieldButtons.h"
#include "designer/experts/WizardTransferButtons.h"
#include "widgets/buttons/CSFlatButton.h"
#include "widgets/dialogs/CSDialog.h"

class RDFieldDefinition;
class RDReportDefinition;

class VRptWizGroupsPage : public CSDialog {
    DECLARE_DYNAMIC(VRptWizGroupsPage)
public:
    static constexpr UINT TemplateId = 19203;
    static constexpr int FieldList = 19210;
    static constexpr int AddButton = 19211;
    static constexpr int RemoveButton = 19212;
    static constexpr int GroupList = 19213;
    static constexpr int UpButton = 17069;
    static constexpr int DownButton = 17070;
    static constexpr int OptionsButton = 19214;
    static constexpr int BrowseButton = 1040;
    static constexpr int FindButton = 17134;
    static constexpr int AddAllButton = 17128;
    static constexpr int RemoveAllButton = 17130;
    static constexpr int DirectionList = 1108;
    // "in ascending order.", "in descending order."
    static constexpr UINT AscendingText = 20964;
    static constexpr UINT DescendingText = 20965;
    // "The search string could not be found. "
    static constexpr UINT NotFoundText = 17515;

    // The arrays are edited in place; all must outlive the page.
    VRptWizGroupsPage(RDReportDefinition& definition, GroupWizardInfoList& entries, CSDWordPairArray& flags);
    // The report wizard's page on its groups, which must outlive it.
    VRptWizGroupsPage(RDReportDefinition& definition, GroupWizardInfoList& groups);

    // The page window from its template as a child of `parent`.
    bool create(CWnd& parent);
    BOOL OnInitDialog() override;
    // Shows the groups again, keeping the selected position.
    void refresh();

    VRptWizGroupsPageModel& model() { return m_model; }
    const ExpertFieldList& fields() const { return m_fields; }
    CSTreeCtrl& fieldTree() { return m_fieldTree; }
    VRptWizGroupTree& groupTree() { return m_groupTree; }
    // A field or group is being dragged; ending it lets the mouse go.
    bool isDragging() const { return m_draggedField >= 0 || m_draggedGroup >= 0; }
    void endDrag();

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    // The trees' selections, double clicks and drags.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    static WizardTransferButtonIds transferButtonIds();
    WizardTransferActions transferActions();
    WizardFieldActions fieldActions();
    void fillFields();
    void fillGroups();
    void updateButtons();
    void addSelectedField();
    void beginFieldDrag(HTREEITEM item);
    void beginGroupDrag(HTREEITEM item);
    // A field let go over the groups groups on it before the group under
    // the point, anywhere else nothing happens; a group let go over them
    // moves before that group, anywhere else it is dropped.
    void drop(POINT point);
    void addAllFields();
    void removeAllGroups();
    void chooseDirection();
    void removeGroup();
    void moveGroup(int32_t by);
    void editOptions();
    void showOptionsMenu(UINT message, HTREEITEM item);
    void browseData();
    void findField();
    // The selected field when its values can be browsed; none otherwise.
    RDFieldDefinition* browsableField() const;
    int32_t selectedField() const;

    RDReportDefinition& m_definition;
    VRptWizGroupsPageModel m_model;
    ExpertFieldList m_fields;
    CSTreeCtrl m_fieldTree;
    ExpertFieldTree m_fieldNodes;
    VRptWizGroupTree m_groupTree;
    // The field item, or the group, being dragged; -1 when none is.
    int32_t m_draggedField = -1;
    int32_t m_draggedGroup = -1;
    // While the page fills the group tree its selection changes are its own.
    bool m_filling = false;
    // A right click came before the tree's menu request.
    bool m_menuAtCursor = false;
    WizardTransferButtons m_transfer;
    WizardFieldButtons m_fieldButtons;
    CSFlatButton m_upButton;
    CSFlatButton m_downButton;
};
