#pragma once
// The field format sheets' Boolean page (template 16392): how a boolean
// value is printed ("True or False" ... "1 or 0"), with a condition
// formula, written at once into the boolean part of the sample's field
// format and the sample redrawn.
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"
#include "widgets/buttons/CSImageButton.h"

class RDBooleanFieldFormat;

class VBooleanFieldFormatPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VBooleanFieldFormatPage)
public:
    static constexpr UINT TemplateId = 16392;
    static constexpr int BooleanTextId = 16672;
    static constexpr int FormulaButtonId = 16711;
    static constexpr int SampleId = 17367;
    // "True or False" ... "1 or 0", the output types 0 to 4.
    static constexpr UINT FirstOutputText = 21253;
    static constexpr int OutputTypeCount = 5;
    // The formula workshop's kind and option of the output type's formula.
    static constexpr int32_t FormulaKind = 21;
    static constexpr int32_t FormulaOption = 15;

    VBooleanFieldFormatPage() : VObjectFormatPage(TemplateId) {}

    // The base's, then the boolean part of the sample's field format and
    // the index loaded from it.
    bool setSample(ReportObjectSample* sample, RDFieldManager* fieldManager) override;

    // The output type, -1 when it differs over the selection.
    int getOutputIndex() const { return m_outputIndex; }
    // The list's choice: -1 leaves the option not set.
    void onBooleanTextChange(int index);
    void editBooleanFormula();

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void refreshPicture();
    void showFormulaButton();

    RDBooleanFieldFormat* m_boolean = nullptr;
    int m_outputIndex = -1;
    CSImageButton m_formulaButton;
    VSampleBox m_sampleBox;
};
