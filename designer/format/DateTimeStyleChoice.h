#pragma once
// What the Date, Time and Date and Time style page edits, apart from its
// window: the ready-made style chosen for a date, time or date-time field,
// written straight into the field's common, date-time, date and time
// formats. The list shows the catalogue's rows for the field's value type
// (a time field shows one "System Default Time"); when the formats equal
// none of them the list ends in "Custom Style", which stands for the
// formats as they were when it was added: choosing it again brings them
// back. A style chosen over condition formulas removes them, and the
// sheet's OK asks first.
#include "designer/format/DateTimeStyleInfo.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class DateTimeStyleChoice {
public:
    static constexpr UINT SystemDefaultTimeTextId = 24585;
    static constexpr UINT CustomStyleTextId = 24590;

    explicit DateTimeStyleChoice(const VDefaultFieldFormatSettings* settings);

    // The four formats edited (kept by the caller) and the value type (9,
    // 10 or 15); their copies are the Custom Style's.
    void setup(RDCommonFieldFormat* common, RDDateTimeFieldFormat* dateTime, RDDateFieldFormat* date,
        RDTimeFieldFormat* time, int32_t valueType);

    // Whether setup was given the formats.
    bool ready() const { return m_common && m_dateTime && m_date && m_time; }
    void fillStyleList();
    // The listed style equal to the formats, or "Custom Style" (added once).
    void selectMatchingStyle();
    // A list entry chosen: its style, or the Custom Style's formats back.
    void onStyleChanged(int32_t index);

    const std::vector<CString>& entries() const { return m_entries; }
    int32_t styleAt(int32_t listIndex) const { return m_styleOfEntry[static_cast<size_t>(listIndex)]; }
    int32_t selected() const { return m_selected; }
    uint16_t shownStyleCount() const { return static_cast<uint16_t>(m_styleOfEntry.size()); }
    bool customListed() const { return m_entries.size() > m_styleOfEntry.size(); }
    bool formulasWillBeLost() const { return m_formulasWillBeLost; }
    bool hadFormulas() const { return m_hadFormulas; }
    const DateTimeStyleInfo& styles() const { return m_styles; }

private:
    // The formats the value type uses: date common and date, time common
    // and time, date-time all four.
    int32_t findMatch() const;
    void keepCustomCopies();

    const VDefaultFieldFormatSettings* m_settings;
    DateTimeStyleInfo m_styles;
    RDCommonFieldFormat* m_common = nullptr;
    RDDateTimeFieldFormat* m_dateTime = nullptr;
    RDDateFieldFormat* m_date = nullptr;
    RDTimeFieldFormat* m_time = nullptr;
    RDCommonFieldFormat m_savedCommon;
    RDDateTimeFieldFormat m_savedDateTime;
    RDDateFieldFormat m_savedDate;
    RDTimeFieldFormat m_savedTime;
    int32_t m_valueType = 9;
    std::vector<CString> m_entries;
    std::vector<int32_t> m_styleOfEntry;
    int32_t m_selected = -1;
    bool m_hadFormulas = false;
    bool m_formulasWillBeLost = false;
};
