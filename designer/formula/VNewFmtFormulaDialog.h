#pragma once
// "New Formatting Formula" (template 16898): the attributes of an area, a
// section or a report object that can take a formatting formula and have
// none yet; the user picks one and opens it in the editor.
#include "designer/formula/VNewFmtFormulaDialogModel.h"
#include "widgets/resize/CSResizeDialog.h"

class VNewFmtFormulaDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(VNewFmtFormulaDialog)
public:
    static constexpr UINT TemplateId = 16898;
    static constexpr int AttributeList = 1024;
    static constexpr int UseExpertButton = 17791;

    // The target's record must outlive the dialog.
    VNewFmtFormulaDialog(CWnd* parent, const RVReportTreeItemInfo* target, const CSStringArray& existingTitles);

    BOOL OnInitDialog() override;

    // After IDOK.
    uint32_t getAttribute() const { return m_model.getAttribute(); }
    uint32_t getValueChoice() const { return m_model.getValueChoice(); }
    bool getUseExpert() const { return m_model.getUseExpert(); }
    const VNewFmtFormulaDialogModel& getModel() const { return m_model; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void commit(bool useExpert);
    void updateOk();

    VNewFmtFormulaDialogModel m_model;
};
