#pragma once
// The report wizard's "Record Selection" page (template 19311): the report's
// fields, the filter fields with ">" and "<" (or a double click on a
// field) to add and drop them, and the selected filter's condition in the
// condition controls of the select expert manager. The page keeps the
// conditions while the wizard runs; a finished wizard writes them into the
// record selection formula as its window goes, a cancelled one (every
// page hears the reset) writes nothing. Enter in the first value box adds
// its text to a list condition's values, Delete in the value list removes
// the selected one, before the sheet takes the keys.
#include "designer/experts/ExpertFieldList.h"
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

    const VRptWizSelectPageModel& model() const { return m_model; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    RDReportDefinition* definition() const;
    void fillFilters();
    // The controls' condition into the current filter.
    void commitCurrent();
    void makeCurrent(int32_t index);
    void addSelectedField();
    void removeCurrent();
    void changeOperator();
    void updateButtons();
    int32_t selectedField() const;

    VRptWizSelectPageModel m_model;
    ExpertFieldList m_fields;
    int32_t m_current = -1;
    bool m_reset = false;
};
