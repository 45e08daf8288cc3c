#pragma once
// The "Record Sort Expert" (template 16646): the offered fields (tree
// 1019) and the sort list (tree 1610), the groups first and fixed, then
// the record sort fields, each "A - " or "D - " and its formula name. ">"
// or a double click on a field adds it; "<" or a double click on a sort
// field removes it; the arrows move it; Ascending and Descending set its
// direction. A field dragged onto the sort list lands where it is dropped
// (never among the groups), a sort field dragged within the list moves
// there, and one dragged out of it is removed; the cursor tells which the
// drop would do ("MoveCursor", "DragDropCursor", "DragRemoveCursor"). OK
// hands the record sort
// fields to the caller's list; Cancel leaves it as it was.
#include "designer/experts/ExpertFieldList.h"
#include "designer/experts/SortDlgModel.h"
#include "widgets/buttons/CSFlatButton.h"
#include "widgets/resize/CSResizeDialog.h"
#include "widgets/trees/CSTreeCtrl.h"

class RDReportDefinition;
class RDSortFieldList;

class SortDlg : public CSResizeDialog {
    DECLARE_DYNAMIC(SortDlg)
public:
    static constexpr UINT TemplateId = 16646;
    static constexpr int FieldTree = 1019;
    static constexpr int AddButton = 1620;
    static constexpr int RemoveButton = 1630;
    static constexpr int SortTree = 1610;
    static constexpr int UpButton = 17069;
    static constexpr int DownButton = 17070;
    static constexpr int DirectionGroup = 1640;
    static constexpr int AscendingRadio = 1650;
    static constexpr int DescendingRadio = 1660;

    // `fields` receives the result on OK; both must outlive the dialog.
    SortDlg(CWnd* parent, RDReportDefinition& definition, RDSortFieldList& fields);

    BOOL OnInitDialog() override;
    void OnOK() override;

    SortDlgModel& model() { return m_model; }
    const ExpertFieldList& fields() const { return m_fields; }
    // The selected entry of the sort list; -1 for none.
    int32_t getSelection() const { return m_selection; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void initControls();
    void fillSortList();
    // The offered field of the available tree's selection; -1 for none.
    int32_t selectedFieldIndex() const;
    RDFieldDefinitionInterface* offeredField(int32_t index) const;
    void addField(int32_t fieldIndex, int32_t position);
    void addSelectedField();
    void removeSortField();
    void moveBy(bool up);
    void setDirection(int32_t direction);
    void selectEntry(int32_t index);
    void updateDirectionButtons();
    void updateButtons();
    void beginDrag(int sourceId, HTREEITEM item);
    // The sort list's entry a drop at the point lands on (the last one below
    // the entries) is marked while the mouse is over the list.
    void showDropTarget(POINT clientPoint);
    void endDrag();
    // The drag's cursor over the control at the point: moving over the sort
    // list (a field offered: dropping), else removing a sort field or
    // moving a field offered.
    void setDragCursor(POINT clientPoint);
    void dropItem(POINT clientPoint);
    // The sort list's entry under the point (client coordinates of the dialog); -1 for none.
    int32_t entryAt(POINT clientPoint) const;

    RDReportDefinition& m_definition;
    RDSortFieldList& m_result;
    SortDlgModel m_model;
    ExpertFieldList m_fields;
    CSTreeCtrl m_fieldTree;
    CSTreeCtrl m_sortTree;
    CSFlatButton m_upButton;
    CSFlatButton m_downButton;
    // The sort list's image indexes of a group entry and of a record sort field.
    int m_groupImage = 0;
    int m_fieldImage = 0;
    int32_t m_selection = -1;
    int m_dragSource = 0;
    bool m_dragging = false;
    HTREEITEM m_dragItem = nullptr;
    HCURSOR m_moveCursor = nullptr;
    HCURSOR m_dropCursor = nullptr;
    HCURSOR m_removeCursor = nullptr;
};

// Runs the expert on the report's record sort fields `fields`; true after
// OK, the list then holding the new record sort fields in order.
bool RunRecordSortExpert(CWnd* parent, RDReportDefinition& definition, RDSortFieldList& fields);
