#pragma once
// One value formatted as the text of a field. This is the value's least
// form: the main text that dates, times and date-times are written into,
// whether there is anything to print, and the first-line text; the other
// eight texts of numbers and currency amounts, the broken lines of long
// strings, fonts and drawing are not here yet.
#include "formatting/dates/DateTextSystem.h"
#include "platform/mfc/CString.h"

#include <cstdint>

class RDFieldFormat;

class PFFormattedFieldValue {
public:
    // An empty value that takes its names and calendars from the process
    // (ProcessDateTextSystem).
    PFFormattedFieldValue();
    // The same from `system`.
    explicit PFFormattedFieldValue(const DateTextSystem& system);

    // The date of `dayNumber` by the format's date sub-format into the main
    // text; the null date leaves it empty. 30018 (reported) when a part of
    // the date cannot be made; 14594 for a format holder that could not
    // be made whole (so also below).
    [[nodiscard]] uint32_t formatDate(uint32_t dayNumber, const RDFieldFormat& format);
    // The time of `seconds` by the time sub-format; never fails.
    [[nodiscard]] uint32_t formatTime(uint32_t seconds, const RDFieldFormat& format);
    // Date and time by the date-time sub-format's order and separator, the
    // parts by the date and time sub-formats; the date's status.
    [[nodiscard]] uint32_t formatDateTime(uint32_t dayNumber, uint32_t seconds, const RDFieldFormat& format);

    // Empties the texts.
    void clearTexts();
    // The whole text as shown.
    const CString& getText() const { return m_mainText; }
    // The text of the first line, which for a value without lines is its
    // main text.
    const CString& getFirstLineText() const { return m_mainText; }
    const CString& getMainText() const { return m_mainText; }

    // 0 when there is nothing to print.
    uint16_t getHasValue() const { return m_hasValue; }
    void setHasValue(uint16_t hasValue) { m_hasValue = hasValue; }

private:
    [[nodiscard]] uint32_t finish(uint32_t status, const std::u16string& text);

    DateTextSystem m_system;
    CString m_mainText;
    uint16_t m_hasValue = 1;
};
