#pragma once
// The report wizard's "Record Selection" page (template 19311): the report's
// fields as a tree (headings and tables, each field with the image of its
// kind), the filter fields with ">" and "<" (or a double click on a
// field) to add and drop them, a field dragged onto the filters added
// before the one it is let go on, a filter dragged within them moved and
// off them dropped, and the selected filter's condition in the condition
// controls of the select expert manager, whose value boxes drop down the
// field's values. The page keeps the
// conditions while the wizard runs; a finished wizard writes them into the
// record selection formula as its window goes, a cancelled one (every
// page hears the reset) writes nothing. Enter in the first value box adds
// its text to a list condition's values, Delete in the value list removes
// the selected one, before the sheet takes the keys.
#include "designer/experts/ExpertFieldList.h"
#include "designer/experts/ExpertFieldTree.h"
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/VRptWizSelectPageModel.h"
#include "designer/experts/VSelectExpertManager.h"

class VRptWizSelectPage : public VReportWizardPage, public VSelectExpertManager {
    DECLARE_DYNAMIC(VRptWizSelectPage)
public:
    static constexpr UINT TemplateId = 19311;
    static constexpr int FieldList = 17124;
    static constexpr int FilterList = 1007;
    static constexpr int AddFilterButton = 17127;
    static constexpr int RemoveFilterButton = 17129;

    explicit VRptWizSelectPage(VReportWizardDlg& sheet);
    ~VRptWizSelectPage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void store() override;
    void OnReset() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Ends a drag in progress and lets the mouse go.
    void endDrag() override;

    const VRptWizSelectPageModel& model() const { return m_model; }
    CSTreeCtrl& fieldTree() { return m_fieldTree; }
    CSTreeCtrl& filterTree() { return m_filterTree; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    RDReportDefinition* definition() const;
    void fillFields();
    void fillFilters();
    // The controls' condition into the current filter.
    void commitCurrent();
    void makeCurrent(int32_t index);
    void addSelectedField();
    void addField(int32_t index, int32_t before);
    void removeCurrent();
    void changeOperator();
    void updateButtons();
    int32_t selectedField() const;
    RDFieldDefinition* fieldAt(int32_t index) const;
    void beginDragFrom(int treeId, HTREEITEM item);
    // A field let go on the filters is added before the filter under the
    // point; a filter let go on them moves there, anywhere else it goes.
    void drop(POINT point);

    VRptWizSelectPageModel m_model;
    ExpertFieldList m_fields;
    CSTreeCtrl m_fieldTree;
    ExpertFieldTree m_fieldNodes;
    CSTreeCtrl m_filterTree;
    // The tree a drag started on and the field item or filter dragged.
    int m_dragTree = 0;
    int32_t m_dragged = -1;
    // While the page fills the filter tree its selection changes are its own.
    bool m_filling = false;
    int32_t m_current = -1;
    bool m_reset = false;
};
