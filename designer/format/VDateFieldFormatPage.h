#pragma once
// The "Date" page of the custom date and time style (template 16906): the
// Windows default or custom date type, the month, day, year and era kinds,
// the order, the calendar, the day of week with its separator, place and
// enclosure, the text before and after the date and the two separators
// (which can follow the order), each with a conditional-formula button.
// Every change is written at once into the formats the page was given and
// the sample repainted; the values and their rules are
// DateFieldFormatValues.
#include "designer/format/DateFieldFormatValues.h"
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"
#include "widgets/buttons/CSImageButton.h"

#include <array>
#include <cstdint>

class RDCommonFieldFormat;
class RDDateFieldFormat;

class VDateFieldFormatPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VDateFieldFormatPage)
public:
    static constexpr UINT TemplateId = 16906;
    static constexpr int DateTypeId = 16820;
    static constexpr int YmdId = 16666;
    static constexpr int DmyId = 16665;
    static constexpr int MdyId = 16664;
    static constexpr int YearId = 16671;
    static constexpr int MonthId = 16667;
    static constexpr int DayId = 16669;
    static constexpr int EraId = 16674;
    static constexpr int CalendarId = 17441;
    static constexpr int DayOfWeekTypeId = 16812;
    static constexpr int DayOfWeekSeparatorId = 16815;
    static constexpr int DayOfWeekPositionId = 16816;
    static constexpr int EnclosureId = 22030;
    static constexpr int PrefixId = 25912;
    static constexpr int FirstSeparatorId = 25913;
    static constexpr int SecondSeparatorId = 25914;
    static constexpr int SuffixId = 25915;
    static constexpr int LinkId = 1078;
    static constexpr int SampleId = 17367;

    VDateFieldFormatPage();

    // The base's setSample, then the formats the page writes into (kept by
    // the caller while the page lives) and the value type; always true.
    bool initPage(ReportObjectSample* sample, RDFieldManager* fieldManager, int32_t valueType,
        RDCommonFieldFormat* common, RDDateFieldFormat* date);
    const DateFieldFormatValues& values() const { return m_values; }

    BOOL OnInitDialog() override;
    // The values again from the formats, then the controls.
    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void loadFromFormat();
    void applyToFormat();
    void switchToCustom();
    void fillSeparatorLists(bool addMissing);
    void fillCalendarList();
    void fillEnclosureList();
    void enableDayOfWeekControls();
    void updateFormulaButtons();
    void readIndexes();
    void orderClicked(int32_t order);
    void dateTypeChosen();
    void separatorChosen(int id, int code);
    void formulaClicked(int slot);
    CString* separatorMember(int id);
    const CString* initialSeparator(int id) const;

    DateFieldFormatValues m_values;
    RDCommonFieldFormat* m_common = nullptr;
    RDDateFieldFormat* m_date = nullptr;
    int32_t m_valueType = 9;
    std::array<CSImageButton, DateFieldFormatValues::FormulaCount> m_formulaButtons;
    VSampleBox m_sampleBox;
    bool m_enclosureChanged = false;
    bool m_loading = false;
};
