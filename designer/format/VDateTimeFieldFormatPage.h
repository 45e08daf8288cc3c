#pragma once
// The "Date and Time" page of the custom date and time style (template
// 16908): the order of date and time and the separator between them, each
// with a conditional-formula button. Every change is written at once into
// the date-time format the page was given; the values are
// DateTimeFieldFormatValues.
#include "designer/format/DateTimeFieldFormatValues.h"
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"
#include "widgets/buttons/CSImageButton.h"

#include <array>

class RDDateTimeFieldFormat;

class VDateTimeFieldFormatPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VDateTimeFieldFormatPage)
public:
    static constexpr UINT TemplateId = 16908;
    static constexpr int OrderId = 16728;
    static constexpr int SeparatorId = 16668;
    static constexpr int SampleId = 17367;

    VDateTimeFieldFormatPage();

    // The base's setSample and the date-time format (kept by the caller
    // while the page lives); always true.
    bool initPage(ReportObjectSample* sample, RDFieldManager* fieldManager, RDDateTimeFieldFormat* dateTime);
    // Also takes the date-time format of the sample's field format.
    bool setSample(ReportObjectSample* sample, RDFieldManager* fieldManager) override;
    const DateTimeFieldFormatValues& values() const { return m_values; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void fillSeparatorList();
    void applyToFormat();
    void separatorTyped();
    void updateFormulaButtons();
    void formulaClicked(int slot);

    DateTimeFieldFormatValues m_values;
    RDDateTimeFieldFormat* m_dateTime = nullptr;
    std::array<CSImageButton, DateTimeFieldFormatValues::FormulaCount> m_formulaButtons;
    VSampleBox m_sampleBox;
    bool m_loading = false;
};
