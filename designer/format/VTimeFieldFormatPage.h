#pragma once
// The "Time" page of the field format sheets (template 16907): the clock,
// the AM/PM texts and their place, the hour, minute and second kinds and
// the separators of a field format's time part, Use System Default Format,
// and a conditional-formula button for each option. Every choice is
// written at once into the formats the page was given, and the sample
// redrawn; the values and their rules are TimeFieldFormatValues.
#include "designer/format/TimeFieldFormatValues.h"
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"
#include "widgets/buttons/CSImageButton.h"

#include <array>
#include <cstdint>

class RDCommonFieldFormat;
class RDTimeFieldFormat;

class VTimeFieldFormatPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VTimeFieldFormatPage)
public:
    static constexpr UINT TemplateId = 16907;
    static constexpr int UseSystemDefaultId = 16516;
    static constexpr int TwelveHourId = 16721;
    static constexpr int TwentyFourHourId = 16722;
    static constexpr int AmStringId = 16723;
    static constexpr int PmStringId = 16724;
    static constexpr int PositionId = 17384;
    static constexpr int HourId = 16725;
    static constexpr int MinuteId = 16726;
    static constexpr int SecondId = 16727;
    static constexpr int HourMinuteSeparatorId = 25916;
    static constexpr int MinuteSecondSeparatorId = 25917;
    static constexpr int AmLabelId = 17377;
    static constexpr int PmLabelId = 17376;
    static constexpr int PositionLabelId = 17378;
    static constexpr int SampleId = 17367;

    VTimeFieldFormatPage();

    // The sample's own field format: its common and time parts, and the
    // sample's value type.
    bool setSample(ReportObjectSample* sample, RDFieldManager* fieldManager) override;
    // The base's setSample, then the formats the page writes into (kept by
    // the caller while the page lives) and the value type of the field.
    bool setTimeSample(ReportObjectSample* sample, RDFieldManager* fieldManager, int32_t valueType,
        RDCommonFieldFormat* common, RDTimeFieldFormat* time);
    const TimeFieldFormatValues& values() const { return m_values; }

    BOOL OnInitDialog() override;
    // The values again from the formats, then the controls.
    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void fillLists();
    void enableAmPmControls(bool enable);
    void drawFormulaButtons();
    // The members into the formats, and the sample drawn again.
    void store();
    void untickSystemDefault();
    void clockClicked(int32_t base);
    void systemDefaultClicked();
    void textChosen(int id, int code);
    void indexChosen(int id);
    void formulaClicked(int slot);
    CString* textMember(int id);

    TimeFieldFormatValues m_values;
    RDCommonFieldFormat* m_common = nullptr;
    RDTimeFieldFormat* m_time = nullptr;
    int32_t m_valueType = 0;
    std::array<CSImageButton, TimeFieldFormatValues::FormulaCount> m_formulaButtons;
    VSampleBox m_sampleBox;
    bool m_initialStringsKept = false;
};
