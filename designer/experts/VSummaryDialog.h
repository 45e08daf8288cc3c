#pragma once
// The summary dialogs' windows: Insert Summary (template 22008) and Edit
// Summary (22010) over the models of VSummaryDialogModel. Each control
// change goes to the model, and the controls then show the model again.
#include "designer/experts/RVGroupFieldCombo.h"
#include "designer/experts/VSummaryDialogModel.h"
#include "widgets/dialogs/CSDialog.h"

#include <memory>

class VSummaryDialog : public CSDialog {
    DECLARE_DYNAMIC(VSummaryDialog)
public:
    static constexpr UINT InsertTemplateId = 22008;
    static constexpr UINT EditTemplateId = 22010;
    static constexpr int InsertGroupButton = 1026;
    static constexpr int FieldCombo = 1028;
    static constexpr int OperationCombo = 1029;
    static constexpr int SecondFieldCombo = 1030;
    static constexpr int NEdit = 1031;
    static constexpr int LocationCombo = 1032;
    static constexpr int PercentageBaseCombo = 1033;
    static constexpr int PercentageBox = 1034;
    static constexpr int RowRadio = 1035;
    static constexpr int ColumnRadio = 1036;
    static constexpr int FromLabel = 1037;
    static constexpr int AcrossHierarchyBox = 17705;

    VSummaryDialog(UINT templateId, CWnd* parent, std::unique_ptr<VSummaryDialogModel> model);
    ~VSummaryDialog() override;

    VSummaryDialogModel& model() { return *m_model; }
    const RVGroupFieldCombo& fieldCombo() const { return m_fieldCombo; }

    BOOL OnInitDialog() override;
    // Refuses an N or P out of its range; else takes the controls' values
    // and ends with IDOK.
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    // The controls of the variant shown or hidden (initialisation step 2).
    virtual void showVariantControls();
    // After the common initialisation.
    virtual void finishInitialisation() {}
    // The controls again from the model.
    virtual void showModel();
    void showOperations();
    void showExtraControl();
    void showPercentage();
    // The N box and the check boxes into the model; false when N is no
    // number.
    bool exchangeIntoModel();
    void showControl(int id, bool shown);
    void enableControl(int id, bool enabled);
    void setCheck(int id, bool checked);
    bool isChecked(int id) const;
    static void fillTextCombo(HWND combo, const std::vector<CString>& texts, int32_t selection);

    std::unique_ptr<VSummaryDialogModel> m_model;
    RVGroupFieldCombo m_fieldCombo;
    RVGroupFieldCombo m_secondFieldCombo;
    bool m_showing = false;
};

class VInsertSummaryDialog : public VSummaryDialog {
    DECLARE_DYNAMIC(VInsertSummaryDialog)
public:
    // `field` (may be none) is the field to summarize first.
    VInsertSummaryDialog(RDReportDefinition& definition, RDFieldDefinition* field, CWnd* parent);

    VInsertSummaryDialogModel& insertModel() { return static_cast<VInsertSummaryDialogModel&>(*m_model); }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    void finishInitialisation() override;
    void showLocations();
    // Insert Group: the group sheet on a new group.
    void insertGroup();
};

class VEditSummaryDialog : public VSummaryDialog {
    DECLARE_DYNAMIC(VEditSummaryDialog)
public:
    VEditSummaryDialog(RDReportDefinition& definition, const RDSummaryFieldDefinition& summary, CWnd* parent);

    VEditSummaryDialogModel& editModel() { return static_cast<VEditSummaryDialogModel&>(*m_model); }

protected:
    void finishInitialisation() override;
};

class VChartSummaryDialog : public VSummaryDialog {
    DECLARE_DYNAMIC(VChartSummaryDialog)
public:
    VChartSummaryDialog(RDReportDefinition& definition, const RDSummaryFieldDefinition& summary,
        bool hasGroupLevel, const CString& groupText, CWnd* parent);

    VChartSummaryDialogModel& chartModel() { return static_cast<VChartSummaryDialogModel&>(*m_model); }

protected:
    void showVariantControls() override;
};

// From:, Row and Column in the place of Summarize across hierarchy.
class VCrossTabSummaryDialogBase : public VSummaryDialog {
    DECLARE_DYNAMIC(VCrossTabSummaryDialogBase)
public:
    VCrossTabSummaryDialogModelBase& crossTabModel()
    {
        return static_cast<VCrossTabSummaryDialogModelBase&>(*m_model);
    }

protected:
    VCrossTabSummaryDialogBase(CWnd* parent, std::unique_ptr<VCrossTabSummaryDialogModelBase> model);
    BOOL OnCmdMsg(UINT id, int code) override;
    void showVariantControls() override;
    void showModel() override;
};

class VCrossTabSummaryDialog : public VCrossTabSummaryDialogBase {
    DECLARE_DYNAMIC(VCrossTabSummaryDialog)
public:
    VCrossTabSummaryDialog(RDReportDefinition& definition, VCrossTabSummarizedFieldListItem& item,
        const CSObArray* rowGroupings, const CSObArray* columnGroupings, CWnd* parent);
};

class VEditCrossTabSummaryDialog : public VCrossTabSummaryDialogBase {
    DECLARE_DYNAMIC(VEditCrossTabSummaryDialog)
public:
    VEditCrossTabSummaryDialog(RDReportDefinition& definition, const RDSummaryFieldDefinition& summary,
        const CSObArray* rowGroupings, const CSObArray* columnGroupings, CWnd* parent);

    VEditCrossTabSummaryDialogModel& editModel() { return static_cast<VEditCrossTabSummaryDialogModel&>(*m_model); }
};
