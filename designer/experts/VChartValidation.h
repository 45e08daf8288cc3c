#pragma once
// "Chart Data and Type" (template 17600): shown at the chart expert's OK
// when the chosen data does not fit the chart type. It explains what the
// type needs and offers to keep the chart, to go back to the expert or to
// let the expert choose a type that fits.
#include "platform/mfc/core/CString.h"
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>

class VChartValidation : public CSDialog {
    DECLARE_DYNAMIC(VChartValidation)
public:
    static constexpr UINT TemplateId = 17600;
    static constexpr int ExplanationText = 17601;
    static constexpr int ContinueRadio = 17602;
    static constexpr int ReturnRadio = 17603;
    static constexpr int AutomaticRadio = 17604;
    static constexpr int32_t ContinueChoice = 0;
    static constexpr int32_t ReturnChoice = 1;
    static constexpr int32_t AutomaticChoice = 2;
    // The explanations: Gantt, either-or, plain.
    static constexpr UINT GanttText = 17310;
    static constexpr UINT EitherOrText = 17292;
    static constexpr UINT NeedsText = 17296;

    // `onChange` and `values` the counts the type needs; `eitherOr` whether
    // one 'On change of' field with many values is the alternative.
    VChartValidation(int16_t onChange, int16_t values, int16_t eitherOr, CWnd* parent = nullptr);

    // The explanation shown; empty when `values` is 0.
    static CString explanation(int16_t onChange, int16_t values, int16_t eitherOr);
    int32_t getChoice() const { return m_choice; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    int16_t m_onChange;
    int16_t m_values;
    int16_t m_eitherOr;
    int32_t m_choice = ContinueChoice;
};
