#pragma once
// The mailing-labels wizard's "Label" page (template 19215): the label type
// ("User-Defined Label", then the label definitions by name), the label's
// width and height, the gaps between labels and the page margins as
// lengths in the user's unit, the printing direction, and how many labels
// fit across and down the page. A value typed makes the label user-defined
// when its edit loses the focus.
#include "designer/experts/VMailingLabelList.h"
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/VRptWizLabelPageModel.h"
#include "widgets/edits/CSTwipEdit.h"

#include <array>

class RDReportDefinition;

class VRptWizLabelPage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizLabelPage)
public:
    static constexpr UINT TemplateId = 19215;
    static constexpr int TypeList = 1049;
    // The edits in the order of the model's values: width, height, the
    // horizontal and vertical gaps, the top, left, bottom and right margins.
    static constexpr std::array<int, VRptWizLabelPageModel::ValueCount> ValueEdits = {1042, 1050, 1041, 1044, 1046,
        1047, 1048, 1043};
    // The unit after each edit, in the same order.
    static constexpr std::array<int, VRptWizLabelPageModel::ValueCount> UnitTexts = {17126, 17127, 17129, 17130,
        17131, 17132, 17133, 17134};
    static constexpr int AcrossThenDown = 1051;
    static constexpr int DownThenAcross = 1052;
    static constexpr int AcrossCount = 1055;
    static constexpr int DownCount = 1053;

    explicit VRptWizLabelPage(VReportWizardDlg& sheet);
    ~VRptWizLabelPage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void store() override;
    // Back to the Data page, when the report has no tables, stores nothing.
    UINT wizardBack() override;

    const VRptWizLabelPageModel& model() const { return m_model; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    RDReportDefinition* definition() const;
    void showValues();
    void showCounts();
    // The edit's value, when it reads, into its field of the wizard's record.
    void takeValue(size_t value);

    VMailingLabelList m_labels;
    VRptWizLabelPageModel m_model;
    std::array<CSTwipEdit, VRptWizLabelPageModel::ValueCount> m_edits;
};
